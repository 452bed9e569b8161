#!/usr/bin/env python3
"""The tapping test's rows and results for the scripts fitts_rc1.txt, fitts_tc1.txt and fitts_wc3.txt,
worked out apart from the program: the pads' words of every G frame as unitsim_frames.py reads the
script, then the contact rules frame by frame (0.01 s a frame: the clock counts whole frames, its time their hundredths as a 4-byte real).

    fitts_reference.py > fitts_reference.inc"""
import math
from decimal import Decimal, ROUND_HALF_UP
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "tools", "unitsim", "scripts")
CONTACT, REFERENCE = 3400, 1000  # the pad sensors' levels in the road tests
SIZE = 60


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def hundredths(x):
    """x to two places, half away from zero, as a decimal."""
    return Decimal(repr(x)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)


def frames_between(prev, t):
    """A movement's time: the whole frames between two clock readings, in hundredths."""
    return f32(float(hundredths(t - prev)))


def pads(script, count):
    out = subprocess.run([sys.executable, os.path.join(HERE, "unitsim_frames.py"), os.path.join(SCRIPTS, script),
                          "G", "100", str(count)], check=True, capture_output=True, text=True).stdout
    return [[int(w) for w in line.split()[10:14]] for line in out.splitlines()]


def position(reading):
    return f32((reading - REFERENCE) / (CONTACT - REFERENCE) * 120.0 - 60.0)


def evaluated(y):
    if y == 0.0:
        return 0.0
    y = math.floor(abs(y) + 0.5) * (1 if y > 0 else -1)
    return y - 2.0 if y > 1.0 else y + 2.0 if y < 1.0 else y


def run(frames, rule, scored, duration=None, cycles=None):
    rows, side, countdown, t, prev, contacts, n_cycles, hits, fails, armed, pos = [], 0, 0, 0.0, 0.0, 0, 0, 0, 0, False, 0.0
    if rule == "discrete":
        side = 2
    touched = lambda r, k: r[k] <= CONTACT

    def end_due():
        if side == 0:
            return False
        return duration <= t if duration is not None else n_cycles >= cycles

    for r in frames:
        if rule in ("reciprocal", "discrete"):
            if countdown > 1:
                p = position(r[0 if side == 1 else 1])
                rows[-1][3] = min(rows[-1][3], p)
                countdown -= 1
            elif countdown == 1:
                y = evaluated(rows[-1][3])
                rows[-1][3] = y
                counted = n_cycles != 0 and scored
                rows[-1][5] = 1 if SIZE >= abs(2 * y) else 0
                if counted:
                    hits, fails = hits + rows[-1][5], fails + 1 - rows[-1][5]
                countdown = 0
                if end_due():
                    break
            contact = False
            if rule == "reciprocal":
                if side == 0 and (touched(r, 0) or touched(r, 1)):
                    side = 1 if touched(r, 0) else 2
                    pos, t, contacts, countdown, contact = position(r[side - 1]), 0.0, 0, 5, True
                if contacts > 0:
                    if side == 1 and touched(r, 1):
                        pos, side, countdown, contact = position(r[1]), 2, 5, True
                    elif side == 2 and touched(r, 0):
                        pos, side, countdown, contact = position(r[0]), 1, 5, True
                if not contact:
                    pos = 0.0
            else:
                if side == 2:
                    if touched(r, 0):
                        armed = True
                    elif armed:
                        prev, pos, side, armed = t, 0.0, 1, False
                elif side == 1:
                    if r[1] < CONTACT:
                        pos, countdown, side = position(r[1]), 5, 2
                    if r[0] < CONTACT:
                        side, armed = 2, True
            if countdown == 5:
                rows.append([contacts + 1 if rule == "discrete" else contacts, t, side, pos, frames_between(prev, t), 0])
                contacts += 1
                n_cycles = contacts if rule == "discrete" else contacts - 1
                prev = t
            t = f32((round(t * 100) + 1) / 100)  # whole frames: the clock counts them
            if countdown == 0 and end_due():
                break
        else:  # pairs (1, 3) and (2, 4)
            pair1, pair2 = touched(r, 0) and touched(r, 2), touched(r, 1) and touched(r, 3)
            contact = False
            if side == 0 and (pair1 or pair2):
                side, t, contacts, contact = (1 if pair1 else 2), 0.0, 0, True
            if contacts > 0:
                if side == 1 and pair2:
                    side, contact = 2, True
                elif side == 2 and pair1:
                    side, contact = 1, True
            if contact:
                rows.append([contacts, t, side, pos, frames_between(prev, t), 0])
                contacts += 1
                n_cycles = contacts - 1
                prev = t
            t = f32((round(t * 100) + 1) / 100)  # whole frames: the clock counts them
            if end_due():
                break
    first = 0 if rule == "discrete" else 1
    # The mean of the hundredths the rows hold.
    mean = float(sum(hundredths(row[4]) for row in rows[first:]) / (len(rows) - first)) if len(rows) >= 2 else 0.0
    percent = hits * 100.0 / n_cycles if n_cycles and scored else 0.0
    return rows, hits, fails, n_cycles, percent, mean


def emit(name, result):
    rows, hits, fails, n_cycles, percent, mean = result
    print(f"constexpr TappingReference k{name}{{{hits}, {fails}, {n_cycles}, {percent!r}, {mean!r}, {len(rows)}, {{")
    for c, t, pad, pos, dt, ok in rows:
        print(f"    {{{c}, {t!r}F, {pad}, {pos!r}F, {dt!r}F, {ok}}},")
    print("}};")


def main():
    print("// Written by tests/reference/fitts_reference.py from the tapping scripts; do not edit.")
    emit("Rc1", run(pads("fitts_rc1.txt", 500), "reciprocal", True, duration=3))
    emit("Tc1", run(pads("fitts_tc1.txt", 550), "discrete", True, cycles=3))
    emit("Wc3", run(pads("fitts_wc3.txt", 450), "pairs", True, duration=3))


if __name__ == "__main__":
    main()
