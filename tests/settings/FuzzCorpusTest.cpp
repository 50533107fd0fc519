// The kept fuzzing corpus as regression cases: every file in it holds the
// property the fuzzer checks, and saving over it keeps what the save does not
// set. The named files of the corpus are made here from the program's own save
// code (and damaged copies of what it writes), so that they stay what the
// program really writes; run with VELMORA_REFRESH_FUZZ_CORPUS=1 to rewrite them
// after a change of the file's form. Files that the fuzzer found are kept under
// their hash names beside them and replayed alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsFileProperty.h"
#include "TempConfig.h"
#include "settings/KeyFile.h"
#include "settings/SettingsStore.h"
#include "settings/Utf16.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using testing::RandomBytes;

using testing::EveryValueChanged;
using testing::ReadFile;
using testing::TempConfig;
using testing::WriteFile;

// The path is compiled in through the macro, so the tests read this folder, and a refresh run
// writes into it, whatever directory they are started from.
const std::filesystem::path kCorpus{VELMORA_FUZZ_CORPUS_DIR};
// libFuzzer's -max_len in scripts/fuzz.sh: no input it makes is longer.
constexpr std::uintmax_t kMaxCorpusFileBytes = 8000;
// The bound itself is excluded: 199 files pass, 200 do not.
constexpr std::size_t kMaxCorpusFiles = 200;

// --- How the named corpus files are made ------------------------------------

const Settings kChanged = EveryValueChanged();

// The file the steps leave behind, starting from `before` (none when empty).
template <typename Steps>
std::string SavedFile(Steps steps, std::string_view before = {}) {
  // Declared before the registry, so the folder is destroyed after it.
  const TempConfig config;
  // With nothing in `before` no file is made at all, so the steps start as on a first run and not
  // over an empty file.
  if (!before.empty()) {
    WriteFile(config.KeyFile(), before);
  }
  SettingsRegistry registry{config.Root()};
  steps(registry);
  // The text is read while the registry is still alive, so the steps must have finished their
  // writing by now; nothing done in a destructor could reach the result.
  return ReadFile(config.KeyFile());
}

// The save's result is dropped here and in the makers below, because the text itself is what the
// corpus test compares with the kept file.
std::string FirstRunClose() {
  return SavedFile([](SettingsRegistry& r) { (void)SaveFormCloseSettings(r, Settings{}); });
}
std::string FirstRunDialog() {
  return SavedFile([](SettingsRegistry& r) {
    (void)SaveFretboardSettings(r, Settings{}, kFirstFretRightIndex);
  });
}
// Both saves go through one registry, so the closing save runs over the file that the dialog's
// save has just left.
std::string BothSaves(const Settings& s, std::int32_t leftRight) {
  return SavedFile([&](SettingsRegistry& r) {
    (void)SaveFretboardSettings(r, s, leftRight);
    (void)SaveFormCloseSettings(r, s);
  });
}
std::string FullDefaults() {
  return BothSaves(Settings{}, kFirstFretRightIndex);
}
// Several damaged files below are cut or altered from this text, so a change in what the saves
// write changes those files too, and all of them need a refresh together.
std::string FullChanged() {
  return BothSaves(kChanged, kFirstFretLeftIndex);
}

// A hand-edited file with values of other types and of the user's own, saved
// over by the program: the result holds numbers, texts and kept other data.
std::string EveryType() {
  // The hex and expand_sz data, the one-digit dword:7 and the unclosed text all read as values of
  // another type. Mine is a bare name with proper text, and Count is a proper number, 42.
  const std::string edited =
      "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
      "\"Colour\"=hex:0a,0b,0c\n"
      "\"Path\"=expand_sz:\"%HOME%\"\n"
      "\"LadCount\"=dword:7\n"
      "Mine=sz:\"мой текст\"\n"
      "\"Count\"=dword:0000002a\n"
      "\"Open\"=sz:\"unclosed\n";
  // The closing save comes first here, the other way round from BothSaves, so the dialog's save is
  // the one that runs over the other's result.
  return SavedFile(
      [](SettingsRegistry& r) {
        (void)SaveFormCloseSettings(r, kChanged);
        (void)SaveFretboardSettings(r, kChanged, kFirstFretRightIndex);
      },
      edited);
}

// The six names of the closing save and the three others, UpDown, LeftRight and LadCount. Si is
// normally saved as text, so giving it a number also makes a value of the wrong type.
constexpr std::string_view kNineNames[] = {"UpDown",   "LeftRight", "LadCount",  "Bas2Ton",  "Si",
                                           "SixSeven", "AutoSound", "SoundType", "VoiceType"};

