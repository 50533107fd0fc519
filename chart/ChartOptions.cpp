/*
 * Turns the tool's command-line words into an Options value, or into one message saying what is
 * wrong. ParseOptions walks the words once, sends numbers through a range check and the script of
 * --do through ParseActions, and leaves at the first bad word. Rules that span several options are
 * tested after that walk, since options may come in any order. ChordsToShow expands the tonic,
 * mode and type filters into a list of chords, and UsageText builds the help, taking its type list
 * from the same table of chord types.
 */
#include "ChartOptions.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "core/QuotedWord.h"

namespace velmora::chart {

namespace {

std::optional<int> ParseNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12a" stops short of end, and a value too big for int sets
  // ec. from_chars also refuses leading blanks and a plus sign.
  if (ec != std::errc{} || ptr != end || text.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ParseDecimal(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars reads "inf" and "nan" as numbers, hence the finiteness test. It ignores the locale,
  // so the decimal mark is a dot, as in "442.5".
  if (ec != std::errc{} || ptr != end || text.empty() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Both bounds are allowed values. Malformed text and a number out of range give the same empty
// result, so callers report them alike.
std::optional<int> InRange(const std::string& text, int lo, int hi) {
  auto n = ParseNumber(text);
  if (!n || *n < lo || *n > hi) {
    return std::nullopt;
  }
  return n;
}

// "1 triad, 2 seventh, ...", from `column` on, broken into lines that start
// below the options' texts.
std::string TypeList(std::size_t column) {
  // The indent equals the column where the option descriptions start in UsageText; the two must
  // change together.
  constexpr std::size_t kIndent = 21;
  constexpr std::size_t kWidth = 96;
  std::string list;
  for (const ChordTypeRow& row : ChordTypes()) {
    std::string item = std::to_string(static_cast<int>(row.type)) + " " + std::string(row.name);
    // The last row is recognised by its address, which works because row is a reference into the
    // table; it gets no comma.
    item += &row == &ChordTypes().back() ? "" : ",";
    // The extra 1 is the blank before the item. From column 37, "1 triad," ends at 45; "2
    // seventh," then needs 45 + 10 + 1 = 56, which fits, so it stays on the line.
    if (column + item.size() + 1 > kWidth) {
      list += "\n" + std::string(kIndent, ' ');
      column = kIndent;
    } else if (!list.empty()) {
      list += ' ';
      ++column;
    }
    list += item;
    column += item.size();
  }
  return list;
}

}  // namespace

// Returns an empty string on success. Actions are appended as they are read, so after an error the
// vector still holds those before the bad word; look at the result before using it. Blank text
// adds nothing and is no error.
std::string ParseActions(const std::string& text, std::vector<Action>& actions) {
  using Kind = Action::Kind;
  struct ActionForm {
    std::string_view name;
    Kind kind;
    int lo;
    int hi;  // lo > hi: the action takes no value
  };
  static constexpr ActionForm kForms[] = {
      {"tonic", Kind::Tonic, 1, 12},  {"mode", Kind::Mode, 1, 3},    {"type", Kind::Type, 1, 15},
      {"string", Kind::String, 1, 7}, {"mute", Kind::Mute, 1, 7},    {"fret", Kind::Fret, 1, 10},
      {"marker", Kind::Marker, 1, 0}, {"bass", Kind::Bass, 1, 0},    {"si", Kind::Si, 1, 0},
      {"guitar", Kind::Guitar, 6, 7}, {"frets", Kind::Frets, 3, 10},
  };
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    // Without a colon, find gives npos and substr then takes the whole word as the name.
    const auto colon = word.find(':');
    const std::string name = word.substr(0, colon);
    const ActionForm* form = nullptr;
    for (const auto& s : kForms) {
      if (s.name == name) {
        form = &s;
      }
    }
    if (form == nullptr) {
      return "unknown action " + QuoteWord(word);
    }
    Action action{form->kind, 0, word};
    // The colon alone decides, so both "bass:1" and "bass:" are refused.
    if (form->lo > form->hi) {
      if (colon != std::string::npos) {
        return "action " + QuoteWord(word) + " takes no value";
      }
    } else {
      // A missing colon and an empty value both end as no value: "tonic" and "tonic:" get the same
      // message.
      const auto value = colon == std::string::npos
                             ? std::nullopt
                             : InRange(word.substr(colon + 1), form->lo, form->hi);
      // The range is a first sieve for types; a number within 1..15 must also be the code of a
      // known type.
      if (!value || (form->kind == Kind::Type && !IsChordType(*value))) {
        return "bad value in action " + QuoteWord(word);
      }
      action.value = *value;
    }
    actions.push_back(action);
  }
  return {};
}

// Returns at the first error, with the options read so far left in the result, so the caller must
// test error first. An option given twice keeps its later value.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // o.frets has a default and cannot tell whether --frets was typed; the check on --name at the
  // end needs to know.
  bool fretsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto needsValue = [&arg] { return "option " + QuoteWord(arg) + " needs a value"; };
    // Moves i on to the value, so the loop does not read that word as an option. The next word is
    // taken whatever it looks like: "--svg --json" names a file "--json". arg stays bound to the
    // option itself, which keeps the messages right.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        return std::nullopt;
      }
      return args[++i];
    };
    // A missing value leaves `into` as it was; a bad one empties it. Both set result.error, so a
    // default that a caller then fills in is not used: the loop's end returns the error.
    const auto number = [&](int lo, int hi, std::optional<int>& into) {
      const auto text = value();
      if (!text) {
        result.error = needsValue();
        return;
      }
      into = InRange(*text, lo, hi);
      if (!into) {
        result.error = "bad value " + QuoteWord(*text) + " for " + arg;
      }
    };

