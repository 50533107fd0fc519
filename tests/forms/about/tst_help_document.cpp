// Where the help command looks for "HelpVelmora.htm", and what it reports.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <vector>

#include "forms/HelpDocument.h"

using velmora::HelpLocations;
using velmora::HelpOutcome;

namespace {

// A small file tree: a current folder, an installed program in prefix/bin with its
// data in prefix/share/velmora, and a source tree's help folder.
struct Tree {
  // Must stay the first member: the paths below are initialised from it in order of declaration.
  // The folder and everything in it are removed together with the Tree.
  QTemporaryDir root;
  QString current = root.filePath(QStringLiteral("work"));
  QString bin = root.filePath(QStringLiteral("prefix/bin"));
  QString share = root.filePath(QStringLiteral("prefix/share/velmora"));
  QString source = root.filePath(QStringLiteral("src/resources/help"));

  Tree() {
    // mkpath creates missing parents as well. The folders start out empty, so a document exists
    // only where a test puts one.
    for (const QString& dir : {current, bin, share, source}) {
      QDir().mkpath(dir);
    }
  }
  // The share folder is not handed over. The lookup has to derive it from the program's folder,
  // prefix/bin leading to prefix/share/velmora.
  [[nodiscard]] HelpLocations Locations() const { return {current, bin, source}; }
  static QString Document(const QString& dir) {
    return QDir(dir).filePath(QString::fromLatin1(velmora::kHelpDocumentName));
  }
  // The folder must exist already. The content is a bare stub, because the tests that use it only
  // look at which path is chosen.
  static void Put(const QString& dir) {
    QFile file(Document(dir));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
  }
};

}  // namespace

// Covers the search order, the choice of a copy and the messages. Each call passes its own opener,
// which notes the URL or just returns a fixed answer, so no viewer is started. The opener's return
// value plays the desktop's success or failure.
class TestHelpDocument : public QObject {
  Q_OBJECT

