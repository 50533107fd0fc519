// Reading, writing and stepping the number of the numeric edit, with and without bounds.
#include <cmath>
#include <limits>

#include <QTest>

#include "EditNumQXHost.h"

using velmora::TENQXBtnType;
using velmora::TFilter;
using velmora::test::EditNumQXHost;

// The tests share a pattern: a fresh EditNumQXHost, the settings, Prepare with the starting text,
// one action, then a look at the box and, where events matter, at the host's log. Settings
// normally come before Prepare because a new bound can rewrite a text already in the box.
class TestEditNumQXValue : public QObject {
  Q_OBJECT

 private slots:
  void reading_data();
  void reading();
  void writing_data();
  void writing();
  void settingsThatRewriteTheText_data();
  void settingsThatRewriteTheText();
  void steps_data();
  void steps();
  void waysToStep_data();
  void waysToStep();
  void stepEvents_data();
  void stepEvents();
  void stepKeepsTheCaret();
};

// The two bounds work as a pair and count when max is greater than min. Rows that need no bounds
// therefore pass 0 and 0.
void TestEditNumQXValue::reading_data() {
  QTest::addColumn<double>("min");
  QTest::addColumn<double>("max");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("isNumber");
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("error");

  // Reading clamps the result, not the box: "15" with bounds 3 to 10 reads as 10, and the test
  // checks that the box still shows "15".
  QTest::newRow("above max reads max") << 3.0 << 10.0 << "15" << true << 10.0 << "";
  QTest::newRow("below min reads min") << 3.0 << 10.0 << "2" << true << 3.0 << "";
  QTest::newRow("inside the bounds") << 3.0 << 10.0 << "7" << true << 7.0 << "";
  QTest::newRow("equal bounds are no bounds") << 5.0 << 5.0 << "15" << true << 15.0 << "";
  QTest::newRow("max below min is no bounds") << 10.0 << 3.0 << "15" << true << 15.0 << "";
  QTest::newRow("comma decimal") << 0.0 << 0.0 << "2,5" << true << 2.5 << "";
  QTest::newRow("leading plus") << 0.0 << 0.0 << "+7" << true << 7.0 << "";
  // Bounds do not rescue a text that is no number: with 3 to 10 set, a lone plus still gives no
  // value, not the minimum.
  QTest::newRow("lone plus names the text")
      << 3.0 << 10.0 << "+" << false << 0.0 << "\"+\" — не число";
  QTest::newRow("lone minus") << 0.0 << 0.0 << "-" << false << 0.0 << "\"-\" — не число";
  QTest::newRow("lone comma") << 0.0 << 0.0 << "," << false << 0.0 << "\",\" — не число";
  QTest::newRow("pasted words") << 0.0 << 0.0 << "три лада" << false << 0.0
                                << "\"три лада\" — не число";
  QTest::newRow("point is not the decimal separator")
      << 0.0 << 0.0 << "1.5" << false << 0.0 << "\"1.5\" — не число";
  // The 50 letters are quoted as 40 letters and one ellipsis, so a long paste cannot stretch the
  // message without limit.
  QTest::newRow("long pasted text cut short in the message")
      << 0.0 << 0.0 << QString(50, u'x') << false << 0.0
      << "\"" + QString(40, u'x') + "…\" — не число";
}

void TestEditNumQXValue::reading() {
  QFETCH(double, min);
  QFETCH(double, max);
  QFETCH(QString, text);
  QFETCH(bool, isNumber);
  QFETCH(double, value);
  QFETCH(QString, error);

  EditNumQXHost host;
  host.Edit().SetMaxValue(max);
  host.Edit().SetMinValue(min);
  host.Prepare(text);
  const auto read = host.Edit().Value();
  QCOMPARE(read.has_value(), isNumber);
  if (isNumber) {
    QCOMPARE(*read, value);
  }
  QCOMPARE(host.Edit().ValueError(), error);
  QCOMPARE(host.Box()->text(), text);
  // Reading must have no side effects: neither a clamped value nor an error may raise an event.
  QVERIFY(host.Log().isEmpty());
}

