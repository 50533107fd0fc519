// How the numeric edit reads and writes its text, and which characters each filter lets in.
#include <cmath>
#include <limits>

#include <QTest>

#include "controls/EditNumQXText.h"
#include "controls/EditNumQXTypes.h"

using velmora::AllowedCharsFor;
using velmora::FormatNumberText;
using velmora::ParseNumberText;
using velmora::TFilter;

// Table-driven checks of three plain functions: a slot ending in _data fills the table, and Qt
// Test then runs the slot of the same name once for each row. Reading and writing have separate
// tables, because a text such as "+3" or "007" is read but not written back in that form.
class TestEditNumQXText : public QObject {
  Q_OBJECT

 private slots:
  void parse_data();
  void parse();
  void format_data();
  void format();
  void allowedChars_data();
  void allowedChars();
};

void TestEditNumQXText::parse_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("isNumber");
  QTest::addColumn<double>("value");

  QTest::newRow("plain digits") << "3" << true << 3.0;
  QTest::newRow("leading plus is allowed") << "+3" << true << 3.0;
  QTest::newRow("leading minus") << "-3" << true << -3.0;
  QTest::newRow("comma is the decimal separator") << "2,5" << true << 2.5;
  QTest::newRow("comma first") << ",5" << true << 0.5;
  QTest::newRow("comma last") << "5," << true << 5.0;
  QTest::newRow("exponent with comma") << "1,5E3" << true << 1500.0;
  QTest::newRow("negative exponent") << "1e-2" << true << 0.01;
  QTest::newRow("spaces around are ignored") << " 7 " << true << 7.0;
  QTest::newRow("leading zeros") << "007" << true << 7.0;
  QTest::newRow("empty is no number") << "" << false << 0.0;
  QTest::newRow("lone plus is no number") << "+" << false << 0.0;
  QTest::newRow("lone minus is no number") << "-" << false << 0.0;
  QTest::newRow("lone comma is no number") << "," << false << 0.0;
  QTest::newRow("two signs") << "+-1" << false << 0.0;
  QTest::newRow("double minus") << "--1" << false << 0.0;
  QTest::newRow("point is not the separator") << "1.5" << false << 0.0;
  QTest::newRow("two commas") << "1,2,3" << false << 0.0;
  QTest::newRow("thousands separator") << "1 000" << false << 0.0;
  QTest::newRow("exponent without digits") << "1e" << false << 0.0;
  QTest::newRow("exponent alone") << "e5" << false << 0.0;
  QTest::newRow("trailing letters") << "12abc" << false << 0.0;
  QTest::newRow("infinity is no number") << "inf" << false << 0.0;
  QTest::newRow("nan is no number") << "nan" << false << 0.0;
  // The largest double is about 1.8e308, so this text has the form of a number but no finite
  // value; it has to come back empty, not as infinity.
  QTest::newRow("beyond double range") << "1e400" << false << 0.0;
  // U+0663 counts as a digit in Unicode, so a digit test wider than '0' to '9' would let this row
  // through.
  QTest::newRow("non-ASCII digits") << "٣" << false << 0.0;
}

void TestEditNumQXText::parse() {
  QFETCH(QString, text);
  QFETCH(bool, isNumber);
  QFETCH(double, value);

  const auto number = ParseNumberText(text.toStdString());
  QCOMPARE(number.has_value(), isNumber);
  // Refused rows carry 0.0 as mere filler. The result is empty for them, so it must not be
  // dereferenced.
  if (isNumber) {
    QCOMPARE(*number, value);
  }
}

