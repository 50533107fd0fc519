// The "Файл" menu of the real window: the board's fingering saved as SVG and as
// PNG at 1x and 2x (the file dialog answered by the test), copied to the
// clipboard, and the chord sheet dialog: an unreadable symbol named, the ranks,
// the PDF saved and the print preview painted.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "diagram/DiagramFiles.h"
#include "diagram/DiagramOf.h"
#include "forms/ChordSheetDialog.h"
#include "forms/DiagramExport.h"

using velmora::DiagramExport;
using velmora::testing::Window;

namespace {

QString PictureDir() {
  QDir().mkpath(QStringLiteral(PICTURE_DIR));
  return QStringLiteral(PICTURE_DIR);
}

// The file dialog's answer: this path, of this type.
void Answer(Window& w, const QString& path, const QString& filter) {
  // The path and the type are captured by value, since the chooser is called after this function
  // has returned.
  w.form->Files().SetSaveFileChooser(
      [path, filter](QWidget*, const QString&, const QString& filters, QString* chosen) {
        // A type the dialog does not offer, letter for letter, is answered like a cancelled
        // dialog. Nothing is saved then, and the test fails when it looks for the file.
        if (!filters.split(QStringLiteral(";;")).contains(filter)) {
          return QString();
        }
        *chosen = filter;
        return path;
      });
}

// A file that cannot be opened reads as empty, so a save that did not happen fails the caller's
// content check.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name that the saved and copied diagrams must carry. The board has to sound something:
// front() needs at least one name in the verdict.
QString Sounding(const Window& w) {
  return QString::fromStdString(
      velmora::ChordNameSymbol(w.Engine().CurrentVerdict().soundingNames.front(), w.Engine().Si()));
}

}  // namespace

// Each test builds its own window, so the answers and error counters set in one do not reach the
// next. The clipboard and the picture folder are shared between them.
class WindowExport : public QObject {
  Q_OBJECT

 private slots:
  void theFileMenuComesFirstAndTheOthersKeepTheirOrder() {
    Window w;
    const QList<QAction*> menus = w.form->menuBar()->actions();
    // Checked before the two entries are indexed; a failed QVERIFY leaves the test at once.
    QVERIFY(menus.size() >= 2);
    QCOMPARE(menus[0]->menu()->objectName(), QStringLiteral("NFile"));
    QCOMPARE(menus[1]->menu()->objectName(), QStringLiteral("N4"));
    QCOMPARE(w.Item(QStringLiteral("NCopyDiagram"))->shortcut(), QKeySequence::Copy);
    QCOMPARE(w.Item(QStringLiteral("NSaveDiagram"))->text(),
             QStringLiteral("&Сохранить диаграмму…"));
    QCOMPARE(w.Item(QStringLiteral("NChordSheet"))->text(), QStringLiteral("&Лист аккордов…"));
  }

  // F with the barre laid on fret 1 by its number: what the board plays after the
  // change, named as the line under the symbol names it.
  void savesTheBoardAsItStandsInTheTypeChosen() {
    Window w;
    w.Click(QStringLiteral("ButFa"));
    w.Click(QStringLiteral("Lab1"));
    // Makes sure that the click on the fret number changed the board. Otherwise the test would go
    // on to compare the export of an unchanged F.
    QCOMPARE(int{w.Board().BarreFret}, 1);
    const QString name = Sounding(w);
    QVERIFY(w.Text(QStringLiteral("FieldSounding")).contains(name));

    // The path has no extension: the export has to add ".svg" from the chosen type, and the file
    // is read back under that name.
    const QString svg = PictureDir() + QStringLiteral("/window-F");
    Answer(w, svg, DiagramExport::kSvgFilter);
    w.Item(QStringLiteral("NSaveDiagram"))->trigger();
    const QByteArray text = Read(svg + QStringLiteral(".svg"));
    QVERIFY(text.contains(QStringLiteral("<title>%1</title>").arg(name).toUtf8()));
    QVERIFY(text.contains(">" + name.toUtf8() + "</text>"));

    // The size at 1x comes from the same fingering that is exported, so the check follows the
    // diagram's layout and holds no pixel numbers of its own.
    const QSize one =
        velmora::diagram::FileSize(velmora::diagram::FingeringOfBoard(w.Engine())).toSize();
    // The first entry spells out std::pair because the element type is deduced from it; the
    // second, in bare braces, is converted to that type.
    for (const auto& [filter, scale] :
         {std::pair{DiagramExport::kPngFilter, 1}, {DiagramExport::kPng2xFilter, 2}}) {
      // The scale is part of the name, so the 2x picture does not overwrite the 1x one.
      const QString png = PictureDir() + QStringLiteral("/window-F-%1x.png").arg(scale);
      Answer(w, png, filter);
      w.Item(QStringLiteral("NSaveDiagram"))->trigger();
      QCOMPARE(QImage(png).size(), one * scale);
    }
  }

  void aCancelledDialogWritesNothing() {
    Window w;
    int errors = 0;
    w.form->Files().SetErrorShower([&errors](QWidget*, const QString&) { ++errors; });
    Answer(w, QString(), DiagramExport::kSvgFilter);
    w.Item(QStringLiteral("NSaveDiagram"))->trigger();
    Answer(w, QStringLiteral("/nonexistent/folder/C.svg"), DiagramExport::kSvgFilter);
    // The line above has just set the next answer and saved nothing yet, so this zero speaks for
    // the cancelled dialog. The path in a missing folder then has to report exactly one error.
    QCOMPARE(errors, 0);
    w.Item(QStringLiteral("NSaveDiagram"))->trigger();
    QCOMPARE(errors, 1);
  }

