// How the numeric edit lays out its parts, follows its font, and looks.
#include <QDir>
#include <QImage>
#include <QTest>

#include "EditNumQXHost.h"

using velmora::TFilter;
using velmora::test::EditNumQXHost;

// Looks at the edit from outside through geometry, fonts, palette and focus. The rule behind the
// geometry checks is that the arrows keep their key width at the right edge and the box gets what
// is left. With auto-size on, the height follows the box's font; with it off, the box and arrows
// follow the control's height. Tests that need real focus or final geometry show the window first.
class TestEditNumQXLayout : public QObject {
  Q_OBJECT

 private slots:
  void initialState();
  void partsAreNamed();
  void keyWidth_data();
  void keyWidth();
  void resize_data();
  void resize();
  void fontSizesTheEdit_data();
  void fontSizesTheEdit();
  void parentFontFollowsTheWindow();
  void enabledSwitchesBothParts();
  void focus();
  void focusEntersAndLeaves();
  void color();
  void grab();
};

// Pins the defaults other tests build on: 60 wide splits into a 38 wide box and 22 wide arrows.
// Minimum and maximum are both 0, and that pair does not hold stepping back:
// enabledSwitchesBothParts goes from 5 to 6 with it.
void TestEditNumQXLayout::initialState() {
  EditNumQXHost host;
  QVERIFY(host.Show());
  auto& edit = host.Edit();
  QCOMPARE(edit.size(), QSize(60, 25));
  QCOMPARE(edit.EditBox()->geometry(), QRect(0, 0, 38, 25));
  QCOMPARE(edit.StepButtons()->geometry(), QRect(38, 0, 22, 25));
  QCOMPARE(edit.KeyWidth(), 22);
  QCOMPARE(edit.Step(), 1.0);
  QCOMPARE(edit.Precision(), std::uint8_t{0});
  QCOMPARE(edit.Filter(), TFilter::fltNatural);
  QCOMPARE(edit.MinValue(), 0.0);
  QCOMPARE(edit.MaxValue(), 0.0);
  QVERIFY(edit.AutoSize());
  QVERIFY(edit.Enabled());
  QVERIFY(!edit.ParentFont());
  QCOMPARE(edit.EditBox()->text(), QStringLiteral("0"));
  QCOMPARE(edit.Value(), std::optional<double>(0.0));
  QCOMPARE(edit.Color(), edit.EditBox()->palette().color(QPalette::Base));
  QCOMPARE(edit.AllowedChars(), velmora::AllowedCharsFor(TFilter::fltNatural));
}

// The object names are part of the contract, because the host finds the box and the arrows by
// them; findChild returns null after a rename.
void TestEditNumQXLayout::partsAreNamed() {
  EditNumQXHost host;
  QVERIFY(host.Window().findChild<velmora::TEditNumQX*>(QStringLiteral("EditCount")));
  QVERIFY(host.Window().findChild<QLineEdit*>(QStringLiteral("EditBox")));
  QVERIFY(host.Window().findChild<velmora::TENQXStepButtons*>(QStringLiteral("StepButtons")));
  QVERIFY(host.Arrow("StepUp"));
  QVERIFY(host.Arrow("StepDown"));
}

// A new key width is accepted from 5 up to the width the box has now. On 49 wide that is 49 - 22 =
// 27, so 27 passes and leaves a box of 22, while 30 is refused and the old 22 and 27 stay.
void TestEditNumQXLayout::keyWidth_data() {
  QTest::addColumn<int>("controlWidth");
  QTest::addColumn<int>("newWidth");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("keyWidth");
  QTest::addColumn<int>("editWidth");

  QTest::newRow("30 refused on 49 wide with a 27 wide box, though below 49")
      << 49 << 30 << false << 22 << 27;
  QTest::newRow("27 fits the 27 wide box exactly") << 49 << 27 << true << 27 << 22;
  QTest::newRow("4 is too narrow") << 49 << 4 << false << 22 << 27;
  QTest::newRow("5 is the narrowest") << 49 << 5 << true << 5 << 44;
  QTest::newRow("30 fits on the first 60") << 60 << 30 << true << 30 << 30;
}

void TestEditNumQXLayout::keyWidth() {
  QFETCH(int, controlWidth);
  QFETCH(int, newWidth);
  QFETCH(bool, accepted);
  QFETCH(int, keyWidth);
  QFETCH(int, editWidth);

  // Not shown yet, as when a window sets up its controls before it first appears.
  EditNumQXHost host;
  auto& edit = host.Edit();
  // Qt holds back the resize event of a hidden widget until it is shown, so the box may still have
  // its default 38 here. Measured against that, 30 would be accepted; the limit has to come from
  // the new width of 49.
  edit.resize(controlWidth, edit.height());
  QCOMPARE(edit.SetKeyWidth(newWidth), accepted);
  QVERIFY(host.Show());
  QCOMPARE(edit.KeyWidth(), keyWidth);
  QCOMPARE(edit.StepButtons()->width(), keyWidth);
  QCOMPARE(edit.StepButtons()->x(), controlWidth - keyWidth);
  QCOMPARE(edit.EditBox()->width(), editWidth);
}

