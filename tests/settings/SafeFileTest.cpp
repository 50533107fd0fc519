// Reading what lies at the settings path without trusting it, and replacing the
// file so that only the old or the new content can ever be seen.
#include "settings/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "TempConfig.h"
#include "settings/FileErrorText.h"

namespace velmora {
namespace {

using testing::FolderEntries;
using testing::ReadFile;
using testing::TempConfig;
using testing::WriteFile;

// Expected from both ReadFileCapped and ReplaceFileAtomically when a folder sits at the file's
// path. It is the same text as the EISDIR row in the table below, so a change of wording has to be
// made in both places.
constexpr std::string_view kIsAFolder = "на месте файла папка";

// The reasons a user meets and can mend are told in the message's language.
TEST(FileErrorText, TellsTheCommonCausesInRussianAndTheRestInTheSystemsWords) {
  const std::pair<int, std::string_view> kRussian[] = {
      {EACCES, "не хватает прав доступа"},
      {EPERM, "не хватает прав доступа"},
      {EROFS, "файловая система доступна только для чтения"},
      {ENOSPC, "на диске нет свободного места"},
      {EDQUOT, "превышена дисковая квота"},
      {ENOTDIR, "часть пути не является папкой"},
      {EISDIR, "на месте файла папка"},
      {EIO, "ошибка ввода-вывода"},
      {ELOOP, "слишком много уровней символических ссылок"},
      {EFBIG, "файл слишком велик"},
  };
  // Two rows share one text, so the text alone would not tell which code failed; the system's own
  // words for the code are printed to name it.
  for (const auto& [error, text] : kRussian) {
    EXPECT_EQ(FileErrorText(error), text) << std::generic_category().message(error);
  }
  // ETXTBSY stands for the codes that have no Russian text. The expected value is computed rather
  // than written out, because the wording belongs to the C library.
  EXPECT_EQ(FileErrorText(ETXTBSY), std::generic_category().message(ETXTBSY));
}

// A file that is not there has a status of its own, apart from Failed, so a caller can tell
// "nothing saved yet" from "cannot be read".
TEST(ReadFileCapped, MissingFileIsMissing) {
  TempConfig config;
  const FileReadResult read = ReadFileCapped(config.Root() / "none.conf");
  EXPECT_EQ(read.status, FileReadResult::Status::Missing);
}

TEST(ReadFileCapped, FolderInPlaceOfTheFileFails) {
  TempConfig config;
  std::filesystem::create_directory(config.Root() / "x.conf");
  const FileReadResult read = ReadFileCapped(config.Root() / "x.conf");
  EXPECT_EQ(read.status, FileReadResult::Status::Failed);
  EXPECT_EQ(read.reason, kIsAFolder);
}

// Here a parent in the path is a regular file. That must count as a failure with a reason, not as
// a missing file, although no such file exists in either case.
TEST(ReadFileCapped, RegularFileOnTheWayFails) {
  TempConfig config;
  WriteFile(config.Root() / "plain", "x");
  const FileReadResult read = ReadFileCapped(config.Root() / "plain" / "x.conf");
  EXPECT_EQ(read.status, FileReadResult::Status::Failed);
  EXPECT_EQ(read.reason, "часть пути не является папкой");
}

TEST(ReadFileCapped, PipeInPlaceOfTheFileFailsWithoutWaiting) {
  TempConfig config;
  const auto pipe = config.Root() / "x.conf";
  // Nobody ever opens this pipe for writing. A plain blocking open for reading would wait for a
  // writer, so a reader that does not guard against it would hang the test here instead of failing
  // it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const FileReadResult read = ReadFileCapped(pipe);
  EXPECT_EQ(read.status, FileReadResult::Status::Failed);
  EXPECT_FALSE(read.reason.empty());
}

TEST(ReadFileCapped, FileWithinTheCapIsReadWhole) {
  TempConfig config;
  // The content is exactly 15 bytes, 4 for the two short lines and 11 for the last one, and so
  // equals the cap. This pins the boundary: a file as long as the cap is not truncated, and its
  // last line is kept although no line break ends it.
  WriteFile(config.Root() / "x.conf", "a\nb\nno line end");
  const FileReadResult read = ReadFileCapped(config.Root() / "x.conf", 15);
  EXPECT_EQ(read.status, FileReadResult::Status::Read);
  EXPECT_FALSE(read.truncated);
  EXPECT_EQ(read.content, "a\nb\nno line end");
}

TEST(ReadFileCapped, LongerFileLosesTheLineCutByTheCap) {
  TempConfig config;
  // 19 bytes against a cap of 15: the cap leaves "first\nsecond\nth", and the cut goes back to
  // just after the last line break, which keeps 13 bytes. A half line must not reach the parser,
  // where it could pass for a whole one with a shorter value.
  WriteFile(config.Root() / "x.conf", "first\nsecond\nthird\n");
  const FileReadResult read = ReadFileCapped(config.Root() / "x.conf", 15);
  EXPECT_EQ(read.status, FileReadResult::Status::Read);
  EXPECT_TRUE(read.truncated);
  EXPECT_EQ(read.content, "first\nsecond\n");
}

// None of the first 10 bytes is a line break, so no whole line remains. The status is still Read,
// and the truncated flag is what sets this result apart from a file that is really empty.
TEST(ReadFileCapped, LongerFileWithoutLineBreakReadsAsEmpty) {
  TempConfig config;
  WriteFile(config.Root() / "x.conf", std::string(100, 'x'));
  const FileReadResult read = ReadFileCapped(config.Root() / "x.conf", 10);
  EXPECT_EQ(read.status, FileReadResult::Status::Read);
  EXPECT_TRUE(read.truncated);
  EXPECT_EQ(read.content, "");
}

// ---- Files whose size fstat does not tell: read for what they hold -----------

// What the reader should give: the file as a stream reads it, cut at the last
// line break within the cap when it is longer.
FileReadResult ExpectedRead(const std::filesystem::path& path, std::size_t maxBytes) {
  // The stream reads until the end of the data and does not rely on the stated size, which makes
  // it a fit yardstick for these files. If the file cannot be opened the content stays empty, and
  // the caller's assertion catches that.
  std::ifstream in(path, std::ios::binary);
  FileReadResult expected;
  expected.status = FileReadResult::Status::Read;
  expected.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Strictly greater, so a file exactly as long as the cap counts as whole.
  if (expected.content.size() > maxBytes) {
    expected.truncated = true;
    expected.content.resize(maxBytes);
    const std::size_t lastBreak = expected.content.rfind('\n');
    // The line break itself is kept, hence the + 1. With a cap of 15, "first\nsecond\nth" has its
    // last break at index 12 and is resized to 13; without any break everything is dropped.
    expected.content.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  return expected;
}

struct StatedSizeCase {
  const char* name;
  const char* path;  // a regular file whose stated size is not its length
  std::size_t maxBytes;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the row type. Without it the row would be shown as raw bytes.
void PrintTo(const StatedSizeCase& row, std::ostream* os) {
  *os << row.name;
}

class ReadFileOfUnstatedSize : public ::testing::TestWithParam<StatedSizeCase> {};

// Reads the same path twice, first through the plain stream and then through the reader, and
// compares the results. This works only for files whose content stays the same between the two
// reads, which matters when a row is added.
TEST_P(ReadFileOfUnstatedSize, ReadsWhatItHolds) {
  const StatedSizeCase& c = GetParam();
  struct stat info {};
  // These paths belong to the running system, and a container may lack some of them. That says
  // nothing about the reader, so the case is skipped rather than failed.
  if (::stat(c.path, &info) != 0 || !S_ISREG(info.st_mode)) {
    GTEST_SKIP() << c.path << " is not here";
  }
  const FileReadResult expected = ExpectedRead(c.path, c.maxBytes);
  // Empty and not truncated means there was nothing to read, and the comparison would prove
  // nothing. Empty but truncated is allowed, since the cap may fall inside the first line.
  ASSERT_FALSE(expected.content.empty() && !expected.truncated) << c.path << " holds nothing";
  const FileReadResult read = ReadFileCapped(c.path, c.maxBytes);
  EXPECT_EQ(read.status, FileReadResult::Status::Read) << read.reason;
  EXPECT_EQ(read.truncated, expected.truncated);
  EXPECT_EQ(read.content, expected.content);
}

const StatedSizeCase kStatedSizeCases[] = {
    // The kernel's files say they are empty; the reader must read on past that.
    {"FileLongerThanItsStatedSizeReadInFull", "/proc/self/cmdline", kMaxSettingsFileBytes},
    {"FileLongerThanItsStatedSizeCutAtTheCap", "/proc/self/limits", 64},
    // And these that they are a page long.
    {"FileShorterThanItsStatedSizeReadToItsEnd", "/sys/devices/system/cpu/online",
     kMaxSettingsFileBytes},
};

// The row's name becomes part of the test's name, so it must be unique within its table and made
// of letters, digits and underscores; GoogleTest rejects others. The same holds for the other
// tables below.
INSTANTIATE_TEST_SUITE_P(Files, ReadFileOfUnstatedSize, ::testing::ValuesIn(kStatedSizeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ReplaceFileAtomically, CreatesMissingFoldersAndLeavesNoTemporaryFile) {
  TempConfig config;
  // Neither "a" nor "b" exists yet, so more than one level has to be created.
  const auto file = config.Root() / "a" / "b" / "x.conf";
  const FileWriteResult written = ReplaceFileAtomically(file, "new\n");
  ASSERT_TRUE(written.ok) << written.reason;
  EXPECT_EQ(ReadFile(file), "new\n");
  EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"x.conf"});
}

TEST(ReplaceFileAtomically, KeepsThePermissionsOfTheReplacedFile) {
  TempConfig config;
  const auto file = config.Root() / "x.conf";
  WriteFile(file, "old\n");
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  ASSERT_TRUE(ReplaceFileAtomically(file, "new\n").ok);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries and keeps the permission, set-id
  // and sticky bits.
  EXPECT_EQ(info.st_mode & 07777U, 0600U);
}

TEST(ReplaceFileAtomically, ReplacesTheTargetOfASymbolicLinkAndKeepsTheLink) {
  TempConfig config;
  const auto real = config.Root() / "dotfiles" / "x.conf";
  const auto link = config.Root() / "config" / "x.conf";
  WriteFile(real, "old\n");
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(ReplaceFileAtomically(link, "new\n").ok);
  // is_symlink looks at the link itself. Had the new file been moved over the link's own path, a
  // regular file would be here and the real one would still hold "old\n".
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new\n");
}

// A link may point at a file that is not there yet (a dotfiles folder checked
// out without it): the file is made where the link points, and the link stays.
struct DanglingLinkCase {
  const char* name;
  const char* linkTarget;  // as stored in the link at config/x.conf
  const char* secondLink;  // when set, config/x.conf -> linkTarget is itself a link to this
  const char* made;        // where the file must be made, below the root
};

void PrintTo(const DanglingLinkCase& row, std::ostream* os) {
  *os << row.name;
}

class DanglingLink : public ::testing::TestWithParam<DanglingLinkCase> {};

TEST_P(DanglingLink, IsWrittenThroughAndStays) {
  const DanglingLinkCase& c = GetParam();
  TempConfig config;
  const auto link = config.Root() / "config" / "x.conf";
  std::filesystem::create_directories(config.Root() / "config");
  std::filesystem::create_directories(config.Root() / "dotfiles");
  // The scratch root is known only at run time, so a leading slash in the table means "absolute,
  // below the root". The slash is skipped because joining a path with an absolute one would
  // discard the root: "/dotfiles/x.conf" becomes Root() / "dotfiles/x.conf". Other targets are
  // stored as written, and the system resolves them from the link's folder, config.
  const std::filesystem::path linkTarget = std::string{c.linkTarget}.starts_with('/')
                                               ? config.Root() / (c.linkTarget + 1)
                                               : std::filesystem::path{c.linkTarget};
  std::filesystem::create_symlink(linkTarget, link);
  if (c.secondLink != nullptr) {
    // Makes the middle link, which lies beside the first one: config/x.conf points to middle.conf,
    // and config/middle.conf to ../dotfiles/x.conf. The writer has to follow both before it knows
    // where to create the file.
    std::filesystem::create_symlink(c.secondLink, link.parent_path() / linkTarget);
  }
  const FileWriteResult written = ReplaceFileAtomically(link, "new\n");
  ASSERT_TRUE(written.ok) << written.reason;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(config.Root() / c.made), "new\n");
  // Reading through the link shows that it now resolves to the new file, not merely that some link
  // is still there.
  EXPECT_EQ(ReadFile(link), "new\n");
}

const DanglingLinkCase kDanglingLinkCases[] = {
    {"AbsoluteTarget", "/dotfiles/x.conf", nullptr, "dotfiles/x.conf"},
    {"RelativeTarget", "../dotfiles/x.conf", nullptr, "dotfiles/x.conf"},
    {"TargetInAFolderNotThereYet", "../dotfiles/velmora/x.conf", nullptr,
     "dotfiles/velmora/x.conf"},
    {"TargetBesideTheLink", "real.conf", nullptr, "config/real.conf"},
    {"LinkToALinkThatPointsNowhere", "middle.conf", "../dotfiles/x.conf", "dotfiles/x.conf"},
};

INSTANTIATE_TEST_SUITE_P(Targets, DanglingLink, ::testing::ValuesIn(kDanglingLinkCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ReplaceFileAtomically, LinkLoopFailsAndStays) {
  TempConfig config;
  const auto link = config.Root() / "x.conf";
  // The two links point at each other, so following them never ends at a file. The count of two
  // entries at the end shows that both remain and that no temporary file was added.
  std::filesystem::create_symlink("y.conf", link);
  std::filesystem::create_symlink("x.conf", config.Root() / "y.conf");
  const FileWriteResult written = ReplaceFileAtomically(link, "new\n");
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, "слишком много уровней символических ссылок");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FolderEntries(config.Root()).size(), 2U);
}

// The owner's write permission taken away is the user's lock on the file; it
// holds for root too, whom permissions do not stop.
TEST(ReplaceFileAtomically, FileTheOwnerMayNotWriteIsLeftAlone) {
  TempConfig config;
  const auto file = config.Root() / "dotfiles" / "x.conf";
  const auto link = config.Root() / "x.conf";
  WriteFile(file, "old\n");
  std::filesystem::create_symlink(file, link);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // The same file is tried directly and through the link, because the permission that counts is
  // the one of the file the link leads to.
  for (const auto& path : {file, link}) {
    const FileWriteResult written = ReplaceFileAtomically(path, "new\n");
    EXPECT_FALSE(written.ok) << path;
    EXPECT_EQ(written.reason, "файл защищён от записи") << path;
  }
  EXPECT_EQ(ReadFile(file), "old\n");
  EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"x.conf"});
}