    // Fresh for each argument, so a number from an earlier option cannot leak into this one.
    std::optional<int> n;
    if (arg == "--json") {
      o.json = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--bass-on-tonic") {
      o.bassOnTonic = true;
    } else if (arg == "--strings") {
      number(6, 7, n);
      o.strings = n.value_or(kDefaultStringCount);
    } else if (arg == "--frets") {
      fretsGiven = true;
      number(3, 10, n);
      o.frets = n.value_or(kDefaultFretCount);
    } else if (arg == "--tonic") {
      number(1, 12, o.tonic);
    } else if (arg == "--mode") {
      number(1, 3, n);
      o.mode = n ? ChordModeFromCode(*n) : std::nullopt;
    } else if (arg == "--type") {
      number(1, 15, n);
      o.type = n ? ChordTypeFromCode(*n) : std::nullopt;
      // Covers a number within range that is no type's code. The test for an empty error keeps the
      // message number() may have set, and args[i] is the value by now, since number() moved i.
      if (result.error.empty() && !o.type) {
        result.error = "bad value " + QuoteWord(args[i]) + " for --type";
      }
    } else if (arg == "--si") {
      const auto text = value();
      // An empty optional equals neither letter, so a missing value falls to the else branch,
      // which tells the two errors apart.
      if (text == "H" || text == "B") {
        o.si = *text == "B" ? SiLetter::B : SiLetter::H;
      } else {
        result.error = text ? "bad value " + QuoteWord(*text) + " for --si" : needsValue();
      }
    } else if (arg == "--voicings") {
      const auto text = value();
      if (text == "all") {
        // The largest size_t serves as "all": the printing loop also stops at the end of the list.
        o.voicings = kAllVoicings;
      } else if (const auto count = text ? InRange(*text, 1, 100000) : std::nullopt) {
        o.voicings = static_cast<std::size_t>(*count);
      } else {
        result.error = text ? "bad value " + QuoteWord(*text) + " for --voicings (a count or all)"
                            : needsValue();
      }
    } else if (arg == "--listen" || arg == "--check") {
      const auto file = value();
      if (!file) {
        result.error = needsValue();
      } else {
        (arg == "--listen" ? o.listenFile : o.checkFile) = *file;
      }
    } else if (arg == "--a4") {
      const auto text = value();
      const auto hz = text ? ParseDecimal(*text) : std::nullopt;
      if (!text) {
        result.error = needsValue();
      } else if (!hz || *hz < 430.0 || *hz > 450.0) {
        result.error = "bad value " + QuoteWord(*text) + " for --a4";
      } else {
        o.a4 = *hz;
      }
    } else if (arg == "--do") {
      const auto text = value();
      if (!text) {
        result.error = needsValue();
      } else {
        // Starts a new list, so a second --do replaces the first. Even an empty script leaves
        // actions set, which the checks below count as --do given.
        o.actions.emplace();
        result.error = ParseActions(*text, *o.actions);
      }
    } else if (arg == "--name") {
      o.fingering = value();
      if (!o.fingering) {
        result.error = needsValue();
      }
    } else if (arg == "--svg" || arg == "--png" || arg == "--pdf" || arg == "--sheet") {
      // Picks the field by option name; the reference lets four options share one way of reading a
      // value.
      auto& into = arg == "--svg"   ? o.svgFile
                   : arg == "--png" ? o.pngFile
                   : arg == "--pdf" ? o.pdfFile
                                    : o.sheet;
      into = value();
      if (!into) {
        result.error = needsValue();
      }
    } else if (arg == "--scale") {
      number(1, 4, n);
      o.scale = n.value_or(1);
    } else {
      result.error = "unknown option " + QuoteWord(arg);
    }
    if (!result.error.empty()) {
      return result;
    }
  }
  // From here on the rules concern combinations. Each chain reports its first broken rule.
  if (o.actions && (!o.tonic || !o.mode || !o.type)) {
    result.error = "'--do' needs --tonic, --mode and --type";
  } else if (o.actions && o.voicings) {
    result.error = "'--voicings' and '--do' do not go together";
  } else if (o.listenFile && o.checkFile) {
    result.error = "'--listen' and '--check' cannot be given together";
  }
  const bool diagram = o.svgFile || o.pngFile;
  // True when exactly one of the two was given.
  if (result.error.empty() && (o.sheet.has_value() != o.pdfFile.has_value())) {
    result.error = "'--sheet' and '--pdf' go together";
  } else if (result.error.empty() && diagram && o.sheet) {
    result.error = "'--sheet' makes a PDF; '--svg' and '--png' draw one chord";
  } else if (result.error.empty() && diagram && !o.fingering && (!o.tonic || !o.mode || !o.type)) {
    result.error = "'--svg' and '--png' need --tonic, --mode and --type, or --name";
  } else if (result.error.empty() && o.Draws() &&
             (o.json || o.voicings || o.listenFile || o.checkFile)) {
    result.error =
        "'--svg', '--png' and '--pdf' do not go with --json, --voicings, --listen or --check";
  } else if (result.error.empty() && o.sheet &&
             (o.tonic || o.mode || o.type || o.actions || o.fingering)) {
    result.error =
        "'--sheet' takes its chords from its symbols, not from --tonic, --mode, --type, --do or "
        "--name";
  }
  // A typed fingering is named on its own: a chord, a board or a script would be ignored.
  if (o.fingering &&
      (o.actions || o.voicings || o.tonic || o.mode || o.type || o.bassOnTonic || fretsGiven)) {
    // This check does not look at error, so its message takes the place of one set above: --name
    // with --do but no --tonic is reported here.
    result.error = "'--name' goes with --strings, --si, --json, --svg and --png only";
  }
  return result;
}

