// The target of a biofeedback series or set: a percentage of a base the person reached (a jump
// height in cm, a lift's power in W). The jump series, the endurance set and the jump report work
// it out here, from the decimal the base was typed, shown and stored for, so one base and
// percentage give one target wherever it is compared with or printed: 50 % of 30.3 cm is 15.15
// cm (15.2 at one place), never the 15.1499996 that the base's 4-byte binary value gives.
#pragma once

namespace kinovar {

// base × percent / 100. Hand it a decimal: a stored 4-byte real through the float overload (or a
// record's get<double>), a typed figure as its box holds it.
double feedbackTarget(double base, double percent);

// The same for a base kept as a 4-byte real, read as its decimal.
double feedbackTarget(float base, double percent);

}  // namespace kinovar
