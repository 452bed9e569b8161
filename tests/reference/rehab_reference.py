#!/usr/bin/env python3
"""Expected rehab trials for the simulated unit's rehab scripts.

Run by hand through make_rehab_reference.sh; it prints the C++ tables that rehab_reference.inc
holds. For each script it takes the words of every frame the simulated unit sends
(unitsim_frames.py), follows them with the rehab test's rules written out here on their own,
smooths each dynamic trial with scipy's Savitzky-Golay coefficients and a circular convolution by
FFT, analyses the curve, and prints each trial's figures and curve.
"""
import math
import os

import numpy as np
from scipy.signal import savgol_coeffs

from unitsim_frames import LAYOUTS, read_script, value

G = 9.81
DT = 0.01
SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "unitsim", "scripts")

# The test's settings: 1000 counts a metre, threshold 10 cm, 20 kg, a force sensor on channel 1
# at 1 N a count from 2000; the isometric test from 50 N, the angle at 0.1 degree a count.
TICKS_PER_METRE = 1000
THRESHOLD = 0.10
TOTAL_LOAD = 20.0
FORCE_ZERO = 2000
FORCE_THRESHOLD = 50.0
ANGLE_GAIN = 0.1


def frames(script):
    """(encoder, ad1, angle) of every frame of one fast pass of a script."""
    duration, loop, signals = read_script(os.path.join(SCRIPTS, script))
    count = 0
    while count / 100.0 < duration:
        count += 1
    layout = LAYOUTS["F"]
    out = []
    for k in range(count):
        words = {c: value(signals.get(c, []), k / 100.0) for c in layout}
        out.append((words["encoder"], words["ad1"], words["ang1"]))
    return out


def step(previous, current):
    d = (current - previous) & 0xFFFF
    return d - 0x10000 if d >= 0x8000 else d


class Trial:
    def __init__(self, values, positions, lowest, kind, variant, angle_start=0.0, angle_end=0.0):
        self.values, self.positions = list(values), list(positions)
        self.lowest, self.kind, self.variant = lowest, kind, variant
        self.angle_start, self.angle_end = angle_start, angle_end


class Rehab:
    """The dynamic variants 12 and 13 and the isometric test, frame by frame."""

    def __init__(self, kind, variant=0):
        self.kind, self.variant = kind, variant
        self.prev = 0
        self.c = self.d = self.phase = self.still = 0
        self.con = self.ecc = False
        self.lowest = 0.0
        self.values, self.positions = [], []
        self.recording = self.measuring = False
        self.angle_start, self.angle_end = 1000.0, -1000.0
        self.trials = []

    def disp(self):
        return self.c / TICKS_PER_METRE

    def keep(self):
        self.trials.append(Trial(self.values, self.positions, self.lowest, self.kind, self.variant,
                                 self.angle_start, self.angle_end))

    def clear(self):
        self.values, self.positions = [], []

    def frame(self, encoder, ad1, angle_word):
        force = float(ad1 - FORCE_ZERO)
        angle = angle_word * ANGLE_GAIN
        if self.kind == 3:
            self.isometric(force, angle)
            return
        diff = step(self.prev, encoder)
        self.c += diff
        power = force * (diff / TICKS_PER_METRE / DT)
        if self.variant == 12:
            self.concentric(power)
        else:
            self.eccentric_concentric(power)
        self.prev, self.d = encoder, self.c
        if len(self.values) >= 640:
            self.clear()
            self.con = self.ecc = False

    def concentric(self, value):
        if self.c < self.d:
            self.phase = 2
            if self.con:
                self.lowest = 0.0
                self.keep()
            self.con, self.c = False, 0
            self.clear()
        elif self.c > self.d:
            self.phase = 1
            self.values.append(value)
            self.positions.append(self.disp())
            self.con = self.con or self.disp() >= THRESHOLD
        else:
            if self.phase == 1 and self.con:
                self.lowest = 0.0
                self.keep()
            self.phase, self.con, self.c = 0, False, 0
            self.clear()

    def sample(self, value):
        x = self.disp()
        self.values.append(value)
        self.positions.append(x)
        self.lowest = min(self.lowest, x)
        return x

    def reset13(self):
        self.ecc = self.con = False
        self.c, self.lowest, self.still = 0, 10000.0, 0
        self.clear()

    def eccentric_concentric(self, value):
        if self.c < self.d:
            if self.ecc and self.con:
                self.keep()
                self.c, self.lowest, self.still, self.ecc = 0, 10000.0, 0, False
                self.clear()
            self.phase = 2
            if abs(self.sample(value)) >= THRESHOLD:
                self.ecc = True
            self.con, self.still = False, 0
        elif self.c > self.d:
            self.phase = 1
            if self.ecc:
                if self.sample(value) - self.lowest >= THRESHOLD:
                    self.con = True
            else:
                self.c, self.lowest, self.still = 0, 10000.0, 0
                self.clear()
        elif self.phase == 1:
            if self.ecc and self.con:
                self.keep()
                self.phase = 0
                self.reset13()
        elif self.phase == 2:
            self.still += 1
            if self.still > 1:
                self.phase = 0
        else:
            self.reset13()

    def start(self):
        self.recording, self.measuring = True, False
        self.clear()
        self.angle_start, self.angle_end = 1000.0, -1000.0

    def isometric(self, force, angle):
        if not self.recording:
            return
        if not self.measuring:
            self.measuring = force >= FORCE_THRESHOLD
            return
        self.values.append(force)
        self.positions.append(0.0)
        self.angle_end = max(self.angle_end, angle)
        self.angle_start = min(self.angle_start, angle)
        if len(self.values) >= 640:
            self.recording = False
            self.keep()


