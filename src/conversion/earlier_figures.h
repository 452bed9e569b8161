// Figures that earlier versions stored worked out on the 4-byte binary values of their inputs,
// mended once per data file to the figures the program stores now, worked out on the decimals
// the inputs were stored for.
//
// A lift's total load (external load and share of body weight), its lowering's velocity, force
// and power, and a run's leg length estimated from the height are stored with the inputs they
// came from, so the figure an earlier version
// stored can be recognised exactly: a figure is mended only when it equals, bit for bit, what
// the earlier arithmetic gave on its stored inputs and today's differs from it. A figure typed
// or corrected since, or a load typed in pounds (its unit is not stored), is left as it is.
#pragma once
#include <QStringList>

namespace kinovar::conversion {

class ConversionView;

// Mends the figures of the main data file's lifts, sets, repetitions and runs, all in one transaction,
// and marks the file as mended (a later run reads nothing). A failure undoes every change, adds
// a line to `problems` and leaves the file unmarked, so the next data check tries again. Returns
// how many records were mended.
qint64 mendEarlierFigures(ConversionView& view, QStringList& problems);

}  // namespace kinovar::conversion
