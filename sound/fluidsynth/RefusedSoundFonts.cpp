/*
 * Remembers refused files by path, device, inode, size and modification time, and compares a
 * file's present identity with that list. The stat call comes before the lock is taken, so a slow
 * disk does not hold up other threads. A file that cannot be examined counts as not refused and is
 * not recorded.
 */
#include "RefusedSoundFonts.h"

#include <sys/stat.h>

#include <algorithm>

namespace velmora {

bool RefusedSoundFonts::FileIdentity::operator==(const FileIdentity& other) const {
  return path == other.path && device == other.device && inode == other.inode &&
         size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec;
}

bool RefusedSoundFonts::Identify(const std::filesystem::path& soundFont, FileIdentity& identity) {
  struct stat status {};
  if (::stat(soundFont.c_str(), &status) != 0) {
    return false;
  }
  // stat follows links, so a link pointed at another file gives a new identity under the same
  // path.
  identity = {soundFont, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
  return true;
}

bool RefusedSoundFonts::Refused(const std::filesystem::path& soundFont) const {
  FileIdentity now;
  if (!Identify(soundFont, now)) {
    return false;
  }
  const std::scoped_lock lock(lock_);
  return std::find(refused_.begin(), refused_.end(), now) != refused_.end();
}

void RefusedSoundFonts::Remember(const std::filesystem::path& soundFont) {
  FileIdentity now;
  if (!Identify(soundFont, now)) {
    return;
  }
  const std::scoped_lock lock(lock_);
  // Only the latest version of each path is worth keeping.
  std::erase_if(refused_, [&now](const FileIdentity& old) { return old.path == now.path; });
  refused_.push_back(now);
}

}  // namespace velmora
