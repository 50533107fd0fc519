/*
 * Loads the settings, creates the windows from them and carries requests between them. The main
 * window's signals open the dialogs and the help document, and its closing signal stores the
 * settings. The fretboard dialog reaches the main window through this object's
 * FretboardSettingsTarget methods, so the main window holds the current values and `loaded_` keeps
 * those read at the start.
 */
#include "forms/VelmoraApp.h"

#include <QMessageBox>

#include "forms/HelpDocument.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "sound/MidiOutput.h"

namespace velmora {

VelmoraApp::VelmoraApp(std::unique_ptr<SettingsRegistry> registry,
                       std::unique_ptr<MidiOutput> output)
    : registry_(std::move(registry)) {
  // Reading never writes: a first run leaves no file behind.
  LoadSettings(*registry_, loaded_);

  form1_ = std::make_unique<TForm1>(std::move(output), loaded_);
  form3_ = std::make_unique<TForm3>(form1_.get());
  // The base is private, so the conversion has to be made here; inside make_unique it would not be
  // accessible.
  formGrif_ =
      std::make_unique<TFormGrif>(static_cast<FretboardSettingsTarget&>(*this), form1_.get());
  formGrif_->FormCreate({.firstFretOnLeft = loaded_.FirstFretOnLeft,
                         .firstStringOnTop = loaded_.FirstStringOnTop,
                         .fretCount = loaded_.FretCount});

  showMessage_ = [this](const QString& text) {
    QMessageBox::warning(form1_.get(), QStringLiteral("Velmora"), text);
  };
  connect(form1_.get(), &TForm1::N4Clicked, this, &VelmoraApp::N4Click);
  connect(form1_.get(), &TForm1::N12Clicked, this, &VelmoraApp::N12Click);
  connect(form1_.get(), &TForm1::AboutClicked, this, &VelmoraApp::AboutClick);
  connect(form1_.get(), &TForm1::FormClosing, this, &VelmoraApp::StoreOnClose);
}

// Each dialog has two owners, its unique_ptr and its Qt parent form1_. Were form1_ deleted first,
// it would delete the dialogs too, and the unique_ptrs would delete them again.
VelmoraApp::~VelmoraApp() {
  // The dialogs are the main window's children in Qt's sense; they go first.
  formGrif_.reset();
  form3_.reset();
}

void VelmoraApp::SetMessagePresenter(std::function<void(const QString&)> show) {
  showMessage_ = std::move(show);
  // The dialog gets its own copy, so its errors go to the same receiver as the messages shown
  // here.
  formGrif_->SetErrorPresenter(showMessage_);
}

void VelmoraApp::ShowMessage(const QString& text) {
  if (showMessage_) {
    showMessage_(text);
  }
}

void VelmoraApp::N4Click() {
  formGrif_->ShowForChange();
  // This runs after a cancel too, since an OK stopped by a bad count may already have changed the
  // sides.
  form1_->LayoutFretboard();
}

void VelmoraApp::N12Click() {
  const HelpOutcome outcome = OpenHelpDocument();
  if (outcome.status != HelpOutcome::Status::Opened) {
    ShowMessage(HelpProblemMessage(outcome));
  }
}

void VelmoraApp::AboutClick() {
  form3_->exec();
}

void VelmoraApp::StoreOnClose() {
  // A failed save is reported and the program still ends; the old file stays whole.
  const Settings settings = form1_->CurrentSettings();
  SaveResult result = SaveFormCloseSettings(*registry_, settings);
  // The second save is tried only after the first succeeds, so one failure gives one message.
  if (result.ok) {
    result = SaveWindowSettings(*registry_, settings);
  }
  if (!result.ok) {
    ShowMessage(QString::fromStdString(result.message));
  }
}

void VelmoraApp::SetFirstFretOnLeft(bool onLeft) {
  // The main window takes all three values together, so each setter reads the current ones and
  // replaces its own. Successive calls from the dialog therefore add up.
  const Settings now = form1_->CurrentSettings();
  form1_->SetFretboardSettings(now.FirstStringOnTop, onLeft, now.FretCount);
}

void VelmoraApp::SetFirstStringOnTop(bool onTop) {
  const Settings now = form1_->CurrentSettings();
  form1_->SetFretboardSettings(onTop, now.FirstFretOnLeft, now.FretCount);
}

void VelmoraApp::SetFretCount(int count) {
  const Settings now = form1_->CurrentSettings();
  form1_->SetFretboardSettings(now.FirstStringOnTop, now.FirstFretOnLeft, count);
}

std::string VelmoraApp::SaveFretboardSettings(int leftRightIndex) {
  const SaveResult result =
      velmora::SaveFretboardSettings(*registry_, form1_->CurrentSettings(), leftRightIndex);
  return result.ok ? std::string{} : result.message;
}

}  // namespace velmora