TEST(ReplaceFileAtomically, FolderInPlaceOfTheFileFailsAndStays) {
  TempConfig config;
  const auto file = config.Root() / "x.conf";
  std::filesystem::create_directory(file);
  const FileWriteResult written = ReplaceFileAtomically(file, "new\n");
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, kIsAFolder);
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_EQ(FolderEntries(config.Root()), std::vector<std::string>{"x.conf"});
}

TEST(ReplaceFileAtomically, FolderThatCannotBeCreatedFails) {
  TempConfig config;
  // With a regular file named "plain" in the way, the parent folder can be neither found nor
  // created. That file must survive with its content, not make room for a folder.
  WriteFile(config.Root() / "plain", "x");
  const FileWriteResult written = ReplaceFileAtomically(config.Root() / "plain" / "x.conf", "n");
  EXPECT_FALSE(written.ok);
  EXPECT_FALSE(written.reason.empty());
  EXPECT_EQ(ReadFile(config.Root() / "plain"), "x");
}

// Stands in for a full disk: the file size limit makes a write fail part way
// through, as running out of space does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default SIGXFSZ ends the process when a write crosses the limit. Once it is ignored, the
    // write fails with EFBIG instead, so this has to come before the limit is lowered.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    // Only the soft limit is lowered. The hard limit stays, so a process without privileges may
    // raise the soft one again in the destructor.
    lowered.rlim_cur = bytes;
    // Remembered so that the test can stop when the limit was not accepted, rather than go on with
    // writes that would succeed.
    active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // Undoes the constructor in reverse order: the limit is lifted first, so the signal's default
  // action is not back while writes can still hit the limit.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  [[nodiscard]] bool active() const { return active_; }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
  bool active_ = false;
};