// Every name with the same number, through the accessor that the saves use.
std::string AllNumbers(std::int32_t value) {
  // The names are written one by one between OpenKey and CloseKey, without the Settings structure,
  // so numbers that no Settings would hold can get into the file.
  return SavedFile([value](SettingsRegistry& r) {
    if (r.OpenKey(kSettingsKeyPath, true)) {
      for (const std::string_view name : kNineNames) {
        r.WriteInteger(name, value);
      }
      r.CloseKey();
    }
  });
}
std::string LowExtremes() {
  return AllNumbers(std::numeric_limits<std::int32_t>::min());
}
std::string HighExtremes() {
  return AllNumbers(std::numeric_limits<std::int32_t>::max());
}
// 263 is 256 + 7, or 107 in hex. A reader that narrowed the number to a byte before checking its
// range would take it for 7.
std::string LowBytesInRange() {
  return AllNumbers(263);  // low byte 7: seven strings, seven frets
}

// Texts that need every escape the writer knows, in names and in data.
std::string Escapes() {
  return SavedFile([](SettingsRegistry& r) {
    if (r.OpenKey(kSettingsKeyPath, true)) {
      // The empty name is the key's default value, which the file shows as @ and not as a quoted
      // name.
      r.WriteString("", "");
      // The length is given because the text holds a NUL as its ninth character; built from the
      // literal alone, the string would end after eight and lose both the NUL and the z.
      r.WriteString("Si", std::string("B\"\\\n\r\t\x01\x7f\x00z", 10));
      r.WriteString("Имя", "Сталь и нейлон");
      // The name needs two escapes of its own, for the quote and for the backslash, while its data
      // is a plain number.
      r.WriteInteger("a\"b\\c", 7);
      r.WriteString("tab\tname", "\x1f");
      r.CloseKey();
    }
  });
}

// A registry export in UTF-16, as Windows' registry editor writes it, saved over
// by the program, which keeps its encoding, its line ends and its text form.
std::string RegistryExportUtf16() {
  // FF FE is the little-endian byte-order mark, so the units after it must come low byte first. Of
  // the six values that the closing save stores, only Si is already here, which makes one value to
  // replace and five to add.
  const std::string exported = "\xFF\xFE" + Utf8ToUtf16(
                                                "Windows Registry Editor Version 5.00\r\n"
                                                "\r\n"
                                                "[HKEY_CURRENT_USER\\Software\\Tarvenik\\"
                                                "Velmora]\r\n"
                                                "@=\"Velmora\"\r\n"
                                                "\"LadCount\"=dword:00000007\r\n"
                                                "\"Si\"=\"H\"\r\n"
                                                "\"Mine\"=\"нейлон\"\r\n",
                                                false);
  return SavedFile([](SettingsRegistry& r) { (void)SaveFormCloseSettings(r, kChanged); }, exported);
}

// Keeps the text before the first occurrence of the marker and `shift` bytes more, so a shift
// smaller than the marker's length cuts inside the marker. A text without the marker comes back
// whole.
std::string CutAt(const std::string& text, std::string_view marker, std::ptrdiff_t shift) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) {
    return text;
  }
  return text.substr(0, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + shift));
}

// The first 15 bytes of the marker are "SixSeven"=dwor, so the file ends inside the type word,
// before the colon and the digits.
std::string CutMidNumber() {
  return CutAt(FullChanged(), "\"SixSeven\"=dword:", 15);
}
// Nine bytes keep everything up to the opening quote of the text, so the last line has a text that
// is opened and never closed.
std::string CutMidText() {
  return CutAt(FullChanged(), R"("Si"=sz:"B)", 9);
}
// Three of the marker's four characters stay, \x0, which leaves a hex escape with one digit and no
// closing quote. The marker is the escaped form in the file, not the control character itself.
std::string CutMidEscape() {
  return CutAt(Escapes(), "\\x01", 3);
}
// The file ends at Tarv, inside the key's path, so the header has no closing bracket and no value
// follows it.
std::string CutInHeader() {
  return CutAt(FullChanged(), "Tarvenik", 4);
}
// A file that exists with no bytes in it, which is another case than no file at all.
std::string Empty() {
  return {};
}

