// Numbers as the result tables show them, and typed or listed numbers read back.
#pragma once
#include <QString>
#include <concepts>

#include "core/decimal_rounding.h"

namespace kinovar {

// Six characters with decimals by magnitude: below 10 three decimals, below 100 two, below 1000
// one, otherwise none; a leading minus, no thousands separator, no surrounding blanks. A value
// that needs more than six characters (-10.000, 1234567) is shown in full rather than as #.
QString FormatByMagnitude(double value);
// A 4-byte real as the decimal it was stored for (core/decimal_rounding.h): a stored -61.385 shows
// -61.39, as it did when it was measured.
template <std::same_as<float> Real>
QString FormatByMagnitude(Real value) {
  return FormatByMagnitude(storedDecimal(value));
}

// A decimal number with the first ',' read as the decimal point, rounded half away from zero to
// three decimals. Blanks around it are allowed; anything that is not such a number gives 0.
float TextToReal(const QString& text);

}  // namespace kinovar
