// Pictures of the window in the states a person checks against the declared
// layout: six and seven strings, first fret right and left, a barre, a red
// repeat with a blue bass, missing notes, and the strip of voicings with one of
// them laid on the board. Written into the build tree.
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

enum class Scene {
  Start,
  Barre,
  RepeatAndBass,
  Missing,
  Screenshot,
  VoicingC,
  VoicingF,
  VoicingSeven
};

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
  // The strip of voicings: До major as it starts, the second voicing laid; Фа
  // major with its barre laid; Ре minor seventh on seven strings, from the second page.
  QTest::newRow("voicings-six-c") << 6 << false << false << 5 << Scene::VoicingC;
  QTest::newRow("voicings-six-f") << 6 << false << false << 5 << Scene::VoicingF;
  QTest::newRow("voicings-seven-dm7") << 7 << false << false << 5 << Scene::VoicingSeven;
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
    case Scene::VoicingC:
      QTest::qWait(0);
      w.Click(QStringLiteral("Voicing2"));
      break;
    case Scene::VoicingF:
      w.Click(QStringLiteral("ButFa"));
      QTest::qWait(0);
      w.Click(QStringLiteral("Voicing1"));
      break;
    case Scene::VoicingSeven:
      w.Click(QStringLiteral("ButRe"));
      w.Click(QStringLiteral("ButMin"));
      w.Click(QStringLiteral("ButSept"));
      QTest::qWait(0);
      w.Click(QStringLiteral("VoicingsNext"));
      w.Click(QStringLiteral("Voicing3"));
      break;
  }
  QTest::qWait(50);
  const QString file =
      QStringLiteral(PICTURE_DIR "/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(w.form->grab().toImage().save(file));
}

QTEST_MAIN(WindowPictures)
#include "tst_window_pictures.moc"