void TestEditNumQXLayout::resize_data() {
  QTest::addColumn<bool>("autoSize");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QSize>("controlSize");
  QTest::addColumn<QRect>("editGeometry");
  QTest::addColumn<QRect>("buttonsGeometry");

  QTest::newRow("auto-size keeps the box's height")
      << true << QSize(100, 40) << QSize(100, 25) << QRect(0, 0, 78, 25) << QRect(78, 0, 22, 25);
  QTest::newRow("without auto-size the box takes the control's height")
      << false << QSize(100, 40) << QSize(100, 40) << QRect(0, 0, 78, 40) << QRect(78, 0, 22, 40);
  // With 15 wide and 22 wide arrows the box is cut to 0 rather than a negative width, and the
  // arrows stay at the right edge, starting at 15 - 22 = -7.
  QTest::newRow("narrower than the arrows leaves no box")
      << true << QSize(15, 25) << QSize(15, 25) << QRect(0, 0, 0, 25) << QRect(-7, 0, 22, 25);
}

void TestEditNumQXLayout::resize() {
  QFETCH(bool, autoSize);
  QFETCH(QSize, size);
  QFETCH(QSize, controlSize);
  QFETCH(QRect, editGeometry);
  QFETCH(QRect, buttonsGeometry);

  EditNumQXHost host;
  QVERIFY(host.Show());
  auto& edit = host.Edit();
  edit.SetAutoSize(autoSize);
  edit.resize(size);
  // With auto-size the control puts its own height back: asked for 100 by 40, it ends up 100 by
  // 25.
  QCOMPARE(edit.size(), controlSize);
  QCOMPARE(edit.EditBox()->geometry(), editGeometry);
  QCOMPARE(edit.StepButtons()->geometry(), buttonsGeometry);
}

void TestEditNumQXLayout::fontSizesTheEdit_data() {
  QTest::addColumn<bool>("autoSize");
  QTest::addColumn<int>("pixelSize");

  QTest::newRow("auto-size, a big font makes it higher") << true << 40;
  QTest::newRow("auto-size, a small font makes it lower") << true << 8;
  QTest::newRow("without auto-size the height stays") << false << 40;
}

void TestEditNumQXLayout::fontSizesTheEdit() {
  QFETCH(bool, autoSize);
  QFETCH(int, pixelSize);

  EditNumQXHost host;
  QVERIFY(host.Show());
  auto& edit = host.Edit();
  edit.SetAutoSize(autoSize);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixelSize);
  edit.SetFont(font);

  QCOMPARE(edit.Font().pixelSize(), pixelSize);
  QCOMPARE(edit.EditBox()->font().pixelSize(), pixelSize);
  QVERIFY(!edit.ParentFont());
  // The hint is read after the font is set, so the expected height follows the metrics of whatever
  // font the machine really uses. Without auto-size the default 25 must stay.
  const int expectedHeight = autoSize ? edit.EditBox()->sizeHint().height() : 25;
  QCOMPARE(edit.EditBox()->height(), expectedHeight);
  QCOMPARE(edit.height(), expectedHeight);
  QCOMPARE(edit.StepButtons()->height(), expectedHeight);
  QCOMPARE(edit.StepButtons()->y(), 0);
}

// The edit first gets a font of its own, 9 pixels, so that taking over the window's 30 is a
// visible change. Switching ParentFont off again freezes the 30; it neither returns to 9 nor
// follows the window to 12.
void TestEditNumQXLayout::parentFontFollowsTheWindow() {
  EditNumQXHost host;
  QVERIFY(host.Show());
  auto& edit = host.Edit();
  QFont own;
  own.setPixelSize(9);
  edit.SetFont(own);

  edit.SetParentFont(true);
  QFont windowFont = host.Window().font();
  windowFont.setPixelSize(30);
  host.Window().setFont(windowFont);
  QCOMPARE(edit.EditBox()->font().pixelSize(), 30);
  QCOMPARE(edit.height(), edit.EditBox()->sizeHint().height());

  // Without ParentFont the box keeps what it shows when the window's font changes again.
  edit.SetParentFont(false);
  windowFont.setPixelSize(12);
  host.Window().setFont(windowFont);
  QCOMPARE(edit.EditBox()->font().pixelSize(), 30);
}

