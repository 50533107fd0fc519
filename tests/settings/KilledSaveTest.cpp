// The program killed while it saves: a child saves two different sets of
// settings in turn as fast as it can and is killed with SIGKILL at random
// moments. After every kill the settings file must be exactly the old or the new
// one, never a mix, empty or cut short; what the save does not set must still be
// there; and the temporary file of a save cut short may stay behind, but the
// loader ignores it, it never holds more than one file's content, and the next
// save neither trips over it nor adds one of its own, and removes it, since the
// process that wrote it is gone.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempConfig.h"
#include "settings/SettingsStore.h"

namespace velmora {
namespace {

using testing::EveryValueChanged;
using testing::FolderEntries;
using testing::ReadFile;
using testing::TempConfig;

namespace fs = std::filesystem;

constexpr int kRounds = 400;
constexpr std::uint32_t kSeed = 20240714;
constexpr std::string_view kTempPrefix = ".Velmora.conf.tmp-";

using SaveRoutine = SaveResult (*)(SettingsRegistry&, const Settings&);

SaveResult SaveClose(SettingsRegistry& registry, const Settings& settings) {
  return SaveFormCloseSettings(registry, settings);
}
SaveResult SaveDialog(SettingsRegistry& registry, const Settings& settings) {
  return SaveFretboardSettings(
      registry, settings, settings.FirstFretOnLeft ? kFirstFretLeftIndex : kFirstFretRightIndex);
}

struct KillCase {
  const char* name;
  SaveRoutine save;   // the save that is killed
  SaveRoutine other;  // the other save, which stores the rest before the child starts
  Settings first;     // what the file holds when the child starts
  Settings second;    // differs from `first` in every value `save` stores
};

// CTest shows the row by its name.
void PrintTo(const KillCase& row, std::ostream* os) {
  *os << row.name;
}

// Defaults on one side, every stored value changed on the other.
const Settings kDefaults{};
const Settings kChanged = EveryValueChanged();

struct SavedState {
  std::string file;
  Settings loaded;  // what a start with this file has
};

// What a save of `settings` leaves behind in the file the child works on: the
// other save's values first, then this save's, in the order the child meets them.
SavedState StateAfter(const KillCase& c, const Settings& settings) {
  const TempConfig scratch;
  SettingsRegistry registry{scratch.Root()};
  (void)c.other(registry, c.first);
  (void)c.save(registry, settings);
  SavedState state{ReadFile(scratch.KeyFile()), {}};
  LoadSettings(registry, state.loaded);
  return state;
}

// The child: saves the two sets in turn until it is killed. It never returns
// into the test framework; a failed save ends it with its own status.
[[noreturn]] void SaveInTurns(const KillCase& c, const fs::path& root, int started) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  SettingsRegistry registry{root};
  const char ready = 'r';
  if (::write(started, &ready, 1) != 1) {
    ::_exit(3);
  }
  ::close(started);
  for (long i = 0; i < 10'000'000; ++i) {
    if (!c.save(registry, i % 2 == 0 ? c.second : c.first).ok) {
      ::_exit(2);
    }
  }
  ::_exit(4);
}

std::vector<std::string> StrayTemporaryFiles(const fs::path& folder) {
  std::vector<std::string> stray;
  for (const auto& name : FolderEntries(folder)) {
    if (name != "Velmora.conf") {
      stray.push_back(name);
    }
  }
  std::sort(stray.begin(), stray.end());
  return stray;
}

std::chrono::microseconds MeanSaveTime(const KillCase& c) {
  const TempConfig scratch;
  SettingsRegistry registry{scratch.Root()};
  constexpr int kSaves = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSaves; ++i) {
    (void)c.save(registry, i % 2 == 0 ? c.second : c.first);
  }
  const auto spent = std::chrono::steady_clock::now() - start;
  return std::max(std::chrono::microseconds{50},
                  std::chrono::duration_cast<std::chrono::microseconds>(spent / kSaves));
}

