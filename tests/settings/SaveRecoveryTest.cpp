// A settings file that cannot be written: the save says which file and why,
// the settings in memory stay as they were, and once the cause is gone the next
// save stores them. Loading over a file that cannot be read keeps the defaults.
// (SettingsStoreTest.cpp checks the messages of the first four causes and that
// the old file stays untouched; this adds the way back and the other causes.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "TempConfig.h"
#include "settings/SettingsStore.h"

namespace velmora {
namespace {

using testing::EveryValueChanged;
using testing::FolderEntries;
using testing::TempConfig;
using testing::WriteFile;

namespace fs = std::filesystem;

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

const Settings kInMemory = EveryValueChanged(9);

struct RecoveryCase {
  const char* name;
  bool needsNonRoot;  // permissions do not stop root: run as "nobody" then
  // Brings the fault about; returns the folder that is passed as the config root.
  fs::path (*prepare)(const TempConfig&);
  void (*removeCause)(const TempConfig&);
  std::string reason;      // what the message ends with
  bool loadKeepsDefaults;  // the fault also keeps the file from being read
};

// CTest shows the row by its name.
void PrintTo(const RecoveryCase& row, std::ostream* os) {
  *os << row.name;
}

// Every step of one case; the failures found, empty when all held. Written
// without GoogleTest's checks so that it can also run in a child process.
std::string RunCase(const RecoveryCase& c, const TempConfig& config) {
  std::string failures;
  const auto check = [&failures](bool held, const std::string& what) {
    if (!held) {
      failures += what + "\n";
    }
  };
  const fs::path root = c.prepare(config);
  const fs::path file = root / "Tarvenik" / "Velmora.conf";
  SettingsRegistry registry{root};

  if (c.loadKeepsDefaults) {
    Settings loaded;
    LoadSettings(registry, loaded);
    check(loaded == Settings{}, "loading over the fault did not keep the defaults");
  }

  Settings settings = kInMemory;
  const std::string expected =
      "Не удалось сохранить настройки в файл " + file.string() + ": " + c.reason;
  const SaveResult closing = SaveFormCloseSettings(registry, settings);
  check(!closing.ok, "the closing save reported success");
  check(closing.message == expected, "the closing save said \"" + closing.message + "\"");
  const SaveResult dialog = SaveFretboardSettings(registry, settings, kFirstFretLeftIndex);
  check(!dialog.ok, "the dialog's save reported success");
  check(dialog.message == expected, "the dialog's save said \"" + dialog.message + "\"");
  check(settings == kInMemory, "a failed save changed the settings in memory");
  check(!registry.KeyIsOpen(), "a failed save left the key open");

  c.removeCause(config);
  const SaveResult closingAgain = SaveFormCloseSettings(registry, settings);
  check(closingAgain.ok,
        "the closing save failed after the cause was gone: " + closingAgain.message);
  const SaveResult dialogAgain = SaveFretboardSettings(registry, settings, kFirstFretLeftIndex);
  check(dialogAgain.ok,
        "the dialog's save failed after the cause was gone: " + dialogAgain.message);
  Settings loaded;
  LoadSettings(registry, loaded);
  check(loaded == kInMemory, "the settings saved after the cause was gone did not load back");
  check(FolderEntries(file.parent_path()) == std::vector<std::string>{"Velmora.conf"},
        "the folder holds more than the settings file");
  return failures;
}

// Root passes every permission check, so the cases that need them run in a
// child that has become "nobody" and owns the scratch folder.
constexpr uid_t kNobody = 65534;
// The child's status when it cannot become nobody (a container without the
// capability): the case cannot be tried here, which is not a failure.
constexpr int kCannotDropPrivileges = 77;

struct ChildOutcome {
  bool ran = false;
  std::string failures;
};

ChildOutcome RunAsNobody(const RecoveryCase& c, const TempConfig& config) {
  std::array<int, 2> pipe{};
  if (::pipe(pipe.data()) != 0) {
    return {true, "no pipe: " + ErrnoText(errno)};
  }
  const pid_t child = ::fork();
  if (child < 0) {
    return {true, "no fork: " + ErrnoText(errno)};
  }
  if (child == 0) {
    ::close(pipe[0]);
    if (::chown(config.Root().c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
        ::setuid(kNobody) != 0) {
      ::_exit(kCannotDropPrivileges);
    }
    const std::string failures = RunCase(c, config);
    const auto written = ::write(pipe[1], failures.data(), failures.size());
    ::_exit(written == static_cast<ssize_t>(failures.size()) ? 0 : 1);
  }
  ::close(pipe[1]);
  ChildOutcome outcome{true, {}};
  std::array<char, 512> buffer{};
  ssize_t got = 0;
  while ((got = ::read(pipe[0], buffer.data(), buffer.size())) > 0) {
    outcome.failures.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropPrivileges) {
    outcome.ran = false;
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    outcome.failures += "the child running as nobody did not end normally\n";
  }
  return outcome;
}

class SaveRecovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(SaveRecovery, SaysWhyKeepsTheSettingsAndSavesOnceTheCauseIsGone) {
  const RecoveryCase& c = GetParam();
  const TempConfig config;
  if (c.needsNonRoot && ::geteuid() == 0) {
    const ChildOutcome outcome = RunAsNobody(c, config);
    if (!outcome.ran) {
      GTEST_SKIP() << "permissions do not stop root, and it cannot become nobody here";
    }
    EXPECT_TRUE(outcome.failures.empty()) << "as nobody:\n" << outcome.failures;
    return;
  }
  const std::string failures = RunCase(c, config);
  EXPECT_TRUE(failures.empty()) << failures;
}

fs::path KeyFolder(const TempConfig& config) {
  return config.KeyFile().parent_path();
}

const RecoveryCase kRecoveryCases[] = {
    {"ConfigFolderBelowARegularFile", false,
     [](const TempConfig& config) {
       WriteFile(config.Root() / "plain", "x");
       return config.Root() / "plain";
     },
     [](const TempConfig& config) { fs::remove(config.Root() / "plain"); },
     "часть пути не является папкой", true},
    {"KeyFolderIsARegularFile", false,
     [](const TempConfig& config) {
       WriteFile(KeyFolder(config), "x");
       return config.Root();
     },
     [](const TempConfig& config) { fs::remove(KeyFolder(config)); },
     "часть пути не является папкой", true},
    {"FolderInPlaceOfTheFile", false,
     [](const TempConfig& config) {
       fs::create_directories(config.KeyFile() / "inside");
       return config.Root();
     },
     [](const TempConfig& config) { fs::remove_all(config.KeyFile()); }, "на месте файла папка",
     true},
    {"PipeInPlaceOfTheFile", false,
     [](const TempConfig& config) {
       fs::create_directories(KeyFolder(config));
       ::mkfifo(config.KeyFile().c_str(), 0600);
       return config.Root();
     },
     [](const TempConfig& config) { fs::remove(config.KeyFile()); },
     "на этом месте не обычный файл", true},
    {"SymbolicLinkLoopInPlaceOfTheFile", false,
     [](const TempConfig& config) {
       fs::create_directories(KeyFolder(config));
       fs::create_symlink(config.KeyFile().filename(), config.KeyFile());
       return config.Root();
     },
     [](const TempConfig& config) { fs::remove(config.KeyFile()); },
     "слишком много уровней символических ссылок", true},
    {"WriteProtectedFile", false,
     [](const TempConfig& config) {
       WriteFile(config.KeyFile(), "\"SixSeven\"=dword:00000006\n");
       fs::permissions(config.KeyFile(), fs::perms::owner_read | fs::perms::group_read);
       return config.Root();
     },
     [](const TempConfig& config) {
       fs::permissions(config.KeyFile(), fs::perms::owner_write, fs::perm_options::add);
     },
     "файл защищён от записи", false},
    {"UnreadableFile", true,
     [](const TempConfig& config) {
       WriteFile(config.KeyFile(), "\"SixSeven\"=dword:00000007\n");
       fs::permissions(config.KeyFile(), fs::perms::none);
       return config.Root();
     },
     [](const TempConfig& config) {
       fs::permissions(config.KeyFile(), fs::perms::owner_read | fs::perms::owner_write);
     },
     "не хватает прав доступа", true},
    {"UnwritableKeyFolderWithAFile", true,
     [](const TempConfig& config) {
       WriteFile(config.KeyFile(), "\"SixSeven\"=dword:00000006\n");
       fs::permissions(KeyFolder(config), fs::perms::owner_read | fs::perms::owner_exec);
       return config.Root();
     },
     [](const TempConfig& config) { fs::permissions(KeyFolder(config), fs::perms::owner_all); },
     "не хватает прав доступа", false},
    {"UnwritableConfigFolder", true,
     [](const TempConfig& config) {
       fs::permissions(config.Root(), fs::perms::owner_read | fs::perms::owner_exec);
       return config.Root();
     },
     [](const TempConfig& config) { fs::permissions(config.Root(), fs::perms::owner_all); },
     "не хватает прав доступа", true},
};

INSTANTIATE_TEST_SUITE_P(Causes, SaveRecovery, ::testing::ValuesIn(kRecoveryCases),
                         [](const auto& row) { return std::string{row.param.name}; });

}  // namespace
}  // namespace velmora
