/*
 * Turns the marked rows of the rehab list into RehabRep records and lays out the printed
 * comparison that reads them. BuildRehabRep writes the graph picture first and then reads each
 * marked row's stored test. It builds a whole RehabRepRow for each test through rehabRepRow, and
 * only then hands all rows to rewriteWorkTables, whose callback inserts them one by one with
 * writeRehabRepRow. rehabRepRow picks the isometric or dynamic filler by the test's type and adds
 * the three comparison columns from the list row. rehabCompareLayout places every RehabRep field
 * in a fixed detail band under a page header with the title, the picture and the exercise, and
 * RehabCompareReport runs that layout over the RehabRep rows.
 */
#include "reports_field_rehab/rehab_report_build.h"

#include <memory>

#include "charts/chart_output.h"
#include "core/decimal_rounding.h"
#include "core/latin1.h"
#include "core/picture.h"
#include "numeric/number_text.h"
#include "numeric/person_maths.h"
#include "platform/shown_text.h"
#include "report/row_source.h"
#include "report_selection/export_steps.h"
#include "report_selection/person_header.h"
#include "report_selection/work_table_write.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using tables::Prompting;
using tables::TableAccess;

namespace {

// Five characters, right-aligned, one decimal.
QString repN51(float value) { return formatPicture(u"@n5.1", value); }

// Drops trailing spaces only, so stored fixed-width texts join without gaps; leading spaces stay,
// and a text of spaces alone becomes empty.
QString repClipped(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end);
}

// Only the label is translated; the value goes through the five-character picture, so 42.25 prints
// as " 42.3" and " Deg." is appended unchanged.
QString repDegrees(const char* label, float value) {
  return translated(label) + QLatin1Char(' ') + repN51(value) + latin1(" Deg.");
}

// The angle measured through the test, its start, its shift (tests with an eccentric phase) and
// its end.
QString repMeasuredAngle(const RehabTest& t, bool withShift) {
  // The fixed parts are always present, so an empty description still leaves its ", " separators
  // in the text.
  QString text = translated("Angle was measured") + latin1(", ") + repClipped(t.angleDescription) +
                 latin1(", ") + repDegrees(shownText("Start at:"), t.angleStart);
  if (withShift) text += latin1(", ") + repDegrees(shownText("Shift at:"), t.angleShift);
  return text + latin1(", ") + repDegrees(shownText("End at:"), t.angleEnd);
}

QString repDynamicForceCondition(const RehabTest& t) {
  // A channel of 0 wins over any sensor type: the force counts as calculated whatever adType
  // holds.
  if (t.adChannel == 0) return translated("Force was calculated");
  if (t.adType == 2) return translated("Force was measured");
  if (t.adType == 5) return translated("Acceleration was measured");
  return {};  // a sensor type the test never stores says nothing about the force
}