TEST(ReplaceFileAtomically, WriteFailingPartWayLeavesTheOldFileAndNoTemporaryFile) {
  TempConfig config;
  const auto file = config.Root() / "x.conf";
  WriteFile(file, "old\n");
  // Declared outside the block so that the result outlives the limit. The limit covers the whole
  // process, including GoogleTest's own output to a file, so it is lifted before the results are
  // checked.
  FileWriteResult written;
  {
    const FileSizeLimit limit{16};
    ASSERT_TRUE(limit.active());
    // 4096 bytes against a limit of 16: part of the content can reach the disk before a write
    // fails with EFBIG, whose Russian text is expected below. What was written so far must not
    // replace the old file or stay behind.
    written = ReplaceFileAtomically(file, std::string(4096, 'n'));
  }
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, "файл слишком велик");
  EXPECT_EQ(ReadFile(file), "old\n");
  EXPECT_EQ(FolderEntries(config.Root()), std::vector<std::string>{"x.conf"});
}

TEST(ReplaceFileAtomically, UnwritableFolderFails) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root";
  }
  TempConfig config;
  const auto file = config.Root() / "locked" / "x.conf";
  WriteFile(file, "old\n");
  // The file itself stays writable and only its folder is locked, which prevents new entries and
  // renames in it. The save must report this and leave the old content in place.
  ASSERT_EQ(::chmod(file.parent_path().c_str(), 0555), 0);
  const FileWriteResult written = ReplaceFileAtomically(file, "new\n");
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, "не хватает прав доступа");
  EXPECT_EQ(ReadFile(file), "old\n");
}

