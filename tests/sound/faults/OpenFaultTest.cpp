// The synthesiser output on a machine where it cannot open: no SoundFont, a
// damaged SoundFont, no audio server or device, a server that hangs. Open fails
// with its code and says why, a retry fails the same way, and the chord player
// then plays nothing: no worker, no send, only the attempts to open. A damaged
// SoundFont ahead of a good one is passed over. How long an attempt takes is
// not checked here; CTest's timeout catches a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "FaultHelpers.h"
#include "sound/ChordPlayer.h"
#include "sound/MIDIseq.h"
#include "sound/ShortMessage.h"
#include "sound/fluidsynth/FluidSynthOutput.h"
#include "sound/fluidsynth/SoundFontLocator.h"
#include "tests/support/TempFolder.h"

namespace velmora {
namespace {

using testing::CutShort;
using testing::Le32;
using testing::Mentions;
using testing::Options;
using testing::RandomBytes;
using testing::SystemSoundFont;
using testing::WriteBytes;

namespace fs = std::filesystem;
using testing::ForwardingRecorder;
using testing::HungPulseServer;
using testing::ScopedCurrentDir;
using testing::ScopedEnv;
using testing::TempFolder;

constexpr std::uint8_t M = MutedFret;
const PerString<std::uint8_t> kCMajor{0, 0, 1, 0, 2, 3, M, 0};

using Environment = std::vector<std::unique_ptr<ScopedEnv>>;

void Set(Environment& env, const char* name, const std::string& value) {
  env.push_back(std::make_unique<ScopedEnv>(name, value.c_str()));
}

std::string NotLoaded(const fs::path& soundFont) {
  return "The SoundFont " + soundFont.string() + " could not be loaded.";
}

// FluidSynth's "file" driver opens anywhere: with it a good SoundFont opens
// whatever sound the machine has.
const std::vector<std::string> kFileDriver{"file"};
const std::vector<std::string> kProgramsDrivers = FluidSynthOutputOptions{}.audioDrivers;

struct OpenFaultCase {
  const char* name;
  bool needsSystemSoundFont;
  // Makes the fault in the scratch folder `dir` and gives the output's options.
  FluidSynthOutputOptions (*prepare)(const fs::path& dir, Environment& env);
  MidiError expected;
};

// CTest shows the row by its name.
void PrintTo(const OpenFaultCase& row, std::ostream* os) {
  *os << row.name;
}

class OutputThatCannotOpen : public ::testing::TestWithParam<OpenFaultCase> {
 protected:
  TempFolder dir;
  // The file driver writes its audio into the current folder.
  ScopedCurrentDir inScratch{dir.Path()};
  Environment env;
};

TEST_P(OutputThatCannotOpen, FailsWithItsCodeAndThePlayerPlaysNothing) {
  const OpenFaultCase& c = GetParam();
  if (c.needsSystemSoundFont && !SystemSoundFont()) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const FluidSynthOutputOptions options = c.prepare(dir.Path(), env);
  const MidiCode expected = Code(c.expected);

  {
    FluidSynthOutput output(options);
    EXPECT_EQ(output.Open(), expected);
    EXPECT_FALSE(output.Diagnostics().empty()) << "nothing says why the output did not open";
    EXPECT_EQ(output.Send(PackShortMessage(0x90, 60, 100)), Code(MidiError::NotOpen));
    EXPECT_EQ(output.Reset(), Code(MidiError::NotOpen));
    EXPECT_EQ(output.Close(), Code(MidiError::NotOpen));
    EXPECT_EQ(output.Open(), expected) << "a retry found other state left by the first attempt";
  }

  auto record = std::make_shared<MidiRecord>();
  {
    MidiSeq midi(
        std::make_unique<ForwardingRecorder>(std::make_unique<FluidSynthOutput>(options), record));
    TMidiPlayer player;
    ChordPlayer chords(midi, player);
    int hookCalls = 0;
    chords.SetOpenedHook([&hookCalls] { ++hookCalls; });

    chords.PlayChord(6, kCMajor, false, 25);
    chords.PlayChord(6, kCMajor, true, 24);

    EXPECT_FALSE(midi.MidiOpened());
    EXPECT_EQ(midi.MidiResult(), expected);
    EXPECT_EQ(chords.WorkerCount(), 0U) << "a worker was started for an output that is not open";
    EXPECT_TRUE(chords.LastSequence().empty());
    EXPECT_EQ(hookCalls, 0);
  }
  // After the player and the sequencer are gone as well: nothing but the two
  // attempts to open, each refused; no close of an output that never opened.
  const auto calls = record->Calls();
  ASSERT_EQ(calls.size(), 2U);
  for (const auto& call : calls) {
    EXPECT_EQ(call.op, MidiOp::Open);
    EXPECT_EQ(call.result, expected);
  }
}

// Names every table's rows.
constexpr auto RowName = [](const auto& row) { return std::string(row.param.name); };

// --- No SoundFont: the search finds nothing it could load --------------------

const OpenFaultCase kNoSoundFont[] = {
    {"MissingFile", false,
     [](const fs::path& dir, Environment&) {
       return Options({dir / "FluidR3_GM.sf2"}, kProgramsDrivers);
     },
     MidiError::NoSoundFont},
    {"NoCandidateExists", false,
     [](const fs::path& dir, Environment&) {
       return Options({dir / "default-GM.sf2", dir / "sf3" / "default-GM.sf3", dir / "none"},
                      kProgramsDrivers);
     },
     MidiError::NoSoundFont},
    {"DanglingAlternativeLink", false,
     [](const fs::path& dir, Environment&) {
       fs::create_symlink(dir / "removed.sf2", dir / "default-GM.sf2");
       return Options({dir / "default-GM.sf2"}, kProgramsDrivers);
     },
     MidiError::NoSoundFont},
    {"FolderNamedLikeASoundFont", false,
     [](const fs::path& dir, Environment&) {
       fs::create_directories(dir / "default-GM.sf2");
       return Options({dir / "default-GM.sf2"}, kProgramsDrivers);
     },
     MidiError::NoSoundFont},
    // Opening a pipe would wait for a writer for ever.
    {"PipeNamedLikeASoundFont", false,
     [](const fs::path& dir, Environment&) {
       ::mkfifo((dir / "default-GM.sf2").c_str(), 0600);
       return Options({dir / "default-GM.sf2"}, kProgramsDrivers);
     },
     MidiError::NoSoundFont},
};

INSTANTIATE_TEST_SUITE_P(NoSoundFont, OutputThatCannotOpen, ::testing::ValuesIn(kNoSoundFont),
                         RowName);

// --- A damaged SoundFont: found, opened, refused by the loader ---------------

FluidSynthOutputOptions DamagedFile(const fs::path& dir, const char* name,
                                    const std::string& bytes) {
  WriteBytes(dir / name, bytes);
  return Options({dir / name}, kFileDriver);
}

const OpenFaultCase kDamagedSoundFont[] = {
    {"EmptyFile", false,
     [](const fs::path& dir, Environment&) { return DamagedFile(dir, "x.sf2", ""); },
     MidiError::SoundFontFailed},
    {"RandomBytes", false,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "x.sf2", RandomBytes(4096, 20240714));
     },
     MidiError::SoundFontFailed},
    {"TextFile", false,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "x.sf2", "This is not a SoundFont.\n");
     },
     MidiError::SoundFontFailed},
    {"RiffHeaderOnly", false,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "x.sf2", "RIFF" + Le32(4) + "sfbk");
     },
     MidiError::SoundFontFailed},
    {"RiffOfAnotherKind", false,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "x.sf2",
                          "RIFF" + Le32(28) + "WAVEfmt " + Le32(16) + std::string(16, '\0'));
     },
     MidiError::SoundFontFailed},
    {"RiffSizeBeyondTheFile", false,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "x.sf2",
                          "RIFF" + Le32(0x7FFFFFF0U) + "sfbk" + "LIST" + Le32(0x100) + "INFO");
     },
     MidiError::SoundFontFailed},
    {"ChunkLargerThanItsRiff", false,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "x.sf2",
                          "RIFF" + Le32(64) + "sfbk" + "LIST" + Le32(0xFFFFFFF0U) + "INFO" +
                              "ifil" + Le32(4) + std::string(4, '\x02') + RandomBytes(40, 1));
     },
     MidiError::SoundFontFailed},
    {"RandomBytesNamedSf3", false,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "x.sf3", RandomBytes(4096, 3));
     },
     MidiError::SoundFontFailed},
    {"EveryCandidateDamaged", false,
     [](const fs::path& dir, Environment&) {
       WriteBytes(dir / "a.sf2", "");
       WriteBytes(dir / "b.sf3", RandomBytes(4096, 5));
       return Options({dir / "a.sf2", dir / "b.sf3"}, kFileDriver);
     },
     MidiError::SoundFontFailed},
    // The first 64 KiB of a real one: the header is right, the rest is gone.
    {"RealSoundFontCutShort", true,
     [](const fs::path& dir, Environment&) {
       return DamagedFile(dir, "cut.sf2", CutShort(*SystemSoundFont()));
     },
     MidiError::SoundFontFailed},
};

