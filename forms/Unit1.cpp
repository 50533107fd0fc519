#include "forms/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "forms/ChordCheckControls.h"
#include "forms/DiagramExport.h"
#include "forms/Fonts.h"
#include "forms/Fretboard.h"
#include "forms/ScreenRoom.h"
#include "forms/SoundControls.h"
#include "forms/SoundingLabel.h"
#include "forms/SpeedButton.h"
#include "forms/Utf8.h"
#include "resources/Resources.h"

namespace velmora {

namespace {

// The window's border: the declared positions count from inside it.
constexpr int kBorderWidth = 10;
// The etched frame of the chord symbol's panel.
constexpr int kSymbolFrameWidth = 2;

}  // namespace

QSize WholeContentScrollArea::sizeHint() const {
  // A scroll area asks for no more than a few dozen lines of text; this one
  // asks for its whole content, so that a window that fits shows no scroll bar.
  const int frame = 2 * frameWidth();
  return widget() != nullptr ? widget()->size() + QSize(frame, frame) : QSize(frame, frame);
}

TForm1::TForm1(std::unique_ptr<MidiOutput> output, const Settings& settings,
               const SoundSessionOptions& soundOptions, QWidget* parent)
    : QMainWindow(parent),
      soundSession_(std::make_unique<SoundSession>(
          std::move(output),
          [this](std::function<void()> task) {
            QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
          },
          soundOptions)),
      engine_(this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Velmora"));
  setWindowIcon(AppIcon());

  // The whole content sits in a scroll area, which shows scroll bars only on a
  // screen too small for the window.
  scroll_ = new WholeContentScrollArea(this);
  scroll_->setObjectName(QStringLiteral("Form1Scroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  setCentralWidget(scroll_);
  auto* central = new QWidget;
  central->setObjectName(QStringLiteral("Form1Border"));
  scroll_->setWidget(central);
  client_ = new QWidget(central);
  client_->setObjectName(QStringLiteral("Form1Client"));
  client_->move(kBorderWidth, kBorderWidth);
  central->setFont(MakeFont({FontFace::MsSansSerif, 13}));

  // The declared controls, in their declared order; the string rows created
  // later draw above all of them.
  BuildTonicArea();
  BuildModeArea();
  BuildChordSymbol();
  BuildTypeArea();
  fretboard_ = new TFretboard(client_);
  fretboard_->CreateFretLines();
  fretboard_->CreateFretLabels();
  BuildSoundArea();
  BuildMissingNotes();
  BuildConstructor();
  BuildMenu();
  files_ = new DiagramExport(engine_, this);
  files_->AddMenu(menuBar());
  BuildVoicingStrip();

  sound_ = std::make_unique<SoundControls>(
      SoundControlWidgets{SoundBtn, CBSndOn, N9, N11AutoSnd, N12UserSnd, N14Together, N15Pereb,
                          NNeylon, NSteel},
      engine_, *soundSession_);
  soundSession_->Chords().SetOpenedHook([this] { sound_->UpdateSoundControls(); });
  soundSession_->SetStateHook([this](SoundState /*state*/) { sound_->UpdateSoundControls(); });
  // A string's reference tone is that string played open, alone, in the voice chosen.
  listening_ = new ChordCheckControls(client_, *fretboard_, N9, engine_, [this](int string) {
    PerString<std::uint8_t> frets{};
    frets.fill(MutedFret);
    frets[string] = 0;
    soundSession_->PlayChord(engine_.Fretboard().StringCount, frets, false, sound_->VoiceProgram());
  });

  for (QWidget* w : {central, client_, static_cast<QWidget*>(PanelDominant),
                     static_cast<QWidget*>(PanelMajMin), static_cast<QWidget*>(PanelType)}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }

  FormCreate(settings);
}

TForm1::~TForm1() {
  // The engine must not call back into a window that is going, and no control
  // may outlive the members its handlers use: the controls go first.
  engine_.SetObserver(nullptr);
  soundSession_->Close();
  delete takeCentralWidget();
}

void TForm1::FormCreate(const Settings& settings) {
  fretboard_->RegisterCursors();
  fretboard_->CreateRows();
  fretboard_->CreateBarreMarker();
  fretboard_->InitGeometry();
  ConnectFretboard();
  ConnectSoundMenu();
  BuildKeyboard();

  fretboard_->SetFirstStringOnTop(settings.FirstStringOnTop);
  fretboard_->SetFirstFretOnLeft(settings.FirstFretOnLeft);
  engine_.SetFretCount(settings.FretCount);
  engine_.SetBassOnTonic(settings.BassOnTonic);
  engine_.SetSiLetter(settings.SiLetter);
  engine_.SetStringCount(settings.StringCount);
  engine_.SetAutoSound(settings.AutoSound);

  ApplyMenuFromSettings(settings);
  sound_->UpdateSoundControls();
  LayoutFretboard();
}

void TForm1::ConnectFretboard() {
  connect(fretboard_, &TFretboard::stringClicked, this, &TForm1::StrunClick);
  connect(fretboard_, &TFretboard::muteClicked, this, &TForm1::OffClick);
  connect(fretboard_, &TFretboard::fretLabelClicked, this, &TForm1::Lab1Click);
  connect(fretboard_, &TFretboard::barreMarkerDoubleClicked, this, &TForm1::BarreMarkerDblClick);
}

void TForm1::ApplyMenuFromSettings(const Settings& settings) {
  N7->setChecked(engine_.Fretboard().BassOnTonic);
  NShowVoicings->setChecked(settings.ShowVoicings);
  NShowVoicingsClick();
  NScaleClick(settings.ScalePercent);
  sound_->SetFromSettings(settings.ArpeggioMode, settings.VoiceProgram);
  B1->setText(Utf8(engine_.B1Caption()));
}

Settings TForm1::CurrentSettings() const {
  Settings s;
  s.FirstStringOnTop = fretboard_->FirstStringOnTop();
  s.FirstFretOnLeft = fretboard_->FirstFretOnLeft();
  // The frets as set: a voicing may show more for a while.
  s.FretCount = static_cast<std::uint8_t>(engine_.FretCountSetting());
  s.BassOnTonic = engine_.Fretboard().BassOnTonic;
  s.SiLetter = engine_.Si();
  s.StringCount = engine_.Fretboard().StringCount;
  s.AutoSound = engine_.AutoSound();
  s.ArpeggioMode = sound_->ArpeggioMode();
  s.VoiceProgram = sound_->VoiceProgram();
  s.ShowVoicings = NShowVoicings->isChecked();
  s.ScalePercent = scalePercent_;
  return s;
}

void TForm1::SetFretboardSettings(bool firstStringOnTop, bool firstFretOnLeft, int fretCount) {
  fretboard_->SetFirstStringOnTop(firstStringOnTop);
  fretboard_->SetFirstFretOnLeft(firstFretOnLeft);
  engine_.SetFretCount(fretCount);
}

void TForm1::LayoutFretboard() {
  fretboard_->Layout(engine_.Fretboard().StringCount, engine_.Fretboard().FretCount);
  ShowGuitarType();
  // The tuning of the guitar in use, the fingering and the barre for the new geometry.
  WithDrawingHeld([this] { engine_.LayoutFretboard(); });
  FitToContents();
}

// --- Chord selection -----------------------------------------------------------

template <typename Change>
void TForm1::WithDrawingHeld(Change&& change) {
  if (holding_) {
    change();
    return;
  }
  holding_ = true;
  change();
  holding_ = false;
  DrawHeld();
}

void TForm1::DrawHeld() {
  const HeldDrawing held = std::exchange(held_, HeldDrawing{});
  if (held.barre) {
    BarreChanged();
  }
  if (held.selection) {
    SelectionChanged();
  }
  for (int s = 1; s <= kMaxStrings; ++s) {
    if (held.rows.test(static_cast<std::size_t>(s))) {
      StringChanged(s);
    }
  }
  if (held.mutes) {
    MuteButtonsChanged();
  }
  if (held.verdict) {
    VerdictChanged();
  }
}

void TForm1::ButDoClick(int tag) {
  WithDrawingHeld([&] { engine_.ButDoClick(static_cast<NoteNumber>(tag)); });
}

void TForm1::ButUserClick(int tag) {
  if (const auto type = ChordTypeFromCode(tag)) {
    WithDrawingHeld([&] { engine_.ButUserClick(*type); });
  }
}

void TForm1::ButMajClick(int tag) {
  if (const auto mode = ChordModeFromCode(tag)) {
    WithDrawingHeld([&] { engine_.ButMajClick(*mode); });
  }
}

void TForm1::ButConstrClick() {
  PanelUser->setVisible(ButUser->isChecked());
}

void TForm1::C1Click() {
  WithDrawingHeld([this] { engine_.C1Click(); });
}

void TForm1::B1Click() {
  WithDrawingHeld([this] { engine_.B1Click(); });
}

void TForm1::PanelTypeMouseMove() {
  QPalette palette = ButMaMiExt->palette();
  palette.setColor(QPalette::ButtonText, Qt::black);
  ButMaMiExt->setPalette(palette);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    PanelTypeMouseMove();
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- The board ------------------------------------------------------------------

void TForm1::N10SevenClick(const QAction* sender) {
  if (engine_.N10SevenClick(TagOf(sender))) {
    LayoutFretboard();
  } else {
    // The guitar in use was chosen again: nothing changes, and Qt's flip of the tick is undone.
    ShowGuitarType();
  }
}

void TForm1::StrunClick(int string) {
  WithDrawingHeld([&] { engine_.StrunClick(string); });
}

void TForm1::OffClick(int string, bool pressed) {
  WithDrawingHeld([&] { engine_.OffClick(string, pressed); });
}

void TForm1::Lab1Click(int fret) {
  WithDrawingHeld([&] { engine_.Lab1Click(fret); });
}

void TForm1::BarreMarkerDblClick() {
  WithDrawingHeld([this] { engine_.BarreMarkerDblClick(); });
}

void TForm1::N7Click() {
  WithDrawingHeld([this] { engine_.N7Click(); });
}

// --- What the engine reports ------------------------------------------------------

void TForm1::StringChanged(int string) {
  if (holding_) {
    if (string >= 1 && string <= kMaxStrings) {
      held_.rows.set(static_cast<std::size_t>(string));
    }
    return;
  }
  fretboard_->ShowRow(string, engine_);
}

void TForm1::MuteButtonsChanged() {
  if (holding_) {
    held_.mutes = true;
    return;
  }
  fretboard_->ShowMuteButtons(engine_);
}

void TForm1::BarreChanged() {
  if (holding_) {
    held_.barre = true;
    return;
  }
  fretboard_->ShowBarre(engine_.Fretboard());
}

void TForm1::SelectionChanged() {
  if (holding_) {
    held_.selection = true;
    return;
  }
  ShowSelection();
  ShowAccessibleTexts();
  // The letter for Си may have changed.
  ShowSounding(FieldSounding, engine_);
}

void TForm1::VerdictChanged() {
  if (holding_) {
    held_.verdict = true;
    return;
  }
  fretboard_->ShowVerdict(engine_);
  ShowMissingNotes();
  ShowSounding(FieldSounding, engine_);
}

void TForm1::PlayChord() {
  sound_->PlayChord();
}

void TForm1::ShowSelection() {
  const ChordSelection& selection = engine_.Selection();
  PanelDominant->setProperty("Tag", selection.Tonic);
  PanelMajMin->setProperty("Tag", static_cast<int>(selection.ChordMode));
  PanelType->setProperty("Tag", static_cast<int>(selection.ChordType));

  FieldNota->setText(Utf8(engine_.FieldNotaCaption()));
  FieldType->setText(Utf8(engine_.FieldTypeCaption()));
  AutoSizeLabel(FieldNota);
  AutoSizeLabel(FieldType);
  // The panel grows and shrinks with its two labels.
  const QRect extent = FieldNota->geometry().united(FieldType->geometry());
  Panel1->resize(extent.right() + 1 + kSymbolFrameWidth, extent.bottom() + 1 + kSymbolFrameWidth);

  const ModeButtons& modes = engine_.Modes();
  ButMaj->setText(Utf8(modes.majCaption));
  ButMin->setText(Utf8(modes.minCaption));
  ButMaj->setEnabled(modes.majEnabled);
  ButMin->setEnabled(modes.minEnabled);
  ButMaMiExt->setVisible(modes.dominantVisible);
  ButSept->setText(Utf8(modes.septCaption));

  B1->setText(Utf8(engine_.B1Caption()));
  N7->setChecked(engine_.Fretboard().BassOnTonic);
}

void TForm1::ShowMissingNotes() {
  // The verdict ends its line of missing notes with a carriage return; the
  // repeat, if any, follows on the next line.
  QString text = Utf8(engine_.CurrentVerdict().absentText);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  while (text.endsWith(QLatin1Char('\n'))) {
    text.chop(1);
  }
  AbsentField->setText(text);
  AutoSizeLabel(AbsentField);
  AbsentField->setVisible(!text.isEmpty());
  FitToContents();
}

void TForm1::FitToContents() {
  // The line of missing notes keeps its place while hidden, so that the window
  // does not jump each time a chord lacks a note.
  QRect extent(AbsentField->pos(), AbsentField->size());
  for (QObject* child : client_->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w != nullptr && !w->isHidden()) {
      extent = extent.united(w->geometry());
    }
  }
  extent = extent.united(QRect(0, 0, 1, 1));
  client_->setFixedSize(extent.right() + 1, extent.bottom() + 1);
  scroll_->widget()->setFixedSize(client_->width() + 2 * kBorderWidth,
                                  client_->height() + 2 * kBorderWidth);
  // The window's size hint follows the contents, which grow and shrink with the
  // strip of voicings.
  scroll_->updateGeometry();
  FitToScreen();
}

void TForm1::FitToScreen() {
  // The window as large as its contents, unless the screen's free area is
  // smaller: then as large as that area, and the contents scroll.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  setFixedSize(FitToRoom(sizeHint(), RoomFor(*this), bar));
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!centred_) {
    centred_ = true;
    // On another screen the room is another.
    connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::FitToScreen);
    FitToScreen();
    if (const QScreen* screen = this->screen(); screen != nullptr) {
      // Centred in the free area; a window as large as the area starts at its corner.
      const QRect area = screen->availableGeometry();
      QRect frame = frameGeometry();
      frame.moveCenter(area.center());
      frame.moveLeft(std::max(frame.left(), area.left()));
      frame.moveTop(std::max(frame.top(), area.top()));
      move(frame.topLeft());
    }
    // The synthesiser and the sound server take their time (a SoundFont to read, a server that
    // may not answer): the output is opened once the window is on its way to the screen, on
    // the session's own thread, and До major, asked for meanwhile, plays when it is ready.
    QMetaObject::invokeMethod(
        this, [this] { soundSession_->Open(); }, Qt::QueuedConnection);
  }
}

// --- The end ------------------------------------------------------------------------

void TForm1::FormClose() {
  // The settings are stored first, whatever the sound does next.
  emit FormClosing();
  // The workers stop and then the output closes, on the session's thread; a sound server that
  // does not answer keeps the program no longer than the deadline.
  soundSession_->Close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TForm1::ExitClick() {
  // Ends the program at once: the window is not closed, so nothing is stored.
  QCoreApplication::exit(0);
}

}  // namespace velmora
