/*
 * Builds the landscape A4 layouts of the power and endurance reports and runs each over its work
 * tables. A block's columns are listed with their widths, and `placed` gives each a left edge;
 * that one placed list then drives the headings, the spanned titles and the detail values, so
 * headings and values line up. Each layout fills a page header, one group with its header band
 * (and a footer for the endurance report with repetitions), a detail band and the variables for
 * the load unit and group text. The entry functions pair a layout with a TableRows source,
 * optionally joined, and run it through ReportRun under their procedure name; providePowerReports
 * registers them by that name.
 */
#include "reports_strength_jump/power_reports.h"

#include <memory>
#include <vector>

#include "core/latin1.h"
#include "report/row_source.h"
#include "reports_strength_jump/jump_codes.h"
#include "shell/global_data.h"
#include "shell/window_entry_points.h"

namespace kinovar::reports_strength_jump {

using namespace report;

namespace {

// A column of a table-like block: its heading lines, top to bottom, and below them the load unit
// where `unit` is set; the field it prints (without its table's prefix) through its picture, or
// the constant `picture` as it stands where there is no field (a separator).
struct Column {
  const char* field;
  const char* picture;
  double width;
  std::vector<const char*> heading;
  bool unit = false;
};

// A column together with its left edge in mm, as `placed` computed it; the other helpers read only
// this form.
struct PlacedColumn {
  Column column;
  double x;
};

// Space in mm that `placed` adds after every column's width, separators included.
constexpr double kColumnGap = 1.5;
constexpr double kLine = 4.5;  // mm between the lines of a block
// Names of the layout variables: each layout sets them in `layout.variables`, and unitField and
// the group fields print them by name rather than from a table.
const QString kUnitVariable = latin1("LOC:LOADUNIT");
const QString kGroupVariable = latin1("LOC:GROUPTEXT");

// Lays the columns out left to right from `x`, each starting at the previous one's left edge plus
// its width plus kColumnGap. Example with x = 0 for the max power list: TESTTYPE at 0 (width 20),
// SIDE at 21.5, DATE at 21.5 + 13 + 1.5 = 36.
std::vector<PlacedColumn> placed(const std::vector<Column>& columns, double x = 0) {
  std::vector<PlacedColumn> out;
  for (const Column& c : columns) {
    out.push_back({c, x});
    x += c.width + kColumnGap;
  }
  return out;
}

// Left edge of the first column whose field matches; separators (null field) never match, and an
// unknown field gives 0.
double columnX(const std::vector<PlacedColumn>& columns, const char* field) {
  for (const PlacedColumn& p : columns)
    if (p.column.field && qstrcmp(p.column.field, field) == 0) return p.x;
  return 0;
}

// Right edge (x + width) of the first column whose field matches; as in columnX, no match gives 0.
double columnEnd(const std::vector<PlacedColumn>& columns, const char* field) {
  for (const PlacedColumn& p : columns)
    if (p.column.field && qstrcmp(p.column.field, field) == 0) return p.x + p.column.width;
  return 0;
}

// Heading text is always bold 7 point; `align` picks its alignment within the rectangle.
ReportItem columnHeading(const QRectF& rect, const char* title, Align align = Align::Auto) {
  return text(rect, latin1(title)).withFont(boldFont(7)).aligned(align);
}

// The load unit text from kUnitVariable, printed through the picture "@s2".
ReportItem unitField(const QRectF& rect) { return field(rect, kUnitVariable, latin1("@s2")); }

// The heading lines of the columns from `top`, each column's lines bottom-aligned on the lowest.
std::vector<ReportItem> headings(const std::vector<PlacedColumn>& columns, double top, int lines) {
  std::vector<ReportItem> items;
  for (const PlacedColumn& p : columns) {
    const int own = int(p.column.heading.size()) + (p.column.unit ? 1 : 0);
    double y = top + kLine * (lines - own);
    // Headings follow their values: string pictures ("@s…") are left-aligned, every other picture
    // right-aligned.
    const Align align = p.column.picture[0] == '@' && p.column.picture[1] == 's' ? Align::Left : Align::Right;
    for (const char* line : p.column.heading) {
      items.push_back(columnHeading({p.x, y, p.column.width, kLine}, line, align));
      y += kLine;
    }
    // The unit comes after the heading text, so it is the lowest line of the column.
    if (p.column.unit) items.push_back(unitField({p.x, y, p.column.width, kLine}).withFont(boldFont(7)).aligned(align));
  }
  return items;
}

// A title over the columns from `first` to `last`, centred.
ReportItem span(const std::vector<PlacedColumn>& columns, const char* first, const char* last, double y,
                const char* title) {
  // The title is centred over the width from the left edge of `first` to the right edge of `last`.
  const double x = columnX(columns, first);
  return columnHeading({x, y, columnEnd(columns, last) - x, kLine}, title, Align::Center);
}

// The values of the columns from `prefix` (a separator column prints its text).
std::vector<ReportItem> values(const std::vector<PlacedColumn>& columns, const char* prefix, double y) {
  std::vector<ReportItem> items;
  for (const PlacedColumn& p : columns) {
    const QRectF rect{p.x, y, p.column.width, kLine};
    // A separator column has no field, so its picture string prints as centred text instead.
    if (!p.column.field)
      items.push_back(text(rect, latin1(p.column.picture)).aligned(Align::Center));
    else
      items.push_back(field(rect, latin1(prefix) + latin1(p.column.field), latin1(p.column.picture)));
  }
  return items;
}

void appendItems(std::vector<ReportItem>& to, const std::vector<ReportItem>& more) { to.insert(to.end(), more.begin(), more.end()); }

// The title on the left and the program's name on the right, with a line below.
Band reportTitleBand(const char* title, double width, const char* programFont = nullptr) {
  ReportFont name = boldFont(14);
  if (programFont) name.family = latin1(programFont);
  return band(13, {text({0, 0, width - 40, 8}, latin1(title)).withFont(boldFont(14)),
                   text({width - 40, 0, 40, 8}, latin1("Kinovar")).withFont(name).aligned(Align::Right),
                   line(0, 10, width, 10)});
}

// Every report here uses A4 landscape with 7-point text by default, titled with the report's name.
ReportLayout landscapeLayout(const char* title) {
  ReportLayout layout;
  layout.title = latin1(title);
  layout.page.size = QPageSize(QPageSize::A4);
  layout.page.orientation = QPageLayout::Landscape;
  layout.font.pointSize = 7;
  return layout;
}

// Right end of every full-width rule and centred footer line.
constexpr double kLandscapeWidth = 267;  // mm between the margins of an A4 landscape page

// ---- "Max power test, summary" ----------------------------------------------------------------

std::vector<PlacedColumn> maxPowerColumns() {
  // Identification columns come first, then the load columns, then concentric AVGP..TIMETOPEAKVEL
  // and eccentric AVGPECC..TIMEECC; maxPowerSummaryLayout spans its titles over exactly those
  // field names, so renaming one here means changing it there too.
  return placed({{"TESTTYPE", "@s15", 20, {"Test type"}},
                 {"SIDE", "@s10", 13, {"Side"}},
                 {"DATE", "@D6", 16, {"Date"}},
                 {"TIME", "@T4", 13, {"time of day|Time"}},
                 {"BODYWEIGHT", "@n5.1", 10, {"bw"}, true},
                 {"PERCENTBW", "@n5.1", 10, {"% bw", "incl."}},
                 // Room for the longest word of the load's headings ("Belastning").
                 {"LOAD", "@n5.1", 13, {"Tot", "Load"}, true},
                 {"EXTERNALLOAD", "@n-6.2", 12, {"Ext.", "Load"}, true},
                 {"AVGP", "@n6.1", 11, {"AP[W]"}},
                 {"AVGF", "@n6.1", 11, {"AF[N]"}},
                 {"AVGV", "@n5.2", 11, {"AV[m/s]"}},
                 {"DISPLACEMENT", "@n5.1", 10, {"D[cm]"}},
                 {"TIMECON", "@n5.2", 10, {"t[s]"}},
                 {"PEAKVEL", "@n5.2", 11, {"pV[m/s]"}},
                 {"TIMETOPEAKVEL", "@n4.2", 10, {"tpV[s]"}},
                 {"AVGPECC", "@n6.1", 11, {"AP[W]"}},
                 {"AVGFECC", "@n6.1", 11, {"AF[N]"}},
                 {"AVGVECC", "@n5.2", 11, {"AV[m/s]"}},
                 {"DISPLECC", "@n5.1", 10, {"D[cm]"}},
                 {"TIMEECC", "@n5.2", 10, {"t[s]"}}});
}

// ---- "Muscle endurance" -------------------------------------------------------------------------

std::vector<PlacedColumn> enduranceColumns(bool withRepetitions) {
  // With repetitions the rows start with the repetition number and its time; the summary form
  // leaves both out.
  std::vector<Column> columns;
  if (withRepetitions) {
    columns.push_back({"REPNO", "@n_4", 9, {"Rep"}});
    columns.push_back({"TIME", "@n7.2", 12, {"Time", "[s]"}});
  }
  const std::vector<Column> rest{{"AVGP", "@n6.1", 12, {"AP[W]"}},
                                 {"AVGF", "@n6.1", 12, {"AF[N]"}},
                                 {"AVGV", "@n5.2", 12, {"AV[m/s]"}},
                                 {"PEAKVEL", "@n5.2", 12, {"pV[m/s]"}},
                                 {"TIMETOPEAKVEL", "@n4.2", 11, {"tpV[s]"}},
                                 {"DISPLACEMENT", "@n5.1", 11, {"D[cm]"}},
                                 {"TIMECON", "@n5.2", 11, {"t[s]"}},
                                 {nullptr, "|", 3, {}},
                                 {"AVGPECC", "@n6.1", 12, {"AP[W]"}},
                                 {"AVGFECC", "@n6.1", 12, {"AF[N]"}},
                                 {"AVGVECC", "@n5.2", 12, {"AV[m/s]"}},
                                 {"DISPLECC", "@n5.1", 11, {"D[cm]"}},
                                 {"TIMEECC", "@n5.2", 11, {"t[s]"}}};
  // The averaged columns follow, split by a 3 mm "|" separator between the concentric and
  // eccentric sides.
  columns.insert(columns.end(), rest.begin(), rest.end());
  // Without the repetition number and time the averages stand under their own columns after
  // the label "Average".
  return placed(columns, withRepetitions ? 0 : 22);
}

// The test block in two columns, from the top of the group header; its height.
double enduranceTestBlock(std::vector<ReportItem>& items) {
  // The left column prints label at 0 and value at 31. Numeric values get 14 mm so their unit fits
  // at 46; text values get 55 mm. The right column at x = 140 holds the termination and feedback
  // settings on four lines. Only the seven left lines count toward the returned height: 7 × 4.5 +
  // 1 = 32.5 mm.
  struct Line {
    const char* label;
    const char* field;
    const char* picture;
    bool unit;
  };
  const Line left[] = {{"Name:", "TR1REP:ATHLETENAME", "@s30", false},
                       {"Exercise:", "TR1REP:MACHINENAME", "@s30", false},
                       {"Test made at:", "TR1REP:DATE", "@D6", false},
                       {"Side tested:", "TR1REP:SIDE", "@s10", false},
                       {"Body weight:", "TR1REP:BODYWEIGHT", "@n5.1", true},
                       {"Total load used:", "TR1REP:LOAD", "@n5.1", true},
                       {"External load:", "TR1REP:EXTERNALLOAD", "@n-5.1", true}};
  double y = 0;
  for (const Line& l : left) {
    items.push_back(text({0, y, 30, kLine}, latin1(l.label)));
    // The picture's second character tells numbers ("@n…") from strings and dates.
    const bool number = l.picture[1] == 'n';
    items.push_back(field({31, y, number ? 14.0 : 55.0, kLine}, latin1(l.field), latin1(l.picture)));
    if (l.unit) items.push_back(unitField({46, y, 8, kLine}));
    y += kLine;
  }
  // Third line (y = 2 × kLine), right of the test date, so date and time read together.
  items.push_back(field({52, 2 * kLine, 16, kLine}, latin1("TR1REP:TIME"), latin1("@T4")));
  const double right = 140;
  items.push_back(checkBox({right, 0, 50, kLine}, latin1("TR1REP:TIMETERMINATION"), latin1("Time termination")));
  items.push_back(text({right + 5, kLine, 12, kLine}, latin1("after")));
  items.push_back(field({right + 17, kLine, 12, kLine}, latin1("TR1REP:SETTESTDURATION"), latin1("@n6")));
  items.push_back(text({right + 30, kLine, 5, kLine}, latin1("s")));
  items.push_back(checkBox({right, 2 * kLine, 50, kLine}, latin1("TR1REP:FEEDBACK"), latin1("Feedback")));
  items.push_back(field({right, 3 * kLine, 10, kLine}, latin1("TR1REP:FEEDBACKPERCENT"), latin1("@n6")));
  items.push_back(text({right + 11, 3 * kLine, 9, kLine}, latin1("% of")));
  items.push_back(field({right + 20, 3 * kLine, 14, kLine}, latin1("TR1REP:FEEDBACKBASE"), latin1("@n7.2")));
  items.push_back(text({right + 35, 3 * kLine, 6, kLine}, latin1("W =")));
  items.push_back(field({right + 42, 3 * kLine, 14, kLine}, latin1("TR1REP:TRAINPOWER"), latin1("@n7.2")));
  items.push_back(text({right + 57, 3 * kLine, 5, kLine}, latin1("W")));
  // The right column uses four lines, fewer than the left's seven, so the left column alone sets
  // the height.
  return y + 1;
}

// "Number of reps:" to "%/Rep", from `top`; its height.
double enduranceSummaryItems(std::vector<ReportItem>& items, double top) {
  // `labelled` prints label, value at 31, unit at 50 and an optional note at 63. `fatigue` prints
  // one index value with its unit at `x`. The five lines run from `top`, the fatigue indices
  // sitting at x = 140 and 172 beside the power and frequency lines.
  const double value = 31, right = 140;
  const auto labelled = [&](double y, const char* label, const char* fieldName, const char* picture, const char* unit,
                            const char* note = nullptr) {
    items.push_back(text({0, y, 30, kLine}, latin1(label)));
    items.push_back(field({value, y, 18, kLine}, latin1(fieldName), latin1(picture)));
    items.push_back(text({value + 19, y, 12, kLine}, latin1(unit)));
    if (note) items.push_back(text({value + 32, y, 30, kLine}, latin1(note)));
  };
  const auto fatigue = [&](double y, const char* fieldName, const char* picture, const char* unit, double x) {
    items.push_back(field({x, y, 16, kLine}, latin1(fieldName), latin1(picture)));
    items.push_back(text({x + 17, y, 12, kLine}, latin1(unit)));
  };
  double y = top;
  items.push_back(text({0, y, 30, kLine}, latin1("Number of reps:")));
  items.push_back(field({value, y, 18, kLine}, latin1("TR3REP:NOOFREPS"), latin1("@n_4")));
  y += kLine;
  labelled(y, "Total time:", "TR3REP:TOTALTIME", "@n7.2", "s");
  y += kLine;
  labelled(y, "Total work:", "TR3REP:TOTALWORK", "@n10.2", "Joule", "(Concentric only)");
  items.push_back(columnHeading({right, y, 30, kLine}, "Fatigue:"));
  y += kLine;
  labelled(y, "Total power:", "TR3REP:TOTALAVGPOW", "@n7.2", "W", "(Concentric only)");
  fatigue(y, "TR3REP:FATIGUEINDEXWATTPERS", "@n-8.2", "W/s", right);
  fatigue(y, "TR3REP:FATIGUEINDEXPERCENTPERS", "@n-7.3", "%/s", right + 32);
  y += kLine;
  labelled(y, "Frequency:", "TR3REP:FREQUENCY", "@n5.3", "Reps/s");
  fatigue(y, "TR3REP:FATIGUEINDEXWATTPERREP", "@n-8.2", "W/Rep", right);
  fatigue(y, "TR3REP:FATIGUEINDEXPERCENTPERREP", "@n-7.3", "%/Rep", right + 32);
  // Five lines: y ends at top + 4 × kLine, so the height is 5 × 4.5 = 22.5 mm.
  return y + kLine - top;
}

// ---- "Force-velocity analysis" ------------------------------------------------------------------

std::vector<PlacedColumn> forceVelocityColumns() {
  // The load columns stand outside both spans; EXTERNALLOAD has two heading lines plus its unit,
  // so it sets the three-line heading block the set header uses.
  return placed({{"EXTERNALLOAD", "@n-6.2", 13, {"Load", "Ext."}, true},
                 {"LOAD", "@n6.2", 13, {"Tot"}, true},
                 {"POWER", "@n7.2", 14, {"AP[W]"}},
                 {"FORCE", "@n7.2", 14, {"AF[N]"}},
                 {"VELOCITY", "@n5.2", 12, {"AV[m/s]"}},
                 {"DISPLACEMENT", "@n5.1", 11, {"D[cm]"}},
                 {"TIMECON", "@n4.2", 10, {"t[s]"}},
                 {"PEAKVEL", "@n5.2", 12, {"pV[m/s]"}},
                 {"TTOPEAKVEL", "@n4.2", 11, {"tpV[s]"}},
                 {"TIME", "@T4", 13, {"time of day|Time"}},
                 {"POWERECC", "@n7.2", 14, {"AP[W]"}},
                 {"FORCEECC", "@n7.2", 14, {"AF[N]"}},
                 {"VELECC", "@n5.2", 12, {"AV[m/s]"}},
                 {"DISPLECC", "@n5.1", 11, {"D[cm]"}},
                 {"TIMEECC", "@n4.2", 10, {"t[s]"}}});
}

// The set's header from y = 2 mm: eight lines of POWREP1A fields, their labels at fixed x
// positions, then the spanned titles and the column headings. Worked height: seven lines of 4.5 mm
// and one of 5.5 mm bring y to 39. The headings take 3 × 4.5 + 0.5, putting the rule at 53, and
// the band is 54 mm.
Band forceVelocitySetHeader(const std::vector<PlacedColumn>& columns) {
  std::vector<ReportItem> items;
  const auto at = [](double x, double y, double w) { return QRectF(x, y, w, kLine); };
  const auto label = [&](double x, double y, double w, const char* t) { items.push_back(text(at(x, y, w), latin1(t))); };
  const auto value = [&](double x, double y, double w, const char* f, const char* picture) {
    items.push_back(field(at(x, y, w), latin1("POWREP1A:") + latin1(f), latin1(picture)));
  };
  double y = 2;
  // Each statement pairs a label with its value through the comma operator, one visual line per
  // source line.
  label(0, y, 20, "Name:"), value(21, y, 55, "NAME", "@s30");
  label(80, y, 8, "Id:"), value(88, y, 12, "ATHLETEID", "@n_6");
  label(105, y, 12, "Date:"), value(117, y, 40, "DATE", "@D17");
  y += kLine;
  label(0, y, 20, "Exercise:"), value(21, y, 55, "MACHINE", "@s30");
  label(80, y, 8, "Id:"), value(88, y, 12, "MACHINEID", "@n_6");
  label(105, y, 16, "Test type:"), value(121, y, 20, "TESTTYPE", "@s10");
  label(145, y, 10, "Side:"), value(155, y, 20, "SIDE", "@s10");
  label(180, y, 25, "Group (if any):");
  // The group text comes from the layout variable, not from a POWREP1A field.
  items.push_back(field(at(205, y, 55), kGroupVariable, latin1("@s30")));
  y += kLine;
  label(0, y, 28, "Body weight (bw):"), value(29, y, 12, "BW", "@n6.2");
  items.push_back(unitField(at(42, y, 6)));
  label(60, y, 55, "Percent of bw included in total load:"), value(116, y, 10, "PERCENTBW", "@n5.1");
  y += kLine;
  label(0, y, 28, "Estimated 1RM:"), label(30, y, 25, "With total load:"), value(56, y, 13, "ONERM1", "@n6.2");
  items.push_back(unitField(at(70, y, 6)));
  label(80, y, 22, "External load:"), value(102, y, 13, "ONERM1EXTERNAL", "@n-6.2");
  items.push_back(unitField(at(116, y, 6)));
  label(126, y, 10, "Ratio:"), label(136, y, 12, "1RM/bw"), value(148, y, 13, "ONERM1BW", "@n7.3");
  y += kLine;
  label(0, y, 28, "Max. avg. power:"), value(29, y, 14, "MAXPOW1", "@n7.2"), label(44, y, 5, "W");
  label(80, y, 25, "With total load:"), value(105, y, 13, "MAXPOW1LOAD", "@n6.2");
  items.push_back(unitField(at(119, y, 6)));
  label(126, y, 22, "External load:"), value(148, y, 13, "MAXPOW1LOADEXTERNAL", "@n-6.2");
  items.push_back(unitField(at(162, y, 6)));
  label(170, y, 10, "Ratio:"), label(180, y, 10, "W/bw"), value(190, y, 13, "MAXPOW1BW", "@n7.3");
  y += kLine;
  label(0, y, 50, "Equation - Force vs. Velocity:"), label(51, y, 12, "Force="), value(63, y, 70, "EQUF1", "@s32");
  label(140, y, 32, "Correlation coeff.:"), value(172, y, 12, "FORCECORRELCOEFF", "@n6.4");
  y += kLine;
  label(0, y, 50, "Equation Load vs. Velocity:"), label(51, y, 12, "Load="), value(63, y, 70, "EQUL1", "@s32");
  label(140, y, 32, "Correlation coeff.:"), value(172, y, 12, "LOADCORRELCOEFF", "@n6.4");
  y += kLine;
  label(0, y, 50, "Strength/Speed factor:"), value(51, y, 16, "STRSPEED", "@n-8.2");
  y += kLine + 1;
  // The spans share the block's top line. The concentric and eccentric columns each have one
  // heading line, so with three lines they print two lines lower, under their span.
  items.push_back(span(columns, "POWER", "TIME", y, "Concentric"));
  items.push_back(span(columns, "POWERECC", "TIMEECC", y, "Eccentric"));
  appendItems(items, headings(columns, y, 3));
  y += 3 * kLine + 0.5;
  items.push_back(line(0, y, kLandscapeWidth, y));
  return band(y + 1, items);
}

// A row source over `table` in the order of `key`, carrying any joins.
std::unique_ptr<RowSource> tableRows(const char* table, const char* key, std::vector<JoinedTable> joins = {}) {
  return std::make_unique<TableRows>(TableOrder{latin1(table), latin1(key)}, std::move(joins));
}

// Joins each TRAIN1Rep test to its TRAIN3Rep summary row through TR3REP:TestNoKey on matching test
// numbers.
JoinedTable enduranceSummaryJoin() {
  return {latin1("TRAIN3Rep"), latin1("TR3REP:TestNoKey"), {{latin1("TR1REP:TESTNO"), latin1("TR3REP:TESTNO")}}};
}

// The procedure name is handed to ReportRun alongside the layout and its rows.
ReportOutcome runPowerReport(const char* procedure, ReportLayout layout, std::unique_ptr<RowSource> rows, QWidget* parent) {
  return ReportRun(latin1(procedure), std::move(layout), std::move(rows)).run(parent);
}

}  // namespace

// Three identification lines from y = 2, then the column headings from top = 3 + 3 × 4.5 = 16.5, a
// rule at bottom = 16.5 + 14 = 30.5, and a 32 mm group band. Each detail row is one kLine of
// TESREP values.
ReportLayout maxPowerSummaryLayout(const QString& loadUnitText, const QString& groupText) {
  ReportLayout layout = landscapeLayout("Max power test, summary");
  layout.pageHeader = reportTitleBand("Max power test, summary", kLandscapeWidth);
  const std::vector<PlacedColumn> columns = maxPowerColumns();
  std::vector<ReportItem> header{
      text({0, 2, 16, kLine}, latin1("Name:")), field({17, 2, 55, kLine}, latin1("TESREP:NAME"), latin1("@s30")),
      text({75, 2, 6, kLine}, latin1("Id:")), field({81, 2, 12, kLine}, latin1("TESREP:ATHLETEID"), latin1("@n_6")),
      text({0, 2 + kLine, 16, kLine}, latin1("Exercise:")), field({17, 2 + kLine, 55, kLine}, latin1("TESREP:MACHINE"), latin1("@s30")),
      text({75, 2 + kLine, 6, kLine}, latin1("Id:")), field({81, 2 + kLine, 12, kLine}, latin1("TESREP:MACHINEID"), latin1("@n_6")),
      text({0, 2 + 2 * kLine, 16, kLine}, latin1("Group:")), field({17, 2 + 2 * kLine, 55, kLine}, kGroupVariable, latin1("@s30"))};
  // The heading block starts one mm below the three identification lines.
  const double top = 3 + 3 * kLine;
  header.push_back(span(columns, "AVGP", "TIMETOPEAKVEL", top, "Concentric"));
  header.push_back(span(columns, "AVGPECC", "TIMEECC", top, "Eccentric"));
  appendItems(header, headings(columns, top, 3));
  const double bottom = top + 3 * kLine + 0.5;
  header.push_back(line(0, bottom, kLandscapeWidth, bottom));
  // The header band repeats at each change of TESREP:ATHLETEID.
  layout.groups.push_back(group(latin1("TESREP:ATHLETEID"), band(bottom + 1.5, header)));
  layout.detail = band(kLine, values(columns, "TESREP:", 0));
  // The group text is cut to 30 characters, the width of its "@s30" picture.
  layout.variables = {{kUnitVariable, loadUnitText}, {kGroupVariable, groupText.left(30)}};
  return layout;
}

// The test block sets the start of the headings: y = 2 + 32.5 = 34.5. The spans go there, the
// two-line headings one line lower, and the rule at 34.5 + 14 = 48.5, giving a header band 49.5 mm
// high.
ReportLayout enduranceLayout(const QString& loadUnitText, bool withRepetitions) {
  const char* title = withRepetitions ? "Muscle endurance" : "Muscle endurance - summary";
  ReportLayout layout = landscapeLayout(title);
  layout.pageHeader = reportTitleBand(title, kLandscapeWidth);
  const std::vector<PlacedColumn> columns = enduranceColumns(withRepetitions);
  std::vector<ReportItem> header;
  double y = 2 + enduranceTestBlock(header);
  header.push_back(span(columns, "AVGP", "TIMECON", y, "Concentric"));
  header.push_back(span(columns, "AVGPECC", "TIMEECC", y, "Eccentric"));
  // Headings start one line below the spans and take two lines, e.g. "Time"/"[s]".
  appendItems(header, headings(columns, y + kLine, 2));
  y += 3 * kLine + 0.5;
  header.push_back(line(0, y, kLandscapeWidth, y));
  y += 1;

  // The averages under their columns: the repetition number and time have none.
  std::vector<PlacedColumn> averaged(columns.begin() + (withRepetitions ? 2 : 0), columns.end());
  if (withRepetitions) {
    // Footer: a rule at 0.5, then "Averages:" and the TR3REP averages on the line at 1 mm.
    std::vector<ReportItem> footer{line(0, 0.5, kLandscapeWidth, 0.5), columnHeading({0, 1, 21, kLine}, "Averages:")};
    appendItems(footer, values(averaged, "TR3REP:", 1));
    // Footer height: 1 + 4.5 + 1 before the summary, which starts at 2 + kLine = 6.5, plus its
    // 22.5 mm, gives 29 mm; the band adds 3 mm.
    const double height = 1 + kLine + 1 + enduranceSummaryItems(footer, 2 + kLine);
    // Each TR1REP:TESTNO gets the test header above its repetitions and the averages and summary
    // below them.
    layout.groups.push_back(group(latin1("TR1REP:TESTNO"), band(y, header), band(height + 3, footer)));
    // One row per repetition from TR2REP, including the repetition number and time.
    layout.detail = band(kLine, values(columns, "TR2REP:", 0));
    // A test without repetitions still gives its block one row, whose blank line is left out.
    layout.detail.onlyWhen(latin1("TR2REP:REPNO"));
    // The centred mark closes every page of the report with repetitions.
    layout.pageFooter = band(8, {text({0, 2, kLandscapeWidth, 5}, latin1("-- o --")).aligned(Align::Center)});
  } else {
    // In the summary form, the averages follow in the header at y = 49.5, then the summary from
    // 55, ending at 77.5; the band is 81.5 mm.
    header.push_back(columnHeading({0, y, 21, kLine}, "Average"));
    appendItems(header, values(averaged, "TR3REP:", y));
    y += kLine + 1;
    y += enduranceSummaryItems(header, y);
    layout.groups.push_back(group(latin1("TR1REP:TESTNO"), band(y + 4, header)));
  }
  // Neither endurance form prints a group text, so only the unit is set.
  layout.variables = {{kUnitVariable, loadUnitText}};
  return layout;
}

// Each POWREP1A:SETNO gets its set header; its loads print as POWREP1B rows. The program name in
// the title uses the "Impact" family.
ReportLayout forceVelocityLayout(const QString& loadUnitText, const QString& groupText) {
  ReportLayout layout = landscapeLayout("Force-velocity analysis");
  layout.pageHeader = reportTitleBand("Force-velocity analysis", kLandscapeWidth, "Impact");
  const std::vector<PlacedColumn> columns = forceVelocityColumns();
  layout.groups.push_back(group(latin1("POWREP1A:SETNO"), forceVelocitySetHeader(columns)));
  layout.detail = band(kLine, values(columns, "POWREP1B:", 0));
  // A set without loads still gives one row, whose blank line is left out.
  layout.detail.onlyWhen(latin1("POWREP1B:SETNO"));
  // The closing band holds only a centred mark.
  layout.closing = band(8, {text({0, 2, kLandscapeWidth, 5}, latin1("--o--")).aligned(Align::Center)});
  layout.variables = {{kUnitVariable, loadUnitText}, {kGroupVariable, groupText.left(30)}};
  return layout;
}

// Rows come from TESTReport in the given order; the group text goes to the layout's group
// variable.
ReportOutcome MaxPowReportText(const QString& groupText, QWidget* parent) {
  return runPowerReport("MaxPowReportText", maxPowerSummaryLayout(glo().loadUnitText, groupText), tableRows("TESTReport", ""),
                   parent);
}

// Each TRAIN1Rep test brings in its TRAIN3Rep summary and its TRAIN2Rep repetitions.
ReportOutcome TRReportText(QWidget* parent) {
  return runPowerReport("TRReportText", enduranceLayout(glo().loadUnitText, true),
                   tableRows("TRAIN1Rep", "",
                          {enduranceSummaryJoin(),
                           {latin1("TRAIN2Rep"), latin1("TR2REP:TestNoKey"), {{latin1("TR1REP:TESTNO"), latin1("TR2REP:TESTNO")}}, true}}),
                   parent);
}

// The summary form joins only TRAIN3Rep, so no repetition rows are read.
ReportOutcome TRReportSumText(QWidget* parent) {
  return runPowerReport("TRReportSumText", enduranceLayout(glo().loadUnitText, false),
                   tableRows("TRAIN1Rep", "", {enduranceSummaryJoin()}), parent);
}

// One function-local static shared by every caller through the reference; it starts at 0.
int32_t& ReportPrintPending() {
  static int32_t pending = 0;
  return pending;
}

ReportOutcome FVReportText(const QString& groupText, QWidget* parent) {
  // Set before the run, so a report that is cancelled, fails or is only previewed leaves it at 1.
  ReportPrintPending() = 1;
  const ReportOutcome outcome = runPowerReport(
      "FVReportText", forceVelocityLayout(glo().loadUnitText, groupText),
      tableRows("MaxPowRep1a", "POWREP1A:KeySetNo",
             {{latin1("MaxPowRep1b"), latin1("POWREP1B:KeySetNo"), {{latin1("POWREP1A:SETNO"), latin1("POWREP1B:SETNO")}}, true}}),
      parent);
  // Cleared only when the outcome says the report was printed.
  if (outcome.printed) ReportPrintPending() = 0;
  return outcome;
}

// Each entry point returns only whether the report opened. MaxPowReportText and FVReportText get
// an empty group text here.
void providePowerReports() {
  // The power window passes no group text.
  WindowEntryPoints::provide(latin1("MaxPowReportText"), [](QWidget* parent) {
    return MaxPowReportText({}, parent).opened;
  });
  WindowEntryPoints::provide(latin1("TRReportText"), [](QWidget* parent) { return TRReportText(parent).opened; });
  WindowEntryPoints::provide(latin1("TRReportSumText"), [](QWidget* parent) { return TRReportSumText(parent).opened; });
  WindowEntryPoints::provide(latin1("FVReportText"), [](QWidget* parent) { return FVReportText({}, parent).opened; });
}

}  // namespace kinovar::reports_strength_jump