INSTANTIATE_TEST_SUITE_P(DamagedSoundFont, OutputThatCannotOpen,
                         ::testing::ValuesIn(kDamagedSoundFont), RowName);

// --- A damaged SoundFont ahead of a good one: passed over ---------------------

struct SoundFontChoice {
  std::vector<fs::path> candidates;
  fs::path plays;                 // the one the output opens with
  std::vector<fs::path> refused;  // named in the diagnostics, each once
};

struct FallbackCase {
  const char* name;
  // Makes the files in the scratch folder `dir`; `good` is an installed SoundFont.
  SoundFontChoice (*prepare)(const fs::path& dir, const fs::path& good);
};

void PrintTo(const FallbackCase& row, std::ostream* os) {
  *os << row.name;
}

class DamagedSoundFontFirst : public ::testing::TestWithParam<FallbackCase> {
 protected:
  TempFolder dir;
  ScopedCurrentDir inScratch{dir.Path()};
};

TEST_P(DamagedSoundFontFirst, OpensWithTheNextGoodOneAndNamesEachRefused) {
  const auto good = SystemSoundFont();
  if (!good) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const SoundFontChoice choice = GetParam().prepare(dir.Path(), *good);
  FluidSynthOutput output(Options(choice.candidates, kFileDriver));
  ASSERT_EQ(output.Open(), 0U) << "a damaged SoundFont kept the good one from being tried";
  EXPECT_EQ(output.SoundFont(), choice.plays);
  const auto lines = output.Diagnostics();
  for (const auto& refused : choice.refused) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), NotLoaded(refused)), 1)
        << "the diagnostics do not name " << refused << " once";
  }
  const auto notLoadedLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("could not be loaded") != std::string::npos;
  });
  EXPECT_EQ(notLoadedLines, static_cast<std::ptrdiff_t>(choice.refused.size()))
      << "a file that was not refused is named as refused";
  EXPECT_EQ(output.Close(), 0U);
}

