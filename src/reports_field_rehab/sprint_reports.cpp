/*
 * Describes the printed sprint reports as layouts and runs them over the work tables.
 * sprintTestLayout prints one group per SPRP:TESTNO with a line per distance, optionally with the
 * graph's picture and the product name in the page header. sprintColumnsLayout prints a landscape
 * table with one column per distance for each test, and averages in its closing band. Each of the
 * three entry points pairs a layout with a fresh row source and runs it for the parent window.
 */
#include "reports_field_rehab/sprint_reports.h"

#include <algorithm>
#include <memory>

#include "charts/chart_output.h"
#include "core/latin1.h"
#include "platform/shown_text.h"
#include "report/row_source.h"

namespace kinovar::reports_field_rehab {

using namespace report;

namespace {

ReportFont sprintProductFont() {
  ReportFont font;
  font.family = latin1("Impact");
  font.pointSize = 14;
  return font;
}

ReportItem sprintColumnTitle(const QRectF& rect, const char* title) {
  return text(rect, latin1(title)).withFont(boldFont(8)).aligned(Align::Right);
}

}  // namespace

ReportLayout sprintTestLayout(bool withGraph) {
  ReportLayout layout;
  layout.title = latin1(shownText("Sprint-test results"));
  // With the graph, the picture sits at y 10 with a height of 95 − 5 = 90, so it ends at 100, and
  // the header band grows to 12 + 95 = 107.
  const double pictureHeight = withGraph ? 95 : 0;
  std::vector<ReportItem> header{text({0, 0, 120, 8}, layout.title).withFont(boldFont(14))};
  if (withGraph) {
    header.push_back(text({130, 0, 50, 8}, latin1("Kinovar")).withFont(sprintProductFont()).aligned(Align::Right));
    header.push_back(imageFile({0, 10, 180, pictureHeight - 5}, charts::pictureFileName(latin1("tmpgrp1.wmf"))));
  }
  layout.pageHeader = band(12 + pictureHeight, header);
  // All group-header items are placed relative to y, in 5-unit lines: name at 0, date and time at
  // 5, start mode at 10, then the rule at 16 and the column titles at 18.
  const double y = 0;
  // A new group starts at each change of SPRP:TESTNO. Its 27-unit header names the test and titles
  // the columns, and its 8-unit footer centres a separator after the test's lines.
  layout.groups.push_back(group(
      latin1("SPRP:TESTNO"),
      band(27, {text({0, y, 35, 5}, latin1(shownText("Name:"))), field({36, y, 80, 5}, latin1("SPRP:ATHLETE"), latin1("@s30")),
                text({0, y + 5, 35, 5}, latin1(shownText("Test recorded:"))),
                field({36, y + 5, 22, 5}, latin1("SPRP:DATE"), latin1("@D6")),
                field({60, y + 5, 15, 5}, latin1("SPRP:TIME"), latin1("@T4")),
                text({0, y + 10, 35, 5}, latin1(shownText("Start Mode:"))),
                field({36, y + 10, 60, 5}, latin1("SPRP:STARTMODE"), latin1("@s20")), line(0, y + 16, 180, y + 16),
                sprintColumnTitle({0, y + 18, 25, 5}, shownText("Distance")), sprintColumnTitle({30, y + 18, 30, 5}, shownText("Time")),
                // Room for the German "Durchschnittsgeschwindigkeit" at the headings' size.
                sprintColumnTitle({60, y + 18, 52, 5}, shownText("Average velocity")),
                sprintColumnTitle({114, y + 18, 52, 5}, shownText("Interval velocity"))}),
      band(8, {text({0, 1, 180, 5}, latin1("--o--")).aligned(Align::Center)})));
  // One detail line per SprRep row. The time picture is @n6.3 with the graph and @n8.3 without,
  // with three decimals in both.
  layout.detail = band(5, {field({0, 0, 17, 5}, latin1("SPRP:DISTANCE"), latin1("@n_4")), text({18, 0, 7, 5}, latin1("m")),
                           field({30, 0, 24, 5}, latin1("SPRP:INTTIME"), latin1(withGraph ? "@n6.3" : "@n8.3")),
                           text({55, 0, 5, 5}, latin1("s")),
                           field({72, 0, 30, 5}, latin1("SPRP:AVGVEL"), latin1("@n5.2")), text({103, 0, 9, 5}, latin1("m/s")),
                           field({126, 0, 30, 5}, latin1("SPRP:INTVEL"), latin1("@n5.2")),
                           text({157, 0, 9, 5}, latin1("m/s"))});
  // Only the version without the graph closes with the centred product name; the graph version
  // already shows the name in its page header.
  if (!withGraph)
    layout.closing = band(10, {text({0, 2, 180, 6}, latin1("KINOVAR")).withFont(boldFont(10)).aligned(Align::Center)});
  return layout;
}

ReportLayout sprintColumnsLayout(int distances, const QString& groupText) {
  // The count is clamped to 0..kColumnsReportDistances, so 20 distances print 15 columns and a
  // negative count prints none.
  const int shown = std::clamp(distances, 0, kColumnsReportDistances);
  ReportLayout layout;
  layout.title = latin1(shownText("Sprint tests"));
  layout.page.orientation = QPageLayout::Landscape;
  layout.font.pointSize = 8;
  const double nameW = 48, dateX = 49, dateW = 18, firstX = 68, columnW = 13;
  // Column k starts at x = 68 + 13k and is 12 wide, leaving a 1-unit gap. The last of 15 columns
  // (k = 14) starts at 250 and ends at 262, inside the 265-wide rule.
  const auto columnAt = [&](int k, double y) { return QRectF(firstX + columnW * k, y, columnW - 1, 5); };
  std::vector<ReportItem> header{
      text({0, 0, 120, 8}, layout.title).withFont(boldFont(14)),
      text({200, 0, 65, 8}, latin1("Kinovar")).withFont(sprintProductFont()).aligned(Align::Right),
      text({0, 10, 25, 5}, latin1(shownText("Group:"))), field({26, 10, 80, 5}, latin1("LOC:GROUP"), latin1("@s30")),
      text({200, 10, 30, 5}, latin1(shownText("Page no.:"))), pageNumber({231, 10, 20, 5}),
      text({0, 15, 25, 5}, latin1(shownText("Start mode:"))), field({26, 15, 80, 5}, latin1("SPC1:STARTMODE"), latin1("@s30")),
      text({firstX, 21, 120, 5}, latin1(shownText("Time Intervals[s] at Distance[m]"))).withFont(boldFont(8)),
      text({0, 26, nameW, 5}, latin1(shownText("Name"))).withFont(boldFont(8)),
      text({dateX, 26, dateW, 5}, latin1(shownText("Date"))).withFont(boldFont(8)), line(0, 32, 265, 32)};
  for (int k = 0; k < shown; ++k)
    header.push_back(field(columnAt(k, 26), latin1("SPC1:DISTANCE"), latin1("@n3")).ofElement(k).withFont(boldFont(8)));
  layout.pageHeader = band(34, header);
  std::vector<ReportItem> detail{field({0, 0, nameW, 5}, latin1("SPC2:NAME"), latin1("@s30")),
                                 field({dateX, 0, dateW, 5}, latin1("SPC2:DATE"), latin1("@D6"))};
  std::vector<ReportItem> closing{line(0, 1, 265, 1), text({0, 2, nameW, 5}, latin1(shownText("Average[s]:"))).withFont(boldFont(8))};
  // Detail data and closing means use the same columnAt positions, so each mean sits under its
  // distance's times.
  for (int k = 0; k < shown; ++k) {
    detail.push_back(field(columnAt(k, 0), latin1("SPC2:DATA"), latin1("@n7.3")).ofElement(k));
    closing.push_back(field(columnAt(k, 2), latin1("SPC3:MEAN"), latin1("@n7.3")).ofElement(k));
  }
  layout.detail = band(5, detail);
  layout.closing = band(8, closing);
  // LOC:GROUP is not a table field; the report takes its value from this variable, filled from
  // groupText.
  layout.variables.insert(latin1("LOC:GROUP"), groupText);
  return layout;
}

namespace {

// A new source is made for each run because ReportRun takes ownership of the unique_ptr.
std::unique_ptr<RowSource> sprRepRowsSource() {
  return std::make_unique<TableRows>(TableOrder{latin1("SprRep")});
}

}  // namespace

ReportOutcome SprintTestReport(QWidget* parent) {
  return ReportRun(latin1("SprintTestReport"), sprintTestLayout(false), sprRepRowsSource()).run(parent);
}

ReportOutcome SprintGraphReport(QWidget* parent) {
  return ReportRun(latin1("SprintGraphReport"), sprintTestLayout(true), sprRepRowsSource()).run(parent);
}

ReportOutcome SprintTestReport2(int distances, const QString& groupText, QWidget* parent) {
  // SprintCol1 rows are read in SPC1:KeyTestNo order, and SprintCol2 and SprintCol3 rows are
  // joined to each of them by matching TESTNO.
  auto rows = std::make_unique<TableRows>(
      TableOrder{latin1("SprintCol1"), latin1("SPC1:KeyTestNo")},
      std::vector<JoinedTable>{
          {latin1("SprintCol2"), latin1("SPC2:KeyTestNo"), {{latin1("SPC1:TESTNO"), latin1("SPC2:TESTNO")}}, true},
          {latin1("SprintCol3"), latin1("SPC3:KeyTestNo"), {{latin1("SPC1:TESTNO"), latin1("SPC3:TESTNO")}}, false}});
  return ReportRun(latin1("SprintTestReport2"), sprintColumnsLayout(distances, groupText), std::move(rows)).run(parent);
}

}  // namespace kinovar::reports_field_rehab
