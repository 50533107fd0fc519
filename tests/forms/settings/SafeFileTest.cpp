// Reading what lies at the settings path without trusting it, and replacing the
// file so that only the old or the new content can ever be seen.
#include "forms/settings/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <system_error>

#include "TempConfig.h"

namespace velmora {
namespace {

using testing::FolderEntries;
using testing::ReadFile;
using testing::TempConfig;
using testing::WriteFile;

// The tests compare this text with the whole reason, so the reason has to be the bare system
// message for the errno, with no path or prefix around it.
std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// A missing file has a status of its own, so a caller can tell it from one that is there but
// cannot be read.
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
  EXPECT_EQ(read.reason, ErrnoText(EISDIR));
}

// The path runs through a plain file, so nothing can exist there, yet this must count as Failed
// with ENOTDIR and not as Missing.
TEST(ReadFileCapped, RegularFileOnTheWayFails) {
  TempConfig config;
  WriteFile(config.Root() / "plain", "x");
  const FileReadResult read = ReadFileCapped(config.Root() / "plain" / "x.conf");
  EXPECT_EQ(read.status, FileReadResult::Status::Failed);
  EXPECT_EQ(read.reason, ErrnoText(ENOTDIR));
}

TEST(ReadFileCapped, PipeInPlaceOfTheFileFailsWithoutWaiting) {
  TempConfig config;
  const auto pipe = config.Root() / "x.conf";
  // The pipe has no writer. A blocking open for reading would wait for one without end, so a
  // regression shows here as a hanging test, not as a failed check.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const FileReadResult read = ReadFileCapped(pipe);
  EXPECT_EQ(read.status, FileReadResult::Status::Failed);
  EXPECT_FALSE(read.reason.empty());
}

TEST(ReadFileCapped, FileWithinTheCapIsReadWhole) {
  TempConfig config;
  WriteFile(config.Root() / "x.conf", "a\nb\nno line end");
  // The content is exactly 15 bytes, so the cap is inclusive: a file as long as the cap is not
  // truncated and keeps its last line although no line break ends it.
  const FileReadResult read = ReadFileCapped(config.Root() / "x.conf", 15);
  EXPECT_EQ(read.status, FileReadResult::Status::Read);
  EXPECT_FALSE(read.truncated);
  EXPECT_EQ(read.content, "a\nb\nno line end");
}

TEST(ReadFileCapped, LongerFileLosesTheLineCutByTheCap) {
  TempConfig config;
  WriteFile(config.Root() / "x.conf", "first\nsecond\nthird\n");
  // The file has 19 bytes. The first 15 end in "th", so the result goes back to the last line
  // break and keeps 13 bytes.
  const FileReadResult read = ReadFileCapped(config.Root() / "x.conf", 15);
  EXPECT_EQ(read.status, FileReadResult::Status::Read);
  EXPECT_TRUE(read.truncated);
  EXPECT_EQ(read.content, "first\nsecond\n");
}

TEST(ReadFileCapped, LongerFileWithoutLineBreakReadsAsEmpty) {
  TempConfig config;
  WriteFile(config.Root() / "x.conf", std::string(100, 'x'));
  // The first 10 bytes hold no line break, so no whole line is left. The status stays Read, and
  // the truncated flag is what tells this from an empty file.
  const FileReadResult read = ReadFileCapped(config.Root() / "x.conf", 10);
  EXPECT_EQ(read.status, FileReadResult::Status::Read);
  EXPECT_TRUE(read.truncated);
  EXPECT_EQ(read.content, "");
}

TEST(ReplaceFileAtomically, CreatesMissingFoldersAndLeavesNoTemporaryFile) {
  TempConfig config;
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
  // A file newly created under a common umask such as 022 would get 0644, so finding 0600
  // afterwards shows that the mode was carried over.
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  ASSERT_TRUE(ReplaceFileAtomically(file, "new\n").ok);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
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
  // Renaming the new file onto the link's own path would turn the link into a regular file and
  // leave the target old. The link has to be resolved first.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new\n");
}

TEST(ReplaceFileAtomically, FolderInPlaceOfTheFileFailsAndStays) {
  TempConfig config;
  const auto file = config.Root() / "x.conf";
  std::filesystem::create_directory(file);
  const FileWriteResult written = ReplaceFileAtomically(file, "new\n");
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, ErrnoText(EISDIR));
  EXPECT_TRUE(std::filesystem::is_directory(file));
  // The listing is taken after the failure, so a temporary file left in this folder would show up
  // as a second entry.
  EXPECT_EQ(FolderEntries(config.Root()), std::vector<std::string>{"x.conf"});
}

TEST(ReplaceFileAtomically, FolderThatCannotBeCreatedFails) {
  TempConfig config;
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
    // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    // The hard limit stays as it was, so the destructor may raise the soft limit again without
    // privileges.
    lowered.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  // A copy would put the old limit back when it is destroyed, while the first object still counts
  // on the lowered one.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    // The handler comes back after the limit, so that no write can meet the lowered limit with the
    // default action in force.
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
  FileWriteResult written;
  {
    // The inner block ends the limit before the checks below, whose own output may go to a file.
    const FileSizeLimit limit{16};
    ASSERT_TRUE(limit.active());
    // The first write may store 16 of the 4096 bytes and report a short count; the error then
    // comes with the next one. A short count must therefore not pass for success.
    written = ReplaceFileAtomically(file, std::string(4096, 'n'));
  }
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, ErrnoText(EFBIG));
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
  // The file itself stays writable; what the folder refuses is a new entry. Overwriting the file
  // in place would succeed here, so the expected EACCES also rules out such a fallback.
  ASSERT_EQ(::chmod(file.parent_path().c_str(), 0555), 0);
  const FileWriteResult written = ReplaceFileAtomically(file, "new\n");
  EXPECT_FALSE(written.ok);
  EXPECT_EQ(written.reason, ErrnoText(EACCES));
  EXPECT_EQ(ReadFile(file), "old\n");
}

}  // namespace
}  // namespace velmora
