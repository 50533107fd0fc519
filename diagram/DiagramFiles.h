// Chord diagrams leaving the program: one diagram as SVG or PNG, and chord
// sheets, pages of diagrams in rows, printed or written as PDF.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "diagram/ChordDiagram.h"

class QPagedPaintDevice;
class QPainter;

namespace velmora::diagram {

// The look of a diagram on its own: Liberation Sans, a bold symbol, black ink and
// red fingers, at `pixelSize` for the fret number and the note names.
Style FileStyle(qreal pixelSize = 15);

// The size a single diagram's file has at 1×, margins included.
QSizeF FileSize(const Fingering& fingering);

// The diagram as an SVG document, its title the symbol.
QByteArray DiagramSvg(const Fingering& fingering);

// The diagram as a picture on white, `scale` times FileSize in pixels (2 for
// high-density screens); its device pixel ratio is `scale`.
QImage DiagramImage(const Fingering& fingering, qreal scale = 1);

enum class FileType { Svg, Png };

// Writes the diagram; empty on success, else why the file could not be written
// (in Qt's words). The file is replaced whole or not at all.
QString WriteDiagram(const QString& path, const Fingering& fingering, FileType type,
                     qreal scale = 1);

// A chord sheet: diagrams in rows of `perRow`, left to right and down the page,
// as many pages as they fill.
struct Sheet {
  std::vector<Fingering> diagrams;
  int perRow = 4;
  QString title;  // over the first page when not empty
};

// Lays the sheet on `device` (a printer, a PDF writer) page after page; returns
// the number of pages.
int PaintSheet(QPagedPaintDevice& device, const Sheet& sheet);

// The pages the sheet fills on an A4 page in portrait.
int SheetPageCount(const Sheet& sheet);

// Writes the sheet as a PDF file on A4; empty on success, else why not.
QString WriteSheetPdf(const QString& path, const Sheet& sheet);

}  // namespace velmora::diagram
