#include "forms/Unit3.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <utility>

#include "controls/ClickTracker.h"
#include "forms/DeclaredControls.h"
#include "forms/ScreenRoom.h"

namespace velmora {

namespace {

// The box is laid out for a screen of 120 pixels per inch; its coordinates are
// used as Qt's device-independent pixels, which Qt fits to the actual screen.
// The controls sit inside a border of this width on every side.
constexpr int kBorderWidth = 10;

constexpr FontSpec kBoxFont{FontFace::MsSansSerif, 13};
constexpr FontSpec kLinkFont{FontFace::MsSansSerif, 15};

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
  setFont(MakeFont(kBoxFont));
  // On a screen too small for the box its content scrolls.
  auto* scroll = new DialogScroll(this);
  content_ = scroll->Content();

  Label1 = AddLabel("Label1", QStringLiteral("Velmora — аккорды и их аппликатура для гитары"),
                    Declared(0, 0, 285, 16), kBoxFont);
  Label5 = AddLabel("Label5", QStringLiteral("Версия 3.01"), Declared(112, 25, 74, 16), kBoxFont);
  Label2 =
      AddLabel("Label2", QStringLiteral("Автор: Tarvenik"), Declared(16, 73, 168, 16), kBoxFont);
  Label3 = AddLabel("Label3", QStringLiteral("Mail to:"), Declared(16, 105, 42, 16), kBoxFont);
  Label7 = AddLabel("Label7", QStringLiteral("Home page:"), Declared(16, 128, 75, 16), kBoxFont);

  const auto makeLink = [this](const char* name, const QString& text, const QRect& declared,
                               const QString& hint, void (TForm3::*onClick)()) {
    QLabel* link = AddLabel(name, text, declared, kLinkFont);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(hint);
    // Both links leave the box open, so a double click opens the link twice.
    auto* clicks = new ClickTracker(link, ClickTracker::SecondPress::StartsAClick);
    connect(clicks, &ClickTracker::clicked, this, onClick);
    return link;
  };
  Label4 = makeLink("Label4", QString::fromUtf8(kAboutMailAddress), Declared(73, 105, 107, 16),
                    QStringLiteral("Пишите сюда"), &TForm3::Label4Click);
  Label6 = makeLink("Label6", QString::fromUtf8(kAboutHomePage), Declared(105, 128, 131, 16),
                    QStringLiteral("Заходите сюда"), &TForm3::Label6Click);

  Button1 = new QPushButton(QStringLiteral("OK"), content_);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(Declared(240, 92, 81, 29));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

  // The box takes the size of its contents and the border around them.
  const QRect contents = content_->childrenRect();
  scroll->SetContentSize(
      {contents.right() + 1 + kBorderWidth, contents.bottom() + 1 + kBorderWidth});
}

QLabel* TForm3::AddLabel(const char* name, const QString& text, const QRect& declared,
                         const FontSpec& font) {
  QLabel* label = MakeLabel(content_, QString::fromLatin1(name), text, declared.topLeft(), font);
  // The texts come from the build, not from the user; none of them is markup.
  label->setTextFormat(Qt::PlainText);
  // A label is as large as its text, but no smaller than declared.
  label->resize(label->sizeHint().expandedTo(declared.size()));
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

}  // namespace velmora