void TestEditNumQXValue::writing_data() {
  QTest::addColumn<double>("min");
  QTest::addColumn<double>("max");
  QTest::addColumn<int>("precision");
  QTest::addColumn<double>("value");
  QTest::addColumn<bool>("written");
  QTest::addColumn<QString>("text");

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  QTest::newRow("integer") << 0.0 << 0.0 << 0 << 3.0 << true << "3";
  QTest::newRow("two decimals with comma") << 0.0 << 0.0 << 2 << 2.5 << true << "2,50";
  QTest::newRow("decimals dropped at precision 0") << 0.0 << 0.0 << 0 << 2.4 << true << "2";
  QTest::newRow("negative") << 0.0 << 0.0 << 1 << -1.5 << true << "-1,5";
  QTest::newRow("above max written as max") << 3.0 << 10.0 << 0 << 15.0 << true << "10";
  QTest::newRow("below min written as min") << 3.0 << 10.0 << 0 << 1.0 << true << "3";
  QTest::newRow("no bounds when equal") << 3.0 << 3.0 << 0 << 15.0 << true << "15";
  // writing() puts "7" in the box first, so a refused value shows as an unchanged "7".
  QTest::newRow("not a number refused, text kept") << 0.0 << 0.0 << 0 << nan << false << "7";
  QTest::newRow("infinity refused, text kept") << 0.0 << 0.0 << 0 << inf << false << "7";
  // Clamping alone would turn infinity into 10. The row demands that a value that is not finite is
  // refused before the bounds get a say.
  QTest::newRow("infinity refused even with bounds") << 3.0 << 10.0 << 0 << inf << false << "7";
}

void TestEditNumQXValue::writing() {
  QFETCH(double, min);
  QFETCH(double, max);
  QFETCH(int, precision);
  QFETCH(double, value);
  QFETCH(bool, written);
  QFETCH(QString, text);

  EditNumQXHost host;
  host.Edit().SetMaxValue(max);
  host.Edit().SetMinValue(min);
  host.Edit().SetPrecision(static_cast<std::uint8_t>(precision));
  host.Prepare(QStringLiteral("7"));
  QCOMPARE(host.Edit().SetValue(value), written);
  QCOMPARE(host.Box()->text(), text);
  // A successful write reports one change carrying the new text, and a refused one reports none.
  // Written rows must end in something other than "7", since stepEvents expects no change when the
  // text already there is written again.
  QCOMPARE(host.Log({"change"}), written ? QStringList{"change:" + text} : QStringList{});
}

// In these rows a setting rewrites the box just when the new bounds exclude the number shown. The
// argument column is the new bound or precision; the filter row ignores it.
void TestEditNumQXValue::settingsThatRewriteTheText_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("setting");
  QTest::addColumn<double>("argument");
  QTest::addColumn<QString>("text");

  // Each row starts from MinValue 0 and MaxValue 20.
  QTest::newRow("max below the text rewrites it") << "8"
                                                  << "max" << 5.0 << "5";
  QTest::newRow("max above the text keeps it") << "8"
                                               << "max" << 10.0 << "8";
  // Bounds 0 and 0 switch clamping off, otherwise 8 would be pulled down to 0.
  QTest::newRow("max equal to min lifts the bounds, keeps it") << "8"
                                                               << "max" << 0.0 << "8";
  QTest::newRow("max below min keeps it") << "8"
                                          << "max" << -3.0 << "8";
  QTest::newRow("min above the text rewrites it") << "8"
                                                  << "min" << 9.0 << "9";
  QTest::newRow("min below the text keeps it") << "8"
                                               << "min" << 2.0 << "8";
  QTest::newRow("min above max keeps it") << "8"
                                          << "min" << 30.0 << "8";
  // There is no number to compare with the bound, so the half-typed text stays.
  QTest::newRow("max over a text that is no number keeps it") << "+"
                                                              << "max" << 5.0 << "+";
  // Setting precision 1 leaves "8" as it is; the bound of 5 then forces a rewrite, and that is
  // formatted with one decimal: "5,0".
  QTest::newRow("max rewrites with the precision") << "8"
                                                   << "max+precision" << 5.0 << "5,0";
  // The natural filter lets in neither minus nor comma, yet the old text survives: a filter does
  // not rewrite what is already there.
  QTest::newRow("filter change keeps the text") << "-8,5"
                                                << "filter" << 0.0 << "-8,5";
  QTest::newRow("precision change keeps the text") << "8"
                                                   << "precision" << 2.0 << "8";
}

void TestEditNumQXValue::settingsThatRewriteTheText() {
  QFETCH(QString, start);
  QFETCH(QString, setting);
  QFETCH(double, argument);
  QFETCH(QString, text);

  EditNumQXHost host;
  auto& edit = host.Edit();
  edit.SetMaxValue(20.0);
  edit.SetMinValue(0.0);
  host.Prepare(start);
  // A new setting name in the table needs its own branch here; the chain has no final else.
  if (setting == "max") {
    edit.SetMaxValue(argument);
  } else if (setting == "max+precision") {
    edit.SetPrecision(1);
    edit.SetMaxValue(argument);
  } else if (setting == "min") {
    edit.SetMinValue(argument);
  } else if (setting == "filter") {
    edit.SetFilter(TFilter::fltNatural);
  } else if (setting == "precision") {
    edit.SetPrecision(static_cast<std::uint8_t>(argument));
  }
  QCOMPARE(host.Box()->text(), text);
}

