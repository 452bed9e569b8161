/*
 * Lays out and runs the five printed jump reports, which read only the work tables written by the
 * build. The single-jump summary prints JumpRep1 in landscape and closes with averages that
 * summaryAverages computes beforehand from a scan of the same table. Drop and load jumps print
 * JumpRep2 in groups headed by name and date. Rebound jumps and series print each JumpRep3a test
 * header over its JumpRep3b jumps. Each JumpReportN pairs one layout with one row source and runs
 * under its own procedure name, and runJumpReport chooses among them by kind.
 */
#include "reports_strength_jump/jump_reports.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/latin1.h"
#include "numeric/decimal_mean.h"
#include "report/row_source.h"
#include "reports_strength_jump/jump_codes.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {

using namespace report;

namespace {

// Column headings share one bold 8-point font; the alignment is left to Align::Auto unless a
// caller gives one.
ReportItem heading(const QRectF& rect, const char* title, Align align = Align::Auto) {
  return text(rect, latin1(title)).withFont(boldFont(8)).aligned(align);
}

// The title band is 12 high, with a 14-point bold title 180 wide that matches the width of the
// portrait rules.
Band titleBand(const char* title) { return band(12, {text({0, 0, 180, 8}, latin1(title)).withFont(boldFont(14))}); }

Band footerCircle() { return band(8, {text({0, 1, 180, 5}, latin1("--o--")).aligned(Align::Center)}); }

std::unique_ptr<RowSource> rowsOf(const char* table, const char* key = "") {
  return std::make_unique<TableRows>(TableOrder{latin1(table), latin1(key)});
}

// The tests are read in JumpRep3a's test-number key order. Each test is joined to its JumpRep3b
// rows by equal TESTNO, so every test header is followed by its own jumps.
std::unique_ptr<RowSource> testsWithJumps() {
  return std::make_unique<TableRows>(
      TableOrder{latin1("JumpRep3a"), latin1("JMPR3A:KeyTestNo")},
      std::vector<JoinedTable>{{latin1("JumpRep3b"), latin1("JMPR3B:KeyTestNo"), {{latin1("JMPR3A:TESTNO"), latin1("JMPR3B:TESTNO")}}, true}});
}

ReportOutcome runReport(const char* procedure, ReportLayout layout, std::unique_ptr<RowSource> rows, QWidget* parent) {
  return ReportRun(latin1(procedure), std::move(layout), std::move(rows)).run(parent);
}

// The drop-jump and load-jump reports: one group per person and date (the group number).
ReportLayout personDateGroups(const char* title, std::vector<ReportItem> columnTitles, std::vector<ReportItem> detail) {
  // A group breaks on JMPR2:TESTNO. The 14-high header puts name and date on the row at 0, a rule
  // at 6, and the caller's column titles at 8.
  ReportLayout layout;
  layout.title = latin1(title);
  layout.pageHeader = titleBand(title);
  std::vector<ReportItem> header{text({0, 0, 15, 5}, latin1("Name:")), field({16, 0, 50, 5}, latin1("JMPR2:ATHLETE"), latin1("@s20")),
                                 text({70, 0, 12, 5}, latin1("Date:")), field({83, 0, 25, 5}, latin1("JMPR2:DATE"), latin1("@D6")),
                                 line(0, 6, 180, 6)};
  // The caller's titles are appended after the rule, so they print below the name line in every
  // group header.
  header.insert(header.end(), columnTitles.begin(), columnTitles.end());
  layout.groups.push_back(group(latin1("JMPR2:TESTNO"), band(14, header), footerCircle()));
  layout.detail = band(5, std::move(detail));
  return layout;
}

// The header of a rebound test or a series: the left column, and the right one for rebounds.
Band testHeader(bool rebound) {
  // The left column stacks five labelled rows, 5 apart, from y 0 to 20, with values starting at x
  // 36.
  std::vector<ReportItem> items{
      text({0, 0, 35, 5}, latin1("Name:")), field({36, 0, 50, 5}, latin1("JMPR3A:ATHLETE"), latin1("@s20")),
      text({0, 5, 35, 5}, latin1("Date / time:")), field({36, 5, 22, 5}, latin1("JMPR3A:DATE"), latin1("@D6")),
      field({59, 5, 20, 5}, latin1("JMPR3A:TIME"), latin1("@T4")),
      text({0, 10, 35, 5}, latin1("Test duration:")), field({36, 10, 15, 5}, latin1("JMPR3A:TESTDURATION"), latin1("@n6.2")),
      text({52, 10, 10, 5}, latin1("s")),
      text({0, 15, 35, 5}, latin1("Number of jumps:")), field({36, 15, 15, 5}, latin1("JMPR3A:NOOFJUMPS"), latin1("@n3")),
      text({0, 20, 35, 5}, latin1("Average hcg:")), field({36, 20, 15, 5}, latin1("JMPR3A:AVGHCG"), latin1("@n6.2")),
      text({52, 20, 10, 5}, latin1("cm"))};
  // y marks where the label rows end; the rule and the column titles are placed relative to it.
  double y = 25;
  if (rebound) {
    const std::vector<ReportItem> more{
        text({0, 25, 35, 5}, latin1("Average power:")), field({36, 25, 15, 5}, latin1("JMPR3A:AVGPOWER"), latin1("@n6.2")),
        text({52, 25, 10, 5}, latin1("W/kg")),
        text({0, 30, 35, 5}, latin1("Stiffness:")), field({36, 30, 15, 5}, latin1("JMPR3A:STIFFNESS"), latin1("@n6.1")),
        text({52, 30, 10, 5}, latin1("N/m")),
        text({95, 0, 45, 5}, latin1("Reference CMJ jump:")), field({141, 0, 25, 5}, latin1("JMPR3A:REFHCMJ"), latin1("@s10")),
        text({95, 5, 45, 5}, latin1("Effort level:")), field({141, 5, 25, 5}, latin1("JMPR3A:EFFORT"), latin1("@s10"))};
    items.insert(items.end(), more.begin(), more.end());
    // Each of the four right-hand rows shows element w of the array field SPEEDENDURANCE, at y 10,
    // 15, 20 and 25.
    const char* windows[] = {"Speed endurance 0-15s:", "Speed endurance 0-30s:", "Speed endurance 0-45s:",
                             "Speed endurance 0-60s:"};
    for (int w = 0; w < 4; ++w) {
      items.push_back(text({95, 10.0 + 5 * w, 45, 5}, latin1(windows[w])));
      items.push_back(field({141, 10.0 + 5 * w, 25, 5}, latin1("JMPR3A:SPEEDENDURANCE"), latin1("@s10")).ofElement(w));
    }
    // Two more left rows end at 30 + 5 = 35, below the right column's last row (25 to 30).
    y = 35;
  } else {
    items.push_back(text({0, 25, 35, 5}, latin1("Description:")));
    items.push_back(field({36, 25, 80, 5}, latin1("JMPR3A:DESCRIPTION"), latin1("@s30")));
    // The description row ends at 25 + 5 = 30.
    y = 30;
  }
  // Worked for a rebound: y = 35 puts the rule at 36 and the titles at 37 to 42, and the band is
  // 43 high. A series gets a band of 38.
  items.push_back(line(0, y + 1, 180, y + 1));
  const char* titles[] = {"Time[s]", "Jump no", "hcg[cm]", "tc[ms]", "tf[ms]", "AP[W/kg]"};
  // Columns step 25 with 24 used, matching the x of jumpDetail's fields. A series stops at five
  // columns and drops AP.
  for (int c = 0; c < (rebound ? 6 : 5); ++c) items.push_back(heading({25.0 * c, y + 2, 24, 5}, titles[c], Align::Right));
  return band(y + 8, items);
}

Band jumpDetail(bool rebound) {
  std::vector<ReportItem> items{field({0, 0, 24, 5}, latin1("JMPR3B:JUMPTIME"), latin1("@n-6.2")),
                                field({25, 0, 24, 5}, latin1("JMPR3B:JUMPNO"), latin1("@n3")),
                                field({50, 0, 24, 5}, latin1("JMPR3B:HCG"), latin1("@n6.2")),
                                field({75, 0, 24, 5}, latin1("JMPR3B:TC"), latin1("@n_5")),
                                field({100, 0, 24, 5}, latin1("JMPR3B:TF"), latin1("@n_5"))};
  // The sixth field, power, is added only for rebounds, in line with the sixth title in
  // testHeader.
  if (rebound) items.push_back(field({125, 0, 24, 5}, latin1("JMPR3B:POWER"), latin1("@n6.2")));
  return band(5, items);
}

ReportLayout testsLayout(const char* title, bool rebound) {
  ReportLayout layout;
  layout.title = latin1(title);
  layout.pageHeader = titleBand(title);
  layout.groups.push_back(group(latin1("JMPR3A:TESTNO"), testHeader(rebound), footerCircle()));
  layout.detail = jumpDetail(rebound);
  return layout;
}

}  // namespace

