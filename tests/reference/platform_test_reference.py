#!/usr/bin/env python3
"""A force-platform test session for the simulated unit, and what the platform test must make of it.

Run by hand through make_platform_test_reference.sh. It writes two unitsim scripts,
tools/unitsim/scripts/platform_test.txt (USB unit: four cells, EMG 1-8, two angles) and its serial
twin platform_test_serial.txt (no angle 2, no EMG 5-8), and prints the C++ constants of
platform_test_reference.inc.

The session: an empty plate; a person of 750 N steps on and stands still for two seconds; the
centre of pressure then sways along four straight legs of known length; the person steps off and
on again and stands still. The cell forces follow from the centre of pressure: on a plate with
cell 1 at (-X, -Z), cell 2 at (-X, +Z), cell 3 at (+X, +Z) and cell 4 at (+X, -Z), a load W at
(x, z) puts W (1 - u)(1 - v), W (1 - u) v, W u v and W u (1 - v) on them, u and v being x and z
scaled to 0..1 across the plate. Each leg changes one of x, z and W at a time, so every cell
force is linear in time within a leg and the script's straight segments carry it exactly.

The test's own steps are worked out on the words tests/reference/unitsim_frames.py gives for the
scripts, in 32-bit floats as the test computes: the user zeroes the plate after the 100th frame
and presses START after the 150th; the standing check over the last 100 totals starts the
recording; the recording lasts 5 s. Apart from them the script checks the moment balance: the
centre of pressure of every mean lies on the known path, and the path length is the length of the
legs.
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unitsim_frames  # noqa: E402

RATE = 100
F32 = np.float32
OFFSETS = [2000.0, 2100.0, 1900.0, 2050.0]  # cells 1..4 at no load, raw words
GAINS = [0.25, 0.3, 0.2, 0.4]               # N per count
PLATE = 40                                   # counts each cell reads of the plate's own weight
DIMX, DIMZ = 600, 400
BW = 750.0
ZERO_AFTER, START_AFTER = 100, 150           # frames read when the user presses the buttons
SECONDS = 5                                  # TerminateAfter
DURATION = 10.0
STILL = (12.0, -8.0)
# Time, total load, centre of pressure: the corners of the session.
CORNERS = [
    (0.0, 0.0, STILL), (2.0, 0.0, STILL), (2.5, BW, STILL), (4.5, BW, STILL),
    (5.0, BW, (60.0, -8.0)), (5.5, BW, (60.0, 40.0)), (6.0, BW, (-30.0, 40.0)), (6.5, BW, STILL),
    (6.8, 0.0, STILL), (7.2, 0.0, STILL), (7.5, BW, STILL), (DURATION, BW, STILL),
]
SWAY_LEGS = [(STILL, (60.0, -8.0)), ((60.0, -8.0), (60.0, 40.0)), ((60.0, 40.0), (-30.0, 40.0)),
             ((-30.0, 40.0), STILL)]
# cell c (1..4) is carried by the analogue input the USB unit calls:
CELL_INPUTS = ["ad3", "ad2", "ad1", "ad4"]
EMG = {  # channel: points
    1: [(0, 233), (10, 233)], 2: [(0, 400), (4.5, 400), (5.5, 2400), (6.5, 400), (10, 400)],
    3: [(0, 800), (10, 800)], 4: [(0, 59881), (10, 59881)], 5: [(0, 1200), (6, 3200), (10, 1200)],
    6: [(0, 50), (10, 50)], 7: [(0, 3000), (10, 3000)], 8: [(0, 10), (9, 4000), (10, 10)],
}
ANGLES = {1: [(0, 1800), (4.5, 1800), (5.5, 3000), (6.5, 1800), (10, 1800)],
          2: [(0, 2200), (4.5, 2200), (5.5, 2900), (6.5, 2200), (10, 2200)]}


def cell_forces(total, centre):
    u = (centre[0] / (DIMX / 2) + 1) / 2
    v = (centre[1] / (DIMZ / 2) + 1) / 2
    return [total * (1 - u) * (1 - v), total * (1 - u) * v, total * u * v, total * u * (1 - v)]


def write_scripts(folder):
    cells = [[] for _ in range(4)]
    for t, total, centre in CORNERS:
        for c, force in enumerate(cell_forces(total, centre)):
            cells[c].append((t, OFFSETS[c] + PLATE + force / GAINS[c]))
    points = lambda ps: " ".join(f"{t:g}:{v:.3f}" for t, v in ps)  # noqa: E731
    for name, serial in (("platform_test.txt", False), ("platform_test_serial.txt", True)):
        lines = [f"# Force-platform test, written by tests/reference/platform_test_reference.py: an empty plate,",
                 f"# a person of {BW:g} N stepping on, still for 2 s, swaying, stepping off and on again.",
                 "# Cells 1..4 are ad3, ad2, ad1, ad4; offsets 2000 2100 1900 2050, gains 0.25 0.3 0.2 0.4."]
        if serial:
            lines.append("# The serial unit's twin: no angle 2, no EMG 5 to 8.")
        lines.append(f"duration {DURATION:g}")
        for c in sorted(range(4), key=lambda c: CELL_INPUTS[c]):
            lines.append(f"signal {CELL_INPUTS[c]} {points(cells[c])}")
        for n, ps in EMG.items():
            if not serial or n <= 4:
                lines.append(f"signal emg{n} {points(ps)}")
        for n, ps in ANGLES.items():
            if not serial or n == 1:
                lines.append(f"signal ang{n} {points(ps)}")
        with open(os.path.join(folder, name), "w", encoding="ascii") as out:
            out.write("\n".join(lines) + "\n")


def frame_words(path, layout):
    """Every frame's words in the frame's order, as unitsim_frames.py gives them."""
    _, _, signals = unitsim_frames.read_script(path)
    names = unitsim_frames.LAYOUTS[layout]
    count = int(round(DURATION * RATE))
    return [[unitsim_frames.value(signals.get(c, []), k / RATE) for c in names] for k in range(count)], names


def run_test(words, names):
    """The test's steps on the frames, in 32-bit floats."""
    where = [names.index(c) for c in CELL_INPUTS]
    offset = [F32(o) for o in OFFSETS]
    gain = [F32(g) for g in GAINS]
    zero = [F32(0)] * 4
    half_x, half_z = F32(DIMX) / F32(2), F32(DIMZ) / F32(2)
    ring, pending, recording = [], False, False
    mean_counter, sums = 0, [F32(0)] * 4
    prev, path, start = (F32(0), F32(0)), F32(0), None
    weight, passed_at, recorded, stop_at, saved_path = F32(0), None, 0, None, None
    totals, sway, means, group, groups = [], [], [], [], []
    display = (F32(0), F32(0))
    for k, w in enumerate(words):
        cells = [w[i] for i in where]
        if recording:
            recorded += 1
            if recorded > SECONDS * RATE:
                recorded -= 1
                recording, stop_at, saved_path = False, k, path
        mean_counter += 1
        f = [(F32(cells[i]) - offset[i] - zero[i]) * gain[i] for i in range(4)]
        total = F32(0)
        for x in f:
            total = total + x
        if pending:
            ring.append(total)
            ring = ring[-100:]
            if len(ring) == 100:
                s = F32(0)
                for x in ring:
                    s = s + x
                mean = s / F32(100)
                if mean * F32(1.01) > max(ring) and mean * F32(0.99) < min(ring):
                    pending, recording, passed_at, weight = False, True, k, mean
                    mean_counter, sums, path, recorded, start = 0, [F32(0)] * 4, F32(0), 0, prev
                    group = []
                    continue
        if total > F32(100):
            sums = [sums[i] + f[i] for i in range(4)]
            group.append(k)
            if mean_counter >= 10:
                m = [sums[i] / F32(mean_counter) for i in range(4)]
                mt = F32(0)
                for x in m:
                    mt = mt + x
                x = (m[2] + m[3] - m[0] - m[1]) * half_x / mt
                z = (m[1] + m[2] - m[0] - m[3]) * half_z / mt
                display = (x, z)
                path = path + np.sqrt((x - prev[0]) * (x - prev[0]) + (z - prev[1]) * (z - prev[1]))
                prev = (x, z)
                sums, mean_counter = [F32(0)] * 4, 0
                if recording:
                    means.append((x, z))
                    groups.append(group)
                group = []
            sway.append(display)
        totals.append(total)
        if k + 1 == ZERO_AFTER:
            zero = [F32(cells[i]) - offset[i] for i in range(4)]
        if k + 1 == START_AFTER:
            pending = True
    return {"passed_at": passed_at, "stop_at": stop_at, "weight": weight, "path": saved_path, "start": start,
            "totals": totals, "sway": sway, "means": means, "groups": groups}