// The order is by tonic, then mode, then the type table's own order. With --tonic 1 and --mode 1
// the result has one chord per row of that table.
std::vector<ChordSelection> ChordsToShow(const Options& options) {
  std::vector<ChordSelection> chords;
  for (int tonic = 1; tonic <= 12; ++tonic) {
    if (options.tonic && *options.tonic != tonic) {
      continue;
    }
    for (const ChordModeCode mode :
         {ChordModeCode::Major, ChordModeCode::Minor, ChordModeCode::Dominant}) {
      if (options.mode && *options.mode != mode) {
        continue;
      }
      for (const ChordTypeRow& row : ChordTypes()) {
        if (options.type && *options.type != row.type) {
          continue;
        }
        // Applies when no mode was asked for; with --mode 3 the rows not offered for the dominant
        // are listed too.
        if (mode == ChordModeCode::Dominant && !options.mode && !row.dominantOffered) {
          continue;
        }
        chords.push_back({static_cast<NoteNumber>(tonic), mode, row.type});
      }
    }
  }
  return chords;
}

// The 37 passed to TypeList is the column reached by the text before it: 21 up to the
// descriptions, plus 16 for "only this type: ". Rewording that line means changing the number. The
// rest is raw text, printed with its blanks as typed.
std::string UsageText() {
  return R"(Usage: velmora-chart [OPTIONS]
Prints chords with their notes and a fingering on the guitar's fretboard.

  --strings 6|7      six-string guitar (standard tuning) or seven-string (open G); default 6
  --frets N          frets shown and searched, 3..10; default 5
  --bass-on-tonic    the lowest sounding string plays the tonic
  --si H|B           the letter for Си in chord symbols; default H
  --tonic N          only this tonic: 1 = До ... 12 = Си
  --mode M           only this mode: 1 major, 2 minor, 3 dominant
  --type T           only this type: )" +
         TypeList(37) + R"(
  --json             one JSON object per chord or state, one per line
  --voicings N|all   instead of the fingering, the chord's N easiest voicings on the whole neck
                     (or all of them), best first; with --json one line per voicing
  --do "ACTIONS"     with --tonic, --mode and --type: apply these clicks in order and print
                     the state before the first and after each:
                     tonic:N mode:M type:T string:S mute:S fret:K marker bass si
                     guitar:6|7 frets:N
  --name FRETS       name what a fingering plays: the frets 0..24 from the lowest string
                     to string 1, x for a muted one, together ("x32010") or with commas
                     ("x,10,12,12,11,10"); with --strings, --si and --json only
  --listen FILE.wav  run the tuner over a recording: one line per steady note (with --json:
                     time, freq, midi, note, cents, string); --strings picks the guitar
  --check FILE.wav   check the first strum of a recording against the fingering that the
                     chord options and --do give (with --json: heard, missing, strings)
  --a4 HZ            the pitch of A4 for --listen and --check, 430..450; default 440
  --svg FILE         draw the fingering as a chord diagram in an SVG file: the chord the chord
                     options choose (after --do's clicks), or --name's frets named with what
                     they play
  --png FILE         the same diagram as a PNG picture
  --scale N          the PNG's pixels per point, 1..4 (2 for high-density screens); default 1
  --sheet "CHORDS" --pdf FILE
                     a chord sheet on A4: the symbols as guitarists write them ("Am F C G7",
                     "H7 Em Cmaj7"), each drawn with its easiest voicing, four a row; a symbol
                     that cannot be read is named on standard error, the rest are laid out
                     and the status is 1
  --help             this text
)";
}

}  // namespace velmora::chart
