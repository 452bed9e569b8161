/*
 * Builds and runs the printed interval result of a curve window. The two text builders turn a
 * test's facts into nine labelled header texts. analysisResultLayout places them, with the person
 * and exercise, in a landscape page header above the 13 cell headings, and sets a detail band of
 * one result row. PrintAnalysisResult fills the AdvRep work table that the detail band reads, and
 * only then hands over to AdvResultReport, so the table is written before the report runs.
 */
#include "curve_windows/analysis_result_report.h"

#include <memory>

#include "core/picture.h"
#include "curve_windows/curve_test_list.h"
#include "platform/shown_text.h"
#include "report/row_source.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::curve_windows {

using namespace report;
using tables::Prompting;
using tables::TableAccess;

namespace {

// The header texts are kept in 50 characters; a longer one is cut.
constexpr int kHeaderTextLength = 50;

const char* const kItemTitle = shownText("Item");

// Landscape A4 holds the item and the 13 cells side by side at a readable size (267 mm between
// the margins).
constexpr double kItemWidth = 40;
constexpr double kCellWidth = 17.4;
// A cell's heading is set a point smaller than the figures and takes a second line where its
// language needs it ("Y1 värde", "Écart type"), so none is cut or runs into the next.
constexpr double kHeadingHeight = 7;
// Every x position on the page is measured from this edge, so changing it shifts the whole layout.
constexpr double kLeft = 0;


// A number as its picture shows it, without the blanks around it.
QString number(QStringView picture, double value) { return printedPicture(picture, value).trimmed(); }

// The value as its picture shows it, one blank, then the load unit.
QString load(double value) { return number(u"@n5.1", value) + QLatin1Char(' ') + glo().loadUnitText; }

// Columns count from 1: cell 1 starts at 40 mm, cell 13 at 40 + 12 × 17.4 = 248.8 mm, and the edge
// past the last (column 14) at 266.2 mm, inside the 267 mm.
double cellLeft(int column) { return kLeft + kItemWidth + (column - 1) * kCellWidth; }

}  // namespace

std::array<QString, 9> analysisResultTexts(const PrintedTestFacts& test) {
  // Each translated label followed directly by its value.
  return {translated("Date:") + formatPicture(u"@D17", test.date),
          translatedSense("time of day|Time:") + formatPicture(u"@T8", test.time),
          translated("Side:") + SideNames(test.side),
          translated("External load:") + load(test.externalLoad),
          translated("Total load:") + load(test.totalLoad),
          translated("Description:") + test.description,
          translated("t1:") + number(u"@n-8.2", test.t1),
          translated("t2:") + number(u"@n-8.2", test.t2),
          translated("Interval:") + number(u"@n-8.2", test.t2 - test.t1)};
}

// The fifth text stays empty so that Description, t1, t2 and Interval keep the same places on the
// page as in the advanced window's print.
std::array<QString, 9> platformResultTexts(const PrintedTestFacts& test, int16_t swayTestType) {
  const QChar blank = QLatin1Char(' ');
  return {translated("Date:") + blank + formatPicture(u"@D17", test.date),
          translatedSense("time of day|Time:") + blank + formatPicture(u"@T8", test.time),
          translated("Side:") + blank + SideNames(test.side).trimmed(),
          translated("Condition:") + blank + swayConditionLong(swayTestType),
          QString(),
          translated("Description:") + blank + test.description.trimmed(),
          translated("t1:") + number(u"@n-8.2", test.t1),
          translated("t2:") + number(u"@n-8.2", test.t2),
          translated("Interval:") + number(u"@n-8.2", test.t2 - test.t1)};
}

