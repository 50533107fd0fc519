// The SoundFonts the synthesiser has refused, each known by the file it was then: a damaged
// file is read once, not again on every chord, and is tried afresh once it has changed.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

namespace velmora {

class RefusedSoundFonts {
 public:
  // The file as it is now (after following links) is one that was refused.
  [[nodiscard]] bool Refused(const std::filesystem::path& soundFont) const;
  void Remember(const std::filesystem::path& soundFont);

 private:
  // What tells one version of a file from another without reading it: where it lives, its
  // size and when it was last written.
  struct FileIdentity {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileIdentity& other) const;
  };
  static bool Identify(const std::filesystem::path& soundFont, FileIdentity& identity);

  mutable std::mutex lock_;
  std::vector<FileIdentity> refused_;
};

}  // namespace velmora