void repFillDynamic(RehabRepRow& out, const RehabTest& t, const RehabRepChoices& choices) {
  const QString notAvailable = latin1("n/a");
  // Only the eccentric-concentric subtype gets eccentric results; any other subtype is handled as
  // concentric only.
  const bool eccentric = t.subType == kEccentricConcentric;
  out.testType = repClipped(choices.testTypeText) + latin1(", ") +
                 (eccentric ? translated("Ecc-Con") : translated("Con"));
  // Both loads are stored in kilograms and converted to the chosen unit before they become text,
  // so the GLO:LOADUNITTEXT printed beside them matches.
  out.externalLoad = FormatByMagnitude(ConvertLoad(kLoadFromKilograms, t.externalLoad, choices.loadUnit));
  out.totalLoad = FormatByMagnitude(ConvertLoad(kLoadFromKilograms, t.totalLoad, choices.loadUnit));
  out.percentBw = FormatByMagnitude(t.percentBw);
  out.forceCondition = repDynamicForceCondition(t);
  // A measured angle adds the shift only for eccentric tests; an unmeasured one reports just the
  // set angle, without the " Deg." that the isometric text adds.
  out.angleCondition =
      t.useAngle != 0 ? repMeasuredAngle(t, eccentric)
                      : translated("Angle start position:") + QLatin1Char(' ') + repN51(t.setAngle);
  // Positions are read only from samples 1 to SAMPLES; a test without an eccentric phase turns at
  // position 0, as its transfer to the max power table counts it.
  // Each position as the decimal stored, so a displacement on a half prints as its decimal reads
  // (0.12305 m is 12.305 cm, printed 12.31; the real's binary 0.1230499968 printed 12.30).
  const auto positionAt = [&t](int i) { return storedDecimal(t.position(i)); };
  const int n = t.sampleCount();
  const int p = t.shiftSample();
  // An eccentric test whose shift sample is below 1 also turns at 0.
  const double turn = eccentric && p >= 1 ? positionAt(p) : 0.0;
  if (eccentric) {
    // Eccentric displacement runs from the first sample to the turn: position(1) 0.50 and turn
    // 0.20 give 100 x (0.20 - 0.50) = -30 cm.
    out.displacementEcc = FormatByMagnitude(100.0 * (turn - positionAt(1)));
    out.displacementCondition = translated("Load displacement eccentric:") +
                                repClipped(out.displacementEcc) + latin1(" cm,");
    // Sample counts are divided by 100: n = 100 and p = 40 give timeEcc 0.40 and timeCon 0.60.
    out.timeCon = float(n - p) / 100.0f;
    out.timeEcc = float(p) / 100.0f;
  } else {
    out.displacementEcc = notAvailable;
    out.timeCon = float(n) / 100.0f;
    out.timeEcc = 0;
  }
  // Concentric displacement runs from the turn to the last sample: turn 0.20 and position(n) 0.62
  // give 42 cm.
  out.displacementCon = FormatByMagnitude(100.0 * (positionAt(n) - turn));
  // Appends to the eccentric text, or to the still-empty text of a concentric-only test, so that
  // test shows the concentric part alone.
  out.displacementCondition +=
      translated("Load displacement concentric:") + repClipped(out.displacementCon) + latin1(" cm");
  // Elements 0 to 2 print under "Eccentric" and 3 to 5 under "Concentric" (see the x positions in
  // rehabCompareLayout), so the same three labels appear twice.
  const char* labels[6] = {shownText("Peak P[W]"), shownText("Peak@[s]"), shownText("TP[W]"),
                           shownText("Peak P[W]"), shownText("Peak@[s]"), shownText("TP[W]")};
  for (int i = 0; i < 6; ++i) out.resultText[size_t(i)] = translated(labels[i]);
  const float eccentricResults[3] = {t.maxEcc, t.maxEccAt, t.avgEcc};
  // A concentric-only test fills the eccentric columns with "n/a", not zeros.
  for (int i = 0; i < 3; ++i)
    out.resultData[size_t(i)] = eccentric ? FormatByMagnitude(eccentricResults[i]) : notAvailable;
  out.resultData[3] = FormatByMagnitude(t.maxCon);
  out.resultData[4] = FormatByMagnitude(t.maxConAt);
  out.resultData[5] = FormatByMagnitude(t.avgCon);
}

