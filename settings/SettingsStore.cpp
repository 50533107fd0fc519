#include "settings/SettingsStore.h"

#include <algorithm>

namespace velmora {
namespace {

// "LadCount", "SixSeven" and "VoiceType" are kept in one byte; the rest of the
// stored number is dropped before any check, so 263 strings are 7 strings.
std::uint8_t LowByte(std::int32_t stored) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(stored) & 0xFFU);
}

SaveResult Finish(SettingsRegistry& registry) {
  if (!registry.CloseKey()) {
    return {false, registry.ErrorMessage()};
  }
  return {};
}

}  // namespace

void LoadSettings(SettingsRegistry& registry, Settings& settings) {
  // A first run has no key; every setting keeps its default.
  if (!registry.OpenKey(kSettingsKeyPath, false)) {
    return;
  }

  if (const auto onTop = registry.ReadBool(kUpDown.name)) {
    settings.FirstStringOnTop = *onTop;
  }
  // Only a stored 0 moves the first fret; any other number leaves it where it is.
  if (const auto side = registry.ReadInteger(kLeftRight.name); side == kFirstFretLeftIndex) {
    settings.FirstFretOnLeft = true;
  }
  if (const auto frets = registry.ReadInteger(kLadCount.name)) {
    settings.FretCount = LowByte(*frets);
  }
  settings.FretCount = std::clamp<std::uint8_t>(settings.FretCount, kMinFretCount, kMaxFret);

  if (const auto bass = registry.ReadBool(kBas2Ton.name)) {
    settings.BassOnTonic = *bass;
  }

  // Case counts: "h" is not a letter this program writes, so it falls back to "H".
  if (const auto si = registry.ReadString(kSi.name)) {
    settings.SiLetter = *si == SiLetterText(SiLetter::B) ? SiLetter::B : SiLetter::H;
  }

  if (const auto strings = registry.ReadInteger(kSixSeven.name)) {
    settings.StringCount = LowByte(*strings);
  }
  if (settings.StringCount != 6 && settings.StringCount != 7) {
    settings.StringCount = kSixSeven.byDefault;
  }

  if (const auto autoSound = registry.ReadBool(kAutoSound.name)) {
    settings.AutoSound = *autoSound;
  }
  if (const auto arpeggio = registry.ReadBool(kSoundType.name)) {
    settings.ArpeggioMode = *arpeggio;
  }
  // Any program is taken; the sound menu shows every one but nylon as steel.
  if (const auto voice = registry.ReadInteger(kVoiceType.name)) {
    settings.VoiceProgram = LowByte(*voice);
  }
  if (const auto strip = registry.ReadBool(kShowVoicings.name)) {
    settings.ShowVoicings = *strip;
  }
  // A scale the menu does not offer is read as 100 %.
  if (const auto scale = registry.ReadInteger(kScale.name)) {
    const bool offered =
        std::find(kScalePercents.begin(), kScalePercents.end(), *scale) != kScalePercents.end();
    settings.ScalePercent = offered ? static_cast<std::uint16_t>(*scale) : kScale.byDefault;
  }

  registry.CloseKey();
}

SaveResult SaveFretboardSettings(SettingsRegistry& registry, const Settings& settings,
                                 std::int32_t leftRightIndex) {
  if (!registry.OpenKey(kSettingsKeyPath, true)) {
    return {false, registry.ErrorMessage()};
  }
  registry.WriteString("", kSettingsDefaultValueText);
  registry.WriteBool(kUpDown.name, settings.FirstStringOnTop);
  registry.WriteInteger(kLeftRight.name, leftRightIndex);
  registry.WriteInteger(kLadCount.name, settings.FretCount);
  return Finish(registry);
}

SaveResult SaveFormCloseSettings(SettingsRegistry& registry, const Settings& settings) {
  if (!registry.OpenKey(kSettingsKeyPath, true)) {
    return {false, registry.ErrorMessage()};
  }
  registry.WriteBool(kBas2Ton.name, settings.BassOnTonic);
  registry.WriteString(kSi.name, SiLetterText(settings.SiLetter));
  registry.WriteInteger(kSixSeven.name, settings.StringCount);
  registry.WriteBool(kAutoSound.name, settings.AutoSound);
  registry.WriteBool(kSoundType.name, settings.ArpeggioMode);
  registry.WriteInteger(kVoiceType.name, settings.VoiceProgram);
  return Finish(registry);
}

SaveResult SaveWindowSettings(SettingsRegistry& registry, const Settings& settings) {
  if (!registry.OpenKey(kSettingsKeyPath, true)) {
    return {false, registry.ErrorMessage()};
  }
  registry.WriteBool(kShowVoicings.name, settings.ShowVoicings);
  registry.WriteInteger(kScale.name, settings.ScalePercent);
  return Finish(registry);
}

}  // namespace velmora
