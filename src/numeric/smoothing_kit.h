// Savitzky-Golay smoothing of stored curves: filter coefficients and their convolution with a
// padded series. Arrays here are 0-based; the filters come in wrap-around order, the layout the
// convolution takes them in: element 0 weighs the point itself, elements 1, 2, ... the points 1, 2,
// ... to the left, and elements np - 1, np - 2, ... the points 1, 2, ... to the right.
#pragma once
#include <cstdint>
#include <span>

namespace kinovar {

// Coefficients of a least-squares polynomial of order m over nl points to the left and nr to the
// right, into c[0 .. np - 1] (np >= nl + nr + 1; the elements no point reaches are 0). ld = 0
// smooths; ld > 0 gives the ld-th polynomial coefficient, the derivative divided by ld!. An order
// above what the window can fix (m > nl + nr) fits the polynomial through every point instead,
// which leaves the curve unchanged. Returns false, c untouched, for arguments that describe no
// filter (negative counts, ld > m, np too small for the window or for c).
bool SAVGOL(std::span<float> c, int32_t np, int32_t nl, int32_t nr, int32_t ld, int32_t m);

// Circular convolution of data[0 .. n - 1] with the response respns[0 .. m - 1] in wrap-around
// order (m odd, m <= n): ans[j] = sum over k of r_k x data[(j - k) mod n], where element i < (m + 1) / 2
// holds r_i and element i >= (m + 1) / 2 holds r_(i - m). With coefficients from SAVGOL this
// gives the smoothed series. Callers pad their curve so the wrap reaches only padding. Only
// isign = 1 (convolution) is offered. Returns false, ans untouched, for bad arguments.
bool CONVLV(std::span<const float> data, int32_t n, std::span<const float> respns, int32_t m,
            int32_t isign, std::span<float> ans);

}  // namespace kinovar
