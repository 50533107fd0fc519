// The main menu. No item is a radio item: every handler sets the ticks of its
// items itself, so Qt's own flip of a check item is always put right.
#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "forms/SoundControls.h"
#include "forms/Unit1.h"

namespace velmora {

namespace {

QMenu* AddMenu(QMenuBar* bar, const QString& name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  return menu;
}

// Adds an item the menu owns and stores its number in the dynamic property "Tag", which the
// handlers use to tell items apart. Connecting the item is left to the caller.
QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, int tag,
                 bool checkable) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  item->setProperty("Tag", tag);
  item->setCheckable(checkable);
  return item;
}

void AddSeparator(QMenu* menu, const QString& name) {
  menu->addSeparator()->setObjectName(name);
}

}  // namespace

// Builds the menus in the order they appear on the bar. The items of the sound menu are created
// but not connected here: ConnectSoundMenu does that, since their handlers belong to sound_.
void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  QMenu* settings = AddMenu(bar, QStringLiteral("N4"), QStringLiteral("&Настройки"));
  QAction* n5 =
      AddItem(settings, QStringLiteral("N5"), QStringLiteral("Настройки &грифа"), 0, false);
  // Connects signal to signal: the window merely passes the click on to whoever listens to
  // N4Clicked.
  connect(n5, &QAction::triggered, this, &TForm1::N4Clicked);
  AddSeparator(settings, QStringLiteral("N6"));
  N7 = AddItem(settings, QStringLiteral("N7"), QStringLiteral("Ставить &бас в тонику"), 0, true);
  connect(N7, &QAction::triggered, this, &TForm1::N7Click);
  B1 = AddItem(settings, QStringLiteral("B1"), QStringLiteral("Обозначать Си буквой \"B\""), 0,
               false);
  connect(B1, &QAction::triggered, this, &TForm1::B1Click);
  NShowVoicings = AddItem(settings, QStringLiteral("NShowVoicings"),
                          QStringLiteral("Показывать &варианты"), 0, true);
  connect(NShowVoicings, &QAction::triggered, this, &TForm1::NShowVoicingsClick);
  NScale = settings->addMenu(QStringLiteral("&Масштаб"));
  NScale->setObjectName(QStringLiteral("NScale"));
  // Each scale has a digit of its own to press: its first one that no scale above it took
  // (1 for 100 %, 2 for 125 %, 5 for 150 %, 0 for 200 %).
  QString taken;
  // Has a side effect on `taken`, so it must be called once per scale and in menu order. With 100
  // handled first, 125 finds its 1 taken, moves on to the 2 and becomes "1&25 %"; 200 then finds
  // the 2 taken and becomes "2&00 %".
  const auto caption = [&taken](std::uint16_t percent) {
    QString digits = QString::number(percent);
    qsizetype own = 0;
    // Stops at the last digit at the latest, so `own` stays a valid index. If all the digits were
    // taken, the last one would be used again and two items would share a key.
    while (own + 1 < digits.size() && taken.contains(digits.at(own))) {
      ++own;
    }
    // Must come before the insertion, after which position `own` holds the ampersand instead of
    // the digit.
    taken.append(digits.at(own));
    digits.insert(own, QLatin1Char('&'));
    return digits + QStringLiteral(" %");
  };
  for (const std::uint16_t percent : kScalePercents) {
    QAction* item =
        AddItem(NScale, QStringLiteral("NScale%1").arg(percent), caption(percent), percent, true);
    connect(item, &QAction::triggered, this, [this, percent] { NScaleClick(percent); });
  }
  AddSeparator(NScale, QStringLiteral("NScaleSeparator"));
  QAction* note = AddItem(NScale, QStringLiteral("NScaleNote"),
                          QStringLiteral("Новый масштаб — со следующего запуска"), 0, false);
  // A line of information, not a choice. It isn't checkable either, which is how NScaleClick knows
  // to leave it and the separator alone.
  note->setEnabled(false);

  QMenu* guitar = AddMenu(bar, QStringLiteral("N8"), QStringLiteral("&Тип гитары"));
  N9Six = AddItem(guitar, QStringLiteral("N9Six"), QStringLiteral("&Шестиструнная"), 6, true);
  N10Seven = AddItem(guitar, QStringLiteral("N10Seven"), QStringLiteral("&Семиструнная"), 7, true);
  N9Six->setChecked(true);
  for (QAction* item : {N9Six, N10Seven}) {
    // Each item passes itself to the shared handler, which tells the guitars apart by it. The
    // capture is by value because the loop variable is gone by the time of a click.
    connect(item, &QAction::triggered, this, [this, item] { N10SevenClick(item); });
  }

  N9 = AddMenu(bar, QStringLiteral("N9"), QStringLiteral("&Звук"));
  N11AutoSnd = AddItem(N9, QStringLiteral("N11AutoSnd"), QStringLiteral("&Автоматически"), 1, true);
  N12UserSnd = AddItem(N9, QStringLiteral("N12UserSnd"), QStringLiteral("По &требованию"), 0, true);
  AddSeparator(N9, QStringLiteral("N13"));
  N14Together = AddItem(N9, QStringLiteral("N14Together"), QStringLiteral("&Щипок"), 0, true);
  N15Pereb = AddItem(N9, QStringLiteral("N15Pereb"), QStringLiteral("&Перебор"), 1, true);
  AddSeparator(N9, QStringLiteral("N10"));
  NNeylon = AddItem(N9, QStringLiteral("NNeylon"), QStringLiteral("&Нейлон"), 24, true);
  NSteel = AddItem(N9, QStringLiteral("NSteel"), QStringLiteral("Стал&ь"), 25, true);
  // setChecked doesn't raise triggered, so these starting ticks run no handler.
  N11AutoSnd->setChecked(true);
  N14Together->setChecked(true);

  QMenu* help = AddMenu(bar, QStringLiteral("N2"), QStringLiteral("&Справка"));
  QAction* n12 = AddItem(help, QStringLiteral("N12"), QStringLiteral("&Вызов справки"), 0, false);
  n12->setShortcut(QKeySequence::HelpContents);
  connect(n12, &QAction::triggered, this, &TForm1::N12Clicked);
  QAction* n1 = AddItem(help, QStringLiteral("N1"), QStringLiteral("&О программе"), 0, false);
  connect(n1, &QAction::triggered, this, &TForm1::AboutClicked);
  AddSeparator(help, QStringLiteral("N11"));
  QAction* n3 = AddItem(help, QStringLiteral("N3"), QStringLiteral("В&ыход"), 0, false);
  connect(n3, &QAction::triggered, this, &TForm1::ExitClick);
}

