// Loading and storing the ten settings through their key file: every value
// name, type, default, conversion and check, and what each save writes.
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TempConfig.h"
#include "settings/KeyFile.h"
#include "settings/SafeFile.h"

namespace velmora {
namespace {

using testing::EveryValueChanged;
using testing::FolderEntries;
using testing::IdentityOf;
using testing::ReadFile;
using testing::TempConfig;
using testing::WriteFile;

// Loads settings from key files with chosen content, and saves settings to compare the values that
// reach the file. Loading is covered mostly by a table that pairs stored lines with the Settings
// they must give, followed by files that are cut, random or too large. Saving is checked by
// parsing the file again, so the order of the values counts as well as their content: a save
// replaces a name where it stands and appends the names it does not find. The last part makes
// saves fail and checks the message and that the old file is still there.
constexpr std::string_view kHeader = "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n";

// Builds a line in the form the reader accepts, with exactly eight hex digits. The cast to 32 bits
// gives negative numbers their stored form: -1 becomes ffffffff and 261 becomes 00000105. Without
// the cast to a fixed width, a negative 64-bit value would not match the %08x format.
std::string DWordLine(std::string_view name, std::int64_t value) {
  std::array<char, 16> hex{};
  std::snprintf(hex.data(), hex.size(), "%08x",
                static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  std::string line = "\"";
  line.append(name).append("\"=dword:").append(hex.data()).append("\n");
  return line;
}

// The text goes in as it is, with no escaping, so this suits only text without quotes, backslashes
// or line breaks.
std::string TextLine(std::string_view name, std::string_view text) {
  std::string line = "\"";
  line.append(name).append("\"=sz:\"").append(text).append("\"\n");
  return line;
}

Settings LoadFrom(const TempConfig& config) {
  return testing::LoadedFrom(config.Root());
}

// Spells out the settings for failure messages, with switches as 0 or 1. A field added to Settings
// belongs here too, or a mismatch in it alone would print two equal texts.
std::string Describe(const Settings& s) {
  return "FirstStringOnTop=" + std::to_string(s.FirstStringOnTop) +
         " FirstFretOnLeft=" + std::to_string(s.FirstFretOnLeft) +
         " FretCount=" + std::to_string(s.FretCount) +
         " BassOnTonic=" + std::to_string(s.BassOnTonic) +
         " Si=" + std::string{SiLetterText(s.SiLetter)} +
         " StringCount=" + std::to_string(s.StringCount) +
         " AutoSound=" + std::to_string(s.AutoSound) +
         " ArpeggioMode=" + std::to_string(s.ArpeggioMode) +
         " VoiceProgram=" + std::to_string(s.VoiceProgram) +
         " ShowVoicings=" + std::to_string(s.ShowVoicings) +
         " ScalePercent=" + std::to_string(s.ScalePercent);
}

// --- Loading ------------------------------------------------------------------

TEST(LoadSettings, FirstRunKeepsEveryDefaultAndWritesNothing) {
  TempConfig config;
  const Settings loaded = LoadFrom(config);
  // The defaults are written out here instead of taken from Settings{}, so a changed default fails
  // this test. ShowVoicings and ScalePercent are not named and so are compared with the defaults
  // of the struct itself.
  const Settings expected{.FirstStringOnTop = false,
                          .FirstFretOnLeft = false,
                          .FretCount = 5,
                          .BassOnTonic = false,
                          .SiLetter = SiLetter::H,
                          .StringCount = 6,
                          .AutoSound = true,
                          .ArpeggioMode = false,
                          .VoiceProgram = 25};
  EXPECT_EQ(loaded, expected) << Describe(loaded);
  // Not even a folder may appear, since a load opens the key without creating it.
  EXPECT_TRUE(FolderEntries(config.Root()).empty());
}

// One row of the loading table. Fields that `expected` does not name keep the defaults of
// Settings, so each row also checks that the stored lines change no other setting.
struct LoadCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores only.
  const char* name;
  std::string stored;  // the key file's lines below its header
  Settings expected;
};

class LoadSettingsTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsTable, GivesTheExpectedSettings) {
  const LoadCase& c = GetParam();
  TempConfig config;
  WriteFile(config.KeyFile(), std::string{kHeader} + c.stored);
  // Taken after the file is written and before the load, so that any rewrite by the load shows up
  // below.
  const auto before = IdentityOf(config.KeyFile());
  const Settings loaded = LoadFrom(config);
  EXPECT_EQ(loaded, c.expected) << "got      " << Describe(loaded) << "\nexpected "
                                << Describe(c.expected) << "\nfrom\n"
                                << c.stored;
  EXPECT_EQ(IdentityOf(config.KeyFile()), before) << "loading rewrote the file";
}

// Each value here leads to a setting that differs from its default, so a value that is not read
// cannot go unnoticed. LeftRight is the reversed one: 0 turns FirstFretOnLeft on. This string must
// stay above the table, because globals of one file are initialized in order and the table copies
// it.
const std::string kAllStored =
    DWordLine("UpDown", 1) + DWordLine("LeftRight", 0) + DWordLine("LadCount", 8) +
    DWordLine("Bas2Ton", 1) + TextLine("Si", "B") + DWordLine("SixSeven", 7) +
    DWordLine("AutoSound", 0) + DWordLine("SoundType", 1) + DWordLine("VoiceType", 24);

// Rows follow a few rules. LadCount, SixSeven and VoiceType keep only their low byte, and any
// range check comes after that: 256 becomes 0 and then 3 frets, -1 becomes 255 and then 10, and
// 261 becomes 5. Switches use the whole number, so 256 is on. LeftRight acts only on exactly 0. Si
// gives B only for exactly "B", and other text gives H. Scale falls back to 100 for a number that
// is not offered. A value of the wrong type is ignored, and of two lines with one name the later
// wins.
const LoadCase kLoadCases[] = {
    {"EmptyKeyKeepsEveryDefault", "", {}},
    {"EveryValueIsRead",
     kAllStored,
     {.FirstStringOnTop = true,
      .FirstFretOnLeft = true,
      .FretCount = 8,
      .BassOnTonic = true,
      .SiLetter = SiLetter::B,
      .StringCount = 7,
      .AutoSound = false,
      .ArpeggioMode = true,
      .VoiceProgram = 24}},
    {"KeyWithoutSixSevenGivesSixStrings",
     DWordLine("LadCount", 7) + TextLine("Si", "B"),
     {.FretCount = 7, .SiLetter = SiLetter::B, .StringCount = 6}},
    {"NamesIgnoreCaseAsInTheRegistry",
     DWordLine("ladcount", 7) + DWordLine("SIXSEVEN", 7),
     {.FretCount = 7, .StringCount = 7}},

    {"UpDownZeroKeepsStringOneAtTheBottom", DWordLine("UpDown", 0), {.FirstStringOnTop = false}},
    {"UpDownOnePutsStringOneOnTop", DWordLine("UpDown", 1), {.FirstStringOnTop = true}},
    {"UpDown256IsOnSinceTheWholeNumberCounts",
     DWordLine("UpDown", 256),
     {.FirstStringOnTop = true}},
    {"UpDownAsTextIsIgnored", TextLine("UpDown", "1"), {.FirstStringOnTop = false}},

    {"LeftRightZeroPutsTheFirstFretLeft", DWordLine("LeftRight", 0), {.FirstFretOnLeft = true}},
    {"LeftRightOneKeepsTheFirstFretRight", DWordLine("LeftRight", 1), {.FirstFretOnLeft = false}},
    {"LeftRightAnyOtherNumberKeepsRight", DWordLine("LeftRight", 5), {.FirstFretOnLeft = false}},
    {"LeftRightMinusOneKeepsRight", DWordLine("LeftRight", -1), {.FirstFretOnLeft = false}},
    {"LeftRight256KeepsRightSinceTheWholeNumberCounts",
     DWordLine("LeftRight", 256),
     {.FirstFretOnLeft = false}},
    {"LeftRightZeroAsTextKeepsRight", TextLine("LeftRight", "0"), {.FirstFretOnLeft = false}},

    {"LadCountZeroGivesThree", DWordLine("LadCount", 0), {.FretCount = 3}},
    {"LadCountTwoGivesThree", DWordLine("LadCount", 2), {.FretCount = 3}},
    {"LadCountThreeStays", DWordLine("LadCount", 3), {.FretCount = 3}},
    {"LadCountTenStays", DWordLine("LadCount", 10), {.FretCount = 10}},
    {"LadCountElevenGivesTen", DWordLine("LadCount", 11), {.FretCount = 10}},
    {"LadCount256GivesThreeFromLowByteZero", DWordLine("LadCount", 256), {.FretCount = 3}},
    {"LadCountMinusOneGivesTenFromLowByte255", DWordLine("LadCount", -1), {.FretCount = 10}},
    {"LadCount261GivesFiveFromLowByte", DWordLine("LadCount", 261), {.FretCount = 5}},
    {"LadCountAsTextIsIgnored", TextLine("LadCount", "8"), {.FretCount = 5}},
    {"LadCountWrittenWithoutTypeIsIgnored", "LadCount=8\n", {.FretCount = 5}},
    {"LadCountWithShortHexIsIgnored", "\"LadCount\"=dword:8\n", {.FretCount = 5}},

    {"Bas2TonOneIsOn", DWordLine("Bas2Ton", 1), {.BassOnTonic = true}},
    {"Bas2TonAnyNonZeroIsOn", DWordLine("Bas2Ton", -2), {.BassOnTonic = true}},
    {"Bas2TonZeroIsOff", DWordLine("Bas2Ton", 0), {.BassOnTonic = false}},
    {"Bas2TonAsTextIsIgnored", TextLine("Bas2Ton", "1"), {.BassOnTonic = false}},

    {"SiBGivesB", TextLine("Si", "B"), {.SiLetter = SiLetter::B}},
    {"SiHGivesH", TextLine("Si", "H"), {.SiLetter = SiLetter::H}},
    {"SiLowerCaseHGivesH", TextLine("Si", "h"), {.SiLetter = SiLetter::H}},
    {"SiLowerCaseBGivesHSinceCaseCounts", TextLine("Si", "b"), {.SiLetter = SiLetter::H}},
    {"SiLongerTextGivesH", TextLine("Si", "BB"), {.SiLetter = SiLetter::H}},
    {"SiWithBlankGivesH", TextLine("Si", "B "), {.SiLetter = SiLetter::H}},
    {"SiEmptyGivesH", TextLine("Si", ""), {.SiLetter = SiLetter::H}},
    {"SiAsNumberIsIgnored", DWordLine("Si", 'B'), {.SiLetter = SiLetter::H}},
    {"SiInTheFormOfARegistryExportGivesB", "\"Si\"=\"B\"\n", {.SiLetter = SiLetter::B}},
    {"SiExpandableTextIsNotAccepted", "\"Si\"=expand_sz:\"B\"\n", {.SiLetter = SiLetter::H}},

    {"SixSevenSevenGivesSeven", DWordLine("SixSeven", 7), {.StringCount = 7}},
    {"SixSevenSixGivesSix", DWordLine("SixSeven", 6), {.StringCount = 6}},
    {"SixSevenFiveGivesSix", DWordLine("SixSeven", 5), {.StringCount = 6}},
    {"SixSevenZeroGivesSix", DWordLine("SixSeven", 0), {.StringCount = 6}},
    {"SixSeven263GivesSevenFromLowByte", DWordLine("SixSeven", 263), {.StringCount = 7}},
    {"SixSeven262GivesSixFromLowByte", DWordLine("SixSeven", 262), {.StringCount = 6}},
    {"SixSevenAsTextIsIgnored", TextLine("SixSeven", "7"), {.StringCount = 6}},

    {"AutoSoundZeroIsOff", DWordLine("AutoSound", 0), {.AutoSound = false}},
    {"AutoSound256IsOn", DWordLine("AutoSound", 256), {.AutoSound = true}},
    {"AutoSoundAsTextIsIgnored", TextLine("AutoSound", "0"), {.AutoSound = true}},

    {"SoundTypeOneIsArpeggio", DWordLine("SoundType", 1), {.ArpeggioMode = true}},
    {"SoundTypeZeroIsTogether", DWordLine("SoundType", 0), {.ArpeggioMode = false}},
    {"SoundTypeAsTextIsIgnored", TextLine("SoundType", "1"), {.ArpeggioMode = false}},

    {"VoiceType24IsNylon", DWordLine("VoiceType", 24), {.VoiceProgram = 24}},
    {"VoiceTypeIsTakenWithoutCheck", DWordLine("VoiceType", 0), {.VoiceProgram = 0}},
    {"VoiceType280KeepsItsLowByte24", DWordLine("VoiceType", 280), {.VoiceProgram = 24}},
    {"VoiceTypeMinusOneKeepsItsLowByte255", DWordLine("VoiceType", -1), {.VoiceProgram = 255}},
    {"VoiceTypeAsTextIsIgnored", TextLine("VoiceType", "24"), {.VoiceProgram = 25}},

    {"ShowVoicingsZeroHidesTheStrip", DWordLine("ShowVoicings", 0), {.ShowVoicings = false}},
    {"ShowVoicings256ShowsIt", DWordLine("ShowVoicings", 256), {.ShowVoicings = true}},
    {"ShowVoicingsAsTextIsIgnored", TextLine("ShowVoicings", "0"), {.ShowVoicings = true}},

    {"Scale150IsKept", DWordLine("Scale", 150), {.ScalePercent = 150}},
    {"Scale200IsKept", DWordLine("Scale", 200), {.ScalePercent = 200}},
    {"ScaleNotOfferedIs100", DWordLine("Scale", 130), {.ScalePercent = 100}},
    {"ScaleNegativeIs100", DWordLine("Scale", -150), {.ScalePercent = 100}},
    {"ScaleAsTextIsIgnored", TextLine("Scale", "150"), {.ScalePercent = 100}},

    {"LaterLineOfANameWins", DWordLine("LadCount", 4) + DWordLine("LadCount", 9), {.FretCount = 9}},
    {"WindowsLineEnds",
     "\"LadCount\"=dword:00000007\r\n\"Si\"=sz:\"B\"\r\n",
     {.FretCount = 7, .SiLetter = SiLetter::B}},
    {"JunkLinesAroundValuesAreSkipped",
     std::string("\x01\x02\x03garbage\n") + DWordLine("SixSeven", 7) + "=\n\"\n@@@\n" +
         std::string("\0\0\0\n", 4) + DWordLine("LadCount", 4) + "\xff\xfe\n",
     {.FretCount = 4, .StringCount = 7}},
    {"ValueCutMidwayIsMissing",
     DWordLine("SixSeven", 7) + "\"LadCount\"=dword:0000",
     {.StringCount = 7}},
    {"TextCutMidwayIsMissing", DWordLine("SixSeven", 7) + R"("Si"=sz:"B)", {.StringCount = 7}},
};

// Uses the row's name in place of the index that GoogleTest would give, so a failing row can be
// found and run by name.
INSTANTIATE_TEST_SUITE_P(StoredValues, LoadSettingsTable, ::testing::ValuesIn(kLoadCases),
                         [](const auto& row) { return std::string{row.param.name}; });

// The file has a header and no values, so 42 and 9 come from the caller alone. The load still
// brings them to 10 and 6, which means its checks cover the whole struct and not just what was
// read.
TEST(LoadSettings, ChecksRunOnValuesNotReadFromTheKey) {
  TempConfig config;
  WriteFile(config.KeyFile(), std::string{kHeader});
  SettingsRegistry registry{config.Root()};
  Settings settings{.FretCount = 42, .StringCount = 9};
  LoadSettings(registry, settings);
  EXPECT_EQ(settings.FretCount, 10);
  EXPECT_EQ(settings.StringCount, 6);
}

// Only a stored 0 sets this field, and no stored number clears it. A load therefore works on top
// of what the caller passes in: to get the stored state, pass a fresh Settings.
TEST(LoadSettings, LeftRightOtherThanZeroLeavesTheOrientationAsItWas) {
  TempConfig config;
  WriteFile(config.KeyFile(), DWordLine("LeftRight", 1));
  SettingsRegistry registry{config.Root()};
  Settings settings{.FirstFretOnLeft = true};
  LoadSettings(registry, settings);
  EXPECT_TRUE(settings.FirstFretOnLeft);
}

// The key cannot be opened, which a load treats like a missing file: the settings stay at their
// defaults and the folder is left alone.
TEST(LoadSettings, FolderInPlaceOfTheFileKeepsEveryDefault) {
  TempConfig config;
  std::filesystem::create_directories(config.KeyFile());
  EXPECT_EQ(LoadFrom(config), Settings{});
  EXPECT_TRUE(std::filesystem::is_directory(config.KeyFile()));
}

// Any prefix of a file must give stored values or defaults, never a third value made from half a
// number. If "dword:0000", cut from "dword:00000008", were taken as 0, LadCount would become 3,
// which is neither the stored 8 nor the default 5.
TEST(LoadSettings, FileCutAnywhereGivesEachSettingItsStoredValueOrItsDefault) {
  TempConfig config;
  const std::string whole = std::string{kHeader} + kAllStored;
  const Settings stored = EveryValueChanged(8);
  const Settings defaults;
  // The upper bound is included, so the loop runs from the empty file to the uncut one.
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    WriteFile(config.KeyFile(), whole.substr(0, cut));
    const Settings s = LoadFrom(config);
    const auto either = [](auto got, auto a, auto b) { return got == a || got == b; };
    EXPECT_TRUE(either(s.FirstStringOnTop, stored.FirstStringOnTop, defaults.FirstStringOnTop) &&
                either(s.FirstFretOnLeft, stored.FirstFretOnLeft, defaults.FirstFretOnLeft) &&
                either(s.FretCount, stored.FretCount, defaults.FretCount) &&
                either(s.BassOnTonic, stored.BassOnTonic, defaults.BassOnTonic) &&
                either(s.SiLetter, stored.SiLetter, defaults.SiLetter) &&
                either(s.StringCount, stored.StringCount, defaults.StringCount) &&
                either(s.AutoSound, stored.AutoSound, defaults.AutoSound) &&
                either(s.ArpeggioMode, stored.ArpeggioMode, defaults.ArpeggioMode) &&
                either(s.VoiceProgram, stored.VoiceProgram, defaults.VoiceProgram))
        << "cut at " << cut << ": " << Describe(s);
  }
  // The loop would also pass if every load gave only defaults. This comparison rules that out, and
  // it proves that `stored` really describes the lines in kAllStored.
  WriteFile(config.KeyFile(), whole);
  EXPECT_EQ(LoadFrom(config), stored);
}

