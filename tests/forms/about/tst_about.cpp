// The About box: its declared layout, its texts, the two links and the ways it closes.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

#include "forms/Unit3.h"

namespace {

// Added to each declared position, because the declared coordinates start at 0, 0 inside the
// margin. The version label declared at 112, 25 is therefore expected at 122, 35. sizesToContents
// expects the same margin on the right and at the bottom.
constexpr int kBorder = 10;

// A box whose links land in `opened` instead of on the desktop.
struct Box {
  velmora::TForm3 form;
  std::vector<QUrl> opened;
  // The answer the opener gives to the form. It is read at the time of the click, so a test can
  // still change it after the Box is built.
  bool desktopTakes = true;

  Box() {
    // The opener keeps a pointer to this Box. That works because the form is a QObject and cannot
    // be copied, which keeps the whole Box at one address.
    form.SetUrlOpener([this](const QUrl& url) {
      opened.push_back(url);
      return desktopTakes;
    });
  }
  template <typename T>
  T* Find(const QString& name) {
    // findChild searches all levels below the form, so controls inside the scroll area are found
    // too. It gives null when no child has both this name and this type.
    return form.findChild<T*>(name);
  }
};

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for its
// namesake, which then runs once per row. Every run builds its own form, so no state passes from
// one row or test to the next.
class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void frame() {
    velmora::TForm3 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form3"));
    QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
    const Qt::WindowFlags flags = form.windowFlags();
    // Qt::Dialog consists of several bits and testFlag asks for all of them, so a plain window
    // does not pass here.
    QVERIFY(flags.testFlag(Qt::Dialog));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY2(!flags.testFlag(Qt::WindowCloseButtonHint), "a dialog frame without buttons");
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
  }

