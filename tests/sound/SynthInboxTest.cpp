// What the audio thread hands the synthesiser before a block: everything posted, in order,
// except the note-ons of a chord that a newer one replaced before they could sound.
#include "sound/fluidsynth/SynthInbox.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "sound/ShortMessage.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/fluidsynth/SoundFontLocator.h"

namespace velmora {
namespace {

constexpr std::uint32_t NoteOn(int key) {
  return PackShortMessage(0x90, static_cast<std::uint8_t>(key), 100);
}
const std::vector<int> kCMajor{48, 52, 55, 60, 64};
const std::vector<int> kEMajor{40, 47, 52, 56, 59, 64};

class SynthInboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto soundFont = FindSoundFont(DefaultSoundFontCandidates());
    if (!soundFont) {
      GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    ASSERT_EQ(engine.LoadSoundFont(*soundFont), 0U);
  }
  void Post(const std::vector<int>& keys) {
    ASSERT_TRUE(inbox.Post(PackShortMessage(0xC0, 25, 0)));
    for (int key : keys) {
      ASSERT_TRUE(inbox.Post(NoteOn(key)));
    }
  }
  // The voices that sounding the chord's note-ons starts (two or so a note in this SoundFont).
  int VoicesOf(const std::vector<int>& keys) {
    FluidSynthEngine alone(GuitarSynthSettings());
    alone.LoadSoundFont(*FindSoundFont(DefaultSoundFontCandidates()));
    alone.Apply(PackShortMessage(0xC0, 25, 0));
    for (int key : keys) {
      alone.Apply(NoteOn(key));
    }
    return alone.ActiveVoices();
  }

  FluidSynthEngine engine{GuitarSynthSettings()};
  SynthInbox inbox;
};

TEST_F(SynthInboxTest, NothingSoundsUntilTheAudioThreadTakesIt) {
  Post(kCMajor);
  EXPECT_EQ(engine.ActiveVoices(), 0);
  inbox.Deliver(engine);
  EXPECT_EQ(engine.ActiveVoices(), VoicesOf(kCMajor));
  // Taken once: the next block finds nothing.
  inbox.Deliver(engine);
  EXPECT_EQ(engine.ActiveVoices(), VoicesOf(kCMajor));
}

TEST_F(SynthInboxTest, ChordReplacedBeforeItsBlockIsNotPlayed) {
  Post(kCMajor);
  inbox.PostNewChord();
  Post(kEMajor);
  inbox.Deliver(engine);
  EXPECT_EQ(engine.ActiveVoices(), VoicesOf(kEMajor)) << "the replaced chord sounded too";
}

TEST_F(SynthInboxTest, ChordAlreadyTakenRingsOnUnderTheNext) {
  Post(kCMajor);
  inbox.Deliver(engine);
  inbox.PostNewChord();
  Post(kEMajor);
  inbox.Deliver(engine);
  EXPECT_EQ(engine.ActiveVoices(), VoicesOf(kCMajor) + VoicesOf(kEMajor));
}

TEST_F(SynthInboxTest, ResetInTurnSilencesWhatCameBeforeIt) {
  Post(kCMajor);
  ASSERT_TRUE(inbox.PostReset());
  Post(kEMajor);
  inbox.Deliver(engine);
  // The voices the reset cut end at the next block.
  float left[64] = {};
  float right[64] = {};
  engine.Render(left, right);
  EXPECT_EQ(engine.ActiveVoices(), VoicesOf(kEMajor));
}

TEST_F(SynthInboxTest, InboxNoOneTakesFromFillsUpAndRefusesMore) {
  int taken = 0;
  while (inbox.Post(NoteOn(60)) && taken < 100'000) {
    ++taken;
  }
  EXPECT_LT(taken, 100'000) << "an inbox that no audio thread empties grew without bound";
  EXPECT_FALSE(inbox.PostReset());
  // A new chord makes room: the note-ons waiting are of the chord it replaces.
  inbox.PostNewChord();
  EXPECT_TRUE(inbox.Post(NoteOn(64)));
}

}  // namespace
}  // namespace velmora
