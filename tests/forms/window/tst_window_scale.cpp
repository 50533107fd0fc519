// The window drawn larger: the program hands the scale the user chose to Qt's own
// high-DPI scaling (QT_SCALE_FACTOR) at start. Run once as it is, where the window
// must be pixel for pixel its declared size, and once at 150 %, where the main
// window with its strip and the About box are grabbed to PNG to be looked at.
#include <QDir>
#include <QTest>
#include <cmath>

#include "WindowFixture.h"
#include "forms/Unit3.h"

using velmora::testing::Window;

class WindowScale : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QDir().mkpath(QStringLiteral(PICTURE_DIR)); }
  void theWindowIsDrawnAtTheScale();
};

void WindowScale::theWindowIsDrawnAtTheScale() {
  bool ok = false;
  double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  if (!ok) {
    scale = 1.0;
  }
  Window w;
  const QSize logical = w.form->size();
  const QImage picture = w.form->grab().toImage();
  QCOMPARE(picture.size(), QSize(static_cast<int>(std::lround(logical.width() * scale)),
                                 static_cast<int>(std::lround(logical.height() * scale))));
  // The declared layout stays as it is in the window's own coordinates.
  QCOMPARE(w.Find(QStringLiteral("PanelType"))->geometry().topLeft(), QPoint(468, 22));
  const QString tag = QString::number(std::lround(scale * 100));
  QVERIFY(picture.save(QStringLiteral(PICTURE_DIR "/scale-%1.png").arg(tag)));

  velmora::TForm3 about(w.form.get());
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QVERIFY(about.grab().toImage().save(QStringLiteral(PICTURE_DIR "/scale-%1-about.png").arg(tag)));
}

QTEST_MAIN(WindowScale)
#include "tst_window_scale.moc"
