#include "sound/testing/OfflineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrequencyAnalysis.h"
#include "sound/ChordPlayer.h"
#include "sound/MIDIseq.h"
#include "sound/ShortMessage.h"
#include "sound/fluidsynth/SoundFontLocator.h"
#include "sound/testing/WavFile.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::NoteFrequency;

constexpr std::uint8_t M = MutedFret;
// By string number 1..7; element 0 unused.
const PerString<std::uint8_t> kCMajor{0, 0, 1, 0, 2, 3, M, 0};  // 48 52 55 60 64
// String 3 a fret too high. G is the one note of До major that is no overtone of a lower
// note of the chord (the low C's octave is 60 and the low E's is 64), so playing it wrong
// leaves nothing at its pitch.
const PerString<std::uint8_t> kCMajorSharpG{0, 0, 1, 1, 2, 3, M, 0};  // 48 52 56 60 64

// Plays a chord the way the program does, through an offline render of the default synthesiser.
RenderedAudio RenderChord(const PerString<std::uint8_t>& frets, bool arpeggio, std::uint8_t program,
                          std::chrono::milliseconds length) {
  auto output = std::make_unique<OfflineRenderOutput>();
  OfflineRenderOutput& render = *output;
  MidiSeq midi(std::move(output));
  TMidiPlayer player;
  {
    ChordPlayer chords(midi, player);
    chords.PlayChord(6, frets, arpeggio, program);
    chords.WaitUntilSilent();
  }
  EXPECT_TRUE(midi.MidiOpened()) << "the offline render could not open";
  midi.MidiClose();
  return render.Render(length);
}

std::int64_t FirstNoteOnFrame(const RenderedAudio& audio) {
  for (const auto& event : audio.events) {
    if (!event.reset && IsNoteOn(event.message)) {
      return event.frame;
    }
  }
  return -1;
}

// One second of the mono mix, from 200 ms after the onset: by then the noise of the pluck has
// died down and the low strings stand clear of their neighbours (the steel voice's low C by
// 25 dB, against 19 dB at 100 ms).
std::unique_ptr<listen::FrequencyLevels> PeaksAfterOnset(const RenderedAudio& audio) {
  const std::int64_t onset = FirstNoteOnFrame(audio);
  const auto begin = static_cast<std::size_t>(onset + audio.sampleRate / 5);
  const auto length = static_cast<std::size_t>(audio.sampleRate);
  std::vector<float> mono(length);
  for (std::size_t i = 0; i < length && begin + i < audio.left.size(); ++i) {
    mono[i] = audio.left[begin + i] + audio.right[begin + i];
  }
  return testing::SpectrumOf(mono, audio.sampleRate);
}

class OfflineRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FindSoundFont(DefaultSoundFontCandidates())) {
      FAIL() << "No General MIDI SoundFont is installed where the program looks for one; "
                "install the Debian package fluid-soundfont-gm (scripts/install-deps.sh does).";
    }
  }
};

// ---- Which pitches sound: a row's name says what would be wrong if it failed --------------

struct PitchRow {
  std::string name;
  std::uint8_t program;
  PerString<std::uint8_t> frets;
  std::vector<int> sounding;  // keys whose pitch must clear its semitone neighbours
  std::vector<int> silent;    // keys whose pitch must not
};

void PrintTo(const PitchRow& row, std::ostream* os) {
  *os << row.name;
}

class ChordPitches : public OfflineRenderTest, public ::testing::WithParamInterface<PitchRow> {};

// A right note stands 20 dB or more above the pitches a semitone either side; a fixed loudness
// threshold would not do, as the low C of the guitar voices is 22 to 27 dB under the strongest
// peak.
constexpr double kMarginDb = 20.0;