// An isometric test has no load, displacement or eccentric phase: those texts are "n/a", and
// timeCon and timeEcc keep their default 0.
void repFillIsometric(RehabRepRow& out, const RehabTest& t, const RehabRepChoices& choices) {
  const QString notAvailable = latin1("n/a");
  out.testType = repClipped(choices.testTypeText);
  out.externalLoad = out.totalLoad = out.percentBw = notAvailable;
  out.forceCondition = translated("Force was measured") + latin1(", ") +
                       translated("Force Threshold [N]:") + QLatin1Char(' ') + repN51(t.threshold);
  out.angleCondition = t.useAngle != 0 ? repMeasuredAngle(t, false)
                                       : translated("Angle position:") + QLatin1Char(' ') +
                                             repN51(t.setAngle) + latin1(" Deg.");
  out.displacementEcc = out.displacementCon = notAvailable;
  const char* labels[6] = {shownText("Peak F[N]"), shownText("Peak@[s]"), shownText("RFD[N/s]"),
                           shownText("Peak F[N]"), shownText("Peak@[s]"), shownText("RFD[N/s]")};
  for (int i = 0; i < 6; ++i) out.resultText[size_t(i)] = translated(labels[i]);
  for (int i = 0; i < 3; ++i) out.resultData[size_t(i)] = notAvailable;
  out.resultData[3] = FormatByMagnitude(t.maxCon);
  out.resultData[4] = FormatByMagnitude(t.maxConAt);
  // The third concentric result is the rate of force development, matching the "RFD[N/s]" label
  // instead of an average power.
  out.resultData[5] = FormatByMagnitude(t.rfd);
}

// Fills the table's current record buffer field by field and inserts it without prompting; a false
// return makes the BuildRehabRep callback stop and report the write as failed.
bool writeRehabRepRow(TableAccess& table, const RehabRepRow& row) {
  tables::Record& r = table.record();
  report_selection::copyPersonHeader(r, {.name = row.name, .date = row.date, .time = row.time});
  const auto text = [&](const char* field, const QString& value, int element = 0) {
    r.setText(table.field(QString::fromLatin1(field)), value, element);
  };
  text("REHREP:SIDE", row.side);
  text("REHREP:EXTERNALLOAD", row.externalLoad);
  text("REHREP:TOTALLOAD", row.totalLoad);
  text("REHREP:DESCR", row.description);
  text("REHREP:PERCENTBWINCLUDED", row.percentBw);
  text("REHREP:BW", row.bodyWeight);
  text("REHREP:TESTTYPE", row.testType);
  text("REHREP:FORCECOND", row.forceCondition);
  text("REHREP:ANGLECOND", row.angleCondition);
  text("REHREP:DISPLCOND", row.displacementCondition);
  text("REHREP:DISPLECC", row.displacementEcc);
  text("REHREP:DISPLCON", row.displacementCon);
  // The two times are stored as numbers; every other field is written as text.
  r.set(u"REHREP:TIMECON", row.timeCon);
  r.set(u"REHREP:TIMEECC", row.timeEcc);
  text("REHREP:COMPAREPARAMETER", row.compareParameter);
  text("REHREP:NO", row.id);
  // Array element i of the row goes to element i of the field, so all nine result labels and
  // values travel together.
  for (int i = 0; i < 9; ++i) {
    text("REHREP:RESULTTEXT", row.resultText[size_t(i)], i);
    text("REHREP:RESULTDATA", row.resultData[size_t(i)], i);
  }
  return table.insert(Prompting::Silent);
}

}  // namespace

// Base fields come from the list row and the test-specific texts from the filler; resultText and
// resultData 0 to 5 are the filler's, 6 to 8 are set here.
RehabRepRow rehabRepRow(const RehabListRow& row, const RehabTest& test, const RehabRepChoices& choices) {
  RehabRepRow out{.name = row.name, .date = row.date, .time = row.time, .side = row.sideText};
  out.id = row.id;
  // The description is cut to its first 30 characters.
  out.description = test.description.left(30);
  out.bodyWeight = FormatByMagnitude(test.bodyWeight);
  // Only the Isometric type takes the isometric filler; every other type is treated as dynamic.
  if (test.testType == int32_t(RehabTestType::Isometric))
    repFillIsometric(out, test, choices);
  else
    repFillDynamic(out, test, choices);
  // The row's own side is compared with its first test, the other two with their best.
  const char* sides[3] = {shownText("Both"), shownText("Left"), shownText("Right")};
  // Side code s writes element 5 + s: for a Left row (side 2) the labels read "Best Both", "First
  // Left", "Best Right".
  for (int s = 1; s <= 3; ++s)
    out.resultText[size_t(5 + s)] = translated(s == row.side ? shownText("First") : shownText("Best")) +
                                    QLatin1Char(' ') + translated(sides[s - 1]);
  // These are the percentage texts that writeComparisonTexts leaves on the list row, copied as
  // they stand.
  out.resultData[6] = row.both;
  out.resultData[7] = row.left;
  out.resultData[8] = row.right;
  out.compareParameter =
      repClipped(choices.parameterText) + QLatin1Char(' ') + translated("compared to:");
  return out;
}