// The fixed second argument has to give the same bytes on every run, or the kept file would no
// longer equal what is made here.
std::string BinaryGarbage() {
  return RandomBytes(1024, 20240601);
}
// Garbage in the middle of real lines, as a disk error or a bad copy leaves it.
std::string GarbageInsideLines() {
  std::string text = FullChanged();
  const std::string junk = RandomBytes(7, 7);
  // The step is worked out again after each insertion, from a text that has grown. With 100
  // characters and 7 of junk the junk goes in at 20, 41, 63, 87 and 112; the next place, 139, lies
  // past the 135 characters there are by then.
  for (std::size_t at = text.size() / 5; at < text.size(); at += text.size() / 5) {
    text.insert(at, junk);
  }
  return text;
}
// The letter V stands in the key's path and in the name VoiceType, so the NUL bytes land there. A
// line with a control byte in it reads as no value. The length of the text does not change.
std::string NulInsideValues() {
  std::string text = FullChanged();
  std::replace(text.begin(), text.end(), 'V', '\0');
  return text;
}

// The texts hold digits that would be good numbers if they were converted: "24" is the 0x18 that
// the closing save stores for VoiceType. The other way round, 0x42 is the character code of B,
// given as a number where Si needs text.
std::string WrongTypes() {
  return "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
         "\"UpDown\"=sz:\"1\"\n"
         "\"LeftRight\"=sz:\"0\"\n"
         "\"LadCount\"=sz:\"8\"\n"
         "\"Bas2Ton\"=hex:01\n"
         "\"Si\"=dword:00000042\n"
         "\"SixSeven\"=sz:\"7\"\n"
         "\"AutoSound\"=expand_sz:\"0\"\n"
         "\"SoundType\"=sz:\"1\"\n"
         "\"VoiceType\"=sz:\"24\"\n";
}
// Some numbers have a low byte that looks usable: 0x100 ends in 00, and 0x118, which is 280, ends
// in 0x18, or 24. ffffffff is -1 when read as signed. Si has its letter in the wrong case.
std::string OutOfRange() {
  return "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
         "\"UpDown\"=dword:00000100\n"
         "\"LeftRight\"=dword:ffffffff\n"
         "\"LadCount\"=dword:ffffffff\n"
         "\"Si\"=sz:\"h\"\n"
         "\"SixSeven\"=dword:00000005\n"
         "\"VoiceType\"=dword:00000118\n";
}
// Most lines miss one part of the form: a digit too few or too many, a digit that is not hex, no
// opening quote, no equals sign, no name. The SoundType line is well formed in spite of its blanks
// and tabs, and so is the default value with the empty quoted name.
std::string OddShapes() {
  return "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
         "\"LadCount\"=dword:7\n"
         "\"SixSeven\"=dword:000000007\n"
         "\"VoiceType\"=dword:0000001g\n"
         "\"Si\"=sz:\"B\" trailing\n"
         "\"Bas2Ton\"=sz:B\n"
         "\"AutoSound\"\n"
         "=\n"
         "@\n"
         "@=\n"
         "\"\"=sz:\"default\"\n"
         "\"UpDown\" dword:00000001\n"
         "  \t\"SoundType\"  =\t dword:00000001 \t\n"
         "=dword:00000001\n";
}
// An unknown letter, then hex escapes with one digit, with none and with letters that are not hex.
// In C the backslash takes the closing quote into the text, and in D it does the same to the name,
// so neither is ever closed.
std::string BadEscapes() {
  return "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
         "\"Si\"=sz:\"\\q\"\n"
         "\"A\"=sz:\"\\x1\"\n"
         "\"B\"=sz:\"\\x\"\n"
         "\"C\"=sz:\"end\\\"\n"
         "\"D\\\"=dword:00000001\n"
         "\"E\"=sz:\"\\xzz\"\n";
}
// A lead byte with no continuation, two bytes that never occur in UTF-8, and a whole letter
// followed by half of another. The last line has a byte-order mark in front of it, though it is
// not at the start of the file.
std::string InvalidUtf8() {
  return {
      "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
      "\"Si\"=sz:\"\xc3\"\n"
      "\"\xff\xfe\"=dword:00000001\n"
      "\"SixSeven\"=sz:\"\xd0\xa1\xd0\"\n"
      "\xef\xbb\xbf\"LadCount\"=dword:00000004\n"};
}
// The long text stands between two short, well-formed values, so the reader has to find its way
// past it to reach SixSeven. 6000 characters keep the file below the size limit of the corpus.
std::string HugeLine() {
  return "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n\"LadCount\"=dword:00000004\n"
         "\"Si\"=sz:\"" +
         std::string(6000, 'B') + "\"\n\"SixSeven\"=dword:00000007\n";
}
// One long name in quotes and one bare, with no key header above them; together they stay a little
// over 5000 bytes.
std::string LongName() {
  return "\"" + std::string(3000, 'N') + "\"=dword:00000001\n" + std::string(2000, 'M') +
         "=sz:\"x\"\n";
}
// The program ends its lines with a line feed alone, so each one becomes two characters here and
// the text is built anew instead of altered in place.
std::string WindowsLinesAndBom() {
  std::string text = "\xef\xbb\xbf";
  for (const char c : FullChanged()) {
    if (c == '\n') {
      text += "\r\n";
    } else {
      text.push_back(c);
    }
  }
  return text;
}
std::string OnlyCarriageReturns() {
  std::string text = FullChanged();
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}
// Names match without regard to case and the later line gives the data, so LadCount reads as 9, Si
// as a number and SixSeven as a text, the last two of the wrong type.
std::string DuplicateNames() {
  return "[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"
         "\"LadCount\"=dword:00000004\n"
         "\"ladcount\"=dword:00000009\n"
         "\"SI\"=sz:\"B\"\n"
         "\"Si\"=dword:00000001\n"
         "\"SixSeven\"=dword:00000007\n"
         "\"SIXSEVEN\"=sz:\"7\"\n";
}
// No header and no quotes around the names; one name has blanks around it, one a blank inside and
// one a quote inside.
std::string BareNames() {
  return "LadCount=dword:00000008\n"
         "Si=sz:\"B\"\n"
         "  SixSeven  = dword:00000007\n"
         "Voice Type=dword:00000018\n"
         "a\"b=dword:00000001\n";
}
std::string CommentsOnly() {
  return "; nothing but remarks\n# and another kind\n[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n\n \t\n";
}