TEST_P(ChordPitches, SoundAsFingered) {
  const PitchRow& row = GetParam();
  const RenderedAudio audio = RenderChord(row.frets, false, row.program, 1600ms);
  ASSERT_GT(audio.sampleRate, 0);
  ASSERT_GE(FirstNoteOnFrame(audio), 0);
  const auto peaks = PeaksAfterOnset(audio);
  for (int key : row.sounding) {
    const double hz = NoteFrequency(key);
    EXPECT_GE(peaks->SemitoneMarginDb(hz), kMarginDb) << "key " << key << " at " << hz << " Hz";
  }
  for (int key : row.silent) {
    const double hz = NoteFrequency(key);
    EXPECT_LT(peaks->SemitoneMarginDb(hz), kMarginDb) << "key " << key << " at " << hz << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChordPitches,
    ::testing::Values(PitchRow{"NylonCMajorMissesANoteOrHasAStrayOne",
                               24,
                               kCMajor,
                               {48, 52, 55, 60, 64},
                               {47, 49, 53, 56, 57, 61, 62}},
                      PitchRow{"SteelCMajorMissesANoteOrHasAStrayOne",
                               25,
                               kCMajor,
                               {48, 52, 55, 60, 64},
                               {47, 49, 53, 56, 57, 61, 62}},
                      // The check itself must catch a wrong note.
                      PitchRow{
                          "WrongNoteGoesUnnoticed", 24, kCMajorSharpG, {48, 52, 56, 60, 64}, {55}}),
    [](const auto& row) { return row.param.name; });

TEST_F(OfflineRenderTest, NylonAndSteelSoundDifferent) {
  const RenderedAudio nylon = RenderChord(kCMajor, false, 24, 1000ms);
  const RenderedAudio steel = RenderChord(kCMajor, false, 25, 1000ms);
  ASSERT_EQ(nylon.left.size(), steel.left.size());
  double difference = 0;
  double energy = 0;
  const auto onset = static_cast<std::size_t>(std::max(FirstNoteOnFrame(nylon), std::int64_t{0}));
  for (std::size_t i = onset; i < nylon.left.size(); ++i) {
    energy += double(nylon.left[i]) * nylon.left[i];
    if (i < steel.left.size()) {
      difference += std::abs(double(nylon.left[i]) - steel.left[i]);
    }
  }
  EXPECT_GT(energy, 0.0) << "the nylon voice is silent";
  EXPECT_GT(difference, 0.0) << "the program change did not change the voice";
}

TEST_F(OfflineRenderTest, ArpeggioRendersItsNotesOneAfterAnother) {
  const RenderedAudio audio = RenderChord(kCMajor, true, 24, 1500ms);
  std::vector<std::int64_t> onsets;
  for (const auto& event : audio.events) {
    if (!event.reset && IsNoteOn(event.message)) {
      onsets.push_back(event.frame);
    }
  }
  ASSERT_EQ(onsets.size(), 5U);
  EXPECT_TRUE(std::is_sorted(onsets.begin(), onsets.end()));
  EXPECT_LT(onsets.front(), onsets.back());
}

double RmsDb(const std::vector<float>& samples, std::int64_t from, std::int64_t count) {
  double sum = 0;
  for (std::int64_t i = from; i < from + count; ++i) {
    const double s = samples.at(static_cast<std::size_t>(i));
    sum += s * s;
  }
  return 10.0 * std::log10(sum / static_cast<double>(count) + 1e-30);
}

TEST_F(OfflineRenderTest, ResetStopsTheSoundingNotesAtOnce) {
  // The steel voice is the slow one to fade: released rather than cut, its chord would lose
  // only 2 dB in the tenth of a second after the reset.
  auto output = std::make_unique<OfflineRenderOutput>();
  OfflineRenderOutput& render = *output;
  MidiSeq midi(std::move(output));
  TMidiPlayer player;
  {
    ChordPlayer chords(midi, player);
    chords.PlayChord(6, kCMajor, false, 25);
    chords.WaitUntilSilent();
  }
  std::this_thread::sleep_for(400ms);
  midi.MidiReset();
  const RenderedAudio audio = render.Render(1500ms);
  const auto reset = std::find_if(audio.events.begin(), audio.events.end(),
                                  [](const RenderedEvent& e) { return e.reset; });
  ASSERT_NE(reset, audio.events.end());
  const std::int64_t tenth = audio.sampleRate / 10;
  const double before = RmsDb(audio.left, reset->frame - tenth, tenth);
  const double after = RmsDb(audio.left, reset->frame + tenth / 2, tenth);
  EXPECT_GE(before - after, 15.0) << "before " << before << " dB, after " << after << " dB";
}

TEST_F(OfflineRenderTest, WritesAWavFileOfTheRender) {
  const RenderedAudio audio = RenderChord(kCMajor, false, 25, 500ms);
  testing::TempFolder dir;
  const auto path = dir.Path() / "chord.wav";
  ASSERT_TRUE(WriteWav(path, audio));
  EXPECT_EQ(std::filesystem::file_size(path), 44 + audio.left.size() * 4);
  std::ifstream in(path, std::ios::binary);
  std::string head(12, '\0');
  in.read(head.data(), 12);
  EXPECT_EQ(head.substr(0, 4), "RIFF");
  EXPECT_EQ(head.substr(8, 4), "WAVE");
}

OfflineRenderOptions WithSoundFont(const std::filesystem::path& soundFont) {
  OfflineRenderOptions options;
  options.soundFontCandidates = {soundFont};
  return options;
}

TEST(OfflineRenderFailures, GarbageSoundFontFailsToOpen) {
  testing::TempFolder dir;
  const auto fake = dir.Path() / "broken.sf2";
  std::ofstream(fake) << "not a SoundFont";
  OfflineRenderOutput output(WithSoundFont(fake));
  EXPECT_EQ(output.Open(), Code(MidiError::SoundFontFailed));
  EXPECT_EQ(output.Send(PackShortMessage(0x90, 60, 100)), Code(MidiError::NotOpen));
  EXPECT_EQ(output.Render(100ms).sampleRate, 0);
  EXPECT_FALSE(output.Diagnostics().empty());
}

// The render builds a synthesiser of its own, which must load the same file the same way.
TEST_F(OfflineRenderTest, GarbageSoundFontFirstRendersWithTheNextOne) {
  testing::TempFolder dir;
  const auto fake = dir.Path() / "broken.sf2";
  std::ofstream(fake) << "not a SoundFont";
  const auto good = *FindSoundFont(DefaultSoundFontCandidates());
  OfflineRenderOptions options;
  options.soundFontCandidates = {fake, good};
  OfflineRenderOutput output(options);
  ASSERT_EQ(output.Open(), 0U);
  EXPECT_EQ(output.SoundFont(), good);
  EXPECT_EQ(output.Send(PackShortMessage(0x90, 60, 100)), 0U);
  const RenderedAudio audio = output.Render(300ms);
  EXPECT_GT(RmsDb(audio.left, 0, static_cast<std::int64_t>(audio.left.size())), -60.0)
      << "the note rendered silent";
}

TEST(OfflineRenderFailures, MissingSoundFontFailsToOpen) {
  OfflineRenderOutput output(WithSoundFont("/nonexistent/velmora/none.sf2"));
  EXPECT_EQ(output.Open(), Code(MidiError::NoSoundFont));
}

TEST(WavFile, EmptyAudioIsNotWritten) {
  testing::TempFolder dir;
  EXPECT_FALSE(WriteWav(dir.Path() / "empty.wav", RenderedAudio{}));
}

}  // namespace
}  // namespace velmora
