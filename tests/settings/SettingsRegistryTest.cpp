// The registry accessor on its key file: opening with and without creating,
// stored types, reads that never write, writes that keep everything else.
#include "settings/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TempConfig.h"
#include "settings/ConfigLocation.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using testing::FolderEntries;
using testing::IdentityOf;
using testing::ReadFile;
using testing::ScopedEnv;
using testing::TempConfig;
using testing::WriteFile;

// Drives a SettingsRegistry through OpenKey, typed reads or writes and CloseKey against a key file
// planted in a temporary config folder, then checks what is left on disk. Writes are only held in
// memory while the key is open, and CloseKey is the step that puts them in the file, so tests of
// saving look at the file after it. Where nothing may be written, the file's IdentityOf is
// compared before and after. Where something is, the file is parsed again and its values are
// compared in order.
constexpr std::string_view kKey = "SOFTWARE\\Tarvenik\\Velmora";

// The first part of the key drops out in either spelling, the middle part becomes a folder and the
// last one a file name with .conf added.
TEST(KeyFilePath, KeyMapsToOneFileBelowTheConfigFolder) {
  EXPECT_EQ(KeyFilePath("/cfg", kKey), std::filesystem::path("/cfg/Tarvenik/Velmora.conf"));
  EXPECT_EQ(KeyFilePath("/cfg", "Software\\Tarvenik\\Velmora"),
            std::filesystem::path("/cfg/Tarvenik/Velmora.conf"));
}

// An empty path is the refusal. The list holds keys with nothing below the first part, dot parts
// that would resolve to the folder itself or its parent, a slash that would slip in another path
// level, an empty part and a line break.
TEST(KeyFilePath, PathsThatWouldLeaveTheFolderNameNoFile) {
  for (const char* bad : {"", "SOFTWARE\\", "SOFTWARE\\..\\x", "SOFTWARE\\.", "SOFTWARE\\a/b",
                          "SOFTWARE\\\\x", "SOFTWARE\\a\nb"}) {
    EXPECT_TRUE(KeyFilePath("/cfg", bad).empty()) << bad;
  }
}

TEST(DefaultConfigRoot, FollowsXdgConfigHome) {
  const ScopedEnv xdg{"XDG_CONFIG_HOME", "/somewhere/cfg"};
  EXPECT_EQ(DefaultConfigRoot(), std::filesystem::path("/somewhere/cfg"));
}

// A relative path would depend on the working directory, so it counts as not set. HOME is set as
// well, so that the expected path does not depend on who runs the test.
TEST(DefaultConfigRoot, IgnoresARelativeXdgConfigHome) {
  const ScopedEnv xdg{"XDG_CONFIG_HOME", "relative/cfg"};
  const ScopedEnv home{"HOME", "/home/u"};
  EXPECT_EQ(DefaultConfigRoot(), std::filesystem::path("/home/u/.config"));
}

TEST(DefaultConfigRoot, FallsBackToDotConfigInHome) {
  const ScopedEnv xdg{"XDG_CONFIG_HOME", nullptr};
  const ScopedEnv home{"HOME", "/home/u"};
  EXPECT_EQ(DefaultConfigRoot(), std::filesystem::path("/home/u/.config"));
}

TEST(SettingsRegistry, MissingKeyDoesNotOpenAndNothingIsCreated) {
  TempConfig config;
  SettingsRegistry registry{config.Root()};
  EXPECT_FALSE(registry.OpenKey(kKey, false));
  EXPECT_FALSE(registry.KeyIsOpen());
  // Closing when no key was opened counts as success, so a caller may close without checking
  // first.
  EXPECT_TRUE(registry.CloseKey());
  EXPECT_TRUE(FolderEntries(config.Root()).empty());
}

TEST(SettingsRegistry, OpeningWithCreateMakesTheKeyAtClose) {
  TempConfig config;
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, true));
  EXPECT_TRUE(registry.CloseKey());
  EXPECT_TRUE(std::filesystem::is_regular_file(config.KeyFile()));
  // Opening without create succeeds only because the close above left a file. The empty name asks
  // for the key's default value, and None shows that creating the key does not add one.
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(registry.GetDataType(""), RegistryDataType::None);
}

