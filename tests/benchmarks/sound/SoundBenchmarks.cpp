// How quickly and how evenly the program's sound comes: PlayChord to the first note-on,
// the spacing of arpeggio notes, the cost of opening the synthesiser, and, where a sound
// server runs, the time from a note-on to its audio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "sound/ChordPlayer.h"
#include "sound/MIDIseq.h"
#include "sound/ShortMessage.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/testing/OfflineRender.h"
#include "sound/testing/RecordingOutput.h"

#include "Samples.h"
#ifdef VELMORA_BENCH_PULSE
#include "AudioMonitor.h"
#endif

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint8_t M = MutedFret;
const PerString<std::uint8_t> kCMajor{0, 0, 1, 0, 2, 3, M, 0};
const PerString<std::uint8_t> kOpenSix{0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kSteel = 25;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

Clock::time_point FirstNoteOnTime(const std::vector<RecordedCall>& calls) {
  for (const auto& call : calls) {
    if (call.op == MidiOp::Send && call.result == 0 && IsNoteOn(call.message)) {
      return call.time;
    }
  }
  return {};
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// PlayChord on the user-interface thread until the worker's first note-on reaches the output;
// `ui_blocked_us` is how long PlayChord itself kept the user-interface thread.
void BM_PlayChordToFirstNoteOn(benchmark::State& state) {
  auto record = std::make_shared<MidiRecord>();
  MidiSeq midi(std::make_unique<RecordingOutput>(record));
  TMidiPlayer player;
  ChordPlayer chords(midi, player);
  double blocked = 0;
  for (auto _ : state) {
    record->Clear();
    const auto start = Clock::now();
    chords.PlayChord(6, kCMajor, false, kSteel);
    const auto returned = Clock::now();
    record->WaitForNoteOns(1, 5s);
    state.SetIterationTime(Seconds(FirstNoteOnTime(record->Calls()) - start));
    blocked += Ms(returned - start) * 1000.0;
    chords.WaitUntilSilent();
  }
  state.counters["ui_blocked_us"] = benchmark::Counter(blocked, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayChordToFirstNoteOn)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole pluck through the real synthesiser (offline, no device): from PlayChord until the
// worker has handed the fifth note to FluidSynth. The voice alternates, so every playback
// changes the program as a user switching voices would. `refused` counts the plucks whose
// last note the synthesiser refused (it had no voice left): none, however many there are.
void BM_PluckThroughSynth(benchmark::State& state) {
  MidiSeq midi(std::make_unique<OfflineRenderOutput>());
  TMidiPlayer player;
  ChordPlayer chords(midi, player);
  if (!midi.MidiOpen(player)) {
    state.SkipWithError("no SoundFont");
    return;
  }
  int refused = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    chords.PlayChord(6, kCMajor, false, static_cast<std::uint8_t>(24 + state.iterations() % 2));
    chords.WaitUntilSilent();
    state.SetIterationTime(Seconds(Clock::now() - start));
    refused += midi.MidiResult() != 0 ? 1 : 0;
  }
  state.counters["refused"] = refused;
}
BENCHMARK(BM_PluckThroughSynth)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A six-string arpeggio: five gaps that should each be NoteDelay (100 ms).
void BM_ArpeggioSpacing(benchmark::State& state) {
  auto record = std::make_shared<MidiRecord>();
  MidiSeq midi(std::make_unique<RecordingOutput>(record));
  TMidiPlayer player;
  ChordPlayer chords(midi, player);
  std::vector<double> gaps;
  for (auto _ : state) {
    record->Clear();
    chords.PlayChord(6, kOpenSix, true, kSteel);
    chords.WaitUntilSilent();
    std::vector<Clock::time_point> times;
    for (const auto& call : record->Calls()) {
      if (call.op == MidiOp::Send && IsNoteOn(call.message)) {
        times.push_back(call.time);
      }
    }
    for (std::size_t i = 1; i < times.size(); ++i) {
      gaps.push_back(Ms(times[i] - times[i - 1]));
    }
    state.SetIterationTime(Seconds(times.back() - times.front()));
  }
  double sum = 0;
  double worst = 0;
  for (double gap : gaps) {
    sum += gap;
    worst = std::max(worst, std::abs(gap - NoteDelay));
  }
  state.counters["gap_mean_ms"] = sum / static_cast<double>(gaps.size());
  state.counters["gap_worst_dev_ms"] = worst;
}
BENCHMARK(BM_ArpeggioSpacing)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Opening the synthesiser with the SoundFont, with samples loaded on demand (1) or whole (0);
// `rss_mb` is the memory the open added.
void BM_OpenSynthWithSoundFont(benchmark::State& state) {
  OfflineRenderOptions options;
  options.dynamicSampleLoading = state.range(0) != 0;
  double added = 0;
  for (auto _ : state) {
    OfflineRenderOutput output(options);
    const double before = ResidentMegabytes();
    const auto start = Clock::now();
    const MidiCode code = output.Open();
    state.SetIterationTime(Seconds(Clock::now() - start));
    added += ResidentMegabytes() - before;
    if (code != 0) {
      state.SkipWithError("no SoundFont");
      return;
    }
    if (state.iterations() == 0) {
      // Read while the synthesiser is open, for the first open only.
      state.counters["process_rss_mb"] = ResidentMegabytes();
    }
    output.Close();
  }
  state.counters["rss_mb"] = benchmark::Counter(added, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenSynthWithSoundFont)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The first choice of a guitar voice after the open loads its samples when they are loaded on
// demand; this is the part of the first PlayChord that waits for the disk (or its cache).
void BM_FirstVoiceChange(benchmark::State& state) {
  for (auto _ : state) {
    MidiSeq midi(std::make_unique<OfflineRenderOutput>());
    TMidiPlayer player;
    if (!midi.MidiOpen(player)) {
      state.SkipWithError("no SoundFont");
      return;
    }
    const auto start = Clock::now();
    midi.MidiProgramChange(player, kSteel);
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
}
BENCHMARK(BM_FirstVoiceChange)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Opening the default output itself, audio driver included; skipped where no sound server runs.
void BM_OpenDefaultOutput(benchmark::State& state) {
  for (auto _ : state) {
    FluidSynthOutput output;
    const auto start = Clock::now();
    const MidiCode code = output.Open();
    state.SetIterationTime(Seconds(Clock::now() - start));
    if (code != 0) {
      state.SkipWithError("the default output cannot open here (no sound server?)");
      return;
    }
    state.SetLabel(output.AudioDriver());
    output.Close();
  }
}
BENCHMARK(BM_OpenDefaultOutput)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

#ifdef VELMORA_BENCH_PULSE
// The program's own stream with blocks of `block` frames and a target buffer of `buffer`
// blocks, as FluidSynthOutputOptions set it; empty (with the reason) where it cannot open.
struct OwnStream {
  OwnStream(int block, int buffer) {
    FluidSynthOutputOptions options;
    options.blockFrames = block;
    options.targetBlocks = buffer;
    auto output = std::make_unique<FluidSynthOutput>(options);
    synth = output.get();
    midi = std::make_unique<MidiSeq>(std::move(output));
    if (midi->MidiOpen(player)) {
      player.CutNotes = false;
      midi->MidiProgramChange(player, kSteel);
    }
  }
  [[nodiscard]] bool Open() const { return midi->MidiOpened(); }
  [[nodiscard]] std::string Problem() const {
    std::string why = "the default output cannot open here (no sound server?)";
    for (const auto& line : midi->Diagnostics()) {
      why += "; " + line;
    }
    return why;
  }
  // How it plays: the buffer granted and the scheduling of its thread.
  void Describe(benchmark::State& state) const {
    state.counters["buffered_frames"] = static_cast<double>(synth->BufferedFrames());
    if (const PulsePlayback* own = synth->Stream()) {
      state.counters["longest_render_us"] = static_cast<double>(own->LongestRender().count());
      state.counters["longest_gap_us"] = static_cast<double>(own->LongestGap().count());
    }
    for (const auto& line : midi->Diagnostics()) {
      if (line.find("its thread runs") != std::string::npos) {
        state.SetLabel(line.substr(line.find("its thread runs") + 16));
      }
    }
  }

  FluidSynthOutput* synth = nullptr;
  std::unique_ptr<MidiSeq> midi;
  TMidiPlayer player;
};

// From MidiNoteOn to the note's first sound on the default sink's monitor, for each block size
// and target buffer of the program's own stream. The monitor shows what the server mixes, so
// a real device adds its own buffer on top (pulse reports it as the sink latency). Only our
// synthesiser should be playing while this runs. `underruns` are the stream's dropouts while
// it ran (the server found its buffer empty).
void BM_NoteOnToAudio(benchmark::State& state) {
  OwnStream stream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!stream.Open()) {
    state.SkipWithError(stream.Problem().c_str());
    return;
  }
  std::string error;
  auto monitor = bench::AudioMonitor::Connect(error);
  if (!monitor) {
    state.SkipWithError(("no monitor: " + error).c_str());
    return;
  }
  const int underrunsBefore = stream.synth->Underruns();
  const auto began = Clock::now();
  std::vector<double> latencies;
  int key = 0;
  for (auto _ : state) {
    // Wait until the previous note and its reverb have died away.
    stream.midi->MidiReset();
    if (!monitor->WaitForSilence(100ms, 10s)) {
      state.SkipWithError("the monitor never fell silent (another program playing?)");
      return;
    }
    const auto start = Clock::now();
    stream.midi->MidiNoteOn(stream.player, static_cast<std::uint16_t>(48 + key++ % 24));
    const auto heard = monitor->WaitForSound(2s);
    if (!heard) {
      state.SkipWithError("the note never reached the monitor");
      return;
    }
    state.SetIterationTime(std::max(Seconds(*heard - start), 0.0));
    latencies.push_back(Ms(*heard - start));
  }
  bench::ReportQuantiles(state, "ms", latencies);
  state.counters["underruns"] = stream.synth->Underruns() - underrunsBefore;
  state.counters["streamed_s"] = Seconds(Clock::now() - began);
  stream.Describe(state);
  stream.midi->MidiReset();
  stream.midi->MidiClose();
}
BENCHMARK(BM_NoteOnToAudio)
    ->ArgNames({"block", "buffer"})
    ->ArgsProduct({{32, 64, 128}, {2, 3, 4, 6}})
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A minute (VELMORA_DROPOUT_SECONDS) of playing as a quick person does, a chord every 200 ms:
// the dropouts of the program's own stream (the server found its buffer empty) for its block
// size and buffer.
void BM_StreamDropouts(benchmark::State& state) {
  OwnStream stream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!stream.Open()) {
    state.SkipWithError(stream.Problem().c_str());
    return;
  }
  const char* seconds = std::getenv("VELMORA_DROPOUT_SECONDS");
  const std::chrono::seconds length(seconds != nullptr ? std::atoi(seconds) : 60);
  ChordPlayer chords(*stream.midi, stream.player);
  for (auto _ : state) {
    const int before = stream.synth->Underruns();
    const auto start = Clock::now();
    for (int i = 0; Clock::now() - start < length; ++i) {
      chords.PlayChord(6, i % 2 == 0 ? kCMajor : kOpenSix, false,
                       static_cast<std::uint8_t>(24 + (i / 8) % 2));
      std::this_thread::sleep_until(start + (i + 1) * 200ms);
    }
    const auto played = Clock::now() - start;
    state.SetIterationTime(Seconds(played));
    const int dropouts = stream.synth->Underruns() - before;
    state.counters["underruns"] = dropouts;
    state.counters["per_minute"] = dropouts * 60.0 / Seconds(played);
  }
  chords.Shutdown();
  stream.Describe(state);
  stream.midi->MidiClose();
}
BENCHMARK(BM_StreamDropouts)
    ->ArgNames({"block", "buffer"})
    ->ArgsProduct({{64, 128}, {2, 3, 4, 6}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace velmora
