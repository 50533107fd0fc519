#include "forms/Unit3.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <utility>

namespace velmora {

namespace {

// The declared coordinates are those of a screen of 120 pixels per inch; they are
// used as Qt's device-independent pixels, which Qt fits to the actual screen.
// The controls sit inside a border of this width on every side.
constexpr int kBorderWidth = 10;

QFont PixelFont(int pixels) {
  // Liberation Sans has the metrics of the fonts the box was laid out with.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  return font;
}

QRect Declared(int left, int top, int width, int height) {
  return {left + kBorderWidth, top + kBorderWidth, width, height};
}

}  // namespace

QUrl AboutMailUrl() {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(QString::fromUtf8(kAboutMailAddress));
  url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(kAboutMailSubject));
  return url;
}

QUrl AboutHomePageUrl() {
  // fromUserInput also accepts an address given without "https://" at build time.
  return QUrl::fromUserInput(QString::fromUtf8(kAboutHomePage));
}

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("О программе"));
  setFont(PixelFont(13));

  Label1 = AddLabel("Label1", QStringLiteral("Velmora — аккорды и их аппликатура для гитары"),
                    Declared(0, 0, 285, 16), font());
  Label5 = AddLabel("Label5", QStringLiteral("Версия 3.01"), Declared(112, 25, 74, 16), font());
  Label2 = AddLabel("Label2", QStringLiteral("Автор: Tarvenik"), Declared(16, 73, 168, 16), font());
  Label3 = AddLabel("Label3", QStringLiteral("Mail to:"), Declared(16, 105, 42, 16), font());
  Label7 = AddLabel("Label7", QStringLiteral("Home page:"), Declared(16, 128, 75, 16), font());

  const auto makeLink = [this](const char* name, const QString& text, const QRect& declared,
                               const QString& hint) {
    QFont font = PixelFont(15);
    font.setUnderline(true);
    QLabel* link = AddLabel(name, text, declared, font);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(hint);
    link->installEventFilter(this);
    return link;
  };
  Label4 = makeLink("Label4", QString::fromUtf8(kAboutMailAddress), Declared(73, 105, 107, 16),
                    QStringLiteral("Пишите сюда"));
  Label6 = makeLink("Label6", QString::fromUtf8(kAboutHomePage), Declared(105, 128, 131, 16),
                    QStringLiteral("Заходите сюда"));

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(Declared(240, 92, 81, 29));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

  // The box takes the size of its contents and the border around them.
  const QRect contents = childrenRect();
  setFixedSize(contents.right() + 1 + kBorderWidth, contents.bottom() + 1 + kBorderWidth);
}

QLabel* TForm3::AddLabel(const char* name, const QString& text, const QRect& declared,
                         const QFont& labelFont) {
  auto* label = new QLabel(text, this);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(labelFont);
  // The texts come from the build, not from the user; none of them is markup.
  label->setTextFormat(Qt::PlainText);
  // A label is as large as its text, but no smaller than declared.
  label->setGeometry(QRect(declared.topLeft(), label->sizeHint().expandedTo(declared.size())));
  return label;
}

void TForm3::Button1Click() {
  accept();
}

void TForm3::reject() {
  Button1->click();
}

void TForm3::Label4Click() {
  openUrl_(AboutMailUrl());
}

void TForm3::Label6Click() {
  openUrl_(AboutHomePageUrl());
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  // A label is clicked when the left button goes up over it.
  if ((watched == Label4 || watched == Label6) && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* label = static_cast<QLabel*>(watched);
    if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
      if (watched == Label4) {
        Label4Click();
      } else {
        Label6Click();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
