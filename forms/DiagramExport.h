// The window's "Файл" menu: the board's fingering saved as an SVG or PNG picture or
// copied to the clipboard, and the chord sheet. Every picture is drawn by the
// program's one chord diagram, named with what the board plays.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class QWidget;

namespace velmora {

class ChordEngine;
class ChordSheetDialog;

// Where a file goes: the file dialog, or a test's answer. Returns the path, empty
// when the user cancelled; `chosenFilter` is the type the user picked among `filters`.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& filters, QString* chosenFilter)>;

// Shows an error the user must read; a message box unless a test takes it.
using ErrorShower = std::function<void(QWidget* parent, const QString& message)>;

class DiagramExport : public QObject {
  Q_OBJECT

 public:
  // The file types of "Сохранить диаграмму…", as the file dialog lists them.
  static const QString kSvgFilter;
  static const QString kPngFilter;
  static const QString kPng2xFilter;

  DiagramExport(const ChordEngine& engine, QWidget* window);

  // Puts the "Файл" menu first on `bar`.
  void AddMenu(QMenuBar* bar);

  void SetSaveFileChooser(SaveFileChooser chooser);
  void SetErrorShower(ErrorShower shower);
  [[nodiscard]] const SaveFileChooser& FileChooser() const { return chooser_; }

  // "Сохранить диаграмму…": the file dialog's type chooses SVG, PNG or PNG at twice the size.
  void SaveDiagram();
  // "Копировать диаграмму": the PNG (at twice the size, for high-density screens)
  // and the SVG on the clipboard.
  void CopyDiagram();
  // "Лист аккордов…": the sheet dialog, made at its first opening.
  void OpenSheet();
  [[nodiscard]] ChordSheetDialog* SheetDialog() const { return sheet_; }

 private:
  const ChordEngine& engine_;
  QWidget* window_;
  SaveFileChooser chooser_;
  ErrorShower showError_;
  ChordSheetDialog* sheet_ = nullptr;
};

// The file dialog itself: a save dialog that asks before replacing a file.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& filters,
                       QString* chosenFilter);

// A path with the suffix of its type when it has none ("C" saved as PNG is "C.png").
QString WithSuffix(const QString& path, const QString& suffix);

}  // namespace velmora
