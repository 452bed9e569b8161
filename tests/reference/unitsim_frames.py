#!/usr/bin/env python3
"""The words of every continuous frame the simulated unit sends for a script, worked out apart
from the unit's own code: one line per frame, the words in the order the frame carries them.

    unitsim_frames.py SCRIPT FORMAT RATE COUNT
FORMAT: F (USB unit, 15 words), G (USB unit, the 24 words after the Id byte), MUSCLE or PLATFORM
(serial unit, 9 words); RATE frames per second;
COUNT frames, frame k at k / RATE seconds."""
import bisect
import math
import sys

LAYOUTS = {
    "F": ["encoder"] + [f"emg{i}" for i in range(1, 9)] + [f"ad{i}" for i in range(1, 5)] + ["ang1", "ang2"],
    # After the Id byte: both encoders, EMG 1 to 8, angle inputs 1 to 8 (the tapping pads are 1 to 4), AD 1 to 6.
    "G": ["encoder", "enc2"] + [f"emg{i}" for i in range(1, 9)] + [f"ang{i}" for i in range(1, 9)]
    + [f"ad{i}" for i in range(1, 7)],
    "MUSCLE": ["encoder", "emg1", "emg2", "emg3", "emg4", "ang1", "ang2", "ad1", "ad2"],
    # The serial unit's platform cells D, C, B, A are the inputs the USB unit calls AD4, AD1, AD2, AD3.
    "PLATFORM": ["emg1", "emg2", "emg3", "emg4", "ang1", "ad4", "ad1", "ad2", "ad3"],
}


def read_script(path):
    duration, loop, signals = 10.0, False, {}
    for line in open(path, encoding="ascii"):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if words[0] == "duration":
            duration = float(words[1])
        elif words[0] == "loop":
            loop = True
        elif words[0] == "signal":
            points = [tuple(float(x) for x in p.split(":")) for p in words[2:]]
            signals.setdefault(words[1], []).extend(points)
    return duration, loop, signals


def rounded(v):
    """Nearest whole number, halves away from zero, kept to 16 bits."""
    n = math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)
    return n & 0xFFFF


def value(points, t):
    if not points:
        return 0
    v = points[0][1]
    if t >= points[-1][0]:
        v = points[-1][1]
    elif t > points[0][0]:
        after = bisect.bisect_right([p[0] for p in points], t)
        (t0, v0), (t1, v1) = points[after - 1], points[after]
        span = t1 - t0
        v = v0 + (v1 - v0) * (t - t0) / span if span > 0 else v1
    return rounded(v)


def main():
    path, layout, rate, count = sys.argv[1], LAYOUTS[sys.argv[2]], float(sys.argv[3]), int(sys.argv[4])
    duration, loop, signals = read_script(path)
    out = sys.stdout
    for k in range(count):
        t = k / rate
        if loop and duration > 0:
            t = math.fmod(t, duration)
        out.write(" ".join(str(value(signals.get(c, []), t)) for c in layout) + "\n")


if __name__ == "__main__":
    main()