// Heights of zero are skipped, so they never enter a list. The divisor comes from the build's
// counts, not from the list sizes. Example: SJ rows 30.5, 0 and 28.0 give the list {30.5, 28.0},
// passed with counts.sj. If the table does not open, every list stays empty.
JumpSummaryAverages summaryAverages(const JumpSummaryCounts& counts) {
  // The heights as the table keeps them (decimals of one place), summed exactly over the count of
  // rows that hold each jump: a row without it holds 0.
  std::vector<double> sj, cmj, cmjAs, ljBw, ljBw2, ft;
  tables::TableAccess& rows = tables::TableAccess::of(u"JumpRep1");
  if (rows.open()) {
    rows.scan([&](tables::Record& r) {
      for (auto [values, field] : {std::pair{&sj, u"JMPR1:HCGSJ"}, {&cmj, u"JMPR1:HCGCMJ"}, {&cmjAs, u"JMPR1:HCGCMJAS"},
                                   {&ljBw, u"JMPR1:HCGLJBW"}, {&ljBw2, u"JMPR1:HCGLJBW2"}, {&ft, u"JMPR1:FT"}})
        if (const double value = r.get<double>(field); value != 0) values->push_back(value);
      return true;
    });
    rows.close();
  }
  return {meanOfDecimals(sj, counts.sj),       meanOfDecimals(cmj, counts.cmj),     meanOfDecimals(cmjAs, counts.cmjAs),
          meanOfDecimals(ljBw, counts.ljBw), meanOfDecimals(ljBw2, counts.ljBw2), meanOfDecimals(ft, counts.ft)};
}

