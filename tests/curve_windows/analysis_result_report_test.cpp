// The printed analysis result: the nine header texts, AdvRep filled in list order, and the report
// as a PDF read back with pdftotext.
#include "curve_windows/analysis_result_report.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "report/report_run.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/printed_whole.h"
#include "support/register_fixture.h"
#include "support/shipped_language.h"

namespace kinovar::curve_windows {
namespace {

using namespace Qt::StringLiterals;

// The fixture empties the fixed texts, sets the load unit to kg and sends every report to a PDF
// under the fixture's home folder instead of a printer. The destructor clears the PDF folder and
// the unit again, so later tests start without either.
class AnalysisResultReport : public kinovar::testing::RegisterFixture {
 protected:
  AnalysisResultReport() {
    fixedTexts().fill({});
    glo().loadUnitText = u"kg"_s;
    report::ReportRun::writePdfInstead(home.path(u"pdf"_s));
  }
  ~AnalysisResultReport() override {
    report::ReportRun::writePdfInstead({});
    glo().loadUnitText.clear();
  }

  // Cell c of the row holds base + c × 0.125 to three decimals, right-justified to 8 characters.
  // With base 1 the cells read "   1.000", "   1.125", "   1.250" and so on. Every cell in a row
  // differs, so a swapped or dropped cell shows up in the comparison.
  static PrintedResultRow row(const QString& item, double base) {
    PrintedResultRow r{item, {}};
    for (int c = 0; c < kResultCells; ++c) r.cells[size_t(c)] = QString::number(base + c * 0.125, 'f', 3).rightJustified(8);
    return r;
  }

  // Runs pdftotext with -layout and "-" as the output, so the text comes back on standard output.
  // Layout mode keeps each table row on one line, which the row check below relies on. A wait
  // longer than 30 s fails the test, but whatever output exists is still returned.
  static QString pdfText(const report::ReportOutcome& outcome) {
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, outcome.pdfFile, u"-"_s});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
  }

  static PrintedTestFacts facts() {
    return {.date = 81512, .time = 4523456, .side = 1, .externalLoad = 12.5, .totalLoad = 40, .description = u"Deep squat"_s,
            .t1 = 1.5, .t2 = 2.25};
  }
  static ResultHeader header() { return {.person = u"Berg, Anna"_s, .exercise = u"Squat"_s, .test = facts()}; }
};

TEST_F(AnalysisResultReport, TheNineTextsPutEachValueDirectlyAfterItsLabel) {
  const std::array<QString, 9> texts = analysisResultTexts(facts());
  // Date and time depend on how those values are formatted, so only the label and a leading part
  // are checked.
  EXPECT_TRUE(texts[0].startsWith(u"Date:"_s) && texts[0].size() > 5) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].startsWith(u"Time:12"_s)) << texts[1].toStdString();
  // The side text comes from SideNames, so the expectation follows whatever language is loaded.
  EXPECT_EQ(texts[2], u"Side:"_s + SideNames(1));
  EXPECT_EQ(texts[3], u"External load:12.5 kg"_s);
  // A whole load of 40 is still shown with one decimal. t1 and t2 below are shown with two.
  EXPECT_EQ(texts[4], u"Total load:40.0 kg"_s);
  EXPECT_EQ(texts[5], u"Description:Deep squat"_s);
  EXPECT_EQ(texts[6], u"t1:1.50"_s);
  EXPECT_EQ(texts[7], u"t2:2.25"_s);
  EXPECT_EQ(texts[8], u"Interval:0.75"_s);
  PrintedTestFacts before = facts();
  // Swapping gives 1.5 − 2.25 = −0.75. The interval is t2 − t1 with its sign kept, not its
  // absolute value.
  std::swap(before.t1, before.t2);
  EXPECT_EQ(analysisResultTexts(before)[8], u"Interval:-0.75"_s);

  // A description of 40 characters loses its last two beside the label's 12.
  PrintedTestFacts described = facts();
  described.description = QString(38, u'x') + u"yz"_s;
  // The sixth text, index 5, lands in LOC:STR6, so the variables count from 1. The person comes
  // from the header as GLO:PERSON.
  const report::ReportLayout layout = analysisResultLayout(header(), analysisResultTexts(described));
  EXPECT_EQ(layout.variables.value(u"LOC:STR6"_s).toString(), u"Description:"_s + QString(38, u'x'));
  EXPECT_EQ(layout.variables.value(u"GLO:PERSON"_s).toString(), u"Berg, Anna"_s);
}