def leg_distance(point, leg):
    (ax, az), (bx, bz) = leg
    px, pz = point
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - ax - t * dx, pz - az - t * dz)


def exact_centre(t):
    """The load and centre of pressure the session puts on the plate at time t."""
    for (t0, w0, c0), (t1, w1, c1) in zip(CORNERS, CORNERS[1:]):
        if t0 <= t <= t1:
            a = (t - t0) / (t1 - t0)
            return w0 + a * (w1 - w0), (c0[0] + a * (c1[0] - c0[0]), c0[1] + a * (c1[1] - c0[1]))
    return CORNERS[-1][1], CORNERS[-1][2]


def check_physics(result):
    """The means of the exact load, by the moment balance, give the same path: each mean is the
    load-weighted mean of the exact centres of its frames, and its path from the start position
    is as long as the test's. The path cuts the sway's corners, so it is a little shorter than
    its legs."""
    assert abs(result["weight"] - BW) < 0.5, result["weight"]
    assert abs(result["start"][0] - STILL[0]) < 0.1 and abs(result["start"][1] - STILL[1]) < 0.1
    path, previous = 0.0, STILL
    for point, frames in zip(result["means"], result["groups"]):
        loads = [exact_centre(k / RATE) for k in frames]
        weight = sum(w for w, _ in loads)
        exact = (sum(w * c[0] for w, c in loads) / weight, sum(w * c[1] for w, c in loads) / weight)
        assert math.dist(point, exact) < 0.2, (point, exact)
        path += math.dist(previous, exact)
        previous = exact
    legs = sum(math.dist(a, b) for a, b in SWAY_LEGS)
    assert abs(result["path"] - path) < 0.5 and path < legs, (result["path"], path, legs)
    return path, legs


