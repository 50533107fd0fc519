// Pictures of the window in the states a person checks against the declared
// layout: six and seven strings, first fret right and left, a barre, a red
// repeat with a blue bass, and missing notes. Written into the build tree.
#include <QDir>
#include <QTest>

#include "WindowFixture.h"

using velmora::testing::QuietSettings;
using velmora::testing::Window;

class WindowPictures : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QDir().mkpath(QStringLiteral(PICTURE_DIR)); }
  void pictures_data();
  void pictures();
};

namespace {

enum class Scene { Start, Barre, RepeatAndBass, Missing, Screenshot };

}  // namespace
Q_DECLARE_METATYPE(Scene)

void WindowPictures::pictures_data() {
  QTest::addColumn<int>("strings");
  QTest::addColumn<bool>("firstFretLeft");
  QTest::addColumn<bool>("firstStringOnTop");
  QTest::addColumn<int>("frets");
  QTest::addColumn<Scene>("scene");

  QTest::newRow("six-right-start") << 6 << false << false << 5 << Scene::Start;
  QTest::newRow("seven-left-top") << 7 << true << true << 5 << Scene::Start;
  QTest::newRow("six-right-barre3") << 6 << false << false << 5 << Scene::Barre;
  QTest::newRow("seven-left-barre3-ten-frets") << 7 << true << false << 10 << Scene::Barre;
  QTest::newRow("six-right-red-repeat-blue-bass")
      << 6 << false << false << 5 << Scene::RepeatAndBass;
  QTest::newRow("six-left-missing-notes") << 6 << true << false << 3 << Scene::Missing;
  // The README's picture (scripts/update-screenshot.sh copies it to docs/): the
  // settings of a first run, with Ля minor seventh chosen.
  QTest::newRow("screenshot") << 6 << false << false << 5 << Scene::Screenshot;
}

void WindowPictures::pictures() {
  QFETCH(int, strings);
  QFETCH(bool, firstFretLeft);
  QFETCH(bool, firstStringOnTop);
  QFETCH(int, frets);
  QFETCH(Scene, scene);

  velmora::Settings settings = scene == Scene::Screenshot ? velmora::Settings{} : QuietSettings();
  settings.StringCount = static_cast<std::uint8_t>(strings);
  settings.FirstFretOnLeft = firstFretLeft;
  settings.FirstStringOnTop = firstStringOnTop;
  settings.FretCount = static_cast<std::uint8_t>(frets);
  Window w(settings);

  switch (scene) {
    case Scene::Start:
      break;
    case Scene::Barre:
      w.Click(QStringLiteral("Lab3"));
      break;
    case Scene::RepeatAndBass:
      // The sus4 chord on До: Фа sounds on three strings; with the bass on the
      // tonic string 5 carries До.
      w.Click(QStringLiteral("ButMin"));
      w.Click(QStringLiteral("ButSus"));
      w.Item(QStringLiteral("N7"))->trigger();
      break;
    case Scene::Missing:
      w.Click(QStringLiteral("But7"));
      break;
    case Scene::Screenshot:
      w.Click(QStringLiteral("ButLa"));
      w.Click(QStringLiteral("ButMin"));
      w.Click(QStringLiteral("ButSept"));
      break;
  }
  QTest::qWait(50);
  const QString file =
      QStringLiteral(PICTURE_DIR "/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(w.form->grab().toImage().save(file));
}

QTEST_MAIN(WindowPictures)
#include "tst_window_pictures.moc"
