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

// The same in pounds: the weight stored in kg, the external load typed in lb. The share in pounds
// is a long decimal (114.2 kg x 65 % is 74.23 kg, 163.6499923 lb), and the 4-byte real nearest it
// has the decimal 163.65: the windows show 163.6 as every report of the stored 74.23 kg prints.
// The total kept in kg is the external load's kg (0.5 lb is 0.226795 kg) and the share's.
struct PoundShareRow {
  float bodyWeight, percent, externalPounds;  // kg, per cent, lb
  double shareShown, totalShown;              // lb, at one place
  double totalKilograms;                      // the decimal by hand
};

inline constexpr PoundShareRow kPoundShareRows[] = {
    {114.2F, 65, 0, 163.6, 163.6, 74.23},         // 163.6499923 lb
    {114.2F, 65, 0.5F, 163.6, 164.1, 74.456795},  // 164.1499923 lb
    {32.9F, 77, 10, 55.8, 65.8, 29.8689},         // 55.8499967 and 65.8499967 lb
    {51.7F, 49, 0, 55.8, 55.8, 25.333},
    {54.8F, 43, 0, 51.9, 51.9, 23.564},           // 51.9499989 lb
    {137.0F, 86, 0, 259.7, 259.7, 117.82},        // 259.7499945 lb
    {80, 50, 20, 88.2, 108.2, 49.0718},           // far from a half: 88.1853656 lb
};

}  // namespace kinovar::testing
