// Plays До major through the default output, strummed and then as an arpeggio, so a person
// can hear that the program's sound works on this machine.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>

#include "sound/ChordPlayer.h"
#include "sound/MIDIseq.h"
#include "sound/fluidsynth/FluidSynthOutput.h"

namespace {

constexpr std::uint8_t kNylon = 24;
constexpr std::uint8_t kSteel = 25;
// The time the strings are left to ring after each playback.
constexpr auto kRing = std::chrono::milliseconds(2500);

void PrintDiagnostics(const velmora::MidiSeq& midi) {
  for (const auto& line : midi.Diagnostics()) {
    std::fprintf(stderr, "  %s\n", line.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::uint8_t voice = kSteel;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--nylon") {
      voice = kNylon;
    } else {
      std::fprintf(stderr, "usage: velmora-play-demo [--nylon]\n");
      return 2;
    }
  }

  velmora::MidiSeq midi(std::make_unique<velmora::FluidSynthOutput>());
  velmora::TMidiPlayer player;
  if (!midi.MidiOpen(player)) {
    std::fprintf(stderr, "The sound output could not be opened (code %u: %s).\n",
                 static_cast<unsigned>(midi.MidiResult()),
                 std::string(velmora::MidiCodeText(midi.MidiResult())).c_str());
    PrintDiagnostics(midi);
    return 1;
  }
  PrintDiagnostics(midi);

  // До major on six strings: string 6 muted, then frets 3 2 0 1 0 (keys 48 52 55 60 64).
  const velmora::PerString<std::uint8_t> cMajor{0, 0, 1, 0, 2, 3, velmora::MutedFret, 0};
  {
    velmora::ChordPlayer chords(midi, player);
    for (const bool arpeggio : {false, true}) {
      std::printf("%s\n", arpeggio ? "Перебор" : "Щипок");
      std::fflush(stdout);
      chords.PlayChord(6, cMajor, arpeggio, voice);
      chords.WaitUntilSilent();
      std::this_thread::sleep_for(kRing);
    }
    chords.Shutdown();
  }
  return midi.MidiClose() ? 0 : 1;
}