TEST(LoadSettings, BinaryGarbageKeepsTheDefaults) {
  TempConfig config;
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random{20240601};
  // Draws int and converts below, because the standard does not allow char types for this
  // distribution.
  std::uniform_int_distribution<int> byte{0, 255};
  std::string garbage(std::size_t{64} * 1024, '\0');
  for (char& c : garbage) {
    c = static_cast<char>(byte(random));
  }
  WriteFile(config.KeyFile(), garbage);
  const Settings loaded = LoadFrom(config);
  // These bounds must hold for any bytes at all, whether or not some line among them happens to
  // parse, since the checks run after reading.
  EXPECT_EQ(loaded.FretCount >= kMinFretCount && loaded.FretCount <= kMaxFret, true);
  EXPECT_TRUE(loaded.StringCount == 6 || loaded.StringCount == 7);
}

// Puts one value in front of the cap and one behind it. Only the first may take effect.
TEST(LoadSettings, HugeFileIsReadOnlyAsFarAsTheCap) {
  TempConfig config;
  std::string huge = std::string{kHeader} + DWordLine("LadCount", 7);
  const std::string filler = "; " + std::string(1000, 'x') + "\n";
  // Adds comment lines of 1003 bytes until the text is longer than the cap, so the SixSeven line
  // appended afterwards starts beyond it, wherever the cap lies.
  while (huge.size() <= kMaxSettingsFileBytes) {
    huge += filler;
  }
  huge += DWordLine("SixSeven", 7);
  WriteFile(config.KeyFile(), huge);
  const Settings loaded = LoadFrom(config);
  EXPECT_EQ(loaded.FretCount, 7);
  EXPECT_EQ(loaded.StringCount, 6) << "a value beyond the cap was read";
}

