// Settings files shaped by hand or by other tools: a save changes only the lines
// of the values it stores and keeps every other line as it stood, in its place;
// a registry export in UTF-16 and its "name"="text" form are read and written
// back in their own form; a file longer than the reader takes, one made
// read-only and one reached through a link that points nowhere yet are never
// replaced by something that loses what they hold or where they are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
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
using testing::LoadedFrom;
using testing::ReadFile;
using testing::TempConfig;
using testing::WriteFile;

namespace fs = std::filesystem;

// What the closing save stores: every one of its six values away from the default.
const Settings kClosing = EveryValueChanged();

// The six lines the closing save writes for kClosing, in its order.
const std::string kBas2TonLine = "\"Bas2Ton\"=dword:00000001";
const std::string kSiLine = R"("Si"=sz:"B")";
const std::string kSixSevenLine = "\"SixSeven\"=dword:00000007";
const std::string kRestLines =
    "\"AutoSound\"=dword:00000000\n\"SoundType\"=dword:00000001\n\"VoiceType\"=dword:00000018\n";
const std::string kNulLine = std::string(R"("Junk"=sz:"a)") + '\0' + "b\"";

struct SavedOverCase {
  const char* name;
  std::string before;    // the file as the user left it
  std::string expected;  // the file after the closing save
};

void PrintTo(const SavedOverCase& row, std::ostream* os) {
  *os << row.name;
}

class SavedOver : public ::testing::TestWithParam<SavedOverCase> {};

TEST_P(SavedOver, ChangesOnlyTheLinesOfTheValuesItStores) {
  const SavedOverCase& c = GetParam();
  const TempConfig config;
  WriteFile(config.KeyFile(), c.before);
  SettingsRegistry registry{config.Root()};
  const SaveResult saved = SaveFormCloseSettings(registry, kClosing);
  ASSERT_TRUE(saved.ok) << saved.message;
  EXPECT_EQ(ReadFile(config.KeyFile()), c.expected);
  const Settings loaded = LoadedFrom(config.Root());
  EXPECT_EQ(loaded.StringCount, kClosing.StringCount);
  EXPECT_EQ(loaded.SiLetter, kClosing.SiLetter);
  EXPECT_EQ(loaded.VoiceProgram, kClosing.VoiceProgram);
}

const SavedOverCase kSavedOverCases[] = {
    {"EveryLineItDoesNotWriteStaysVerbatimAndInPlace",
     "; my notes on these settings\n"
     "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
     "# for the seven-string\n"
     "  Mine =  sz:\"оставить\"  \n"
     "\"LadCount\"=dword:7\n" +
         kNulLine +
         "\n"
         "\"SixSeven\"=dword:00000006\n"
         "\x01\x02 binary junk\n"
         "\"si\"=sz:\"H\"\n"
         "\"Colour\"=hex:0a,0b\n"
         "\n"
         "; the end\n",
     "; my notes on these settings\n"
     "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
     "# for the seven-string\n"
     "  Mine =  sz:\"оставить\"  \n"
     "\"LadCount\"=dword:7\n" +
         kNulLine + "\n" + kSixSevenLine +
         "\n"
         "\x01\x02 binary junk\n" +
         kSiLine +
         "\n"
         "\"Colour\"=hex:0a,0b\n" +
         kBas2TonLine + "\n" + kRestLines +
         "\n"
         "; the end\n"},
    {"ALaterLineOfAStoredNameGoesSoThatItCannotHideTheNewValue",
     "\"SixSeven\"=dword:00000006\n"
     "; between\n"
     "\"SIXSEVEN\"=sz:\"6\"\n",
     kSixSevenLine + "\n; between\n" + kBas2TonLine + "\n" + kSiLine + "\n" + kRestLines},
    {"WindowsLineEndsAndTheByteOrderMarkStay",
     "\xEF\xBB\xBF; edited in Notepad\r\n"
     "\"SixSeven\"=dword:00000006\r\n"
     "\"Mine\"=dword:00000001\r\n",
     "\xEF\xBB\xBF; edited in Notepad\r\n" + kSixSevenLine + "\r\n\"Mine\"=dword:00000001\r\n" +
         kBas2TonLine + "\r\n" + kSiLine +
         "\r\n\"AutoSound\"=dword:00000000\r\n\"SoundType\"=dword:00000001\r\n"
         "\"VoiceType\"=dword:00000018\r\n"},
    {"ALastLineWithoutItsLineEndIsKept", "; no line end after me",
     "; no line end after me\n" + kBas2TonLine + "\n" + kSiLine + "\n" + kSixSevenLine + "\n" +
         kRestLines},
};

INSTANTIATE_TEST_SUITE_P(Files, SavedOver, ::testing::ValuesIn(kSavedOverCases),
                         [](const auto& row) { return std::string{row.param.name}; });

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
  const Settings loaded = LoadedFrom(config.Root());
  EXPECT_EQ(loaded.FretCount, 7);
  EXPECT_EQ(loaded.SiLetter, SiLetter::H);

  SettingsRegistry registry{config.Root()};
  ASSERT_TRUE(SaveFormCloseSettings(registry, kClosing).ok);
  EXPECT_EQ(ReadFile(config.KeyFile()), Utf16(kExportSaved, GetParam()));
  const Settings again = LoadedFrom(config.Root());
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
  EXPECT_EQ(LoadedFrom(config.Root()).FretCount, 7) << "what lies within the cap is still read";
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
  EXPECT_EQ(LoadedFrom(config.Root()).StringCount, 7);
}

}  // namespace
}  // namespace velmora
