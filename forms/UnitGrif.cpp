/*
 * Builds the modal fretboard dialog and passes its choices to a FretboardSettingsTarget.
 * FormCreate fills the controls from the program's settings, and ShowForChange opens the dialog
 * with whatever they last held. OK applies the two sides, then the fret count, and then asks the
 * target to save if the box is ticked. Nothing is rolled back: a side applied before a bad count
 * stays applied even if the user then cancels.
 */
#include "forms/UnitGrif.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "controls/EditNumQX.h"
#include "forms/DeclaredControls.h"
#include "forms/Fonts.h"
#include "forms/ScreenRoom.h"

namespace velmora {

namespace {

constexpr int kBorder = 20;
// These ids are the items' places in the lists given to MakeRadioGroup, so 0 means left in one
// group and top in the other. Reordering the items would swap the meaning of the stored choice.
constexpr int kLeftIndex = 0;   // "Слева", "Сверху"
constexpr int kRightIndex = 1;  // "Справа", "Снизу"

// A radio group as a framed box of radio buttons placed by hand, index by index.
QButtonGroup* MakeRadioGroup(QGroupBox* box, const QStringList& items,
                             const QList<QPoint>& positions) {
  // The box owns both the group and its buttons. Each button's id is its index, which is what
  // checkedId() returns later. `positions` needs at least as many entries as `items`.
  auto* group = new QButtonGroup(box);
  group->setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], box);
    radio->setObjectName(box->objectName() + QString::number(i));
    radio->move(positions[i]);
    radio->adjustSize();
    group->addButton(radio, i);
  }
  return group;
}

}  // namespace

