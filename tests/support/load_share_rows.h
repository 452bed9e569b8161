// Loads with a share of body weight whose figures stand on or beside a half of their last place,
// for every window and report that works out the share and the total (one road:
// numeric/load_share.h). The inputs are 4-byte reals as the tables keep them, most of them just
// below or above the decimal they were stored for; the figures are the decimals by hand, rounded
// once to the tenth the windows show.
#pragma once

namespace kinovar::testing {

struct LoadShareRow {
  float bodyWeight, percent, externalLoad;  // kg, per cent, kg
  double share, total;                      // the decimals by hand
  double shareShown, totalShown, percentOfWeightShown;  // at one place
};

inline constexpr LoadShareRow kLoadShareRows[] = {
    {40.6F, 75, 20, 30.45, 50.45, 30.5, 50.5, 49.3},       // 40.6 kept as 40.5999985: 30.4 and 50.4 once
    {40.6F, 75, 0.5F, 30.45, 30.95, 30.5, 31.0, 1.2},
    {60.1F, 50, 0, 30.05, 30.05, 30.1, 30.1, 0.0},         // 60.0999985
    {60.09F, 50, 0, 30.045, 30.045, 30.0, 30.0, 0.0},      // beside the half, below
    {60.11F, 50, 0, 30.055, 30.055, 30.1, 30.1, 0.0},      // beside the half, above
    {81, 50, 10.25F, 40.5, 50.75, 40.5, 50.8, 12.7},       // a whole weight, a load on a half
    {40.66F, 75, 0, 30.495, 30.495, 30.5, 30.5, 0.0},      // two places
    {40.594F, 75, 0, 30.4455, 30.4455, 30.4, 30.4, 0.0},   // three places
    {72.346F, 50, 20.05F, 36.173, 56.223, 36.2, 56.2, 27.7},
    {0, 75, 20, 0, 20, 0, 20.0, 0.0},                       // no weight: no share, no percentage
    {40.6F, 0, 20.05F, 0, 20.05, 0, 20.1, 49.4},            // no share: the external load alone
};

}  // namespace kinovar::testing