TEST(LoadSettings, HugeSingleLineKeepsTheDefaults) {
  TempConfig config;
  // The text never gets its closing quote, neither in the file nor in the part up to the cap. So
  // Si counts as missing and is not read as a very long text.
  WriteFile(config.KeyFile(), R"("Si"=sz:")" + std::string(3 * kMaxSettingsFileBytes, 'B'));
  EXPECT_EQ(LoadFrom(config), Settings{});
}

// --- Saving -------------------------------------------------------------------

std::vector<KeyValue> StoredValues(const TempConfig& config) {
  // The values come back in file order, which lets the tests compare order too. Comments and lines
  // that do not parse are not part of the result.
  return ParseKeyFile(ReadFile(config.KeyFile()));
}

// Expected values are built with the field they do not use left at zero or empty, as the parser
// leaves it, since the comparison covers all fields.
KeyValue DWord(std::string name, std::uint32_t value) {
  return {std::move(name), KeyValueType::DWord, value, {}};
}
KeyValue Text(std::string name, std::string text) {
  return {std::move(name), KeyValueType::String, 0, std::move(text)};
}

// The value with the empty name is the key's default value and is written first. The settings of
// the other saves are missing from the file even though the struct holds them.
TEST(SaveFretboardSettings, WritesExactlyTheDefaultValueAndTheFretboardThree) {
  TempConfig config;
  SettingsRegistry registry{config.Root()};
  const Settings settings{.FirstStringOnTop = true, .FirstFretOnLeft = true, .FretCount = 9};
  const SaveResult saved = SaveFretboardSettings(registry, settings, kFirstFretLeftIndex);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_TRUE(saved.message.empty());
  const std::vector<KeyValue> expected = {Text("", "Velmora"), DWord("UpDown", 1),
                                          DWord("LeftRight", 0), DWord("LadCount", 9)};
  EXPECT_EQ(StoredValues(config), expected);
  // A save opens and closes the key by itself, so callers find the registry closed afterwards.
  EXPECT_FALSE(registry.KeyIsOpen());
}

