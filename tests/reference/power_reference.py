#!/usr/bin/env python3
"""Expected values of the force-velocity analysis and the bio-feedback program, computed with
numpy.polyfit and numpy.roots from 4-byte (float32) test values, as the stored tests hold them.

Run by hand through make_power_reference.sh; it prints the C++ tables that power_reference.inc
holds. The inputs are fixed, so the output only changes when this script does.
"""
import math

import numpy as np

G = 9.81
STEP = 0.01
NOISE = 1e-9
MAX_STEPS = 1000
LB = 2.204634141


def f32(x):
    return float(np.float32(x))


def d(x):
    return repr(float(x))


def parabola(x, y):
    c2, c1, c0 = np.polyfit(np.array(x), np.array(y), 2)
    fit = c0 + c1 * np.array(x) + c2 * np.array(x) ** 2
    sse = float(np.sum((np.array(y) - fit) ** 2))
    sst = float(np.sum((np.array(y) - np.mean(y)) ** 2))
    r = math.sqrt(max(0.0, 1.0 - sse / sst))
    return [float(c0), float(c1), float(c2)], r


def value(c, x):
    return c[0] + c[1] * x + c[2] * x * x


def vertex(c):
    return -c[1] / (2 * c[2])


def analyse(tests):
    v = [t[0] for t in tests]
    f = [t[1] for t in tests]
    m = [t[2] for t in tests]
    ext = [t[3] for t in tests]
    b, a = np.polyfit(np.array(v), np.array(f), 1)
    v0 = -a / b
    out = {"v0": v0, "strSpeed": b}
    fv_x, fv_y = v + [v0], f + [0.0]
    lv_x, lv_y = v + [v0], m + [0.0]
    out["force"], out["forceR"] = parabola(fv_x, fv_y)
    out["load"], out["loadR"] = parabola(lv_x, lv_y)
    out["velLoad"], _ = parabola(m + [0.0], v + [v0])
    out["velExt"], _ = parabola(ext + [0.0], v + [v0])
    best = (out["forceR"] + out["loadR"]) / 2
    steps = 0
    ended_by = "cap"
    for step in range(1, MAX_STEPS + 1):
        steps = step
        moved = v0 + step * STEP
        fv_x[-1] = moved
        lv_x[-1] = moved
        fc, fr = parabola(fv_x, fv_y)
        lc, lr = parabola(lv_x, lv_y)
        mean = (fr + lr) / 2
        if best > mean + NOISE:
            ended_by = "correlation"
            break
        if vertex(fc) < moved or vertex(lc) < moved:
            ended_by = "force vertex" if vertex(fc) < moved else "load vertex"
            break
        best = mean
    out["steps"] = steps
    out["endedBy"] = ended_by
    out["force2"], out["force2R"] = parabola(fv_x, fv_y)
    out["load2"], out["load2R"] = parabola(lv_x, lv_y)
    # The estimate scan, down from 0.8 V0 in steps of 0.01 m/s counted from 0.
    rm = [None, None]
    pw = [0.0, 0.0]
    pw_load = [0.0, 0.0]
    pw_step = [0, 0]
    rm_step = [0, 0]
    done = [False, False]
    k = 0
    while True:
        vv = 0.8 * v0 - k * STEP
        fs = [value(out["force"], vv), value(out["force2"], vv)]
        ws = [G * value(out["load"], vv), G * value(out["load2"], vv)]
        if vv <= 0:
            for i in range(2):
                if rm[i] is None:
                    rm[i] = ws[i] / G
                    rm_step[i] = k
            break
        for i in range(2):
            if fs[i] <= ws[i] and rm[i] is None:
                rm[i] = ws[i] / G
                rm_step[i] = k
            if fs[i] * vv >= pw[i]:
                pw[i] = fs[i] * vv
                pw_load[i] = ws[i] / G
                pw_step[i] = k
            else:
                done[i] = True
        if rm[0] is not None and rm[1] is not None and all(done):
            break
        k += 1
    out.update(oneRm=rm, maxPow=pw, maxPowLoad=pw_load, rmStep=rm_step, powStep=pw_step)
    return out


def velocity_limit(c):
    """The zero of the force parabola by numpy.roots: the smaller root for c2 > 0, the larger for
    c2 < 0; without a real root 5.0 when the force at 0 is positive."""
    roots = np.roots([c[2], c[1], c[0]]) if c[2] != 0 else np.roots([c[1], c[0]])
    real = sorted(float(r.real) for r in roots if abs(r.imag) < 1e-12)
    if not real:
        return 5.0 if c[0] > 0 else 0.0
    if c[2] == 0:
        return real[0]
    return real[0] if c[2] > 0 else real[-1]


