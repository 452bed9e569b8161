/*
 * Writes the force plate's text exports: the interval result table, and one block of curves per
 * marked test. ExportPlatformCurvesText walks the marked test numbers and fetches each stored
 * header. It writes the window's loaded test when the number matches and otherwise loads the test
 * first. WritePlatformCurvesBlock builds the title with platformCurvesTitle and the columns with
 * platformColumns, then writes one line per time sample. Tests that could not be written are
 * collected by number and handed to FinishCurvesExport.
 */
#include "curve_windows/platform_text_export.h"

#include <QStringList>
#include <vector>

#include "core/work_progress.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/platform_graphs.h"
#include "curve_windows/curve_test_list.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "translation/tp_str.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;
using file_windows::TextExport;
using file_windows::clipped;

namespace {

// One column of a platform curves block.
struct PlatformColumn {
  // Points into the test's sample queue; the block reads it one row at a time and never copies it.
  const std::vector<float>* values = nullptr;
  float factor = 1;
  float shift = 0;  // subtracted before the factor (the sway reference)
  int decimals = 2;
};

// The columns in the order of the title: force, X and Z, the angles, the EMG channels, the
// angular velocities, the acceleration.
std::vector<PlatformColumn> platformColumns(const PlatformTest& test, const PlatformCurvesChoices& choices) {
  const PlatformSampleQueue& q = test.curves;
  // Force keeps the defaults (factor 1, no shift, 2 decimals); X and Z are shifted by the sway
  // reference, so a reference x of 0.5 writes a stored 1.5 as 1.00.
  std::vector<PlatformColumn> columns{{&q.force}, {&q.swayX, 1, choices.reference.x}, {&q.swayZ, 1, choices.reference.z}};
  for (size_t slot = 0; slot < test.angles.size(); ++slot) columns.push_back({&q.angle[slot]});
  // EMG columns take their factor from emgFactor and get 3 decimals in millivolts, otherwise 2.
  const bool millivolts = choices.display.emgScale == EmgScale::Millivolts;
  for (size_t slot = 0; slot < test.emg.size(); ++slot)
    columns.push_back({&q.emg[slot], emgFactor(test.emg, slot, choices.display), 0, millivolts ? 3 : 2});
  for (size_t slot = 0; slot < test.angles.size(); ++slot) columns.push_back({&q.angularVelocity[slot]});
  columns.push_back({&q.acceleration});
  return columns;
}

// The title from the legends the window's graphs would show for the test.
QString platformCurvesTitle(const PlatformTest& test, const DisplayChoices& display) {
  // The graph parameters are filled the way the window fills them, so the legends match the curves
  // its graphs would hold for this test.
  GraphParameters graphs;
  InitPlatformGraphKinds(graphs);
  SetPlatformDisplayRange(test, display, {}, CursorState{}, graphs);
  QString title = translated("Time[s]");
  // The kinds are walked in the same order platformColumns builds its columns, and each curve adds
  // ";legend", so title and data line up.
  for (const int kind : {kPlatformForceGraph, kSwayGraph, kPlatformAngleGraph, kPlatformEmgGraph,
                         kPlatformAngularVelocityGraph, kPlatformAccelerationGraph})
    for (const GraphCurve& curve : graphs.kind(kind).curves) title += QLatin1Char(';') + clipped(curve.legend);
  return title;
}

}  // namespace

std::optional<ResultHeader> storedPlatformHeader(int32_t testNo, const QString& exercise) {
  std::optional<ResultHeader> header =
      storedTestHeader(u"ForcePlatformTest1", QStringLiteral("FPLT1:"), testNo, exercise);
  // The person is replaced by the name the test list shows.
  if (header) header->person = listedName(header->person);
  return header;
}

bool ExportPlatformResultText(const ResultQueue& rows, const ResultHeader& header) {
  TextExport out;
  WriteCurveTextHeader(out, header, HeaderLoads::Left);
  WriteResultTable(out, rows, header.test);
  return out.finish();
}

void WritePlatformCurvesBlock(TextExport& out, const ResultHeader& header, const PlatformTest& test,
                              const PlatformCurvesChoices& choices) {
  WriteCurveTextHeader(out, header, HeaderLoads::Left);
  out.add(platformCurvesTitle(test, choices.display));
  const std::vector<PlatformColumn> columns = platformColumns(test, choices);
  const std::vector<float>& time = test.curves.time;
  for (size_t i = 0; i < time.size(); ++i) {
    QString line = commaNumber(time[i], 8, 2);
    // Each column adds a ';' plus an 8-wide field, hence 9 characters per column.
    line.reserve(line.size() + 9 * qsizetype(columns.size()));
    for (const PlatformColumn& column : columns) {
      // A column shorter than the time column writes 0 for the missing rows. Otherwise a value of
      // 1.5 with shift 0.5 and factor 2 writes 2.00.
      const float value = i < column.values->size() ? ((*column.values)[i] - column.shift) * column.factor : 0.0f;
      line += QLatin1Char(';');
      line += commaNumber(value, 8, column.decimals, Sign::Shown);
    }
    out.addBatched(line);
  }
  out.add(QString());
}

bool ExportPlatformCurvesText(std::span<const int32_t> marked, const PlatformTest* loaded,
                              const PlatformCurvesChoices& choices, const QString& exercise) {
  // With nothing marked, no file is started and the result is false.
  if (marked.empty()) return false;
  TextExport out;
  QStringList leftOut;
  WorkSteps steps(int64_t(marked.size()));
  for (const int32_t testNo : marked) {
    // When steps.next() returns false the remaining tests are skipped; the blocks written so far
    // still go to FinishCurvesExport.
    if (!steps.next()) break;
    const std::optional<ResultHeader> header = storedPlatformHeader(testNo, exercise);
    if (header && loaded && loaded->testNo == testNo) {
      WritePlatformCurvesBlock(out, *header, *loaded, choices);
      continue;
    }
    // LoadPlatformTest is only called when the header exists; a missing header leaves the outcome
    // without a test, so the number is left out.
    const PlatformLoadOutcome outcome = header ? LoadPlatformTest(testNo) : PlatformLoadOutcome{};
    if (!outcome.test) {
      leftOut << QString::number(testNo);
      continue;
    }
    // Loaded tests use the window's display choices but a default sway reference.
    WritePlatformCurvesBlock(out, *header, *outcome.test, {.display = choices.display, .reference = {}});
  }
  return FinishCurvesExport(out, leftOut);
}

}  // namespace kinovar::curve_windows
