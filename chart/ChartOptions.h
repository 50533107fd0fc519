// The command line of the chord chart tool.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/ChordFormulas.h"
#include "core/Defaults.h"
#include "core/Notes.h"

namespace velmora::chart {

// One click or menu choice of a scripted session.
struct Action {
  enum class Kind { Tonic, Mode, Type, String, Mute, Fret, Marker, Bass, Si, Guitar, Frets };
  Kind kind;
  int value = 0;
  std::string word;  // as written, for error messages
};

struct Options {
  int strings = kDefaultStringCount;
  int frets = kDefaultFretCount;
  bool bassOnTonic = kDefaultBassOnTonic;
  SiLetter si = kDefaultSiLetter;
  bool json = false;
  bool help = false;
  std::optional<int> tonic;
  std::optional<ChordModeCode> mode;
  std::optional<ChordTypeCode> type;
  std::optional<std::vector<Action>> actions;
  // --name: a fingering typed as guitarists write it, to be named.
  std::optional<std::string> fingering;
  // How many of each chord's ranked voicings to print instead of its fingering.
  std::optional<std::size_t> voicings;
  // Listening to a recording: the tuner over it, or the chord check of its first strum.
  std::optional<std::string> listenFile;
  std::optional<std::string> checkFile;
  double a4 = 440.0;
  // Drawings: the diagram of the chosen chord's fingering (after --do) or of
  // --name's as SVG or PNG (at `scale`), and a chord sheet as PDF.
  std::optional<std::string> svgFile;
  std::optional<std::string> pngFile;
  int scale = 1;
  std::optional<std::string> sheet;  // chord symbols as guitarists write them
  std::optional<std::string> pdfFile;

  [[nodiscard]] bool Draws() const { return svgFile || pngFile || pdfFile; }
  // The chord --tonic, --mode and --type choose; what they leave out is a new
  // start's (До major, the simple triad).
  [[nodiscard]] ChordSelection Chosen() const {
    const ChordSelection start;
    return {tonic ? static_cast<NoteNumber>(*tonic) : start.Tonic, mode.value_or(start.ChordMode),
            type.value_or(start.ChordType)};
  }
};

// `--voicings all`.
inline constexpr std::size_t kAllVoicings = std::numeric_limits<std::size_t>::max();

// Either the options or a one-line message naming the bad word.
struct ParseResult {
  Options options;
  std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);

// Parses the blank-separated actions of --do; an error names the bad word.
std::string ParseActions(const std::string& text, std::vector<Action>& actions);

// The chords the chart covers: every tonic in modes 1 and 2 with every type, and
// the dominant mode with the types that show its button; filters narrow the set,
// except that the dominant mode asked for by name covers every type.
std::vector<ChordSelection> ChordsToShow(const Options& options);

std::string UsageText();

}  // namespace velmora::chart
