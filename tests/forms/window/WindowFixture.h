// The real main window, brought up as the program starts it, playing into a
// recording MIDI output so that a test can read every message that reached it.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "core/ChordEngine.h"
#include "forms/Fretboard.h"
#include "forms/MyShape.h"
#include "forms/Unit1.h"
#include "settings/SettingsStore.h"
#include "sound/testing/RecordingOutput.h"

namespace velmora::testing {

// A muted string in a list of frets.
inline constexpr int X = MutedFret;

// Automatic sound is off unless a test asks for it, so that only the sound
// tests start playback workers.
inline Settings QuietSettings() {
  Settings s;
  s.AutoSound = false;
  return s;
}

struct Window {
  explicit Window(const Settings& settings = QuietSettings(), bool outputOpens = true,
                  const SoundSessionOptions& sound = {})
      : record(std::make_shared<MidiRecord>()) {
    if (!outputOpens) {
      record->ScriptResult(MidiOp::Open, Code(MidiError::NoAudioOutput));
    }
    form = std::make_unique<TForm1>(std::make_unique<RecordingOutput>(record), settings, sound);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The output opens on a thread of its own once the window shows; what it gives (and
    // До major, asked for meanwhile) reaches the window through its event loop.
    QTRY_VERIFY(form->Sound().State() != SoundState::Opening);
  }
  ~Window() {
    if (form) {
      form->Playback().Shutdown();
    }
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  template <typename T = QWidget>
  [[nodiscard]] T* Find(const QString& name) const {
    T* found = form->findChild<T*>(name);
    if (found == nullptr) {
      qFatal("no control named %s", qPrintable(name));
    }
    return found;
  }
  [[nodiscard]] QAction* Item(const QString& name) const { return Find<QAction>(name); }

  // A click as a person makes it, on the control's centre.
  void Click(const QString& name) const { QTest::mouseClick(Find(name), Qt::LeftButton); }
  // A double click as the window system delivers it: press, release, press,
  // double click, release.
  void DoubleClick(const QString& name) const {
    QWidget* w = Find(name);
    const QPoint at = w->mapTo(form.get(), w->rect().center());
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, at);
  }

  [[nodiscard]] const ChordEngine& Engine() const { return form->Engine(); }
  [[nodiscard]] const FretboardState& Board() const { return form->Engine().Fretboard(); }
  [[nodiscard]] const TFretboard& Fretboard() const { return form->Fretboard(); }

  [[nodiscard]] QString Text(const QString& name) const {
    QWidget* w = Find(name);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      return button->text();
    }
    return {};
  }

  std::shared_ptr<MidiRecord> record;
  std::unique_ptr<TForm1> form;
};

// Frets of strings 1..StringCount, MutedFret for a muted string.
inline std::vector<int> Frets(const Window& w) {
  const auto& f = w.Board().StringFret;
  return {f.begin() + 1, f.begin() + w.Board().StringCount + 1};
}

// The colour a label writes in and the pen of a string line.
inline QColor TextColor(const QWidget* w) {
  return w->palette().color(QPalette::WindowText);
}

inline const QColor kRed{255, 0, 0};
inline const QColor kBlue{0, 0, 255};

}  // namespace velmora::testing
