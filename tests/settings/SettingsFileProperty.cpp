#include "SettingsFileProperty.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "settings/ConfigLocation.h"
#include "settings/KeyFile.h"
#include "settings/SettingsStore.h"

namespace velmora::testing {
namespace {

bool WriteWhole(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out.flush());
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CheckRoundTrip(std::string_view content) {
  const std::vector<KeyValue> values = ParseKeyFile(content);
  const std::vector<KeyValue> again = ParseKeyFile(FormatKeyFile(kSettingsKeyPath, values));
  if (again != values) {
    return "writing the values read and reading them again gives other values (" +
           std::to_string(values.size()) + " read, " + std::to_string(again.size()) + " read back)";
  }
  return {};
}

// A save must not touch a line it does not write, so a file read and written
// back with no value changed must come back byte for byte.
std::string CheckUnchangedRewrite(std::string_view content) {
  if (content.empty()) {
    return {};  // nothing to keep: a save over it writes a new file
  }
  if (KeyFileDocument::Parse(content).Serialize(kSettingsKeyPath) != content) {
    return "writing back what was read, with nothing changed, gives other bytes";
  }
  return {};
}

// Values stored over the file read back as stored, and every other value as
// it was: the document-level form of a save, cheap enough for every input.
std::string CheckValuesStoredOver(std::string_view content) {
  const std::vector<KeyValue> stored = {
      {"Bas2Ton", KeyValueType::DWord, 1, {}},
      {"Si", KeyValueType::String, 0, "B"},
      {"", KeyValueType::String, 0, "Velmora"},
      {"New", KeyValueType::DWord, 0xFFFFFFFFU, {}},
  };
  const auto isStored = [&](const KeyValue& value) {
    return std::any_of(stored.begin(), stored.end(),
                       [&](const KeyValue& s) { return SameValueName(s.name, value.name); });
  };
  KeyFileDocument document = KeyFileDocument::Parse(content);
  for (const KeyValue& value : stored) {
    document.Set(value);
  }
  const KeyFileDocument again = KeyFileDocument::Parse(document.Serialize(kSettingsKeyPath));
  for (const KeyValue& value : stored) {
    const KeyValue* read = again.Find(value.name);
    if (read == nullptr || *read != value) {
      return "the value \"" + value.name + "\" stored over the file does not read back";
    }
  }
  std::vector<KeyValue> others = ParseKeyFile(content);
  std::vector<KeyValue> othersAfter = again.Values();
  others.erase(std::remove_if(others.begin(), others.end(), isStored), others.end());
  othersAfter.erase(std::remove_if(othersAfter.begin(), othersAfter.end(), isStored),
                    othersAfter.end());
  if (othersAfter != others) {
    return "storing values over the file changed others (" + std::to_string(others.size()) +
           " before, " + std::to_string(othersAfter.size()) + " after)";
  }
  return {};
}

std::string CheckRange(const Settings& s) {
  if (s.FretCount < kMinFretCount || s.FretCount > kMaxFret) {
    return "FretCount " + std::to_string(s.FretCount) + " is outside 3..10";
  }
  if (s.StringCount != 6 && s.StringCount != 7) {
    return "StringCount " + std::to_string(s.StringCount) + " is neither 6 nor 7";
  }
  if (s.SiLetter != SiLetter::H && s.SiLetter != SiLetter::B) {
    return "SiLetter is neither H nor B";
  }
  return {};
}

std::string CheckLoad(std::string_view content, const std::filesystem::path& configRoot) {
  const std::filesystem::path file = KeyFilePath(configRoot, kSettingsKeyPath);
  if (!WriteWhole(file, content)) {
    return "the scratch file " + file.string() + " could not be written";
  }
  SettingsRegistry registry{configRoot};
  // From the defaults, as at start, and from settings that are all out of range,
  // since the checks must also mend what was there before anything was read.
  Settings fromDefaults;
  LoadSettings(registry, fromDefaults);
  if (auto failure = CheckRange(fromDefaults); !failure.empty()) {
    return "loaded from the defaults: " + failure;
  }
  Settings fromWrong{.FretCount = 0, .StringCount = 0, .VoiceProgram = 255};
  LoadSettings(registry, fromWrong);
  if (auto failure = CheckRange(fromWrong); !failure.empty()) {
    return "loaded over settings out of range: " + failure;
  }
  if (registry.KeyIsOpen()) {
    return "loading left the key open";
  }
  if (ReadWhole(file) != content) {
    return "loading changed the file";
  }
  return {};
}

}  // namespace

std::string CheckSettingsFileProperty(std::string_view content,
                                      const std::filesystem::path& configRoot) {
  if (auto failure = CheckRoundTrip(content); !failure.empty()) {
    return failure;
  }
  if (auto failure = CheckUnchangedRewrite(content); !failure.empty()) {
    return failure;
  }
  if (auto failure = CheckValuesStoredOver(content); !failure.empty()) {
    return failure;
  }
  return CheckLoad(content, configRoot);
}

}  // namespace velmora::testing
