/*
 * Lays out the stair-test report and runs it over StairRep1, StairRep2 and StairRep3.
 * stairReportLayout builds one group per STRREP1:TESTNO with two bands: a 60-high heading with the
 * test's fields and column captions, and a 12-high row of average powers per side. It also builds
 * a 5-high detail line per step. StairTestReport reads StairRep1 in table order, joins StairRep3
 * and StairRep2 on the test number, and hands rows and layout to ReportRun.
 */
#include "reports_field_rehab/stair_reports.h"

#include <memory>
#include <vector>

#include "core/latin1.h"
#include "report/row_source.h"
#include "reports_field_rehab/product_name_item.h"

namespace kinovar::reports_field_rehab {

using namespace report;

namespace {

}  // namespace

ReportLayout stairReportLayout() {
  ReportLayout layout;
  layout.title = latin1("Stair-test results");
  // Captions sit at x 0 and are 40 wide, and values start at x 41, so a label and its value share
  // one y. The value width defaults to 25.
  const auto label = [](double y, const char* caption) { return text({0, y, 40, 5}, latin1(caption)); };
  const auto value = [](double y, const char* name, const char* picture, double width = 25) {
    return field({41, y, width, 5}, latin1(name), latin1(picture));
  };
  // The title spans x 0 to 130 and the product name fills 130 to 180. The rule at y 51 and the
  // captions at y 53 close the 60-high band just above the step lines.
  std::vector<ReportItem> heading{
      text({0, 0, 130, 8}, layout.title).withFont(boldFont(14)),
      productNameItem({130, 0, 50, 8}, "KINOVAR", "Arial Black"),
      label(10, "Name:"), value(10, "STRREP1:NAME", "@s30", 70),
      field({0, 15, 110, 5}, latin1("STRREP1:COMMENTS"), latin1("@s40")),
      checkBox({120, 15, 60, 5}, latin1("STRREP1:SUPPORT"), latin1("Walk with support")),
      label(20, "Test recorded:"), value(20, "STRREP1:DATE", "@D17", 30),
      field({72, 20, 20, 5}, latin1("STRREP1:TIME"), latin1("@T8")),
      label(25, "Test type:"), value(25, "STRREP1:TESTTYPE", "@s20", 40),
      label(30, "Number of steps:"), value(30, "STRREP1:NOOFSTEPS", "@n_4"),
      label(35, "Step height[mm]:"), value(35, "STRREP1:STEPHIGHT", "@n_4"),
      label(40, "Step depth[mm]:"), value(40, "STRREP1:STEPDEPTH", "@n_4"),
      label(45, "Total time[s]:"), value(45, "STRREP1:TOTALTIME", "@n6.2"),
      line(0, 51, 180, 51)};
  const char* titles[] = {"Step no.:", "Side", "Time", "Power[W]"};
  const double columnX[] = {0, 25, 55, 80};
  // The caption x positions match the detail fields below (0, 25, 55, 80). Only "Side" is
  // left-aligned, because it heads a text column; the numeric columns are right-aligned.
  for (int c = 0; c < 4; ++c)
    heading.push_back(text({columnX[c], 53, 22, 5}, latin1(titles[c])).withFont(boldFont(8)).aligned(c == 1 ? Align::Left : Align::Right));
  std::vector<ReportItem> averages{line(0, 1, 180, 1), text({0, 3, 40, 5}, latin1("Average power[W]:")).withFont(boldFont(9))};
  const char* sides[] = {"Both:", "Left:", "Right:"};
  const char* fields[] = {"STRREP2:APB", "STRREP2:APL", "STRREP2:APR"};
  // Each side moves 45 to the right: for i = 1, "Left:" lands at x 86 and its field at x 101.
  for (int i = 0; i < 3; ++i) {
    averages.push_back(text({41.0 + 45 * i, 3, 15, 5}, latin1(sides[i])));
    averages.push_back(field({56.0 + 45 * i, 3, 20, 5}, latin1(fields[i]), latin1("@n6.2")));
  }
  // A new group starts whenever STRREP1:TESTNO changes, so each test gets its own heading, step
  // lines and averages.
  layout.groups.push_back(group(latin1("STRREP1:TESTNO"), band(60, heading), band(12, averages)).keptTogether());
  // Widths and x positions follow the column captions, so each value lines up under its caption.
  layout.detail = band(5, {field({0, 0, 22, 5}, latin1("STRREP3:STEPNO"), latin1("@n_4")),
                           field({25, 0, 28, 5}, latin1("STRREP3:SIDE"), latin1("@s10")),
                           field({55, 0, 22, 5}, latin1("STRREP3:STEPTIME"), latin1("@n6.3")),
                           field({80, 0, 22, 5}, latin1("STRREP3:POWER"), latin1("@n6.2"))});
  return layout;
}

ReportOutcome StairTestReport(QWidget* parent) {
  // StairRep3 and StairRep2 are joined on their own test-number keys, matched to STRREP1:TESTNO.
  auto rows = std::make_unique<TableRows>(
      TableOrder{latin1("StairRep1")},
      std::vector<JoinedTable>{{latin1("StairRep3"), latin1("STRREP3:KeyTestNo"),
                                {{latin1("STRREP1:TESTNO"), latin1("STRREP3:TESTNO")}}, true},
                               {latin1("StairRep2"), latin1("STRREP2:KeyTestNo"),
                                {{latin1("STRREP1:TESTNO"), latin1("STRREP2:TESTNO")}}, false}});
  return ReportRun(latin1("StairTestReport"), stairReportLayout(), std::move(rows)).run(parent);
}

}  // namespace kinovar::reports_field_rehab
