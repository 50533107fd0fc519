// Settings files shaped by hand or by other tools: a save changes only the lines
// of the values it stores and keeps every other line as it stood, in its place;
// a registry export in UTF-16 and its "name"="text" form are read and written
// back in their own form; a file longer than the reader takes, one made
// read-only and one reached through a link that points nowhere yet are never
// replaced by something that loses what they hold or where they are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "TempConfig.h"
#include "settings/SafeFile.h"
#include "settings/SettingsStore.h"

namespace velmora {
namespace {

using testing::EveryValueChanged;
using testing::FolderEntries;
using testing::IdentityOf;
using testing::ReadFile;
using testing::TempConfig;
using testing::WriteFile;

namespace fs = std::filesystem;

// What the closing save stores: every one of its six values away from the default.
const Settings kClosing = EveryValueChanged();

Settings LoadFrom(const fs::path& root) {
  SettingsRegistry registry{root};
  Settings settings;
  LoadSettings(registry, settings);
  return settings;
}

std::string SaveClosingOver(const TempConfig& config, std::string_view before) {
  WriteFile(config.KeyFile(), before);
  SettingsRegistry registry{config.Root()};
  const SaveResult saved = SaveFormCloseSettings(registry, kClosing);
  EXPECT_TRUE(saved.ok) << saved.message;
  return ReadFile(config.KeyFile());
}

// The six lines the closing save writes for kClosing, in its order.
constexpr std::string_view kBas2TonLine = "\"Bas2Ton\"=dword:00000001";
constexpr std::string_view kSiLine = R"("Si"=sz:"B")";
constexpr std::string_view kSixSevenLine = "\"SixSeven\"=dword:00000007";
constexpr std::string_view kRestLines =
    "\"AutoSound\"=dword:00000000\n\"SoundType\"=dword:00000001\n\"VoiceType\"=dword:00000018\n";

TEST(HandShapedFile, ASaveKeepsEveryLineItDoesNotWriteVerbatimAndInPlace) {
  const TempConfig config;
  const std::string nulLine = std::string(R"("Junk"=sz:"a)") + '\0' + "b\"";
  const std::string before =
      "; my notes on these settings\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
      "# for the seven-string\n"
      "  Mine =  sz:\"оставить\"  \n"
      "\"LadCount\"=dword:7\n" +
      nulLine +
      "\n"
      "\"SixSeven\"=dword:00000006\n"
      "\x01\x02 binary junk\n"
      "\"si\"=sz:\"H\"\n"
      "\"Colour\"=hex:0a,0b\n"
      "\n"
      "; the end\n";
  const std::string expected =
      "; my notes on these settings\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
      "# for the seven-string\n"
      "  Mine =  sz:\"оставить\"  \n"
      "\"LadCount\"=dword:7\n" +
      nulLine + "\n" + std::string{kSixSevenLine} +
      "\n"
      "\x01\x02 binary junk\n" +
      std::string{kSiLine} +
      "\n"
      "\"Colour\"=hex:0a,0b\n" +
      std::string{kBas2TonLine} + "\n" + std::string{kRestLines} +
      "\n"
      "; the end\n";
  EXPECT_EQ(SaveClosingOver(config, before), expected);
  const Settings loaded = LoadFrom(config.Root());
  EXPECT_EQ(loaded.StringCount, 7);
  EXPECT_EQ(loaded.SiLetter, SiLetter::B);
  EXPECT_EQ(loaded.FretCount, Settings{}.FretCount) << "dword:7 is not a number of this program";
}

TEST(HandShapedFile, ALaterLineOfAStoredNameGoesSoThatItCannotHideTheNewValue) {
  const TempConfig config;
  const std::string saved = SaveClosingOver(config,
                                            "\"SixSeven\"=dword:00000006\n"
                                            "; between\n"
                                            "\"SIXSEVEN\"=sz:\"6\"\n");
  EXPECT_EQ(saved, std::string{kSixSevenLine} + "\n; between\n" + std::string{kBas2TonLine} + "\n" +
                       std::string{kSiLine} + "\n" + std::string{kRestLines});
  EXPECT_EQ(LoadFrom(config.Root()).StringCount, 7);
}

TEST(HandShapedFile, WindowsLineEndsAndTheByteOrderMarkStay) {
  const TempConfig config;
  const std::string saved = SaveClosingOver(config,
                                            "\xEF\xBB\xBF; edited in Notepad\r\n"
                                            "\"SixSeven\"=dword:00000006\r\n"
                                            "\"Mine\"=dword:00000001\r\n");
  EXPECT_EQ(saved, "\xEF\xBB\xBF; edited in Notepad\r\n" + std::string{kSixSevenLine} +
                       "\r\n\"Mine\"=dword:00000001\r\n" + std::string{kBas2TonLine} + "\r\n" +
                       std::string{kSiLine} +
                       "\r\n\"AutoSound\"=dword:00000000\r\n\"SoundType\"=dword:00000001\r\n"
                       "\"VoiceType\"=dword:00000018\r\n");
}

TEST(HandShapedFile, ALastLineWithoutItsLineEndIsKept) {
  const TempConfig config;
  const std::string saved = SaveClosingOver(config, "; no line end after me");
  EXPECT_EQ(saved, "; no line end after me\n" + std::string{kBas2TonLine} + "\n" +
                       std::string{kSiLine} + "\n" + std::string{kSixSevenLine} + "\n" +
                       std::string{kRestLines});
}

// --- A registry export ------------------------------------------------------------

enum class ByteOrder { Little, Big };

// `text` (ASCII and Cyrillic only) in UTF-16 with its byte-order mark.
std::string Utf16(std::string_view text, ByteOrder order) {
  std::u16string units;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      units.push_back(lead);
      ++i;
    } else {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      units.push_back(static_cast<char16_t>(((lead & 0x1FU) << 6U) | (next & 0x3FU)));
      i += 2;
    }
  }
  std::string bytes;
  for (const char16_t unit : u"\uFEFF" + units) {
    const auto high = static_cast<char>(unit >> 8U);
    const auto low = static_cast<char>(unit & 0xFFU);
    bytes += order == ByteOrder::Little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

constexpr std::string_view kExport =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tarvenik\\Velmora]\r\n"
    "@=\"Velmora\"\r\n"
    "\"LadCount\"=dword:00000007\r\n"
    "\"Si\"=\"H\"\r\n"
    "\"Mine\"=\"нейлон\"\r\n"
    "\r\n";

// What the closing save makes of kExport: the text in the export's own form,
// the new values after the last one, every line in the export's line ends.
constexpr std::string_view kExportSaved =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tarvenik\\Velmora]\r\n"
    "@=\"Velmora\"\r\n"
    "\"LadCount\"=dword:00000007\r\n"
    "\"Si\"=\"B\"\r\n"
    "\"Mine\"=\"нейлон\"\r\n"
    "\"Bas2Ton\"=dword:00000001\r\n"
    "\"SixSeven\"=dword:00000007\r\n"
    "\"AutoSound\"=dword:00000000\r\n"
    "\"SoundType\"=dword:00000001\r\n"
    "\"VoiceType\"=dword:00000018\r\n"
    "\r\n";

