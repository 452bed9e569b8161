// The running-economy model: the summary of one run set beside the theoretical figures for
// optimal running economy at the measured velocity. Used by the running analysis window after
// each run and by the running report for each stored test.
#pragma once
#include <cstdint>

namespace kinovar {

// Decimals, as the figures were typed, measured or stored (a stored 4-byte real through
// storedDecimal or a record's get<double>), never a real's binary value.
struct RunEconomyInput {
  double DISTANCE = 0;   // m
  double TOTTIME = 0;    // s
  double TC = 0;         // mean contact time, s
  double TF = 0;         // mean flight time, s
  double LEGLENGTH = 0;  // m
  int16_t SEX = 0;       // 1 selects the first pair of VO2 constants, any other value the second
  double BW = 0;         // kg
};

// Field order is the stored order. A name ending in T is the theoretical twin of a measured
// figure; a measured name followed by its twin's name is the difference in percent
// (measured x 100 / theoretical - 100).
struct RunEconomyResult {
  float VH = 0, VV = 0, DV = 0, DVT = 0, DVDVT = 0, TC = 0, TF = 0, TCT = 0, TCTCT = 0, TFT = 0,
        TFTFT = 0, SL = 0, SLT = 0, SLSLT = 0, SF = 0, SFT = 0, SFSFT = 0, LC = 0, EKST = 0,
        EPST = 0, WORKSTEP = 0, WORKSTEPT = 0, WORKMETER = 0, WORKMETERT = 0, WMWMT = 0,
        WORKTIME = 0, VO2E = 0, VO2T = 0, VO2EVO2T = 0, AP = 0, PI = 0, FV = 0, ANGREL = 0,
        POSTIME = 0, STIFFNESS = 0;
};
inline constexpr int kRunEconomyFieldCount = 35;
static_assert(sizeof(RunEconomyResult) == kRunEconomyFieldCount * sizeof(float));

// Fills `result` from `input` in sixteen steps. Each figure is rounded to a 4-byte real as soon
// as it is computed and later steps read the rounded value as the decimal it was stored for;
// within a step the arithmetic is double. A figure whose divisor is zero (no time, no contact or flight, leg length 0) is 0,
// never inf or NaN. ANGREL and POSTIME become 0; STIFFNESS keeps what the caller left in it.
void RunEconomyCalc(RunEconomyResult& result, const RunEconomyInput& input);

// Field i (0-based, stored order) of a result, for tables and tests.
float runEconomyField(const RunEconomyResult& result, int index);

}  // namespace kinovar
