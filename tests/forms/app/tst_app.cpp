// The program as a whole: start-up from stored settings, the fretboard dialog
// through the menu, and the two ways out.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "controls/EditNumQX.h"
#include "forms/Unit1.h"
#include "forms/UnitGrif.h"
#include "forms/VelmoraApp.h"
#include "forms/WindowScale.h"
#include "sound/testing/RecordingOutput.h"

using namespace velmora;

namespace {

// Builds the whole program over the given settings folder, with a recorder in place of real sound
// output. Calling it again with the same folder plays the next start of the program. The caller
// owns the result, and destroying it ends that run.
std::unique_ptr<VelmoraApp> StartApp(const std::filesystem::path& configRoot) {
  auto app = std::make_unique<VelmoraApp>(
      std::make_unique<SettingsRegistry>(configRoot),
      std::make_unique<RecordingOutput>(std::make_shared<MidiRecord>()));
  app->Form1().show();
  return app;
}

// Writes settings past the program, through a registry object of its own. Opening with true works
// even in a folder that holds no settings yet, which is the state before a first start.
void Store(const std::filesystem::path& root, const std::function<void(SettingsRegistry&)>& write) {
  SettingsRegistry registry(root);
  QVERIFY(registry.OpenKey(kSettingsKeyPath, true));
  write(registry);
  QVERIFY(registry.CloseKey());
}

// An empty result means that there is no such integer, be it that the key cannot be opened or that
// the value is absent. Tests use this to show that something was not stored.
std::optional<std::int32_t> StoredInteger(const std::filesystem::path& root, const char* name) {
  SettingsRegistry registry(root);
  if (!registry.OpenKey(kSettingsKeyPath, false)) {
    return std::nullopt;
  }
  auto value = registry.ReadInteger(name);
  registry.CloseKey();
  return value;
}

// "Выход" while the program's event loop runs: the loop ends and the window is
// never closed.
void EndWithExit(VelmoraApp& app) {
  // The timer fires only once exec() is running, so ExitClick finds a loop to end. Called directly
  // before exec(), it would have none. The form is the timer's context, so nothing is called if
  // the form is gone by then.
  QTimer::singleShot(0, &app.Form1(), [&app] { app.Form1().ExitClick(); });
  QCOMPARE(QApplication::exec(), 0);
  // A window still visible shows that the close path was not taken. That path is the one that
  // stores the settings.
  QVERIFY(app.Form1().isVisible());
}

// Finds menu items by object name rather than by text, because some texts change with the
// settings. Gives null for an unknown name.
QAction* Item(VelmoraApp& app, const char* name) {
  return app.Form1().findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

// Every test that needs settings keeps them in its own temporary folder. A block in braces is one
// run of the program: the app is destroyed at its end, so the next block reads only what was
// stored.
class TestApp : public QObject {
  Q_OBJECT

 private slots:
  void startsWithTheStoredSettings() {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    Store(root, [](SettingsRegistry& r) {
      r.WriteString("Si", "B");
      r.WriteInteger("SixSeven", 7);
      r.WriteInteger("LadCount", 7);
      r.WriteInteger("LeftRight", 0);
      // This value and LeftRight run in opposite senses: LeftRight 0 selects button 0 of its box,
      // while UpDown 1 selects button 0 of the other.
      r.WriteInteger("UpDown", 1);
      r.WriteInteger("Bas2Ton", 1);
      r.WriteInteger("AutoSound", 0);
      r.WriteInteger("SoundType", 1);
      r.WriteInteger("VoiceType", 24);
    });
    auto app = StartApp(root);
    TForm1& form = app->Form1();
    QCOMPARE(form.windowTitle(), QStringLiteral("Velmora - семиструнная"));
    QVERIFY(Item(*app, "N10Seven")->isChecked());
    QVERIFY(!Item(*app, "N9Six")->isChecked());
    // The item offers the change, not the present state. With "B" stored, its text proposes "H".
    QCOMPARE(Item(*app, "B1")->text(), QStringLiteral("Обозначать Си буквой \"H\""));
    QVERIFY(Item(*app, "N7")->isChecked());
    QVERIFY(Item(*app, "N12UserSnd")->isChecked());
    QVERIFY(Item(*app, "N15Pereb")->isChecked());
    QVERIFY(Item(*app, "NNeylon")->isChecked());
    // QCOMPARE needs the same type on both sides. The braces convert the count to int and would
    // not compile if the conversion could lose a value.
    QCOMPARE(int{form.Engine().Fretboard().FretCount}, 7);
    QVERIFY(form.Engine().Fretboard().BassOnTonic);

    // The dialog has not been opened here. Its controls are filled from the stored settings
    // already at start-up.
    TFormGrif& grif = app->FormGrif();
    QVERIFY(grif.findChild<QRadioButton*>("LeftRightBox0")->isChecked());
    QVERIFY(grif.findChild<QRadioButton*>("UpDownBox0")->isChecked());
    QCOMPARE(grif.findChild<TEditNumQX*>("EditCount")->EditBox()->text(), QStringLiteral("7"));
  }

  void closingStoresTheGuitarTypeAndExitDoesNot() {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    {
      auto app = StartApp(root);
      QVERIFY2(!std::filesystem::exists(root / "Tarvenik"), "a first start writes nothing");
      Item(*app, "N10Seven")->trigger();
      app->Form1().close();
    }
    QCOMPARE(StoredInteger(root, "SixSeven"), std::optional<std::int32_t>(7));
    // This option was not touched in the run, so closing writes the current values and not only
    // the changed ones.
    QCOMPARE(StoredInteger(root, "AutoSound"), std::optional<std::int32_t>(1));
    QVERIFY2(!StoredInteger(root, "LadCount"), "closing stores only its seven values");
    {
      auto app = StartApp(root);
      QCOMPARE(app->Form1().windowTitle(), QStringLiteral("Velmora - семиструнная"));
      // Switches to six strings and leaves through the exit command. The next run must still show
      // seven, because that way out stores nothing.
      Item(*app, "N9Six")->trigger();
      EndWithExit(*app);
    }
    {
      auto app = StartApp(root);
      QCOMPARE(app->Form1().windowTitle(), QStringLiteral("Velmora - семиструнная"));
      QCOMPARE(StoredInteger(root, "SixSeven"), std::optional<std::int32_t>(7));
      EndWithExit(*app);
    }
  }

  void theScaleIsStoredOnCloseAndTakenAtTheNextStart() {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    {
      auto app = StartApp(root);
      QVERIFY(Item(*app, "NScale100")->isChecked());
      // The note is a disabled menu item: it only tells the user that a new scale waits for the
      // next start.
      QVERIFY(!Item(*app, "NScaleNote")->isEnabled());
      QVERIFY(Item(*app, "NScaleNote")->text().contains(QStringLiteral("следующего запуска")));
      Item(*app, "NScale150")->trigger();
      QVERIFY(Item(*app, "NScale150")->isChecked());
      QVERIFY(!Item(*app, "NScale100")->isChecked());
      app->Form1().close();
    }
    QCOMPARE(StoredInteger(root, "Scale"), std::optional<std::int32_t>(150));
    {
      auto app = StartApp(root);
      QCOMPARE(app->LoadedSettings().ScalePercent, 150);
      QVERIFY(Item(*app, "NScale150")->isChecked());
      // What the program's start hands to Qt before anything is drawn.
      QCOMPARE(ScaleFactorFor(app->LoadedSettings().ScalePercent, {}), QByteArray("1.5"));
      EndWithExit(*app);
    }
  }

  // 100 percent gives an empty result, even beside a user factor of 2, as it has nothing to
  // multiply. Otherwise the factors are multiplied: 200 percent with 1.5 is 2 * 1.5 = 3, written
  // without a decimal part. A user factor that is no number counts as 1, so 150 percent stays 1.5.
  void scaleFactorsMultiplyTheUsersOwn() {
    QCOMPARE(ScaleFactorFor(100, {}), QByteArray());
    QCOMPARE(ScaleFactorFor(100, "2"), QByteArray());
    QCOMPARE(ScaleFactorFor(125, {}), QByteArray("1.25"));
    QCOMPARE(ScaleFactorFor(200, "1.5"), QByteArray("3"));
    QCOMPARE(ScaleFactorFor(150, "junk"), QByteArray("1.5"));
  }

  void theVoicingStripIsStoredOnCloseAndKeptAfterARestart() {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    // isVisible() is true only when the window around the strip is visible too. The check relies
    // on StartApp having shown the form.
    const auto stripShown = [](VelmoraApp& app) {
      return app.Form1().findChild<QWidget*>("VoicingStrip")->isVisible();
    };
    {
      auto app = StartApp(root);
      QVERIFY(Item(*app, "NShowVoicings")->isChecked());
      QVERIFY(stripShown(*app));
      Item(*app, "NShowVoicings")->trigger();
      app->Form1().close();
    }
    QCOMPARE(StoredInteger(root, "ShowVoicings"), std::optional<std::int32_t>(0));
    {
      auto app = StartApp(root);
      QVERIFY(!Item(*app, "NShowVoicings")->isChecked());
      QVERIFY(!stripShown(*app));
      // "Выход" stores nothing: the strip stays hidden for the next start.
      Item(*app, "NShowVoicings")->trigger();
      QVERIFY(stripShown(*app));
      EndWithExit(*app);
    }
    // Still 0 although the strip was on screen at the end of that run, because it ended through
    // the exit command.
    QCOMPARE(StoredInteger(root, "ShowVoicings"), std::optional<std::int32_t>(0));
    // A value of another type leaves the strip shown, as a missing one does.
    Store(root, [](SettingsRegistry& r) { r.WriteString("ShowVoicings", "0"); });
    {
      auto app = StartApp(root);
      // The value is now the text "0". It is not read as the integer 0, so the strip falls back to
      // being shown.
      QVERIFY(Item(*app, "NShowVoicings")->isChecked());
      QVERIFY(stripShown(*app));
    }
  }

  void theFretboardDialogAppliesStoresAndLaysOut() {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    auto app = StartApp(root);
    // N4Click does not return until the dialog is closed, so the user's actions are queued first
    // and run in the dialog's own event loop. Capturing by reference works for the same reason.
    QTimer::singleShot(0, [&] {
      TFormGrif& grif = app->FormGrif();
      // Checked from the start, which is why OK also stores the values compared below.
      QVERIFY(grif.findChild<QCheckBox*>("SaveCheckBox")->isChecked());
      grif.findChild<QRadioButton*>("LeftRightBox0")->click();
      grif.findChild<TEditNumQX*>("EditCount")->EditBox()->setText("8");
      QTest::mouseClick(grif.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
    });
    app->N4Click();
    QCOMPARE(int{app->Form1().Engine().Fretboard().FretCount}, 8);
    QVERIFY(app->Form1().CurrentSettings().FirstFretOnLeft);
    QCOMPARE(StoredInteger(root, "LadCount"), std::optional<std::int32_t>(8));
    // Stored is the index of the chosen button, 0 for left, while the setting in memory is true
    // for left.
    QCOMPARE(StoredInteger(root, "LeftRight"), std::optional<std::int32_t>(0));
    QVERIFY2(!StoredInteger(root, "SixSeven"), "the dialog stores only its three values");

    QTimer::singleShot(0, [&] {
      TFormGrif& grif = app->FormGrif();
      // Differs from the 8 now in force, so a Cancel that applied the field would show up in the
      // comparison.
      grif.findChild<TEditNumQX*>("EditCount")->EditBox()->setText("4");
      QTest::mouseClick(grif.findChild<QPushButton*>("CansBtn"), Qt::LeftButton);
    });
    app->N4Click();
    // Отмена applies nothing
    QCOMPARE(int{app->Form1().Engine().Fretboard().FretCount}, 8);
  }

  void aFailedSaveOnCloseIsShownAndTheWindowStillCloses() {
    QTemporaryDir dir;
    // A plain file stands where the settings folder should be. Nothing can be created below a
    // file, so the save fails whatever rights the test runs with.
    const std::filesystem::path blocker = std::filesystem::path(dir.path().toStdString()) / "file";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the program starts.
    std::ofstream(blocker) << "not a folder";
    auto app = StartApp(blocker);
    QString shown;
    // Takes the place of the program's own message display and keeps the text. It has to be set
    // before close(), which is when the save fails.
    app->SetMessagePresenter([&](const QString& text) { shown = text; });
    app->Form1().close();
    QVERIFY(shown.contains(QStringLiteral("Не удалось сохранить настройки")));
    QVERIFY(shown.contains(QString::fromStdString(blocker.string())));
    QVERIFY(!app->Form1().isVisible());
  }
};

QTEST_MAIN(TestApp)
#include "tst_app.moc"