// The Settings are the same in each round while LeftRight follows the index. So the stored number
// comes from the argument and not from FirstFretOnLeft, and callers must keep the two in step.
// Even -1 is stored unchecked, as ffffffff.
TEST(SaveFretboardSettings, StoresTheDialogIndexAsGiven) {
  for (const std::int32_t index : {kFirstFretLeftIndex, kFirstFretRightIndex, -1}) {
    // A new folder for each round keeps the values of the round before out of the comparison.
    TempConfig config;
    SettingsRegistry registry{config.Root()};
    ASSERT_TRUE(SaveFretboardSettings(registry, Settings{}, index).ok);
    const std::vector<KeyValue> expected = {Text("", "Velmora"), DWord("UpDown", 0),
                                            DWord("LeftRight", static_cast<std::uint32_t>(index)),
                                            DWord("LadCount", 5)};
    EXPECT_EQ(StoredValues(config), expected) << index;
  }
}

// SiLetter is stored as text and the other settings as numbers, with switches as 1 and 0. The
// fretboard values and the default value are not written here.
TEST(SaveFormCloseSettings, WritesExactlyTheSixInTheirOrder) {
  TempConfig config;
  SettingsRegistry registry{config.Root()};
  const Settings settings{.BassOnTonic = true,
                          .SiLetter = SiLetter::B,
                          .StringCount = 7,
                          .AutoSound = false,
                          .ArpeggioMode = true,
                          .VoiceProgram = 24};
  const SaveResult saved = SaveFormCloseSettings(registry, settings);
  ASSERT_TRUE(saved.ok) << saved.message;
  const std::vector<KeyValue> expected = {DWord("Bas2Ton", 1),   Text("Si", "B"),
                                          DWord("SixSeven", 7),  DWord("AutoSound", 0),
                                          DWord("SoundType", 1), DWord("VoiceType", 24)};
  EXPECT_EQ(StoredValues(config), expected);
  EXPECT_FALSE(registry.KeyIsOpen());
}

