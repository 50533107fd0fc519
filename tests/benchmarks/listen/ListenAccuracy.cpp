// Measures the tuner and the chord check on rendered and recorded guitar notes:
//   listen_accuracy tuner    per open string of both guitars and both voices: first reading
//                            after the attack, error from 1 s after it; steady tones; noise
//   listen_accuracy check    every chord's first fingering, right and with one string a fret
//                            off, both guitars and both voices, in parallel
//     [-v]                   every false alarm and every miss, with why it may be unhearable
//     [--jobs N]             N worker processes (default: every core)
//     [--sample K]           K fingerings drawn at random from all of them (default: all)
//     [--seed S]             the seed of that draw and of the strums' detuning (default: 7)
//   listen_accuracy partials PROGRAM KEY   one rendered note's partials against its fundamental
//   listen_accuracy trace PROGRAM KEY CENTS every tuner reading of one rendered note
//   listen_accuracy          both tuner and check
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "chart/ChartOptions.h"
#include "chart/ChartSession.h"
#include "listen/CheckText.h"
#include "listen/ChordCheck.h"
#include "listen/FrequencyLevels.h"
#include "listen/NotePitch.h"
#include "listen/Tuner.h"
#include "sound/PlaySequence.h"
#include "sound/testing/NoteRender.h"
#include "tests/support/GusPatch.h"
#include "tests/support/ListenSignals.h"