  // Each control where it is declared, inside the border, and never smaller than
  // declared; a label may be wider when its text needs it.
  void declaredPlaces_data() {
    QTest::addColumn<QString>("name");
    // The position is exact for every control. The size is exact for the button and a lower bound
    // for the labels.
    QTest::addColumn<QRect>("declared");
    QTest::newRow("Label1 description") << "Label1" << QRect(0, 0, 285, 16);
    QTest::newRow("Label5 version") << "Label5" << QRect(112, 25, 74, 16);
    QTest::newRow("Label2 author") << "Label2" << QRect(16, 73, 168, 16);
    QTest::newRow("Label3 mail caption") << "Label3" << QRect(16, 105, 42, 16);
    QTest::newRow("Label4 mail link") << "Label4" << QRect(73, 105, 107, 16);
    QTest::newRow("Label7 home page caption") << "Label7" << QRect(16, 128, 75, 16);
    QTest::newRow("Label6 home page link") << "Label6" << QRect(105, 128, 131, 16);
    QTest::newRow("Button1 OK") << "Button1" << QRect(240, 92, 81, 29);
  }
  void declaredPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, declared);
    velmora::TForm3 form;
    // Looked up as a plain QWidget so that labels and the button can share one table. The type is
    // told apart further down.
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), declared.topLeft() + QPoint(kBorder, kBorder));
    QVERIFY(control->width() >= declared.width());
    QVERIFY(control->height() >= declared.height());
    // The button keeps its declared 81 by 29. A label must be at least as wide as its size hint,
    // so the text decides when it needs more than the declared width.
    if (qobject_cast<QPushButton*>(control) != nullptr) {
      QCOMPARE(control->size(), declared.size());
    } else {
      QVERIFY2(control->width() >= control->sizeHint().width(), "the text is not cut off");
    }
  }

  void sizesToContents() {
    velmora::TForm3 form;
    // The controls sit in the box's scroll area, which the box fills.
    const QRect contents = form.findChild<QScrollArea*>()->widget()->childrenRect();
    QCOMPARE(contents.topLeft(), QPoint(kBorder, kBorder));
    // QRect::right() is left + width - 1, hence the 1. Contents that start at 10 and are 321 wide
    // have right() = 330, and 330 + 1 + 10 gives a form 341 wide. The height works the same way.
    QCOMPARE(form.size(), QSize(contents.right() + 1 + kBorder, contents.bottom() + 1 + kBorder));
    // 321 is the right edge of the button, 240 + 81, and 144 the bottom of the home page line, 128
    // + 16. With both margins the form is at least 341 by 164. Wider text may make it larger, so
    // this is no equality.
    QVERIFY2(form.width() >= 321 + 2 * kBorder && form.height() >= 144 + 2 * kBorder,
             "at least the declared client area and its border");
    // Equal minimum and maximum sizes are what keep the user from resizing the box.
    QCOMPARE(form.minimumSize(), form.maximumSize());
  }

  void texts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("description") << "Label1"
                                 << QStringLiteral("Velmora — аккорды и их аппликатура для гитары");
    QTest::newRow("version") << "Label5" << QStringLiteral("Версия 3.01");
    QTest::newRow("author, no real person") << "Label2" << QStringLiteral("Автор: Tarvenik");
    QTest::newRow("mail caption") << "Label3" << QStringLiteral("Mail to:");
    QTest::newRow("mail address from the build")
        << "Label4" << QStringLiteral("tester@example.net");
    QTest::newRow("home page caption") << "Label7" << QStringLiteral("Home page:");
    QTest::newRow("home page from the build")
        << "Label6" << QStringLiteral("https://example.net/velmora-test");
  }
  void texts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    velmora::TForm3 form;
    auto* label = form.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    // A QLabel guesses by default whether its text is rich text. Plain text format makes it show
    // the characters exactly as given.
    QCOMPARE(label->textFormat(), Qt::PlainText);
  }

  void buttonIsDefault() {
    velmora::TForm3 form;
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // The default button is the one a dialog presses on Enter. The Enter rows of closing depend on
    // it.
    QVERIFY(ok->isDefault());
  }

  void fonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    // One flag stands for three looks at once: the underline, the blue colour and the hand cursor.
    // A label has all of them or none.
    QTest::addColumn<bool>("link");
    QTest::newRow("plain label in the box's 13 px") << "Label1" << 13 << false;
    QTest::newRow("mail caption in 13 px") << "Label3" << 13 << false;
    QTest::newRow("mail link: 15 px, blue, underlined") << "Label4" << 15 << true;
    QTest::newRow("home page link: 15 px, blue, underlined") << "Label6" << 15 << true;
  }
  void fonts() {
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QFETCH(bool, link);
    velmora::TForm3 form;
    auto* label = form.findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(label->font().pixelSize(), pixels);
    QCOMPARE(label->font().underline(), link);
    // Compares two truth values, so a plain label that turns blue fails just as a link that is not
    // blue does.
    QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(0, 0, 255), link);
    QCOMPARE(label->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

  void hints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("mail link") << "Label4" << QStringLiteral("Пишите сюда");
    QTest::newRow("home page link") << "Label6" << QStringLiteral("Заходите сюда");
    // A null QString compares equal to an empty one, so this row holds for a label that was never
    // given a hint.
    QTest::newRow("the rest has none") << "Label3" << QString();
  }
  void hints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    velmora::TForm3 form;
    QCOMPARE(form.findChild<QLabel*>(name)->toolTip(), hint);
  }

  // A link goes to the desktop as it stands and the box stays open, whether the
  // desktop took it or not.
  void linkClicks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("desktopTakes");
    QTest::addColumn<QString>("url");
    // The mail link opens more than its label shows: the label has the bare address, the URL adds
    // the scheme and a subject. For the home page the two texts are the same.
    const QString mail = QStringLiteral("mailto:tester@example.net?subject=About_Velmora_beta2-7");
    const QString home = QStringLiteral("https://example.net/velmora-test");
    QTest::newRow("mail link opens a letter with the subject") << "Label4" << true << mail;
    QTest::newRow("home page link opens the page") << "Label6" << true << home;
    QTest::newRow("no mail program: the box stays, nothing breaks") << "Label4" << false << mail;
    QTest::newRow("no browser: the box stays, nothing breaks") << "Label6" << false << home;
  }
  void linkClicks() {
    QFETCH(QString, name);
    QFETCH(bool, desktopTakes);
    QFETCH(QString, url);
    Box box;
    box.desktopTakes = desktopTakes;
    box.form.show();
    // show() only asks the window system for a window. The mouse events wait until it is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&box.form));
    QTest::mouseClick(box.Find<QLabel>(name), Qt::LeftButton);
    // Exactly one call. A form that reacted to the press and again to the release would give two.
    QCOMPARE(box.opened.size(), std::size_t{1});
    QCOMPARE(box.opened.front().toString(), url);
    QVERIFY(box.opened.front().isValid());
    QVERIFY(box.form.isVisible());
  }

  void pressSlidingOffTheLinkOpensNothing() {
    Box box;
    box.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.form));
    auto* link = box.Find<QLabel>(QStringLiteral("Label4"));
    QTest::mousePress(link, Qt::LeftButton);
    // The point is in the label's own coordinates, so -20, -20 lies above and to the left of it.
    // The release still reaches the label, as it does for a real mouse after a press, so the form
    // has to look at where the button was let go.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(box.opened.empty());
    QTest::mouseClick(box.Find<QLabel>(QStringLiteral("Label3")), Qt::LeftButton);
    QVERIFY2(box.opened.empty(), "the caption beside a link is no link");
  }

  void closing_data() {
    QTest::addColumn<int>("key");
    // The table column is declared as int and row values must match the column's type exactly,
    // hence the casts.
    QTest::newRow("Enter presses OK, the default button") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter as well") << int(Qt::Key_Enter);
    QTest::newRow("Escape presses OK, the cancel button") << int(Qt::Key_Escape);
  }
  void closing() {
    QFETCH(int, key);
    Box box;
    box.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.form));
    // Keys go where a real keyboard would send them, to the widget with the focus. The form itself
    // is the fallback when nothing has it.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &box.form;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QVERIFY(!box.form.isVisible());
    // Closing by key must not set off a link on the way.
    QVERIFY(box.opened.empty());
  }

  void okButtonCloses() {
    Box box;
    box.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.form));
    QTest::mouseClick(box.Find<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(!box.form.isVisible());
  }

  // Created once, the box can be shown again after closing.
  void showsAgain() {
    Box box;
    // The second round shows the same object that Escape closed in the first. It fails if closing
    // leaves the form unable to appear again or to react to the key.
    for (int round = 0; round < 2; ++round) {
      box.form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&box.form));
      QTest::keyClick(&box.form, Qt::Key_Escape);
      QVERIFY(!box.form.isVisible());
    }
  }

  // A picture of the box for a person to look at.
  void picture() {
    velmora::TForm3 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The macro must expand to a string literal, because the compiler joins it with the file name.
    // The folder has to exist, since save() does not create it and returns false.
    const QString file = QStringLiteral(ABOUT_PICTURE_DIR "/about-box.png");
    QVERIFY(form.grab().save(file));
  }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
