#!/usr/bin/env python3
"""Expected values for the numeric routine tests, computed with numpy, scipy and statistics.

Run by hand through make_numeric_reference.sh; it prints the C++ tables that
numeric_reference.inc holds. The inputs are fixed (seeded), so the output only changes when
this script does.
"""
import math
import statistics
from fractions import Fraction

import numpy as np
from scipy.signal import savgol_coeffs, savgol_filter

rng = np.random.default_rng(20240611)


def d(x):
    return repr(float(x))


def f32(x):
    return repr(float(np.float32(x))) + "f"


def dlist(xs):
    return "{" + ", ".join(d(x) for x in xs) + "}"


def flist(xs):
    return "{" + ", ".join(f32(x) for x in xs) + "}"


out = []
emit = out.append

# ---- MeanAndSD: population and sample standard deviation ------------------------------------
emit("// {values}, mean, population SD, sample SD")
emit("const MeanSdCase kMeanSdCases[] = {")
for values in ([1.0, 2.0, 3.0, 4.0], [0.1] * 7, list(rng.normal(50, 12, 25)),
               list(rng.uniform(1e6, 1e6 + 1, 9)), [2.5, -7.25]):
    emit(f"    {{{dlist(values)}, {d(statistics.fmean(values))}, {d(statistics.pstdev(values))}, "
         f"{d(statistics.stdev(values))}}},")
emit("};")

# ---- SeriesStatistics -----------------------------------------------------------------------
emit("// {values}, start, interval, mean, first, last, min, min time, max, max time, span, path,")
emit("// integral, slope, RMS, SD")
emit("const SeriesCase kSeriesCases[] = {")
for values, t0, dt in ((rng.normal(0, 3, 40).astype(np.float32), 1.5, 0.01),
                       (np.array([5, 9, 9, 1, 1, 7], np.float32), 0.0, 0.25),
                       (np.abs(rng.normal(800, 150, 120)).astype(np.float32), 2.0, 0.005)):
    x = values.astype(np.float64)
    t0, dt = float(np.float32(t0)), float(np.float32(dt))
    times = t0 + np.arange(len(x)) * dt
    n = len(x)
    row = [x.mean(), x[0], x[-1], x.min(), times[np.argmin(x)], x.max(), times[np.argmax(x)],
           np.ptp(x), np.abs(np.diff(x)).sum(), x.mean() * dt * (n - 1),
           (x[-1] - x[0]) / (dt * (n - 1)), math.sqrt(np.mean(x ** 2)), np.std(x, ddof=1)]
    emit(f"    {{{flist(values)}, {f32(t0)}, {f32(dt)}, {dlist(row)}}},")
emit("};")

# ---- LinearRegression and QuadraticRegression -----------------------------------------------
emit("// {x}, {y}, slope, intercept")
emit("const LineCase kLineCases[] = {")
x = np.linspace(0.2, 1.8, 12)
for xs, ys in ((x, 2000 - 900 * x + rng.normal(0, 20, len(x))),
               (np.arange(1, 31, dtype=float), 450 - 3.2 * np.arange(1, 31) + rng.normal(0, 9, 30)),
               (np.array([3.0, 1.0, 2.0]), np.array([1.0, 1.0, 1.0]))):
    slope, intercept = np.polyfit(xs, ys, 1)
    emit(f"    {{{dlist(xs)}, {dlist(ys)}, {d(slope)}, {d(intercept)}}},")
emit("};")

emit("// {x}, {y}, c0, c1, c2, R")
emit("const ParabolaCase kParabolaCases[] = {")
for xs, ys in ((x, 2100 - 1100 * x + 180 * x ** 2 + rng.normal(0, 15, len(x))),
               (np.array([20.0, 40, 60, 80, 100]), np.array([1.61, 1.25, 0.93, 0.62, 0.37])),
               (np.array([-2.0, -1, 0, 1, 2, 3]), np.array([4.0, 1, 0, 1, 4, 9]))):
    c2, c1, c0 = np.polyfit(xs, ys, 2)
    fitted = np.polyval([c2, c1, c0], xs)
    r2 = 1 - np.sum((ys - fitted) ** 2) / np.sum((ys - ys.mean()) ** 2)
    emit(f"    {{{dlist(xs)}, {dlist(ys)}, {d(c0)}, {d(c1)}, {d(c2)}, {d(math.sqrt(max(r2, 0)))}}},")