RehabRepOutcome BuildRehabRep(const std::vector<RehabListRow>& rows, const RehabRepChoices& choices,
                              const charts::ChartModel& graph, QSize graphSize) {
  RehabRepOutcome outcome;
  // A graph that cannot be written would leave the one of an earlier report in its place, printed
  // beside these rows: the report is not built (the failure is told with its reason).
  if (!report_selection::writeGraphPicture(graph, graphSize, latin1(kRehabGraphPicture))) {
    outcome.pictureNotWritten = true;
    return outcome;
  }
  std::vector<RehabRepRow> built;
  for (const RehabListRow& row : rows) {
    if (!row.marked) continue;
    const std::optional<RehabTest> test = readRehabTest(row.testNo, true);
    // A marked test that can no longer be read is listed in gone by its number and skipped; the
    // other rows are still built.
    if (!test) {
      outcome.gone.push_back(row.testNo);
      continue;
    }
    built.push_back(rehabRepRow(row, *test, choices));
  }
  const report_selection::WorkTableOutcome write =
      report_selection::rewriteWorkTables({"RehabRep"}, [&built](std::vector<TableAccess*>& tables) {
        for (const RehabRepRow& row : built)
          if (!writeRehabRepRow(*tables[0], row)) return false;
        return true;
      });
  outcome.written = write.written;
  outcome.error = write.error;
  return outcome;
}

