#include "stored_tests/load_correction.h"

#include <cmath>

#include "core/decimal_rounding.h"
#include "numeric/load_share.h"
#include "numeric/person_maths.h"

namespace kinovar::stored_tests {

float totalLoad(float bodyWeight, float percentage, float externalLoad) {
  // A weight of 0 moves no share: the total is the external load.
  return float(loadShare(externalLoad, bodyWeight, percentage).total);
}

LoadFigures shownLoadFigures(const LoadFigures& stored, int32_t loadUnit) {
  LoadFigures shown = stored;
  shown.bodyWeight = keptReal(ConvertLoad(kLoadFromKilograms, stored.bodyWeight, loadUnit));
  shown.externalLoad = keptReal(ConvertLoad(kLoadFromKilograms, stored.externalLoad, loadUnit));
  shown.total = keptReal(ConvertLoad(kLoadFromKilograms, stored.total, loadUnit));
  return shown;
}

LoadCorrection applyLoadCorrection(const LoadFigures& stored, const LoadAnswer& answer, int32_t loadUnit) {
  LoadCorrection result{stored, false};
  LoadFigures& figures = result.figures;
  switch (answer.type) {
    case kCorrectBodyWeight:
      if (answer.value == 0) return result;
      figures.bodyWeight = keptKilograms(storedDecimal(answer.value), loadUnit);
      break;
    case kCorrectPercentage: figures.percentage = answer.value; break;
    case kCorrectExternalLoad:
      if (answer.value == 0) return result;
      figures.externalLoad = keptKilograms(storedDecimal(answer.value), loadUnit);
      break;
    default: return result;
  }
  figures.total = totalLoad(figures.bodyWeight, figures.percentage, figures.externalLoad);
  result.applied = true;
  return result;
}

bool rescaleByTotal(std::span<float> results, float oldTotal, float newTotal) {
  if (oldTotal == 0 || !std::isfinite(oldTotal)) return false;
  // On the decimals the results and totals were stored for, so a result on a half stays on it:
  // 738.2 W at 117.6 of 156.8 kg is 553.65 W (shown 553.7), kept as the real nearest it.
  const double from = storedDecimal(oldTotal), to = storedDecimal(newTotal);
  for (float& result : results) result = float(storedDecimal(result) * to / from);
  return true;
}

}  // namespace kinovar::stored_tests
