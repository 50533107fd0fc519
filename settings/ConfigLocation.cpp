/*
 * Maps a registry-style key path to a file path by working on the strings alone: no file is opened
 * or created here. KeyFilePath splits the path, checks each part and appends the parts to the root
 * it is given. DefaultConfigRoot supplies a root from the environment, with the account database
 * as the last resort for the home folder.
 */
#include "settings/ConfigLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/KeyFile.h"

namespace velmora {
namespace {

constexpr std::string_view kSoftwarePart = "SOFTWARE";
constexpr std::string_view kKeyFileSuffix = ".conf";

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return home;
  }
  if (const passwd* account = ::getpwuid(::getuid());
      account != nullptr && account->pw_dir != nullptr) {
    return account->pw_dir;
  }
  return {};
}

bool IsUsablePart(std::string_view part) {
  if (part.empty() || part == "." || part == "..") {
    return false;
  }
  // The cast matters where char is signed: a UTF-8 byte such as 0xD0 would be negative there and
  // count as a control character.
  return std::none_of(part.begin(), part.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

std::filesystem::path DefaultConfigRoot() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    return xdg;
  }
  // With no home at all the settings end up below the current folder, which
  // is still better than not starting.
  return HomeFolder() / ".config";
}

std::filesystem::path KeyFilePath(const std::filesystem::path& configRoot,
                                  std::string_view keyPath) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t sep = keyPath.find('\\');
    parts.push_back(keyPath.substr(0, sep));
    if (sep == std::string_view::npos) {
      break;
    }
    keyPath.remove_prefix(sep + 1);
  }
  // A lone "SOFTWARE" is kept, so at least one part is left for parts.back() below.
  if (parts.size() > 1 && SameValueName(parts.front(), kSoftwarePart)) {
    parts.erase(parts.begin());
  }
  // An empty key path splits into one empty part and is refused here.
  if (!std::all_of(parts.begin(), parts.end(), IsUsablePart)) {
    return {};
  }
  std::filesystem::path file = configRoot;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    file /= std::string{parts[i]};
  }
  file /= std::string{parts.back()} + std::string{kKeyFileSuffix};
  return file;
}

}  // namespace velmora
