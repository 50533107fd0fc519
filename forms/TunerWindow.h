// "Настройка гитары": listens while it is shown and tells the nearest string of the guitar in
// use, its note, the frequency heard and how many cents it lies off, on a bar that turns green
// within 5 cents; a strip of the strings, low to high, with the one being tuned highlighted,
// each playing its reference tone on a click; A4 from 430 to 450 Hz; the source to listen to.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <functional>

#include "core/Notes.h"
#include "core/Tuning.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace velmora {

class Listening;

// The deviation in cents on a bar from -50 to +50, its needle green within kInTuneCents.
class CentsMeter : public QWidget {
 public:
  static constexpr double kInTuneCents = 5.0;
  explicit CentsMeter(QWidget* parent = nullptr);
  // No reading: the needle is not drawn.
  void SetCents(bool valid, double cents);
  [[nodiscard]] bool InTune() const { return valid_ && std::abs(cents_) <= kInTuneCents; }
  [[nodiscard]] QSize sizeHint() const override { return {360, 56}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool valid_ = false;
  double cents_ = 0;
};

// The guitar the window tunes, asked for each time a reading comes.
struct TunedGuitar {
  int stringCount = 6;
  SiLetter si = SiLetter::H;
};

class TunerWindow : public QDialog {
  Q_OBJECT

 public:
  // `guitar` tells the guitar in use; `playReference(string)` plays that open string.
  TunerWindow(Listening& listening, std::function<TunedGuitar()> guitar,
              std::function<void(int string)> playReference, QWidget* parent = nullptr);

  [[nodiscard]] double A4() const;
  // The string highlighted in the strip; 0 for none.
  [[nodiscard]] int TunedString() const { return tunedString_; }

  // Shows a reading (hz 0: none), as the listening delivers them.
  void ShowReading(double hz);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildStrip();
  void ShowStrip();
  void ShowSources();
  void ShowAvailability();
  void Clear();

  Listening& listening_;
  std::function<TunedGuitar()> guitar_;
  std::function<void(int)> playReference_;
  TunedGuitar shownGuitar_;
  QComboBox* source_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* string_ = nullptr;
  QLabel* frequency_ = nullptr;
  QLabel* centsText_ = nullptr;
  CentsMeter* meter_ = nullptr;
  QSpinBox* a4_ = nullptr;
  PerString<QPushButton*> strip_{};
  int tunedString_ = 0;
  // The last note stays on show for a moment after the string falls silent.
  QElapsedTimer sinceReading_;
};

}  // namespace velmora