// As the rows expect it, a step reads the number clamped to the bounds, adds or subtracts the
// step, then clamps and writes the result. Under the natural and positive real filters a result
// below 0 is refused and the text stays.
void TestEditNumQXValue::steps_data() {
  QTest::addColumn<TFilter>("filter");
  QTest::addColumn<double>("min");
  QTest::addColumn<double>("max");
  QTest::addColumn<double>("step");
  QTest::addColumn<int>("precision");
  QTest::addColumn<QString>("start");
  QTest::addColumn<TENQXBtnType>("btn");
  QTest::addColumn<QString>("text");

  const auto next = TENQXBtnType::bt_Next;
  const auto prev = TENQXBtnType::bt_Prev;
  const auto natural = TFilter::fltNatural;
  QTest::newRow("up by one") << natural << 0.0 << 0.0 << 1.0 << 0 << "5" << next << "6";
  QTest::newRow("down by one") << natural << 0.0 << 0.0 << 1.0 << 0 << "5" << prev << "4";
  QTest::newRow("typed above max, up writes max")
      << natural << 3.0 << 10.0 << 1.0 << 0 << "15" << next << "10";
  // 15 is read as 10, so one step down gives 9, not 14 clamped to 10.
  QTest::newRow("typed above max, down steps from max")
      << natural << 3.0 << 10.0 << 1.0 << 0 << "15" << prev << "9";
  QTest::newRow("up stops at max") << natural << 3.0 << 10.0 << 1.0 << 0 << "10" << next << "10";
  QTest::newRow("down stops at min") << natural << 3.0 << 10.0 << 1.0 << 0 << "3" << prev << "3";
  QTest::newRow("natural: down from 0 refused")
      << natural << 0.0 << 0.0 << 1.0 << 0 << "0" << prev << "0";
  // -5 + 1 = -4 is nearer to 0 but still negative; the result decides, not the direction.
  QTest::newRow("natural: up from -5 to -4 refused")
      << natural << 0.0 << 0.0 << 1.0 << 0 << "-5" << next << "-5";
  QTest::newRow("natural: down to exactly 0 allowed")
      << natural << 0.0 << 0.0 << 1.0 << 0 << "1" << prev << "0";
  // 0.2 - 0.5 = -0.3 is refused outright rather than cut to 0.
  QTest::newRow("positive real: below 0 refused")
      << TFilter::fltPositivReal << 0.0 << 0.0 << 0.5 << 1 << "0,2" << prev << "0,2";
  QTest::newRow("integer: below 0 allowed")
      << TFilter::fltInteger << 0.0 << 0.0 << 1.0 << 0 << "0" << prev << "-1";
  QTest::newRow("real: half steps with a decimal")
      << TFilter::fltReal << 0.0 << 0.0 << 0.5 << 1 << "2,5" << prev << "2,0";
  QTest::newRow("step rewrites with the precision")
      << natural << 0.0 << 0.0 << 1.0 << 2 << "5" << next << "6,00";
  QTest::newRow("plus sign dropped by the rewrite")
      << natural << 0.0 << 0.0 << 1.0 << 0 << "+5" << next << "6";
  // Without a number there is nothing to step from; the minimum 3 is not used as a start.
  QTest::newRow("lone plus: step refused, text kept")
      << natural << 3.0 << 10.0 << 1.0 << 0 << "+" << next << "+";
  QTest::newRow("garbage: step refused, text kept")
      << TFilter::fltReal << 0.0 << 0.0 << 1.0 << 0 << "abc" << prev << "abc";
}

void TestEditNumQXValue::steps() {
  QFETCH(TFilter, filter);
  QFETCH(double, min);
  QFETCH(double, max);
  QFETCH(double, step);
  QFETCH(int, precision);
  QFETCH(QString, start);
  QFETCH(TENQXBtnType, btn);
  QFETCH(QString, text);

  EditNumQXHost host;
  auto& edit = host.Edit();
  edit.SetFilter(filter);
  edit.SetMaxValue(max);
  edit.SetMinValue(min);
  edit.SetStep(step);
  edit.SetPrecision(static_cast<std::uint8_t>(precision));
  host.Prepare(start);
  edit.StepClick(btn);
  QCOMPARE(host.Box()->text(), text);
}