// The row holds a function and not its text, so a file is made only when its own test runs, not
// while the tests are being registered.
struct CorpusFile {
  const char* file;
  std::string (*make)();
};

// CTest shows the row by its name.
void PrintTo(const CorpusFile& row, std::ostream* os) {
  *os << row.file;
}

// A new row needs its kept file as well, which a refresh run writes. The part of the name before
// the dot becomes the test's name, so it must be unique.
const CorpusFile kNamedCorpus[] = {
    {"seed-first-run-close.conf", FirstRunClose},
    {"seed-first-run-dialog.conf", FirstRunDialog},
    {"seed-full-defaults.conf", FullDefaults},
    {"seed-full-changed.conf", FullChanged},
    {"seed-every-type.conf", EveryType},
    {"seed-low-extremes.conf", LowExtremes},
    {"seed-high-extremes.conf", HighExtremes},
    {"seed-low-bytes-in-range.conf", LowBytesInRange},
    {"seed-escapes.conf", Escapes},
    {"seed-registry-export-utf16.conf", RegistryExportUtf16},
    {"damaged-cut-mid-number.conf", CutMidNumber},
    {"damaged-cut-mid-text.conf", CutMidText},
    {"damaged-cut-mid-escape.conf", CutMidEscape},
    {"damaged-cut-in-header.conf", CutInHeader},
    {"damaged-empty.conf", Empty},
    {"damaged-binary-garbage.conf", BinaryGarbage},
    {"damaged-garbage-inside-lines.conf", GarbageInsideLines},
    {"damaged-nul-inside-values.conf", NulInsideValues},
    {"damaged-wrong-types.conf", WrongTypes},
    {"damaged-out-of-range.conf", OutOfRange},
    {"damaged-odd-shapes.conf", OddShapes},
    {"damaged-bad-escapes.conf", BadEscapes},
    {"damaged-invalid-utf8.conf", InvalidUtf8},
    {"damaged-huge-line.conf", HugeLine},
    {"damaged-long-names.conf", LongName},
    {"damaged-windows-lines-and-bom.conf", WindowsLinesAndBom},
    {"damaged-only-carriage-returns.conf", OnlyCarriageReturns},
    {"damaged-duplicate-names.conf", DuplicateNames},
    {"damaged-bare-names.conf", BareNames},
    {"damaged-comments-only.conf", CommentsOnly},
};

// Only the exact text 1 asks for a refresh; unset, empty or any other text leaves the kept files
// alone.
bool RefreshRequested() {
  const char* refresh = std::getenv("VELMORA_REFRESH_FUZZ_CORPUS");
  return refresh != nullptr && std::string_view{refresh} == "1";
}

class NamedCorpusFile : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(NamedCorpusFile, IsWhatTheProgramWritesOrItsDamagedCopy) {
  const CorpusFile& c = GetParam();
  const std::filesystem::path path = kCorpus / c.file;
  const std::string made = c.make();
  if (RefreshRequested()) {
    // Written before the checks, so that a refresh run compares the new file and passes, where an
    // ordinary run would report the difference.
    WriteFile(path, made);
  }
  // Stops this test before it tries to read a file that is not there.
  ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path << " is missing";
  EXPECT_EQ(ReadFile(path), made)
      << path << " is not what the program writes now; rerun with VELMORA_REFRESH_FUZZ_CORPUS=1";
  EXPECT_LE(made.size(), kMaxCorpusFileBytes);
}