void TestEditNumQXLayout::enabledSwitchesBothParts() {
  EditNumQXHost host;
  QVERIFY(host.Show());
  auto& edit = host.Edit();
  host.Prepare(QStringLiteral("5"));
  edit.SetEnabled(false);
  QVERIFY(!edit.Enabled());
  QVERIFY(!edit.EditBox()->isEnabled());
  QVERIFY(!edit.StepButtons()->isEnabled());
  // SetEnabled switches the two parts and leaves the outer widget enabled in Qt's sense. A wheel
  // turn the disabled box does not take therefore travels up to the edit, which has to refuse it
  // by itself.
  QVERIFY(edit.isEnabled());
  // A disabled control does not step under the wheel.
  velmora::test::Wheel(edit.EditBox(), QPoint(0, 120));
  QCOMPARE(edit.EditBox()->text(), QStringLiteral("5"));

  edit.SetEnabled(true);
  QVERIFY(edit.EditBox()->isEnabled());
  QVERIFY(edit.StepButtons()->isEnabled());
  // An angle of 120 is one notch of a common wheel and makes one step, from 5 to 6.
  velmora::test::Wheel(edit.EditBox(), QPoint(0, 120));
  QCOMPARE(edit.EditBox()->text(), QStringLiteral("6"));
}

void TestEditNumQXLayout::focus() {
  EditNumQXHost host;
  auto* other = new QLineEdit(&host.Window());
  other->move(10, 50);
  QVERIFY(host.Show());
  other->setFocus();
  QVERIFY(!host.Edit().Focused());
  host.Edit().SetFocus();
  QVERIFY(host.Edit().Focused());
  // The keyboard focus sits on the inner box, not on the edit around it, and Focused() has to
  // count that as its own.
  QCOMPARE(QApplication::focusWidget(), host.Box());

  other->setFocus();
  // Clicking an arrow must bring the focus into the edit, here from the other field.
  QTest::mouseClick(host.Arrow("StepUp"), Qt::LeftButton);
  QVERIFY(host.Edit().Focused());
}

void TestEditNumQXLayout::focusEntersAndLeaves() {
  EditNumQXHost host;
  auto* other = new QLineEdit(&host.Window());
  other->move(10, 50);
  QVERIFY(host.Show());
  other->setFocus();
  host.ClearLog();
  host.Edit().SetFocus();
  other->setFocus();
  // Log keeps the order of arrival whatever the order of the names asked for, so this also proves
  // that enter came before exit.
  QCOMPARE(host.Log({"enter", "exit"}), QStringList({"enter", "exit"}));
}

// The colour is kept in the Base role of the box's palette, so both ways of reading it must agree.
void TestEditNumQXLayout::color() {
  EditNumQXHost host;
  host.Edit().SetColor(Qt::yellow);
  QCOMPARE(host.Edit().Color(), QColor(Qt::yellow));
  QCOMPARE(host.Box()->palette().color(QPalette::Base), QColor(Qt::yellow));
}

// Draws the edit into an image, saves it at normal and sixfold size for looking at, and checks
// that the box and the arrows differ in colour. The directory comes from a macro that has to be a
// string literal for QStringLiteral to accept it.
void TestEditNumQXLayout::grab() {
  // Set up as the fretboard dialog's fret count.
  EditNumQXHost host;
  auto& edit = host.Edit();
  edit.setGeometry(10, 10, 49, 24);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  edit.SetFont(font);
  edit.SetMaxValue(10);
  edit.SetMinValue(3);
  edit.SetValue(3);
  QVERIFY(edit.SetKeyWidth(22));
  QVERIFY(host.Show());

  const QImage image = edit.grab().toImage();
  // On a scaled display the image has more pixels than the widget has units, hence the factor.
  QCOMPARE(image.size(), edit.size() * image.devicePixelRatio());
  const QString dir = QStringLiteral(VELMORA_GRAB_DIR);
  QVERIFY(QDir().mkpath(dir));
  QVERIFY(image.save(dir + QStringLiteral("/EditNumQX.png")));
  // Fast transformation does no smoothing, so a pixel becomes a plain 6 by 6 block.
  QVERIFY(image.scaled(image.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation)
              .save(dir + QStringLiteral("/EditNumQX-x6.png")));
  // The box keeps its window colour where the arrows are grey buttons.
  const QColor boxPixel = image.pixelColor(10, image.height() / 2 + 6);
  // Three pixels in from the right edge and three down is inside the 22 wide arrows, while x = 10
  // falls in the 27 wide box.
  const QColor arrowPixel = image.pixelColor(image.width() - 3, 3);
  QVERIFY2(boxPixel != arrowPixel, "the arrows look like the edit box");
}

QTEST_MAIN(TestEditNumQXLayout)
#include "tst_EditNumQXLayout.moc"
