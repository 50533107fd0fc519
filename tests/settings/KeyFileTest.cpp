// The text form of a settings key: what each kind of line reads as, and that
// whatever is written reads back as the same values.
#include "settings/KeyFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The members go by position: name, type, number, text. A number leaves the text empty.
KeyValue DWord(std::string name, std::uint32_t value) {
  return {std::move(name), KeyValueType::DWord, value, {}};
}
// A text leaves the number at zero, and `text` is the data after its escapes are resolved, not as
// the file spells it.
KeyValue Text(std::string name, std::string text) {
  return {std::move(name), KeyValueType::String, 0, std::move(text)};
}
// `raw` is everything after the equals sign as it stands in the file, type word included, such as
// dword:7. Nothing in it is unescaped, which is what lets a save put it back unchanged.
KeyValue Other(std::string name, std::string raw) {
  return {std::move(name), KeyValueType::Other, 0, std::move(raw)};
}

// A row has one of three outcomes: a number or text, a value of another type that keeps its raw
// data, or no value at all. The last two differ in that only the former appears among the parsed
// values.
struct LineCase {
  const char* name;
  std::string line;
  std::optional<KeyValue> expected;  // nullopt: the line is not a value
};

class KeyFileLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(KeyFileLine, ReadsAs) {
  const LineCase& c = GetParam();
  const std::vector<KeyValue> values = ParseKeyFile(c.line);
  if (!c.expected) {
    EXPECT_TRUE(values.empty()) << "read a value from " << c.line;
    // There is no first value to compare in this case; the assertion below guards the same access
    // for the rows that expect one.
    return;
  }
  ASSERT_EQ(values.size(), 1U) << c.line;
  EXPECT_EQ(values[0], *c.expected);
}

// Each line is parsed as a whole file, some with a line end and some without, so both must read
// alike. A number takes exactly eight hex digits in either case. Damage after the equals sign
// gives another type, while damage to the name, a missing equals sign or a control byte gives no
// value. The NUL is joined on as a character, because inside the literal it would end the string.
const LineCase kLineCases[] = {
    {"QuotedNameNumber", "\"LadCount\"=dword:0000000a\n", DWord("LadCount", 10)},
    {"BareNameNumber", "LadCount=dword:0000000a", DWord("LadCount", 10)},
    {"UpperCaseHexAndType", "\"A\"=DWORD:FFFFFFFF", DWord("A", 0xFFFFFFFFU)},
    {"BlanksAroundEquals", "  \"A\" \t= dword:00000001  ", DWord("A", 1)},
    {"WindowsLineEnd", "\"A\"=dword:00000001\r\n", DWord("A", 1)},
    {"DefaultValue", "@=sz:\"Velmora\"", Text("", "Velmora")},
    {"EmptyQuotedNameIsTheDefaultValue", R"(""=sz:"x")", Text("", "x")},
    {"QuotedAtSignIsAnOrdinaryName", R"("@"=sz:"x")", Text("@", "x")},
    {"EmptyText", R"("Si"=sz:"")", Text("Si", "")},
    {"TextWithEscapes", R"("A"=sz:"a\"b\\c\n\t\x01")", Text("A", "a\"b\\c\n\t\x01")},
    {"CyrillicText", "\"A\"=sz:\"Сталь\"", Text("A", "Сталь")},
    {"NameWithEscapedQuote", R"("a\"b"=dword:00000002)", DWord("a\"b", 2)},
    // Hand edits of the wrong shape stay as values of another type: the reader
    // refuses them, and saving other values keeps them.
    {"ShortNumberIsAnotherType", "\"LadCount\"=dword:7", Other("LadCount", "dword:7")},
    {"LongNumberIsAnotherType", "\"A\"=dword:000000001", Other("A", "dword:000000001")},
    {"NonHexNumberIsAnotherType", "\"A\"=dword:0000000g", Other("A", "dword:0000000g")},
    {"UntypedNumberIsAnotherType", "\"LadCount\"=7", Other("LadCount", "7")},
    // A registry export writes its texts without a type.
    {"QuotedTextOfARegistryExport", R"("Si"="B")", Text("Si", "B")},
    {"DefaultValueOfARegistryExport", R"(@="Velmora")", Text("", "Velmora")},
    {"JunkAfterAnUntypedTextIsAnotherType", R"("Si"="B"x)", Other("Si", R"("B"x)")},
    {"ExpandableTextIsAnotherType", R"("Si"=expand_sz:"B")", Other("Si", R"(expand_sz:"B")")},
    {"BinaryIsAnotherType", R"("A"=hex:01,02)", Other("A", "hex:01,02")},
    {"UnclosedTextIsAnotherType", R"("Si"=sz:"B)", Other("Si", R"(sz:"B)")},
    {"UnknownEscapeIsAnotherType", R"("Si"=sz:"\q")", Other("Si", R"(sz:"\q")")},
    {"CutHexEscapeIsAnotherType", R"("Si"=sz:"\x4")", Other("Si", R"(sz:"\x4")")},
    {"JunkAfterTextIsAnotherType", R"("Si"=sz:"B"x)", Other("Si", R"(sz:"B"x)")},
    {"NothingAfterEquals", R"("A"=)", Other("A", "")},
    {"Comment", R"(; "A"=dword:00000001)", std::nullopt},
    {"HashComment", "# A=dword:00000001", std::nullopt},
    {"KeyHeader", R"([HKEY_CURRENT_USER\SOFTWARE\Tarvenik\Velmora])", std::nullopt},
    {"NoEquals", "\"A\" dword:00000001", std::nullopt},
    {"UnclosedName", "\"A=dword:00000001", std::nullopt},
    {"JunkBetweenNameAndEquals", "\"A\"x=dword:00000001", std::nullopt},
    {"EmptyBareName", "=dword:00000001", std::nullopt},
    {"ControlByteInLine", std::string("\"A\"=dword:0000") + '\0' + "0001", std::nullopt},
    {"EscapeCharacterInLine", "\"A\"=sz:\"\x1b[31m\"", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Lines, KeyFileLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& row) { return std::string{row.param.name}; });

