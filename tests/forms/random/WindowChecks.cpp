/*
 * Compares what the main window shows with the state of its chord engine, and tests that state for
 * consistency. CheckWindow fetches engine and settings, then hands them to one check per area,
 * from the fretboard state to the menus; the first Failure ends the chain, so later checks can
 * build on what earlier ones established. WindowControls looks the controls up once and keeps
 * plain pointers, so it must not outlive the form. Observe and Differences serve steps that ought
 * to change nothing: one takes a snapshot, the other names what differs between two.
 */
#include "WindowChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <algorithm>

#include "core/ChordNaming.h"
#include "core/ChordSymbol.h"
#include "forms/ClickLabel.h"
#include "forms/Fretboard.h"
#include "forms/MyShape.h"
#include "forms/MyStrun.h"
#include "forms/SpeedButton.h"
#include "forms/Unit1.h"

namespace velmora::random_use {

namespace {

const QColor kRed{255, 0, 0};
const QColor kBlue{0, 0, 255};

// The two values VoiceProgram may have; CheckMenus rejects any other.
constexpr int kNylon = 24;
constexpr int kSteel = 25;

// Some rules use one check text in several functions: "missing notes" comes from CheckVerdict and
// from CheckSelection. Shrink treats such failures as the same rule.
std::optional<Failure> Fail(std::string check, std::string detail) {
  return Failure{std::move(check), std::move(detail)};
}

std::string Num(int value) {
  return std::to_string(value);
}

std::string StringName(int s) {
  return "string " + Num(s);
}

// A missing control, or one of another type under that name, ends the program through qFatal, so
// callers never get a null pointer.
template <typename T>
T* Named(const TForm1& form, const char* name) {
  T* found = form.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) {
    qFatal("the main window has no control named %s", name);
  }
  return found;
}

// The result keeps the order of the names; WindowControls picks single buttons out of it by index.
std::vector<TSpeedButton*> NamedButtons(const TForm1& form,
                                        std::initializer_list<const char*> names) {
  std::vector<TSpeedButton*> buttons;
  for (const char* name : names) {
    buttons.push_back(Named<TSpeedButton>(form, name));
  }
  return buttons;
}

QColor TextColor(const QWidget* w) {
  return w->palette().color(QPalette::WindowText);
}

std::string ColorText(const QColor& c) {
  return "rgb(" + Num(c.red()) + "," + Num(c.green()) + "," + Num(c.blue()) + ")";
}

// --- The fretboard state ------------------------------------------------------------

std::optional<Failure> CheckBoardState(const ChordEngine& engine) {
  // Has to run before the other checks: they use StringCount as a loop limit and the frets as
  // indexes into FretNotes, and both are verified here.
  const FretboardState& b = engine.Fretboard();
  const int n = b.StringCount;
  if (n != 6 && n != 7) {
    return Fail("string count", "StringCount is " + Num(n));
  }
  if (b.FretCount < kMinFretCount || b.FretCount > kMaxFret) {
    return Fail("fret count", "FretCount is " + Num(b.FretCount));
  }
  if (b.BarreFret > kMaxFret) {
    return Fail("barre fret", "BarreFret is " + Num(b.BarreFret));
  }
  // Compared before the strings are visited, because the voiced notes below are judged by this
  // table.
  if (b.FretNotes != TuningFor(n)) {
    return Fail("tuning", "FretNotes is not the tuning of the " + Num(n) + "-string guitar");
  }
  int sounding = 0;
  for (int s = 1; s <= n; ++s) {
    const int fret = b.StringFret[s];
    // A muted string must voice no note; its fret value is a marker and must not be used as an
    // index.
    if (fret == MutedFret) {
      if (b.VoicedNotes[s] != kNoNote) {
        return Fail("voiced note",
                    StringName(s) + " is muted but voices note " + Num(b.VoicedNotes[s]));
      }
    } else {
      ++sounding;
      // A barre may stay set beyond the last fret, but then no string can sound. With 5 frets and
      // the barre on 8, all strings have to be muted.
      if (b.BarreFret > b.FretCount) {
        return Fail("fret range", StringName(s) + " sounds on fret " + Num(fret) +
                                      " though the barre on fret " + Num(b.BarreFret) +
                                      " lies beyond the " + Num(b.FretCount) + " frets");
      }
      // Both ends are allowed: a barre on 2 with 5 frets admits 2 to 5. Without a barre the lower
      // end is 0, the open string.
      if (fret < b.BarreFret || fret > b.FretCount) {
        return Fail("fret range", StringName(s) + " is on fret " + Num(fret) + ", outside barre " +
                                      Num(b.BarreFret) + " .. fret count " + Num(b.FretCount));
      }
      if (b.VoicedNotes[s] != b.FretNotes[s][fret]) {
        return Fail("voiced note", StringName(s) + " on fret " + Num(fret) + " voices " +
                                       Num(b.VoicedNotes[s]) + " instead of " +
                                       Num(b.FretNotes[s][fret]));
      }
    }
    // Pressed and muted must agree in both directions, so a pressed button on a sounding string
    // fails as well.
    if (engine.Mutes().pressed[s] != (fret == MutedFret)) {
      return Fail("mute button state",
                  StringName(s) + (fret == MutedFret ? " is muted" : " sounds") +
                      " but its mute button is" + (engine.Mutes().pressed[s] ? " pressed" : " up"));
    }
  }
  const int bass = b.BassString;
  // The range is tested before IsMuted, so a bad bass number is never used to look up a string.
  if (sounding > 0 && (bass < 1 || bass > n || b.IsMuted(bass))) {
    return Fail("bass string", "BassString is " + Num(bass) + " while " + Num(sounding) +
                                   " strings sound and it is not one of them");
  }
  // With nothing sounding, 0 is the only valid value, meaning that there is no bass string.
  if (sounding == 0 && bass != 0) {
    return Fail("bass string", "every string is muted but BassString is " + Num(bass));
  }

  const Chord& chord = engine.CurrentChord();
  // The size is tested before the first note is read. The chord must also belong to the tonic
  // selected now, which catches one left from an earlier selection.
  if (chord.Tonic != engine.Selection().Tonic || chord.ChordNotes.size() < 2 ||
      chord.ChordNotes[0] != chord.Tonic) {
    return Fail("chord notes", "the chord of tonic " + Num(engine.Selection().Tonic) +
                                   " does not start with its tonic or has fewer than two notes");
  }
  return std::nullopt;
}

// The notes a text names: every word of it that is a note's name.
std::vector<NoteNumber> NamedNotes(const std::string& text) {
  // Whole words are compared, so a note whose name merely begins another word is not found in it.
  // A note that is named twice is listed twice.
  std::vector<NoteNumber> named;
  std::size_t start = 0;
  while (start < text.size()) {
    // At the last word find_first_of returns npos; min turns that into the text's length, and
    // start then moves past the end and stops the loop.
    const std::size_t end = std::min(text.find_first_of(" \r\n", start), text.size());
    for (NoteNumber note = 1; note <= 12; ++note) {
      if (text.compare(start, end - start, velmora::NoteName(note)) == 0) {
        named.push_back(note);
      }
    }
    start = end + 1;
  }
  return named;
}

// The verdict agrees with the fingering: the notes it names are chord notes that
// no string plays, or the sus note played on more than one string, and it names
// every such note; red marks only the strings that repeat the sus note, blue
// only the bass string. Its wording belongs to the core's own tests.
std::optional<Failure> CheckVerdict(const ChordEngine& engine) {
  // Works out from the frets which notes are played, then tests the verdict against that in both
  // directions: nothing named without cause, nothing missing left unnamed.
  const FretboardState& b = engine.Fretboard();
  const Chord& chord = engine.CurrentChord();
  const int n = b.StringCount;
  const auto playing = [&](NoteNumber note) {
    int strings = 0;
    for (int s = 1; s <= n; ++s) {
      // The note is looked up from the fret and not taken from VoicedNotes, so the count does not
      // depend on the engine's own record of it.
      strings += !b.IsMuted(s) && b.FretNotes[s][b.StringFret[s]] == note ? 1 : 0;
    }
    return strings;
  };
  // One string playing the sus note is normal; the note counts as repeated from the second string
  // on.
  const bool repeated =
      chord.ExclusiveNote != kNoExclusiveNote && playing(chord.ExclusiveNote) >= 2;

  const Verdict& verdict = engine.CurrentVerdict();
  const std::vector<NoteNumber> named = NamedNotes(verdict.absentText);
  const auto isNamed = [&](NoteNumber note) {
    return std::find(named.begin(), named.end(), note) != named.end();
  };
  // A named note needs one of two reasons: it belongs to the chord and no string plays it, or it
  // is the repeated sus note.
  for (const NoteNumber note : named) {
    const bool missing = chord.ChordNotes.Contains(note) && playing(note) == 0;
    if (!missing && !(repeated && note == chord.ExclusiveNote)) {
      return Fail("missing notes", "the verdict names " + std::string(velmora::NoteName(note)) +
                                       ", which is neither missing nor a repeated sus note: \"" +
                                       verdict.absentText + "\"");
    }
  }
  // The opposite direction: each chord note without a string must be named.
  for (const NoteNumber note : chord.ChordNotes) {
    if (playing(note) == 0 && !isNamed(note)) {
      return Fail("missing notes", "no string plays " + std::string(velmora::NoteName(note)) +
                                       " but the verdict does not name it: \"" +
                                       verdict.absentText + "\"");
    }
  }
  if (repeated && !isNamed(chord.ExclusiveNote)) {
    return Fail("missing notes", "the sus note sounds on several strings but the verdict \"" +
                                     verdict.absentText + "\" does not name it");
  }
  // Catches a text that is not empty yet contains no note name.
  if (verdict.absentText.empty() != named.empty()) {
    return Fail("missing notes", "the verdict \"" + verdict.absentText + "\" names no note");
  }

  // Blue takes precedence. When the bass string also repeats the sus note it must be blue, and the
  // test for red is skipped for it. With BassOnTonic off no string may be blue.
  for (int s = 1; s <= n; ++s) {
    const bool bass = b.BassOnTonic && s == b.BassString;
    const bool repeatsTheSusNote =
        repeated && !b.IsMuted(s) && b.FretNotes[s][b.StringFret[s]] == chord.ExclusiveNote;
    const StringMark mark = verdict.marks[s];
    if ((mark == StringMark::Blue) != bass ||
        (!bass && (mark == StringMark::Red) != repeatsTheSusNote)) {
      return Fail("string colour", StringName(s) + " is marked " + Num(static_cast<int>(mark)) +
                                       (bass                ? " though it is the bass string"
                                        : repeatsTheSusNote ? " though it repeats the sus note"
                                                            : " though it is a plain string"));
    }
  }
  return std::nullopt;
}

// --- The drawn board --------------------------------------------------------------------

// The window's geometry is the one the geometry's own rules give for these
// settings; FretboardGeometryTest checks those rules against worked figures.
BoardGeometry ExpectedGeometry(const BoardFrame& frame, const Settings& settings, int fretCount) {
  // Built up from the frame alone, so anything left over from an earlier layout in the window's
  // own geometry shows up as a difference.
  BoardGeometry g = InitialGeometry(frame);
  SetFirstFretOnLeft(g, settings.FirstFretOnLeft);
  LayoutFrets(g, fretCount, frame);
  return g;
}

std::optional<Failure> CheckGeometry(const TFretboard& board, const Settings& settings,
                                     int fretCount, int barreFret) {
  // The stored figures are compared first, then the widgets, so a wrong calculation is told apart
  // from a widget that was not moved.
  const BoardGeometry& g = board.Geometry();
  const BoardGeometry want = ExpectedGeometry(board.Frame(), settings, fretCount);
  if (g.NutX != want.NutX || g.BoardEndX != want.BoardEndX || g.FretWidth != want.FretWidth ||
      g.FirstFretX != want.FirstFretX) {
    return Fail("geometry", "NutX " + Num(g.NutX) + ", BoardEndX " + Num(g.BoardEndX) +
                                ", FretWidth " + Num(g.FretWidth) + ", FirstFretX " +
                                Num(g.FirstFretX) + " instead of " + Num(want.NutX) + ", " +
                                Num(want.BoardEndX) + ", " + Num(want.FretWidth) + ", " +
                                Num(want.FirstFretX));
  }
  if (board.FretLine(0)->isHidden() || board.FretLine(0)->x() != want.NutX) {
    return Fail("fret lines", "the nut is hidden or not at " + Num(want.NutX));
  }
  // Fret 1 or, under a barre there, fret 2 shows the plain numbers' hint.
  const QString plainHint = board.FretLabel(barreFret == 1 ? 2 : 1)->toolTip();
  // With 5 frets, lines and numbers 1 to 5 must be shown and the rest hidden; the position of a
  // hidden one does not matter.
  for (int i = 1; i <= FretLineCount; ++i) {
    const bool shown = i <= fretCount;
    const QFrame* line = board.FretLine(i);
    const ClickLabel* label = board.FretLabel(i);
    // isHidden() being equal to `shown` means the widget is in the wrong state. Unlike
    // isVisible(), isHidden() does not depend on whether the parent window is on the screen.
    if (line->isHidden() == shown || label->isHidden() == shown) {
      return Fail("fret lines", "fret line or number " + Num(i) + (shown ? " hidden" : " shown") +
                                    " with " + Num(fretCount) + " frets");
    }
    if (shown && (line->x() != want.FretLineLeft(i) || label->x() != want.FretLabelLeft(i))) {
      return Fail("fret lines", "fret line " + Num(i) + " at " + Num(line->x()) +
                                    ", its number at " + Num(label->x()) + " instead of " +
                                    Num(want.FretLineLeft(i)) + " and " +
                                    Num(want.FretLabelLeft(i)));
    }
    // The barre's fret number alone is red and bold, and offers something else
    // (to lift the barre) than the others do.
    const bool barreHere = i == barreFret;
    // The hint test fails both when the barre's number has the plain hint and when a plain number
    // has another one. With the barre on 1 the plain hint is read from fret 2, which is there
    // because a board has at least kMinFretCount frets.
    if (shown && (TextColor(label) != (barreHere ? kRed : QColor(Qt::black)) ||
                  label->font().bold() != barreHere || plainHint.isEmpty() ||
                  (label->toolTip() == plainHint) == barreHere)) {
      return Fail("fret numbers", "fret number " + Num(i) + " is not drawn as " +
                                      (barreHere ? "the barre's" : "a plain") + " fret number");
    }
  }
  return std::nullopt;
}

std::optional<Failure> CheckRows(const WindowControls& c, const ChordEngine& engine,
                                 const Settings& settings) {
  // Goes through every row the board can have, not just those in use, so that a row left over from
  // the seven-string guitar is noticed.
  const TFretboard& board = c.form->Fretboard();
  const FretboardState& b = engine.Fretboard();
  const BoardFrame& frame = board.Frame();
  const BoardGeometry& g = board.Geometry();
  const int n = b.StringCount;
  // The colour of an unmarked string is read from the client area's palette, so the check does not
  // depend on the desktop's colours.
  const QColor plain = TextColor(c.client);
  const int lineLeft = StringLineLeft(g, frame);

  for (int s = 1; s <= kMaxStrings; ++s) {
    const TMyStrun* row = board.Strun(s);
    // CheckBoardState allows only 6 or 7 strings, so the row beyond the last string can only be
    // row 7 of a six-string guitar. All five of its controls must be hidden.
    if (s > n) {
      if (!row->Struna->isHidden() || !row->Perst->isHidden() || !row->Nota->isHidden() ||
          !row->Change->isHidden() || !row->Off->isHidden()) {
        return Fail("row 7", "a control of row 7 is shown on the six-string guitar");
      }
      continue;
    }
    if (row->Struna->isHidden() || row->Nota->isHidden() || row->Change->isHidden() ||
        row->Off->isHidden()) {
      return Fail("row shown", "a control of row " + Num(s) + " is hidden");
    }
    const bool muted = b.IsMuted(s);
    const int fret = b.StringFret[s];

    // A muted string has an empty label. The condition also keeps the muted marker from being used
    // as a fret index.
    const QString note =
        muted ? QString() : QString::fromUtf8(velmora::NoteName(b.FretNotes[s][fret]));
    if (row->Nota->text() != note) {
      return Fail("note label", StringName(s) + " shows \"" + ToStd(row->Nota->text()) +
                                    "\" instead of \"" + ToStd(note) + "\"");
    }
    const bool dotted = row->Struna->PenStyle() == TMyShape::Outline::Dotted;
    if (dotted != muted) {
      return Fail("string line", StringName(s) + (muted ? " is muted but its line is solid"
                                                        : " sounds but its line is dotted"));
    }
    // An open string sounds on fret 0 and has no finger on it, so its marker must be hidden, just
    // as for a muted string.
    const bool marker = !muted && fret >= 1;
    if (row->Perst->isHidden() == marker) {
      return Fail("finger marker", StringName(s) + " on fret " + Num(fret) + ": marker " +
                                       (marker ? "hidden" : "shown"));
    }
    // The position counts only while the marker is shown; a hidden one may stand anywhere.
    if (marker && row->Perst->x() != g.MarkerLeft(fret)) {
      return Fail("finger marker", StringName(s) + " on fret " + Num(fret) + ": marker at " +
                                       Num(row->Perst->x()) + " instead of " +
                                       Num(g.MarkerLeft(fret)));
    }
    if (row->Off->isChecked() != muted) {
      return Fail("mute button", StringName(s) + (muted ? " is muted" : " sounds") +
                                     " but its button is" +
                                     (row->Off->isChecked() ? " down" : " up"));
    }
    // Which buttons may be pressed is the engine's decision; only the agreement of the window with
    // it is tested here.
    if (row->Off->isEnabled() != engine.Mutes().enabled[s]) {
      return Fail("mute button", StringName(s) + ": button enabled " + Num(row->Off->isEnabled()) +
                                     ", engine says " + Num(engine.Mutes().enabled[s]));
    }

    // Label and line must both have the colour of the mark. CheckVerdict has already tested the
    // marks against the fingering.
    const QColor want = engine.CurrentVerdict().marks[s] == StringMark::Red    ? kRed
                        : engine.CurrentVerdict().marks[s] == StringMark::Blue ? kBlue
                                                                               : plain;
    if (TextColor(row->Nota) != want || row->Struna->PenColor() != want) {
      return Fail("string colour", StringName(s) + ": label " + ColorText(TextColor(row->Nota)) +
                                       ", line " + ColorText(row->Struna->PenColor()) +
                                       " instead of " + ColorText(want));
    }

    // The row's height on the board depends on the string count and on which side string 1 lies.
    // The finger marker is centred on the line: one 15 pixels high starts 7 above it, as the
    // division drops the half.
    const int top = StringTop(s, n, settings.FirstStringOnTop, frame);
    if (row->Struna->y() != top || row->Struna->x() != lineLeft ||
        row->Perst->y() != top - row->Perst->height() / 2) {
      return Fail("string position", StringName(s) + ": line at (" + Num(row->Struna->x()) + "," +
                                         Num(row->Struna->y()) + ") instead of (" + Num(lineLeft) +
                                         "," + Num(top) + ")");
    }
  }

  const QWidget* barre = board.Barre();
  // The marker is hidden without a barre (fret 0) and also when the barre lies beyond the last
  // fret: fret 8 stays in the state while a board of 5 frets cannot show it.
  const bool barreShown = b.BarreFret >= 1 && b.BarreFret <= b.FretCount;
  if (barre->isHidden() == barreShown) {
    return Fail("barre marker", std::string("barre on fret ") + Num(b.BarreFret) + " of " +
                                    Num(b.FretCount) + ": marker " +
                                    (barreShown ? "hidden" : "shown"));
  }
  if (barreShown && barre->x() != g.MarkerLeft(b.BarreFret)) {
    return Fail("barre marker", "marker of fret " + Num(b.BarreFret) + " at " + Num(barre->x()) +
                                    " instead of " + Num(g.MarkerLeft(b.BarreFret)));
  }
  return std::nullopt;
}

// --- The rest of the window ---------------------------------------------------------------

std::optional<Failure> CheckOneDown(const std::vector<TSpeedButton*>& buttons, int tag,
                                    const char* group) {
  // Exactly one button of a group must be down, and its tag must match the selection. Two buttons
  // down usually fail on the tag of the wrong one; a group with none down is caught by the count.
  int down = 0;
  for (const TSpeedButton* b : buttons) {
    if (b->isChecked()) {
      ++down;
      if (b->Tag() != tag) {
        return Fail("selection buttons", std::string(group) + ": " + ToStd(b->objectName()) +
                                             " is down, the selection is " + Num(tag));
      }
    }
  }
  if (down != 1) {
    return Fail("selection buttons", std::string(group) + ": " + Num(down) + " buttons down");
  }
  return std::nullopt;
}

std::optional<Failure> CheckSelection(const WindowControls& c, const ChordEngine& engine) {
  // Mode and type are compared as plain numbers, because the buttons and panels carry them as
  // integer tags.
  const ChordSelection& sel = engine.Selection();
  const int mode = static_cast<int>(sel.ChordMode);
  const int type = static_cast<int>(sel.ChordType);
  if (auto f = CheckOneDown(c.tonicButtons, sel.Tonic, "tonic")) {
    return f;
  }
  if (auto f = CheckOneDown(c.modeButtons, mode, "mode")) {
    return f;
  }
  if (auto f = CheckOneDown(c.typeButtons, type, "type")) {
    return f;
  }
  // The panels repeat the selection in a property named Tag, which must follow each change
  // together with the buttons.
  if (c.PanelDominant->property("Tag").toInt() != sel.Tonic ||
      c.PanelMajMin->property("Tag").toInt() != mode ||
      c.PanelType->property("Tag").toInt() != type) {
    return Fail("panel tags", "the panels' tags differ from the selection");
  }
  // The letter depends on the chosen spelling of Си as well as on the tonic, so it is also wrong
  // if the label was not refreshed after that setting changed.
  const QString letter = QString::fromUtf8(TonicLetter(sel.Tonic, engine.Si()));
  if (c.FieldNota->text() != letter) {
    return Fail("chord symbol", "FieldNota shows \"" + ToStd(c.FieldNota->text()) +
                                    "\" instead of \"" + ToStd(letter) + "\"");
  }
  const QString suffix = QString::fromStdString(ChordSymbolSuffix(sel));
  if (c.FieldType->text() != suffix) {
    return Fail("chord symbol", "FieldType shows \"" + ToStd(c.FieldType->text()) +
                                    "\" instead of \"" + ToStd(suffix) + "\"");
  }
  const ModeButtons& modes = engine.Modes();
  // ButMaMiExt is wrong when its hidden state equals dominantVisible. ButSept takes part only with
  // its caption, since its enabled state is not compared.
  if (c.ButMaMiExt->isHidden() == modes.dominantVisible ||
      c.ButMaj->isEnabled() != modes.majEnabled || c.ButMin->isEnabled() != modes.minEnabled ||
      c.ButMaj->text() != QString::fromUtf8(modes.majCaption) ||
      c.ButMin->text() != QString::fromUtf8(modes.minCaption) ||
      c.ButSept->text() != QString::fromUtf8(modes.septCaption)) {
    return Fail("mode buttons", "the mode buttons do not show the engine's captions and states");
  }

  // The engine's text uses carriage returns; the label must have line feeds and none at the end,
  // so "x\ry\r" is expected as "x\ny". A text that is empty after this must go with a hidden
  // label.
  QString absent = QString::fromUtf8(engine.CurrentVerdict().absentText);
  absent.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  while (absent.endsWith(QLatin1Char('\n'))) {
    absent.chop(1);
  }
  if (c.AbsentField->text() != absent || c.AbsentField->isHidden() != absent.isEmpty()) {
    return Fail("missing notes", "AbsentField shows \"" + ToStd(c.AbsentField->text()) + "\" (" +
                                     (c.AbsentField->isHidden() ? "hidden" : "shown") +
                                     ") instead of \"" + ToStd(absent) + "\"");
  }
  return std::nullopt;
}

// The line under the symbol names what the strings play now, whoever changed them.
std::optional<Failure> CheckSounding(const WindowControls& c, const ChordEngine& engine) {
  // Rebuilds the sounding notes from the frets, tests the engine's verdict against them, and only
  // then tests the label against the verdict.
  const FretboardState& b = engine.Fretboard();
  std::vector<std::pair<int, NoteNumber>> keys;
  for (int s = 1; s <= b.StringCount; ++s) {
    if (!b.IsMuted(s)) {
      // The first number is the pitch, open string plus fret, so sorting puts the lowest sound
      // first whatever the string order. With open pitches 45 and 50, fret 3 on the first gives 48
      // and stays below the open second string.
      keys.emplace_back(OpenStringNotes(b.StringCount)[s] + b.StringFret[s],
                        b.FretNotes[s][b.StringFret[s]]);
    }
  }
  std::sort(keys.begin(), keys.end());
  const auto names = NameChord(engine.CurrentVerdict().sounding, engine.Selection());
  // The sizes are compared first, so front() is called only on lists that have an element. Of the
  // notes themselves only the lowest is compared here; the names must equal a fresh NameChord for
  // the present selection.
  if (engine.CurrentVerdict().sounding.size() != keys.size() ||
      (!keys.empty() && engine.CurrentVerdict().sounding.front() != keys.front().second) ||
      engine.CurrentVerdict().soundingNames != names) {
    return Fail("sounding", "the verdict does not name what the strings play");
  }
  QString expected;
  // The first name found is the one shown. When no chord fits, the notes are listed instead.
  if (!names.empty()) {
    expected = QString::fromStdString(ChordNameSymbol(names.front(), engine.Si()));
  } else {
    expected = QString::fromStdString(NoteNames(engine.CurrentVerdict().sounding));
  }
  // An empty text gets no prefix, so the label must then be empty too.
  expected = expected.isEmpty() ? expected : QStringLiteral("Звучит: ") + expected;
  // The label may contain markup, so its plain text is what gets compared.
  const QString shown = QTextDocumentFragment::fromHtml(c.FieldSounding->text()).toPlainText();
  // A text too long for the label is cut short and stands whole in the tooltip.
  const bool cut = shown.endsWith(QChar(0x2026)) && expected.startsWith(shown.chopped(1)) &&
                   c.FieldSounding->toolTip().startsWith(expected);
  // For a shortened text the final ellipsis is removed and the remainder must be the beginning of
  // the expected text, so a wrong name fails even when it is cut. The tooltip has to start with
  // the full text.
  if (shown != expected && !cut) {
    return Fail("sounding",
                "FieldSounding shows " + Quoted(shown) + " instead of " + Quoted(expected));
  }
  return std::nullopt;
}

std::optional<Failure> CheckMenus(const WindowControls& c, const ChordEngine& engine,
                                  const Settings& settings) {
  // The two guitar items exclude each other, so N9Six must be ticked exactly when `seven` is
  // false. The window's title has to name the same guitar.
  const bool seven = settings.StringCount == 7;
  if (c.N10Seven->isChecked() != seven || c.N9Six->isChecked() == seven ||
      c.form->windowTitle() != (seven ? QStringLiteral("Velmora - семиструнная")
                                      : QStringLiteral("Velmora - шестиструнная"))) {
    return Fail("guitar type", "the guitar menu or the caption does not show " +
                                   Num(settings.StringCount) + " strings");
  }
  if (c.N7->isChecked() != settings.BassOnTonic) {
    return Fail("menu ticks", "N7 tick differs from BassOnTonic");
  }
  // B1 shows its state in its caption and not by a tick, so the text is compared.
  if (c.B1->text() != QString::fromUtf8(engine.B1Caption())) {
    return Fail("menu ticks", "B1 caption \"" + ToStd(c.B1->text()) + "\"");
  }
  // One setting appears in three places: two opposite menu items and the check box. All have to
  // follow, whichever of them the user clicked.
  if (c.N11AutoSnd->isChecked() != settings.AutoSound ||
      c.N12UserSnd->isChecked() == settings.AutoSound ||
      c.CBSndOn->isChecked() != settings.AutoSound) {
    return Fail("sound controls",
                "the automatic sound ticks differ from AutoSound " + Num(settings.AutoSound));
  }
  if (c.N14Together->isChecked() == settings.ArpeggioMode ||
      c.N15Pereb->isChecked() != settings.ArpeggioMode) {
    return Fail("sound controls", "the manner ticks differ from ArpeggioMode");
  }
  // Tested before the ticks: with another number both voice items would rightly be unticked, and
  // the comparison below would pass.
  if (settings.VoiceProgram != kNylon && settings.VoiceProgram != kSteel) {
    return Fail("sound controls", "VoiceProgram is " + Num(settings.VoiceProgram));
  }
  if (c.NNeylon->isChecked() != (settings.VoiceProgram == kNylon) ||
      c.NSteel->isChecked() != (settings.VoiceProgram == kSteel)) {
    return Fail("sound controls", "the voice ticks differ from VoiceProgram");
  }
  // The button's caption names the manner of playing. The button itself must be shown and enabled
  // in every state.
  const QString caption =
      settings.ArpeggioMode ? QStringLiteral("- Перебор") : QStringLiteral("- Щипок");
  if (c.SoundBtn->text() != caption || !c.SoundBtn->isEnabled() || c.SoundBtn->isHidden()) {
    return Fail("sound controls", "the sound button shows \"" + ToStd(c.SoundBtn->text()) + "\"");
  }
  return std::nullopt;
}

}  // namespace

