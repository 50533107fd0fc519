// The eleven user settings, the values they are stored under, and the routines
// that read them at start and store them: the fretboard three from the fretboard
// dialog, the other eight when the main window closes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Defaults.h"
#include "core/Notes.h"
#include "core/Tuning.h"
#include "settings/SettingsRegistry.h"

namespace velmora {

// The key of all settings, relative to the current user's root.
inline constexpr std::string_view kSettingsKeyPath = "SOFTWARE\\Tarvenik\\Velmora";
// Stored as the key's unnamed default value by the fretboard dialog; nothing reads it.
inline constexpr std::string_view kSettingsDefaultValueText = "Velmora";

// A stored setting: the name of its value in the key, and what the setting
// holds before anything is read, which is also what a first run keeps.
template <typename T>
struct StoredSetting {
  std::string_view name;
  T byDefault;
};

inline constexpr StoredSetting<bool> kUpDown{"UpDown", false};  // string 1 at the bottom
// Stored as the index of the dialog's "Первый лад" group: 0 left, 1 right.
inline constexpr StoredSetting<bool> kLeftRight{"LeftRight", false};  // first fret on the right
inline constexpr StoredSetting<std::uint8_t> kLadCount{"LadCount", kDefaultFretCount};
inline constexpr StoredSetting<bool> kBas2Ton{"Bas2Ton", kDefaultBassOnTonic};
inline constexpr StoredSetting<SiLetter> kSi{"Si", kDefaultSiLetter};
inline constexpr StoredSetting<std::uint8_t> kSixSeven{"SixSeven", kDefaultStringCount};
inline constexpr StoredSetting<bool> kAutoSound{"AutoSound", kDefaultAutoSound};
inline constexpr StoredSetting<bool> kSoundType{"SoundType", false};       // plucked together
inline constexpr StoredSetting<std::uint8_t> kVoiceType{"VoiceType", 25};  // steel strings
// The strip of voicings under the board is shown.
inline constexpr StoredSetting<bool> kShowVoicings{"ShowVoicings", true};
// How large the windows are drawn, in percent: one of kScalePercents, taken at start.
inline constexpr StoredSetting<std::uint16_t> kScale{"Scale", 100};
inline constexpr std::array<std::uint16_t, 4> kScalePercents = {100, 125, 150, 200};

// The values of "Первый лад" as stored in "LeftRight".
inline constexpr std::int32_t kFirstFretLeftIndex = 0;
inline constexpr std::int32_t kFirstFretRightIndex = 1;

struct Settings {
  bool FirstStringOnTop = kUpDown.byDefault;
  bool FirstFretOnLeft = kLeftRight.byDefault;
  std::uint8_t FretCount = kLadCount.byDefault;  // frets shown and searched, 3..10
  bool BassOnTonic = kBas2Ton.byDefault;
  velmora::SiLetter SiLetter = kSi.byDefault;
  std::uint8_t StringCount = kSixSeven.byDefault;    // 6 or 7
  bool AutoSound = kAutoSound.byDefault;             // play after every change
  bool ArpeggioMode = kSoundType.byDefault;          // off: all strings at once
  std::uint8_t VoiceProgram = kVoiceType.byDefault;  // General MIDI: 24 nylon, 25 steel
  bool ShowVoicings = kShowVoicings.byDefault;
  std::uint16_t ScalePercent = kScale.byDefault;  // one of kScalePercents

  friend bool operator==(const Settings&, const Settings&) = default;
};

// What a save reports. When it fails, `message` names the file and the reason
// in Russian, ready to be shown; the settings in memory are never touched.
struct SaveResult {
  bool ok = true;
  std::string message;
};

// Reads every stored setting into `settings` and corrects what is out of range.
// A missing key, a missing value or a value of another type leaves the setting
// as it was; nothing is reported and nothing is written.
void LoadSettings(SettingsRegistry& registry, Settings& settings);

// Stores the key's default value and "UpDown", "LeftRight" and "LadCount".
// `leftRightIndex` is the dialog's "Первый лад" index, stored as it is.
[[nodiscard]] SaveResult SaveFretboardSettings(SettingsRegistry& registry, const Settings& settings,
                                               std::int32_t leftRightIndex);

// Stores "Bas2Ton", "Si", "SixSeven", "AutoSound", "SoundType" and "VoiceType",
// in this order: the part of the main window's closing that keeps the settings.
[[nodiscard]] SaveResult SaveFormCloseSettings(SettingsRegistry& registry,
                                               const Settings& settings);

// Stores "ShowVoicings" and "Scale": what the main window has beyond those six, stored right
// after them when it closes.
[[nodiscard]] SaveResult SaveWindowSettings(SettingsRegistry& registry, const Settings& settings);

}  // namespace velmora
