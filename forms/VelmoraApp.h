// The program as a whole: the settings store, the three windows created in
// their order, and what joins them — the fretboard dialog, the About box, the
// help document, and storing the settings when the main window closes.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "forms/UnitGrif.h"
#include "settings/SettingsRegistry.h"
#include "settings/SettingsStore.h"

namespace velmora {

class MidiOutput;
class TForm1;
class TForm3;

class VelmoraApp : public QObject, private FretboardSettingsTarget {
  Q_OBJECT

 public:
  // Loads the settings from `registry`'s file and creates the main window (which
  // computes До major and, with automatic sound on, plays it through `output`),
  // then the About box, then the fretboard dialog.
  VelmoraApp(std::unique_ptr<SettingsRegistry> registry, std::unique_ptr<MidiOutput> output);
  ~VelmoraApp() override;
  VelmoraApp(const VelmoraApp&) = delete;
  VelmoraApp& operator=(const VelmoraApp&) = delete;

  [[nodiscard]] TForm1& Form1() const { return *form1_; }
  [[nodiscard]] TForm3& Form3() const { return *form3_; }
  [[nodiscard]] TFormGrif& FormGrif() const { return *formGrif_; }
  [[nodiscard]] const Settings& LoadedSettings() const { return loaded_; }

  // "Настройки грифа": the dialog, then the board laid out anew whichever button closed it.
  void N4Click();
  // "Вызов справки".
  void N12Click();
  // "О программе".
  void AboutClick();

  // Replaces the message boxes for a failed save and a missing help document (tests use this).
  void SetMessagePresenter(std::function<void(const QString&)> show);

 private:
  void StoreOnClose();
  void ShowMessage(const QString& text);

  // FretboardSettingsTarget: the dialog's choices, shown at the next layout.
  void SetFirstFretOnLeft(bool onLeft) override;
  void SetFirstStringOnTop(bool onTop) override;
  void SetFretCount(int count) override;
  std::string SaveFretboardSettings(int leftRightIndex) override;

  std::unique_ptr<SettingsRegistry> registry_;
  Settings loaded_;
  std::function<void(const QString&)> showMessage_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<TFormGrif> formGrif_;
};

}  // namespace velmora