emit("};")

emit("// matrix row after row, determinant")
emit("const DeterminantCase kDeterminantCases[] = {")
for m in (rng.normal(0, 5, (3, 3)), np.array([[2.0, 0, 1], [1, 3, 2], [1, 1, 1]]),
          np.array([[1.0, 2, 3], [4, 5, 6], [7, 8, 10]])):
    emit(f"    {{{dlist(m.ravel())}, {d(np.linalg.det(m))}}},")
emit("};")

# ---- EstimateFTPercent: the age factor as a piecewise-linear table lookup --------------------
tables = [
    [0.0, 0.813, 1.156, 1.609, 2.056, 2.242, 2.176, 1.85, 1.574, 1.321, 1.156, 1.042, 1.0],
    [0.0, 0.756, 1.121, 1.625, 2.241, 2.6, 2.407, 2.031, 1.667, 1.354, 1.161, 1.032, 1.0],
    [0.0, 0.874, 1.152, 1.462, 1.727, 1.854, 1.767, 1.617, 1.407, 1.267, 1.134, 1.041, 1.0],
    [0.0, 0.847, 1.161, 1.532, 1.895, 2.057, 1.946, 1.756, 1.5, 1.309, 1.143, 1.043, 1.0],
]
lines = [(3.574, -41.851), (3.972, -45.723), (3.972, -46.723), (4.17, -48.659)]
emit("// sex, flag, age, height 1, height 2, estimate")
emit("const FtCase kFtCases[] = {")
for sex, flag, age, h1, h2 in ((1, 1, 23.5, 38.2, 42.6), (1, 0, 17.0, 30.1, 33.9),
                               (2, 1, 31.2, 25.0, 28.4), (0, 0, 44.9, 22.3, 24.8),
                               (1, 1, 62.0, 35.0, 37.0), (2, 0, 60.0, 30.0, 30.0),
                               (1, 0, 64.99, 31.0, 29.0), (2, 1, 70.0, 30.0, 31.0),
                               (1, 1, 12.3, 60.0, 70.0), (2, 0, 2.5, 10.0, 12.0)):
    which = (0 if sex == 1 else 2) + (0 if flag == 1 else 1)
    age32, h1_32, h2_32 = (float(np.float32(v)) for v in (age, h1, h2))
    g = (h1_32 + h2_32) / 2
    y = lines[which][0] * g + lines[which][1]
    factor = np.interp(age32, np.arange(0, 70, 5), tables[which] + [1.0])
    expected = -1.0 if factor == 0 else min(y / factor, 100.0)
    emit(f"    {{{sex}, {flag}, {f32(age)}, {f32(h1)}, {f32(h2)}, {d(expected)}}},")
emit("};")

# ---- FormatByMagnitude: printf-style rounding by magnitude -----------------------------------
emit("// value, text")
emit("const FormatCase kFormatCases[] = {")
for v in (9.87654, -45.678, 123.456, 12345.6, 0.0, -0.0004, 3.14159, 99.994, -999.94, 1000.4,
          -7.1, 0.5, 250.0, 999999.0):
    a = abs(v)
    places = 3 if a < 10 else 2 if a < 100 else 1 if a < 1000 else 0
    text = f"{v:.{places}f}"
    if text.startswith("-") and float(text) == 0:
        text = text[1:]
    emit(f"    {{{d(v)}, \"{text}\"}},")
emit("};")

