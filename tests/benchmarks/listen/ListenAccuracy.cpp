// Measures the tuner and the chord check on rendered and recorded guitar notes:
//   listen_accuracy tuner    per open string of both guitars and both voices: first reading
//                            after the attack, error from 1 s after it; steady tones; noise
//   listen_accuracy check    every chord's first fingering, right and with one string a fret
//                            off, both guitars and both voices
//   listen_accuracy          both
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "chart/ChartOptions.h"
#include "chart/ChartSession.h"
#include "listen/CheckText.h"
#include "listen/ChordCheck.h"
#include "listen/NotePitch.h"
#include "listen/Spectrum.h"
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
  static Spectrum spectrum(1U << 19U);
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

void MeasureCheck(NoteRenderer& renderer, bool verbose) {
  const auto fingerings = FirstFingerings();
  const StrumStyle styles[] = {{"program's pluck", 0.0, 0.0, 0}, {"hand strum", 0.012, 4.0, 20}};
  ChordChecker checker(static_cast<unsigned>(kRate));
  std::printf("== Chord check over %zu first fingerings (six and seven strings)\n",
              fingerings.size());
  for (const auto& style : styles) {
    for (int program : {24, 25}) {
      std::mt19937 random(7);
      int right = 0;
      int rightOk = 0;
      int off = 0;
      int caught = 0;
      int blamed = 0;
      for (const auto& f : fingerings) {
        const auto expected = ExpectFingering(f.strings, f.frets);
        const auto result = checker.CheckRecording(
            Strum(renderer, program, f.strings, f.frets, style, random), expected);
        ++right;
        if (AllRight(result, f.strings)) {
          ++rightOk;
        } else if (verbose) {
          std::printf("  false alarm %s %d:", f.name.c_str(), program);
          for (int s = 1; s <= f.strings; ++s) {
            std::printf(" %s", std::string(HearingName(result.strings[s].hearing)).c_str());
          }
          std::printf("\n");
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
            const auto r = checker.CheckRecording(
                Strum(renderer, program, f.strings, wrong, style, random), expected);
            ++off;
            if (!AllRight(r, f.strings)) {
              ++caught;
              const auto h = r.strings[s].hearing;
              if (h == StringHearing::Missing || h == StringHearing::Wrong) {
                ++blamed;
              }
            } else if (verbose) {
              std::printf("  missed %s %d string %d fret %d\n", f.name.c_str(), program, s, fret);
            }
          }
        }
      }
      std::printf(
          "%-16s %s | right fingerings all ok: %d/%d (%.1f %%) | one string a fret off "
          "caught: %d/%d (%.1f %%), on that string: %.1f %%\n",
          style.name, program == 24 ? "nylon" : "steel", rightOk, right, 100.0 * rightOk / right,
          caught, off, 100.0 * caught / off, 100.0 * blamed / off);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const bool verbose = argc > 2 && std::string(argv[2]) == "-v";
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
  if (what.empty() || what == "check") {
    MeasureCheck(renderer, verbose);
  }
  return 0;
}
