/*
 * Writes the advanced curve window's text exports through a TextExport: a header block read from
 * the stored test and person tables, then either the interval result table or one block of sampled
 * curves per marked test. storedTestHeader finds the test by number and the person by the test's
 * subject code, and storedTextHeader adds the loaded test's loads. ExportCurvesText loads each
 * marked test in turn and writes a WriteCurvesBlock for each one with a header; it collects the
 * numbers of the rest, and FinishCurvesExport reports them. A curves block's title line comes from
 * curvesTitle and its values from curveColumns, so a change to one order needs the same change in
 * the other to keep titles over their values.
 */
#include "curve_windows/curve_text_export.h"

#include <QStringList>
#include <functional>
#include <vector>

#include "core/picture.h"
#include "core/work_progress.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;
using file_windows::TextExport;
using file_windows::clipped;
using file_windows::fieldLine;
using file_windows::labelLine;
using file_windows::titleLine;
using tables::TableAccess;

namespace {

// A result cell is written as the list holds it: 8 characters, trailing blanks kept.
constexpr int kResultCellWidth = 8;


// One decimal in a field of 5, then a blank and the global load unit text.
QString loadText(double value) { return commaNumber(value, 5, 1) + QLatin1Char(' ') + glo().loadUnitText; }
// The sign is always written; width 8 and 2 decimals unless a curve column asks for others. Used
// for t1, t2, the interval and every curve value.
QString signedNumber(double value, int width = 8, int decimals = 2) {
  return commaNumber(value, width, decimals, Sign::Shown);
}

// One column of the curves block: the values and how each is written.
struct CurveColumn {
  // Points into the test's SampleQueue, so a column is only valid while that LoadedTest lives.
  const std::vector<float>* values = nullptr;
  // Multiplied into each sample before it is written; 1 writes the stored value.
  float factor = 1;
  int width = 8;
  int decimals = 2;
};

// The columns in the order of the kinds 1, 2, 3, 4, 5, 6, 7, 9, each kind's curves in the order
// its graph lists them.
std::vector<CurveColumn> curveColumns(const LoadedTest& test, const DisplayChoices& display) {
  // Every column built below points into q; the returned vector must not outlive test.
  const SampleQueue& q = test.curves;
  std::vector<CurveColumn> forces, accelerations, angles, emg, velocity, power, position, angularVelocity;
  // An external-load power test writes no AD channel at all: no forces, no accelerations and no
  // calculated force.
  if (test.exerciseType != kExternalLoadPower) {
    for (size_t slot = 0; slot < test.ad.size(); ++slot)
      (test.ad[slot].force() ? forces : accelerations).push_back({&q.ad[slot]});
    // The calculated force takes its samples from AD slot 0 and comes after every measured force.
    if (test.calculatedForce) forces.push_back({&q.ad[0]});
  }
  // Each angle slot gives an angle column and an angular-velocity column, which land in different
  // kinds and so are far apart in the line.
  for (size_t slot = 0; slot < test.angles.size(); ++slot) {
    angles.push_back({&q.angle[slot]});
    angularVelocity.push_back({&q.angularVelocity[slot]});
  }
  // Millivolt EMG keeps three decimals, any other scale two; each channel gets its own factor from
  // emgFactor.
  const bool millivolts = display.emgScale == EmgScale::Millivolts;
  for (size_t slot = 0; slot < test.emg.size(); ++slot)
    emg.push_back({&q.emg[slot], emgFactor(test, slot, display), 8, millivolts ? 3 : 2});
  // Any encoder gives one velocity column; only a linear one also gives position, 10 wide.
  if (test.encoder != Encoder::None) velocity.push_back({&q.velocity});
  // Power is written only when powerCurveOf chooses a curve, from that curve's slot.
  if (const std::optional<PowerCurve> curve = powerCurveOf(test, display)) power.push_back({&q.power[curve->slot]});
  if (test.encoder == Encoder::Linear) position.push_back({&q.position, positionFactor(display), 10, 2});
  std::vector<CurveColumn> columns;
  // This order is the file's column order. E.g. two force channels, one angle and one EMG channel
  // without an encoder give force, force, angle, EMG, angular velocity.
  for (auto* kind : {&forces, &angles, &emg, &velocity, &power, &position, &angularVelocity, &accelerations})
    columns.insert(columns.end(), kind->begin(), kind->end());
  return columns;
}

// The title line from the curve names the window's graphs would show for the test.
QString curvesTitle(const LoadedTest& test, const DisplayChoices& display) {
  // The graphs are built in a local GraphParameters with a default CursorState, only to read their
  // legends.
  GraphParameters graphs;
  InitAdvancedGraphKinds(graphs);
  SetDisplayRange(test, display, CursorState{}, graphs);
  BuildVelocityGraphData(test, display, graphs);
  BuildForcePowerGraphData(test, display, graphs);
  BuildAngleGraphData(test, graphs);
  BuildEmgGraphData(test, display, graphs);
  // The time title comes first, then each legend clipped, joined by semicolons like the data
  // lines.
  QString title = translated("Time[s]");
  for (const KindGraph& kind : graphs.kinds)
    for (const GraphCurve& curve : kind.curves) title += QLatin1Char(';') + clipped(curve.legend);
  return title;
}

}  // namespace

