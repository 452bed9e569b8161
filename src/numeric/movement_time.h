// The mean movement time of a tapping test, the one road for the test at its end, its save and
// the data check that mends tests stored earlier.
#pragma once
#include <iterator>
#include <vector>

#include "core/decimal_rounding.h"
#include "numeric/decimal_mean.h"

namespace kinovar {

// A movement time is whole frames of 0.01 s: the list shows it at two places, and the mean is
// worked out on the times as listed.
inline constexpr int kMovementTimePlaces = 2;

// The mean of the movement times of a tapping test's listed rows, each read as the hundredths it
// lists (a time kept as 0.97999907, a difference of the clock's reals, counts as the 0.98 shown),
// summed exactly and divided once (meanOfDecimals).
// Every row counts, hit or not, but a start contact (cycle 0: the first contact of a reciprocal or
// paired test, which ends no movement). 0 with fewer than two rows listed.
// `Rows` is any sequence of rows with a whole `cycle` and a 4-byte `dt` (s).
template <class Rows>
double meanMovementTime(const Rows& rows) {
  if (std::size(rows) < 2) return 0;
  std::vector<double> times;
  times.reserve(std::size(rows));
  for (const auto& row : rows)
    if (row.cycle != 0) times.push_back(roundedToPlaces(storedDecimal(row.dt), kMovementTimePlaces));
  return meanOfDecimals(times);
}

}  // namespace kinovar
