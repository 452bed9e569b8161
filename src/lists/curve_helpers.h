// Two small helpers of the curve and report windows: the colour of curve number `index`, and the
// name part of an axis caption such as "Force[N]".
#pragma once
#include <QColor>
#include <QString>
#include <cstdint>

namespace kinovar {

// The colour of curve `index` 0 to 15 as a colour value with red in the low byte, green in the
// second and blue in the third (black, navy, green, teal, maroon, purple, olive, silver, gray,
// blue, lime, aqua, red, fuchsia, yellow, white); black for any other index.
int32_t ColorOfIndex(int32_t index);
// The same colour for drawing.
QColor CurveColor(int32_t index);

// The text before the first "[", or the whole text without trailing blanks; cut or blank-padded
// to 20 characters.
QString TextBeforeBracket(const QString& text);

}  // namespace kinovar