  void ctrlCCopiesThePngAndTheSvg() {
    Window w;
    // Emptied first, so that what an earlier copy left behind cannot satisfy the checks.
    QApplication::clipboard()->clear();
    QTest::keyClick(w.form.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasImage());
    QVERIFY(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    // These are the first four bytes of the PNG signature. The hex escape ends before the P, which
    // is not a hex digit.
    QVERIFY(data->data(QStringLiteral("image/png")).startsWith("\x89PNG"));
    QCOMPARE(data->text(), Sounding(w));
  }

  void theSheetNamesWhatItCannotReadAndLaysOutTheRest() {
    Window w;
    w.Item(QStringLiteral("NChordSheet"))->trigger();
    auto* dialog = w.form->Files().SheetDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("SheetChords"));
    // The keys arrive one by one, so the dialog also meets half-typed symbols on the way; the
    // checks look at the state after the last key.
    QTest::keyClicks(line, QStringLiteral("Am F Cxyz C G7 H7 Em Cmaj7 Dm"));
    auto* message = dialog->findChild<QLabel*>(QStringLiteral("SheetMessage"));
    QVERIFY(message->isVisibleTo(dialog));
    QCOMPARE(message->text(),
             QStringLiteral("Аккорд 'Cxyz' не прочитан: неизвестный вид аккорда 'xyz'"));
    // Nine symbols were typed. The unreadable one keeps its row in the table but gets no diagram,
    // which leaves eight.
    QCOMPARE(dialog->findChild<QTableWidget*>(QStringLiteral("SheetRanks"))->rowCount(), 9);
    QCOMPARE(static_cast<int>(dialog->CurrentSheet().diagrams.size()), 8);

    // The second voicing of F.
    auto* rank = dialog->findChild<QSpinBox*>(QStringLiteral("SheetRank2"));
    // The box names and the values shown count from 1, while Chords() and its rank count from 0:
    // value 2 in SheetRank2 is rank 1 of Chords()[1]. F has index 1 among the diagrams too,
    // because the unreadable symbol comes after it.
    QCOMPARE(rank->value(), 1);
    const QString first = dialog->CurrentSheet().diagrams[1].symbol;
    rank->setValue(2);
    QCOMPARE(dialog->Chords()[1].rank, 1U);
    QCOMPARE(dialog->CurrentSheet().diagrams[1].symbol, first);
    // Typing on keeps it.
    QTest::keyClicks(line, QStringLiteral(" A"));
    // The box is looked up by name again and not through the earlier pointer, so the check holds
    // even if typing has rebuilt the rows.
    QCOMPARE(dialog->findChild<QSpinBox*>(QStringLiteral("SheetRank2"))->value(), 2);

    const QString pdf = PictureDir() + QStringLiteral("/window-sheet.pdf");
    Answer(w, pdf, QStringLiteral("Документ PDF (*.pdf)"));
    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("SheetSavePdf")), Qt::LeftButton);
    QVERIFY(Read(pdf).startsWith("%PDF-"));
    QCOMPARE(velmora::diagram::SheetPageCount(dialog->CurrentSheet()), 1);
  }

  void thePreviewPaintsThePage() {
    Window w;
    w.Item(QStringLiteral("NChordSheet"))->trigger();
    auto* dialog = w.form->Files().SheetDialog();
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("SheetChords")),
                     QStringLiteral("Am F C G7"));
    bool shown = false;
    // Queued before the click, because the preview is modal and the click does not return until it
    // closes. The timer fires inside the preview's own event loop, takes the picture and rejects
    // the dialog, which lets the test go on. Without it the test would hang. The reference to the
    // local flag stays valid, since the function is still waiting in the click.
    QTimer::singleShot(0, dialog, [&shown] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      shown = preview != nullptr;
      if (preview != nullptr) {
        preview->grab().save(PictureDir() + QStringLiteral("/window-preview.png"));
        preview->reject();
      }
    });
    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("SheetPreview")), Qt::LeftButton);
    QVERIFY(shown);
  }

  void aSevenStringSheetFollowsTheGuitarInUse() {
    Window w;
    // The guitar is switched before the sheet is opened, so the sheet has to take the string count
    // from the window and not from a default of six.
    w.Item(QStringLiteral("N10Seven"))->trigger();
    w.Item(QStringLiteral("NChordSheet"))->trigger();
    auto* dialog = w.form->Files().SheetDialog();
    QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("SheetChords")),
                     QStringLiteral("G C D7"));
    const auto sheet = dialog->CurrentSheet();
    // The count is checked first, since the loop below would pass on an empty sheet.
    QCOMPARE(static_cast<int>(sheet.diagrams.size()), 3);
    for (const auto& f : sheet.diagrams) {
      QCOMPARE(f.stringCount, 7);
    }
  }
};

// The include after it brings in the generated meta-object code, which a Q_OBJECT class defined in
// a source file needs in that same file.
QTEST_MAIN(WindowExport)
#include "tst_window_export.moc"