ReportLayout jumpSummaryLayout(const JumpSummaryAverages& averages) {
  ReportLayout layout;
  layout.title = latin1("Jump test - summary");
  // Landscape because the columns reach x 244 (sensor at 204 plus 40), beyond the 180 used by the
  // portrait reports.
  layout.page.orientation = QPageLayout::Landscape;
  layout.font.pointSize = 8;
  // Columns: x and width of each, left to right.
  struct Column {
    double x, w;
  };
  // The side's whole name in every language ("Entrambi", "Les deux").
  const Column name{0, 36}, date{37, 18}, side{56, 15}, sj{72, 14}, cmj{87, 14}, elastic{102, 14}, cmjAs{117, 14},
      ljBw{132, 14}, ljBwPct{147, 14}, ljBw2{162, 14}, ljBw2Pct{177, 14}, ft{192, 10}, sensor{204, 40};
  // at() turns a column into a box at row y. Headings use rows 12 and 17 for the name and the
  // unit, the detail uses 0 and the closing band uses 2.
  const auto at = [](Column c, double y, double h = 5) { return QRectF(c.x, y, c.w, h); };
  // The "LJ bw" and "LJ 1/2 bw" titles are 29 wide from their height column. They span the height
  // column, the 1-wide gap and the percent column beside it (132 to 161 for LJ bw).
  layout.pageHeader = band(
      24, {text({0, 0, 260, 8}, layout.title).withFont(boldFont(14)),
           heading(at(name, 12), "Name"), heading(at(date, 12), "Date"), heading(at(side, 12), "Side"),
           heading(at(sj, 12), "SJ", Align::Right), heading(at(sj, 17), "[cm]", Align::Right),
           heading(at(cmj, 12), "CMJ", Align::Right), heading(at(cmj, 17), "[cm]", Align::Right),
           heading(at(elastic, 12), "Elastic", Align::Right), heading(at(elastic, 17), "[%]", Align::Right),
           heading(at(cmjAs, 12), "CMJas", Align::Right), heading(at(cmjAs, 17), "[cm]", Align::Right),
           heading({ljBw.x, 8, 29, 4}, "LJ bw", Align::Center), heading(at(ljBw, 12), "[cm]", Align::Right),
           heading(at(ljBwPct, 12), "[%]", Align::Right),
           heading({ljBw2.x, 8, 29, 4}, "LJ 1/2 bw", Align::Center), heading(at(ljBw2, 12), "[cm]", Align::Right),
           heading(at(ljBw2Pct, 12), "[%]", Align::Right),
           heading(at(ft, 12), "FT", Align::Right), heading(at(ft, 17), "[%]", Align::Right),
           heading(at(sensor, 12), "Sensor"), line(0, 23, 245, 23)});
  const QString n51 = latin1("@n5.1");
  layout.detail = band(5, {field(at(name, 0), latin1("JMPR1:ATHLETE"), latin1("@s20")), field(at(date, 0), latin1("JMPR1:DATE"), latin1("@D6")),
                           field(at(side, 0), latin1("JMPR1:SIDE"), latin1("@s10")), field(at(sj, 0), latin1("JMPR1:HCGSJ"), n51),
                           field(at(cmj, 0), latin1("JMPR1:HCGCMJ"), n51), field(at(elastic, 0), latin1("JMPR1:ELASTIC"), latin1("@n-5.1")),
                           field(at(cmjAs, 0), latin1("JMPR1:HCGCMJAS"), n51), field(at(ljBw, 0), latin1("JMPR1:HCGLJBW"), n51),
                           field(at(ljBwPct, 0), latin1("JMPR1:BWPERCENT"), n51),
                           field(at(ljBw2, 0), latin1("JMPR1:HCGLJBW2"), n51),
                           field(at(ljBw2Pct, 0), latin1("JMPR1:BW2PERCENT"), n51), field(at(ft, 0), latin1("JMPR1:FT"), latin1("@n3")),
                           field(at(sensor, 0), latin1("JMPR1:SENSORTYPE"), latin1("@s20"))});
  // Averages sit only under the SJ, CMJ, CMJas, LJ bw, LJ 1/2 bw and FT columns; Elastic and both
  // percent columns get none.
  layout.closing = band(8, {line(0, 1, 245, 1), heading(at(name, 2), "Average"),
                            field(at(sj, 2), latin1("AVG:SJ"), n51), field(at(cmj, 2), latin1("AVG:CMJ"), n51),
                            field(at(cmjAs, 2), latin1("AVG:CMJAS"), n51), field(at(ljBw, 2), latin1("AVG:LJBW"), n51),
                            field(at(ljBw2, 2), latin1("AVG:LJBW2"), n51), field(at(ft, 2), latin1("AVG:FT"), latin1("@n3"))});
  // The AVG names are report variables that the closing fields read. Their values are fixed before
  // the report runs.
  layout.variables = {{latin1("AVG:SJ"), averages.sj},     {latin1("AVG:CMJ"), averages.cmj},     {latin1("AVG:CMJAS"), averages.cmjAs},
                      {latin1("AVG:LJBW"), averages.ljBw}, {latin1("AVG:LJBW2"), averages.ljBw2}, {latin1("AVG:FT"), averages.ft}};
  return layout;
}

