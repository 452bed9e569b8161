// Choosing and viewing exported text files.
#include <QAbstractItemModel>
#include <QFile>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "platform/program_folder.h"
#include "file_windows/export_names.h"
#include "file_windows/text_file_view.h"
#include "file_windows/text_lines.h"
#include "report/report_run.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"
#include "translation/language_install.h"
#include "translation/prompt_translation.h"
#include "translation/tp_str.h"

namespace kinovar::file_windows::testing {

using namespace kinovar::testing;
namespace {

// Fixture for the viewer tests: it makes the mascii folder and swaps the real file chooser for a
// scripted one, so tests can decide what the user picks.
class TextViewTest : public RecordsTest {
 protected:
  // The chooser hook records each call as title, folder and filter, then returns `chosen`. An
  // empty `chosen` stands for a cancelled chooser. readAscii1 is cleared so each test starts with
  // no file name.
  TextViewTest() {
    QDir(home_.root()).mkpath(QStringLiteral("mascii"));
    setTextFileChooser([this](QWidget*, const QString& title, const QString& folder, const QString& filter) {
      chooserCalls << QStringList{title, folder, filter};
      return chosen;
    });
    readAscii1().clear();
  }
  // Removes the hook before the fixture dies, since the lambda captures `this` and must not be
  // called afterwards.
  ~TextViewTest() override { setTextFileChooser({}); }

