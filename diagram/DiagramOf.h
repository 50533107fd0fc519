// The diagrams of what the program holds: the board's fingering, a voicing of a
// chord's list, a chord of a chord sheet.
#pragma once

#include "core/SheetChords.h"
#include "diagram/ChordDiagram.h"

namespace velmora {
class ChordEngine;
}

namespace velmora::diagram {

// The board as it stands, manual changes and all, named with what it plays (the
// best name of what sounds; no symbol when no chord name fits), with the note
// of every sounding string under it.
Fingering FingeringOfBoard(const ChordEngine& engine);

// Frets typed as guitarists write them (FingeringText.h), named with what they
// play; more than four fretted strings lay a barre on the lowest fret, as a hand would.
Fingering FingeringOfFrets(int stringCount, const PerString<std::uint8_t>& frets, SiLetter si);

// A voicing's strings and barre; no symbol and no names.
Fingering FingeringOfVoicing(const Voicing& voicing);

// A chord of a sheet: its symbol as written over the voicing drawn, with the
// notes under the strings when `noteNames` says so. No strings for a chord
// that cannot stand on the sheet.
Fingering FingeringOfSheetChord(const SheetChord& chord, SiLetter si, bool noteNames);

}  // namespace velmora::diagram
