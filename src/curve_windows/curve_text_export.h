// The text exports of the advanced curve window: the header block every such file starts with,
// the interval result table ("Export result to ASCII") and the curves of the marked tests
// ("Export all to ASCII"), written through TextExport to the file named by GLO:ASCIIFILENAME.
//
//   tables::catalogue::asciiFileName().clear();
//   if (!AsciiName(this)) return;  // "Give the ASCII file a name" already told
//   ExportResultText(resultRows, storedTextHeader(testNo, exercise, loaded).value_or(ResultHeader{}));
//
// Numbers carry the decimal comma, except the result cells, which keep the decimal point the
// result list shows them with. Runs on the caller's logical thread.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>

#include "curve_analysis/graph_contents.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_analysis/test_curves.h"
#include "curve_windows/analysis_result_report.h"

namespace kinovar::file_windows {
class TextExport;
}

namespace kinovar::curve_windows {

// The header of a stored test of `table` (its fields named under `prefix`, "ADV1:"), loads 0;
// empty when the test is not stored.
std::optional<ResultHeader> storedTestHeader(const char16_t* table, const QString& prefix, int32_t testNo,
                                             const QString& exercise);

// The header of a stored advanced test, its loads from `loaded`; empty when the test is not stored.
std::optional<ResultHeader> storedTextHeader(int32_t testNo, const QString& exercise,
                                             const curve_analysis::LoadedTest& loaded);

// Whether a curve text export's header names the test's loads (an advanced test has them, a
// force-platform test does not).
enum class HeaderLoads { Named, Left };
// The header lines: Name, Exercise, Date, Time, Side, with `Named` External load and Total load,
// Description, an empty line (nine lines, or seven without the loads).
void WriteCurveTextHeader(file_windows::TextExport& out, const ResultHeader& header, HeaderLoads loads);

// t1, t2 and the interval (from `test`), the 13 titles and one line per result row with its
// cells at their full 8 characters, the item caption left out.
void WriteResultTable(file_windows::TextExport& out, const curve_analysis::ResultQueue& rows,
                      const PrintedTestFacts& test);

// The header, t1, t2 and the interval (from header.test), the 13 titles and one line per result
// row with its cells at their full 8 characters. False when the file could not be written (the
// user has been told).
bool ExportResultText(const curve_analysis::ResultQueue& rows, const ResultHeader& header);

// One test's block: the header, the title line naming every curve of every kind with curves,
// one line per sample (all of them, whatever the window displays) and an empty line.
void WriteCurvesBlock(file_windows::TextExport& out, const ResultHeader& header, const curve_analysis::LoadedTest& test,
                      const curve_analysis::DisplayChoices& display);

// A block per marked test, each loaded with the window's choices (`load`, its test number
// replaced) without touching the window's curves. No marked test writes no file; a test that
// cannot be loaded is left out and named in one message. False when the file could not be written.
bool ExportCurvesText(std::span<const int32_t> marked, const curve_analysis::LoadChoices& load,
                      const curve_analysis::DisplayChoices& display, const QString& exercise);

// Closes a curves export: the file written, and the tests that could not be read (`leftOut`, by
// number) named in one message. False when the file could not be written or a test was left out.
bool FinishCurvesExport(file_windows::TextExport& out, const QStringList& leftOut);

}  // namespace kinovar::curve_windows
