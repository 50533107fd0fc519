// The main window as a user meets it, on the offscreen platform: a click on a tonic button
// until the first note-on reaches the output, the spacing of an arpeggio started by a click,
// the click until the note sounds on the sound server, and the window's own start.
//
// Each benchmark takes an output: 0 records only (the program's own cost), 1 the synthesiser
// without an audio device (the offline render, which lives through the time between messages
// as a device would), and 2 the synthesiser playing through the sound server as the program
// does (skipped where none answers).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Samples.h"
#include "forms/Unit1.h"
#include "settings/SettingsStore.h"
#include "sound/PlaySequence.h"
#include "sound/ShortMessage.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/testing/OfflineRender.h"
#include "sound/testing/RecordingOutput.h"

#ifdef VELMORA_BENCH_PULSE
#include "AudioMonitor.h"
#endif

namespace velmora::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum class OutputKind { Recording = 0, Synth = 1, SoundServer = 2 };

const std::array<const char*, 12> kTonicButtons = {"ButDo",   "ButDoD", "ButRe",  "ButReD",
                                                   "ButMi",   "ButFa",  "ButFaD", "ButSol",
                                                   "ButSolD", "ButLa",  "ButLaD", "ButSi"};

double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}
double Millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::unique_ptr<MidiOutput> MakeOutput(OutputKind kind, const std::shared_ptr<MidiRecord>& record,
                                       const FluidSynthOutputOptions& options = {}) {
  switch (kind) {
    case OutputKind::Synth:
      return std::make_unique<ForwardingRecorder>(std::make_unique<OfflineRenderOutput>(), record);
    case OutputKind::SoundServer:
      return std::make_unique<ForwardingRecorder>(std::make_unique<FluidSynthOutput>(options),
                                                  record);
    case OutputKind::Recording:
      break;
  }
  return std::make_unique<RecordingOutput>(record);
}

std::vector<Clock::time_point> NoteOnTimes(const std::vector<RecordedCall>& calls) {
  std::vector<Clock::time_point> times;
  for (const auto& call : calls) {
    if (call.op == MidiOp::Send && call.result == 0 && IsNoteOn(call.message)) {
      times.push_back(call.time);
    }
  }
  return times;
}