INSTANTIATE_TEST_SUITE_P(Corpus, NamedCorpusFile, ::testing::ValuesIn(kNamedCorpus),
                         [](const auto& row) {
                           std::string name = row.param.file;
                           // GoogleTest takes only letters, digits and underscores here:
                           // seed-full-changed.conf becomes seed_full_changed. Each file name must
                           // have a dot, since without one the resize would throw.
                           name.resize(name.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// --- Every file of the corpus -------------------------------------------------

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  // Only the folder itself is listed, not its subfolders, and a missing folder throws.
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  // The order in which a directory is listed is unspecified; sorting makes the failures come in
  // the same order on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpus, IsSmallAndHoldsTheNamedFiles) {
  const auto files = CorpusFiles();
  // This compares counts only; that each named file is there under its name is checked by
  // NamedCorpusFile.
  EXPECT_GE(files.size(), std::size(kNamedCorpus));
  EXPECT_LT(files.size(), kMaxCorpusFiles) << "minimise the corpus with libFuzzer's -merge=1";
  for (const auto& file : files) {
    EXPECT_LE(std::filesystem::file_size(file), kMaxCorpusFileBytes) << file;
  }
}

TEST(FuzzCorpus, EveryFileReadsWritesBackAndLoadsInRange) {
  const TempConfig config;
  for (const auto& file : CorpusFiles()) {
    // An empty result means that the property holds; otherwise the text says what broke. All files
    // share one folder, as the inputs of a fuzzing run do.
    EXPECT_EQ(testing::CheckSettingsFileProperty(ReadFile(file), config.Root()), "") << file;
  }
}

// Compares as the reader does, without regard to the case of Latin letters, so that a line named
// si counts as the save's own Si.
bool IsOneOf(std::string_view name, const std::vector<std::string_view>& names) {
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view n) { return SameValueName(n, name); });
}

// Whatever a save does not set stays as it was read, in its order, so that
// saving over a damaged or hand-edited file never loses what could be read.
TEST(FuzzCorpus, SavingOverEveryFileKeepsWhatTheSaveDoesNotSet) {
  // Must list exactly the names that the closing save stores. One missing here would be taken for
  // a kept value, and the comparison would fail wherever the save adds or changes it.
  const std::vector<std::string_view> closeNames = {"Bas2Ton",   "Si",        "SixSeven",
                                                    "AutoSound", "SoundType", "VoiceType"};
  for (const auto& file : CorpusFiles()) {
    // A new folder for each file, so that nothing left by the one before can affect the result.
    const TempConfig config;
    const std::string before = ReadFile(file);
    WriteFile(config.KeyFile(), before);
    SettingsRegistry registry{config.Root()};
    const SaveResult saved = SaveFormCloseSettings(registry, kChanged);
    // A refused save ends the whole test here, so the files after it are not tried.
    ASSERT_TRUE(saved.ok) << file << ": " << saved.message;

    // The save's own names are left out on both sides, because the save may change, add or move
    // them. What remains is compared as a sequence, so a lost, altered or reordered value fails.
    // Lines that are not values do not show up in this comparison.
    std::vector<KeyValue> kept;
    for (const KeyValue& value : ParseKeyFile(before)) {
      if (!IsOneOf(value.name, closeNames)) {
        kept.push_back(value);
      }
    }
    std::vector<KeyValue> keptAfter;
    for (const KeyValue& value : ParseKeyFile(ReadFile(config.KeyFile()))) {
      if (!IsOneOf(value.name, closeNames)) {
        keptAfter.push_back(value);
      }
    }
    EXPECT_EQ(keptAfter, kept) << file;

    // Starts from the defaults, while each field checked below has another value in kChanged, so a
    // value that did not reach the file or was refused on loading shows as a difference.
    Settings loaded;
    LoadSettings(registry, loaded);
    EXPECT_EQ(loaded.BassOnTonic, kChanged.BassOnTonic) << file;
    EXPECT_EQ(loaded.SiLetter, kChanged.SiLetter) << file;
    EXPECT_EQ(loaded.StringCount, kChanged.StringCount) << file;
    EXPECT_EQ(loaded.AutoSound, kChanged.AutoSound) << file;
    EXPECT_EQ(loaded.ArpeggioMode, kChanged.ArpeggioMode) << file;
    EXPECT_EQ(loaded.VoiceProgram, kChanged.VoiceProgram) << file;
  }
}

}  // namespace
}  // namespace velmora
