// Figures rounded once, in decimal, from the value measured. A window shows a measured value
// through its picture; the same value stored as a 4-byte real and printed later in a report, a
// work table or an export must read the same, so every one of them rounds through here:
//   storedDecimal(8.155f)         8.155  (the float holds 8.15499973..., which would print 8.15)
//   roundedToPlaces(8.155, 2)     8.16   (half away from zero, as the decimal reads)
//   roundedToPlaces(-61.39, 2)    -61.39 (the nearest double, never -61.390000000000001)
// The table layer reads every stored 4-byte real through storedDecimal (tables/record.h), and the
// pictures, packed decimals and workbook cells round through roundedScaled, so a figure is rounded
// once wherever it goes.
#pragma once

namespace kinovar {

// A 4-byte real as the decimal it was stored for: the shortest decimal that reads back as the
// same real (nine significant digits at most), as the nearest 8-byte real.
double storedDecimal(float value);

// value × 10^places rounded half away from zero as its decimal reads (a whole number held in a
// double): 2.675, whose double lies just below the half, gives 268. The nudge of a few units in
// the last place moves only a value that stands on the half.
double roundedScaled(double value, int places);

// value rounded half away from zero to `places` decimals (0 or more): the double nearest to the
// rounded decimal, so a workbook or a text shows no binary noise.
double roundedToPlaces(double value, int places);

}  // namespace kinovar
