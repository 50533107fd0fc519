/*
 * Turns chord sheet text into chords, each with a ranked list of voicings and the one to draw. A
 * symbol that cannot be read stays in the result with an empty list, so later symbols still line
 * up with their ranks. An empty list therefore has two causes, and the error text tells them apart
 * by testing the symbol first.
 */
#include "SheetChords.h"

#include <algorithm>

#include "QuotedWord.h"

namespace velmora {

Chord ChordOfSymbol(const ParsedChord& parsed) {
  Chord chord;
  if (!parsed.Read()) {
    return chord;
  }
  if (parsed.selection && parsed.bass == parsed.root) {
    BuildChordNotes(*parsed.selection, chord);
    return chord;
  }
  std::vector<NoteNumber> notes = parsed.notes;
  if (parsed.bass != parsed.root) {
    // The bass first, and once: "C/E" is Ми До Соль, "C/F" Фа До Ми Соль.
    std::erase(notes, parsed.bass);
    notes.insert(notes.begin(), parsed.bass);
  }
  if (notes.size() > NoteSet::kCapacity) {
    std::erase(notes, NoteAbove(parsed.root, 7));
  }
  SetTonic(notes.front(), chord);
  // The set ignores notes past its capacity of five, so the order here decides which are kept.
  for (NoteNumber note : notes) {
    chord.ChordNotes.Append(note);
  }
  return chord;
}

std::vector<SheetChord> SheetChords(std::string_view text, SiLetter si, int stringCount,
                                    bool bassOnTonic, const std::vector<int>& ranks) {
  std::vector<SheetChord> sheet;
  for (ParsedChord& parsed : ParseChordList(text, si)) {
    SheetChord chord;
    chord.parsed = std::move(parsed);
    if (chord.parsed.Read()) {
      // A slash chord's bass is its search's tonic: the lowest string plays it.
      const bool slash = chord.parsed.bass != chord.parsed.root;
      chord.voicings = VoicingList(ChordOfSymbol(chord.parsed), stringCount, bassOnTonic || slash);
    }
    const std::size_t i = sheet.size();
    const int asked = i < ranks.size() ? ranks[i] : 1;
    // Ranks count from 1 and the index from 0: with four voicings, rank 0 gives index 0 and rank 9
    // gives 3. An empty list is handled first because its size minus one would wrap around.
    chord.rank = chord.voicings.empty()
                     ? 0
                     : std::min<std::size_t>(static_cast<std::size_t>(std::max(asked, 1)) - 1,
                                             chord.voicings.size() - 1);
    sheet.push_back(std::move(chord));
  }
  return sheet;
}

std::string SheetChordError(const SheetChord& chord, MessageLanguage language) {
  if (!chord.parsed.Read()) {
    return ChordSymbolErrorText(chord.parsed, language);
  }
  if (chord.voicings.empty()) {
    const std::string symbol = QuoteWord(chord.Symbol());
    return language == MessageLanguage::Russian
               ? "Для аккорда " + symbol + " нет аппликатуры, которую можно взять рукой"
               : "chord symbol " + symbol + ": no fingering a hand can play";
  }
  return {};
}

}  // namespace velmora
