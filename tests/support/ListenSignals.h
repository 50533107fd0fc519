// What the listening tests, window tests and measurements play to the tuner and the chord
// check: plucked strings and strums of the program's own guitar voices, steady tones, noise,
// and a WAV file of any of them.
#pragma once

#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <vector>

#include "sound/PlaySequence.h"
#include "sound/testing/NoteRender.h"
#include "sound/testing/WavFile.h"

namespace velmora::testing {

inline constexpr double kSignalRate = 44100.0;

// One string plucked at `start` seconds, detuned by `cents`.
inline std::vector<float> Pluck(NoteRenderer& renderer, int program, int key, double cents,
                                double start, double seconds) {
  const RenderedNote note{key, cents, start, 100};
  return renderer.Render(program, std::span(&note, 1), seconds);
}

// The fingering strummed from the lowest sounding string, `spread` seconds between strings,
// the first at `start`.
inline std::vector<float> Strum(NoteRenderer& renderer, int program, int stringCount,
                                const PerString<std::uint8_t>& frets, double start,
                                double spread = 0.0, double seconds = 1.0) {
  const auto open = OpenStringNotes(stringCount);
  std::vector<RenderedNote> notes;
  for (int s = stringCount; s >= 1; --s) {
    if (frets[s] != MutedFret) {
      notes.push_back({open[s] + frets[s], 0.0, start, 100});
      start += spread;
    }
  }
  return renderer.Render(program, notes, seconds);
}

// Six harmonics falling as 1/n, peaking near -12 dB of full scale, from `start` seconds on.
inline std::vector<float> SteadyTone(double hz, double start, double seconds,
                                     double rate = kSignalRate) {
  std::vector<float> out(static_cast<std::size_t>(seconds * rate), 0.0F);
  for (auto i = static_cast<std::size_t>(start * rate); i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0;
    for (int n = 1; n <= 6; ++n) {
      v += std::sin(2 * std::numbers::pi * n * hz * t) / n;
    }
    out[i] = static_cast<float>(0.15 * v);
  }
  return out;
}

// Gaussian noise at `rmsDb` of full scale; pink (Paul Kellet's filter) like a room, or white.
inline std::vector<float> Noise(double rmsDb, double seconds, bool pink, unsigned seed,
                                double rate = kSignalRate) {
  std::mt19937 random(seed);
  std::normal_distribution<double> gauss(0, 1);
  std::vector<double> raw(static_cast<std::size_t>(seconds * rate));
  double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
  double sum = 0;
  for (double& x : raw) {
    const double w = gauss(random);
    if (pink) {
      b0 = 0.99886 * b0 + w * 0.0555179;
      b1 = 0.99332 * b1 + w * 0.0750759;
      b2 = 0.96900 * b2 + w * 0.1538520;
      b3 = 0.86650 * b3 + w * 0.3104856;
      b4 = 0.55000 * b4 + w * 0.5329522;
      b5 = -0.7616 * b5 - w * 0.0168980;
      x = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
      b6 = w * 0.115926;
    } else {
      x = w;
    }
    sum += x * x;
  }
  const double scale =
      raw.empty() ? 0
                  : std::pow(10.0, rmsDb / 20.0) / std::sqrt(sum / static_cast<double>(raw.size()));
  std::vector<float> out(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    out[i] = static_cast<float>(raw[i] * scale);
  }
  return out;
}

inline bool WriteMonoWav(const std::filesystem::path& path, const std::vector<float>& samples,
                         double rate = kSignalRate) {
  RenderedAudio audio;
  audio.sampleRate = static_cast<int>(rate);
  audio.left = samples;
  audio.right = samples;
  return WriteWav(path, audio);
}

}  // namespace velmora::testing