TEST_F(AnalysisResultReport, PrintsEveryRowInListOrderUnderTheHeader) {
  const std::vector<PrintedResultRow> rows{row(u"Velocity [m/s]"_s, 1), row(u"Position [cm]"_s, 20),
                                           row(u"Force 1 [N]"_s, 300), row(u"Force 2 [N]"_s, 400),
                                           row(u"Power [W]"_s, 500)};
  // Because the fixture redirected output, the outcome names a PDF file rather than a print job.
  const report::ReportOutcome outcome = PrintAnalysisResult(rows, header());
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  const QString text = pdfText(outcome);
  for (const char* shown : {"Analysis result", "Name:", "Berg, Anna", "Exercise:", "Squat", "External load:12.5 kg",
                            "Total load:40.0 kg", "Interval:0.75", "Item", "Std Dev", "Integral", "Path"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
  // at moves forward through the text. Each item must be found strictly after the previous item's
  // position, which proves the rows print in list order.
  qsizetype at = 0;
  for (const PrintedResultRow& r : rows) {
    const qsizetype line = text.indexOf(r.item, at);
    ASSERT_GT(line, at) << r.item.toStdString() << " not after the row before";
    at = line;
    // Takes the rest of the item's line, collapses its runs of spaces and splits it. The result
    // must equal the row's cells, trimmed and in order. Item names may contain spaces because the
    // search starts after the whole item.
    QStringList cells = text.mid(line + r.item.size()).section(u'\n', 0, 0).simplified().split(u' ');
    QStringList wanted;
    for (const QString& cell : r.cells) wanted << cell.trimmed();
    EXPECT_EQ(cells, wanted) << r.item.toStdString();
  }

  // What the table held before is gone; an empty table prints the header alone.
  const report::ReportOutcome empty = PrintAnalysisResult({}, header());
  ASSERT_FALSE(empty.pdfFile.isEmpty());
  const QString header = pdfText(empty);
  // Without rows the header alone fits on one page.
  EXPECT_EQ(empty.pages, 1);
  EXPECT_TRUE(header.contains(u"Analysis result"_s));
  EXPECT_TRUE(header.contains(u"Path"_s));
  EXPECT_FALSE(header.contains(u"Velocity"_s));
}

TEST_F(AnalysisResultReport, CancelPreviewsTheRowsSoFar) {
  std::vector<PrintedResultRow> rows;
  // 20000 rows make printing last long enough for the timer to fire while the progress window is
  // shown.
  for (int i = 1; i <= 20000; ++i) rows.push_back(row(u"Row %1"_s.arg(i), i));
  // The user cancels as soon as the progress window shows.
  QTimer cancel;
  // Every 5 ms the timer looks through the top-level windows for a visible button named
  // PROGRESS:CANCEL and clicks it. A QTimer only fires when events are processed, so this works
  // only if printing keeps the event loop running.
  QObject::connect(&cancel, &QTimer::timeout, [] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* button = window->findChild<QPushButton*>(u"PROGRESS:CANCEL"_s); button && button->isVisible()) button->click();
  });
  cancel.start(5);
  const report::ReportOutcome outcome = PrintAnalysisResult(rows, header());
  // A cancelled print still writes the rows done so far. "Row 1 " has a trailing space so that it
  // cannot match "Row 10" or "Row 1000".
  EXPECT_TRUE(outcome.cancelled);
  ASSERT_FALSE(outcome.pdfFile.isEmpty());
  const QString text = pdfText(outcome);
  EXPECT_TRUE(text.contains(u"Row 1 "_s));
  EXPECT_FALSE(text.contains(u"Row 20000"_s));
}

// The cells' headings whole in every language at their own size: the Swedish "Y1 värde" and
// "Y2 värde" were cut on the left and ran into each other.
TEST_F(AnalysisResultReport, TheHeadingsAreWholeInEveryLanguage) {
  // Installs the shipped language files under the fixture's home so that load(id) can switch to
  // them.
  kinovar::testing::ShippedLanguage language(home.root());
  ASSERT_TRUE(language.installed());
  for (int id = 0; id <= 5; ++id) {  // English, then the five translations
    if (id > 0) language.load(id);
    SCOPED_TRACE(id);
    // textsNotPrintedWhole lists the layout texts that do not fit whole; an empty list means every
    // heading fits.
    EXPECT_EQ(kinovar::testing::textsNotPrintedWhole(analysisResultLayout(header(), analysisResultTexts(facts()))),
              QStringList());
  }
}

}  // namespace
}  // namespace kinovar::curve_windows
