/*
 * Turns a typed line of chord symbols into a sheet to preview, print or save. Every edit runs
 * ReadChords, which fills chords_ and rebuilds the table, where a spin box on each readable row
 * picks the voicing and writes its choice back into chords_. The three outputs build their sheet
 * afresh through CurrentSheet, so they show the choices as they stand. String count, note spelling
 * and bass setting are copies taken by PrepareForGuitar, so a change on the board reaches the
 * dialog at its next call.
 */
#include "forms/ChordSheetDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ChordEngine.h"
#include "diagram/DiagramOf.h"
#include "forms/DiagramExport.h"
#include "forms/Utf8.h"

namespace velmora {

namespace {

const QString kPdfFilter = QStringLiteral("Документ PDF (*.pdf)");

// The same page and margins as WriteSheetPdf sets; keep them alike, so that the printed sheet and
// the PDF have the same proportions.
void SetA4(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

}  // namespace

ChordSheetDialog::ChordSheetDialog(const ChordEngine& engine, const DiagramExport& files,
                                   QWidget* parent)
    : QDialog(parent), engine_(engine), files_(files) {
  setObjectName(QStringLiteral("ChordSheetDialog"));
  setWindowTitle(QStringLiteral("Лист аккордов"));

  symbols_ = new QLineEdit(this);
  symbols_->setObjectName(QStringLiteral("SheetChords"));
  symbols_->setPlaceholderText(QStringLiteral("Am F C G7"));
  symbols_->setToolTip(
      QStringLiteral("Обозначения аккордов через пробел или запятую: «Am F C G7», «H7 Em Cmaj7»"));
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("SheetMessage"));
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: #8b0000"));
  message_->hide();

  ranks_ = new QTableWidget(0, 2, this);
  ranks_->setObjectName(QStringLiteral("SheetRanks"));
  ranks_->setHorizontalHeaderLabels({QStringLiteral("Аккорд"), QStringLiteral("Вариант")});
  ranks_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ranks_->verticalHeader()->hide();
  ranks_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  noteNames_ = new QCheckBox(QStringLiteral("&Названия нот под струнами"), this);
  noteNames_->setObjectName(QStringLiteral("SheetNoteNames"));
  noteNames_->setChecked(true);
  perRow_ = new QSpinBox(this);
  perRow_->setObjectName(QStringLiteral("SheetPerRow"));
  perRow_->setRange(2, 6);
  // Taken from Sheet's own default, so that the number is kept in one place; it has to lie within
  // the range above, or the box would clamp it.
  perRow_->setValue(diagram::Sheet{}.perRow);