TEST(KeyFile, NamesIgnoreTheCaseOfLatinLetters) {
  EXPECT_TRUE(SameValueName("LadCount", "ladcount"));
  EXPECT_TRUE(SameValueName("", ""));
  EXPECT_FALSE(SameValueName("LadCount", "LadCoun"));
  EXPECT_FALSE(SameValueName("Сталь", "СТАЛЬ"));  // the registry folds more; we need only ASCII
}

// The third line matches A although it is written a, and takes over the first entry whole: its
// spelling, its type and its data. The entry keeps its place ahead of B, so the result is the text
// a and then the number B.
TEST(KeyFile, ANameGivenTwiceKeepsItsFirstPlaceAndLastData) {
  const auto values =
      ParseKeyFile("\"A\"=dword:00000001\n\"B\"=dword:00000002\n\"a\"=sz:\"later\"\n");
  const std::vector<KeyValue> expected = {Text("a", "later"), DWord("B", 2)};
  EXPECT_EQ(values, expected);
}

// Left in, the three bytes would stand before the opening quote of the first name, and the line
// would no longer begin with it.
TEST(KeyFile, ByteOrderMarkOfAWindowsEditorIsSkipped) {
  EXPECT_EQ(ParseKeyFile("\xEF\xBB\xBF\"A\"=dword:00000001\n"),
            std::vector<KeyValue>{DWord("A", 1)});
}

// Goes through the writer and back with each of the three types, the default value, the largest
// number, a name and a text that need escapes, and raw data that is empty. The vectors are
// compared whole, so the order must survive as well.
TEST(KeyFile, WrittenValuesReadBackUnchanged) {
  const std::vector<KeyValue> values = {
      Text("", "Velmora"),
      DWord("UpDown", 1),
      DWord("LeftRight", 0xFFFFFFFFU),
      Text("Si", "B"),
      Text(R"(Quotes "and" \ back=slashes)", "line\nbreak\rreturn\ttab\x01\x7f end"),
      Text("Cyrillic", "Нейлон"),
      Other("Colour", "hex:01,02,03"),
      Other("Empty", ""),
  };
  const std::string file = FormatKeyFile("SOFTWARE\\Tarvenik\\Velmora", values);
  EXPECT_EQ(ParseKeyFile(file), values) << file;
  // The key is passed without its root, and the writer puts HKEY_CURRENT_USER in front of it in
  // the header.
  EXPECT_NE(file.find("[HKEY_CURRENT_USER\\SOFTWARE\\Tarvenik\\Velmora]\n"), std::string::npos);
}

TEST(KeyFile, WrittenFileHasOneValueALine) {
  const std::string file = FormatKeyFile(
      "SOFTWARE\\Tarvenik\\Velmora", {Text("", "Velmora"), DWord("LadCount", 26), Text("Si", "H")});
  // The three values are searched for as one piece, so they must stand on consecutive lines in the
  // order given. 26 is written as 1a, filled up to eight digits in lower case, and the empty name
  // as a bare @.
  EXPECT_NE(file.find("\n@=sz:\"Velmora\"\n\"LadCount\"=dword:0000001a\n\"Si\"=sz:\"H\"\n"),
            std::string::npos)
      << file;
}

}  // namespace
}  // namespace velmora