// DWord and String are told apart from each other, and the other forms that parse, here expand_sz
// and hex, are reported as Other rather than as missing. The lookup of "n" finds "N", since names
// ignore case.
TEST(SettingsRegistry, StoredTypesAreReported) {
  TempConfig config;
  WriteFile(config.KeyFile(),
            "\"N\"=dword:00000005\n\"S\"=sz:\"x\"\n\"E\"=expand_sz:\"x\"\n\"B\"=hex:00\n");
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(registry.GetDataType("N"), RegistryDataType::DWord);
  EXPECT_EQ(registry.GetDataType("n"), RegistryDataType::DWord);
  EXPECT_EQ(registry.GetDataType("S"), RegistryDataType::String);
  EXPECT_EQ(registry.GetDataType("E"), RegistryDataType::Other);
  EXPECT_EQ(registry.GetDataType("B"), RegistryDataType::Other);
  EXPECT_EQ(registry.GetDataType("Missing"), RegistryDataType::None);
}

// A read of the wrong type gives nullopt instead of converting, so the text "7" is not a number.
// The 32 bits of ffffffff come back as signed, which makes -1, and any number but zero reads as
// true.
TEST(SettingsRegistry, ReadsAnswerOnlyForTheirOwnType) {
  TempConfig config;
  WriteFile(config.KeyFile(), "\"N\"=dword:ffffffff\n\"Z\"=dword:00000000\n\"S\"=sz:\"7\"\n");
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(registry.ReadInteger("N"), -1);
  EXPECT_EQ(registry.ReadBool("N"), true);
  EXPECT_EQ(registry.ReadBool("Z"), false);
  EXPECT_EQ(registry.ReadString("N"), std::nullopt);
  EXPECT_EQ(registry.ReadString("S"), "7");
  EXPECT_EQ(registry.ReadInteger("S"), std::nullopt);
  EXPECT_EQ(registry.ReadBool("S"), std::nullopt);
  EXPECT_EQ(registry.ReadInteger("Missing"), std::nullopt);
}

TEST(SettingsRegistry, ClosedKeyAnswersNothingAndTakesNoWrites) {
  TempConfig config;
  WriteFile(config.KeyFile(), "\"N\"=dword:00000005\n");
  const auto before = IdentityOf(config.KeyFile());
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_TRUE(registry.CloseKey());
  EXPECT_EQ(registry.ReadInteger("N"), std::nullopt);
  // With the key closed this write is dropped, not queued: the next close has nothing to save and
  // still succeeds, and the file keeps its identity.
  registry.WriteInteger("N", 6);
  EXPECT_TRUE(registry.CloseKey());
  EXPECT_EQ(IdentityOf(config.KeyFile()), before);
}

TEST(SettingsRegistry, ReadingNeverRewritesTheFile) {
  TempConfig config;
  // Junk, comments and a hand-made layout would all be tidied by a rewrite.
  WriteFile(config.KeyFile(),
            "; mine\nLadCount = dword:00000007\n\x01\x02 junk\n\"Si\"=sz:\"B\"\n[Other]\n");
  const auto before = IdentityOf(config.KeyFile());
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  // The name is found without quotes and with blanks around the equals sign, because the value
  // still carries its type and eight digits.
  EXPECT_EQ(registry.ReadInteger("LadCount"), 7);
  EXPECT_EQ(registry.ReadString("Si"), "B");
  EXPECT_TRUE(registry.CloseKey());
  EXPECT_EQ(IdentityOf(config.KeyFile()), before);
}

// A write finds its value regardless of case and type. "ladcount" keeps its place in the file but
// takes the spelling, type and number of the write, while the unknown name "New" goes to the end.
// "dword:5" has too few digits for a number, so it is carried along as raw text of type Other.
TEST(SettingsRegistry, WritesReplaceInPlaceAndKeepEverythingElse) {
  TempConfig config;
  WriteFile(config.KeyFile(),
            "\"Mine\"=sz:\"мой текст\"\n\"ladcount\"=sz:\"wrong type\"\n"
            "\"Colour\"=hex:01,02\n\"Hand\"=dword:5\n");
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, true));
  registry.WriteInteger("LadCount", 7);
  registry.WriteString("New", "x");
  ASSERT_TRUE(registry.CloseKey()) << registry.ErrorMessage();

  const std::vector<KeyValue> expected = {
      {"Mine", KeyValueType::String, 0, "мой текст"},  {"LadCount", KeyValueType::DWord, 7, ""},
      {"Colour", KeyValueType::Other, 0, "hex:01,02"}, {"Hand", KeyValueType::Other, 0, "dword:5"},
      {"New", KeyValueType::String, 0, "x"},
  };
  EXPECT_EQ(ParseKeyFile(ReadFile(config.KeyFile())), expected);
  // A single entry in the folder shows that saving leaves no temporary file beside the key file.
  EXPECT_EQ(FolderEntries(config.KeyFile().parent_path()),
            std::vector<std::string>{"Velmora.conf"});
}

