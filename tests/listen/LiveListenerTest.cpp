// The listening as the capture thread feeds it, in blocks of whatever size the server sends:
// the readings the window takes, and the strum's audio handed over once the check asked for it.
#include "listen/LiveListener.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ListenFixture.h"
#include "listen/ChordCheck.h"

namespace velmora::testing {
namespace {

using listen::ChordChecker;
using listen::LiveListener;
using listen::PitchReading;
using listen::StringHearing;

class LiveListening : public RenderedGuitar {};

// Feeds `samples` in blocks of varying size, as a sound server does.
void FeedInBlocks(LiveListener& listener, std::span<const float> samples) {
  constexpr std::array<std::size_t, 4> kBlocks = {441, 512, 97, 1024};
  for (std::size_t at = 0, i = 0; at < samples.size(); ++i) {
    const std::size_t take = std::min(kBlocks[i % kBlocks.size()], samples.size() - at);
    listener.Feed(samples.subspan(at, take));
    at += take;
  }
}

TEST_F(LiveListening, ReadingsOfAPluckedStringReachTheReader) {
  LiveListener listener(44100, 1000);
  const auto pluck = Pluck(Renderer(), 24, 45, 0.0, 0.1, 1.0);
  FeedInBlocks(listener, std::span(pluck).first(44100 / 2));
  int valid = 0;
  PitchReading reading;
  double last = 0;
  while (listener.PopReading(reading)) {
    if (reading.valid) {
      ++valid;
      last = reading.hz;
    }
  }
  EXPECT_GT(valid, 10);
  EXPECT_NEAR(listen::NearestKeyOf(last).key, 45, 0);
  EXPECT_FALSE(listener.PopReading(reading));
  EXPECT_TRUE(listener.ReadyStrum().empty()) << "a strum was kept though none was asked for";
}

TEST_F(LiveListening, ArmedStrumIsHandedOverFromItsOnsetAndChecks) {
  ChordChecker checker(44100);
  LiveListener listener(44100, checker.StrumSamples());
  // До major, strummed 0.4 s in.
  const PerString<std::uint8_t> frets = {0, 0, 1, 0, 2, 3, MutedFret, MutedFret};
  const auto strum = Strum(Renderer(), 24, 6, frets, 0.4, 0.012, 1.5);
  listener.ArmStrum();
  FeedInBlocks(listener, strum);
  const std::span<const float> kept = listener.ReadyStrum();
  ASSERT_EQ(kept.size(), checker.StrumSamples());
  // The same audio as the recording's own onset gives.
  const long onset = listen::FindOnset(strum, 44100);
  ASSERT_GE(onset, 0);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), strum.begin() + onset));
  const auto result = checker.CheckStrum(kept, listen::ExpectFingering(6, frets));
  ASSERT_TRUE(result.strumHeard);
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(result.strings[s].hearing, s == 6 ? StringHearing::Muted : StringHearing::Ok)
        << "string " << s;
  }
  listener.ReleaseStrum();
  EXPECT_TRUE(listener.ReadyStrum().empty());
}

}  // namespace
}  // namespace velmora::testing
