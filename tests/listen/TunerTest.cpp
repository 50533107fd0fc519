// The tuner on the program's own guitar voices detuned by known cents, on steady tones, on
// silence and room noise, and on real plucked strings from freepats. What is checked is the
// note found (key, string, the sign and size of the deviation), never how fast: the figures
// of accuracy and latency come from the listen_accuracy measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <span>
#include <string>

#include "ListenFixture.h"
#include "listen/FrequencyLevels.h"
#include "listen/SteadyNotes.h"
#include "listen/Tuner.h"
#include "tests/support/GusPatch.h"

namespace velmora::listen {
namespace {

using velmora::testing::Noise;
using velmora::testing::Pluck;
using velmora::testing::RenderedGuitar;
using velmora::testing::SteadyTone;

constexpr auto kRate = static_cast<unsigned>(velmora::testing::kSignalRate);

std::vector<SteadyNote> Listen(const std::vector<float>& audio, int strings, double a4 = 440,
                               unsigned rate = kRate) {
  return FindSteadyNotes(audio, rate, {strings, a4});
}

struct PluckRow {
  std::string name;
  int strings;
  int string;
  int program;
  double cents;
};

void PrintTo(const PluckRow& row, std::ostream* os) {
  *os << row.name;
}

class PluckedString : public RenderedGuitar, public ::testing::WithParamInterface<PluckRow> {};

// The voices themselves lie up to 7 cents flat of the key on their low strings, so the
// deviation is checked loosely; a bend of 30 cents must show as such, with its sign.
TEST_P(PluckedString, ReadsItsStringAndDeviation) {
  const PluckRow& row = GetParam();
  const int key = OpenStringNotes(row.strings)[row.string];
  const auto notes = Listen(Pluck(Renderer(), row.program, key, row.cents, 0.3, 3.0), row.strings);
  ASSERT_EQ(notes.size(), 1U) << "one plucked string is one steady note";
  EXPECT_EQ(notes[0].key, key);
  EXPECT_EQ(notes[0].string, row.string);
  EXPECT_NEAR(notes[0].cents, row.cents, 10.0);
  EXPECT_GE(notes[0].time, 0.3);
  EXPECT_LT(notes[0].time, 0.6);
}

std::vector<PluckRow> PluckRows() {
  std::vector<PluckRow> rows;
  for (int strings : {6, 7}) {
    for (int string = 1; string <= strings; ++string) {
      for (int program : {24, 25}) {
        const double cents = string % 2 == 0 ? 30.0 : -30.0;
        rows.push_back({std::to_string(strings) + "Strings_String" + std::to_string(string) +
                            (program == 24 ? "_Nylon" : "_Steel") +
                            (cents > 0 ? "_30CentsSharp" : "_30CentsFlat"),
                        strings, string, program, cents});
      }
    }
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryOpenString, PluckedString, ::testing::ValuesIn(PluckRows()),
                         [](const auto& row) { return row.param.name; });

TEST(Tuner, SteadyToneReadsWithinACent) {
  for (const double hz : {73.42, 82.41, 110.0, 146.83, 196.0, 246.94, 329.63, 440.0}) {
    const auto notes = Listen(SteadyTone(hz * std::exp2(7.0 / 1200), 0.2, 1.5), 6);
    ASSERT_EQ(notes.size(), 1U) << hz << " Hz";
    EXPECT_NEAR(notes[0].cents, 7.0, 1.0) << hz << " Hz";
  }
}

TEST(Tuner, A4SetsTheReference) {
  // 440 Hz against A4 = 430 is 39.7 cents sharp of Ля; against 450, 38.9 cents flat.
  const auto tone = SteadyTone(440.0, 0.2, 1.0);
  EXPECT_NEAR(Listen(tone, 6, 430).at(0).cents, 39.7, 1.0);
  EXPECT_NEAR(Listen(tone, 6, 450).at(0).cents, -38.9, 1.0);
  EXPECT_EQ(Listen(tone, 6, 450).at(0).key, 69);
}

TEST(Tuner, SilenceAndRoomNoiseGiveNoReading) {
  struct Row {
    const char* name;
    std::vector<float> audio;
  };
  const Row rows[] = {
      {"silence", std::vector<float>(std::size_t{kRate} * 5, 0.0F)},
      {"white noise at -50 dBFS", Noise(-50, 5, false, 1)},
      {"pink noise at -50 dBFS", Noise(-50, 5, true, 2)},
      {"pink noise at -30 dBFS", Noise(-30, 5, true, 3)},
  };
  for (const Row& row : rows) {
    Tuner tuner(kRate);
    int readings = 0;
    tuner.Feed(row.audio, [&](const PitchReading& r) { readings += r.valid ? 1 : 0; });
    EXPECT_EQ(readings, 0) << row.name;
  }
}

TEST(Tuner, NotesOneAfterAnotherAreEachFound) {
  auto audio = SteadyTone(110.0, 0.1, 1.0);
  const auto second = SteadyTone(146.83, 0.2, 1.2);
  audio.insert(audio.end(), second.begin(), second.end());
  const auto notes = Listen(audio, 6);
  ASSERT_EQ(notes.size(), 2U);
  EXPECT_EQ(notes[0].key, 45);
  EXPECT_EQ(notes[0].string, 5);
  EXPECT_EQ(notes[1].key, 50);
  EXPECT_EQ(notes[1].string, 4);
  EXPECT_NEAR(notes[1].time, 1.2, 0.15);
}

// freepats' nylon guitar holds one recording of each open string of a guitar in standard
// tuning, plucked by hand: the tuner must name each.
TEST(Tuner, RealPluckedNylonStrings) {
  const auto samples = velmora::testing::ReadGusPatch(velmora::testing::kFreepatsNylon);
  ASSERT_GE(samples.size(), 6U) << velmora::testing::kFreepatsNylon
                                << " is missing: install the Debian package freepats "
                                   "(scripts/install-deps.sh --test does)";
  const int expectedKeys[] = {40, 45, 50, 55, 59, 64};
  for (int i = 0; i < 6; ++i) {
    const auto& sample = samples[static_cast<std::size_t>(i)];
    const auto notes = Listen(sample.samples, 6, 440, sample.sampleRate);
    ASSERT_FALSE(notes.empty()) << "string " << 6 - i;
    EXPECT_EQ(notes[0].key, expectedKeys[i]) << "string " << 6 - i;
    EXPECT_EQ(notes[0].string, 6 - i);
    EXPECT_LT(std::abs(notes[0].cents), 10.0) << "string " << 6 - i;
  }
}

// The median of the tuner's readings from 1 s after the pluck, in cents from the note's own
// fundamental: its spectral peak over the same stretch, 2^19 points.
double MedianCentsFromFundamental(const std::vector<float>& audio, unsigned rate, double pluck,
                                  double nominalHz) {
  const auto settled = static_cast<long>((pluck + 1.0) * rate);
  FrequencyLevels spectrum(1U << 19U);
  spectrum.Compute(std::span(audio).subspan(static_cast<std::size_t>(settled)), rate);
  const auto fundamental = spectrum.PeakNear(nominalHz, 60);
  EXPECT_TRUE(fundamental.has_value());
  const double truth = fundamental ? fundamental->hz : nominalHz;
  std::vector<double> cents;
  Tuner tuner(rate);
  tuner.Feed(audio, [&](const PitchReading& r) {
    if (r.valid && r.sample >= settled) {
      cents.push_back(CentsBetween(r.hz, truth));
    }
  });
  if (cents.empty()) {
    ADD_FAILURE() << "no reading from 1 s on";
    return 1e9;
  }
  std::nth_element(cents.begin(), cents.begin() + static_cast<long>(cents.size() / 2), cents.end());
  return cents[cents.size() / 2];
}

// A steel string's upper partials run sharp of true harmonics and pull the waveform's period
// up: the low strings of the steel voice, and real steel strings, read 5-8 cents sharp of
// their fundamental by the period alone. A tuner shows the fundamental.
class SteelLowString : public RenderedGuitar, public ::testing::WithParamInterface<int> {};

TEST_P(SteelLowString, ReadsItsFundamental) {
  const int key = GetParam();
  const auto audio = Pluck(Renderer(), 25, key, 0.0, 0.3, 4.0);
  EXPECT_NEAR(MedianCentsFromFundamental(audio, kRate, 0.3, KeyFrequency(key)), 0.0, 3.0);
}

// The seven-string's low Ре and Соль, the six-string's low Ми and Ля.
INSTANTIATE_TEST_SUITE_P(SteelVoice, SteelLowString, ::testing::Values(38, 40, 43, 45),
                         [](const auto& key) { return "Key" + std::to_string(key.param); });

TEST(Tuner, RealSteelLowStringsReadTheirFundamental) {
  const auto samples = velmora::testing::ReadGusPatch(velmora::testing::kFreepatsSteel);
  ASSERT_FALSE(samples.empty()) << velmora::testing::kFreepatsSteel
                                << " is missing: install the Debian package freepats "
                                   "(scripts/install-deps.sh --test does)";
  int checked = 0;
  for (const auto& sample : samples) {
    if (sample.rootHz > 200) {
      continue;
    }
    ++checked;
    EXPECT_NEAR(MedianCentsFromFundamental(sample.samples, sample.sampleRate, 0.0, sample.rootHz),
                0.0, 3.0)
        << sample.rootHz << " Hz";
  }
  EXPECT_EQ(checked, 4) << "the recordings of E2, G2, D3 and G3";
}

}  // namespace
}  // namespace velmora::listen
