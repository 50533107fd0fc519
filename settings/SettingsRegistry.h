// The registry accessor the settings store works through, rooted at the current
// user: open a key, ask what type a value is stored with, read and write
// numbers, switches and texts, close the key again.
//
// On Linux a key is one text file below the XDG configuration folder (see
// ConfigLocation.h and KeyFile.h). Opening a key reads the whole file once;
// writes change the open key in memory, and closing a key that was written to
// replaces the file atomically, with only the lines of the written values
// changed, so every other line, a value this program does not know included,
// survives as it stood. Reading never writes: a key opened and closed without
// a write leaves the file exactly as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/KeyFile.h"

namespace velmora {

enum class RegistryDataType { None, DWord, String, Other };

class SettingsRegistry {
 public:
  // Keys live below DefaultConfigRoot().
  SettingsRegistry();
  // Keys live below `configRoot`; tests give a temporary folder.
  explicit SettingsRegistry(std::filesystem::path configRoot);

  [[nodiscard]] const std::filesystem::path& ConfigRoot() const { return configRoot_; }
  // The file of `keyPath`; empty when the path cannot name one.
  [[nodiscard]] std::filesystem::path KeyFile(std::string_view keyPath) const;

  // Opens the key, closing an open one first without writing it. Without
  // `canCreate` a key whose file is missing or cannot be read does not open.
  // With it a missing key opens empty and is created by CloseKey; a file that is
  // there but cannot be read (no permission, a folder in its place) or not
  // read whole (longer than the reader takes) still fails, since writing over
  // it would lose what it holds. On failure ErrorMessage() tells why.
  [[nodiscard]] bool OpenKey(std::string_view keyPath, bool canCreate);
  [[nodiscard]] bool KeyIsOpen() const { return open_; }

  // Writes the key's file if the key was created or written to since it was
  // opened, then closes the key either way. False when the file could not be
  // written; ErrorMessage() then names the file and the reason, and the file
  // still holds its old content.
  bool CloseKey();

  // A message in the user's language for the last failed OpenKey or CloseKey.
  [[nodiscard]] const std::string& ErrorMessage() const { return errorMessage_; }

  // The value's stored type in the open key; None when it is missing or no key
  // is open. The name "" is the key's unnamed default value; names are compared
  // without regard to the case of ASCII letters.
  [[nodiscard]] RegistryDataType GetDataType(std::string_view name) const;

  // Each read gives a result only for a value stored with the matching type.
  [[nodiscard]] std::optional<std::int32_t> ReadInteger(std::string_view name) const;
  // A switch is a number: on when not 0.
  [[nodiscard]] std::optional<bool> ReadBool(std::string_view name) const;
  [[nodiscard]] std::optional<std::string> ReadString(std::string_view name) const;

  // Writes replace a value of any type under the same name, in its place; a new
  // name goes at the end. Without an open key they do nothing.
  void WriteInteger(std::string_view name, std::int32_t value);
  // Stored as the number 1 or 0.
  void WriteBool(std::string_view name, bool value);
  void WriteString(std::string_view name, std::string_view value);

 private:
  [[nodiscard]] const KeyValue* Find(std::string_view name) const;
  void Store(KeyValue value);

  std::filesystem::path configRoot_;
  bool open_ = false;
  bool changed_ = false;
  std::string keyPath_;
  std::filesystem::path file_;
  KeyFileDocument document_;
  std::string errorMessage_;
};

}  // namespace velmora
