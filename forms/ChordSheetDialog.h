// "Лист аккордов": the user types chord symbols as guitarists write them, picks
// the voicing of each (the easiest first), and previews, prints or saves the page
// as PDF: A4, several diagrams a row, drawn by the program's chord diagram. A
// symbol it cannot read is named under the line, and the rest is laid out.
#pragma once

#include <QDialog>
#include <vector>

#include "core/SheetChords.h"
#include "diagram/DiagramFiles.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QTableWidget;

namespace velmora {

class ChordEngine;
class DiagramExport;

class ChordSheetDialog : public QDialog {
  Q_OBJECT

 public:
  ChordSheetDialog(const ChordEngine& engine, const DiagramExport& files, QWidget* parent);

  // The guitar, the letter for Си and the bass rule as the window has them now.
  void PrepareForGuitar();

  // The page as it stands: the chords read, each with its chosen voicing.
  [[nodiscard]] diagram::Sheet CurrentSheet() const;
  [[nodiscard]] const std::vector<SheetChord>& Chords() const { return chords_; }

  void Preview();
  void Print();
  void SavePdf();

 private:
  // Reads the symbols again, keeping each place's chosen voicing.
  void ReadChords();
  void PaintOn(QPrinter* printer) const;
  [[nodiscard]] std::vector<int> ChosenRanks() const;

  const ChordEngine& engine_;
  const DiagramExport& files_;
  int strings_ = 6;
  SiLetter si_ = SiLetter::H;
  bool bassOnTonic_ = false;
  std::vector<SheetChord> chords_;
  QLineEdit* symbols_ = nullptr;
  QLabel* message_ = nullptr;
  QTableWidget* ranks_ = nullptr;
  QCheckBox* noteNames_ = nullptr;
  QSpinBox* perRow_ = nullptr;
};

}  // namespace velmora