const FallbackCase kFallback[] = {
    {"DamagedFirstBlocksTheGoodOne",
     [](const fs::path& dir, const fs::path& good) {
       WriteBytes(dir / "damaged.sf2", RandomBytes(4096, 7));
       return SoundFontChoice{{dir / "damaged.sf2", good}, good, {dir / "damaged.sf2"}};
     }},
    {"CutShortFirstBlocksTheGoodOne",
     [](const fs::path& dir, const fs::path& good) {
       WriteBytes(dir / "cut.sf2", CutShort(good));
       return SoundFontChoice{{dir / "cut.sf2", good}, good, {dir / "cut.sf2"}};
     }},
    {"MissingOneTakenForRefused",
     [](const fs::path& dir, const fs::path& good) {
       WriteBytes(dir / "damaged.sf3", "");
       return SoundFontChoice{
           {dir / "missing.sf2", dir / "damaged.sf3", good}, good, {dir / "damaged.sf3"}};
     }},
    {"SecondDamagedOneEndsTheSearch",
     [](const fs::path& dir, const fs::path& good) {
       WriteBytes(dir / "a.sf2", "This is not a SoundFont.\n");
       WriteBytes(dir / "b.sf2", "RIFF" + Le32(4) + "sfbk");
       return SoundFontChoice{
           {dir / "a.sf2", dir / "b.sf2", good}, good, {dir / "a.sf2", dir / "b.sf2"}};
     }},
    {"GoodFirstStillTriesTheOthers",
     [](const fs::path& dir, const fs::path& good) {
       WriteBytes(dir / "damaged.sf2", "");
       return SoundFontChoice{{good, dir / "damaged.sf2"}, good, {}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Fallback, DamagedSoundFontFirst, ::testing::ValuesIn(kFallback), RowName);

// --- No audio server, no audio device ----------------------------------------

// The SoundFont is loaded before any audio is opened, so these need one that loads.
fs::path LoadableSoundFont(const fs::path& dir) {
  return SystemSoundFont().value_or(dir / "no-soundfont-installed.sf2");
}

// An ALSA configuration of its own, so that no sound card of the machine counts.
void AlsaConfig(const fs::path& dir, Environment& env, const std::string& content) {
  WriteBytes(dir / "asound.conf", content);
  Set(env, "ALSA_CONFIG_PATH", (dir / "asound.conf").string());
}

void NoPulseServer(const fs::path& dir, Environment& env) {
  Set(env, "PULSE_SERVER", "unix:" + (dir / "no-server").string());
}

const OpenFaultCase kNoAudioServer[] = {
    {"PulseServerSocketMissing", true,
     [](const fs::path& dir, Environment& env) {
       NoPulseServer(dir, env);
       return Options({LoadableSoundFont(dir)}, {"pulseaudio"});
     },
     MidiError::NoAudioOutput},
    {"PulseServerPathIsAPlainFile", true,
     [](const fs::path& dir, Environment& env) {
       WriteBytes(dir / "plain", "x");
       Set(env, "PULSE_SERVER", "unix:" + (dir / "plain").string());
       return Options({LoadableSoundFont(dir)}, {"pulseaudio"});
     },
     MidiError::NoAudioOutput},
    {"PulseServerPortClosed", true,
     [](const fs::path& dir, Environment& env) {
       Set(env, "PULSE_SERVER", "tcp:127.0.0.1:1");
       return Options({LoadableSoundFont(dir)}, {"pulseaudio"});
     },
     MidiError::NoAudioOutput},
    {"AlsaWithoutAnyDevice", true,
     [](const fs::path& dir, Environment& env) {
       AlsaConfig(dir, env, "");
       return Options({LoadableSoundFont(dir)}, {"alsa"});
     },
     MidiError::NoAudioOutput},
    {"AlsaDefaultIsACardThatDoesNotExist", true,
     [](const fs::path& dir, Environment& env) {
       AlsaConfig(dir, env, "pcm.!default { type hw card 99 device 0 }\n");
       return Options({LoadableSoundFont(dir)}, {"alsa"});
     },
     MidiError::NoAudioOutput},
    {"ProgramsDriversWithNeitherServerNorDevice", true,
     [](const fs::path& dir, Environment& env) {
       NoPulseServer(dir, env);
       AlsaConfig(dir, env, "");
       return Options({LoadableSoundFont(dir)}, kProgramsDrivers);
     },
     MidiError::NoAudioOutput},
    // What the program itself builds, with the SoundFont it would really play.
    {"ProgramsOptionsWithNeitherServerNorDevice", true,
     [](const fs::path& dir, Environment& env) {
       NoPulseServer(dir, env);
       AlsaConfig(dir, env, "");
       return FluidSynthOutputOptions{};
     },
     MidiError::NoAudioOutput},
};

INSTANTIATE_TEST_SUITE_P(NoAudioServer, OutputThatCannotOpen, ::testing::ValuesIn(kNoAudioServer),
                         RowName);

// --- A server that takes the connection and never answers ----------------------

// ALSA's default device routed to the PulseAudio server, as Debian's pulse plugin
// does while the server's socket is there.
constexpr const char* kAlsaDefaultThroughPulse = "pcm.!default { type pulse }\n";

struct HungServerCase {
  const char* name;
  std::vector<std::string> drivers;
  std::chrono::milliseconds answerDeadline;
  std::chrono::milliseconds retryDelay;
  int startUpOpens;  // then one chord is played
  // Each attempt that reaches the server knocks once: the probe, FluidSynth's
  // pulseaudio driver and ALSA's pulse plugin would each add one.
  int connections;
};

void PrintTo(const HungServerCase& row, std::ostream* os) {
  *os << row.name;
}

class OutputBehindAHungServer : public ::testing::TestWithParam<HungServerCase> {};

TEST_P(OutputBehindAHungServer, FailsWithoutWaitingOnTheServerAgain) {
  const HungServerCase& c = GetParam();
  if (!SystemSoundFont()) {
    GTEST_SKIP() << "no General MIDI SoundFont installed";
  }
  const TempFolder dir;
  HungPulseServer server(dir.Path() / "native");
  ASSERT_TRUE(server.Listening());
  Environment env;
  AlsaConfig(dir.Path(), env, kAlsaDefaultThroughPulse);
  FluidSynthOutputOptions options = Options({LoadableSoundFont(dir.Path())}, c.drivers);
  options.pulseAnswerDeadline = c.answerDeadline;
  options.silentServerRetryDelay = c.retryDelay;

  MidiSeq midi(std::make_unique<FluidSynthOutput>(options));
  TMidiPlayer player;
  for (int open = 1; open <= c.startUpOpens; ++open) {
    EXPECT_FALSE(midi.MidiOpen(player)) << "open " << open;
    EXPECT_EQ(midi.MidiResult(), Code(MidiError::NoAudioOutput)) << "open " << open;
    EXPECT_TRUE(Mentions(midi.Diagnostics(), server.Address()))
        << "open " << open << " does not name the server that did not answer";
  }
  ChordPlayer chords(midi, player);
  chords.PlayChord(6, kCMajor, false, 25);
  EXPECT_FALSE(midi.MidiOpened());
  EXPECT_EQ(midi.MidiResult(), Code(MidiError::NoAudioOutput));
  EXPECT_EQ(chords.WorkerCount(), 0U);
  EXPECT_EQ(server.TakeConnections(), c.connections);
}

using std::chrono::milliseconds;
const std::vector<std::string> kAlsaFirst{"alsa", "pulseaudio"};

const HungServerCase kHungServer[] = {
    // The program's own start: seven string rows, then the first chord.
    {"EveryStartUpOpenWaitsOnTheServer", kProgramsDrivers, kPulseAnswerDeadline,
     kSilentServerRetryDelay, 7, 1},
    {"AlsaTriedFirstWaitsOnTheServer", kAlsaFirst, milliseconds{300}, kSilentServerRetryDelay, 2,
     1},
    // With no delay every attempt is a real one, and each asks the server once.
    {"LaterAttemptNeverAsksTheServerAgain", kProgramsDrivers, milliseconds{300}, milliseconds{0}, 3,
     4},
};

INSTANTIATE_TEST_SUITE_P(HungPulseServer, OutputBehindAHungServer, ::testing::ValuesIn(kHungServer),
                         RowName);

}  // namespace
}  // namespace velmora