class RegistryExport : public ::testing::TestWithParam<ByteOrder> {};

TEST_P(RegistryExport, IsReadAndWrittenBackInItsOwnEncodingAndForm) {
  const TempConfig config;
  WriteFile(config.KeyFile(), Utf16(kExport, GetParam()));
  const Settings loaded = LoadFrom(config.Root());
  EXPECT_EQ(loaded.FretCount, 7);
  EXPECT_EQ(loaded.SiLetter, SiLetter::H);

  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(SaveFormCloseSettings(registry, kClosing).ok);
  EXPECT_EQ(ReadFile(config.KeyFile()), Utf16(kExportSaved, GetParam()));
  const Settings again = LoadFrom(config.Root());
  EXPECT_EQ(again.FretCount, 7);
  EXPECT_EQ(again.SiLetter, SiLetter::B);
  EXPECT_EQ(again.StringCount, 7);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, RegistryExport,
                         ::testing::Values(ByteOrder::Little, ByteOrder::Big), [](const auto& row) {
                           return std::string{row.param == ByteOrder::Little ? "LittleEndian"
                                                                             : "BigEndian"};
                         });

// --- Files a save must leave alone ------------------------------------------------

TEST(HandShapedFile, AFileLongerThanTheReaderTakesIsNotRewritten) {
  const TempConfig config;
  std::string huge = "\"LadCount\"=dword:00000007\n";
  const std::string filler = "; " + std::string(1000, 'x') + "\n";
  while (huge.size() <= kMaxSettingsFileBytes) {
    huge += filler;
  }
  huge += "\"Beyond\"=sz:\"the cap\"\n";
  WriteFile(config.KeyFile(), huge);
  const auto before = IdentityOf(config.KeyFile());

  SettingsRegistry registry{config.Root()};
  const std::string expected = "Не удалось сохранить настройки в файл " +
                               config.KeyFile().string() +
                               ": файл длиннее 1 МиБ, и программа не перезаписывает его, чтобы "
                               "не потерять то, что в нём дальше";
  const SaveResult closing = SaveFormCloseSettings(registry, kClosing);
  EXPECT_FALSE(closing.ok);
  EXPECT_EQ(closing.message, expected);
  const SaveResult dialog = SaveFretboardSettings(registry, kClosing, kFirstFretLeftIndex);
  EXPECT_FALSE(dialog.ok);
  EXPECT_EQ(dialog.message, expected);
  EXPECT_EQ(IdentityOf(config.KeyFile()), before);
  EXPECT_EQ(LoadFrom(config.Root()).FretCount, 7) << "what lies within the cap is still read";
}