ReportLayout dropJumpLayout() {
  return personDateGroups(
      "Drop jump - test results",
      {heading({0, 8, 28, 5}, "Drop height[cm]", Align::Right), heading({30, 8, 22, 5}, "hcg[cm]", Align::Right),
       heading({54, 8, 18, 5}, "tc[ms]", Align::Right), heading({74, 8, 18, 5}, "tf[ms]", Align::Right),
       heading({94, 8, 22, 5}, "AP[W/kg]", Align::Right), heading({120, 8, 20, 5}, "Side")},
      {field({0, 0, 28, 5}, latin1("JMPR2:DROPHEIGHT"), latin1("@n6.1")), field({30, 0, 22, 5}, latin1("JMPR2:HCG"), latin1("@n6.2")),
       field({54, 0, 18, 5}, latin1("JMPR2:TC"), latin1("@n4")), field({74, 0, 18, 5}, latin1("JMPR2:TF"), latin1("@n4")),
       field({94, 0, 22, 5}, latin1("JMPR2:POWER"), latin1("@n6.2")), field({120, 0, 20, 5}, latin1("JMPR2:SIDE"), latin1("@s10"))});
}

ReportLayout loadJumpLayout(const QString& loadUnitText) {
  // The load report has three columns, against six for drop jumps, and reads the same JMPR2 fields
  // for hcg and tf.
  ReportLayout layout = personDateGroups(
      "Jump with Load - results",
      {heading({0, 8, 28, 5}, "Load", Align::Right), heading({30, 8, 22, 5}, "hcg[cm]", Align::Right),
       heading({54, 8, 18, 5}, "tf[ms]", Align::Right)},
      {field({0, 0, 28, 5}, latin1("JMPR2:LOAD"), latin1("@n6.2")), field({30, 0, 22, 5}, latin1("JMPR2:HCG"), latin1("@n6.2")),
       field({54, 0, 18, 5}, latin1("JMPR2:TF"), latin1("@n4"))});
  // The unit beside "Load" is a value, never translated.
  layout.groups.front().header.items.push_back(field({0, 13, 28, 4}, latin1("LOC:LOADUNIT"), latin1("@s5")).aligned(Align::Right));
  // The header grows from 14 to 18 so the unit field placed at 13 with height 4 (ending at 17)
  // fits below the "Load" title.
  layout.groups.front().header.height = 18;
  layout.variables.insert(latin1("LOC:LOADUNIT"), loadUnitText);
  return layout;
}