TFormGrif::TFormGrif(FretboardSettingsTarget& target, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      target_(target),
      showError_([this](const QString& m) { QMessageBox::warning(this, windowTitle(), m); }) {
  setObjectName(QStringLiteral("FormGrif"));
  setWindowTitle(QStringLiteral("Настройка грифа"));
  setModal(true);
  constexpr FontSpec kText{FontFace::MsSansSerif, 15};
  setFont(MakeFont({FontFace::MsSansSerif, 13}));

  // On a screen too small for the dialog its content scrolls.
  auto* scroll = new DialogScroll(this);
  auto* client = new QWidget(scroll->Content());
  client->move(kBorder, kBorder);
  // The lowest controls end at 185 + 24 = 209 and the widest row at 265 + 128 = 393. With the
  // border of 20 on each side the content is at least 433 by 249, and more if a child reaches
  // beyond this area.
  client->resize(393, 209);

  Label1 = MakeLabel(client, QStringLiteral("Label1"),
                     QStringLiteral("Здесь можно настроить вид грифа по своему вкусу"), {0, 0},
                     {FontFace::MsSansSerif, 15, true});

  LeftRightBox = MakeControl<QGroupBox>(client, QStringLiteral("LeftRightBox"),
                                        QStringLiteral("Первый лад"), {0, 32, 233, 49}, kText);
  leftRight_ = MakeRadioGroup(LeftRightBox, {QStringLiteral("Слева"), QStringLiteral("Справа")},
                              {QPoint(10, 22), QPoint(122, 22)});
  // FormCreate checks a button only for left or top, so it relies on right and bottom being
  // checked here.
  leftRight_->button(kRightIndex)->setChecked(true);

  UpDownBox = MakeControl<QGroupBox>(client, QStringLiteral("UpDownBox"),
                                     QStringLiteral("Первая струна"), {265, 32, 128, 73}, kText);
  upDown_ = MakeRadioGroup(UpDownBox, {QStringLiteral("Сверху"), QStringLiteral("Снизу")},
                           {QPoint(10, 22), QPoint(10, 46)});
  upDown_->button(kRightIndex)->setChecked(true);

  Label2 = MakeLabel(client, QStringLiteral("Label2"), QStringLiteral("Отображать ладов :"),
                     {9, 112}, kText);

  EditCount = new TEditNumQX(client);
  EditCount->setObjectName(QStringLiteral("EditCount"));
  EditCount->SetFont(MakeFont({FontFace::MsSansSerif, 13}));
  EditCount->move(152, 104);
  EditCount->resize(49, 24);
  EditCount->SetFilter(TFilter::fltNatural);
  EditCount->SetStep(1);
  EditCount->SetKeyWidth(22);
  // The field is set up for 3 to 10 frets; the 3 below stands until FormCreate puts in the
  // program's count.
  EditCount->SetMaxValue(10);
  EditCount->SetMinValue(3);
  EditCount->SetValue(3);

  SaveCheckBox = MakeControl<QCheckBox>(client, QStringLiteral("SaveCheckBox"),
                                        QStringLiteral("Сохранить текущие установки"),
                                        {32, 144, 281, 17}, kText);

  OkBtn = MakeControl<QPushButton>(client, QStringLiteral("OkBtn"), QStringLiteral("Готово"),
                                   {32, 185, 81, 24}, kText);
  OkBtn->setDefault(true);
  OkBtn->setAutoDefault(true);

  CansBtn = MakeControl<QPushButton>(client, QStringLiteral("CansBtn"), QStringLiteral("Отмена"),
                                     {169, 185, 80, 24}, kText);
  // With autoDefault on, Enter would press this button while it had the focus; off, Enter stays
  // with OkBtn.
  CansBtn->setAutoDefault(false);

  connect(OkBtn, &QPushButton::clicked, this, &TFormGrif::OkBtnClick);
  connect(CansBtn, &QPushButton::clicked, this, &TFormGrif::CansBtnClick);

  // The dialog sizes itself to its contents, with its border all round.
  scroll->SetContentSize(client->childrenRect().united(QRect(0, 0, 393, 209)).size() +
                         QSize(2 * kBorder, 2 * kBorder));
}

void TFormGrif::FormCreate(const FretboardChoices& current) {
  if (current.firstFretOnLeft) {
    leftRight_->button(kLeftIndex)->setChecked(true);
  }
  if (current.firstStringOnTop) {
    upDown_->button(kLeftIndex)->setChecked(true);
  }
  EditCount->SetValue(current.fretCount);
}

int TFormGrif::ShowForChange() {
  // The tick is renewed at each opening, so unticking it holds for one opening only, unlike the
  // other choices.
  SaveCheckBox->setChecked(true);
  return exec();
}

void TFormGrif::OkBtnClick() {
  const int leftRightIndex = leftRight_->checkedId();
  // checkedId() gives -1 when no button is checked; the target then keeps its present side.
  if (leftRightIndex == kLeftIndex || leftRightIndex == kRightIndex) {
    target_.SetFirstFretOnLeft(leftRightIndex == kLeftIndex);
  }
  const int upDownIndex = upDown_->checkedId();
  if (upDownIndex == kLeftIndex || upDownIndex == kRightIndex) {
    target_.SetFirstStringOnTop(upDownIndex == kLeftIndex);
  }

  // A count that is no number (a lone "+") keeps the dialog open; the two choices
  // above are already in force and show at the next layout.
  const auto count = EditCount->Value();
  if (!count) {
    ShowError(EditCount->ValueError());
    return;
  }
  // The value is rounded, not cut off: a 5 held as 4.9999 would otherwise become 4. The save below
  // must follow the three setters, because the target stores its settings as they are at that
  // moment.
  target_.SetFretCount(static_cast<int>(std::lround(*count)));

  if (SaveCheckBox->isChecked()) {
    // A failed save is reported; the choices stay in force until the program ends.
    const std::string error = target_.SaveFretboardSettings(leftRightIndex);
    if (!error.empty()) {
      ShowError(QString::fromStdString(error));
    }
  }
  accept();
}

void TFormGrif::CansBtnClick() {
  // The base class is named on purpose: a plain reject() would call the override below, which
  // calls this method again without end.
  QDialog::reject();
}

void TFormGrif::reject() {
  CansBtnClick();
}

void TFormGrif::ShowError(const QString& message) {
  // Calling an empty std::function throws, so with an empty presenter the message is dropped.
  if (showError_) {
    showError_(message);
  }
}

}  // namespace velmora