# ---- SAVGOL coefficients in wrap-around order ------------------------------------------------
def exact_savgol(nl, nr, ld, m):
    """Weights of the ld-th polynomial coefficient, from the normal equations in exact rationals.

    scipy's savgol_coeffs fits raw powers of the offsets, which loses digits for wide windows of
    high order (about 4e-5 for 97 points of order 8); the exact weights settle which is right.
    """
    xs = range(-nl, nr + 1)
    n = m + 1
    rows = [[Fraction(sum(x ** (i + j) for x in xs)) for j in range(n)] + [Fraction(int(i == ld))]
            for i in range(n)]
    for c in range(n):  # Gauss-Jordan elimination
        pivot = next(r for r in range(c, n) if rows[r][c] != 0)
        rows[c], rows[pivot] = rows[pivot], rows[c]
        for r in range(n):
            if r != c and rows[r][c] != 0:
                factor = rows[r][c] / rows[c][c]
                rows[r] = [a - factor * b for a, b in zip(rows[r], rows[c])]
    z = [rows[i][n] / rows[i][i] for i in range(n)]
    return np.array([float(sum(z[j] * x ** j for j in range(n))) for x in xs])


emit("// np, nl, nr, ld, m, coefficients in wrap-around order; scipy.signal.savgol_coeffs")
emit("// agrees with every set to within the deviation noted beside it")
emit("const SavgolCase kSavgolCases[] = {")
for np_, nl, nr, ld, m in ((33, 16, 16, 0, 8), (97, 48, 48, 0, 8), (9, 4, 4, 0, 2), (5, 2, 2, 0, 4),
                           (7, 3, 1, 0, 2), (7, 2, 3, 1, 3), (11, 5, 5, 2, 4), (161, 80, 80, 0, 4),
                           (321, 160, 160, 0, 4)):
    by_scipy = savgol_coeffs(nl + nr + 1, m, deriv=ld, pos=nl, use="dot") / math.factorial(ld)
    h = exact_savgol(nl, nr, ld, min(m, nl + nr))
    deviation = np.abs(by_scipy - h).max()
    assert deviation < 1e-4, (np_, nl, nr, ld, m, deviation)
    wrap = np.zeros(np_)
    for j, weight in enumerate(h):
        offset = j - nl
        wrap[(np_ - offset) % np_] = weight
    emit(f"    // scipy deviates by {deviation:.1e}")
    emit(f"    {{{np_}, {nl}, {nr}, {ld}, {m}, {dlist(wrap)}}},")
emit("};")

# ---- SAVGOL + CONVLV: smoothing a periodic series --------------------------------------------
emit("// np, nl, nr, m, {data}, {smoothed}")
emit("const SmoothCase kSmoothCases[] = {")
t = np.arange(64)
data = (np.sin(t * 0.21) * 40 + rng.normal(0, 4, 64)).astype(np.float32)
for window, order in ((33, 8), (9, 2)):
    smoothed = savgol_filter(data.astype(np.float64), window, order, mode="wrap")
    half = window // 2
    emit(f"    {{{window}, {half}, {half}, {order}, {flist(data)}, {dlist(smoothed)}}},")
# An uneven window, worked out point by point: the value at j weighs data[j + k], k = -nl..nr.
nl, nr, order, np_ = 3, 1, 2, 7
short = data[:32]
h = savgol_coeffs(nl + nr + 1, order, pos=nl, use="dot")
smoothed = sum(h[k + nl] * np.roll(short.astype(np.float64), -k) for k in range(-nl, nr + 1))
emit(f"    {{{np_}, {nl}, {nr}, {order}, {flist(short)}, {dlist(smoothed)}}},")
emit("};")

# ---- SolveLinear: least squares ---------------------------------------------------------------
emit("// rows, columns, {matrix row after row}, {rhs}, {solution}")
emit("const LeastSquaresCase kLeastSquaresCases[] = {")
gains = np.array([0.051, 0.047, 0.055, 0.049])
places = [(0.5, 0.5), (0.5, 0.75), (0.25, 0.75), (0.25, 0.5), (0.25, 0.25), (0.5, 0.25),
          (0.75, 0.25), (0.75, 0.5), (0.75, 0.75)]