ReportLayout analysisResultLayout(const ResultHeader& header, const std::array<QString, 9>& texts) {
  ReportLayout layout;
  layout.title = QStringLiteral("Analysis result");
  layout.page.size = QPageSize(QPageSize::A4);
  layout.page.orientation = QPageLayout::Landscape;
  layout.font = ReportFont{};  // Arial
  // The header's person and exercise go in as report variables under these global names, so the
  // page shows the values passed here.
  const QString person = QStringLiteral("GLO:PERSON"), exercise = QStringLiteral("GLO:EXERCISE");
  layout.variables.insert(person, header.person);
  layout.variables.insert(exercise, header.exercise);

  std::vector<ReportItem> page{
      text({kLeft, 0, 200, 8}, QStringLiteral("Analysis result")).withFont(boldFont(14)),
      text({kLeft, 10, 20, 5}, QString::fromLatin1(shownText("Name:"))),
      field({kLeft + 20, 10, 100, 5}, person),
      text({kLeft, 15, 20, 5}, QString::fromLatin1(shownText("Exercise:"))),
      field({kLeft + 20, 15, 100, 5}, exercise),
  };
  // The nine texts in three columns: the test, the loads and description, the interval.
  for (int k = 0; k < 9; ++k) {
    const QString variable = QStringLiteral("LOC:STR%1").arg(k + 1);
    layout.variables.insert(variable, texts[size_t(k)].left(kHeaderTextLength));
    // Three texts per column, columns 90 mm apart and rows 5 mm apart: k 4 lands at x 90, y 27,
    // and k 8 at x 180, y 32.
    page.push_back(field({kLeft + (k / 3) * 90.0, 22 + (k % 3) * 5.0, 88, 5}, variable));
  }
  // The column titles start at 39 mm, below the last row of header texts, which ends at 32 + 5 =
  // 37 mm.
  constexpr double titles = 39;
  page.push_back(text({kLeft, titles, kItemWidth, 5}, QString::fromLatin1(kItemTitle)).withFont(boldFont()));
  for (int c = 1; c <= kResultCells; ++c)
    page.push_back(text({cellLeft(c), titles, kCellWidth - 1, kHeadingHeight}, QString::fromLatin1(kResultCellTitles[size_t(c - 1)]))
                         .withFont(boldFont(8))
                         .aligned(Align::Right)
                         .wrapped());
  // The rule lies at 39 + 7 + 0.5 = 46.5 mm and runs to the end of cell 13; the band is 48 mm
  // high, leaving 1.5 mm beneath it.
  page.push_back(line(kLeft, titles + kHeadingHeight + 0.5, cellLeft(kResultCells + 1), titles + kHeadingHeight + 0.5));
  layout.pageHeader = band(titles + kHeadingHeight + 2, std::move(page));

  std::vector<ReportItem> detail{field({kLeft, 0, kItemWidth, 5}, QStringLiteral("ADVR:ITEM"), QStringLiteral("@s20"))};
  // Each cell reads one element of the ADVR:TEXTDATA array, element c - 1 for column c. It is
  // drawn 1 mm narrower than its column so neighbouring figures keep a gap.
  for (int c = 1; c <= kResultCells; ++c)
    detail.push_back(field({cellLeft(c), 0, kCellWidth - 1, 5}, QStringLiteral("ADVR:TEXTDATA"), QStringLiteral("@s8"))
                         .ofElement(c - 1)
                         .aligned(Align::Right));
  layout.detail = band(5, std::move(detail));
  return layout;
}

// The detail rows come from AdvRep in its stored order, the order PrintAnalysisResult inserted
// them.
ReportOutcome AdvResultReport(const ResultHeader& header, const std::array<QString, 9>& texts, QWidget* parent) {
  return ReportRun(QStringLiteral("AdvResultReport"), analysisResultLayout(header, texts),
                   std::make_unique<TableRows>(TableOrder{QStringLiteral("AdvRep")}))
      .previewWhenCancelled()
      .run(parent);
}

ReportOutcome PrintAnalysisResult(const std::vector<PrintedResultRow>& rows, const ResultHeader& header,
                                  const std::array<QString, 9>& texts, QWidget* parent) {
  TableAccess& advRep = TableAccess::of(u"AdvRep");
  if (!advRep.open()) return {};
  const tables::FieldDef* item = advRep.field(u"ADVR:ITEM");
  const tables::FieldDef* cells = advRep.field(u"ADVR:TEXTDATA");
  // Emptying the table and every insert run in one transaction. `written` turns false at the first
  // failing step, and that also ends the loop.
  bool written = advRep.beginTransaction(Prompting::Interactive) && advRep.removeAll(Prompting::Interactive);
  for (size_t r = 0; written && r < rows.size(); ++r) {
    tables::Record& record = advRep.record();
    record.clear();
    record.setText(item, rows[r].item);
    for (int c = 0; c < kResultCells; ++c) record.setText(cells, rows[r].cells[size_t(c)], c);
    written = advRep.insert(Prompting::Interactive);
  }
  if (written) written = advRep.commit();
  // Any failed step, the commit included, rolls the transaction back and nothing is printed.
  if (!written) advRep.rollback();
  advRep.close();
  // An empty outcome means nothing was printed; an AdvRep that fails to open returns the same
  // before any transaction begins.
  if (!written) return {};
  return AdvResultReport(header, texts, parent);
}

}  // namespace kinovar::curve_windows