// The second save finds neither of its names in the file, so both go to the end and the six before
// them stay as they were.
TEST(SaveWindowSettings, WritesTheStripOfVoicingsAfterWhatIsThere) {
  TempConfig config;
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(SaveFormCloseSettings(registry, Settings{}).ok);
  const SaveResult saved =
      SaveWindowSettings(registry, Settings{.ShowVoicings = false, .ScalePercent = 150});
  ASSERT_TRUE(saved.ok) << saved.message;
  const std::vector<KeyValue> expected = {DWord("Bas2Ton", 0),      Text("Si", "H"),
                                          DWord("SixSeven", 6),     DWord("AutoSound", 1),
                                          DWord("SoundType", 0),    DWord("VoiceType", 25),
                                          DWord("ShowVoicings", 0), DWord("Scale", 150)};
  EXPECT_EQ(StoredValues(config), expected);
  // Loading through the same registry object shows that it can be used again after its saves.
  Settings loaded;
  LoadSettings(registry, loaded);
  EXPECT_FALSE(loaded.ShowVoicings);
  EXPECT_EQ(loaded.ScalePercent, 150);
}

// SixSeven stands in the file as text and is replaced in its place by a number. The five names
// that are missing follow at the end, in the order the save writes them. "@" is read as the empty
// name, and the hex value passes through as raw text.
TEST(SaveFormCloseSettings, KeepsTheFretboardValuesAndValuesAUserAdded) {
  TempConfig config;
  WriteFile(config.KeyFile(), std::string{kHeader} + "@=sz:\"Velmora\"\n" + DWordLine("UpDown", 1) +
                                  DWordLine("LeftRight", 0) + TextLine("Mine", "оставить") +
                                  "\"Colour\"=hex:0a,0b\n" + TextLine("SixSeven", "wrong type") +
                                  DWordLine("LadCount", 4));
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(SaveFormCloseSettings(registry, Settings{.StringCount = 7}).ok);
  const std::vector<KeyValue> expected = {Text("", "Velmora"),
                                          DWord("UpDown", 1),
                                          DWord("LeftRight", 0),
                                          Text("Mine", "оставить"),
                                          {"Colour", KeyValueType::Other, 0, "hex:0a,0b"},
                                          DWord("SixSeven", 7),
                                          DWord("LadCount", 4),
                                          DWord("Bas2Ton", 0),
                                          Text("Si", "H"),
                                          DWord("AutoSound", 1),
                                          DWord("SoundType", 0),
                                          DWord("VoiceType", 25)};
  EXPECT_EQ(StoredValues(config), expected);
}