def program(load_c, force_c, one_rm, bw_part, band):
    low, high, plow, phigh = band
    limit = velocity_limit(force_c)
    rows = []
    for k in range(0, 501):
        v = k * STEP
        load = value(load_c, v)
        if v >= limit:
            break
        pct = load / one_rm * 100
        if pct < low:
            break
        if pct <= high:
            p = value(force_c, v) * v
            rows.append((v, load, load - bw_part, pct, p * plow / 100, p * phigh / 100))
    return limit, rows


def test_set(rows):
    """(load kg, velocity, extra acceleration, body weight part kg) -> float32 (v, F, m, external)."""
    return [(f32(v), f32(m * (G + acc)), f32(m), f32(m) - f32(bw)) for m, v, acc, bw in rows]


CASES = [
    ("ThreeTests", test_set([(40, 1.20, 3, 0), (60, 0.90, 2, 0), (80, 0.60, 1, 0)])),
    ("TwoTests", test_set([(40, 1.20, 3, 0), (80, 0.60, 1, 0)])),
    ("SixTests", test_set([(30, 1.45, 3.4, 8), (40, 1.27, 2.9, 8), (50, 1.08, 2.2, 8), (60, 0.93, 1.8, 8),
                           (70, 0.74, 1.1, 8), (80, 0.61, 0.7, 8)])),
]
TARGETS = [(90, 100, 90, 100), (20, 70, 90, 100), (70, 90, 75, 85), (30, 50, 80, 90), (30, 70, 70, 85)]


def coeffs(c):
    return "{" + ", ".join(d(x) for x in c) + "}"


out = []
emit = out.append
emit("// Generated by power_reference.py (make_power_reference.sh); do not edit.")
emit("// name, tests {v, F, load, external load}, V0, slope, force, load, force2, load2, velocity-load,")
emit("// velocity-external load, R of force, load, force2, load2, extension steps, 1RM 1 and 2,")
emit("// maximal power 1 and 2 with their loads, and the bio-feedback rows per target:")
emit("// {velocity limit, rows, first and last {v, load, % 1RM, power low, power high}}")
emit("const ForceVelocityReference kForceVelocityReference[] = {")
for name, tests in CASES:
    r = analyse(tests)
    emit("    {\"%s\", {%s}," % (name, ", ".join("{%s, %s, %s, %s}" % (d(t[0]), d(t[1]), d(t[2]), d(t[3])) for t in tests)))
    emit("     %s, %s," % (d(r["v0"]), d(r["strSpeed"])))
    emit("     %s, %s, %s, %s, %s, %s," % tuple(coeffs(r[k]) for k in ("force", "load", "force2", "load2", "velLoad", "velExt")))
    emit("     %s, %s, %s, %s, %d,  // ended by the %s" % (d(r["forceR"]), d(r["loadR"]), d(r["force2R"]), d(r["load2R"]), r["steps"], r["endedBy"]))
    emit("     %s, %s, %s, %s, %s, %s," % (d(r["oneRm"][0]), d(r["oneRm"][1]), d(r["maxPow"][0]), d(r["maxPow"][1]),
                                          d(r["maxPowLoad"][0]), d(r["maxPowLoad"][1])))
    progs = []
    bw_part = tests[0][2] - tests[0][3]
    for band in TARGETS:
        limit, rows = program(r["load"], r["force"], r["oneRm"][0], bw_part, band)
        first = rows[0] if rows else (0, 0, 0, 0, 0, 0)
        last = rows[-1] if rows else (0, 0, 0, 0, 0, 0)
        pick = lambda row: "{%s, %s, %s, %s, %s}" % (d(row[0]), d(row[1]), d(row[3]), d(row[4]), d(row[5]))
        progs.append("{%s, %d, %s, %s}" % (d(limit), len(rows), pick(first), pick(last)))
    emit("     {%s}}," % ", ".join(progs))
emit("};")

# The worked program: L(v) = 100 - 60 v + 5 v^2, F(v) = 1000 - 400 v - 20 v^2, 1RM 100, no body weight.
limit, rows = program([100, -60, 5], [1000, -400, -20], 100, 0, TARGETS[0])
emit("// \"Maximal strength\" over L(v) = 100 - 60 v + 5 v^2 and F(v) = 1000 - 400 v - 20 v^2, 1RM 100:")
emit("// the velocity limit (numpy.roots) and {v, load, % 1RM, power low, power high} per row.")
emit("constexpr double kWorkedProgramLimit = %s;" % d(limit))
emit("const std::array<double, 5> kWorkedProgram[] = {")
for row in rows:
    emit("    {%s, %s, %s, %s, %s}," % (d(row[0]), d(row[1]), d(row[3]), d(row[4]), d(row[5])))
emit("};")
print("\n".join(out))
