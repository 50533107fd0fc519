// The line under the chord symbol that names what the board plays: "Звучит: C/E",
// the note names when no chord name fits, nothing when nothing sounds. The part
// that parts from the chosen chord is drawn in dark red; the tooltip lists the
// other names that fit.
#pragma once

class QLabel;
class QWidget;

namespace velmora {

class ChordEngine;

// The label `FieldSounding`, under the chord symbol's panel.
QLabel* MakeSoundingLabel(QWidget* parent);

// Shows what the engine's last verdict found sounding, against its selection.
void ShowSounding(QLabel* label, const ChordEngine& engine);

}  // namespace velmora