// The mirror of the test above: the file has no default value yet, so that one is appended as
// well, after the user's line and in front of the three fretboard values.
TEST(SaveFretboardSettings, KeepsTheCloseValuesAndValuesAUserAdded) {
  TempConfig config;
  WriteFile(config.KeyFile(), std::string{kHeader} + TextLine("Si", "B") +
                                  DWordLine("SixSeven", 7) + DWordLine("Unknown", 12345));
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(SaveFretboardSettings(registry, Settings{.FretCount = 3}, 1).ok);
  const std::vector<KeyValue> expected = {
      Text("Si", "B"),    DWord("SixSeven", 7),  DWord("Unknown", 12345), Text("", "Velmora"),
      DWord("UpDown", 0), DWord("LeftRight", 1), DWord("LadCount", 3)};
  EXPECT_EQ(StoredValues(config), expected);
}

// Each save writes only its own part, so both are needed for a full round trip. The index passed
// must match FirstFretOnLeft: it is stored as 0, which the load turns back into true. The settings
// that neither save writes are left at their defaults, so the comparison still holds.
TEST(SaveSettings, BothSavesThenALoadGiveBackWhatWasSaved) {
  TempConfig config;
  const Settings settings{.FirstStringOnTop = true,
                          .FirstFretOnLeft = true,
                          .FretCount = 10,
                          .BassOnTonic = true,
                          .SiLetter = SiLetter::B,
                          .StringCount = 7,
                          .AutoSound = false,
                          .ArpeggioMode = true,
                          .VoiceProgram = 24};
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(SaveFretboardSettings(registry, settings, kFirstFretLeftIndex).ok);
  ASSERT_TRUE(SaveFormCloseSettings(registry, settings).ok);
  Settings loaded;
  LoadSettings(registry, loaded);
  EXPECT_EQ(loaded, settings) << Describe(loaded);
  EXPECT_EQ(FolderEntries(config.KeyFile().parent_path()),
            std::vector<std::string>{"Velmora.conf"});
}

