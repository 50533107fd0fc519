// A throw-away configuration folder per test, so that no test ever sees or
// changes the settings of the user who runs it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace velmora::testing {

// Every stored value away from its default, so that a test sees each one arrive.
inline Settings EveryValueChanged(std::uint8_t fretCount = 10) {
  return {.FirstStringOnTop = true,
          .FirstFretOnLeft = true,
          .FretCount = fretCount,
          .BassOnTonic = true,
          .SiLetter = SiLetter::B,
          .StringCount = 7,
          .AutoSound = false,
          .ArpeggioMode = true,
          .VoiceProgram = 24};
}

// A throw-away configuration root.
class TempConfig {
 public:
  [[nodiscard]] const std::filesystem::path& Root() const { return folder_.Path(); }
  // Where the program's settings key is kept below Root().
  [[nodiscard]] std::filesystem::path KeyFile() const {
    return Root() / "Tarvenik" / "Velmora.conf";
  }

 private:
  TempFolder folder_{"velmora-settings"};
};

// The settings as the program loads them at start from the key below `root`.
inline Settings LoadedFrom(const std::filesystem::path& root) {
  SettingsRegistry registry{root};
  Settings settings;
  LoadSettings(registry, settings);
  return settings;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// What tells a rewritten file from an untouched one, even with equal content.
struct FileIdentity {
  ino_t inode = 0;
  std::int64_t modifiedNs = 0;
  std::string content;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

inline FileIdentity IdentityOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return {};
  }
  return {info.st_ino,
          static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
          S_ISREG(info.st_mode) ? ReadFile(path) : std::string{}};
}

}  // namespace velmora::testing