TEST(SettingsRegistry, SwitchesAreStoredAsOneAndZero) {
  TempConfig config;
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, true));
  registry.WriteBool("On", true);
  registry.WriteBool("Off", false);
  ASSERT_TRUE(registry.CloseKey());
  const std::vector<KeyValue> expected = {{"On", KeyValueType::DWord, 1, ""},
                                          {"Off", KeyValueType::DWord, 0, ""}};
  EXPECT_EQ(ParseKeyFile(ReadFile(config.KeyFile())), expected);
}

// Opening again throws away what was written since the first open. Had the first open or the write
// reached the disk, the second open, which may not create, would have found a file and succeeded.
TEST(SettingsRegistry, ReopeningDropsUnclosedWrites) {
  TempConfig config;
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, true));
  registry.WriteInteger("N", 1);
  EXPECT_FALSE(registry.OpenKey(kKey, false));
  EXPECT_FALSE(std::filesystem::exists(config.KeyFile()));
}

TEST(SettingsRegistry, FolderInPlaceOfTheFileOpensOnlyForReadingAsMissing) {
  TempConfig config;
  std::filesystem::create_directories(config.KeyFile());
  SettingsRegistry registry{config.Root()};
  EXPECT_FALSE(registry.OpenKey(kKey, false));
  // Opening to create must fail here already, with a message, since no later close could put a
  // file where the folder is.
  EXPECT_FALSE(registry.OpenKey(kKey, true));
  EXPECT_EQ(registry.ErrorMessage(), "Не удалось сохранить настройки в файл " +
                                         config.KeyFile().string() + ": на месте файла папка");
  EXPECT_TRUE(std::filesystem::is_directory(config.KeyFile()));
}

TEST(SettingsRegistry, UnreadableFileIsNotOverwritten) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root";
  }
  TempConfig config;
  WriteFile(config.KeyFile(), "\"Mine\"=dword:00000001\n");
  // Mode 0200 lets the owner write but not read. Opening must fail, because a save that could not
  // read the old lines would lose them.
  ASSERT_EQ(::chmod(config.KeyFile().c_str(), 0200), 0);
  SettingsRegistry registry{config.Root()};
  EXPECT_FALSE(registry.OpenKey(kKey, true));
  EXPECT_EQ(registry.ErrorMessage(), "Не удалось сохранить настройки в файл " +
                                         config.KeyFile().string() + ": не хватает прав доступа");
  // Reading is allowed again so that the test itself can look at the content.
  ASSERT_EQ(::chmod(config.KeyFile().c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(config.KeyFile()), "\"Mine\"=dword:00000001\n");
}

// The config root lies below a regular file, so its folders can never be created and the open
// fails before there is anything to write.
TEST(SettingsRegistry, ConfigFolderBelowARegularFileCannotBeWritten) {
  TempConfig config;
  WriteFile(config.Root() / "plain", "x");
  SettingsRegistry registry{config.Root() / "plain"};
  EXPECT_FALSE(registry.OpenKey(kKey, true));
  EXPECT_EQ(registry.ErrorMessage(),
            "Не удалось сохранить настройки в файл " +
                (config.Root() / "plain" / "Tarvenik" / "Velmora.conf").string() +
                ": часть пути не является папкой");
}

TEST(SettingsRegistry, FailedCloseNamesTheFileAndTheReason) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root";
  }
  TempConfig config;
  WriteFile(config.KeyFile(), "\"Mine\"=dword:00000001\n");
  // The folder can be searched but takes no new entries, while the file in it stays readable. So
  // the open succeeds and the failure shows only at the close.
  ASSERT_EQ(::chmod(config.KeyFile().parent_path().c_str(), 0555), 0);
  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(registry.OpenKey(kKey, true));
  registry.WriteInteger("N", 1);
  EXPECT_FALSE(registry.CloseKey());
  // A failed close still closes the key, so the caller needs a new open before trying again.
  EXPECT_FALSE(registry.KeyIsOpen());
  EXPECT_EQ(registry.ErrorMessage(), "Не удалось сохранить настройки в файл " +
                                         config.KeyFile().string() + ": не хватает прав доступа");
  EXPECT_EQ(ReadFile(config.KeyFile()), "\"Mine\"=dword:00000001\n");
}

}  // namespace
}  // namespace velmora