def smooth(v, variant):
    """Reflected padding, Savitzky-Golay of the 4th order, circular convolution."""
    n = len(v)
    share = 4 if variant == 13 else 2
    p, h = n // share, math.floor(n / (2 * share) + 0.5)
    length = 2
    while length < n + 2 * p:
        length *= 2
    data = np.zeros(length)
    data[p:p + n] = v
    for j in range(1, p + 1):
        data[p - j] = 2 * v[0] - v[j]
        data[p + n - 1 + j] = 2 * v[n - 1] - v[n - 1 - j]
    window = 2 * h + 1
    coefficients = savgol_coeffs(window, min(4, window - 1))
    kernel = np.zeros(length)
    for k in range(-h, h + 1):
        kernel[k % length] = coefficients[h + k]
    answer = np.real(np.fft.ifft(np.fft.fft(data) * np.fft.fft(kernel)))
    return list(answer[p:p + n])


def first_max(x, end):
    value, index = -1.0e6, 0
    for i in range(end):
        if x[i] > value:
            value, index = x[i], i + 1
    return value, index


def first_min(x, end):
    value, index = 1.0e6, 0
    for i in range(end):
        if x[i] < value:
            value, index = x[i], i + 1
    return value, index


def cut_after(x, peak):
    cut = len(x)
    for i in range(max(peak - 1, 0), len(x)):
        if x[i] <= 0:
            cut = i
            break
    for i in range(cut, len(x)):
        x[i] = 0.0
    return cut


def mean(x, a, b):
    return float(np.mean(x[a:b])) if b > a else 0.0


def analyse(x, kind):
    """{MAXECC, AVGECC, MAXCON, AVGCON, MAXECCAT, MAXCONAT, RFD}, SHIFTPOINT; x is cut in place."""
    r = dict(MAXECC=0.0, AVGECC=0.0, MAXCON=0.0, AVGCON=0.0, MAXECCAT=0.0, MAXCONAT=0.0, RFD=0.0)
    shift = 0
    if kind == 12:
        peak, at = first_max(x, len(x))
        for i in range(len(x)):
            x[i] = max(x[i], 0.0)
        r.update(MAXCON=peak, MAXCONAT=at * DT, AVGCON=mean(x, 0, cut_after(x, at)))
    elif kind == 13:
        low, low_at = first_min(x, len(x))
        peak, at = first_max(x, len(x))
        r.update(MAXECC=low, MAXECCAT=low_at * DT, MAXCON=peak, MAXCONAT=at * DT)
        for m in range(low_at, at + 1) if low_at > 0 else []:
            if x[m - 1] >= 0:
                shift = m
                break
        zeroed = None
        for i in range(low_at - 2, -1, -1):
            if x[i] >= 0:
                zeroed = i
                break
        if zeroed is not None:
            for i in range(zeroed + 1):
                x[i] = 0.0
        cut = cut_after(x, at)
        if shift:
            r["MAXCONAT"] = at * DT - shift * DT
            if zeroed is None:
                r["AVGECC"] = mean(x, 0, shift - 1)
            elif zeroed > 0:
                r["AVGECC"] = mean(x, zeroed - 1, shift - 1)
            r["AVGCON"] = mean(x, shift - 1, cut)
    else:
        peak, at = first_max(x, len(x))
        before, _ = first_min(x, at)
        low, high = before + 0.1 * (peak - before), before + 0.9 * (peak - before)
        points = [(m * DT, x[m - 1]) for m in range(1, at + 1) if low <= x[m - 1] <= high]
        if len(points) >= 2:
            r["RFD"] = float(np.polyfit([p[0] for p in points], [p[1] for p in points], 1)[0])
        least, least_at = first_min(x, len(x))
        r.update(MAXCON=peak, MAXCONAT=at * DT, MAXECC=least, MAXECCAT=least_at * DT)
    return r, shift


def d(x):
    return repr(float(x))


CASES = [
    ("Concentric", "rehab_concentric.txt", 1, 12),
    ("EccentricConcentric", "rehab_ecc_con.txt", 1, 13),
    ("Isometric", "rehab_isometric.txt", 3, 0),
]

out = ["// Generated by make_rehab_reference.sh from rehab_reference.py; do not edit.",
       "// 1000 counts a metre, threshold 10 cm, 20 kg, force on channel 1 at 1 N a count from 2000;",
       "// isometric from 50 N, the angle at 0.1 degree a count.",
       "// {samples, SHIFTPOINT, {MAXECC, AVGECC, MAXCON, AVGCON, MAXECCAT, MAXCONAT, RFD},",
       "//  ANGLESTART, ANGLEEND, {power or force}, {displacement}}"]
for name, script, kind, variant in CASES:
    words = frames(script)
    test = Rehab(kind, variant)
    if kind == 3:
        test.start()
    for w in words:
        test.frame(*w)
    out.append(f"const RehabReferenceCase k{name} = {{\"{script}\", {len(words)}, {{")
    for t in test.trials:
        values = smooth(t.values, variant) if kind == 1 else list(t.values)
        results, shift = analyse(values, variant if kind == 1 else 3)
        positions = [x - t.lowest for x in t.positions] if kind == 1 else t.positions
        angles = (t.angle_start, t.angle_end) if kind == 3 else (0.0, 0.0)
        figures = ", ".join(d(results[k]) for k in ("MAXECC", "AVGECC", "MAXCON", "AVGCON", "MAXECCAT", "MAXCONAT", "RFD"))
        out.append(f"    {{{len(values)}, {shift}, {{{figures}}}, {d(angles[0])}, {d(angles[1])},")
        out.append("     {" + ", ".join(d(v) for v in values) + "},")
        out.append("     {" + ", ".join(d(v) for v in positions) + "}},")
    out.append("}};")
print("\n".join(out))