def main():
    folder = sys.argv[1]
    write_scripts(folder)
    out = sys.stdout
    out.write("// Generated by tests/reference/make_platform_test_reference.sh from platform_test_reference.py;\n")
    out.write(f"// numpy {np.__version__}. Do not edit by hand.\n")
    out.write(f"constexpr std::array<float, 4> kPlatformTestOffsets{{{', '.join(f'{o:.1f}F' for o in OFFSETS)}}};\n")
    out.write(f"constexpr std::array<float, 4> kPlatformTestGains{{{', '.join(f'{g:g}F' for g in GAINS)}}};\n")
    out.write(f"constexpr int16_t kPlatformTestDimX = {DIMX};\nconstexpr int16_t kPlatformTestDimZ = {DIMZ};\n")
    out.write(f"constexpr int kPlatformTestZeroAfter = {ZERO_AFTER};\nconstexpr int kPlatformTestStartAfter = {START_AFTER};\n")
    out.write(f"constexpr int kPlatformTestSeconds = {SECONDS};\n")
    out.write("// Frames sent, the check's frame and the stop's (from 0), WEIGHT, SWAYRESULT, POSX1, POSZ1.\n")
    out.write("// Every 25th value the graphs were fed: the total force, the sway pair.\n")
    out.write("constexpr size_t kPlatformTestEvery = 25;\n")
    out.write("const PlatformTestCase kPlatformTestCases[] = {\n")
    for name, layout in (("platform_test.txt", "F"), ("platform_test_serial.txt", "PLATFORM")):
        words, names = frame_words(os.path.join(folder, name), layout)
        r = run_test(words[:-2], names)  # the reading rule leaves the last two frames
        exact_path, legs = check_physics(r)
        f = lambda v: repr(float(v))  # noqa: E731
        out.write(f"    // the path of the exact load's means is {exact_path:.4f} long, the legs of the sway {legs:.4f}\n")
        out.write(f"    {{\"{name}\", \"{layout}\", {len(words)}, {r['passed_at']}, {r['stop_at']}, {f(r['weight'])}, "
                  f"{f(r['path'])}, {f(r['start'][0])}, {f(r['start'][1])},\n")
        out.write("     {" + ", ".join(f(v) for v in r["totals"][::25]) + "},\n")
        out.write("     {" + ", ".join(f"{{{f(x)}, {f(z)}}}" for x, z in r["sway"][::25]) + "}},\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