 private slots:
  void candidates_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");
    // The current folder comes last: anything can be planted there.
    QTest::newRow("installed data, then the sources, then the current folder")
        << "/home/u"
        << "/opt/v/bin"
        << "/src/v/resources/help"
        << QStringList{"/opt/v/share/velmora/HelpVelmora.htm",
                       "/src/v/resources/help/HelpVelmora.htm", "/home/u/HelpVelmora.htm"};
    // An empty source folder drops its entry, so two paths are expected instead of three. The
    // program's folder /usr/bin leads to /usr/share/velmora.
    QTest::newRow("an installed build knows no source tree")
        << "/home/u"
        << "/usr/bin"
        << "" << QStringList{"/usr/share/velmora/HelpVelmora.htm", "/home/u/HelpVelmora.htm"};
  }
  void candidates() {
    QFETCH(QString, current);
    QFETCH(QString, exe);
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    // Compared as an ordered list, because the order is the priority: the first path that holds a
    // document wins.
    QCOMPARE(velmora::HelpDocumentCandidates({current, exe, source}), expected);
  }

  // Which copy is opened when several exist.
  void choice_data() {
    QTest::addColumn<bool>("inCurrent");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("inSource");
    QTest::addColumn<QString>("chosen");  // "current", "share", "source" or "" for none
    QTest::newRow("the installed copy comes first") << true << true << true << "share";
    QTest::newRow("a copy planted in the current folder loses to the installed one")
        << true << true << false << "share";
    QTest::newRow("started from the menu: the installed copy") << false << true << true << "share";
    QTest::newRow("run from the build tree: the sources' copy, not the current folder's")
        << true << false << true << "source";
    QTest::newRow("only in the current folder") << true << false << false << "current";
    QTest::newRow("nowhere: not found, nothing opened") << false << false << false << "";
  }
  void choice() {
    QFETCH(bool, inCurrent);
    QFETCH(bool, installed);
    QFETCH(bool, inSource);
    QFETCH(QString, chosen);
    // A new tree for each row, so that no copy from an earlier row can be found.
    Tree tree;
    QVERIFY(tree.root.isValid());
    if (inCurrent) {
      Tree::Put(tree.current);
    }
    if (installed) {
      Tree::Put(tree.share);
    }
    if (inSource) {
      Tree::Put(tree.source);
    }
    std::vector<QUrl> opened;
    const HelpOutcome outcome = velmora::OpenHelpDocument(tree.Locations(), [&](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    // All three places are reported even when the first already matches. The message for a missing
    // document is built from this list.
    QCOMPARE(outcome.searched.size(), 3);
    // With no copy at all the path stays empty and the opener is not called, so there is nothing
    // further to check.
    if (chosen.isEmpty()) {
      QCOMPARE(outcome.status, HelpOutcome::Status::NotFound);
      QVERIFY(!outcome.found());
      QVERIFY(outcome.path.isEmpty());
      QVERIFY(opened.empty());
      return;
    }
    const QString dir = chosen == "current" ? tree.current
                        : chosen == "share" ? tree.share
                                            : tree.source;
    // The outcome is expected as a cleaned path, without ".." or doubled slashes, although the
    // installed copy is reached through the parent of the program's folder.
    const QString expected = QDir::cleanPath(Tree::Document(dir));
    QCOMPARE(outcome.status, HelpOutcome::Status::Opened);
    QVERIFY(outcome.found());
    QCOMPARE(outcome.path, expected);
    QCOMPARE(opened.size(), std::size_t{1});
    QVERIFY(opened.front().isLocalFile());
    // A plain path turned into a URL would lack the file scheme, and special characters in it
    // could be misread. fromLocalFile takes care of both.
    QCOMPARE(opened.front(), QUrl::fromLocalFile(expected));
    // An empty message means there is nothing to tell the user.
    QVERIFY(velmora::HelpProblemMessage(outcome).isEmpty());
  }

  void aFolderOfThatNameIsNoDocument() {
    Tree tree;
    QVERIFY(QDir().mkpath(Tree::Document(tree.current)));
    Tree::Put(tree.share);
    bool called = false;
    const HelpOutcome outcome = velmora::OpenHelpDocument(tree.Locations(), [&](const QUrl&) {
      called = true;
      return true;
    });
    QVERIFY(called);
    QCOMPARE(outcome.path, QDir::cleanPath(Tree::Document(tree.share)));
  }

  void missingDocumentMessageNamesEveryPlace() {
    Tree tree;
    const HelpOutcome outcome =
        velmora::OpenHelpDocument(tree.Locations(), [](const QUrl&) { return true; });
    const QString message = velmora::HelpProblemMessage(outcome);
    QVERIFY(message.contains(QStringLiteral("HelpVelmora.htm")));
    QVERIFY(message.contains(QStringLiteral("не найден")));
    for (const QString& place : outcome.searched) {
      // The message shows paths in the platform's own style, so the place is converted before the
      // search. On failure the output names the place that was left out.
      QVERIFY2(message.contains(QDir::toNativeSeparators(place)), qPrintable(place));
    }
  }

  // Found, but the desktop has no viewer for it: not reported as success.
  void desktopRefusesTheDocument() {
    Tree tree;
    Tree::Put(tree.share);
    const HelpOutcome outcome =
        velmora::OpenHelpDocument(tree.Locations(), [](const QUrl&) { return false; });
    QCOMPARE(outcome.status, HelpOutcome::Status::NotOpened);
    // found() only tells that the document exists. Whether it was shown is told by the status, so
    // found() is true here although the opener refused.
    QVERIFY(outcome.found());
    const QString message = velmora::HelpProblemMessage(outcome);
    QVERIFY(message.contains(QStringLiteral("Не удалось открыть")));
    QVERIFY(message.contains(QDir::toNativeSeparators(outcome.path)));
  }

  void defaultLocations() {
    const HelpLocations where = velmora::DefaultHelpLocations();
    QCOMPARE(where.currentDir, QDir::currentPath());
    QCOMPARE(where.executableDir, QCoreApplication::applicationDirPath());
    // The macro must expand to a string literal. It names the help folder of the source tree this
    // test was built from.
    QCOMPARE(where.sourceHelpDir, QStringLiteral(VELMORA_HELP_SOURCE_DIR));
  }

  // A build-tree run started elsewhere finds the document that ships with the
  // sources, and that document is UTF-8 and says so.
  void shippedDocumentIsFoundAndReadable() {
    Tree tree;
    // Starts from the real defaults and replaces two of the three places with empty folders, so
    // only the source tree can supply the document.
    HelpLocations where = velmora::DefaultHelpLocations();
    where.currentDir = tree.current;
    where.executableDir = tree.bin;
    const HelpOutcome outcome = velmora::OpenHelpDocument(where, [](const QUrl&) { return true; });
    QCOMPARE(outcome.status, HelpOutcome::Status::Opened);
    QVERIFY(outcome.path.endsWith(QStringLiteral("resources/help/HelpVelmora.htm")));

    QFile file(outcome.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The decoder converts when its result is turned into a QString and notes bad bytes while
    // doing so. hasError() therefore has to be asked after the text is made.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    QVERIFY2(!utf8.hasError(), "the document is valid UTF-8");
    // HTML tag names and charset names do not depend on case, so another spelling of the same
    // declaration is accepted.
    QVERIFY(text.contains(QStringLiteral("<meta charset=\"utf-8\">"), Qt::CaseInsensitive));
    QVERIFY(text.contains(QStringLiteral("lang=\"ru\"")));
  }
};

// applicationDirPath needs an application object, so one is created before the tests run. No
// widgets are used, hence QGuiApplication. qExec returns the number of failures, which makes the
// exit code non-zero when a test fails.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  TestHelpDocument test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_help_document.moc"
