// The main window's strip of voicings under the board and what joins it to the engine.
#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include "forms/Fretboard.h"
#include "forms/Unit1.h"
#include "forms/VoicingStrip.h"

namespace velmora {

namespace {

// Between the second line of missing notes and the strip.
constexpr int kStripGap = 6;

}  // namespace

void TForm1::BuildVoicingStrip() {
  // Below the board and its line of missing notes (which may take two lines), as
  // wide as the window's declared controls.
  const int top = AbsentField->y() + 2 * QFontMetrics(AbsentField->font()).height() + kStripGap;
  const int width = PanelType->geometry().right() + 1;
  voicingStrip_ = new VoicingStrip(engine_, width, client_);
  voicingStrip_->move(0, top);
  connect(voicingStrip_, &VoicingStrip::voicingClicked, this,
          [this](std::size_t index) { engine_.LayVoicing(index); });
  connect(voicingStrip_, &VoicingStrip::nextRequested, this, [this] { engine_.LayNextVoicing(); });
  connect(voicingStrip_, &VoicingStrip::previousRequested, this,
          [this] { engine_.LayPreviousVoicing(); });
}

void TForm1::NShowVoicingsClick() {
  voicingStrip_->setVisible(NShowVoicings->isChecked());
  FitToContents();
}

void TForm1::VoicingsChanged() {
  voicingStrip_->ListChanged();
}

void TForm1::LaidVoicingChanged() {
  voicingStrip_->LaidChanged();
}

void TForm1::FretCountChanged() {
  // The board widens for a voicing that reaches beyond its frets, and narrows
  // again for the next chord; the rows that follow are placed on the new frets.
  fretboard_->Layout(engine_.Fretboard().StringCount, engine_.Fretboard().FretCount);
  FitToContents();
}

}  // namespace velmora
