#include "ChordCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "AubioDetectors.h"
#include "core/Tuning.h"

namespace velmora::listen {

namespace {

// A strum quieter than this (its strongest partial, dB of full scale) is not checked.
constexpr double kQuietestStrumDb = -60.0;
// An expected note counts as sounding when its peak lies within this of the strum's strongest
// one (a guitar's low string may lie 25 dB under its high ones)...
constexpr double kRangeDb = 40.0;
// ...and stands this far above the level a quarter-tone either side of it.
constexpr double kProminenceDb = 6.0;
// A low string's fundamental may be weak, and beside a string a semitone off its main lobe runs
// into the neighbour's (the window holds only a few of its periods): there it counts with less
// prominence when its 2nd and 3rd partials sound as well. Steel strings' partials run sharp of
// the exact multiples, so they are looked for a little sharp of the key's multiples (not of the
// fundamental's peak, which a neighbour's lobe pulls aside). A neighbour's overtone cannot stand
// in for the string: the fundamental must still peak at its own place.
constexpr int kWeakFundamentalBelow = 52;  // E3
constexpr double kWeakProminenceDb = 3.0;
constexpr double kPartialSharpCents = 10.0;
constexpr double kPartialCents = 35.0;
// A note nobody fingered must stand out more before it is blamed on a string: the voices
// carry faint partials and resonances 30 dB and more under the strum.
constexpr double kStrayRangeDb = 25.0;
constexpr double kStrayProminenceDb = 8.0;
// How far a peak may lie from the key it is taken for.
constexpr double kKeyCents = 35.0;
// Overtones up to this one of a sounding note explain a peak, within a tolerance that grows
// with the overtone, as the error of the fundamental's estimate does.
constexpr int kHighestOvertone = 8;
double OvertoneCents(int n) {
  return std::min(45.0, 20.0 + 4.0 * n);
}
// A stray note is blamed on a string whose expected note lies at most this many semitones away.
constexpr int kStrayReach = 2;
// Onsets: aubio's hfc detector with its silence gate; strums at least 100 ms apart.
constexpr double kOnsetSilenceDb = -55.0;
constexpr double kOnsetGapMs = 100.0;

std::size_t TransformSize(unsigned sampleRate) {
  // Zero-padded to at least four times the window, so that the parabola through the three
  // bins around a peak places it within a few cents.
  const auto window = static_cast<std::size_t>(ChordChecker::kWindowSeconds * sampleRate);
  std::size_t size = 1;
  while (size < 4 * window) {
    size <<= 1U;
  }
  return size;
}

struct Heard {
  int key;
  double hz;
};

}  // namespace

ChordExpectation ExpectFingering(int stringCount, const PerString<std::uint8_t>& stringFret,
                                 double a4) {
  ChordExpectation e;
  e.stringCount = stringCount == 7 ? 7 : 6;
  e.a4 = a4;
  const auto open = OpenStringNotes(e.stringCount);
  for (int s = 1; s <= e.stringCount; ++s) {
    e.openKey[s] = open[s];
    const std::uint8_t fret = stringFret[s];
    e.key[s] = fret == MutedFret || fret > kMaxFret ? 0 : open[s] + fret;
  }
  return e;
}

ChordChecker::ChordChecker(unsigned sampleRate)
    : sampleRate_(sampleRate), spectrum_(TransformSize(sampleRate)) {}

std::size_t ChordChecker::StrumSamples() const {
  return static_cast<std::size_t>((kSkipSeconds + kWindowSeconds) * sampleRate_);
}

ChordCheckResult ChordChecker::CheckStrum(std::span<const float> strum,
                                          const ChordExpectation& expected) {
  ChordCheckResult result;
  const auto skip = std::min(strum.size(), static_cast<std::size_t>(kSkipSeconds * sampleRate_));
  const auto window = strum.subspan(
      skip, std::min(strum.size() - skip, static_cast<std::size_t>(kWindowSeconds * sampleRate_)));
  spectrum_.Compute(window, sampleRate_);
  const double a4 = expected.a4;
  const int strings = expected.stringCount;

  int lowest = 127;
  int highest = 0;
  for (int s = 1; s <= strings; ++s) {
    lowest = std::min(lowest, expected.openKey[s]);
    if (expected.key[s] != 0) {
      highest = std::max(highest, expected.key[s]);
    }
  }
  highest = std::max(highest, lowest) + kStrayReach;
  lowest -= kStrayReach;

  const double strongest =
      spectrum_.PeakDb(KeyFrequency(lowest - 1, a4), KeyFrequency(highest + 24, a4));
  for (int s = 1; s <= strings; ++s) {
    result.strings[s].expected = expected.key[s];
  }
  if (strongest < kQuietestStrumDb) {
    return result;
  }
  result.strumHeard = true;

  const auto sounding = [&](int key, double range,
                            double prominence) -> std::optional<FrequencyLevels::Peak> {
    const double hz = KeyFrequency(key, a4);
    const auto peak = spectrum_.PeakNear(hz, kKeyCents);
    if (!peak || peak->db < strongest - range) {
      return std::nullopt;
    }
    // A quarter-tone either side, or for the low strings, whose quarter-tones lie inside the
    // window's main lobe, three quarters of that lobe's half-width.
    const double reach = std::max(peak->hz * (std::exp2(0.5 / 12.0) - 1), 1.5 / kWindowSeconds);
    const double shoulder =
        std::max(spectrum_.LevelDb(peak->hz - reach), spectrum_.LevelDb(peak->hz + reach));
    if (peak->db - shoulder < prominence) {
      return std::nullopt;
    }
    return peak;
  };
  // The weak fundamental of a low string, taken for heard when its 2nd and 3rd partials are.
  const auto weakLow = [&](int key) -> std::optional<FrequencyLevels::Peak> {
    if (key >= kWeakFundamentalBelow) {
      return std::nullopt;
    }
    const auto fundamental = sounding(key, kRangeDb, kWeakProminenceDb);
    if (!fundamental) {
      return std::nullopt;
    }
    for (int n = 2; n <= 3; ++n) {
      const double hz = n * KeyFrequency(key, a4) * std::exp2(kPartialSharpCents / 1200.0);
      const auto partial = spectrum_.PeakNear(hz, kPartialCents);
      if (!partial || partial->db < strongest - kRangeDb) {
        return std::nullopt;
      }
    }
    return fundamental;
  };

  // The notes heard so far, and every expected note whether heard or not: a fundamental too
  // faint to pass still has overtones.
  std::vector<Heard> notes;
  std::vector<Heard> explaining;
  for (int s = 1; s <= strings; ++s) {
    if (expected.key[s] != 0) {
      explaining.push_back({expected.key[s], KeyFrequency(expected.key[s], a4)});
    }
  }
  const auto overtone = [&](double hz) {
    return std::any_of(explaining.begin(), explaining.end(), [hz](const Heard& note) {
      for (int n = 2; n <= kHighestOvertone; ++n) {
        if (std::abs(CentsBetween(hz, n * note.hz)) <= OvertoneCents(n)) {
          return true;
        }
      }
      return false;
    });
  };

  std::vector<Heard> strays;
  PerString<bool> ok{};
  PerString<bool> doubtful{};  // heard only where a lower note's overtone lies as well
  PerString<int> mutedHeard{};
  for (int key = lowest; key <= highest; ++key) {
    const bool wanted =
        std::find(expected.key.begin() + 1, expected.key.end(), key) != expected.key.end();
    auto peak = wanted ? sounding(key, kRangeDb, kProminenceDb)
                       : sounding(key, kStrayRangeDb, kStrayProminenceDb);
    if (!peak && wanted) {
      peak = weakLow(key);
    }
    if (!peak) {
      continue;
    }
    const bool explained = overtone(peak->hz);
    if (wanted) {
      for (int s = 1; s <= strings; ++s) {
        if (expected.key[s] == key) {
          ok[s] = true;
          doubtful[s] = explained;
        }
      }
      notes.push_back({key, peak->hz});
      explaining.push_back({key, peak->hz});
      continue;
    }
    if (explained) {
      continue;
    }
    // A note nobody fingered: a muted string ringing open, or a string on a wrong fret.
    notes.push_back({key, peak->hz});
    explaining.push_back({key, peak->hz});
    bool open = false;
    for (int s = 1; s <= strings; ++s) {
      if (expected.key[s] == 0 && expected.openKey[s] == key) {
        mutedHeard[s] = key;
        open = true;
      }
    }
    if (!open) {
      strays.push_back({key, peak->hz});
    }
  }

  for (int s = 1; s <= strings; ++s) {
    StringCheck& check = result.strings[s];
    if (expected.key[s] == 0) {
      check.hearing = mutedHeard[s] != 0 ? StringHearing::Wrong : StringHearing::Muted;
      check.heard = mutedHeard[s];
    } else {
      check.hearing = ok[s] ? StringHearing::Ok : StringHearing::Missing;
    }
  }
  // Each stray note is blamed on the nearest string that could have played it: one whose own
  // note is missing first, then one whose note may have been only an overtone, then a muted one.
  for (const Heard& stray : strays) {
    int blamed = 0;
    int rank = 0;
    int distance = kStrayReach + 1;
    for (int s = 1; s <= strings; ++s) {
      const StringCheck& check = result.strings[s];
      const int key = expected.key[s] != 0 ? expected.key[s] : expected.openKey[s];
      const int d = std::abs(stray.key - key);
      if (d > kStrayReach || stray.key < expected.openKey[s] || check.heard != 0) {
        continue;
      }
      const int r = check.hearing == StringHearing::Missing             ? 3
                    : check.hearing == StringHearing::Ok && doubtful[s] ? 2
                    : check.hearing == StringHearing::Muted             ? 1
                                                                        : 0;
      if (r > rank || (r == rank && r > 0 && d < distance)) {
        blamed = s;
        rank = r;
        distance = d;
      }
    }
    if (blamed != 0) {
      result.strings[blamed].hearing = StringHearing::Wrong;
      result.strings[blamed].heard = stray.key;
    }
  }

  for (const Heard& note : notes) {
    result.heard.push_back(note.key);
  }
  std::sort(result.heard.begin(), result.heard.end());
  result.heard.erase(std::unique(result.heard.begin(), result.heard.end()), result.heard.end());
  for (int s = 1; s <= strings; ++s) {
    const int key = expected.key[s];
    if (key != 0 && !std::binary_search(result.heard.begin(), result.heard.end(), key)) {
      result.missing.push_back(key);
    }
  }
  std::sort(result.missing.begin(), result.missing.end());
  result.missing.erase(std::unique(result.missing.begin(), result.missing.end()),
                       result.missing.end());
  return result;
}

long FindOnset(std::span<const float> samples, unsigned sampleRate) {
  const AnalysisSizes sizes;
  OnsetDetector onsets(sampleRate, sizes, kOnsetSilenceDb, kOnsetGapMs);
  if (!onsets.Valid()) {
    return -1;
  }
  for (std::size_t at = 0; at + sizes.hop <= samples.size(); at += sizes.hop) {
    if (onsets.Process(samples.subspan(at, sizes.hop))) {
      return onsets.LastOnset();
    }
  }
  return -1;
}

ChordCheckResult ChordChecker::CheckRecording(std::span<const float> samples,
                                              const ChordExpectation& expected) {
  const long onset = FindOnset(samples, sampleRate_);
  if (onset < 0) {
    ChordCheckResult result;
    for (int s = 1; s <= expected.stringCount; ++s) {
      result.strings[s].expected = expected.key[s];
    }
    return result;
  }
  const auto from = std::min(samples.size(), static_cast<std::size_t>(onset));
  ChordCheckResult result = CheckStrum(samples.subspan(from), expected);
  result.strumTime = static_cast<double>(onset) / sampleRate_;
  return result;
}

}  // namespace velmora::listen
