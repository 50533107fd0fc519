// How quickly and how evenly the program's sound comes: PlayChord to the first note-on,
// the spacing of arpeggio notes, the cost of opening the synthesiser, and, where a sound
// server runs, the time from a note-on to its audio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

#ifdef VELMORA_BENCH_PULSE
#include <pulse/error.h>
#include <pulse/simple.h>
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
// changes the program as a user switching voices would.
void BM_PluckThroughSynth(benchmark::State& state) {
  MidiSeq midi(std::make_unique<OfflineRenderOutput>());
  TMidiPlayer player;
  ChordPlayer chords(midi, player);
  if (!midi.MidiOpen(player)) {
    state.SkipWithError("no SoundFont");
    return;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    chords.PlayChord(6, kCMajor, false, static_cast<std::uint8_t>(24 + state.iterations() % 2));
    chords.WaitUntilSilent();
    state.SetIterationTime(Seconds(Clock::now() - start));
  }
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
// From MidiNoteOn to the note's first sound on the default sink's monitor. The monitor shows
// what the server mixes, so a real device adds its own buffer on top (pulse reports it as the
// sink latency). Only our synthesiser should be playing while this runs.
void BM_NoteOnToAudio(benchmark::State& state) {
  MidiSeq midi(std::make_unique<FluidSynthOutput>());
  TMidiPlayer player;
  if (!midi.MidiOpen(player)) {
    state.SkipWithError("the default output cannot open here (no sound server?)");
    return;
  }
  player.CutNotes = false;
  midi.MidiProgramChange(player, kSteel);

  constexpr int kRate = 44100;
  constexpr std::size_t kChunk = 32;
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 1};
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.fragsize = kChunk * sizeof(float);
  int error = 0;
  pa_simple* monitor =
      pa_simple_new(nullptr, "velmora-bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                    "note-on latency", &spec, nullptr, &attributes, &error);
  if (monitor == nullptr) {
    state.SkipWithError(pa_strerror(error));
    return;
  }
  std::vector<float> chunk(kChunk);
  const auto readChunk = [&] {
    return pa_simple_read(monitor, chunk.data(), chunk.size() * sizeof(float), &error) == 0;
  };
  const auto loud = [&] {
    return std::any_of(chunk.begin(), chunk.end(), [](float s) { return std::abs(s) > 1e-3F; });
  };
  for (auto _ : state) {
    // Wait until the previous note and its reverb have died away: 100 ms of silence in a row.
    midi.MidiReset();
    auto quietSince = Clock::now();
    const auto giveUp = quietSince + 10s;
    while (Clock::now() - quietSince < 100ms && Clock::now() < giveUp && readChunk()) {
      if (std::any_of(chunk.begin(), chunk.end(), [](float s) { return std::abs(s) > 1e-4F; })) {
        quietSince = Clock::now();
      }
    }
    const auto start = Clock::now();
    midi.MidiNoteOn(player, 60);
    bool heard = false;
    while (!heard && Clock::now() - start < 2s && readChunk()) {
      if (loud()) {
        const auto first = static_cast<std::size_t>(
            std::find_if(chunk.begin(), chunk.end(), [](float s) { return std::abs(s) > 1e-3F; }) -
            chunk.begin());
        // The loud frame came out of the server that many frames before the chunk's end.
        // The monitor's own capture delay is left in (a chunk of 0.7 ms), so this is an upper
        // bound of what the server delivers.
        const double framesAfter = static_cast<double>(kChunk - 1 - first) / kRate;
        state.SetIterationTime(std::max(Seconds(Clock::now() - start) - framesAfter, 0.0));
        heard = true;
      }
    }
    if (!heard) {
      state.SkipWithError("the note never reached the monitor");
      break;
    }
  }
  pa_simple_free(monitor);
  midi.MidiReset();
  midi.MidiClose();
}
BENCHMARK(BM_NoteOnToAudio)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace velmora
