/*
 * Renders one fingering to SVG or PNG, and sets many of them on pages for a printer or a PDF. The
 * single diagram goes from FileSize, which measures, to DrawFile, which paints a white ground and
 * the diagram inside a margin; both must work from FileStyle at its default size. A sheet goes
 * through LayOut, which settles the font size, positions and page numbers without painting, so
 * that SheetPageCount counts pages by the same rules PaintSheet draws by.
 */
#include "diagram/DiagramFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>

namespace velmora::diagram {

namespace {

// Around a single diagram, in fret-number heights.
constexpr qreal kMargin = 0.8;

QSizeF MarginOf(const Style& style) {
  const qreal m = QFontMetricsF(style.font).height() * kMargin;
  return {m, m};
}

// The ground covers FileSize, which is measured with the default FileStyle(), so `style` has to be
// that same one; a larger style would run over the margins. Coordinates are in FileSize units, and
// the view box or the device pixel ratio maps them to pixels.
void DrawFile(QPainter& painter, const Fingering& f, const Style& style) {
  const QSizeF margin = MarginOf(style);
  painter.fillRect(QRectF(QPointF(0, 0), FileSize(f)), Qt::white);
  Draw(painter, QRectF(QPointF(margin.width(), margin.height()), NaturalSize(f, style)), f, style);
}

// Where each diagram of a sheet goes: a page number and the area on it.
struct Placed {
  int page = 0;
  QRectF area;
};

// `placed` runs parallel to the sheet's diagrams, one entry each in the same order, with page
// numbers that start at 0 and never fall; PaintSheet counts on both.
struct SheetLayout {
  Style style;
  QFont titleFont;
  qreal titleHeight = 0;
  std::vector<Placed> placed;
  int pages = 1;
};

// The rows of the sheet on pages of `page` (in device pixels).
SheetLayout LayOut(const Sheet& sheet, const QRectF& page) {
  SheetLayout layout;
  // At least one per row: zero would divide by zero below and keep the row loop from advancing.
  const int perRow = std::max(sheet.perRow, 1);
  const qreal gap = page.width() * 0.04;
  // A page 1000 wide with four per row has gaps of 40 and cells of (1000 - 3 * 40) / 4 = 220, so
  // the third column starts at 2 * 260 = 520.
  const qreal cell = (page.width() - (perRow - 1) * gap) / perRow;
  // The fret number's size that makes the widest diagram fill its cell; the
  // grids of a seven-string sheet are as wide as a six-string one's.
  int strings = 6;
  for (const Fingering& f : sheet.diagrams) {
    strings = std::max(strings, f.stringCount);
  }
  Fingering widest;
  widest.stringCount = strings;
  constexpr qreal kReference = 100;
  // Measured at a reference size, then scaled in proportion: if the grid were 500 wide at size
  // 100, a cell of 220 would ask for size 44.
  const qreal width = NaturalSize(widest, FileStyle(kReference)).width();
  layout.style = FileStyle(kReference * cell / width);

  qreal y = page.top();
  if (!sheet.title.isEmpty()) {
    layout.titleFont = layout.style.symbolFont.value_or(layout.style.font);
    layout.titleFont.setPixelSize(layout.titleFont.pixelSize() * 3 / 2);
    layout.titleHeight = QFontMetricsF(layout.titleFont).height() * 1.6;
    y += layout.titleHeight;
  }
  int pageNumber = 0;
  for (std::size_t first = 0; first < sheet.diagrams.size(); first += perRow) {
    const std::size_t last =
        std::min(first + static_cast<std::size_t>(perRow), sheet.diagrams.size());
    qreal rowHeight = 0;
    for (std::size_t i = first; i < last; ++i) {
      rowHeight = std::max(rowHeight, NaturalSize(sheet.diagrams[i], layout.style).height());
    }
    // A row moves to the next page whole. The second test keeps a row taller than the page on a
    // fresh page, since moving it on would just leave an empty page behind.
    if (y + rowHeight > page.bottom() && y > page.top()) {
      ++pageNumber;
      y = page.top();
    }
    for (std::size_t i = first; i < last; ++i) {
      const QSizeF size = NaturalSize(sheet.diagrams[i], layout.style);
      const qreal x = page.left() + static_cast<qreal>(i - first) * (cell + gap);
      layout.placed.push_back({pageNumber, QRectF(QPointF(x, y), size)});
    }
    y += rowHeight + gap;
  }
  // A sheet without diagrams still counts as one page.
  layout.pages = pageNumber + 1;
  return layout;
}

}  // namespace

Style FileStyle(qreal pixelSize) {
  Style style;
  style.font = QFont(QStringLiteral("Liberation Sans"));
  style.font.setPixelSize(std::max(1, qRound(pixelSize)));
  QFont symbol = style.font;
  symbol.setBold(true);
  symbol.setPixelSize(std::max(1, qRound(pixelSize * 1.35)));
  style.symbolFont = symbol;
  style.lineWidth = std::max(1.0, pixelSize / 10);
  return style;
}

QSizeF FileSize(const Fingering& f) {
  const Style style = FileStyle();
  const QSizeF margin = MarginOf(style);
  const QSizeF size = NaturalSize(f, style);
  // Rounded up to whole units, so that the conversion to whole pixels at 1× cuts nothing off.
  return {std::ceil(size.width() + 2 * margin.width()),
          std::ceil(size.height() + 2 * margin.height())};
}

QByteArray DiagramSvg(const Fingering& f) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  const QSizeF size = FileSize(f);
  svg.setSize(size.toSize());
  svg.setViewBox(QRectF(QPointF(0, 0), size));
  svg.setTitle(f.symbol.isEmpty() ? QStringLiteral("Аппликатура") : f.symbol);
  svg.setDescription(QStringLiteral("Velmora"));
  QPainter painter(&svg);
  DrawFile(painter, f, FileStyle());
  // The generator completes the document when painting ends, so the buffer must not be read before
  // this.
  painter.end();
  return buffer.data();
}