// The steps column lists just the "step" entries expected in the log, so a gesture that steps
// twice is caught there as well as in the text.
void TestEditNumQXValue::waysToStep_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("steps");

  QTest::newRow("up arrow button") << "StepUp"
                                   << "6" << QStringList{"step:next"};
  QTest::newRow("down arrow button") << "StepDown"
                                     << "4" << QStringList{"step:prev"};
  QTest::newRow("up key") << "key up"
                          << "6" << QStringList{"step:next"};
  QTest::newRow("down key") << "key down"
                            << "4" << QStringList{"step:prev"};
  QTest::newRow("wheel away from the user") << "wheel 120"
                                            << "6" << QStringList{"step:next"};
  QTest::newRow("wheel towards the user") << "wheel -120"
                                          << "4" << QStringList{"step:prev"};
  // Qt measures the wheel in eighths of a degree, and 120 is one notch of a common mouse. The sign
  // of the turn alone decides: 8 and -480 make one step each.
  QTest::newRow("a small wheel turn is a whole step") << "wheel 8"
                                                      << "6" << QStringList{"step:next"};
  QTest::newRow("a big wheel turn is one step") << "wheel -480"
                                                << "4" << QStringList{"step:prev"};
  QTest::newRow("wheel over the arrows") << "wheel on arrows"
                                         << "6" << QStringList{"step:next"};
  QTest::newRow("sideways scroll is no step") << "wheel sideways"
                                              << "5" << QStringList{};
}

void TestEditNumQXValue::waysToStep() {
  QFETCH(QString, way);
  QFETCH(QString, text);
  QFETCH(QStringList, steps);

  EditNumQXHost host;
  QVERIFY(host.Show());
  host.Prepare(QStringLiteral("5"));
  // For the arrow rows the way is itself the name looked up by Arrow. The Latin-1 copy is a
  // temporary that lives until this statement ends, so its pointer must not be kept.
  if (way.startsWith("Step")) {
    QToolButton* arrow = host.Arrow(way.toLatin1().constData());
    QVERIFY(arrow);
    QTest::mouseClick(arrow, Qt::LeftButton);
  } else if (way == "key up") {
    QTest::keyClick(host.Box(), Qt::Key_Up);
  } else if (way == "key down") {
    QTest::keyClick(host.Box(), Qt::Key_Down);
  } else if (way == "wheel on arrows") {
    velmora::test::Wheel(host.Arrow("StepUp"), QPoint(0, 120));
  } else if (way == "wheel sideways") {
    velmora::test::Wheel(host.Box(), QPoint(120, 0));
  } else {
    // What remains are the rows made of "wheel" and a number: for "wheel -480" the section after
    // the space is "-480". The two worded wheel rows have to be caught above, because toInt gives
    // 0 for a word.
    velmora::test::Wheel(host.Box(), QPoint(0, way.section(' ', 1).toInt()));
  }
  QCOMPARE(host.Box()->text(), text);
  QCOMPARE(host.Log({"step"}), steps);
  if (!steps.isEmpty()) {
    // Every step ends with the focus in the edit box.
    QVERIFY(host.Edit().Focused());
  }
}

// The click is logged before the box changes and the step after it, so a listener to the step
// finds the new text. Click and step come even when the text stays.
void TestEditNumQXValue::stepEvents_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<TENQXBtnType>("btn");
  QTest::addColumn<QStringList>("log");

  QTest::newRow("a step: click, change, step")
      << "5" << TENQXBtnType::bt_Next << QStringList{"click", "change:6", "step:next"};
  // The test sets just the maximum, so this row leans on the default filter, minimum and step.
  QTest::newRow("a refused step: click and step, no change")
      << "0" << TENQXBtnType::bt_Prev << QStringList{"click", "step:prev"};
  QTest::newRow("a step held at max writes the same text, no change")
      << "10" << TENQXBtnType::bt_Next << QStringList{"click", "step:next"};
  QTest::newRow("a step from no number: click and step, no change")
      << "+" << TENQXBtnType::bt_Next << QStringList{"click", "step:next"};
}

void TestEditNumQXValue::stepEvents() {
  QFETCH(QString, start);
  QFETCH(TENQXBtnType, btn);
  QFETCH(QStringList, log);

  EditNumQXHost host;
  host.Edit().SetMaxValue(10.0);
  host.Prepare(start);
  host.Edit().StepClick(btn);
  // Log without a filter returns the events in order, so this checks their sequence and that
  // Prepare leaves none of its own.
  QCOMPARE(host.Log(), log);
}

// In a Qt line edit, setText moves the cursor to the end, so a step that rewrites "123" as "124"
// has to put the caret back at position 1.
void TestEditNumQXValue::stepKeepsTheCaret() {
  EditNumQXHost host;
  host.Prepare(QStringLiteral("123"), 1);
  host.Edit().StepClick(TENQXBtnType::bt_Next);
  QCOMPARE(host.Box()->text(), QStringLiteral("124"));
  QCOMPARE(host.Box()->cursorPosition(), 1);
}

// The host works with real widgets, which need the application object that this macro creates.
QTEST_MAIN(TestEditNumQXValue)
#include "tst_EditNumQXValue.moc"