namespace {

using namespace velmora;
using namespace velmora::listen;
using velmora::testing::Noise;
using velmora::testing::SteadyTone;

constexpr double kRate = 44100.0;
constexpr double kAttack = 0.3;  // seconds of silence before each note

// An independent measure of the pitch of a stretch of audio: the fundamental's spectral peak
// over the whole stretch, 2^19 points, the parabola through the three bins around it.
double SpectralPitch(const std::vector<float>& audio, double rate, double from, double nominalHz) {
  const auto first = static_cast<std::size_t>(from * rate);
  if (first >= audio.size()) {
    return nominalHz;
  }
  static FrequencyLevels spectrum(1U << 19U);
  spectrum.Compute(std::span(audio).subspan(first), rate);
  const auto peak = spectrum.PeakNear(nominalHz, 60);
  return peak ? peak->hz : nominalHz;
}

struct TunerRun {
  double latencyMs = -1;  // first reading after the attack; -1 for none
  double worstCents = 0;  // the largest error of the readings from `settle` on
  double medianCents = 0;
  int readings = 0;
  int wrongNotes = 0;   // readings from `settle` on more than 50 cents off
  double p90Cents = 0;  // 90 % of the readings from `settle` on lie within this
};

TunerRun RunTuner(const std::vector<float>& audio, double attack, double truthHz, double settle) {
  Tuner tuner(static_cast<unsigned>(kRate));
  TunerRun run;
  std::vector<double> errors;
  tuner.Feed(audio, [&](const PitchReading& r) {
    const double t = static_cast<double>(r.sample) / kRate;
    if (!r.valid) {
      return;
    }
    if (run.latencyMs < 0 && t >= attack) {
      run.latencyMs = (t - attack) * 1000.0;
    }
    if (t >= attack + settle) {
      const double e = CentsBetween(r.hz, truthHz);
      if (std::abs(e) > 50) {
        ++run.wrongNotes;
      } else {
        errors.push_back(e);
      }
    }
  });
  run.readings = static_cast<int>(errors.size());
  std::vector<double> sizes;
  for (double e : errors) {
    run.worstCents = std::max(run.worstCents, std::abs(e));
    sizes.push_back(std::abs(e));
  }
  if (!sizes.empty()) {
    std::sort(sizes.begin(), sizes.end());
    run.p90Cents = sizes[sizes.size() * 9 / 10];
  }
  if (!errors.empty()) {
    std::nth_element(errors.begin(), errors.begin() + static_cast<long>(errors.size() / 2),
                     errors.end());
    run.medianCents = errors[errors.size() / 2];
  }
  return run;
}

int CountReadings(const std::vector<float>& audio) {
  Tuner tuner(static_cast<unsigned>(kRate));
  int count = 0;
  tuner.Feed(audio, [&](const PitchReading& r) { count += r.valid ? 1 : 0; });
  return count;
}

void MeasureTuner(NoteRenderer& renderer) {
  const double detunes[] = {-20, -7, 0, 3, 12};
  std::printf("== Tuner, plucked strings rendered by FluidSynth (A4 = 440 Hz)\n");
  std::printf(
      "Error of the readings from 1 s after the attack against the note's own pitch\n"
      "(the fundamental's spectral peak over the same stretch), over detunings of -20,\n"
      "-7, 0, +3 and +12 cents by pitch bend. The voices' own tuning: the reference's\n"
      "deviation from the key when not bent.\n");
  std::printf(
      "guitar voice  string key | first reading ms, worst | error: median, 90 %%, worst |"
      " wrong-note readings | voice's own tuning\n");
  for (int strings : {6, 7}) {
    const auto open = OpenStringNotes(strings);
    for (int program : {24, 25}) {
      for (int s = strings; s >= 1; --s) {
        double worstLatency = 0;
        double worst = 0;
        double p90 = 0;
        double median = 0;
        int wrong = 0;
        double offset = 0;
        for (double cents : detunes) {
          const RenderedNote note{open[s], cents, kAttack, 100};
          const auto audio = renderer.Render(program, std::span(&note, 1), 4.0);
          const double nominal = KeyFrequency(open[s] + cents / 100.0);
          const double truth = SpectralPitch(audio, kRate, kAttack + 1.0, nominal);
          const TunerRun run = RunTuner(audio, kAttack, truth, 1.0);
          worstLatency = std::max(worstLatency, run.latencyMs < 0 ? 9999 : run.latencyMs);
          worst = std::max(worst, run.worstCents);
          p90 = std::max(p90, run.p90Cents);
          median = std::abs(run.medianCents) > std::abs(median) ? run.medianCents : median;
          wrong += run.wrongNotes;
          if (cents == 0) {
            offset = CentsBetween(truth, nominal);
          }
        }
        std::printf("%d     %s  %d      %d   | %6.1f | %+5.2f %5.2f %5.2f | %d | %+5.2f\n", strings,
                    program == 24 ? "nylon" : "steel", s, open[s], worstLatency, median, p90, worst,
                    wrong, offset);
      }
    }
  }

  std::printf("== Tuner, steady tones (six harmonics, -19 dBFS), error from 200 ms\n");
  for (int strings : {6, 7}) {
    const auto open = OpenStringNotes(strings);
    for (int s = strings; s >= 1; --s) {
      double worst = 0;
      double latency = 0;
      for (double cents : detunes) {
        const double truth = KeyFrequency(open[s] + cents / 100.0);
        const TunerRun run = RunTuner(SteadyTone(truth, kAttack, 2.0), kAttack, truth, 0.2);
        worst = std::max(worst, run.worstCents);
        latency = std::max(latency, run.latencyMs);
      }
      std::printf("%d string %d key %d | first reading %5.1f ms | worst %5.2f cents\n", strings, s,
                  open[s], latency, worst);
    }
  }

  std::printf("== Tuner, processing time per second of audio (a plucked string, 4 s, 20 times)\n");
  for (const int key : {40, 64}) {
    const RenderedNote note{key, 0, kAttack, 100};
    const auto audio = renderer.Render(25, std::span(&note, 1), 4.0);
    const auto start = std::chrono::steady_clock::now();
    int readings = 0;
    for (int i = 0; i < 20; ++i) {
      Tuner tuner(static_cast<unsigned>(kRate));
      tuner.Feed(audio, [&](const PitchReading& r) { readings += r.valid ? 1 : 0; });
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("steel key %d (%s): %.2f ms per second of audio (%d readings)\n", key,
                key < 50 ? "refined on its fundamental" : "yin alone", spent.count() / (20 * 4.0),
                readings);
  }

  std::printf("== Tuner, readings on 10 s of silence and noise (should be none at -50 dBFS)\n");
  std::printf("silence: %d\n",
              CountReadings(std::vector<float>(static_cast<std::size_t>(10 * kRate))));
  for (double db : {-60.0, -50.0, -40.0, -30.0}) {
    std::printf("white %3.0f dBFS: %d   pink %3.0f dBFS: %d\n", db,
                CountReadings(Noise(db, 10, false, 1)), db, CountReadings(Noise(db, 10, true, 2)));
  }

  std::printf(
      "== Tuner, real plucked strings (freepats), error against the recording's own pitch\n"
      "(spectral peak from 1 s on); its own pitch against the patch's root\n");
  for (const auto& path : {velmora::testing::kFreepatsNylon, velmora::testing::kFreepatsSteel}) {
    for (const auto& sample : velmora::testing::ReadGusPatch(path)) {
      if (sample.rootHz > 700) {
        continue;
      }
      std::vector<float> audio(static_cast<std::size_t>(kAttack * sample.sampleRate), 0.0F);
      audio.insert(audio.end(), sample.samples.begin(), sample.samples.end());
      Tuner tuner(sample.sampleRate);
      double first = -1;
      std::vector<double> late;
      tuner.Feed(audio, [&](const PitchReading& r) {
        const double t = static_cast<double>(r.sample) / sample.sampleRate;
        if (r.valid && first < 0 && t >= kAttack) {
          first = (t - kAttack) * 1000;
        }
        if (r.valid && t >= kAttack + 1.0) {
          late.push_back(CentsBetween(r.hz, sample.rootHz));
        }
      });
      const double truth = SpectralPitch(audio, sample.sampleRate, kAttack + 1.0, sample.rootHz);
      for (double& cents : late) {
        cents -= CentsBetween(truth, sample.rootHz);
      }
      std::sort(late.begin(), late.end());
      const auto nearest = NearestKeyOf(sample.rootHz);
      std::printf(
          "%s %-4s root %7.2f Hz (%+5.1f c) | %4.1f s | first reading %6.1f ms | from 1 s: "
          "%zu readings, error median %+6.2f, spread %+6.2f..%+6.2f cents; own pitch %+5.1f c\n",
          path == velmora::testing::kFreepatsNylon ? "nylon" : "steel",
          KeyName(nearest.key, SiLetter::H).c_str(), sample.rootHz, nearest.cents,
          static_cast<double>(sample.samples.size()) / sample.sampleRate, first, late.size(),
          late.empty() ? 0 : late[late.size() / 2], late.empty() ? 0 : late.front(),
          late.empty() ? 0 : late.back(), CentsBetween(truth, sample.rootHz));
    }
  }
}

// Where one rendered note's partials lie, from 1 s after the attack, against whole multiples
// of its fundamental and of its key; where the fundamental and half the second partial lie in
// successive seconds; and the tuner's median reading. Tells a voice whose partials run sharp
// (the tuner's period pulled up) from one that is itself out of tune.
void MeasurePartials(NoteRenderer& renderer, int program, int key) {
  const RenderedNote note{key, 0, kAttack, 100};
  const auto audio = renderer.Render(program, std::span(&note, 1), 5.0);
  const double nominal = KeyFrequency(key);
  const double fundamental = SpectralPitch(audio, kRate, kAttack + 1.0, nominal);
  std::printf("program %d key %d: fundamental %.3f Hz, %+.2f cents from the key\n", program, key,
              fundamental, CentsBetween(fundamental, nominal));
  static FrequencyLevels whole(1U << 19U);
  whole.Compute(std::span(audio).subspan(static_cast<std::size_t>((kAttack + 1.0) * kRate)), kRate);
  for (int n = 1; n <= 10; ++n) {
    if (const auto peak = whole.PeakNear(n * fundamental, 60)) {
      std::printf(
          "  partial %2d %8.2f Hz | %+6.2f c from n x fundamental, %+6.2f c from n x key"
          " | %6.1f dB\n",
          n, peak->hz, CentsBetween(peak->hz, n * fundamental), CentsBetween(peak->hz, n * nominal),
          peak->db);
    }
  }
  static FrequencyLevels second(1U << 17U);
  for (double from = 0.0; from + 1.0 <= 4.7; from += 1.0) {
    second.Compute(std::span(audio).subspan(static_cast<std::size_t>((kAttack + from) * kRate),
                                            static_cast<std::size_t>(kRate)),
                   kRate);
    const auto first = second.PeakNear(nominal, 60);
    const auto octave = second.PeakNear(2 * nominal, 60);
    std::printf("  %.0f-%.0f s: fundamental %+6.2f c, half the 2nd partial %+6.2f c from the key\n",
                from, from + 1, first ? CentsBetween(first->hz, nominal) : 0.0,
                octave ? CentsBetween(octave->hz / 2, nominal) : 0.0);
  }
  std::vector<double> late;
  Tuner tuner(static_cast<unsigned>(kRate));
  tuner.Feed(audio, [&](const PitchReading& r) {
    if (r.valid && static_cast<double>(r.sample) >= (kAttack + 1.0) * kRate) {
      late.push_back(CentsBetween(r.hz, nominal));
    }
  });
  if (!late.empty()) {
    std::nth_element(late.begin(), late.begin() + static_cast<long>(late.size() / 2), late.end());
    std::printf("  tuner from 1 s: median %+.2f c from the key\n", late[late.size() / 2]);
  }
}

// --- The chord check ------------------------------------------------------------------------

struct Fingering {
  int strings;
  PerString<std::uint8_t> frets;
  std::string name;
};

std::vector<Fingering> FirstFingerings() {
  std::vector<Fingering> all;
  for (int strings : {6, 7}) {
    chart::Options options;
    options.strings = strings;
    for (const auto& chord : chart::ChordsToShow(options)) {
      const ChordEngine engine = chart::StartWithChord(options, chord);
      all.push_back({strings, engine.Fretboard().StringFret,
                     std::to_string(strings) + "/" + std::to_string(chord.Tonic) + "/" +
                         std::to_string(static_cast<int>(chord.ChordMode)) + "/" +
                         std::to_string(static_cast<int>(chord.ChordType))});
    }
  }
  return all;
}

struct StrumStyle {
  const char* name;
  double spread;      // seconds between strings, lowest first
  double detune;      // each string off by up to this many cents
  int velocityRange;  // velocities 100 - range .. 100
};

std::vector<float> Strum(NoteRenderer& renderer, int program, int strings,
                         const PerString<std::uint8_t>& frets, const StrumStyle& style,
                         std::mt19937& random) {
  const auto open = OpenStringNotes(strings);
  std::uniform_real_distribution<double> detune(-style.detune, style.detune);
  std::uniform_int_distribution<int> velocity(100 - style.velocityRange, 100);
  std::vector<RenderedNote> notes;
  double start = 0.2;
  for (int s = strings; s >= 1; --s) {
    if (frets[s] == MutedFret) {
      continue;
    }
    notes.push_back({open[s] + frets[s], detune(random), start, velocity(random)});
    start += style.spread;
  }
  return renderer.Render(program, notes, 0.9);
}

bool AllRight(const ChordCheckResult& r, int strings) {
  if (!r.strumHeard) {
    return false;
  }
  for (int s = 1; s <= strings; ++s) {
    if (r.strings[s].hearing == StringHearing::Missing ||
        r.strings[s].hearing == StringHearing::Wrong) {
      return false;
    }
  }
  return true;
}

// Why a string a fret off may go unheard: its new note is one another string already sounds
// (the exact key, octave included), or an overtone of a lower string's note, and its old note
// still sounds from another string or as an overtone. Where both the new and the old note are
// played by other strings, only the levels differ: a spectrum cannot tell the fingerings apart.
enum class OffCause { BothDoubled, Masked, Plain };
constexpr const char* kCauseNames[] = {"new and old note both on other strings",
                                       "new or old note masked by another string or an overtone",
                                       "neither"};

bool PlayedElsewhere(const ChordExpectation& e, int string, int key) {
  for (int s = 1; s <= e.stringCount; ++s) {
    if (s != string && e.key[s] == key) {
      return true;
    }
  }
  return false;
}

// An overtone 2..8 of a lower sounding string lies within a quarter-tone of the key.
bool OvertoneOfLower(const ChordExpectation& e, int string, int key) {
  for (int s = 1; s <= e.stringCount; ++s) {
    if (s == string || e.key[s] == 0 || e.key[s] >= key) {
      continue;
    }
    for (int interval : {12, 19, 24, 28, 31, 34, 36}) {
      if (e.key[s] + interval == key) {
        return true;
      }
    }
  }
  return false;
}

OffCause CauseOf(const ChordExpectation& e, int string, int newKey) {
  const int oldKey = e.key[string];
  if (PlayedElsewhere(e, string, newKey) && PlayedElsewhere(e, string, oldKey)) {
    return OffCause::BothDoubled;
  }
  const bool newHidden = PlayedElsewhere(e, string, newKey) || OvertoneOfLower(e, string, newKey);
  const bool oldKept = PlayedElsewhere(e, string, oldKey) || OvertoneOfLower(e, string, oldKey);
  return newHidden || oldKept ? OffCause::Masked : OffCause::Plain;
}

struct CheckPass {
  const StrumStyle* style;
  int program;
};

// One fingering in one pass: the right strum and every one-string-off strum.
struct CaseResult {
  bool rightOk = false;
  std::string report;  // the -v lines
  int off[3] = {};
  int caught[3] = {};
  int blamed = 0;
};

CaseResult CheckOneFingering(NoteRenderer& renderer, ChordChecker& checker, const Fingering& f,
                             const CheckPass& pass, std::uint32_t seed) {
  // Each case has its own seed, so the figures do not depend on which thread ran it, or when.
  std::mt19937 random(seed);
  CaseResult out;
  const auto expected = ExpectFingering(f.strings, f.frets);
  const auto result = checker.CheckRecording(
      Strum(renderer, pass.program, f.strings, f.frets, *pass.style, random), expected);
  out.rightOk = AllRight(result, f.strings);
  if (!out.rightOk) {
    out.report.append("  false alarm ").append(f.name).append(" ");
    out.report.append(std::to_string(pass.program)).append(":");
    for (int s = 1; s <= f.strings; ++s) {
      out.report.append(" ").append(HearingName(result.strings[s].hearing));
    }
    out.report += "\n";
  }
  for (int s = 1; s <= f.strings; ++s) {
    if (f.frets[s] == MutedFret) {
      continue;
    }
    for (int step : {-1, 1}) {
      const int fret = f.frets[s] + step;
      if (fret < 0 || fret > 12) {
        continue;
      }
      auto wrong = f.frets;
      wrong[s] = static_cast<std::uint8_t>(fret);
      const auto cause = static_cast<int>(CauseOf(expected, s, expected.key[s] + step));
      const auto r = checker.CheckRecording(
          Strum(renderer, pass.program, f.strings, wrong, *pass.style, random), expected);
      ++out.off[cause];
      if (!AllRight(r, f.strings)) {
        ++out.caught[cause];
        const auto h = r.strings[s].hearing;
        if (h == StringHearing::Missing || h == StringHearing::Wrong) {
          ++out.blamed;
        }
      } else {
        out.report.append("  missed ").append(f.name).append(" ");
        out.report.append(std::to_string(pass.program)).append(" string ");
        out.report.append(std::to_string(s)).append(" fret ").append(std::to_string(fret));
        out.report.append(" (").append(kCauseNames[cause]).append(")\n");
      }
    }
  }
  return out;
}

struct CheckOptions {
  bool verbose = false;
  unsigned jobs = 0;       // 0: every core
  std::size_t sample = 0;  // 0: every fingering
  std::uint32_t seed = 7;
};

void MeasureCheck(const CheckOptions& options) {
  auto fingerings = FirstFingerings();
  const std::size_t all = fingerings.size();
  if (options.sample > 0 && options.sample < all) {
    // A seeded subset: the same fingerings for the same seed, in their usual order.
    std::vector<std::size_t> order(all);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::mt19937 pick(options.seed);
    std::shuffle(order.begin(), order.end(), pick);
    order.resize(options.sample);
    std::sort(order.begin(), order.end());
    std::vector<Fingering> subset;
    subset.reserve(order.size());
    for (std::size_t i : order) {
      subset.push_back(fingerings[i]);
    }
    fingerings = std::move(subset);
  }
  static const StrumStyle styles[] = {{"program's pluck", 0.0, 0.0, 0},
                                      {"hand strum", 0.012, 4.0, 20}};
  std::vector<CheckPass> passes;
  for (const auto& style : styles) {
    for (int program : {24, 25}) {
      passes.push_back({&style, program});
    }
  }
  const unsigned jobs =
      options.jobs > 0 ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
  std::printf(
      "== Chord check over %zu of %zu first fingerings (six and seven strings), seed %u, "
      "%u workers\n",
      fingerings.size(), all, options.seed, jobs);
  std::fflush(stdout);

  // Every (pass, fingering) is independent, so they are shared out over worker processes, each
  // with a renderer and a checker of its own. Processes, not threads: Debian's FluidSynth 2.3
  // shares the samples of one SoundFont file between synthesisers through a cache whose
  // on-demand loading and freeing race between threads ("Trying to free sample data not found in
  // cache", notes of another preset's samples), which corrupts the renders.
  const std::size_t cases = passes.size() * fingerings.size();
  std::vector<CaseResult> results(cases);
  std::vector<std::FILE*> files(jobs);
  std::vector<pid_t> workers;
  for (unsigned j = 0; j < jobs; ++j) {
    files[j] = std::tmpfile();
    const pid_t pid = ::fork();
    if (pid == 0) {
      NoteRenderer renderer(kRate, true);
      ChordChecker checker(static_cast<unsigned>(kRate));
      for (std::size_t i = j; i < cases; i += jobs) {
        const std::size_t p = i / fingerings.size();
        const std::size_t f = i % fingerings.size();
        const CaseResult r = CheckOneFingering(renderer, checker, fingerings[f], passes[p],
                                               options.seed + static_cast<std::uint32_t>(i));
        std::fprintf(files[j], "%zu %d %d %d %d %d %d %d %d %zu\n", i, r.rightOk ? 1 : 0, r.off[0],
                     r.off[1], r.off[2], r.caught[0], r.caught[1], r.caught[2], r.blamed,
                     r.report.size());
        std::fwrite(r.report.data(), 1, r.report.size(), files[j]);
      }
      std::fflush(files[j]);
      std::_Exit(0);
    }
    workers.push_back(pid);
  }
  for (const pid_t pid : workers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  std::size_t got = 0;
  for (std::FILE* file : files) {
    std::rewind(file);
    std::size_t i = 0;
    int ok = 0;
    std::size_t length = 0;
    CaseResult r;
    while (std::fscanf(file, "%zu %d %d %d %d %d %d %d %d %zu", &i, &ok, &r.off[0], &r.off[1],
                       &r.off[2], &r.caught[0], &r.caught[1], &r.caught[2], &r.blamed,
                       &length) == 10 &&
           i < cases) {
      // The line's end, and not the report's leading spaces with it.
      if (std::fgetc(file) != '\n') {
        break;
      }
      r.rightOk = ok != 0;
      r.report.assign(length, '\0');
      if (std::fread(r.report.data(), 1, length, file) != length) {
        break;
      }
      results[i] = r;
      ++got;
    }
    std::fclose(file);
  }
  if (got != cases) {
    std::printf("!! only %zu of %zu cases came back from the workers\n", got, cases);
  }

  for (std::size_t p = 0; p < passes.size(); ++p) {
    int right = 0;
    int rightOk = 0;
    int off[3] = {};
    int caught[3] = {};
    int blamed = 0;
    for (std::size_t f = 0; f < fingerings.size(); ++f) {
      const CaseResult& r = results[p * fingerings.size() + f];
      ++right;
      rightOk += r.rightOk ? 1 : 0;
      for (int c = 0; c < 3; ++c) {
        off[c] += r.off[c];
        caught[c] += r.caught[c];
      }
      blamed += r.blamed;
      if (options.verbose) {
        std::fputs(r.report.c_str(), stdout);
      }
    }
    const int offAll = off[0] + off[1] + off[2];
    const int caughtAll = caught[0] + caught[1] + caught[2];
    std::printf(
        "%-16s %s | right fingerings all ok: %d/%d (%.1f %%) | one string a fret off caught: "
        "%d/%d (%.1f %%), on that string: %.1f %%\n",
        passes[p].style->name, passes[p].program == 24 ? "nylon" : "steel", rightOk, right,
        100.0 * rightOk / right, caughtAll, offAll, 100.0 * caughtAll / offAll,
        100.0 * blamed / offAll);
    for (int c = 0; c < 3; ++c) {
      std::printf("    %-58s caught %d/%d (%.1f %%)\n", kCauseNames[c], caught[c], off[c],
                  off[c] > 0 ? 100.0 * caught[c] / off[c] : 100.0);
    }
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  CheckOptions check;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-v") {
      check.verbose = true;
    } else if (arg == "--jobs" && i + 1 < argc) {
      check.jobs = static_cast<unsigned>(std::stoul(argv[++i]));
    } else if (arg == "--sample" && i + 1 < argc) {
      check.sample = std::stoul(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      check.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    }
  }
  // With the synthesiser's reverb and chorus, as the program plays.
  NoteRenderer renderer(kRate, true);
  if (!renderer.Valid()) {
    std::fprintf(stderr, "no SoundFont\n");
    return 1;
  }
  if (what.empty() || what == "tuner") {
    MeasureTuner(renderer);
  }
  if (what == "trace" && argc > 4) {
    // listen_accuracy trace PROGRAM KEY CENTS: every reading of one rendered note.
    const RenderedNote note{std::stoi(argv[3]), std::stod(argv[4]), kAttack, 100};
    const auto audio = renderer.Render(std::stoi(argv[2]), std::span(&note, 1), 4.0);
    Tuner tuner(static_cast<unsigned>(kRate));
    tuner.Feed(audio, [&](const PitchReading& r) {
      std::printf("%.3f %d %.2f %u\n", static_cast<double>(r.sample) / kRate, r.valid ? 1 : 0,
                  r.valid ? CentsBetween(r.hz, KeyFrequency(note.key + note.cents / 100)) : 0.0,
                  r.note);
    });
  }
  if (what == "partials" && argc > 3) {
    MeasurePartials(renderer, std::stoi(argv[2]), std::stoi(argv[3]));
  }
  if (what.empty() || what == "check") {
    MeasureCheck(check);
  }
  return 0;
}
