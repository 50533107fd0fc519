/*
 * Builds a chord engine from the options and then drives it one action at a time. StartWithChord
 * configures the engine and returns it by value; Apply changes the caller's engine in place, so
 * the effect of an action can depend on those before it. An empty string from Apply means no
 * error, not that anything changed.
 */
#include "ChartSession.h"

#include "core/QuotedWord.h"

namespace velmora::chart {

ChordEngine StartWithChord(const Options& options, const ChordSelection& chord) {
  ChordEngine engine;
  engine.SetAutoSound(false);
  engine.SetSiLetter(options.si);
  engine.SetStringCount(options.strings);
  engine.SetFretCount(options.frets);
  engine.SetBassOnTonic(options.bassOnTonic);
  engine.LayoutFretboard();
  // A default selection stands for the chord computed at start-up, so ChooseChord runs only when
  // tonic, mode or type differs from it.
  const ChordSelection start;
  if (chord.Tonic != start.Tonic || chord.ChordMode != start.ChordMode ||
      chord.ChordType != start.ChordType) {
    engine.ChooseChord(chord);
  }
  return engine;
}

std::string Apply(ChordEngine& engine, const Action& action) {
  using Kind = Action::Kind;
  const auto& board = engine.Fretboard();
  switch (action.kind) {
    case Kind::Tonic:
      engine.ButDoClick(static_cast<NoteNumber>(action.value));
      break;
    case Kind::Mode:
      // The parser lets only 1..3 through.
      if (const auto mode = ChordModeFromCode(action.value);
          mode && ModeButtonClickable(engine.Modes(), *mode)) {
        engine.ButMajClick(*mode);
      }
      break;
    case Kind::Type:
      // The parser lets only the types' codes through.
      if (const auto type = ChordTypeFromCode(action.value)) {
        engine.ButUserClick(*type);
      }
      break;
    case Kind::String:
    case Kind::Mute:
      // The limit is the board's present string count, not the one in the options. On six strings
      // 6 passes, while 7 returns the error before the engine is touched.
      if (action.value > board.StringCount) {
        return "action " + QuoteWord(action.word) + ": the guitar has " +
               std::to_string(board.StringCount) + " strings";
      }
      if (action.kind == Kind::String) {
        engine.StrunClick(action.value);
      } else {
        engine.ClickMuteButton(action.value);
      }
      break;
    case Kind::Fret:
      if (action.value > board.FretCount) {
        return "action " + QuoteWord(action.word) + ": the board shows " +
               std::to_string(board.FretCount) + " frets";
      }
      engine.Lab1Click(action.value);
      break;
    case Kind::Marker:
      // The marker is there to be double-clicked only while a barre lies on a fret shown.
      if (board.BarreFret != 0 && board.BarreFret <= board.FretCount) {
        engine.BarreMarkerDblClick();
      }
      break;
    case Kind::Bass:
      engine.N7Click();
      break;
    case Kind::Si:
      engine.B1Click();
      break;
    case Kind::Guitar:
      if (engine.N10SevenClick(action.value)) {
        engine.LayoutFretboard();
      }
      break;
    case Kind::Frets:
      // The fretboard dialog lays the board out anew whenever it closes.
      engine.SetFretCount(action.value);
      engine.LayoutFretboard();
      break;
  }
  return {};
}

}  // namespace velmora::chart
