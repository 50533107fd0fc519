#include "ChartDrawing.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "core/QuotedWord.h"
#include "diagram/DiagramFiles.h"
#include "diagram/DiagramOf.h"

namespace velmora::chart {

namespace {

// Qt's drawing of text needs a Gui application: one on the offscreen platform,
// whatever display there is, started at the first drawing.
void StartQt() {
  if (QGuiApplication::instance() != nullptr) {
    return;
  }
  static int argc = 3;
  static char name[] = "velmora-chart";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  // Qt's remarks on its surroundings (no runtime folder, say) are no business of
  // the chart's reader; only what stops the drawing is said.
  qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
          std::fprintf(stderr, "velmora-chart: %s\n", message.toLocal8Bit().constData());
        }
      });
  static const std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

QString Path(const std::string& path) {
  return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

// The error of writing `path`, for the command line: the path quoted as every
// other word from it is.
int Failed(std::ostream& err, const std::string& path, const QString& error) {
  if (error.isEmpty()) {
    return 0;
  }
  err << "velmora-chart: cannot write " << QuoteWord(path, kShownPathCharacters) << ": "
      << error.toStdString() << "\n";
  return 1;
}

int Draw(const Options& options, const diagram::Fingering& fingering, std::ostream& err) {
  int status = 0;
  if (options.svgFile) {
    status |=
        Failed(err, *options.svgFile,
               diagram::WriteDiagram(Path(*options.svgFile), fingering, diagram::FileType::Svg));
  }
  if (options.pngFile) {
    status |= Failed(err, *options.pngFile,
                     diagram::WriteDiagram(Path(*options.pngFile), fingering,
                                           diagram::FileType::Png, options.scale));
  }
  return status;
}

}  // namespace

int DrawBoard(const Options& options, const ChordEngine& engine, std::ostream& err) {
  StartQt();
  return Draw(options, diagram::FingeringOfBoard(engine), err);
}

int DrawFrets(const Options& options, const PerString<std::uint8_t>& frets, std::ostream& err) {
  StartQt();
  return Draw(options, diagram::FingeringOfFrets(options.strings, frets, options.si), err);
}

int DrawSheet(const Options& options, std::ostream& err) {
  StartQt();
  const auto chords = SheetChords(*options.sheet, options.si, options.strings, options.bassOnTonic);
  diagram::Sheet sheet;
  int status = 0;
  for (const SheetChord& chord : chords) {
    if (const std::string error = SheetChordError(chord, MessageLanguage::English);
        !error.empty()) {
      err << "velmora-chart: " << error << "\n";
      status = 1;
    } else {
      sheet.diagrams.push_back(diagram::FingeringOfSheetChord(chord, options.si, true));
    }
  }
  if (chords.empty()) {
    err << "velmora-chart: '--sheet' names no chord\n";
    return 2;
  }
  return Failed(err, *options.pdfFile, diagram::WriteSheetPdf(Path(*options.pdfFile), sheet)) |
         status;
}

}  // namespace velmora::chart
