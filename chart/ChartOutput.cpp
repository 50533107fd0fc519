/*
 * Renders chords, typed fingerings and ranked voicings as strings, in a JSON form for programs and
 * a text form for readers; writing them out is left to the caller. The engine is taken as const
 * and read as it stands, so it must already hold the chord to show. The JSON functions are built
 * from small helpers that return finished JSON pieces, while the text charts share one fretboard
 * drawing and differ in what they put beside and below it.
 */
#include "ChartOutput.h"

#include <cstdio>

#include "sound/PlaySequence.h"

namespace velmora::chart {

namespace {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// item must return valid JSON, quotes included, since its result is inserted as it is. An empty
// range gives "[]".
template <typename Range, typename F>
std::string JsonArray(const Range& range, F&& item) {
  std::string out = "[";
  bool first = true;
  for (const auto& v : range) {
    out += first ? "" : ",";
    out += item(v);
    first = false;
  }
  return out + "]";
}

std::string_view MarkName(StringMark mark) {
  switch (mark) {
    case StringMark::Red:
      return "red";
    case StringMark::Blue:
      return "blue";
    case StringMark::Normal:
      break;
  }
  // Reached by Normal, and by any value the switch does not list.
  return "normal";
}

std::string Number(int v) {
  return std::to_string(v);
}

std::string Bool(bool b) {
  return b ? "true" : "false";
}

// String numbers 1..count.
std::vector<int> Strings(int count) {
  std::vector<int> strings;
  for (int s = 1; s <= count; ++s) {
    strings.push_back(s);
  }
  return strings;
}

std::string_view Label(const ChordEngine& engine, int s) {
  const auto& b = engine.Fretboard();
  // The mute test has to come first: a muted string has no fret to look up in the note table.
  return b.IsMuted(s) ? std::string_view{} : engine.NoteName(b.FretNotes[s][b.StringFret[s]], s);
}

// The symbol as one word: "C#m7", "Cmaj7", "Hsus4".
std::string CompactSymbol(const ChordEngine& engine) {
  std::string symbol(engine.FieldNotaCaption());
  // Blanks inside the type caption are dropped so that the symbol stays one word.
  for (char c : engine.FieldTypeCaption()) {
    if (c != ' ') {
      symbol += c;
    }
  }
  return symbol;
}

// "Cmaj7  — До Ми Соль Си": the symbol and the chord's notes.
std::string ChordLine(const ChordEngine& engine) {
  std::string out = CompactSymbol(engine) + "  —";
  for (NoteNumber n : engine.CurrentChord().ChordNotes) {
    out += " ";
    out += NoteName(n);
  }
  return out;
}

// String 1, the highest-pitched, on top, as in tablature; the nut on the left;
// `after` gives what follows each string's row.
template <typename After>
std::string Diagram(int strings, const PerString<std::uint8_t>& frets, int barre, int fretsShown,
                    After&& after) {
  std::string out;
  for (int s = 1; s <= strings; ++s) {
    const int fret = frets[s];
    const bool muted = fret == MutedFret;
    out += "  " + std::to_string(s) + " ";
    // An open string is marked before the nut, because fret 0 has no cell in the loop below.
    out += muted ? "x" : fret == 0 ? "o" : " ";
    out += " ║";
    for (int f = 1; f <= fretsShown; ++f) {
      // A finger's dot wins over the barre line. With fret 3, barre 1 and five frets shown the
      // cells read -┃-|---|-●-|---|---|. Barre 0 matches no cell, as f starts at 1, and a fret
      // beyond fretsShown draws no dot.
      out += !muted && fret == f ? "-●-" : f == barre ? "-┃-" : "---";
      out += "|";
    }
    out += after(s) + "\n";
  }
  return out;
}

}  // namespace

// One object without a line end. The per-string arrays start with string 1, so element 0 of each
// belongs to string 1.
std::string JsonLine(const ChordEngine& engine) {
  const auto& b = engine.Fretboard();
  const auto& sel = engine.Selection();
  const auto strings = Strings(b.StringCount);
  // The cast to int lets one helper serve enum codes and small integers alike.
  const auto number = [](auto v) { return std::to_string(static_cast<int>(v)); };

  std::string j = "{";
  j += "\"strings\":" + number(b.StringCount);
  j += ",\"frets\":" + number(b.FretCount);
  j += ",\"tonic\":" + number(sel.Tonic);
  j += ",\"mode\":" + number(sel.ChordMode);
  j += ",\"type\":" + number(sel.ChordType);
  j += ",\"letter\":" + JsonString(engine.FieldNotaCaption());
  j += ",\"suffix\":" + JsonString(engine.FieldTypeCaption());
  j += ",\"notes\":" + JsonArray(engine.CurrentChord().ChordNotes, number);
  j += ",\"exclusive\":" + number(engine.CurrentChord().ExclusiveNote);
  // A muted string is null, which keeps it apart from an open one, 0.
  j += ",\"string_frets\":" + JsonArray(strings, [&](int s) {
         return b.IsMuted(s) ? std::string("null") : number(b.StringFret[s]);
       });
  j += ",\"names\":" + JsonArray(strings, [&](int s) { return JsonString(Label(engine, s)); });
  j += ",\"bass_string\":" + number(b.BassString);
  j += ",\"barre\":" + number(b.BarreFret);
  j += ",\"bass_on_tonic\":" + Bool(b.BassOnTonic);
  j += ",\"absent\":" + JsonString(engine.CurrentVerdict().absentText);
  j += ",\"marks\":" + JsonArray(strings, [&](int s) {
         return JsonString(MarkName(engine.CurrentVerdict().marks[s]));
       });
  j += ",\"mute_enabled\":" +
       JsonArray(strings, [&](int s) { return Bool(engine.Mutes().enabled[s]); });
  const auto sounding = ChordNameSymbols(engine.CurrentVerdict().soundingNames, engine.Si());
  // The first name stands alone here, or null when the sounding notes have none; the full list
  // follows in sounding_names.
  j += ",\"sounding\":" + (sounding.empty() ? std::string("null") : JsonString(sounding.front()));
  j += ",\"sounding_names\":" + JsonArray(sounding, JsonString);
  // Both sequences come from the same frets; the last argument chooses between pluck and arpeggio.
  j += ",\"pluck\":" + JsonArray(BuildPlaySequence(b.StringCount, b.StringFret, false), number);
  j += ",\"arpeggio\":" + JsonArray(BuildPlaySequence(b.StringCount, b.StringFret, true), number);
  return j + "}";
}

// Works from the frets alone, without an engine: frets give the sounding notes, and the notes give
// the names. Notes that match no chord leave "names" an empty array. The quality pointer is
// followed unchecked, so a ChordName must carry one.
std::string FingeringJson(int stringCount, const PerString<std::uint8_t>& stringFret, SiLetter si) {
  const auto notes = SoundingNotes(stringCount, stringFret);
  const auto names = NameChord(notes);
  std::string j = "{\"frets\":" + JsonArray(Strings(stringCount), [&](int s) {
                    return stringFret[s] == MutedFret ? std::string("null") : Number(stringFret[s]);
                  });
  j += ",\"notes\":" + JsonArray(notes, Number);
  j += ",\"names\":" + JsonArray(names, [&](const ChordName& n) {
         return "{\"symbol\":" + JsonString(ChordNameSymbol(n, si)) +
                ",\"root\":" + Number(n.root) + ",\"quality\":" + JsonString(n.quality->code) +
                ",\"bass\":" + Number(n.bass) + "}";
       });
  return j + "}";
}

std::string FingeringText(std::string_view typed, int stringCount,
                          const PerString<std::uint8_t>& stringFret, SiLetter si) {
  const auto notes = SoundingNotes(stringCount, stringFret);
  const auto names = ChordNameSymbols(NameChord(notes), si);
  // The fingering is echoed as it was typed, not rebuilt from the frets.
  std::string out(typed);
  out += "  —";
  if (names.empty()) {
    out += " названия нет";
  }
  for (const auto& name : names) {
    // Comparing addresses finds the first name, which follows the dash with a blank; later ones
    // get a comma.
    out += &name == &names.front() ? " " : ", ";
    out += name;
  }
  out += "\n";
  // With no string sounding there are no notes, and the second line is left out.
  if (!notes.empty()) {
    out += "    " + NoteNames(notes) + "\n";
  }
  return out;
}

std::string TextChart(const ChordEngine& engine) {
  const auto& b = engine.Fretboard();
  std::string out = ChordLine(engine) + "\n";
  out += Diagram(b.StringCount, b.StringFret, b.BarreFret, b.FretCount, [&](int s) {
    // Builds the end of a string's row: the note's name unless muted, then a remark for a red or
    // blue mark.
    std::string after = b.IsMuted(s) ? "" : "  " + std::string(Label(engine, s));
    switch (engine.CurrentVerdict().marks[s]) {
      case StringMark::Red:
        after += " (повтор)";
        break;
      case StringMark::Blue:
        after += " (бас)";
        break;
      case StringMark::Normal:
        break;
    }
    return after;
  });
  // 0 means no barre.
  if (b.BarreFret != 0) {
    out += "     барре на " + std::to_string(b.BarreFret) + " ладу\n";
  }
  std::string absent = engine.CurrentVerdict().absentText;
  if (!absent.empty()) {
    for (auto& c : absent) {
      // Carriage returns in the verdict's text become line feeds for the terminal. The change is
      // made on a local copy, so JsonLine still reports the text as the engine holds it.
      c = c == '\r' ? '\n' : c;
    }
    // Ensures a final line end, so that what is printed next starts on its own line.
    if (absent.back() != '\n') {
      absent += '\n';
    }
    out += "     " + absent;
  }
  return out;
}

}  // namespace velmora::chart

