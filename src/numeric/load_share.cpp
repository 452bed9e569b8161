/*
 * Works out share, total and percentage of body weight; float inputs are first read as their
 * stored decimals.
 */
#include "numeric/load_share.h"

#include <cmath>

#include "core/decimal_rounding.h"

namespace kinovar {

LoadShare loadShare(double externalLoad, double bodyWeight, double percentOfBodyWeight) {
  LoadShare loads{.total = externalLoad};
  // !(x > 0) also rejects NaN. Any such weight, or an infinite one, leaves the total as the
  // external load alone.
  if (!(bodyWeight > 0) || !std::isfinite(bodyWeight)) return loads;
  loads.share = bodyWeight * percentOfBodyWeight / 100.0;
  loads.total = externalLoad + loads.share;
  loads.percentOfWeight = externalLoad * 100.0 / bodyWeight;
  return loads;
}

LoadShare loadShare(float externalLoad, float bodyWeight, float percentOfBodyWeight) {
  return loadShare(storedDecimal(externalLoad), storedDecimal(bodyWeight), storedDecimal(percentOfBodyWeight));
}

}  // namespace kinovar