ReportLayout reboundJumpLayout() { return testsLayout("Rebound jumps - results", true); }
ReportLayout seriesLayout() { return testsLayout("Series of jumps - results", false); }

ReportOutcome JumpReport1(const JumpSummaryCounts& counts, QWidget* parent) {
  // The averages are taken from JumpRep1 as it stands when the report runs, divided by the counts
  // of the last build.
  return runReport("JumpReport1", jumpSummaryLayout(summaryAverages(counts)), rowsOf("JumpRep1"), parent);
}
ReportOutcome JumpReport2(QWidget* parent) { return runReport("JumpReport2", dropJumpLayout(), rowsOf("JumpRep2"), parent); }
ReportOutcome JumpReport3(QWidget* parent) { return runReport("JumpReport3", reboundJumpLayout(), testsWithJumps(), parent); }
// Reads the same JumpRep2 table as the drop-jump report; only the layout and the load unit from
// the global data differ.
ReportOutcome JumpReport4(QWidget* parent) {
  return runReport("JumpReport4", loadJumpLayout(glo().loadUnitText), rowsOf("JumpRep2"), parent);
}
ReportOutcome JumpReport5(QWidget* parent) { return runReport("JumpReport5", seriesLayout(), testsWithJumps(), parent); }

ReportOutcome runJumpReport(JumpReportKind kind, const JumpSummaryCounts& counts, QWidget* parent) {
  switch (kind) {
    case JumpReportKind::SingleJumps: return JumpReport1(counts, parent);
    case JumpReportKind::DropJumps: return JumpReport2(parent);
    case JumpReportKind::ReboundJumps: return JumpReport3(parent);
    case JumpReportKind::LoadJumps: return JumpReport4(parent);
    case JumpReportKind::Series: return JumpReport5(parent);
    // For None no report runs, and a default outcome is returned.
    case JumpReportKind::None: break;
  }
  return {};
}

}  // namespace kinovar::reports_strength_jump
