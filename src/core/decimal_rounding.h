// Figures rounded once, in decimal, from the value measured. A window shows a measured value
// through its picture; the same value stored as a 4-byte real and printed later in a report, a
// work table or an export must read the same, so every one of them rounds through here:
//   storedDecimal(8.155f)         8.155  (the float holds 8.15499973..., which would print 8.15)
//   roundedToPlaces(8.155, 2)     8.16   (half away from zero, as the decimal reads)
//   roundedToPlaces(-61.39, 2)    -61.39 (the nearest double, never -61.390000000000001)
// The table layer reads every stored 4-byte real through storedDecimal (tables/record.h), and the
// pictures, field texts, number boxes, packed decimals and workbook cells round through
// roundedScaled, so a figure is rounded once wherever it goes.
#pragma once

namespace kinovar {

// A 4-byte real as the decimal it was stored for: the decimal of fewest significant digits (nine
// at most) that reads back as the same real, as the nearest 8-byte real. So 33951672.f, which
// 33951670 also stores, reads as 33951670. A measured value that lay closer to a half than the
// real's own precision reads as the half: 48.744999289 stored is 48.7449989, whose decimal is
// 48.745 (48.75 at two places, where the measured value gives 48.74); nothing in the stored real
// tells the two apart.
double storedDecimal(float value);

// The 4-byte real to keep for a decimal worked out in double (a stored load converted to pounds for
// a report's work table): the real nearest it, or the next real toward it where the nearest one's
// decimal is a shorter figure that rounds otherwise at one of its places. 163.6499923 lies nearest
// the real whose decimal is 163.65 (163.7 at one place, where the decimal gives 163.6); the next
// real, 163.64999, reads as the decimal does at every place the real can tell.
float keptReal(double decimal);

// value × 10^places rounded half away from zero as its decimal reads (a whole number held in a
// double; a zero has no sign): 2.675, whose double lies just below the half, gives 268. That holds
// for a value that comes from a decimal of up to 15 significant digits, as every figure measured,
// typed or stored does: a double a few units in its last place below a half is taken as the half
// it stands for.
double roundedScaled(double value, int places);

// value rounded half away from zero to `places` decimals (0 or more): the double nearest to the
// rounded decimal, so a workbook or a text shows no binary noise. A value too large to have
// digits below those places is itself (1e300 at ten places stays 1e300).
double roundedToPlaces(double value, int places);

}  // namespace kinovar
