// The main window's declared controls, area by area, with their names, captions,
// tags, groups, positions and fonts.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <array>

#include "forms/DeclaredControls.h"
#include "forms/Fretboard.h"
#include "forms/PictureButton.h"
#include "forms/SoundingLabel.h"
#include "forms/SpeedButton.h"
#include "forms/Unit1.h"
#include "forms/Utf8.h"
#include "resources/Resources.h"

namespace velmora {

namespace {

constexpr FontSpec kHeading{FontFace::MsSansSerif, 15, true};
constexpr FontSpec kButtonFont{FontFace::MsSansSerif, 15};
// Shared by the tonic and mode buttons; the type buttons carry a height of their own in their
// rectangles.
constexpr int kSelectionButtonHeight = 28;

// A tonic button's caption is its note's name.
struct TonicButton {
  const char* name;
  // Serves three ends: NoteName turns it into the caption, BuildTonicArea compares it with the
  // default tonic, and the key handler finds the button to press by it. It runs from 1, so the 0
  // that TonicOfLetter returns for "no tonic" can't match a button.
  NoteNumber tag;
  int left;
  // Relative to PanelDominant. The upper row covers 16 to 44 and the lower one 57 to 85, so
  // neighbours such as ButDo (21 to 62 across) and ButDoD (46 to 87) share columns without
  // overlapping.
  int top;
  int width;
};

// The sharps stand in an upper row and the naturals in a lower one, like the keys of a piano.
constexpr std::array<TonicButton, 12> kTonicButtons = {{
    {"ButDo", 1, 21, 57, 41},
    {"ButDoD", 2, 46, 16, 41},
    {"ButRe", 3, 75, 57, 41},
    {"ButReD", 4, 103, 16, 41},
    {"ButMi", 5, 130, 57, 41},
    {"ButFa", 6, 185, 57, 40},
    {"ButFaD", 7, 210, 16, 42},
    {"ButSol", 8, 238, 57, 49},
    {"ButSolD", 9, 267, 16, 55},
    {"ButLa", 10, 302, 57, 40},
    {"ButLaD", 11, 334, 16, 41},
    {"ButSi", 12, 354, 57, 42},
}};

// Where each type button stands; its caption and hint come from the chord vocabulary.
struct TypeButton {
  const char* name;
  // The key for FindChordType, and, cast to int, the button's tag.
  ChordTypeCode type;
  FontSpec font;
  // Relative to PanelType. The wide buttons span 9 to 169; the narrow ones split that span into
  // columns at 9 and 99, each 70 wide.
  QRect rect;
};

constexpr FontSpec kArial15{FontFace::Arial, 15};

// The order matters beyond the layout: the buttons join TypeGroup in this order, and the keyboard
// code picks them by position, so the first answers to the key 1 and the twelfth, But5, to =.
// Moving a row moves its key and its place in the Tab order.
const std::array<TypeButton, 12> kTypeButtons = {{
    {"ButSimpl", ChordTypeCode::Triad, kArial15, {9, 9, 160, 27}},
    {"ButSept", ChordTypeCode::Seventh, {FontFace::Arial, 10}, {9, 46, 160, 27}},
    {"ButSext", ChordTypeCode::Sixth, kArial15, {9, 83, 160, 27}},
    {"ButSus", ChordTypeCode::Sus, kArial15, {9, 121, 70, 26}},
    {"But69", ChordTypeCode::SixNine, kButtonFont, {99, 121, 70, 26}},
    {"But7", ChordTypeCode::MajorSeventh, kArial15, {9, 158, 70, 27}},
    {"But9", ChordTypeCode::Ninth, kButtonFont, {99, 158, 70, 27}},
    {"But11", ChordTypeCode::Eleventh, kButtonFont, {9, 195, 70, 27}},
    {"But13", ChordTypeCode::Thirteenth, kButtonFont, {99, 195, 70, 27}},
    {"ButAug", ChordTypeCode::Augmented, kArial15, {9, 232, 70, 27}},
    {"ButDim", ChordTypeCode::Diminished, kArial15, {99, 232, 70, 27}},
    {"But5", ChordTypeCode::Fifth, kArial15, {9, 266, 70, 27}},
}};

}  // namespace

void TForm1::BuildTonicArea() {
  MakeLabel(client_, QStringLiteral("Label06"), QStringLiteral("Выберите тонику аккорда"), {17, 0},
            kHeading);
  PanelDominant = MakePanel(client_, QStringLiteral("PanelDominant"), {0, 22, 417, 99}, 1);
  auto* group = new SpeedButtonGroup(this);
  // The keyboard code finds the group by this name among the window's children. Under another name
  // it would get an empty list, and the letter keys would press nothing.
  group->setObjectName(QStringLiteral("TonicGroup"));
  for (const TonicButton& b : kTonicButtons) {
    TSpeedButton* button =
        MakeSpeedButton(PanelDominant, Utf8(b.name), Utf8(NoteName(b.tag)), b.tag,
                        {b.left, b.top, b.width, kSelectionButtonHeight}, kButtonFont);
    group->Add(button);
    // Ticks the tonic a default ChordSelection holds, so the buttons start out agreeing with that
    // default.
    button->setChecked(b.tag == ChordSelection{}.Tonic);
  }
  // idClicked follows a click, by mouse or through click() as the key handler does it, but not
  // setChecked. Ticking a button from code therefore never runs ButDoClick.
  connect(group, &QButtonGroup::idClicked, this, &TForm1::ButDoClick);
}

// Builds the three mode buttons through one local helper, which takes the caption from
// kModeCaptions and uses the mode's numeric value as the tag. The members it fills are used later
// by the keyboard code, so this has to run before BuildKeyboard.
void TForm1::BuildModeArea() {
  MakeLabel(client_, QStringLiteral("Label07"), QStringLiteral("Выберите звукоряд"), {15, 128},
            kHeading);
  PanelMajMin = MakePanel(client_, QStringLiteral("PanelMajMin"), {0, 148, 284, 46}, 1);
  auto* group = new SpeedButtonGroup(this);
  group->setObjectName(QStringLiteral("ModeGroup"));
  const auto makeModeButton = [this](const char* name, ChordModeCode mode, int left, int width) {
    return MakeSpeedButton(PanelMajMin, Utf8(name), Utf8(kModeCaptions[ModeIndex(mode)]),
                           static_cast<int>(mode), {left, 9, width, kSelectionButtonHeight},
                           kButtonFont);
  };
  ButMaj = makeModeButton("ButMaj", ChordModeCode::Major, 9, 74);
  ButMin = makeModeButton("ButMin", ChordModeCode::Minor, 101, 73);
  ButMaMiExt = makeModeButton("ButMaMiExt", ChordModeCode::Dominant, 195, 80);
  for (TSpeedButton* b : {ButMaj, ButMin, ButMaMiExt}) {
    group->Add(b);
    b->setChecked(b->Tag() == static_cast<int>(ChordSelection{}.ChordMode));
  }
  // Hidden but still a member of the group, so it can hold the tick like the other two. The
  // isVisibleTo test in the key handler's press step passes over a button hidden this way.
  ButMaMiExt->hide();
  connect(group, &QButtonGroup::idClicked, this, &TForm1::ButMajClick);
}

void TForm1::BuildChordSymbol() {
  MakeLabel(client_, QStringLiteral("Label02"), QStringLiteral("Аккорд"), {325, 127},
            {FontFace::MsSansSerif, 13});
  Panel1 = new QFrame(client_);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // A raised inner bevel inside a lowered outer one: an etched frame.
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setGeometry(325, 148, 33, 44);
  // A starting text; ShowAccessibleTexts joins the texts of FieldNota and FieldType and strips the
  // spaces to get the spoken symbol, so the blank in FieldType adds nothing to it.
  FieldNota = MakeLabel(Panel1, QStringLiteral("FieldNota"), QStringLiteral("C"), {2, 2},
                        {FontFace::Arial, 33, true, true});
  FieldType = MakeLabel(Panel1, QStringLiteral("FieldType"), QStringLiteral(" "), {26, 20},
                        {FontFace::Arial, 18, false, true});
  for (QLabel* field : {FieldNota, FieldType}) {
    // Works on a copy of the label's palette and replaces just the text colour, so the other
    // colour roles stay as they were.
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    field->setPalette(palette);
  }
  FieldSounding = MakeSoundingLabel(client_);
}

void TForm1::BuildTypeArea() {
  MakeLabel(client_, QStringLiteral("Label01"), QStringLiteral("Выберите тип аккорда"), {469, 0},
            kHeading);
  PanelType = MakePanel(client_, QStringLiteral("PanelType"), {468, 22, 178, 302}, 1);
  PanelType->setFont(MakeFont({FontFace::MsSansSerif, 10}));
  auto* group = new SpeedButtonGroup(this);
  group->setObjectName(QStringLiteral("TypeGroup"));
  for (const TypeButton& b : kTypeButtons) {
    // The result is dereferenced unchecked, so each type listed in kTypeButtons must have a row in
    // the chord vocabulary. Add the row there before adding a button here.
    const ChordTypeRow& row = *FindChordType(b.type);
    TSpeedButton* button = MakeSpeedButton(PanelType, Utf8(b.name), Utf8(row.caption),
                                           static_cast<int>(b.type), b.rect, b.font);
    // ShowAccessibleTexts builds the spoken description from this hint plus the key's name, or
    // from the key alone when the hint is empty.
    button->setToolTip(Utf8(row.hint));
    group->Add(button);
    button->setChecked(b.type == ChordSelection{}.ChordType);
    // The one type button the window keeps a pointer to; the others are reached through TypeGroup.
    if (b.type == ChordTypeCode::Seventh) {
      ButSept = button;
    }
  }
  connect(group, &QButtonGroup::idClicked, this, &TForm1::ButUserClick);
}

void TForm1::BuildSoundArea() {
  SoundBtn = new PictureButton(client_);
  SoundBtn->setObjectName(QStringLiteral("SoundBtn"));
  SoundBtn->setText(QStringLiteral("Звук"));
  SoundBtn->setIcon(LoudspeakerIcon());
  SoundBtn->setIconSize({16, 16});
  SoundBtn->setAutoRaise(true);
  // Holds until BuildKeyboard changes the policy to TabFocus: Tab can then reach the button, while
  // a mouse click still leaves the focus where it was.
  SoundBtn->setFocusPolicy(Qt::NoFocus);
  SoundBtn->setGeometry(512, 335, 110, 31);
  SoundBtn->setToolTip(QStringLiteral("Проиграть аккорд"));

  CBSndOn = new QCheckBox(client_);
  CBSndOn->setObjectName(QStringLiteral("CBSndOn"));
  CBSndOn->setGeometry(486, 340, 21, 21);
  // BuildKeyboard copies this text into the accessible description, so it must be set before that
  // runs.
  CBSndOn->setToolTip(QStringLiteral("Включить/выключить звук"));
}

void TForm1::BuildMissingNotes() {
  AbsentField = MakeLabel(client_, QStringLiteral("AbsentField"), QStringLiteral("Absent"),
                          {5, 393}, {FontFace::TimesNewRoman, 18, true});
  // A label normally lets its parent show through; this makes it paint its own background behind
  // the notes.
  AbsentField->setAutoFillBackground(true);
}

void TForm1::BuildConstructor() {
  // Built and never shown: nothing makes the constructor's button visible.
  ButUser = MakeSpeedButton(client_, QStringLiteral("ButUser"), QStringLiteral("<<  Конструктор"),
                            4, {36, 409, 160, 27}, kButtonFont);
  ButUser->setAutoRaise(false);
  ButUser->hide();
  connect(ButUser, &QToolButton::clicked, this, &TForm1::ButConstrClick);

  // The checkboxes and labels below are children of this panel, so hiding it hides them too, and
  // their positions are relative to it.
  PanelUser = MakePanel(client_, QStringLiteral("PanelUser"), {241, 388, 409, 53}, 0);
  PanelUser->hide();
  auto* text =
      new QLabel(QStringLiteral("Задайте строй аккорда (цифры - ступени гаммы)"), PanelUser);
  text->setObjectName(QStringLiteral("Label4"));
  text->setWordWrap(true);
  text->setGeometry(7, 5, 59, 96);

  // The three arrays run in parallel, one entry for each scale degree. For i = 2, the box C3
  // stands at 265 and is ticked, and its digit "3" stands at 270 in the label named Label2.
  constexpr std::array<int, 7> kBoxLefts = {206, 235, 265, 295, 325, 354, 385};
  constexpr std::array<int, 7> kDigitLefts = {209, 240, 270, 300, 331, 361, 391};
  constexpr std::array<const char*, 7> kDigitNames = {"Label5", "Label1", "Label2", "Label3",
                                                      "Label6", "Label7", "Label8"};
  for (int i = 0; i < 7; ++i) {
    auto* box = new QCheckBox(PanelUser);
    box->setObjectName(QStringLiteral("C%1").arg(i + 1));
    box->setGeometry(kBoxLefts[i], 10, 17, 17);
    // The root, the third and the fifth.
    box->setChecked(i == 0 || i == 2 || i == 4);
    // clicked, unlike toggled, isn't raised by setChecked, so ticking a box from code doesn't call
    // C1Click.
    connect(box, &QCheckBox::clicked, this, &TForm1::C1Click);
    MakeLabel(PanelUser, Utf8(kDigitNames[i]), QString::number(i + 1), {kDigitLefts[i], 34},
              {FontFace::MsSansSerif, 13});
  }
}

}  // namespace velmora