// The record is cleared so that only TESTNO is set for the KeyTestNo fetch. The person's name is
// read only when ATHLETE opens and holds the subject code; otherwise it keeps the ResultHeader
// default. The header table is closed on both paths before a missing test returns empty.
std::optional<ResultHeader> storedTestHeader(const char16_t* table, const QString& prefix, int32_t testNo,
                                             const QString& exercise) {
  TableAccess& headers = TableAccess::of(table);
  if (!headers.open()) return std::nullopt;
  // A field's name is the prefix followed by its own, e.g. "ADV1:" and "DATE" give "ADV1:DATE".
  const auto field = [&](const char* name) { return headers.field(prefix + QLatin1String(name)); };
  tables::Record& r = headers.record();
  r.clear();
  r.set(field("TESTNO"), testNo);
  const bool found = headers.fetch(headers.key(u"KeyTestNo"));
  ResultHeader header{.exercise = exercise};
  if (found) {
    header.test.date = r.get<int32_t>(field("DATE"));
    header.test.time = r.get<int32_t>(field("TIME"));
    header.test.side = r.get<int16_t>(field("SIDE"));
    header.test.description = r.text(field("TESTDESCR"));
    const int32_t person = r.get<int32_t>(field("SUBJECTIDCODE"));
    TableAccess& persons = TableAccess::of(u"ATHLETE");
    if (persons.open()) {
      persons.record().clear();
      persons.record().set(persons.field(u"ATH:ATHID"), person);
      if (persons.fetch(persons.key(u"AthIdCodeKey"))) header.person = persons.record().text(persons.field(u"ATH:ATHNAME"));
      persons.close();
    }
  }
  headers.close();
  if (!found) return std::nullopt;
  return header;
}

std::optional<ResultHeader> storedTextHeader(int32_t testNo, const QString& exercise, const LoadedTest& loaded) {
  // Everything but the loads comes from table Advanced1 under the prefix ADV1:.
  std::optional<ResultHeader> header = storedTestHeader(u"Advanced1", QStringLiteral("ADV1:"), testNo, exercise);
  if (header) {
    // The loads as the decimals they were stored for, as the window shows them.
    header->test.externalLoad = loaded.externalLoad;
    header->test.totalLoad = loaded.totalLoad;
  }
  return header;
}

// Date and time go through the pictures @D17 and @T8, and the side through SideNames; a Left
// header skips the two load lines.
void WriteCurveTextHeader(TextExport& out, const ResultHeader& header, HeaderLoads loads) {
  const PrintedTestFacts& test = header.test;
  out.add(labelLine(QStringLiteral("Name:"), header.person));
  out.add(labelLine(QStringLiteral("Exercise:"), header.exercise));
  out.add(labelLine(QStringLiteral("Date:"), formatPicture(u"@D17", test.date)));
  out.add(labelLine(QStringLiteral("Time:"), formatPicture(u"@T8", test.time)));
  out.add(labelLine(QStringLiteral("Side:"), SideNames(test.side)));
  if (loads == HeaderLoads::Named) {
    out.add(labelLine(QStringLiteral("External load:"), loadText(test.externalLoad)));
    out.add(labelLine(QStringLiteral("Total load:"), loadText(test.totalLoad)));
  }
  out.add(labelLine(QStringLiteral("Description:"), test.description));
  // The empty line parts the header from the table or the curve lines after it.
  out.add(QString());
}