// The junk may be all that is left of something the user wants back: it stays,
// and the settings are read from the file all the same.
TEST(SaveSettings, GarbageLinesStayAndTheSettingsReadBack) {
  TempConfig config;
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end: three bytes, a blank, four letters and the line break make 9.
  const std::string junk("\x00\x01\xff junk\n", 9);
  // The last byte has no line end behind it. Values that the save adds must go in ahead of it, or
  // they would be joined to the junk and could not be read back.
  WriteFile(config.KeyFile(), junk + "\"Si\"=sz:\"B\"\n\x7f");
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(SaveFormCloseSettings(registry, Settings{.StringCount = 7}).ok);
  Settings loaded;
  LoadSettings(registry, loaded);
  // The stored "B" is gone because the save wrote the default H over it, which leaves StringCount
  // as the one setting that differs.
  EXPECT_EQ(loaded, (Settings{.StringCount = 7}));
  const std::string content = ReadFile(config.KeyFile());
  EXPECT_TRUE(content.starts_with(junk)) << content;
  EXPECT_TRUE(content.ends_with("\n\x7f")) << content;
}

// One way to make a save fail. `prepare` is a plain function pointer, so the lambdas in the table
// cannot capture anything and get the folder as their argument.
struct FailureCase {
  const char* name;
  bool needsNonRoot;  // permissions do not stop root
  // Prepares the failure; returns the folder that is passed as the config root.
  std::filesystem::path (*prepare)(const TempConfig&);
  std::string_view reason;  // what the message ends with
};

class SaveFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailure, ReportsTheFileAndTheReasonAndKeepsTheOldFile) {
  const FailureCase& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root";
  }
  TempConfig config;
  // The obstacle has to be in place before the snapshots below, since they record the state that
  // the failing saves must leave behind.
  const std::filesystem::path root = c.prepare(config);
  const std::filesystem::path file = root / "Tarvenik" / "Velmora.conf";
  const auto before = IdentityOf(file);
  const auto entriesBefore = FolderEntries(file.parent_path());
  SettingsRegistry registry{root};
  const Settings settings{.StringCount = 7};
  const std::string expected =
      "Не удалось сохранить настройки в файл " + file.string() + ": " + std::string{c.reason};

  const SaveResult closing = SaveFormCloseSettings(registry, settings);
  EXPECT_FALSE(closing.ok);
  EXPECT_EQ(closing.message, expected);
  // The second save uses the same registry after a failure. It must fail with the same full
  // message, so the first attempt may leave nothing behind that changes the next one.
  const SaveResult dialog = SaveFretboardSettings(registry, settings, 1);
  EXPECT_FALSE(dialog.ok);
  EXPECT_EQ(dialog.message, expected);

  EXPECT_FALSE(registry.KeyIsOpen());
  EXPECT_EQ(IdentityOf(file), before);
  EXPECT_EQ(FolderEntries(file.parent_path()), entriesBefore) << "a temporary file was left";
}

// The write-protected row runs for root too, although permission bits would not stop root. So the
// save has to look at the file's mode itself and cannot wait for a write to be refused.
const FailureCase kFailureCases[] = {
    {"ConfigFolderBelowARegularFile", false,
     [](const TempConfig& config) {
       WriteFile(config.Root() / "plain", "x");
       return config.Root() / "plain";
     },
     "часть пути не является папкой"},
    {"FolderInPlaceOfTheFile", false,
     [](const TempConfig& config) {
       std::filesystem::create_directories(config.KeyFile());
       return config.Root();
     },
     "на месте файла папка"},
    {"WriteProtectedFile", false,
     [](const TempConfig& config) {
       WriteFile(config.KeyFile(), std::string{kHeader} + DWordLine("SixSeven", 6));
       // The file can still be read and its folder still takes new files, so nothing but the
       // protection of the file stands in the way of the save.
       std::filesystem::permissions(config.KeyFile(), std::filesystem::perms::owner_read);
       return config.Root();
     },
     "файл защищён от записи"},
    {"UnwritableFolderWithAFile", true,
     [](const TempConfig& config) {
       WriteFile(config.KeyFile(), std::string{kHeader} + DWordLine("SixSeven", 6));
       // Without the write permission the folder takes no new file, but the old one can still be
       // found and read.
       std::filesystem::permissions(
           config.KeyFile().parent_path(),
           std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       return config.Root();
     },
     "не хватает прав доступа"},
    {"UnwritableConfigFolder", true,
     [](const TempConfig& config) {
       // Here the folder below the root does not exist yet, and the save fails because it cannot
       // be created.
       std::filesystem::permissions(
           config.Root(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       return config.Root();
     },
     "не хватает прав доступа"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& row) { return std::string{row.param.name}; });

// A write that fails part way, as on a full disk; the file size limit brings it
// about even for root.
TEST(SaveSettings, WriteFailingPartWayKeepsTheOldFileAndSaysWhy) {
  TempConfig config;
  // The stored 7 differs from the 6 that the failing save would write, so the last check can tell
  // which of the two is in the file.
  const std::string old = std::string{kHeader} + DWordLine("SixSeven", 7);
  WriteFile(config.KeyFile(), old);
  SettingsRegistry registry{config.Root()};

  // By default this signal ends the process when a write goes past the limit. With the signal
  // ignored, the write returns an error that the save can report.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Copying the old limits keeps the hard limit as it was. Only the soft one is lowered, so it can
  // be raised again afterwards without special rights.
  rlimit lowered = previous;
  // The new content keeps the old lines and adds five more values, so it is longer than the old
  // content and the write is bound to hit this limit.
  lowered.rlim_cur = old.size();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  // The limit holds for the whole process, so the result is only kept here and checked once the
  // limit and the handler are restored. A check that returned early in between would leave later
  // tests with the lowered limit.
  const SaveResult saved = SaveFormCloseSettings(registry, Settings{});
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message, "Не удалось сохранить настройки в файл " + config.KeyFile().string() +
                               ": файл слишком велик");
  EXPECT_EQ(ReadFile(config.KeyFile()), old);
  // The partly written file must be gone as well, so only the old key file is left in the folder.
  EXPECT_EQ(FolderEntries(config.KeyFile().parent_path()),
            std::vector<std::string>{"Velmora.conf"});
  EXPECT_EQ(LoadFrom(config).StringCount, 7);
}

}  // namespace
}  // namespace velmora
