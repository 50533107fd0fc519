// The fretboard dialog: on which side the first fret is drawn, whether string 1
// is at the top, how many frets are shown, and whether to store these choices.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "settings/SettingsStore.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace velmora {

class TEditNumQX;

// The three choices as the program holds them.
struct FretboardChoices {
  bool firstFretOnLeft = Settings{}.FirstFretOnLeft;
  bool firstStringOnTop = Settings{}.FirstStringOnTop;
  int fretCount = Settings{}.FretCount;
};

// What the dialog changes in the program, and how the program stores it.
class FretboardSettingsTarget {
 public:
  virtual ~FretboardSettingsTarget() = default;
  virtual void SetFirstFretOnLeft(bool onLeft) = 0;
  virtual void SetFirstStringOnTop(bool onTop) = 0;
  virtual void SetFretCount(int count) = 0;
  // Stores the three choices as they are now; returns a message for the user
  // when that failed, or an empty text.
  virtual std::string SaveFretboardSettings(int leftRightIndex) = 0;
};

class TFormGrif : public QDialog {
  Q_OBJECT

 public:
  // The dialog is made once at start and lives as long as the program; between
  // openings it keeps what the user last left in it.
  explicit TFormGrif(FretboardSettingsTarget& target, QWidget* parent = nullptr);

  // Shows the program's choices; runs once, after the settings have been loaded.
  void FormCreate(const FretboardChoices& current);

  // Ticks the save box anew and shows the dialog modally until either button closes it.
  int ShowForChange();

  void OkBtnClick();
  void CansBtnClick();

  // Replaces the message box that reports a count that is no number or a failed
  // save (tests use this).
  void SetErrorPresenter(std::function<void(const QString&)> show) { showError_ = std::move(show); }

 protected:
  // Escape acts as "Отмена".
  void reject() override;

 private:
  void ShowError(const QString& message);

  FretboardSettingsTarget& target_;
  std::function<void(const QString&)> showError_;

  QLabel* Label1 = nullptr;
  QGroupBox* LeftRightBox = nullptr;
  QButtonGroup* leftRight_ = nullptr;
  QGroupBox* UpDownBox = nullptr;
  QButtonGroup* upDown_ = nullptr;
  QLabel* Label2 = nullptr;
  TEditNumQX* EditCount = nullptr;
  QCheckBox* SaveCheckBox = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CansBtn = nullptr;
};

}  // namespace velmora
