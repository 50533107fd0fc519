/*
 * Turns the fingering on the board into a picture file or clipboard data, and opens the chord
 * sheet. The menu's actions call the public methods directly, and each save or copy reads the
 * engine afresh, so the picture shows the board at that moment. The file dialog and the error box
 * are reached through replaceable functions, which lets a caller run SaveDiagram without a window
 * on screen.
 */
#include "forms/DiagramExport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>

#include "core/ChordEngine.h"
#include "diagram/DiagramFiles.h"
#include "diagram/DiagramOf.h"
#include "forms/ChordSheetDialog.h"

namespace velmora {

const QString DiagramExport::kSvgFilter = QStringLiteral("Рисунок SVG (*.svg)");
const QString DiagramExport::kPngFilter = QStringLiteral("Рисунок PNG (*.png)");
const QString DiagramExport::kPng2xFilter =
    QStringLiteral("Рисунок PNG двойного размера, для экранов высокой чёткости (*.png)");

DiagramExport::DiagramExport(const ChordEngine& engine, QWidget* window)
    : QObject(window),
      engine_(engine),
      window_(window),
      chooser_(ChooseSaveFile),
      showError_([](QWidget* parent, const QString& message) {
        QMessageBox::warning(parent, QStringLiteral("Velmora"), message);
      }) {}

void DiagramExport::AddMenu(QMenuBar* bar) {
  auto* menu = new QMenu(QStringLiteral("&Файл"), bar);
  menu->setObjectName(QStringLiteral("NFile"));
  // One handler signature serves every item; the receiver is this object, so the connections end
  // with it.
  const auto add = [&](const QString& name, const QString& caption, const QKeySequence& keys,
                       void (DiagramExport::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(keys);
    connect(item, &QAction::triggered, this, handler);
  };
  add(QStringLiteral("NSaveDiagram"), QStringLiteral("&Сохранить диаграмму…"), QKeySequence::Save,
      &DiagramExport::SaveDiagram);
  add(QStringLiteral("NCopyDiagram"), QStringLiteral("&Копировать диаграмму"), QKeySequence::Copy,
      &DiagramExport::CopyDiagram);
  menu->addSeparator();
  add(QStringLiteral("NChordSheet"), QStringLiteral("&Лист аккордов…"), QKeySequence::Print,
      &DiagramExport::OpenSheet);
  // The existing menus are read before inserting; on an empty bar the null position makes
  // insertMenu append.
  const QList<QAction*> menus = bar->actions();
  bar->insertMenu(menus.isEmpty() ? nullptr : menus.front(), menu);
}

void DiagramExport::SetSaveFileChooser(SaveFileChooser chooser) {
  chooser_ = std::move(chooser);
}

void DiagramExport::SetErrorShower(ErrorShower shower) {
  showError_ = std::move(shower);
}

void DiagramExport::SaveDiagram() {
  const diagram::Fingering fingering = diagram::FingeringOfBoard(engine_);
  QString filter = kPngFilter;
  const QString path = chooser_(
      window_, QStringLiteral("Сохранить диаграмму"),
      QStringList{kPngFilter, kPng2xFilter, kSvgFilter}.join(QStringLiteral(";;")), &filter);
  if (path.isEmpty()) {
    return;
  }
  // The chosen type wins over the name typed. The path's ending counts only when the chooser left
  // the filter empty, so "C.svg" is then written as SVG, and a name without that ending as PNG.
  const bool svg = filter == kSvgFilter ||
                   (filter.isEmpty() && path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive));
  const QString file = WithSuffix(path, svg ? QStringLiteral("svg") : QStringLiteral("png"));
  const QString error =
      diagram::WriteDiagram(file, fingering, svg ? diagram::FileType::Svg : diagram::FileType::Png,
                            filter == kPng2xFilter ? 2 : 1);
  if (!error.isEmpty()) {
    showError_(window_, QStringLiteral("Диаграмма не сохранена в файл «%1»: %2").arg(file, error));
  }
}

void DiagramExport::CopyDiagram() {
  const diagram::Fingering fingering = diagram::FingeringOfBoard(engine_);
  auto* data = new QMimeData;
  const QImage image = diagram::DiagramImage(fingering, 2);
  // The same picture is offered in several formats so that the receiving program can take the one
  // it understands; plain text gets the chord symbol.
  data->setImageData(image);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  data->setData(QStringLiteral("image/png"), png);
  data->setData(QStringLiteral("image/svg+xml"), diagram::DiagramSvg(fingering));
  data->setText(fingering.symbol);
  // The clipboard takes ownership of `data`, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

void DiagramExport::OpenSheet() {
  // The dialog is made once and kept, with the window as its parent. PrepareForGuitar runs at
  // every opening, since the guitar may have changed in between.
  if (sheet_ == nullptr) {
    sheet_ = new ChordSheetDialog(engine_, *this, window_);
  }
  sheet_->PrepareForGuitar();
  sheet_->show();
  sheet_->raise();
  sheet_->activateWindow();
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& filters,
                       QString* chosenFilter) {
  return QFileDialog::getSaveFileName(parent, caption, QString(), filters, chosenFilter);
}

// Compares only what follows the last dot, ignoring case: "C.PNG" stays as it is, while "C.maj7"
// saved as PNG becomes "C.maj7.png".
QString WithSuffix(const QString& path, const QString& suffix) {
  return QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0
             ? path
             : path + QLatin1Char('.') + suffix;
}

}  // namespace velmora
