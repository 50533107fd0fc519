/*
 * Turns written chord symbols into a root, a quality, a bass and the notes, or into an error with
 * its text. A symbol is read from the left: its blanks are dropped, the root note is taken off the
 * front, a bass note off the end, and what remains is looked up as the quality. Spellings and
 * table symbols are reduced to the same plain form before they are compared, so one lookup serves
 * both. A list is cut at its separators and each piece takes the same path. Failures travel as
 * error codes in the result, which are put into words only on request.
 */
#include "ChordSymbolParser.h"

#include <array>
#include <utility>

#include "QuotedWord.h"

namespace velmora {

namespace {

// Other ways guitarists write the qualities, as they read once the brackets and
// blanks are gone; the symbols the naming writes need no entry here.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kSpellings = {{
    {"maj", "maj"},
    {"M", "maj"},
    {"min", "min"},
    {"mi", "min"},
    {"min7", "m7"},
    {"min6", "m6"},
    {"min9", "m9"},
    {"M7", "maj7"},
    {"M9", "maj9"},
    {"mmaj7", "mmaj7"},
    {"mM7", "mmaj7"},
    {"minmaj7", "mmaj7"},
    {"mmaj9", "mmaj9"},
    {"mmaj11", "mmaj11"},
    {"mmaj7b5", "mmaj7b5"},
    {"69", "69"},
    {"6add9", "69"},
    {"m69", "m69"},
    {"sus", "sus4"},
    {"+", "aug"},
    {"+5", "aug"},
    {"dim7", "dim7"},
    {"ø", "m7b5"},
    {"ø7", "m7b5"},
    {"7sus", "7sus4"},
    // Four notes above the root a ninth and an eleventh: the 11 without its third.
    {"9sus4", "11no3"},
}};

// A quality as it reads without blanks and brackets, "-5" and "+5" as "b5" and "#5".
std::string Plain(std::string_view quality) {
  std::string plain;
  for (std::size_t i = 0; i < quality.size(); ++i) {
    const char c = quality[i];
    const bool beforeDigit =
        i + 1 < quality.size() && quality[i + 1] >= '0' && quality[i + 1] <= '9';
    if (c == ' ' || c == '(' || c == ')') {
      continue;
    }
    if (beforeDigit && c == '-') {
      // With a digit after it, "7-5" becomes "7b5". A minus without one stays as it is.
      plain += 'b';
    } else if (beforeDigit && c == '+' && !plain.empty()) {
      // A plus counts as a sharp only after something else: "7(+5)" becomes "7#5", while a bare
      // "+5" stays whole, because the spellings list it as the augmented chord.
      plain += '#';
    } else {
      plain += c;
    }
  }
  return plain;
}

// Case matters here: "m7" is the minor seventh and "M7" the major one. An empty quality matches
// the major triad, whose symbol is empty.
const ChordQualityRow* QualityWritten(std::string_view quality) {
  const std::string plain = Plain(quality);
  // The program's own rows come first, so "11" is its eleventh with the third.
  for (const ChordQualityRow& row : ChordQualities()) {
    // The row's symbol needs the same reduction, since symbols such as "m7(b5)" carry brackets
    // that the written text has already lost.
    if (Plain(row.symbol) == plain) {
      return &row;
    }
  }
  for (const auto& [spelling, code] : kSpellings) {
    if (spelling == plain) {
      return FindQuality(code);
    }
  }
  return nullptr;
}

// The length tells the caller where the quality begins, or whether a bass has text left over.
// Check the error first: a failed read may already have set the note and the length.
struct NoteRead {
  NoteNumber note = kNoNote;
  std::size_t length = 0;  // the letters read
  ChordSymbolError error = ChordSymbolError::None;
};

// Notes count semitones from C = 1 to Си = 12, so B is 12 or 11 depending on how Си is written.
NoteRead ReadNote(std::string_view text, SiLetter si) {
  NoteRead read;
  if (text.empty()) {
    read.error = ChordSymbolError::NoRoot;
    return read;
  }
  switch (text.front()) {
    case 'C':
      read.note = 1;
      break;
    case 'D':
      read.note = 3;
      break;
    case 'E':
      read.note = 5;
      break;
    case 'F':
      read.note = 6;
      break;
    case 'G':
      read.note = 8;
      break;
    case 'A':
      read.note = 10;
      break;
    case 'H':
      read.note = 12;
      break;
    case 'B':
      read.note = si == SiLetter::B ? 12 : 11;
      break;
    default:
      read.error = ChordSymbolError::NoRoot;
      return read;
  }
  read.length = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    // Only the flat is refused: "B#" is still read, one semitone above 11.
    if (text[1] == 'b' && text.front() == 'B' && si == SiLetter::H) {
      read.error = ChordSymbolError::AmbiguousB;
      return read;
    }
    read.note = NoteAbove(read.note, text[1] == '#' ? 1 : -1);
    read.length = 2;
  }
  return read;
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\t') {
      kept += c;
    }
  }
  return kept;
}

bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

}  // namespace

