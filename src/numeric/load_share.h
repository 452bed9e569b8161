// The load a lift moves: the external load and a share of the person's body weight. Every window
// that shows or stores these figures works them out here, from the decimals the person's weight,
// the exercise's share and the external load were typed and stored for, so one stored weight
// gives one share in every window: 75 % of 40.6 kg is 30.45 kg (shown 30.5), never the
// 30.4499989 that the weight's 4-byte binary value gives (shown 30.4).
#pragma once
#include <cstdint>

namespace kinovar {

struct LoadShare {
  double share = 0;             // the share of body weight moved with the load, in the weight's unit
  double total = 0;             // the external load and the share
  double percentOfWeight = 0;   // the external load in per cent of body weight
};

// Hand it decimals: a stored 4-byte real through storedDecimal (or a record's get<double>), a typed
// figure as its box holds it. The figures are exact in decimal up to a double's last place, which
// the one rounding (roundedToPlaces) reads as the decimal, and a 4-byte real stored from them is
// the real nearest that decimal (50.45 stays 50.45). A body weight of 0 (or below, or none) gives
// no share and no percentage: the total is the external load.
LoadShare loadShare(double externalLoad, double bodyWeight, double percentOfBodyWeight);

// The same for a person's weight and load kept as 4-byte reals, read as their decimals.
LoadShare loadShare(float externalLoad, float bodyWeight, float percentOfBodyWeight);

}  // namespace kinovar