// ---- Temporary files left by a save that was killed: which the next one removes ----

// A process id that was in use a moment ago and is not any more.
pid_t DeadProcess() {
  // The child leaves through _exit, which skips the exit handlers and does not flush the output
  // buffers copied from the parent, so nothing of the test's output appears twice.
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  // The wait is what frees the id. Until then the ended child is a zombie that still holds it, and
  // a check whether the process exists would find it.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

enum class Leftover { File, Folder, LinkToAFile };

struct LeftoverCase {
  const char* name;
  // The leftover's name beside x.conf, for a dead and a living writer.
  std::string (*fileName)(pid_t dead, pid_t living);
  Leftover kind;
  bool removed;
};

void PrintTo(const LeftoverCase& row, std::ostream* os) {
  *os << row.name;
}

class LeftoverOfAKilledSave : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(LeftoverOfAKilledSave, RemovedByTheNextSaveOnlyWhenItsWriterIsGone) {
  const LeftoverCase& c = GetParam();
  TempConfig config;
  const auto file = config.Root() / "x.conf";
  WriteFile(file, "old\n");
  // The parent process serves as the living writer: it is running during the test and is not the
  // test process itself, which has a row of its own.
  const auto leftover = config.Root() / c.fileName(DeadProcess(), ::getppid());
  const auto linkTarget = config.Root() / "elsewhere";
  switch (c.kind) {
    case Leftover::File:
      WriteFile(leftover, "half a fi");
      break;
    case Leftover::Folder:
      std::filesystem::create_directory(leftover);
      break;
    case Leftover::LinkToAFile:
      // The link leads to a file with known content, so the check at the end can tell whether the
      // save touched what lies behind the link.
      WriteFile(linkTarget, "kept\n");
      std::filesystem::create_symlink(linkTarget, leftover);
      break;
  }

  const FileWriteResult written = ReplaceFileAtomically(file, "new\n");
  ASSERT_TRUE(written.ok) << written.reason;
  EXPECT_EQ(ReadFile(file), "new\n");
  std::error_code ec;
  // symlink_status does not follow links, so a link counts as present in its own right, whatever
  // it points to. A removed leftover yields the type "not found", for which exists is false.
  EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(leftover, ec)), !c.removed)
      << leftover.filename();
  if (c.kind == Leftover::LinkToAFile) {
    EXPECT_EQ(ReadFile(linkTarget), "kept\n");
  }
}