std::string ToStd(const QString& text) {
  return text.toStdString();
}

// Quotation marks inside the text are not escaped; the result is meant for messages only.
std::string Quoted(const QString& text) {
  std::string quoted = "\"";
  quoted += text.toStdString();
  quoted += '"';
  return quoted;
}

// The indexes used for ButMaj, ButMin, ButMaMiExt and ButSept follow the order of the names in the
// lists, so a change there must be carried over. Members are initialised in the order of their
// declaration, so modeButtons and typeButtons must be declared before the buttons taken from them.
// A missing name stops the program in Named.
WindowControls::WindowControls(const TForm1& f)
    : form(&f),
      client(Named<QWidget>(f, "Form1Client")),
      tonicButtons(NamedButtons(f, {"ButDo", "ButDoD", "ButRe", "ButReD", "ButMi", "ButFa",
                                    "ButFaD", "ButSol", "ButSolD", "ButLa", "ButLaD", "ButSi"})),
      modeButtons(NamedButtons(f, {"ButMaj", "ButMin", "ButMaMiExt"})),
      typeButtons(NamedButtons(f, {"ButSimpl", "ButSept", "ButSext", "ButSus", "But69", "But7",
                                   "But9", "But11", "But13", "ButAug", "ButDim", "But5"})),
      ButMaj(modeButtons[0]),
      ButMin(modeButtons[1]),
      ButMaMiExt(modeButtons[2]),
      ButSept(typeButtons[1]),
      PanelDominant(Named<QWidget>(f, "PanelDominant")),
      PanelMajMin(Named<QWidget>(f, "PanelMajMin")),
      PanelType(Named<QWidget>(f, "PanelType")),
      FieldNota(Named<QLabel>(f, "FieldNota")),
      FieldType(Named<QLabel>(f, "FieldType")),
      AbsentField(Named<QLabel>(f, "AbsentField")),
      FieldSounding(Named<QLabel>(f, "FieldSounding")),
      SoundBtn(Named<QToolButton>(f, "SoundBtn")),
      CBSndOn(Named<QCheckBox>(f, "CBSndOn")),
      N7(Named<QAction>(f, "N7")),
      B1(Named<QAction>(f, "B1")),
      N9Six(Named<QAction>(f, "N9Six")),
      N10Seven(Named<QAction>(f, "N10Seven")),
      N11AutoSnd(Named<QAction>(f, "N11AutoSnd")),
      N12UserSnd(Named<QAction>(f, "N12UserSnd")),
      N14Together(Named<QAction>(f, "N14Together")),
      N15Pereb(Named<QAction>(f, "N15Pereb")),
      NNeylon(Named<QAction>(f, "NNeylon")),
      NSteel(Named<QAction>(f, "NSteel")) {}

