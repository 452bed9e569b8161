#!/usr/bin/env python3
"""Reference values of the force-velocity graph's model (tests/reports_strength_jump/fv_graph_model_test.cpp),
worked out with numpy independently of the code: velocity intercepts by numpy.roots, curve values by
numpy.polyval, and the 0.005 m/s velocity search as a plain scan. Run by hand; the test holds the output."""
import numpy as np

def intercept(c0, c1, c2):
    """The root the graph takes: the smaller for c2 > 0, the larger for c2 < 0, -c0/c1 for a line;
    kept within 0 to 9.95 m/s, 9.95 without a real root."""
    if c2 == 0:
        v = -c0 / c1 if c1 != 0 else np.nan
    else:
        r = np.roots([c2, c1, c0])
        if np.iscomplexobj(r) and np.any(np.abs(r.imag) > 0):
            v = np.nan
        else:
            r = np.sort(r.real)
            v = r[0] if c2 > 0 else r[-1]
    return 9.95 if not np.isfinite(v) else min(max(v, 0.0), 9.95)

def fit(c, v):
    return np.polyval([c[2], c[1], c[0]], v)

for name, c in [("c2 > 0", (2000, -400, 10)), ("c2 < 0", (1500, -200, -20)), ("c2 = 0", (1200, -400, 0)),
                ("no real root", (1000, 0, 10)), ("beyond the grid", (100, -1, 0)), ("negative root", (-100, -10, 0))]:
    print(f"intercept {name}: {intercept(*c):.15g}")

force, load, bw, part = (2000, -400, 10), (120, -15, 0.5), 80.0, 40.0
h = 11
v = 0.05 * (h - 1)
F = max(0.0, fit(force, v))
L = max(0.0, fit(load, v)) * 9.81
vz = intercept(*force)
row = int(np.floor(vz / 0.05 + 2.0)) - h
print(f"row h={h}: v={v} F={F!r} P={v * F!r} L={L!r} power-load row={row} external={L / 9.81 - part!r}")

for s in (1.0,):
    F = max(0.0, fit(force, s))
    total = max(0.0, fit(load, s))
    print(f"list at {s}: force={F!r} power={F * s!r} total={total!r} external={total - part!r} "
          f"per bw force={F / bw!r} percent={total * 100 / 105.6!r}")

def search(picked, load, part, vz):
    best, prev = 10000.0, 0.0
    steps = int(round(vz / 0.005))
    for n in range(steps):
        k = n * 0.005
        err = abs(picked - (fit(load, k) - part))
        if not err < best:
            return prev
        best, prev = err, k
    return steps * 0.005

for picked in (50.0, 500.0):
    k = search(picked, load, part, vz)
    F = max(0.0, fit(force, k))
    print(f"search {picked}: v={k!r} force={F!r} power={F * k!r}")
