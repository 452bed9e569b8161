// The mean of figures stored as decimals, the one road for every mean the program shows, stores or
// prints of measured or typed figures: a tapping test's movement times, a run's contact and flight
// times, a reaction test's trials, a report's mean jump height or repetition.
#pragma once
#include <cstdint>
#include <span>

namespace kinovar {

// The mean of the values (0 for none), each the double nearest a decimal of up to 15 significant
// digits (a stored 4-byte real read through storedDecimal, or a figure rounded to its places).
// The decimals are summed exactly, as whole numbers of their finest place, and divided once, so a
// mean that lies on a half reads as the half: twenty times of 0.26, 0.26, ..., 0.27 s give 0.2605
// (0.261 at three places), where a sum of their doubles gives 0.26049999999999984 (0.260). The
// result is the double nearest the exact mean's decimal at six or more places beyond the finest
// place listed, which no rounding at the places any figure is shown tells from the mean itself.
// Values too large or too fine to be held as whole numbers (and infinities, NaNs) are averaged
// as doubles.
double meanOfDecimals(std::span<const double> values);
// The same exact sum over `count` (0 for a count of 0): a mean whose count is kept apart from the
// values it sums, as a report's average over the rows that hold a figure (a row without one holds 0
// and is left out of `values` or adds nothing).
double meanOfDecimals(std::span<const double> values, int64_t count);

}  // namespace kinovar