// Builds a name of the form the save's cleanup looks for: TempName("x.conf", 4321, "-1234567-0")
// gives ".x.conf.tmp-4321-1234567-0". Rows pass a changed `rest` or target to get names that come
// close but must not match.
std::string TempName(const std::string& target, pid_t writer, const std::string& rest) {
  return "." + target + ".tmp-" + std::to_string(writer) + rest;
}

// Only the first two rows expect removal. Every other row departs from them in one point, be it
// the writer, the target, the shape of the name or the kind of entry, and must be kept, so a
// loosened condition in the cleanup shows up as one named failure. The id 123456789012345 is
// beyond a 32-bit pid_t and can name no process; cut down to fit, it could pass for another one.
const LeftoverCase kLeftoverCases[] = {
    {"DeadWritersFileRemoved",
     [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-1234567-0"); }, Leftover::File,
     true},
    {"DeadWritersLaterAttemptRemoved",
     [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-1234567-42"); }, Leftover::File,
     true},
    {"LivingWritersFileKept",
     [](pid_t, pid_t living) { return TempName("x.conf", living, "-1234567-0"); }, Leftover::File,
     false},
    {"OwnProcessFileKept",
     [](pid_t, pid_t) { return TempName("x.conf", ::getpid(), "-1234567-0"); }, Leftover::File,
     false},
    {"OtherTargetsFileKept",
     [](pid_t dead, pid_t) { return TempName("y.conf", dead, "-1234567-0"); }, Leftover::File,
     false},
    {"TargetNameWithMoreBeforeItKept",
     [](pid_t dead, pid_t) { return TempName("ax.conf", dead, "-1234567-0"); }, Leftover::File,
     false},
    {"NameWithAnEndingOfItsOwnKept",
     [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-1234567-0.bak"); }, Leftover::File,
     false},
    {"NameWithoutTheTicksKept", [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-0"); },
     Leftover::File, false},
    {"NameWithLettersForTheTicksKept",
     [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-12ab-0"); }, Leftover::File, false},
    {"VisibleNameKept",
     [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-1234567-0").substr(1); },
     Leftover::File, false},
    {"ProcessIdTooLongForOneKept",
     [](pid_t, pid_t) { return std::string(".x.conf.tmp-123456789012345-1-0"); }, Leftover::File,
     false},
    {"FolderOfThatNameKept",
     [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-1234567-0"); }, Leftover::Folder,
     false},
    {"LinkOfThatNameKept", [](pid_t dead, pid_t) { return TempName("x.conf", dead, "-1234567-0"); },
     Leftover::LinkToAFile, false},
};

INSTANTIATE_TEST_SUITE_P(Names, LeftoverOfAKilledSave, ::testing::ValuesIn(kLeftoverCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ReplaceFileAtomically, FailedSaveLeavesTheLeftoversAsTheyAre) {
  TempConfig config;
  const auto file = config.Root() / "x.conf";
  // A folder at the target makes the save fail. The leftover has the same form of name as the row
  // DeadWritersFileRemoved, so a successful save would have removed it; that it survives shows a
  // failed save does no cleanup.
  std::filesystem::create_directory(file);
  const auto leftover = config.Root() / TempName("x.conf", DeadProcess(), "-1234567-0");
  WriteFile(leftover, "half a fi");
  EXPECT_FALSE(ReplaceFileAtomically(file, "new\n").ok);
  EXPECT_EQ(ReadFile(leftover), "half a fi");
}

}  // namespace
}  // namespace velmora
