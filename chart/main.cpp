// velmora-chart: prints chord charts, or drives the chord engine from a script.
#include <iostream>
#include <string>
#include <vector>

#include "ChartDrawing.h"
#include "ChartListen.h"
#include "ChartOptions.h"
#include "ChartOutput.h"
#include "ChartSession.h"
#include "OutputCheck.h"
#include "core/FingeringText.h"

namespace {

void Print(const velmora::ChordEngine& engine, bool json) {
  if (json) {
    std::cout << velmora::chart::JsonLine(engine) << '\n';
  } else {
    std::cout << velmora::chart::TextChart(engine) << '\n';
  }
}

// In JSON, a count beyond the list prints what there is: with 3 voicings and a count of 5 the loop
// ends after rank 2, and an empty list prints nothing.
void PrintVoicings(const velmora::ChordEngine& engine, std::size_t count, bool json) {
  if (!json) {
    std::cout << velmora::chart::VoicingTextChart(engine, count) << '\n';
    return;
  }
  for (std::size_t rank = 0; rank < engine.Voicings().size() && rank < count; ++rank) {
    std::cout << velmora::chart::VoicingJsonLine(engine, rank) << '\n';
  }
}

// Does one job, chosen by the first matching option in the order tested here, and returns the exit
// status. A rejected option, fingering or action gives 2; drawing, listening and checking return
// their helper's own status.
int Run(const std::vector<std::string>& args) {
  using namespace velmora::chart;
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "velmora-chart: " << parsed.error << '\n';
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }

  if (options.fingering) {
    const auto fingering = velmora::ParseFingering(*options.fingering, options.strings);
    if (!fingering.error.empty()) {
      std::cerr << "velmora-chart: " << fingering.error << '\n';
      return 2;
    }
    if (options.Draws()) {
      return DrawFrets(options, fingering.StringFret, std::cerr);
    }
    // Only the JSON form gets a newline added; the text form is printed just as FingeringText
    // returns it.
    std::cout << (options.json
                      ? FingeringJson(options.strings, fingering.StringFret, options.si) + "\n"
                      : FingeringText(*options.fingering, options.strings, fingering.StringFret,
                                      options.si));
    return 0;
  }

  if (options.listenFile) {
    return ListenToFile(options, std::cout, std::cerr);
  }
  if (options.checkFile) {
    return CheckFile(options, std::cout, std::cerr);
  }
  if (options.sheet) {
    return DrawSheet(options, std::cerr);
  }
  if (options.actions) {
    // One engine serves the whole script, so each action works on the state left by the last.
    // Without drawing, three actions print four states: the start and one after each.
    auto engine = StartWithChord(options, options.Chosen());
    // A drawing shows the board after the last click; the states are not printed.
    if (!options.Draws()) {
      Print(engine, options.json);
    }
    for (const Action& action : *options.actions) {
      // The first error ends the script: states already printed stay in the output, and no board
      // is drawn.
      if (const std::string error = Apply(engine, action); !error.empty()) {
        std::cerr << "velmora-chart: " << error << '\n';
        return 2;
      }
      if (!options.Draws()) {
        Print(engine, options.json);
      }
    }
    return options.Draws() ? DrawBoard(options, engine, std::cerr) : 0;
  }
  if (options.Draws()) {
    return DrawBoard(options, StartWithChord(options, options.Chosen()), std::cerr);
  }

  // Each chord gets a newly built engine, so no state carries over from the chord before.
  for (const auto& chord : ChordsToShow(options)) {
    const auto engine = StartWithChord(options, chord);
    if (options.voicings) {
      PrintVoicings(engine, *options.voicings, options.json);
    } else {
      Print(engine, options.json);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Created before Run so that it sees all of its output. Status is called once Run has returned,
  // and a failed write replaces even Run's 2 with kOutputFailed.
  velmora::chart::OutputCheck output;
  return output.Status(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