// CheckBoardState must stay first, since the others index by the values it verifies, and
// CheckVerdict precedes CheckRows, which takes the marks for granted. An empty result means that
// all the checks passed.
std::optional<Failure> CheckWindow(const WindowControls& c) {
  const ChordEngine& engine = c.form->Engine();
  const Settings settings = c.form->CurrentSettings();
  if (auto f = CheckBoardState(engine)) {
    return f;
  }
  if (auto f = CheckVerdict(engine)) {
    return f;
  }
  // Fret count and barre come from the engine, while the side of the first fret comes from the
  // settings, so the drawn board is tested against both.
  if (auto f = CheckGeometry(c.form->Fretboard(), settings, engine.Fretboard().FretCount,
                             engine.Fretboard().BarreFret)) {
    return f;
  }
  if (auto f = CheckRows(c, engine, settings)) {
    return f;
  }
  if (auto f = CheckSelection(c, engine)) {
    return f;
  }
  if (auto f = CheckSounding(c, engine)) {
    return f;
  }
  return CheckMenus(c, engine, settings);
}

// --- Nothing changed ----------------------------------------------------------------------

Observed Observe(const TForm1& form, std::size_t playbacks) {
  // The playback count is passed in because the form does not provide it; the session takes it
  // from its MIDI checker. Snapshots from before and after a step are meant for Differences.
  const ChordEngine& engine = form.Engine();
  const FretboardState& b = engine.Fretboard();
  Observed o;
  o.selection = engine.Selection();
  o.stringFret = b.StringFret;
  o.barreFret = b.BarreFret;
  o.bassString = b.BassString;
  o.pressed = engine.Mutes().pressed;
  o.enabled = engine.Mutes().enabled;
  o.absentText = engine.CurrentVerdict().absentText;
  o.settings = form.CurrentSettings();
  o.playbacks = playbacks;
  return o;
}