force = 20.0 * 9.81
platform = []
for fx, fy in places:  # share of the load each corner cell carries, then its counts
    share = np.array([(1 - fx) * (1 - fy), fx * (1 - fy), fx * fy, (1 - fx) * fy])
    platform.append(share * force / gains + rng.normal(0, 15, 4))
platform = np.array(platform)
pvm = np.array([[20000 - 9000, 22000 - 11000], [22000 - 9000, 20000 - 11000],
                [11000 - 9000, 31000 - 11000], [12000 - 9000, 30000 - 11000],
                [14000 - 9000, 28000 - 11000]], dtype=float)
for a, b in ((platform, np.full(9, force)), (pvm, np.full(5, 5.5 * 9.81))):
    solution = np.linalg.lstsq(a, b, rcond=None)[0]
    emit(f"    {{{a.shape[0]}, {a.shape[1]}, {dlist(a.ravel())}, {dlist(b)}, {dlist(solution)}}},")
emit("};")

# ---- AnalyseRepCurve type 3: slope of the rise between 10 % and 90 % ---------------------------
emit("// {samples}, interval, peak, peak time, minimum, minimum time, slope")
emit("const RiseCase kRiseCases[] = {")
for n, dt in ((60, 0.01), (25, 0.002)):
    k = np.arange(1, n + 1)
    curve = 1500 / (1 + np.exp(-(k - n / 3) / (n / 12))) + rng.normal(0, 6, n) - 30
    curve = curve.astype(np.float32)
    x = curve.astype(np.float64)
    peak_index = int(np.argmax(x))
    low = x[:peak_index + 1].min()
    span = x[peak_index] - low
    chosen = [m for m in range(peak_index + 1) if low + 0.1 * span <= x[m] <= low + 0.9 * span]
    slope = np.polyfit((np.array(chosen) + 1) * float(np.float32(dt)), x[chosen], 1)[0]
    emit(f"    {{{flist(curve)}, {f32(dt)}, {d(x[peak_index])}, {d((peak_index + 1) * float(np.float32(dt)))}, "
         f"{d(x.min())}, {d((int(np.argmin(x)) + 1) * float(np.float32(dt)))}, {d(slope)}}},")
emit("};")

# ---- Curve smoothing of the curve windows: padding by reflection, Savitzky-Golay order 8 ----------
def padded_curve(v, derivative=None, dt=0.01, mass=0.0):
    """The padded series of 1-based A[1 .. n + 128] as the curve loading builds it, in float32."""
    v = np.asarray(v, dtype=np.float32)
    n = len(v)
    a = np.zeros(n + 128, dtype=np.float32)
    a[64:64 + n] = v
    for i in range(1, 65):
        a[64 - i] = np.float32(2) * v[0] - v[i]
        a[63 + n + i] = np.float32(2) * v[n - 1] - v[n - 1 - i]
    if derivative is not None:
        diff = (a[1:] - a[:-1]) / np.float32(dt)
        if derivative == "force":
            diff = (diff + np.float32(9.81)) * np.float32(mass)
        a[:-1] = diff
    return a


def smooth_curve(v, nl, **kwargs):
    """Every value convolved with the coefficients of (2 nl + 1, 8): exact weights, which scipy's
    savgol_coeffs matches to within the deviation the SAVGOL cases note."""
    a = padded_curve(v, **kwargs).astype(np.float64)
    h = exact_savgol(nl, nl, 0, 8).astype(np.float32).astype(np.float64)
    n = len(v)
    return np.array([np.dot(h, a[64 + i - nl:64 + i + nl + 1]) for i in range(n)])