QImage DiagramImage(const Fingering& f, qreal scale) {
  const QSizeF size = FileSize(f);
  QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  // Set before painting, so that DrawFile works in FileSize units whatever the scale: a size of
  // 120 by 150 at scale 2 is an image of 240 by 300 pixels.
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawFile(painter, f, FileStyle());
  painter.end();
  return image;
}

QString WriteDiagram(const QString& path, const Fingering& f, FileType type, qreal scale) {
  // The data goes to a temporary file that takes the target's place at commit, and an early return
  // drops it. A failed write also makes commit fail, so the SVG branch needs no check of its own.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return file.errorString();
  }
  if (type == FileType::Svg) {
    file.write(DiagramSvg(f));
  } else if (!DiagramImage(f, scale).save(&file, "PNG")) {
    file.cancelWriting();
    return file.errorString().isEmpty() ? QStringLiteral("PNG not written") : file.errorString();
  }
  if (!file.commit()) {
    return file.errorString();
  }
  return {};
}

int PaintSheet(QPagedPaintDevice& device, const Sheet& sheet) {
  const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
  // The painter's origin already lies at the corner of the printable area, so the margins' offset
  // is dropped and just the size is kept.
  const SheetLayout layout = LayOut(sheet, QRectF(QPointF(0, 0), page.size()));
  QPainter painter(&device);
  if (!sheet.title.isEmpty()) {
    painter.setFont(layout.titleFont);
    painter.drawText(QRectF(0, 0, page.width(), layout.titleHeight),
                     Qt::AlignHCenter | Qt::AlignTop, sheet.title);
  }
  int current = 0;
  for (std::size_t i = 0; i < layout.placed.size(); ++i) {
    const Placed& p = layout.placed[i];
    // Pages are turned right before the first diagram that needs them; the title is drawn ahead of
    // this loop and so lands on the first page.
    while (current < p.page) {
      device.newPage();
      ++current;
    }
    Draw(painter, p.area, sheet.diagrams[i], layout.style);
  }
  return layout.pages;
}

int SheetPageCount(const Sheet& sheet) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
  // Resolution, page and margins repeat those of WriteSheetPdf, about 2126 by 3154 printable
  // pixels; change them together, or the count no longer matches the PDF.
  constexpr int kDpi = 300;
  return LayOut(sheet, QRectF(QPointF(0, 0), a4.paintRectPixels(kDpi).size())).pages;
}

QString WriteSheetPdf(const QString& path, const Sheet& sheet) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return file.errorString();
  }
  QPdfWriter pdf(&file);
  pdf.setResolution(300);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  pdf.setTitle(sheet.title.isEmpty() ? QStringLiteral("Лист аккордов") : sheet.title);
  pdf.setCreator(QStringLiteral("Velmora"));
  // The painter inside PaintSheet has ended by the time it returns, so the PDF is complete before
  // the file is closed.
  PaintSheet(pdf, sheet);
  file.close();
  if (file.error() != QFileDevice::NoError) {
    return file.errorString();
  }
  return {};
}

}  // namespace velmora::diagram