// The real window, shown and past its first chord, as the program brings it up.
class ShownWindow {
 public:
  ShownWindow(OutputKind kind, const Settings& settings,
              const FluidSynthOutputOptions& options = {})
      : record_(std::make_shared<MidiRecord>()) {
    auto output = MakeOutput(kind, record_, options);
    forwarding_ = dynamic_cast<ForwardingRecorder*>(output.get());
    form_ = std::make_unique<TForm1>(std::move(output), settings);
    form_->show();
    exposed_ = QTest::qWaitForWindowExposed(form_.get());
    // The output opens on a thread of its own once the window shows.
    opened_ =
        QTest::qWaitFor([this] { return form_->Sound().State() != SoundState::Opening; }, 10'000) &&
        form_->Midi().MidiOpened();
    if (settings.AutoSound && opened_) {
      record_->WaitForNoteOns(1, 5s);
    }
    Settle();
  }
  ~ShownWindow() { form_->Playback().Shutdown(); }
  ShownWindow(const ShownWindow&) = delete;
  ShownWindow& operator=(const ShownWindow&) = delete;

  [[nodiscard]] bool Ready() const { return exposed_ && opened_; }
  [[nodiscard]] std::string Problem() const {
    if (!exposed_) {
      return "the window was never exposed";
    }
    std::string why = "the output did not open";
    for (const auto& line : form_->Midi().Diagnostics()) {
      why += "; " + line;
    }
    return why;
  }
  [[nodiscard]] MidiRecord& Record() const { return *record_; }

  // Lets the last playback end and the window repaint, outside the timed part.
  void Settle() {
    form_->Playback().WaitUntilSilent();
    QCoreApplication::processEvents();
  }
  // A person's click on the centre of the tonic button, one of the twelve in turn so that
  // every click changes the chord.
  void ClickTonic() {
    const auto* name = kTonicButtons.at(turn_++ % kTonicButtons.size());
    QTest::mouseClick(form_->findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
  }
  // Waits, outside the timed part, until `pace` has passed since the previous call: no one
  // clicks a thousand times a second, and the synthesiser, which renders one audio period at
  // a time, refuses notes when far more arrive in one period than it has voices for.
  void Pace(std::chrono::milliseconds pace) {
    std::this_thread::sleep_until(lastPace_ + pace);
    lastPace_ = Clock::now();
  }
  // Silences the synthesiser behind the window between two measurements.
  void Silence() const {
    if (forwarding_ != nullptr) {
      forwarding_->Inner().Reset();
    }
  }

 private:
  std::shared_ptr<MidiRecord> record_;
  ForwardingRecorder* forwarding_ = nullptr;
  std::unique_ptr<TForm1> form_;
  bool exposed_ = false;
  bool opened_ = false;
  std::size_t turn_ = 0;
  Clock::time_point lastPace_;
};

Settings Automatic(bool arpeggio) {
  Settings s;
  s.AutoSound = true;
  s.ArpeggioMode = arpeggio;
  return s;
}

// Click until the first note-on has reached the output, one click every `pace` milliseconds
// at most (0: as fast as they come, with the caches warm). `click_returned` is how long the
// click kept the user-interface thread (the worker may send before or after that).
void BM_TonicClickToFirstNoteOn(benchmark::State& state) {
  const std::chrono::milliseconds pace(state.range(1));
  ShownWindow window(static_cast<OutputKind>(state.range(0)), Automatic(false));
  if (!window.Ready()) {
    state.SkipWithError(window.Problem().c_str());
    return;
  }
  std::vector<double> toNoteOn;
  std::vector<double> blocked;
  for (auto _ : state) {
    window.Settle();
    window.Pace(pace);
    window.Record().Clear();
    const auto before = Clock::now();
    window.ClickTonic();
    const auto returned = Clock::now();
    if (!window.Record().WaitForNoteOns(1, 5s)) {
      state.SkipWithError("no note-on after a tonic click");
      return;
    }
    const auto noteOn = NoteOnTimes(window.Record().Calls()).front();
    state.SetIterationTime(Seconds(noteOn - before));
    toNoteOn.push_back(Micros(noteOn - before));
    blocked.push_back(Micros(returned - before));
  }
  ReportQuantiles(state, "us", toNoteOn);
  ReportQuantiles(state, "click_returned_us", blocked);
}
BENCHMARK(BM_TonicClickToFirstNoteOn)
    ->ArgNames({"output", "pace"})
    ->Args({0, 0})
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TonicClickToFirstNoteOn)
    ->ArgNames({"output", "pace"})
    ->Args({0, 100})
    ->Args({1, 100})
    ->Args({2, 100})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// An arpeggio started by a click: every gap between two notes should be NoteDelay times the
// pauses between them (two across a muted string). Deviations are reported in milliseconds.
void BM_TonicClickArpeggioSpacing(benchmark::State& state) {
  ShownWindow window(static_cast<OutputKind>(state.range(0)), Automatic(true));
  if (!window.Ready()) {
    state.SkipWithError(window.Problem().c_str());
    return;
  }
  std::vector<double> deviations;
  double pauses = 0;
  double spanned = 0;
  for (auto _ : state) {
    window.Settle();
    window.Record().Clear();
    window.ClickTonic();
    window.Settle();
    const auto times = NoteOnTimes(window.Record().Calls());
    for (std::size_t i = 1; i < times.size(); ++i) {
      const double gap = Millis(times[i] - times[i - 1]);
      const double between = std::max(1.0, std::round(gap / NoteDelay));
      deviations.push_back(std::abs(gap - between * NoteDelay));
      pauses += between;
      spanned += gap;
    }
    state.SetIterationTime(Seconds(times.back() - times.front()));
  }
  state.counters["gaps"] = static_cast<double>(deviations.size());
  state.counters["pause_mean_ms"] = spanned / pauses;
  double sum = 0;
  for (const double d : deviations) {
    sum += d;
  }
  state.counters["dev_mean_ms"] = sum / static_cast<double>(deviations.size());
  ReportQuantiles(state, "dev_ms", deviations);
}
BENCHMARK(BM_TonicClickArpeggioSpacing)
    ->ArgName("output")
    ->Arg(0)
    ->Arg(2)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the window's creation until it is exposed with До major computed (the manual time),
// until the output it opens once shown is ready, and until that chord's first note-on: what
// the window itself adds to the program's start, with the synthesiser (outputs 1 and 2) or
// without it (0). The application object and the platform's connection are made once,
// before, and are not in these figures.
void BM_WindowStart(benchmark::State& state) {
  const auto kind = static_cast<OutputKind>(state.range(0));
  std::vector<double> created;
  std::vector<double> exposed;
  std::vector<double> ready;
  std::vector<double> firstNoteOn;
  for (auto _ : state) {
    auto record = std::make_shared<MidiRecord>();
    const auto start = Clock::now();
    // With automatic sound on, as the program starts by default, До major is asked for while
    // the window is being made and played once the output is ready.
    auto form = std::make_unique<TForm1>(MakeOutput(kind, record), Automatic(false));
    const auto made = Clock::now();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
      state.SkipWithError("the window was never exposed");
      return;
    }
    const auto shown = Clock::now();
    if (!QTest::qWaitFor([&form] { return form->Sound().State() != SoundState::Opening; },
                         10'000) ||
        !form->Midi().MidiOpened()) {
      state.SkipWithError("the output did not open");
      return;
    }
    const auto opened = Clock::now();
    if (!record->WaitForNoteOns(1, 5s)) {
      state.SkipWithError("До major was not played at start");
      return;
    }
    const auto noteOn = NoteOnTimes(record->Calls()).front();
    state.SetIterationTime(Seconds(shown - start));
    created.push_back(Millis(made - start));
    exposed.push_back(Millis(shown - start));
    ready.push_back(Millis(opened - start));
    firstNoteOn.push_back(Millis(noteOn - start));
    form->Playback().Shutdown();
  }
  ReportQuantiles(state, "created_ms", created);
  ReportQuantiles(state, "exposed_ms", exposed);
  ReportQuantiles(state, "ready_ms", ready);
  ReportQuantiles(state, "note_on_ms", firstNoteOn);
}
BENCHMARK(BM_WindowStart)
    ->ArgName("output")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#ifdef VELMORA_BENCH_PULSE
// Click until the chord sounds on the server's monitor, for the block size and target buffer
// of the program's own stream (frames at 44.1 kHz, and blocks; the program uses
// FluidSynthOutputOptions' defaults). `note_on_to_audio` leaves out the program's own part.
// Dropouts show in the server's log and in BM_StreamDropouts: see scripts/measure-sound.sh.
void BM_TonicClickToAudio(benchmark::State& state) {
  std::string error;
  auto monitor = AudioMonitor::Connect(error);
  if (!monitor) {
    state.SkipWithError(("no sound server: " + error).c_str());
    return;
  }
  FluidSynthOutputOptions options;
  options.blockFrames = static_cast<int>(state.range(0));
  options.targetBlocks = static_cast<int>(state.range(1));
  ShownWindow window(OutputKind::SoundServer, Automatic(false), options);
  if (!window.Ready()) {
    state.SkipWithError(window.Problem().c_str());
    return;
  }
  std::vector<double> toAudio;
  std::vector<double> noteOnToAudio;
  for (auto _ : state) {
    window.Settle();
    window.Silence();
    if (!monitor->WaitForSilence(100ms, 10s)) {
      state.SkipWithError("the monitor never fell silent (another program playing?)");
      return;
    }
    window.Record().Clear();
    const auto before = Clock::now();
    window.ClickTonic();
    const auto heard = monitor->WaitForSound(2s);
    if (!heard) {
      state.SkipWithError("the chord never reached the monitor");
      return;
    }
    const auto noteOn = NoteOnTimes(window.Record().Calls()).front();
    state.SetIterationTime(Seconds(*heard - before));
    toAudio.push_back(Millis(*heard - before));
    noteOnToAudio.push_back(Millis(*heard - noteOn));
  }
  ReportQuantiles(state, "click_to_audio_ms", toAudio);
  ReportQuantiles(state, "note_on_to_audio_ms", noteOnToAudio);
}
BENCHMARK(BM_TonicClickToAudio)
    ->ArgNames({"block", "buffer"})
    ->ArgsProduct({{64, 128}, {3, 4, 6}})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace velmora::bench
