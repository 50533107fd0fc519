#include "settings/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <system_error>

#include "settings/FileErrorText.h"

namespace velmora {
namespace {

// The least step by which the buffer grows for a file longer than fstat said.
constexpr std::size_t kMinReadBuffer = 4096;
// As many links in a row as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  // Closes now, since on some file systems only close reports a failed write.
  [[nodiscard]] int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Removes the temporary file unless the rename has consumed it.
class TempFileGuard {
 public:
  explicit TempFileGuard(std::filesystem::path path) : path_(std::move(path)) {}
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() {
    if (!path_.empty()) {
      ::unlink(path_.c_str());
    }
  }
  void Release() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

bool WriteAll(int fd, std::string_view data, int& error) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      error = errno;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file whose content is to be replaced: where the chain of symbolic links
// at `path` ends, so that a settings file kept elsewhere and linked in stays
// where it is, and is made there when the link points at nothing yet. No
// result for a chain that loops or cannot be read; `error` then tells why.
std::optional<std::filesystem::path> ResolveTarget(const std::filesystem::path& path, int& error) {
  std::filesystem::path current = path;
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return current;
    }
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
    if (ec) {
      error = ec.value();
      return std::nullopt;
    }
    // A relative link is read from the folder the link lies in.
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  error = ELOOP;
  return std::nullopt;
}

std::string TempPrefixFor(const std::filesystem::path& target) {
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += ".tmp-";
  return prefix;
}

// A name nobody else uses in the target's folder, hidden, so that a file
// manager does not show it during the few moments it exists. The writer's
// process id is part of it, so that a later save can tell a file left by a
// writer that was killed from one that is still being written.
std::filesystem::path TempNameFor(const std::filesystem::path& target, unsigned attempt) {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  auto name = TempPrefixFor(target) + std::to_string(::getpid()) + "-" + std::to_string(ticks) +
              "-" + std::to_string(attempt);
  return target.parent_path() / name;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The writer of a temporary file named by TempNameFor for `target`; none for
// any other name.
std::optional<pid_t> TempFileWriter(std::string_view name, const std::filesystem::path& target) {
  const std::string prefix = TempPrefixFor(target);
  if (!name.starts_with(prefix)) {
    return std::nullopt;
  }
  name.remove_prefix(prefix.size());
  const auto firstDash = name.find('-');
  const auto secondDash = name.find('-', firstDash == std::string_view::npos ? 0 : firstDash + 1);
  if (firstDash == std::string_view::npos || secondDash == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view pid = name.substr(0, firstDash);
  if (!AllDigits(pid) || pid.size() > 9 ||
      !AllDigits(name.substr(firstDash + 1, secondDash - firstDash - 1)) ||
      !AllDigits(name.substr(secondDash + 1))) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Removes the temporary files of `target` whose writers were killed between
// creating them and the rename. Only regular files of that exact name pattern
// go, and only when their process is gone: a save still running in another
// instance of the program (or this one) keeps its file. Best effort: the save
// that calls this has succeeded whatever happens here.
void RemoveTempFilesOfDeadWriters(const std::filesystem::path& target) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path{"."};
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto writer = TempFileWriter(name, target);
    if (!writer || *writer <= 0 || *writer == ::getpid()) {
      continue;
    }
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    if (::kill(*writer, 0) == -1 && errno == ESRCH) {
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace

FileReadResult ReadFileCapped(const std::filesystem::path& path, std::size_t maxBytes) {
  FileReadResult result;
  // O_NONBLOCK: a pipe put in the file's place must not hang the start.
  const UniqueFd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (!fd.valid()) {
    const int error = errno;
    result.status =
        error == ENOENT ? FileReadResult::Status::Missing : FileReadResult::Status::Failed;
    result.reason = FileErrorText(error);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.reason = FileErrorText(errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.reason = FileErrorText(EISDIR);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.reason = kNotARegularFileText;
    return result;
  }

  // One byte more than the file has, so that the end of a file that stays as it
  // is is seen without growing the buffer; one that grows meanwhile is read on,
  // up to the cap, and one that shrinks simply ends sooner.
  const auto statedSize = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
  std::string content(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes, statedSize + 1)),
                      '\0');
  std::size_t filled = 0;
  while (filled < maxBytes) {
    if (filled == content.size()) {
      content.resize(content.size() >= maxBytes / 2
                         ? maxBytes
                         : std::min(maxBytes, std::max(content.size() * 2, kMinReadBuffer)));
    }
    const ssize_t got = ::read(fd.get(), content.data() + filled, content.size() - filled);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      result.reason = FileErrorText(errno);
      return result;
    }
    if (got == 0) {
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  content.resize(filled);
  if (filled == maxBytes) {
    char extra = 0;
    ssize_t more = 0;
    do {
      more = ::read(fd.get(), &extra, 1);
    } while (more < 0 && errno == EINTR);
    if (more > 0) {
      result.truncated = true;
      const std::size_t lastBreak = content.rfind('\n');
      content.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
  }
  result.status = FileReadResult::Status::Read;
  result.content = std::move(content);
  return result;
}

FileWriteResult ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content) {
  FileWriteResult result;
  int linkError = 0;
  const std::optional<std::filesystem::path> resolved = ResolveTarget(path, linkError);
  if (!resolved) {
    result.reason = FileErrorText(linkError);
    return result;
  }
  const std::filesystem::path& target = *resolved;
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path{"."};

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    result.reason = FileErrorText(ec.value());
    return result;
  }
  struct stat old {};
  std::optional<mode_t> oldMode;
  if (::stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) {
      result.reason = FileErrorText(EISDIR);
      return result;
    }
    if (S_ISREG(old.st_mode)) {
      // A file its owner may not write is the user's lock on it, and it holds
      // for root too, whom the permission alone would not stop.
      if ((old.st_mode & S_IWUSR) == 0) {
        result.reason = kWriteProtectedText;
        return result;
      }
      oldMode = old.st_mode & 07777U;
    }
  }

  std::filesystem::path tempPath;
  int fdNumber = -1;
  constexpr unsigned kAttempts = 100;
  for (unsigned attempt = 0; attempt < kAttempts && fdNumber < 0; ++attempt) {
    tempPath = TempNameFor(target, attempt);
    // 0666 lets the user's umask decide, as for any new file.
    fdNumber = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fdNumber < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fdNumber < 0) {
    result.reason = FileErrorText(errno);
    return result;
  }
  UniqueFd fd{fdNumber};
  TempFileGuard guard{tempPath};

  int error = 0;
  if (oldMode && ::fchmod(fd.get(), *oldMode) != 0) {
    result.reason = FileErrorText(errno);
    return result;
  }
  if (!WriteAll(fd.get(), content, error)) {
    result.reason = FileErrorText(error);
    return result;
  }
  if (::fsync(fd.get()) != 0) {
    result.reason = FileErrorText(errno);
    return result;
  }
  if (fd.Close() != 0) {
    result.reason = FileErrorText(errno);
    return result;
  }
  if (::rename(tempPath.c_str(), target.c_str()) != 0) {
    result.reason = FileErrorText(errno);
    return result;
  }
  guard.Release();

  // Makes the rename itself durable. Some file systems cannot sync a folder;
  // the new content is in place all the same, so that is not a failure.
  const UniqueFd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.valid()) {
    ::fsync(dir.get());
  }
  RemoveTempFilesOfDeadWriters(target);
  result.ok = true;
  return result;
}

}  // namespace velmora