ParsedChord ParseChordSymbol(std::string_view symbol, SiLetter si) {
  ParsedChord chord;
  chord.symbol = std::string(symbol);
  // The views below point into this string, so it has to live until the function returns. Dropping
  // blanks first also puts the sharp right behind its letter: "C #m7" reads as "C#m7".
  const std::string text = WithoutBlanks(symbol);
  // Clears what was read so far, so a failed chord keeps no root, bass or quality. The notes and
  // the selection need no reset, as they are filled in only after the last check that can fail.
  const auto fail = [&chord](ChordSymbolError error, std::string_view unread) {
    chord.error = error;
    chord.unread = std::string(unread);
    chord.root = kNoNote;
    chord.bass = kNoNote;
    chord.quality = nullptr;
    return chord;
  };
  if (text.empty()) {
    return fail(ChordSymbolError::Empty, text);
  }
  const NoteRead root = ReadNote(text, si);
  if (root.error != ChordSymbolError::None) {
    return fail(root.error, text);
  }
  chord.root = root.note;
  chord.bass = root.note;

  // The bass is what follows the last slash when it is a note: "C6/9" has none,
  // "C6/9/E" has Ми, "Cm/maj7" none.
  std::string_view rest = std::string_view(text).substr(root.length);
  if (const auto slash = rest.rfind('/'); slash != std::string_view::npos) {
    const std::string_view after = rest.substr(slash + 1);
    // The capital decides between bass and quality: "Cm/maj7" keeps its slash in the quality,
    // while "C/X" goes on and fails as a bad bass. A slash with nothing after it also stays in the
    // quality.
    if (!after.empty() && IsCapital(after.front())) {
      const NoteRead bass = ReadNote(after, si);
      if (bass.error == ChordSymbolError::AmbiguousB) {
        return fail(bass.error, after);
      }
      // The note must use up the whole text: in "C/Em" one letter of two is read, so the bass is
      // refused.
      if (bass.error != ChordSymbolError::None || bass.length != after.size()) {
        return fail(ChordSymbolError::BadBass, after);
      }
      chord.bass = bass.note;
      rest = rest.substr(0, slash);
    }
  }

  chord.quality = QualityWritten(rest);
  if (chord.quality == nullptr) {
    return fail(ChordSymbolError::UnknownQuality, rest);
  }
  IntervalSet intervals = chord.quality->intervals;
  if (const auto& own = chord.quality->own) {
    chord.selection = ChordSelection{chord.root, own->mode, own->type};
    // The table row holds the fuller form, but the program's own chord lists what its buttons
    // build: "C9" gets four notes, without the fifth. The lookup can be dereferenced because
    // building the quality rows already relied on the same types.
    intervals = FindChordType(own->type)->Formula(own->mode);
  }
  // The bass is not added: "C/E" has the same notes as "C" and differs only in its bass.
  for (int semitones : intervals) {
    chord.notes.push_back(NoteAbove(chord.root, semitones));
  }
  return chord;
}

// A blank always ends a symbol here, so "Cm 7" becomes "Cm" and "7", and the second fails for want
// of a root. Runs of separators yield no empty symbols.
std::vector<ParsedChord> ParseChordList(std::string_view text, SiLetter si) {
  std::vector<ParsedChord> chords;
  const auto separator = [](char c) {
    return c == ' ' || c == ',' || c == '|' || c == ';' || c == '\t' || c == '\n' || c == '\r';
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (separator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !separator(text[end])) {
      ++end;
    }
    chords.push_back(ParseChordSymbol(text.substr(i, end - i), si));
    i = end;
  }
  return chords;
}

std::string ChordSymbolErrorText(const ParsedChord& chord, MessageLanguage language) {
  const bool ru = language == MessageLanguage::Russian;
  const std::string symbol = QuoteWord(chord.symbol);
  const std::string unread = QuoteWord(chord.unread);
  const std::string head =
      ru ? "Аккорд " + symbol + " не прочитан: " : "chord symbol " + symbol + ": ";
  switch (chord.error) {
    case ChordSymbolError::None:
      return {};
    // This message leaves out the shared opening, as there is no symbol to quote.
    case ChordSymbolError::Empty:
      return ru ? "Пустое обозначение аккорда" : "empty chord symbol";
    case ChordSymbolError::NoRoot:
      return head + (ru ? "обозначение начинается с заглавной буквы ноты: C D E F G A H или B"
                        : "a symbol starts with a capital note letter: C D E F G A H or B");
    case ChordSymbolError::AmbiguousB:
      return head + (ru ? "пока Си обозначается буквой H, B уже означает Ля# (A#)"
                        : "while Си is written H, B alone is Ля# (A#)");
    case ChordSymbolError::UnknownQuality:
      return head + (ru ? "неизвестный вид аккорда " : "unknown chord quality ") + unread;
    case ChordSymbolError::BadBass:
      return head + unread + (ru ? " после косой черты — не нота" : " after the slash is no note");
  }
  return {};
}

}  // namespace velmora
