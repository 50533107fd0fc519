// Reading a small file without trusting what lies at its path, and replacing it
// so that a reader, a crash or a full disk only ever leaves the old or the new
// content behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// A settings file has a few hundred bytes; anything longer is read only this far.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20U;

struct FileReadResult {
  enum class Status { Read, Missing, Failed };
  Status status = Status::Failed;
  // Whole lines only when the file was longer than the cap: a line cut at the
  // cap is dropped rather than taken for a shorter value.
  std::string content;
  bool truncated = false;
  std::string reason;  // why the read failed, in Russian for a message; empty otherwise
};

// Missing means nothing is at `path` (a missing folder on the way included).
// A directory, a pipe or a device at `path` is a failure, and reading never
// waits on a pipe.
[[nodiscard]] FileReadResult ReadFileCapped(const std::filesystem::path& path,
                                            std::size_t maxBytes = kMaxSettingsFileBytes);

struct FileWriteResult {
  bool ok = false;
  std::string reason;  // why the write failed, in Russian for a message; empty on success
};

// Writes `content` to a new file beside `path`, flushes it to the disk and
// renames it over `path`, creating missing folders first. A symbolic link at
// `path` is followed to the end of its chain, so the file it points to is
// replaced, or made when it is not there yet, and the link stays. The replaced
// file's permissions carry over; a file its owner may not write is not
// replaced at all. On failure `path` is untouched and no temporary file is
// left behind.
[[nodiscard]] FileWriteResult ReplaceFileAtomically(const std::filesystem::path& path,
                                                    std::string_view content);

}  // namespace velmora