struct LockCase {
  const char* name;
  fs::perms mode;
  bool locked;
};

class WriteProtection : public ::testing::TestWithParam<LockCase> {};

// A file whose owner may not write it is the user's way of keeping it as it
// is, and root, whom permissions do not stop, respects it too.
TEST_P(WriteProtection, OfTheOwnerIsTheUsersLock) {
  const LockCase& c = GetParam();
  const TempConfig config;
  WriteFile(config.KeyFile(), "\"SixSeven\"=dword:00000006\n");
  fs::permissions(config.KeyFile(), c.mode);
  const auto before = IdentityOf(config.KeyFile());
  SettingsRegistry registry{config.Root()};
  const SaveResult saved = SaveFormCloseSettings(registry, kClosing);
  if (!c.locked) {
    EXPECT_TRUE(saved.ok) << saved.message;
    return;
  }
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message, "Не удалось сохранить настройки в файл " + config.KeyFile().string() +
                               ": файл защищён от записи");
  EXPECT_EQ(IdentityOf(config.KeyFile()), before);
  EXPECT_EQ(FolderEntries(config.KeyFile().parent_path()),
            std::vector<std::string>{"Velmora.conf"});
}

const LockCase kLockCases[] = {
    {"ReadOnlyForAll", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
     true},
    {"ReadOnlyForTheOwnerAlone", fs::perms::owner_read, true},
    {"WritableForTheGroupButNotTheOwner",
     fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write, true},
    {"WritableForTheOwner", fs::perms::owner_read | fs::perms::owner_write, false},
};

INSTANTIATE_TEST_SUITE_P(Modes, WriteProtection, ::testing::ValuesIn(kLockCases),
                         [](const auto& row) { return std::string{row.param.name}; });

TEST(HandShapedFile, ALinkToAFileNotThereYetIsWrittenThroughAndStays) {
  const TempConfig config;
  const fs::path kept = config.Root() / "dotfiles" / "velmora" / "Velmora.conf";
  fs::create_directories(config.KeyFile().parent_path());
  fs::create_symlink(fs::path{"../dotfiles/velmora/Velmora.conf"}, config.KeyFile());

  SettingsRegistry registry{config.Root()};
  const SaveResult saved = SaveFormCloseSettings(registry, kClosing);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_TRUE(fs::is_symlink(config.KeyFile()));
  EXPECT_TRUE(fs::is_regular_file(kept));
  EXPECT_EQ(LoadFrom(config.Root()).StringCount, 7);
}

}  // namespace
}  // namespace velmora