// An empty result means nothing differs. Otherwise the changed parts are listed in a fixed order,
// for example "the barre, the settings".
std::string Differences(const Observed& a, const Observed& b) {
  std::string text;
  // The separator is added only once something has been written, so the list has no leading comma.
  const auto note = [&](bool differs, const char* what) {
    if (differs) {
      text += text.empty() ? "" : ", ";
      text += what;
    }
  };
  note(a.selection.Tonic != b.selection.Tonic || a.selection.ChordMode != b.selection.ChordMode ||
           a.selection.ChordType != b.selection.ChordType,
       "the selection");
  note(a.stringFret != b.stringFret, "the frets");
  note(a.barreFret != b.barreFret, "the barre");
  note(a.bassString != b.bassString, "the bass string");
  note(a.pressed != b.pressed || a.enabled != b.enabled, "the mute buttons");
  note(a.absentText != b.absentText, "the missing notes");
  note(!(a.settings == b.settings), "the settings");
  note(a.playbacks != b.playbacks, "a playback started");
  return text;
}

// The first piece is made a std::string so that each + joins text; two plain literals could not be
// added. Any SiLetter other than B is written as H.
std::string DescribeSettings(const Settings& s) {
  return std::string("strings ") + Num(s.StringCount) + ", frets " + Num(s.FretCount) +
         ", first fret " + (s.FirstFretOnLeft ? "left" : "right") + ", string 1 " +
         (s.FirstStringOnTop ? "at the top" : "at the bottom") + ", bass on tonic " +
         (s.BassOnTonic ? "on" : "off") + ", Си as " + (s.SiLetter == SiLetter::B ? "B" : "H") +
         ", automatic sound " + (s.AutoSound ? "on" : "off") + ", " +
         (s.ArpeggioMode ? "arpeggio" : "together") + ", voice " + Num(s.VoiceProgram);
}

}  // namespace velmora::random_use