class KilledWhileSaving : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledWhileSaving, FileIsTheOldOrTheNewOneAfterEveryKill) {
  const KillCase& c = GetParam();
  const SavedState first = StateAfter(c, c.first);
  const SavedState second = StateAfter(c, c.second);
  const std::string& firstFile = first.file;
  const std::string& secondFile = second.file;
  ASSERT_NE(firstFile, secondFile);
  ASSERT_NE(first.loaded, second.loaded);
  const std::size_t largestFile = std::max(firstFile.size(), secondFile.size());

  const TempConfig config;
  {
    SettingsRegistry registry{config.Root()};
    ASSERT_TRUE(c.other(registry, c.first).ok);
    ASSERT_TRUE(c.save(registry, c.first).ok);
  }
  ASSERT_EQ(ReadFile(config.KeyFile()), firstFile);
  const fs::path folder = config.KeyFile().parent_path();

  // Kills fall anywhere in the first few saves, wherever the child is in them.
  const auto saveTime = MeanSaveTime(c);
  std::mt19937 random{kSeed};
  std::uniform_int_distribution<std::int64_t> delayUs{0, 3 * saveTime.count()};
  int killsMidSave = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string where =
        "round " + std::to_string(round) + " of seed " + std::to_string(kSeed) + ": ";
    const auto strayBefore = StrayTemporaryFiles(folder);
    std::array<int, 2> started{};
    ASSERT_EQ(::pipe(started.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(started[0]);
      SaveInTurns(c, config.Root(), started[1]);
    }
    ::close(started[1]);
    char ready = 0;
    const bool childStarted = ::read(started[0], &ready, 1) == 1;
    ::close(started[0]);
    std::this_thread::sleep_for(std::chrono::microseconds{delayUs(random)});
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(childStarted) << where << "the child did not start";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << where << "the child ended by itself (a save failed?), status " << status;

    const std::string file = ReadFile(config.KeyFile());
    ASSERT_TRUE(file == firstFile || file == secondFile)
        << where << "the file is neither the old nor the new one:\n"
        << file;
    Settings loaded;
    SettingsRegistry registry{config.Root()};
    LoadSettings(registry, loaded);
    const Settings& expected = file == firstFile ? first.loaded : second.loaded;
    EXPECT_EQ(loaded, expected) << where << "the loader read something else than the file";

    const auto stray = StrayTemporaryFiles(folder);
    EXPECT_LE(stray.size(), strayBefore.size() + 1) << where << "more than one file per save";
    for (const auto& name : stray) {
      ASSERT_TRUE(name.starts_with(kTempPrefix)) << where << "unexpected file " << name;
      EXPECT_LE(fs::file_size(folder / name), largestFile) << where << name << " has grown";
    }
    // The child's own saves remove what the children before it left.
    killsMidSave += std::any_of(stray.begin(), stray.end(), [&strayBefore](const auto& name) {
      return std::find(strayBefore.begin(), strayBefore.end(), name) == strayBefore.end();
    });
  }
  // Not a condition: how often the kill met a save between creating its
  // temporary file and renaming it depends on the machine.
  std::cout << "kills that left a temporary file behind: " << killsMidSave << " of " << kRounds
            << "\n";
  RecordProperty("KillsMidSave", killsMidSave);

  // The program's next start and save after all those kills: every child has
  // been waited for, so no writer of a leftover is alive any more.
  SettingsRegistry registry{config.Root()};
  Settings loaded;
  LoadSettings(registry, loaded);
  EXPECT_TRUE(loaded == first.loaded || loaded == second.loaded);
  const SaveResult saved = c.save(registry, c.first);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(ReadFile(config.KeyFile()), firstFile);
  EXPECT_EQ(StrayTemporaryFiles(folder), std::vector<std::string>{})
      << "the save kept the leftovers of killed saves, or left its own";
}

const KillCase kKillCases[] = {
    {"ClosingSave", SaveClose, SaveDialog, kDefaults, kChanged},
    {"FretboardDialogSave", SaveDialog, SaveClose, kChanged, kDefaults},
};

INSTANTIATE_TEST_SUITE_P(Saves, KilledWhileSaving, ::testing::ValuesIn(kKillCases),
                         [](const auto& row) { return std::string{row.param.name}; });

}  // namespace
}  // namespace velmora
