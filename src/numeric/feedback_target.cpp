/*
 * Works out base × percent / 100; a float base is first read as its stored decimal.
 */
#include "numeric/feedback_target.h"

#include "core/decimal_rounding.h"

namespace kinovar {

double feedbackTarget(double base, double percent) { return base * percent / 100.0; }

double feedbackTarget(float base, double percent) { return feedbackTarget(storedDecimal(base), percent); }

}  // namespace kinovar
