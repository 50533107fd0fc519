/*
 * Holds at most one key in memory between OpenKey and CloseKey. OpenKey parses the key's file into
 * document_, the typed reads look values up there through Find, and the writes change it through
 * Store. CloseKey alone writes to disk, and only when changed_ is set. The flag open_ gates both
 * directions, so outside an open key reads find nothing and writes are dropped.
 */
#include "settings/SettingsRegistry.h"

#include "settings/ConfigLocation.h"
#include "settings/FileErrorText.h"
#include "settings/SafeFile.h"

namespace velmora {
namespace {

std::string SaveFailure(const std::filesystem::path& file, std::string_view reason) {
  return "Не удалось сохранить настройки в файл " + file.string() + ": " + std::string{reason};
}

std::string ReadFailure(const std::filesystem::path& file, std::string_view reason) {
  return "Не удалось прочитать настройки из файла " + file.string() + ": " + std::string{reason};
}

}  // namespace

SettingsRegistry::SettingsRegistry() : SettingsRegistry(DefaultConfigRoot()) {}

SettingsRegistry::SettingsRegistry(std::filesystem::path configRoot)
    : configRoot_(std::move(configRoot)) {}

std::filesystem::path SettingsRegistry::KeyFile(std::string_view keyPath) const {
  return KeyFilePath(configRoot_, keyPath);
}

bool SettingsRegistry::OpenKey(std::string_view keyPath, bool canCreate) {
  // Cleared before anything can fail, so a failed open leaves no key open and no values or message
  // of the previous one.
  open_ = false;
  changed_ = false;
  document_ = {};
  errorMessage_.clear();

  file_ = KeyFile(keyPath);
  if (file_.empty()) {
    errorMessage_ = "Недопустимое имя раздела настроек: " + std::string{keyPath};
    return false;
  }
  FileReadResult read = ReadFileCapped(file_);
  switch (read.status) {
    case FileReadResult::Status::Read:
      // Opening without canCreate goes on with the whole lines that were read before the cap.
      if (read.truncated && canCreate) {
        errorMessage_ = SaveFailure(file_, kTooLongToRewriteText);
        return false;
      }
      document_ = KeyFileDocument::Parse(read.content);
      break;
    case FileReadResult::Status::Missing:
      if (!canCreate) {
        errorMessage_ = ReadFailure(file_, read.reason);
        return false;
      }
      // Makes CloseKey write the file even if no value is stored in between; document_ is still
      // without lines, so Serialize starts it with the key's header.
      changed_ = true;  // the key is created, as the registry would at this point
      break;
    case FileReadResult::Status::Failed:
      errorMessage_ = canCreate ? SaveFailure(file_, read.reason) : ReadFailure(file_, read.reason);
      return false;
  }
  keyPath_ = keyPath;
  open_ = true;
  return true;
}

bool SettingsRegistry::CloseKey() {
  if (!open_) {
    return true;
  }
  // Closed before the write is tried, so after a failed save the pending values are gone and the
  // caller must open the key and store them again.
  open_ = false;
  errorMessage_.clear();
  bool ok = true;
  if (changed_) {
    const FileWriteResult written = ReplaceFileAtomically(file_, document_.Serialize(keyPath_));
    if (!written.ok) {
      errorMessage_ = SaveFailure(file_, written.reason);
      ok = false;
    }
  }
  changed_ = false;
  document_ = {};
  return ok;
}

const KeyValue* SettingsRegistry::Find(std::string_view name) const {
  return open_ ? document_.Find(name) : nullptr;
}

RegistryDataType SettingsRegistry::GetDataType(std::string_view name) const {
  const KeyValue* value = Find(name);
  if (value == nullptr) {
    return RegistryDataType::None;
  }
  switch (value->type) {
    case KeyValueType::DWord:
      return RegistryDataType::DWord;
    case KeyValueType::String:
      return RegistryDataType::String;
    case KeyValueType::Other:
      break;
  }
  return RegistryDataType::Other;
}

std::optional<std::int32_t> SettingsRegistry::ReadInteger(std::string_view name) const {
  const KeyValue* value = Find(name);
  if (value == nullptr || value->type != KeyValueType::DWord) {
    return std::nullopt;
  }
  // Undoes the cast in WriteInteger: -1 is stored as ffffffff and comes back as -1.
  return static_cast<std::int32_t>(value->dword);
}

std::optional<bool> SettingsRegistry::ReadBool(std::string_view name) const {
  // Going through ReadInteger means a stored 2 reads as true, while the text "1" gives no result.
  const auto number = ReadInteger(name);
  if (!number) {
    return std::nullopt;
  }
  return *number != 0;
}

std::optional<std::string> SettingsRegistry::ReadString(std::string_view name) const {
  const KeyValue* value = Find(name);
  if (value == nullptr || value->type != KeyValueType::String) {
    return std::nullopt;
  }
  return value->text;
}

void SettingsRegistry::Store(KeyValue value) {
  if (!open_) {
    return;
  }
  // Set without comparing old and new data, so storing an equal value still rewrites the file on
  // close.
  changed_ = true;
  document_.Set(std::move(value));
}

void SettingsRegistry::WriteInteger(std::string_view name, std::int32_t value) {
  Store({std::string{name}, KeyValueType::DWord, static_cast<std::uint32_t>(value), {}});
}

void SettingsRegistry::WriteBool(std::string_view name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

void SettingsRegistry::WriteString(std::string_view name, std::string_view value) {
  Store({std::string{name}, KeyValueType::String, 0, std::string{value}});
}

}  // namespace velmora
