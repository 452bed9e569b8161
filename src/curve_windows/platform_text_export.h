// The text exports of the force plate curve window: the header block of every such file, the
// interval result table ("Export result to ASCII") and the curves of the marked tests ("Export all
// to ASCII"), written through TextExport to the file named by GLO:ASCIIFILENAME (the window names
// it first, as the advanced window does).
//
//   ExportPlatformResultText(results, storedPlatformHeader(testNo, exercise).value_or(ResultHeader{}));
//
// Numbers carry the decimal comma, except the result cells, which keep the decimal point the
// result list shows them with. Runs on the caller's logical thread.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "curve_analysis/graph_contents.h"
#include "curve_analysis/interval_statistics.h"
#include "curve_analysis/platform_curves.h"
#include "curve_windows/curve_text_export.h"

namespace kinovar::curve_windows {

// The header of a stored force-platform test, the person named as the test list names them (20
// characters), in every header the window writes or prints; empty when the test is not stored.
std::optional<ResultHeader> storedPlatformHeader(int32_t testNo, const QString& exercise);

// The header, then t1, t2, the interval, the titles and the result rows (WriteResultTable).
// False when the file could not be written (the user has been told).
bool ExportPlatformResultText(const curve_analysis::ResultQueue& rows, const ResultHeader& header);

// What the curves export writes besides the test: the EMG scale of the window and, for the
// window's loaded test, the sway reference it shows.
struct PlatformCurvesChoices {
  curve_analysis::DisplayChoices display;
  curve_analysis::SwayReference reference;
};

// One test's block: the header, the title line (Time[s], then the legends of the kinds force,
// XZ position, angle, EMG, angular velocity and acceleration that have curves), one line per
// sample (all of them, whatever the window displays) and an empty line. The acceleration ACCDQ
// closes each line, under the "Accel." the title names.
void WritePlatformCurvesBlock(file_windows::TextExport& out, const ResultHeader& header,
                              const curve_analysis::PlatformTest& test, const PlatformCurvesChoices& choices);

// A block per marked test in list order. The window's loaded test (`loaded`, may be null) is
// written as the window holds it, with its calculation and its sway reference; every other marked
// test is loaded on its own (LoadPlatformTest) without a reference. No marked test writes no file;
// a test that cannot be loaded is left out and named in one message. False when the file could
// not be written or a test was left out.
bool ExportPlatformCurvesText(std::span<const int32_t> marked, const curve_analysis::PlatformTest* loaded,
                              const PlatformCurvesChoices& choices, const QString& exercise);

}  // namespace kinovar::curve_windows