// Stores the choice and ticks the matching item alone. Choosing the scale already in use makes Qt
// clear its tick, and the loop sets it again. A percentage not on the menu would be stored and
// leave all the scales unticked.
void TForm1::NScaleClick(int percent) {
  scalePercent_ = static_cast<std::uint16_t>(percent);
  for (QAction* item : NScale->actions()) {
    if (item->isCheckable()) {
      item->setChecked(TagOf(item) == percent);
    }
  }
}

// Needs the sound menu, SoundBtn and CBSndOn to exist already. The lambdas look up sound_ when an
// event arrives, not when they are connected, so it must be set before the first one, including a
// tick of CBSndOn made from code.
void TForm1::ConnectSoundMenu() {
  for (QAction* item : {N11AutoSnd, N12UserSnd}) {
    connect(item, &QAction::triggered, this, [this, item] { sound_->N10AutoSndClick(item); });
  }
  for (QAction* item : {N14Together, N15Pereb}) {
    connect(item, &QAction::triggered, this, [this, item] { sound_->N14TogetherClick(item); });
  }
  for (QAction* item : {NNeylon, NSteel}) {
    connect(item, &QAction::triggered, this, [this, item] { sound_->NNeylonClick(item); });
  }
  connect(SoundBtn, &QToolButton::clicked, this, [this] { sound_->SoundBtnClick(); });
  // A tick set from code raises the handler too; it then finds nothing to change.
  connect(CBSndOn, &QCheckBox::toggled, this, [this] { sound_->CBSndOnClick(); });
}

// Brings the ticks, the bold item and the window title into line with the engine's string count.
// Any count other than 7 is shown as the six-string guitar. It changes nothing in the engine, and
// its setChecked calls don't raise triggered, so N10SevenClick isn't run again.
void TForm1::ShowGuitarType() {
  const bool seven = engine_.Fretboard().StringCount == 7;
  N10Seven->setChecked(seven);
  N9Six->setChecked(!seven);
  // The guitar in use is the menu's default item, shown in bold.
  auto* guitar = qobject_cast<QMenu*>(N9Six->parent());
  QAction* current = seven ? N10Seven : N9Six;
  QAction* other = seven ? N9Six : N10Seven;
  QFont bold = current->font();
  bold.setBold(true);
  current->setFont(bold);
  // The bold set on an earlier call stays with the item, so it has to be taken off when the guitar
  // changes.
  QFont plain = other->font();
  plain.setBold(false);
  other->setFont(plain);
  // The cast gives null if the item's parent isn't a menu; the ticks, fonts and title don't depend
  // on it.
  if (guitar != nullptr) {
    guitar->setDefaultAction(current);
  }
  setWindowTitle(seven ? QStringLiteral("Velmora - семиструнная")
                       : QStringLiteral("Velmora - шестиструнная"));
}

}  // namespace velmora