emit("// rate, total load (kg), external load (kg), {velocity}, {angle}, then per kind its output")
emit("const CurveSmoothingCase kCurveSmoothingCases[] = {")
n = 300
t = np.arange(1, n + 1) * 0.01
velocity = (np.sin(t * 3.1) * 1.2 + rng.normal(0, 0.05, n)).astype(np.float32)
angle = (np.cos(t * 2.3) * 40 + 90 + rng.normal(0, 0.8, n)).astype(np.float32)
for a_, b_ in ((savgol_coeffs(33, 8, use="dot"), exact_savgol(16, 16, 0, 8)),
               (savgol_coeffs(97, 8, use="dot"), exact_savgol(48, 48, 0, 8))):
    assert np.abs(a_ - b_).max() < 1e-4
total, external = 80.0, 0.05
w = np.float32(6.283) * velocity
energy = np.float32(external) * w * w / np.float32(2)
kinds = {
    1: smooth_curve(velocity, 16),
    3: smooth_curve(energy, 48, derivative="plain"),
    5: smooth_curve(angle, 16),
    12: smooth_curve(velocity, 48, derivative="force", mass=total),
    15: smooth_curve(angle, 16, derivative="plain"),
}
emit(f"    {{100, {f32(total)}, {f32(external)}, {flist(velocity)}, {flist(angle)},")
emit("     {" + ", ".join(f"{{{kind}, {dlist(values)}}}" for kind, values in kinds.items()) + "}},")
emit("};")

# ---- Result rows of the curve windows: one slice of raw words, numpy's figures -------------------
emit("// rate, {words}, cursor rows 1 and 2 (1-based), first, last, min, min time, max, max time, mean,")
emit("// SD (ddof 1), RMS, slope, integral")
emit("const CurveRowCase kCurveRowCases[] = {")
for rate, count, i1, i2 in ((100, 700, 37, 611), (1000, 1500, 123, 1377)):
    words = rng.integers(0, 4000, count)
    x = words[i1 - 1:i2].astype(np.float64)
    dt = 1.0 / rate
    start = i1 / rate
    m = len(x)
    row = [x[0], x[-1], x.min(), start + int(np.argmin(x)) * dt, x.max(), start + int(np.argmax(x)) * dt,
           x.mean(), x.std(ddof=1), math.sqrt((x * x).mean()), (x[-1] - x[0]) / (dt * (m - 1)),
           x.mean() * dt * (m - 1)]
    emit(f"    {{{rate}, {{{', '.join(str(int(v)) for v in words)}}}, {i1}, {i2}, {dlist(row)}}},")
emit("};")

# ---- The force plate's sway: padding by reflection, Savitzky-Golay order 2 over 9 points, path --
def smooth_sway(v):
    a = padded_curve(v).astype(np.float64)
    h = savgol_coeffs(9, 2, use="dot").astype(np.float32).astype(np.float64)
    assert np.abs(h - exact_savgol(4, 4, 0, 2)).max() < 1e-7
    return np.array([np.dot(h, a[64 + i - 4:64 + i + 5]) for i in range(len(v))])


emit("// {x}, {z} in mm, {x smoothed}, {z smoothed}, sway path of the smoothed positions")
emit("const SwaySmoothingCase kSwaySmoothingCases[] = {")
n = 250
t = np.arange(1, n + 1) * 0.01
sway_x = (np.sin(t * 1.7) * 12 + rng.normal(0, 1.5, n)).astype(np.float32)
sway_z = (np.cos(t * 1.1) * 20 - 5 + rng.normal(0, 1.5, n)).astype(np.float32)
sx, sz = smooth_sway(sway_x), smooth_sway(sway_z)
path = float(np.hypot(np.diff(sx), np.diff(sz)).sum())
emit(f"    {{{flist(sway_x)}, {flist(sway_z)}, {dlist(sx)}, {dlist(sz)}, {d(path)}}},")
emit("};")

print("// Generated by tests/reference/make_numeric_reference.sh from numeric_reference.py;")
print(f"// numpy {np.__version__}. Do not edit by hand.")
print("\n".join(out))