namespace velmora::chart {

// rank counts from 0 and must be below the number of voicings, as at() checks it; the output
// counts from 1, so rank 0 is written as "rank":1.
std::string VoicingJsonLine(const ChordEngine& engine, std::size_t rank) {
  const Voicing& v = engine.Voicings().at(rank);
  const auto& sel = engine.Selection();
  const auto number = [](auto n) { return std::to_string(static_cast<int>(n)); };
  std::vector<int> strings;
  for (int s = 1; s <= v.StringCount; ++s) {
    strings.push_back(s);
  }
  std::string j = "{";
  j += "\"strings\":" + number(v.StringCount);
  j += ",\"tonic\":" + number(sel.Tonic);
  j += ",\"mode\":" + number(sel.ChordMode);
  j += ",\"type\":" + number(sel.ChordType);
  j += ",\"rank\":" + std::to_string(rank + 1);
  j += ",\"shape\":" + JsonString(v.Shape());
  j += ",\"string_frets\":" + JsonArray(strings, [&](int s) {
         return v.IsMuted(s) ? std::string("null") : number(v.StringFret[s]);
       });
  j += ",\"barre\":" + number(v.barre);
  j += ",\"fingers\":" + number(v.fingers);
  j += ",\"span\":" + number(v.Span());
  j += ",\"missing\":" + JsonArray(v.missing, number);
  j += ",\"bass\":" + number(v.bass);
  j += ",\"difficulty\":" + number(v.difficulty);
  return j + "}";
}

// The heading gives the size of the full list, even when count prints fewer. A count above that
// size, such as kAllVoicings, prints them all.
std::string VoicingTextChart(const ChordEngine& engine, std::size_t count) {
  const auto& list = engine.Voicings();
  std::string out = ChordLine(engine) + "  (вариантов: " + std::to_string(list.size()) + ")\n";
  const StringTable& notes = engine.Fretboard().FretNotes;
  for (std::size_t i = 0; i < list.size() && i < count; ++i) {
    const Voicing& v = list[i];
    out += std::to_string(i + 1) + ". " + v.Shape() + "  пальцев " + std::to_string(v.fingers) +
           ", растяжка " + std::to_string(v.Span()) + ", сложность " +
           std::to_string(v.difficulty) + "\n";
    // Widens the drawing for voicings high on the neck: with 5 frets set and a highest fret of 9,
    // nine are drawn, so no dot falls outside. The explicit int lets max compare two values whose
    // integer types may differ.
    out += Diagram(v.StringCount, v.StringFret, v.barre,
                   std::max<int>(engine.FretCountSetting(), v.highestFret), [&](int s) {
                     // Names come from the board's note table at the voicing's own frets, not at
                     // those of the board's current fingering.
                     return v.IsMuted(s) ? std::string{}
                                         : "  " + std::string(NoteName(notes[s][v.StringFret[s]]));
                   });
    if (v.barre != 0) {
      out += "     барре на " + std::to_string(v.barre) + " ладу\n";
    }
    // Lists the chord notes this voicing leaves out; a complete voicing gets no such line.
    if (!v.missing.empty()) {
      out += "     без:";
      for (NoteNumber n : v.missing) {
        out += ' ';
        out += NoteName(n);
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace velmora::chart
