#include "forms/settings/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

namespace velmora {
namespace {

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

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

// The file whose content is to be replaced: the target of a symbolic link, so
// that a settings file kept elsewhere and linked in stays where it is.
std::filesystem::path ResolveTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    auto target = std::filesystem::weakly_canonical(path, ec);
    if (!ec) {
      return target;
    }
  }
  return path;
}

// A name nobody else uses in the target's folder, hidden, so that a file
// manager does not show it during the few moments it exists.
std::filesystem::path TempNameFor(const std::filesystem::path& target, unsigned attempt) {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  auto name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
              std::to_string(ticks) + "-" + std::to_string(attempt);
  return target.parent_path() / name;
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
    result.reason = ErrnoText(error);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.reason = ErrnoText(errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.reason = ErrnoText(EISDIR);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.reason = "на этом месте не обычный файл";
    return result;
  }

  std::string content(maxBytes, '\0');
  std::size_t filled = 0;
  while (filled < maxBytes) {
    const ssize_t got = ::read(fd.get(), content.data() + filled, maxBytes - filled);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      result.reason = ErrnoText(errno);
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
  const std::filesystem::path target = ResolveTarget(path);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path{"."};

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    result.reason = ec.message();
    return result;
  }
  struct stat old {};
  std::optional<mode_t> oldMode;
  if (::stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) {
      result.reason = ErrnoText(EISDIR);
      return result;
    }
    if (S_ISREG(old.st_mode)) {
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
    result.reason = ErrnoText(errno);
    return result;
  }
  UniqueFd fd{fdNumber};
  TempFileGuard guard{tempPath};

  int error = 0;
  if (oldMode && ::fchmod(fd.get(), *oldMode) != 0) {
    result.reason = ErrnoText(errno);
    return result;
  }
  if (!WriteAll(fd.get(), content, error)) {
    result.reason = ErrnoText(error);
    return result;
  }
  if (::fsync(fd.get()) != 0) {
    result.reason = ErrnoText(errno);
    return result;
  }
  if (fd.Close() != 0) {
    result.reason = ErrnoText(errno);
    return result;
  }
  if (::rename(tempPath.c_str(), target.c_str()) != 0) {
    result.reason = ErrnoText(errno);
    return result;
  }
  guard.Release();

  // Makes the rename itself durable. Some file systems cannot sync a folder;
  // the new content is in place all the same, so that is not a failure.
  const UniqueFd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.valid()) {
    ::fsync(dir.get());
  }
  result.ok = true;
  return result;
}

}  // namespace velmora