// The page header holds the title, the graph picture and the exercise; each RehabRep record then
// gets one framed band.
report::ReportLayout rehabCompareLayout(const QString& exercise, const QString& loadUnitText) {
  using namespace report;
  ReportLayout layout;
  layout.title = latin1(shownText("Rehab - comparison"));
  layout.pageHeader = band(112, {text({0, 0, 180, 8}, layout.title).withFont(boldFont(14)),
                                 imageFile({0, 10, 180, 90}, charts::pictureFileName(latin1("tmpgrp1.wmf"))),
                                 text({0, 103, 20, 5}, latin1(shownText("Exercise:"))),
                                 field({21, 103, 120, 5}, latin1("GLO:EXERCISE"), latin1("@s50"))});
  const auto label = [](double x, double y, double w, const char* title) {
    return text({x, y, w, 5}, latin1(title));
  };
  const auto value = [](double x, double y, double w, const char* name, const char* picture, int element = 0) {
    return field({x, y, w, 5}, latin1(name), latin1(picture)).ofElement(element);
  };
  std::vector<ReportItem> detail{box({0, 0, 180, 52}),
                                 label(2, 1, 7, shownText("Id")),
                                 value(10, 1, 10, "REHREP:NO", "@s3"),
                                 label(21, 1, 12, shownText("Name")),
                                 value(34, 1, 60, "REHREP:NAME", "@s30"),
                                 label(96, 1, 12, shownText("Date:")),
                                 value(108, 1, 25, "REHREP:DATE", "@D17"),
                                 // The time (eight characters) leaves its label room ("Klokkeslett:").
                                 label(135, 1, 17, shownText("time of day|Time:")),
                                 value(153, 1, 24, "REHREP:TIME", "@T8"),
                                 label(2, 7, 20, shownText("This side:")),
                                 value(22, 7, 18, "REHREP:SIDE", "@s10"),
                                 // Each label ends a millimetre before its value, so the two never
                                 // run together ("Carico totale2.000").
                                 label(42, 7, 23, shownText("External load")),
                                 value(66, 7, 14, "REHREP:EXTERNALLOAD", "@s8"),
                                 value(81, 7, 8, "GLO:LOADUNITTEXT", "@s5"),
                                 label(91, 7, 19, shownText("Total load")),
                                 value(111, 7, 14, "REHREP:TOTALLOAD", "@s8"),
                                 value(126, 7, 8, "GLO:LOADUNITTEXT", "@s5"),
                                 label(136, 7, 27, shownText("% of bw included")),
                                 value(164, 7, 14, "REHREP:PERCENTBWINCLUDED", "@s8"),
                                 value(2, 13, 176, "REHREP:TESTTYPE", "@s50"),
                                 value(2, 18, 176, "REHREP:FORCECOND", "@s100"),
                                 value(2, 23, 176, "REHREP:ANGLECOND", "@s100"),
                                 value(2, 28, 176, "REHREP:DISPLCOND", "@s100"),
                                 line(0, 34, 180, 34),
                                 text({2, 35, 57, 5}, latin1(shownText("Eccentric"))).aligned(Align::Center),
                                 text({62, 35, 57, 5}, latin1(shownText("Concentric"))).aligned(Align::Center)};
  for (int i = 0; i < 6; ++i) {
    // Three result columns per phase, 19 apart and 18 wide: i 0 to 2 sit at 2, 21 and 40, and i 3
    // to 5 at 62, 81 and 100.
    const double x = (i < 3 ? 2 : 62) + 19.0 * (i % 3);
    detail.push_back(value(x, 41, 18, "REHREP:RESULTTEXT", "@s11", i));
    detail.push_back(value(x, 46, 18, "REHREP:RESULTDATA", "@s8", i).aligned(Align::Right));
  }
  // "First Right", "Best Left": two words over a narrow column, on two lines of a smaller type
  // ("Migliore Sinistro" was cut to "Migliore ..."); so the parameter compared over them
  // ("Potenza concentrica reale confrontato con:").
  ReportFont heading = layout.font;
  // A 6.5-point copy of the layout font, used for the comparison heading and its three wrapped
  // labels.
  heading.pointSize = 6.5;
  ReportItem compared = value(122, 34.5, 57, "REHREP:COMPAREPARAMETER", "@s50").withFont(heading).wrapped();
  compared.rect.setHeight(5.5);
  detail.push_back(compared);
  for (int i = 6; i < 9; ++i) {
    // The three comparison columns sit at 122, 141 and 160, keeping the 19 step of the result
    // columns.
    const double x = 122 + 19.0 * (i - 6);
    ReportItem title = value(x, 40, 18, "REHREP:RESULTTEXT", "@s20", i).withFont(heading).wrapped();
    title.rect.setHeight(6);
    detail.push_back(title);
    detail.push_back(value(x, 46, 18, "REHREP:RESULTDATA", "@s8", i).aligned(Align::Right));
  }
  // The band is 55 high around a 52-high box and is fixed, so every record takes the same room.
  layout.detail = band(55, std::move(detail)).fixed();
  // The GLO:EXERCISE and GLO:LOADUNITTEXT fields in the header and detail read these variables.
  layout.variables = {{latin1("GLO:EXERCISE"), exercise}, {latin1("GLO:LOADUNITTEXT"), loadUnitText}};
  return layout;
}

report::ReportOutcome RehabCompareReport(const QString& exercise, QWidget* parent) {
  // The load unit's text comes from the global data, so it must name the same unit that
  // BuildRehabRep converted the loads into.
  report::ReportLayout layout = rehabCompareLayout(exercise, glo().loadUnitText);
  auto rows = std::make_unique<report::TableRows>(report::TableOrder{latin1("RehabRep")});
  return report::ReportRun(latin1("RehabCompareReport"), std::move(layout), std::move(rows)).run(parent);
}

}  // namespace kinovar::reports_field_rehab
