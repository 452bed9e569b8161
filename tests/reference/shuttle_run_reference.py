#!/usr/bin/env python3
"""The results a paced shuttle run must give three runners warned at scripted times.

Run by hand through make_shuttle_run_reference.sh. It works the level table out again from the
protocol's terms (shuttle_levels.py), stores its times and VO2 as 4-byte reals as the table does,
and paces the test as the window does on a 50 ms tick (times in hundredths of a second from the
start, ticks at 5, 10, 15 ...):
  - a shuttle ends at truncate(TOTALTIME x 100); the tick nearest to that end is found and the
    shuttle changes on the tick after it;
  - a runner's first warning notes the shuttle two before the one under way (the first shuttle
    while fewer than two have passed), the third ends the runner's test;
  - a warning followed by a whole shuttle without one drops what it noted;
  - the test completes at the first shuttle end once no runner is left, and the list is then
    ordered by VO2, largest first.
It prints the C++ constants of shuttle_run_reference.inc.
"""
import math
import struct
from fractions import Fraction

import numpy as np

TICK = 5  # hundredths

# (runner in the order listed, seconds from the start, warnings given at that moment)
WARNINGS = [(1, 100.0, 1), (0, 70.0, 3), (1, 140.0, 3), (2, 250.0, 3)]


def table():
    rows = []
    elapsed = 0.0
    for level in range(1, 22):
        speed = Fraction(17, 2) + Fraction(level - 1, 2)
        interval = Fraction(20) / (speed / Fraction(36, 10))
        shuttles = int(Fraction(60) / interval + Fraction(1, 2))
        vo2 = np.float32(31.025 + 3.238 * float(speed) - 3.248 * 18 + 0.1536 * 18 * float(speed))
        for shuttle in range(1, shuttles + 1):
            elapsed += float(interval)
            rows.append((level, shuttle, np.float32(elapsed), vo2))
    return rows


def end_ticks(rows):
    """The tick on which each shuttle ends."""
    ends = []
    for _, _, total, _ in rows:
        end = math.trunc(float(total) * 100.0)
        nearest = end - end % TICK if end % TICK <= TICK // 2 else end - end % TICK + TICK
        ends.append(nearest + TICK)
    return ends


def bits(x):
    return "0x%08x" % struct.unpack("<I", struct.pack("<f", float(x)))[0]


def main():
    rows = table()
    ends = end_ticks(rows)
    under_way = lambda t: sum(1 for e in ends if e <= t)
    runners = [{"warnings": 0, "result": (0, 0, np.float32(0)), "warned_in": None} for _ in range(3)]
    events = sorted((round(sec * 100), runner, times) for runner, sec, times in WARNINGS)
    last = events[-1][0]
    for at, runner, times in events:
        index = under_way(at)
        r = runners[runner]
        # A whole shuttle without a warning since the last one puts the runner back.
        if r["warned_in"] is not None and r["warnings"] < 3 and index > r["warned_in"] + 1:
            r["warnings"] = 0
            r["result"] = (0, 0, np.float32(0))
        for _ in range(times):
            if r["warnings"] == 3:
                break
            r["warnings"] += 1
            if r["warnings"] == 1:
                level, shuttle, _, vo2 = rows[max(index - 2, 0)]
                r["result"] = (level, shuttle, vo2)
        r["warned_in"] = index
    assert all(r["warnings"] == 3 for r in runners)
    completed = min(e for e in ends if e > last)
    order = sorted(range(3), key=lambda i: -float(runners[i]["result"][2]))
    print("// Written by shuttle_run_reference.py: the warnings given (runner in list order, hundredths")
    print("// from the start, how many), the tick the test completes on, and the results in the list's")
    print("// order after it (runner, level, shuttle, bits of the VO2 as a 4-byte real).")
    print("constexpr ShuttleWarning kShuttleWarnings[] = {")
    for at, runner, times in events:
        print("    {%d, %d, %d}," % (runner, at, times))
    print("};")
    print("constexpr int64_t kShuttleCompletedAt = %d;" % completed)
    print("constexpr ShuttleResult kShuttleResults[] = {")
    for i in order:
        level, shuttle, vo2 = runners[i]["result"]
        print("    {%d, %d, %d, %s},  // VO2 %.4f" % (i, level, shuttle, bits(vo2), float(vo2)))
    print("};")


if __name__ == "__main__":
    main()
