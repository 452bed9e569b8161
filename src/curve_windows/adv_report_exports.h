// The advanced curve window's export commands joined to their exports: results to Excel, the
// result and curves text files, and the knee and ankle analysis. Installed once where the windows
// are provided; the window has taken its controls' values, begun the Excel session and named the
// text file before a command runs.
#pragma once

namespace kinovar::curve_windows {

void installAdvancedReportExports();

}  // namespace kinovar::curve_windows
