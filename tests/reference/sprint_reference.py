#!/usr/bin/env python3
"""Sprint runs for the simulated unit, and the rows the sprint test must store for them.

Run by hand through make_sprint_reference.sh. It writes tools/unitsim/scripts/sprint_meter.txt (a
run on the serial unit started at the mat release, with a velocity meter of 1000 pulses a metre
sending 100 samples a second) and prints the C++ constants of sprint_reference.inc: for each
script, unit and set-up the split rows (distance, time, average and interval velocity) and, with the
meter, every sample the test keeps, worked out here from the script's events alone:
  - stamps as the unit makes them: round(t x 14400) on the USB unit, round(t x 153600) on the serial;
  - times as the difference of two stamps modulo 2^32 times the tick (1/14400 s; 0.00000651041667 s),
    kept as 4-byte reals; a passage counts only when strictly more than 0.3 s after the last split;
  - average velocity distance / time, interval velocity the distance between the two cells over
    the time between the splits (the run's average at its first split), 4-byte reals;
  - the meter: the 16-bit signed step of the pulse counter, metres = step / 1000, velocity =
    metres / 0.01 s, from the start until 30 m.
"""
import math
import sys

import numpy as np

USB_TICK = 1.0 / 14400
COM_TICK = 0.00000651041667
FILTER = np.float32(0.3)
PULSES_PER_METRE = 1000.0
MEASURING_DISTANCE = 30.0
SLOTS = 1500


def read_script(path):
    events = []
    for line in open(path):
        words = line.split()
        if len(words) < 3 or words[0] != "event":
            continue
        t = float(words[1])
        if words[2] == "mat":
            events.append((t, words[3], 0))
        elif words[2] == "photocell":
            events.append((t, "photocell", 0))
        elif words[2] == "velocity":
            events.append((t, "velocity", int(words[3])))
    events.sort(key=lambda e: e[0])
    return events


def stamp(t, serial):
    return int(math.floor(t * (153600 if serial else 14400) + 0.5)) % 2**32


def run(events, serial, mode, cells, lap_cycles=1, closed=False, meter=False):
    """The split rows and the meter's samples of one run from its events."""
    tick = COM_TICK if serial else USB_TICK
    cells_in_use = len(cells) - 1 + (1 if closed else 0) if closed else len(cells)
    dist = [0] + list(cells)  # dist[k] of cell position k
    laps = 0 if closed else lap_cycles
    start = 0
    last = np.float32(1.0)
    nxt = 0
    started = False
    rows = []
    velocity, position = [], []
    metre_sum = 0.0
    last_count = 0
    sampling = False
    for t, kind, count in events:
        s = stamp(t, serial)
        if kind == "velocity":
            step = (count - last_count) & 0xFFFF
            step = step - 0x10000 if step >= 0x8000 else step
            last_count = count
            if sampling:
                metres = step / PULSES_PER_METRE
                metre_sum += metres
                velocity.append(metres / 0.01)
                position.append(metre_sum)
                if len(velocity) >= SLOTS or metre_sum >= MEASURING_DISTANCE:
                    sampling = False
            continue
        if (kind == "contact" and mode == 1 and not started) or (kind == "release" and mode == 2 and not started):
            start, last, nxt, started = s, np.float32(0), 1, True
            sampling = meter
            continue
        if kind != "photocell":
            continue
        te = np.float32(((s - start) % 2**32) * tick)
        if not (te - last > FILTER):
            continue
        if mode == 3 and nxt == 0:
            start, last, nxt = s, np.float32(0), 2
            continue
        if nxt < 1 or nxt > cells_in_use:
            continue
        d = dist[nxt] + (laps * dist[cells_in_use] if closed else 0)
        av = np.float32(d / np.float64(te))
        first = nxt == 1 or (mode == 3 and nxt == 2)
        if first and (not closed or laps == 0):
            iv = av
        else:
            iv = np.float32((dist[nxt] - dist[nxt - 1]) / np.float64(np.float32(te - last)))
        rows.append((np.float32(d), te, av, iv))
        last = te
        nxt += 1
        if nxt > cells_in_use:
            laps += 1
            if laps < lap_cycles:
                nxt = 2
    return rows, velocity, position


def meter_script(path):
    """A release at 1 s, then a run whose speed rises as 9 (1 - e^(-t / 1.2)) m/s; the meter's
    counter every 10 ms, and the three cells at 10, 20 and 30 m."""
    def distance(t):
        if t <= 1.0:
            return 0.0
        u = t - 1.0
        return 9.0 * (u - 1.2 * (1 - math.exp(-u / 1.2)))

    def crossing(metres):
        lo, hi = 1.0, 20.0
        for _ in range(200):
            mid = (lo + hi) / 2
            lo, hi = (mid, hi) if distance(mid) < metres else (lo, mid)
        return round(hi, 4)

    lines = ["# A run on the serial unit started at the mat release, with a velocity meter of 1000 pulses",
             "# a metre sampled 100 times a second, past cells at 10, 20 and 30 m. Written by",
             "# tests/reference/sprint_reference.py.", "duration 8.0", "event 0.2000 mat contact",
             "event 1.0000 mat release"]
    events = [(crossing(m), "event %.4f photocell" % crossing(m)) for m in (10, 20, 30)]
    t = 0.005
    while t < 7.5:
        events.append((t, "event %.4f velocity %d" % (t, int(distance(t) * PULSES_PER_METRE) % 65536)))
        t = round(t + 0.01, 4)
    events.sort(key=lambda e: e[0])
    with open(path, "w") as out:
        out.write("\n".join(lines + [e[1] for e in events]) + "\n")


def rows_text(rows):
    return ", ".join("{%r, %r, %r, %r}" % tuple(float(v) for v in row) for row in rows)


def main(scripts):
    meter_script(scripts + "/sprint_meter.txt")
    print("// Generated by tests/reference/make_sprint_reference.sh from sprint_reference.py;")
    print("// numpy %s. Do not edit by hand." % np.__version__)
    print("// script, model, split rows {distance m, time s, AV, IntV}")
    mat = read_script(scripts + "/sprint_mat.txt")
    laps = read_script(scripts + "/sprint_laps.txt")
    meter = read_script(scripts + "/sprint_meter.txt")
    cases = [("sprint_mat.txt", 4, run(mat, False, 1, [5, 10, 15, 20, 30, 40])),
             ("sprint_mat.txt", 1, run(mat, True, 1, [5, 10, 15, 20, 30, 40])),
             ("sprint_laps.txt", 4, run(laps, False, 3, [0, 20, 40, 60], lap_cycles=2, closed=True)),
             ("sprint_meter.txt", 1, run(meter, True, 2, [10, 20, 30], meter=True))]
    for name, model, (rows, _, _) in cases:
        var = "kSprint_%s_%d" % (name.split(".")[0].split("_")[1], model)
        print("constexpr SprintRow %s[] = {%s};" % (var, rows_text(rows)))
    _, velocity, position = cases[-1][2]
    print("// the meter's samples of sprint_meter.txt: velocity m/s, distance m")
    print("constexpr double kSprintMeterVelocity[] = {%s};" % ", ".join(repr(v) for v in velocity))
    print("constexpr double kSprintMeterPosition[] = {%s};" % ", ".join(repr(v) for v in position))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "../../tools/unitsim/scripts")