void WriteResultTable(TextExport& out, const ResultQueue& rows, const PrintedTestFacts& test) {
  out.add(fieldLine({QStringLiteral("t1="), signedNumber(test.t1)}));
  out.add(fieldLine({QStringLiteral("t2="), signedNumber(test.t2)}));
  // The interval is t2 minus t1 as given, so a t2 before t1 reads negative, e.g. t1 2.00 and t2
  // 1.50 give -0.50.
  out.add(fieldLine({translated("Interval="), signedNumber(test.t2 - test.t1)}));
  QStringList titles;
  for (const char* title : kResultCellTitles) titles << QString::fromLatin1(title);
  out.add(titleLine(titles));
  for (const ResultRow& row : rows) {
    QStringList cells;
    for (const QString* cell : {&row.y1, &row.y2, &row.minimum, &row.minimumAt, &row.maximum, &row.maximumAt,
                                &row.mean, &row.standardDeviation, &row.rms, &row.slope, &row.integral, &row.span,
                                &row.path})
      // Padded to the cell width, never cut: a cut number would read as one ten times smaller.
      cells << cell->leftJustified(kResultCellWidth, QLatin1Char(' '));
    // Cells are joined by semicolons with their blanks kept, e.g. a cell "1.5" is written as "1.5"
    // and five blanks.
    out.add(cells.join(QLatin1Char(';')));
  }
}

// The header with its loads, then the table; the result is whatever finish reports for the file.
bool ExportResultText(const ResultQueue& rows, const ResultHeader& header) {
  TextExport out;
  WriteCurveTextHeader(out, header, HeaderLoads::Named);
  WriteResultTable(out, rows, header.test);
  return out.finish();
}

void WriteCurvesBlock(TextExport& out, const ResultHeader& header, const LoadedTest& test,
                      const DisplayChoices& display) {
  WriteCurveTextHeader(out, header, HeaderLoads::Named);
  out.add(curvesTitle(test, display));
  const std::vector<CurveColumn> columns = curveColumns(test, display);
  // Hundredths suffice at 100 samples a second; a faster test keeps its thousandths.
  const int timeDecimals = test.sampleRate > 100 ? 3 : 2;
  // The time vector sets the number of lines. A curve shorter than it writes 0 for each missing
  // sample rather than reading past its end.
  const std::vector<float>& time = test.curves.time;
  for (size_t i = 0; i < time.size(); ++i) {
    // Right-aligned numbers have no trailing blanks to clip.
    QString line = commaNumber(time[i], 8, timeDecimals);
    // About 11 characters per column: a semicolon and a number up to 10 wide, so a long test's
    // lines do not regrow.
    line.reserve(line.size() + 11 * qsizetype(columns.size()));
    for (const CurveColumn& column : columns) {
      const float value = i < column.values->size() ? (*column.values)[i] * column.factor : 0.0f;
      line += QLatin1Char(';');
      line += signedNumber(value, column.width, column.decimals);
    }
    out.addBatched(line);
  }
  // The closing empty line keeps the next test's header apart from this block's last sample.
  out.add(QString());
}

bool ExportCurvesText(std::span<const int32_t> marked, const LoadChoices& load, const DisplayChoices& display,
                      const QString& exercise) {
  if (marked.empty()) return false;
  TextExport out;
  QStringList leftOut;
  // One work step per marked test; when next() reports false the loop stops and the file keeps the
  // blocks written so far.
  WorkSteps steps(int64_t(marked.size()));
  for (const int32_t testNo : marked) {
    if (!steps.next()) break;
    // A fresh copy for each test, so the window's own load choices keep their test number.
    LoadChoices choices = load;
    choices.testNo = testNo;
    const LoadOutcome loaded = LoadTestCurves(choices);
    // A test that did not load, or whose header row is missing, is listed by number in leftOut and
    // written no block.
    const std::optional<ResultHeader> header =
        loaded.test ? storedTextHeader(testNo, exercise, *loaded.test) : std::nullopt;
    if (!header) {
      leftOut << QString::number(testNo);
      continue;
    }
    WriteCurvesBlock(out, *header, *loaded.test, display);
  }
  return FinishCurvesExport(out, leftOut);
}

bool FinishCurvesExport(TextExport& out, const QStringList& leftOut) {
  const bool written = out.finish();
  // A cancelled export was never whole: no word of what it left out.
  if (!leftOut.isEmpty() && !WorkProgress::cancelled())
    PromptService::tell(translated("These tests could not be read and were left out: %1")
                            .arg(leftOut.join(QStringLiteral(", "))),
                        QStringLiteral("Kinovar"), PromptIcon::Exclamation);
  // Left-out tests make this false even when the file was written. E.g. three marked tests, one
  // unreadable, give two blocks, a message and false.
  return written && leftOut.isEmpty();
}

}  // namespace kinovar::curve_windows
