// Figures that earlier versions stored worked out on the 4-byte binary values of their inputs,
// mended once per data file to the figures the program stores now, worked out on the decimals
// the inputs were stored for.
//
// A lift's total load (external load and share of body weight), its lowering's velocity, force
// and power, a run's leg length estimated from the height and its velocity (distance over run
// time) are stored with the inputs they came from, so the figure an earlier version stored can be
// recognised exactly: a figure is mended only when it equals, bit for bit, what the earlier
// arithmetic gave on its stored inputs and today's differs from it. A figure typed or corrected
// since, or a load typed in pounds (its unit is not stored), is left as it is. Lifts and endurance
// sets parked unsaved in the module file are mended on the same rule, on the person's weight and
// the exercise's share in the registers. A tapping test saved before its end stored a mean
// movement time of 0 beside its rows; it gets the mean of the movements it lists. An ended tapping
// test's mean and a reaction test's mean and deviation, sums of doubles, are mended to the exact
// mean of their stored times on the same rule.
#pragma once
#include <QStringList>

namespace kinovar::conversion {

class ConversionView;

// Mends the figures of the main data file's lifts, sets, repetitions, runs and tapping tests, then
// those of the module file's parked lifts and sets, each file in one transaction, and marks each
// file with the level it was mended to (a later run reads nothing twice). A failure undoes that
// file's changes, adds a line to `problems` and leaves its mark, so the next data check tries
// again. Returns how many records were mended.
qint64 mendEarlierFigures(ConversionView& view, QStringList& problems);

}  // namespace kinovar::conversion
