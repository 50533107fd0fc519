/*
 * Runs a WAV recording through the listening code and prints what was heard, as text or, with
 * options.json, as JSON. Both entry points read the file first and stop with status 2 and a line
 * on err if that fails. One then lists the steady notes; the other rebuilds a fingering from the
 * chord options and the scripted actions and compares the recording with it.
 */
#include "ChartListen.h"

#include <cstdio>
#include <string>

#include "ChartSession.h"
#include "listen/AudioFile.h"
#include "listen/CheckText.h"
#include "listen/ChordCheck.h"
#include "listen/SteadyNotes.h"

namespace velmora::chart {

namespace {

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Zero counts as positive; a negative value brings its own minus from Fixed, so at one decimal 4
// gives "+4.0" and -4 gives "-4.0".
std::string Signed(double value, int decimals) {
  std::string text = value >= 0 ? "+" : "";
  text += Fixed(value, decimals);
  return text;
}

template <typename Range>
std::string JsonKeys(const Range& keys) {
  std::string out = "[";
  for (const int key : keys) {
    // Text beyond the opening bracket means a key came before: 40 and 45 give "[40,45]", an empty
    // range "[]".
    if (out.size() > 1) {
      out += ',';
    }
    out += std::to_string(key);
  }
  return out + "]";
}

}  // namespace

int ListenToFile(const Options& options, std::ostream& out, std::ostream& err) {
  const auto file = listen::ReadWav(*options.listenFile);
  if (!file.error.empty()) {
    err << "velmora-chart: " << file.error << '\n';
    return 2;
  }
  const auto notes = listen::FindSteadyNotes(file.audio.samples, file.audio.sampleRate,
                                             {options.strings, options.a4});
  for (const auto& note : notes) {
    if (options.json) {
      out << R"({"time":)" << Fixed(note.time, 3) << R"(,"freq":)" << Fixed(note.hz, 2)
          << R"(,"midi":)" << note.key << R"(,"note":)" << int{NoteOfKey(note.key)}
          << R"(,"cents":)" << Fixed(note.cents, 1) << R"(,"string":)" << note.string << "}\n";
    } else {
      out << Fixed(note.time, 2) << " s  " << listen::KeyName(note.key, options.si) << "  "
          << Fixed(note.hz, 2) << " Hz  " << Signed(note.cents, 1) << " cents  string "
          << note.string << '\n';
    }
  }
  return 0;
}

int CheckFile(const Options& options, std::ostream& out, std::ostream& err) {
  const auto file = listen::ReadWav(*options.checkFile);
  if (!file.error.empty()) {
    err << "velmora-chart: " << file.error << '\n';
    return 2;
  }
  auto engine = StartWithChord(options, options.Chosen());
  // Without --do this loop has no passes. An action that fails ends the run before anything
  // reaches out.
  for (const Action& action : options.actions.value_or(std::vector<Action>{})) {
    if (const std::string error = Apply(engine, action); !error.empty()) {
      err << "velmora-chart: " << error << '\n';
      return 2;
    }
  }
  const auto& board = engine.Fretboard();
  // Must follow the actions, which may have changed the guitar, the frets or the mutes that are
  // expected here.
  const auto expected = listen::ExpectFingering(board.StringCount, board.StringFret, options.a4);
  listen::ChordChecker checker(file.audio.sampleRate);
  const auto result = checker.CheckRecording(file.audio.samples, expected);
  if (options.json) {
    out << R"({"heard":)" << JsonKeys(result.heard) << R"(,"missing":)" << JsonKeys(result.missing)
        << R"(,"strings":[)";
    for (int s = 1; s <= board.StringCount; ++s) {
      out << (s > 1 ? "," : "") << '"' << listen::HearingName(result.strings[s].hearing) << '"';
    }
    out << "]}\n";
    return 0;
  }
  out << listen::VerdictText(result, board.StringCount) << '\n';
  // With no strum heard, the verdict line stands alone; the JSON form above prints its lists
  // either way.
  for (int s = 1; s <= board.StringCount && result.strumHeard; ++s) {
    const auto& check = result.strings[s];
    out << "string " << s << ": " << listen::HearingName(check.hearing);
    // Key 0 stands for no key, so there is no name to print.
    if (check.expected != 0) {
      out << " (" << listen::KeyName(check.expected, options.si) << ")";
    }
    if (check.heard != 0) {
      out << ", heard " << listen::KeyName(check.heard, options.si);
    }
    out << '\n';
  }
  return 0;
}

}  // namespace velmora::chart