  // Creates any missing parent folders, so callers can name nested paths such as "a/b/c.txt".
  // Returns the absolute path, which tests hand straight to TextLines::open or to the chooser.
  QString write(const QString& relative, const QByteArray& bytes) {
    const QString path = home_.path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Runs TextFileView; the rows its list showed, or nothing when no window opened.
  QStringList view() {
    // Reads every row of the ASCIIBOX list's first column, then closes the window. An empty result
    // counts only when the scripted step never ran. A window that opened with no rows would leave
    // pending at 0 and fail the check.
    QStringList rows;
    ModalScript script;
    script.then([&](QWidget* window) {
      auto* list = window->findChild<QTableView*>(QStringLiteral("ASCIIBOX"));
      for (int r = 0; r < list->model()->rowCount(); ++r) rows << list->model()->index(r, 0).data().toString();
      click(window, "CLOSE");
    });
    TextFileView(nullptr);
    if (rows.isEmpty()) {
      EXPECT_EQ(script.pending(), 1);  // the window must not have opened
    }
    return rows;
  }

  QString chosen;
  QList<QStringList> chooserCalls;
};

// The same file is scanned in steps of 1 byte, 3 bytes and 1 MiB. All three must give the lines
// that one whole read gives, so a "\r\n" or a multi-byte character split between two scans must
// still join up.
TEST(TextLines, FindLinesInAnyStepsAsAWholeReadWould) {
  struct Case {
    const char* bytes;
    std::vector<const char*> lines;  // UTF-8
  };
  // An empty file has no lines. "\n\n" gives two empty lines, not three, because a final line end
  // starts no new line.
  const Case cases[] = {
      {"", {}},
      {"a;1\nb;2\n", {"a;1", "b;2"}},
      {"a\r\nb", {"a", "b"}},           // Windows line ends; a last line without its end
      {"\n\n", {"", ""}},
      {"x\ty\x01z", {"x y\xEF\xBF\xBDz"}},  // a tab as a blank, a control character shown
      {"Ber\xE9 Lin", {"Ber\xC3\xA9 Lin"}},  // Latin-1, as the exports write
      {"Ber\xC3\xA9 Lin", {"Ber\xC3\xA9 Lin"}},  // UTF-8
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    // Step 1 cuts every character apart. Step 3 cuts through the two-byte line end and the UTF-8
    // sequence. 1 << 20 reads each case in one scan.
    for (qint64 step : {1, 3, 1 << 20}) {
      TextLines lines;
      ASSERT_TRUE(lines.open(path));
      while (!lines.complete()) lines.scan(step);
      QStringList read;
      for (int i = 0; i < lines.count(); ++i) read << lines.text(i, 100);
      QStringList expected;
      for (const char* line : c.lines) expected << QString::fromUtf8(line);
      EXPECT_EQ(read, expected) << c.bytes << " step " << step;
    }
  }
}

// The 250-character line is cut to 100 in the list. The chooser is never called, because a name
// was already set.
TEST_F(TextViewTest, TheListShowsTheFirstHundredCharactersOfEachLine) {
  const QByteArray wide(250, 'w');
  write(QStringLiteral("mascii/test.txt"), "Name: Berg\n" + wide + "\nlast");
  readAscii1() = QStringLiteral("test.txt");  // a bare name is looked for in mascii
  const QStringList rows = view();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[1], QString(100, QLatin1Char('w')));
  EXPECT_EQ(rows[2], QStringLiteral("last"));
  EXPECT_TRUE(chooserCalls.isEmpty());
}

// The chooser is opened with the mascii folder resolved to an absolute path. Its whole result,
// longer than 40 characters, is kept in readAscii1 and then opened by the viewer.
TEST_F(TextViewTest, APathLongerThanFortyCharactersOpens) {
  const QString path = write(QStringLiteral("exports of the spring season/group a/jumps.txt"), "one\n");
  ASSERT_GT(path.size(), 40);
  chosen = path;
  {
    ModalScript script;
    script.then([](QWidget* dialog) {
      click(dialog, "LOOKUPFILE");
      click(dialog, "BUTTONOK");
    });
    SelectASCIIFile(nullptr);
  }
  ASSERT_EQ(chooserCalls.size(), 1);
  EXPECT_EQ(chooserCalls[0], (QStringList{QStringLiteral("Choose a File"), ProgramFolder::resolve(QStringLiteral("mascii")),
                                          QStringLiteral("All Files (*.txt)")}));
  EXPECT_EQ(readAscii1(), path);
  EXPECT_EQ(view(), QStringList{QStringLiteral("one")});
}

// The dialog is closed, not confirmed, after the chooser returned nothing. The empty name still
// replaces "old.txt". Because of it, the viewer's own chooser call (the second one) also comes
// back empty.
TEST_F(TextViewTest, ACancelledChooserEmptiesTheName) {
  readAscii1() = QStringLiteral("old.txt");
  chosen.clear();
  {
    ModalScript script;
    script.then([](QWidget* dialog) {
      EXPECT_EQ(textOf(dialog, "GLO:READASCII1"), QStringLiteral("old.txt"));
      click(dialog, "LOOKUPFILE");
      dialog->close();
    });
    SelectASCIIFile(nullptr);
  }
  EXPECT_EQ(readAscii1(), QString());
  // The viewer then asks first; cancelled again, no window opens.
  EXPECT_TRUE(view().isEmpty());
  EXPECT_EQ(chooserCalls.size(), 2);
}

// Retry tries to open the file again and shows the same prompt a second time. Cancel gives up. So
// one missing file makes two prompts.
TEST_F(TextViewTest, AFileThatCannotBeOpenedIsAskedAboutUntilGivenUp) {
  readAscii1() = QStringLiteral("missing.txt");
  prompts_.then(ButtonRetry).then(ButtonCancel);
  EXPECT_TRUE(view().isEmpty());
  ASSERT_EQ(prompts_.shown().size(), 2u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("File Access Error"));
  EXPECT_TRUE(prompts_.shown()[0].text.contains(QStringLiteral("missing.txt")));
  EXPECT_EQ(prompts_.shown()[0].buttons, unsigned(ButtonRetry | ButtonCancel));

  // Opening a folder fails like a missing file. One Cancel adds just a third prompt.
  readAscii1() = home_.path(QStringLiteral("mascii"));  // a folder is no file either
  prompts_.then(ButtonCancel);
  EXPECT_TRUE(view().isEmpty());
  EXPECT_EQ(prompts_.shown().size(), 3u);
}

// The name the text export asked for (no extension) finds its file; the name shown again is
// selected, so typing replaces it; and a file that cannot be opened is asked about in the user's
// language.
TEST_F(TextViewTest, TheExportsOwnNameFindsTheFileAndTheUsersLanguageIsSpoken) {
  // The bare name is found with ".txt" added in mascii.
  write(QStringLiteral("mascii/giuliaro.txt"), "Esercizio; Data\n");
  readAscii1() = QStringLiteral("giuliaro");
  EXPECT_EQ(view(), QStringList{QStringLiteral("Esercizio; Data")});

  {
    ModalScript script;
    script.then([](QWidget* dialog) {
      // The old name arrives selected, so the typed "other" replaces it instead of being appended.
      auto* entry = dialog->findChild<QLineEdit*>(QStringLiteral("GLO:READASCII1"));
      EXPECT_EQ(entry->selectedText(), QStringLiteral("giuliaro"));
      QTest::keyClicks(entry, QStringLiteral("other"));
      click(dialog, "BUTTONOK");
    });
    SelectASCIIFile(nullptr);
  }
  EXPECT_EQ(readAscii1(), QStringLiteral("other"));

  QDir(home_.root()).mkpath(QStringLiteral("lang"));
  ASSERT_TRUE(installLanguageTables());
  TPStr::instance().TPStrInit(0);
  LoadLanguage(2);  // Italian
  InstallPromptTranslation();
  readAscii1() = QStringLiteral("missing");
  prompts_.then(ButtonCancel);
  EXPECT_TRUE(view().isEmpty());
  // The translator and tables are reset before the ASSERT below. A failing ASSERT returns at once
  // and would otherwise leave Italian in place for later tests.
  PromptService::setTranslator({});
  TPStr::instance().TPStrKill();
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Errore di accesso al file"));
  EXPECT_TRUE(prompts_.shown()[0].text.startsWith(QStringLiteral("Impossibile aprire il file ")))
      << prompts_.shown()[0].text.toStdString();
  EXPECT_TRUE(prompts_.shown()[0].text.contains(QStringLiteral("missing"))) << prompts_.shown()[0].text.toStdString();
}

// A line's hundred characters are shown whole: a window narrower than them scrolls sideways.
TEST_F(TextViewTest, ALongLineScrollsSidewaysInsteadOfRunningPastTheEdge) {
  // "Name; " plus 94 characters makes a 100-character line, the whole width the list shows.
  const QByteArray wide = QByteArray("Name; ") + QByteArray(94, 'w');
  auto lines = std::make_unique<TextLines>();
  ASSERT_TRUE(lines->open(write(QStringLiteral("mascii/wide.txt"), wide + "\nlast\n")));
  TextFileViewWindow window(std::move(lines));
  window.show();
  auto* list = window.findChild<QTableView*>(QStringLiteral("ASCIIBOX"));
  const int lineWidth = list->fontMetrics().horizontalAdvance(QString::fromLatin1(wide));
  EXPECT_GE(list->columnWidth(0), lineWidth);
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Data"));
  window.grab().save(screenshotPath("text_file_view.png"));
  // After shrinking, the column keeps its full text width, and the list scrolls instead.
  window.resize(400, 300);
  QApplication::processEvents();
  EXPECT_GE(list->columnWidth(0), lineWidth);
  EXPECT_TRUE(list->horizontalScrollBar()->isVisible());
  EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(TextViewTest, FindFindNextAndGoToLineMoveTheChosenLine) {
  QByteArray text;
  // ";Peak" goes on rows 20 and 40 only, which are indexes 19 and 39.
  for (int i = 1; i <= 50; ++i) text += "row " + QByteArray::number(i) + (i % 20 == 0 ? ";Peak" : "") + "\n";
  auto lines = std::make_unique<TextLines>();
  ASSERT_TRUE(lines->open(write(QStringLiteral("mascii/rows.txt"), text)));
  TextFileViewWindow window(std::move(lines));
  // Go-to-line asks through a spin box, and find asks through a line edit. The same helper fills
  // whichever the dialog holds. findNext opens no dialog, so only two answers are queued.
  auto answer = [](const QString& reply) {
    return [reply](QWidget* dialog) {
      if (auto* spin = dialog->findChild<QSpinBox*>())
        spin->setValue(reply.toInt());
      else
        dialog->findChild<QLineEdit*>()->setText(reply);
      static_cast<QDialog*>(dialog)->accept();
    };
  };
  ModalScript script;
  script.then(answer(QStringLiteral("peak"))).then(answer(QStringLiteral("45")));
  // The lower-case "peak" finds "Peak", so the search ignores case.
  window.findFirst();
  EXPECT_EQ(window.currentLine(), 19);
  window.findNext();
  EXPECT_EQ(window.currentLine(), 39);
  window.findNext();  // no further line: told, and the chosen line stays
  EXPECT_EQ(window.currentLine(), 39);
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The text was not found."));
  window.goToLine();
  EXPECT_EQ(window.currentLine(), 44);
}

TEST_F(TextViewTest, PrintingGivesEveryLineWholeUnderTheFileName) {
  // 5 + 45 × 6 + 44 separators + 4 gives 323 characters, more than twice the shown width. The
  // print must not cut the line as the list does.
  const QString longLine = QStringLiteral("Berg;") + QStringList(45, QStringLiteral("123,45")).join(u';') + QStringLiteral(";END");
  ASSERT_GT(longLine.size(), 2 * TextFileViewWindow::kShownChars);
  const QString path = write(QStringLiteral("mascii/print.txt"), "Name: Berg Anna\n\n" + longLine.toLatin1() + "\nlast\n");
  auto lines = std::make_unique<TextLines>();
  ASSERT_TRUE(lines->open(path));
  TextFileViewWindow window(std::move(lines));
  // The PDF redirect is undone right after the click, so later printing is unaffected.
  report::ReportRun::writePdfInstead(home_.path(QStringLiteral("pdf")));
  click(&window, "ASCIIPRINT");
  report::ReportRun::writePdfInstead({});

  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {home_.path(QStringLiteral("pdf/TextFileView.pdf")), QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  // Compatibility forms undone: the font draws "fi" of the path as one ligature.
  const QString printed =
      QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  EXPECT_TRUE(printed.contains(path)) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("Page 1 of 1")));
  EXPECT_TRUE(printed.contains(QStringLiteral("Name: Berg Anna")));
  QString joined = printed;
  joined.remove(QRegularExpression(QStringLiteral("\\s")));
  // With all whitespace removed, the printed wraps join back up. The long line must then run
  // straight into "last", whole and in order.
  EXPECT_TRUE(joined.contains(longLine + QStringLiteral("last"))) << printed.toStdString();
}

TEST_F(TextViewTest, ABinaryFileWithoutLineEndsShowsItsBeginning) {
  // 3 MiB with every byte that would be 10 set to 0 instead, so the file holds no '\n'. It is more
  // than one scan reads.
  QByteArray bytes(3 << 20, '\0');
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i % 251 == 10 ? 0 : i % 251);  // no '\n'
  auto lines = std::make_unique<TextLines>();
  ASSERT_TRUE(lines->open(write(QStringLiteral("mascii/image.bin"), bytes)));
  TextFileViewWindow window(std::move(lines));
  // Scanning goes on after the window opens, so the test waits until it completes. The whole file
  // is then one line, cut to 100 characters in the list.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.lines().complete(); }));
  EXPECT_EQ(window.lines().count(), 1);
  EXPECT_EQ(window.lines().text(0, 100).size(), 100);
}

}  // namespace
}  // namespace kinovar::file_windows::testing