void TestEditNumQXText::format_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("precision");
  QTest::addColumn<QString>("text");

  QTest::newRow("integer without comma") << 3.0 << 0 << "3";
  QTest::newRow("two decimals padded") << 2.5 << 2 << "2,50";
  QTest::newRow("negative with minus") << -1.5 << 1 << "-1,5";
  QTest::newRow("zero") << 0.0 << 0 << "0";
  QTest::newRow("zero with decimals") << 0.0 << 2 << "0,00";
  // -0.0 equals 0.0 in a comparison but keeps its sign bit, which standard formatting would print
  // as "-0".
  QTest::newRow("negative zero has no minus") << -0.0 << 0 << "0";
  QTest::newRow("rounds to zero without minus") << -0.4 << 0 << "0";
  QTest::newRow("half rounds up") << 2.5 << 0 << "3";
  // Halves move away from zero on both sides, where printf("%.0f") would normally round the tie to
  // the even 2.
  QTest::newRow("negative half rounds away from zero") << -2.5 << 0 << "-3";
  // 9.99 is 99.9 tenths, which rounds to 100 tenths: the carry passes the comma and lengthens the
  // whole part.
  QTest::newRow("rounding carries into a new digit") << 9.99 << 1 << "10,0";
  QTest::newRow("carry over many nines") << 99999.5 << 0 << "100000";
  QTest::newRow("rounding up from below the first decimal") << 0.006 << 2 << "0,01";
  QTest::newRow("too small for the decimals") << 1e-20 << 2 << "0,00";
  // 1.005 is stored as 1.00499999999999989...; at 15 significant digits it is 1.005.
  QTest::newRow("15 significant digits decide the rounding") << 1.005 << 2 << "1,01";
  QTest::newRow("15 digits before the comma") << 123456789012345.0 << 0 << "123456789012345";
  QTest::newRow("digits beyond the 15th are zeros")
      << 1234567890123456789.0 << 0 << "1234567890123460000";
  QTest::newRow("16 digits stay fixed-point") << 1e15 << 1 << "1000000000000000,0";
  // One third gives fifteen threes; the remaining three of the 18 decimals are filled with zeros,
  // not with digits of the binary value.
  QTest::newRow("decimals beyond 15 digits are zeros") << 1.0 / 3.0 << 18 << "0,333333333333333000";
  QTest::newRow("no thousands separators") << 1234567.0 << 0 << "1234567";
  // Printed directly to 20 places, 0.1 would end in 555, the trace of its binary form; the
  // 15-digit limit hides it.
  QTest::newRow("many decimals") << 0.1 << 20 << "0,10000000000000000000";
}

void TestEditNumQXText::format() {
  QFETCH(double, value);
  QFETCH(int, precision);
  QFETCH(QString, text);

  QCOMPARE(QString::fromStdString(FormatNumberText(value, precision)), text);
}

void TestEditNumQXText::allowedChars_data() {
  QTest::addColumn<TFilter>("filter");
  QTest::addColumn<int>("code");
  QTest::addColumn<bool>("allowed");

  // The filters differ just in the minus and the comma flag. Crossed with the 15 characters below,
  // the four kinds give 60 rows.
  const struct {
    TFilter filter;
    const char* name;
    bool minus;
    bool comma;
  } kinds[] = {
      {TFilter::fltNatural, "natural", false, false},
      {TFilter::fltInteger, "integer", true, false},
      {TFilter::fltPositivReal, "positive real", false, true},
      {TFilter::fltReal, "real", true, true},
  };
  for (const auto& kind : kinds) {
    auto row = [&](const char* what, int code, bool allowed) {
      QTest::addRow("%s: %s", kind.name, what) << kind.filter << code << allowed;
    };
    row("backspace", 8, true);
    row("plus", '+', true);
    row("digit 0", '0', true);
    row("digit 9", '9', true);
    row("minus", '-', kind.minus);
    row("comma", ',', kind.comma);
    // A filter judges a single character, not the finished text: the point passes wherever the
    // comma does, while "1.5" as a whole is no number to the parser.
    row("point", '.', kind.comma);
    row("letter e", 'e', false);
    row("space", ' ', false);
    row("tab", 9, false);
    row("carriage return", 13, false);
    row("escape", 27, false);
    row("ctrl-V", 22, false);
    row("NUL", 0, false);
    row("byte 255", 255, false);
  }
}

void TestEditNumQXText::allowedChars() {
  QFETCH(TFilter, filter);
  QFETCH(int, code);
  QFETCH(bool, allowed);

  QCOMPARE(AllowedCharsFor(filter).test(static_cast<std::size_t>(code)), allowed);
}

// No application object is created, which is enough while the tests touch no widget.
QTEST_APPLESS_MAIN(TestEditNumQXText)
#include "tst_EditNumQXText.moc"
