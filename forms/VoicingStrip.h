// The strip under the board, "Варианты аппликатуры": six voicings of the chord
// as small chord diagrams, the buttons that page through the rest, and the count.
// It shows the engine's list and which voicing lies on the board; a click on a
// diagram asks for that voicing to be laid.
#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <array>
#include <cstddef>

#include "diagram/ChordDiagram.h"

class QLabel;

namespace velmora {

class ChordEngine;
class TSpeedButton;
struct Voicing;

// One diagram of the strip; checked while its voicing lies on the board as laid.
class VoicingButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit VoicingButton(QWidget* parent);

  void ShowFingering(const diagram::Fingering& fingering);
  [[nodiscard]] const diagram::Fingering& Fingering() const { return fingering_; }
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A click asks for the voicing; whether it lies on the board is for the board to say.
  void nextCheckState() override {}

 private:
  diagram::Fingering fingering_;
};

class VoicingStrip : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kPerPage = 6;

  // `width` is the window's: the strip spans it.
  VoicingStrip(const ChordEngine& engine, int width, QWidget* parent);

  // The engine has a new list: it is shown from its first page once the event
  // that brought it is done, so that the chord sounds first.
  void ListChanged();
  // Another voicing lies on the board, or none: its page is shown and its diagram checked.
  void LaidChanged();

  [[nodiscard]] int Page() const { return page_; }
  [[nodiscard]] int PageCount() const;
  void ShowPage(int page);

 signals:
  void voicingClicked(std::size_t index);
  // Page Down and Page Up.
  void nextRequested();
  void previousRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Refresh();
  [[nodiscard]] std::size_t Count() const;

  const ChordEngine& engine_;
  int page_ = 0;
  bool stale_ = true;  // the list changed since it was last shown
  bool refreshQueued_ = false;
  QLabel* title_ = nullptr;
  QLabel* count_ = nullptr;
  TSpeedButton* prev_ = nullptr;
  TSpeedButton* next_ = nullptr;
  std::array<VoicingButton*, kPerPage> diagrams_{};
};

// Its frets spelled out, string by string, for the tooltip and the accessible name.
QString SpelledFrets(const Voicing& voicing);

}  // namespace velmora
