// The averages of one phase of a lift, and the lowering figures a lift stores, worked out by one
// formula wherever they are needed: the repetition as it is measured, the lowering as it is
// saved, a rehab test transferred to a max power test, and the mending of lowerings that earlier
// versions stored.
#pragma once

namespace kinovar {

// The averages of a phase that moved `massKg` over `displacementCm` in `seconds`: AV = D / 100 / t,
// AF = (AV / t + g) m, AP = AF AV. Hand it decimals (a stored or listed 4-byte real through
// storedDecimal), so a figure on a half rounds as its decimal reads. No time moves nothing: all 0.
struct PhaseAverages {
  double velocity = 0, force = 0, power = 0;
};
PhaseAverages phaseAverages(double displacementCm, double seconds, double massKg);

// The lowering before a lift as it is stored: its time and displacement without their sign, and
// the velocity, force and power of moving `load` (kg) that way, worked out on the decimals the
// list shows and the test stores (6.6 cm in 0.40 s is 0.165 m/s) and each kept as the 4-byte
// real nearest its figure. All 0 when the lift had no lowering before it.
struct StoredLowering {
  float time = 0, displacement = 0, velocity = 0, force = 0, power = 0;
};
StoredLowering storedLowering(float timeEcc, float displEcc, float load);

}  // namespace kinovar