  auto* buttons = new QDialogButtonBox(this);
  const auto add = [&](const QString& name, const QString& caption,
                       void (ChordSheetDialog::*slot)()) {
    QPushButton* b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default at first, which would let Enter in the chord line
    // set off a preview or a print.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
  };
  add(QStringLiteral("SheetPreview"), QStringLiteral("&Просмотр…"), &ChordSheetDialog::Preview);
  add(QStringLiteral("SheetPrint"), QStringLiteral("Пе&чать…"), &ChordSheetDialog::Print);
  add(QStringLiteral("SheetSavePdf"), QStringLiteral("Сохранить &PDF…"),
      &ChordSheetDialog::SavePdf);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("SheetClose"));
  close->setText(QStringLiteral("Закрыть"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Аккорды:"), symbols_);
  form->addRow(QString(), message_);
  form->addRow(QStringLiteral("Диаграмм в &ряду:"), perRow_);
  form->addRow(QString(), noteNames_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(ranks_);
  layout->addWidget(buttons);
  resize(440, 360);

  // Connected last, as ReadChords uses the table and the message label.
  connect(symbols_, &QLineEdit::textChanged, this, &ChordSheetDialog::ReadChords);
}

// Reads the chords again even when the text is unchanged, because the voicings depend on all three
// values.
void ChordSheetDialog::PrepareForGuitar() {
  strings_ = engine_.Fretboard().StringCount;
  si_ = engine_.Si();
  bassOnTonic_ = engine_.Fretboard().BassOnTonic;
  ReadChords();
}

std::vector<int> ChordSheetDialog::ChosenRanks() const {
  std::vector<int> ranks;
  for (int row = 0; row < ranks_->rowCount(); ++row) {
    const auto* box = qobject_cast<const QSpinBox*>(ranks_->cellWidget(row, 1));
    // Ranks count from 1 as the box shows them, one entry per row; a row without a box, such as an
    // unread chord, gives 1 to keep the later entries in step.
    ranks.push_back(box != nullptr ? box->value() : 1);
  }
  return ranks;
}

void ChordSheetDialog::ReadChords() {
  // Taken before the table is touched, since the boxes hold the choices and shrinking or failing
  // rows lose theirs.
  const std::vector<int> ranks = ChosenRanks();
  chords_ = SheetChords(symbols_->text().toStdString(), si_, strings_, bassOnTonic_, ranks);
  QStringList errors;
  // Dropped rows take their boxes with them; the remaining rows keep theirs, which are used again
  // below.
  ranks_->setRowCount(static_cast<int>(chords_.size()));
  for (int row = 0; row < static_cast<int>(chords_.size()); ++row) {
    const SheetChord& chord = chords_[static_cast<std::size_t>(row)];
    ranks_->setItem(row, 0, new QTableWidgetItem(Utf8(chord.Symbol())));
    const std::string error = SheetChordError(chord, MessageLanguage::Russian);
    if (!error.empty()) {
      errors << Utf8(error);
      // The box goes, so the row reads as a plain note; once the chord can be read again, the
      // lookup below finds none and makes a new one.
      ranks_->removeCellWidget(row, 1);
      ranks_->setItem(row, 1, new QTableWidgetItem(QStringLiteral("не прочитан")));
      continue;
    }
    auto* box = qobject_cast<QSpinBox*>(ranks_->cellWidget(row, 1));
    if (box == nullptr) {
      box = new QSpinBox;
      box->setObjectName(QStringLiteral("SheetRank%1").arg(row + 1));
      ranks_->setCellWidget(row, 1, box);
      // Captures the row and not the chord, because chords_ is replaced at each reading while the
      // box lives on. The box counts from 1 and rank from 0: choosing 3 stores 2.
      connect(box, &QSpinBox::valueChanged, this, [this, row](int value) {
        if (static_cast<std::size_t>(row) < chords_.size() && value >= 1) {
          chords_[static_cast<std::size_t>(row)].rank = static_cast<std::size_t>(value) - 1;
        }
      });
    }
    // Without this, setRange could overwrite the rank about to be shown. Say the box stands at 5
    // and the new chord has three voicings and rank 0: clamping to 3 would signal, the handler
    // would store rank 2, and setValue would then show 3 instead of 1.
    const QSignalBlocker quiet(box);
    box->setRange(1, static_cast<int>(chord.voicings.size()));
    box->setSuffix(QStringLiteral(" из %1").arg(chord.voicings.size()));
    box->setValue(static_cast<int>(chord.rank) + 1);
  }
  // One line per unread chord; with no errors the label is emptied and hidden, which also clears
  // the message of a failed save.
  message_->setText(errors.join(QLatin1Char('\n')));
  message_->setVisible(!errors.isEmpty());
}

diagram::Sheet ChordSheetDialog::CurrentSheet() const {
  diagram::Sheet sheet;
  sheet.perRow = perRow_->value();
  for (const SheetChord& chord : chords_) {
    // Chords with nothing to draw are left out and the rest close up: four chords with one unread
    // make three diagrams. The sheet gets no title, so none is painted.
    if (chord.Drawn() != nullptr) {
      sheet.diagrams.push_back(diagram::FingeringOfSheetChord(chord, si_, noteNames_->isChecked()));
    }
  }
  return sheet;
}

// Serves both as the preview's slot, which may be called more than once, and as the printing step.
void ChordSheetDialog::PaintOn(QPrinter* printer) const {
  diagram::PaintSheet(*printer, CurrentSheet());
}

void ChordSheetDialog::Preview() {
  QPrinter printer(QPrinter::HighResolution);
  SetA4(printer);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName(QStringLiteral("SheetPreviewDialog"));
  preview.setWindowTitle(QStringLiteral("Лист аккордов: просмотр"));
  // Connected before exec, as the preview gets its pages through this signal. The printer is
  // declared first so that it outlives the dialog that points to it.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, &ChordSheetDialog::PaintOn);
  preview.exec();
}

void ChordSheetDialog::Print() {
  QPrinter printer(QPrinter::HighResolution);
  SetA4(printer);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Печать листа аккордов"));
  if (dialog.exec() == QDialog::Accepted) {
    // The user may have changed the paper in the dialog; PaintSheet reads the page from the
    // printer, so the layout follows that choice.
    PaintOn(&printer);
  }
}

void ChordSheetDialog::SavePdf() {
  QString filter = kPdfFilter;
  const QString path =
      files_.FileChooser()(this, QStringLiteral("Сохранить лист аккордов"), kPdfFilter, &filter);
  // An empty path means that no file was chosen, so nothing is written and no message appears.
  if (path.isEmpty()) {
    return;
  }
  const QString file = WithSuffix(path, QStringLiteral("pdf"));
  if (const QString error = diagram::WriteSheetPdf(file, CurrentSheet()); !error.isEmpty()) {
    message_->setText(QStringLiteral("Лист не сохранён в файл «%1»: %2").arg(file, error));
    message_->show();
  }
}

}  // namespace velmora
