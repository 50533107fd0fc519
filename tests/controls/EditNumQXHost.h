// A window holding one numeric edit, and a log of the edit's events in the order they came.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QSpontaneKeyEvent>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>

#include "controls/EditNumQX.h"

namespace velmora::test {

class EditNumQXHost {
 public:
  EditNumQXHost() : edit_(new TEditNumQX(&window_)) {
    window_.resize(200, 80);
    edit_->setObjectName(QStringLiteral("EditCount"));
    edit_->move(10, 10);
    auto* edit = edit_;
    QObject::connect(edit, &TEditNumQX::OnChange, &window_, [this, edit](TEditNumQX* sender) {
      log_ << QStringLiteral("change:") + sender->EditBox()->text();
      senderOk_ = senderOk_ && sender == edit;
    });
    QObject::connect(edit, &TEditNumQX::OnClick, &window_,
                     [this, edit](TEditNumQX* sender) { Note("click", sender == edit); });
    QObject::connect(edit, &TEditNumQX::OnKeyPress, &window_,
                     [this, edit](TEditNumQX* sender) { Note("keypress", sender == edit); });
    QObject::connect(edit, &TEditNumQX::OnKeyDown, &window_,
                     [this, edit](TEditNumQX* sender, int& key, Qt::KeyboardModifiers) {
                       Note(key == 0 ? "keydown:0" : "keydown", sender == edit);
                     });
    QObject::connect(
        edit, &TEditNumQX::OnStep, &window_, [this, edit](TEditNumQX* sender, TENQXBtnType btn) {
          Note(btn == TENQXBtnType::bt_Next ? "step:next" : "step:prev", sender == edit);
        });
    QObject::connect(edit, &TEditNumQX::OnEnter, &window_,
                     [this, edit](TEditNumQX* sender) { Note("enter", sender == edit); });
    QObject::connect(edit, &TEditNumQX::OnExit, &window_,
                     [this, edit](TEditNumQX* sender) { Note("exit", sender == edit); });
  }

  // Shows the window and makes it the active one, so that the focus can be looked at.
  bool Show() {
    window_.show();
    window_.activateWindow();
    return QTest::qWaitForWindowActive(&window_);
  }

  QWidget& Window() { return window_; }
  TEditNumQX& Edit() { return *edit_; }
  [[nodiscard]] QLineEdit* Box() const {
    return window_.findChild<QLineEdit*>(QStringLiteral("EditBox"));
  }
  [[nodiscard]] QToolButton* Arrow(const char* name) const {
    return window_.findChild<QToolButton*>(QString::fromLatin1(name));
  }

  // The text with the caret at `caret` (-1: at the end) and `selected` characters selected
  // from there.
  void Prepare(const QString& text, int caret = -1, int selected = 0) {
    Box()->setText(text);
    const int at = caret < 0 ? static_cast<int>(text.size()) : caret;
    if (selected > 0) {
      Box()->setSelection(at, selected);
    } else {
      Box()->setCursorPosition(at);
    }
    log_.clear();
  }

  // The events logged so far whose names start with one of `kinds`.
  [[nodiscard]] QStringList Log(const QStringList& kinds = {}) const {
    if (kinds.isEmpty()) {
      return log_;
    }
    QStringList picked;
    for (const QString& entry : log_) {
      for (const QString& kind : kinds) {
        if (entry.startsWith(kind)) {
          picked << entry;
          break;
        }
      }
    }
    return picked;
  }
  void ClearLog() { log_.clear(); }
  // Every event so far came with the edit itself as sender.
  [[nodiscard]] bool SenderAlwaysTheEdit() const { return senderOk_; }

 private:
  void Note(const char* what, bool fromEdit) {
    log_ << QString::fromLatin1(what);
    senderOk_ = senderOk_ && fromEdit;
  }

  QWidget window_;
  TEditNumQX* edit_;
  QStringList log_;
  bool senderOk_ = true;
};

// Sends a wheel turn to `target` as if it came from the window system: only such a turn
// travels on to the parents when the widget under the mouse does not take it.
inline void Wheel(QWidget* target, QPoint angleDelta) {
  const QPointF pos(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::instance()->notify(target, &event);
}

}  // namespace velmora::test
