#!/usr/bin/env python3
"""Force-platform jumps for the simulated unit, and what the jump test must make of them.

Run by hand through make_platform_jump_reference.sh. For each case it writes a unitsim script
(tools/unitsim/scripts/platform_<case>.txt: the four cells as piecewise-linear raw words at 100
frames per second) and prints the C++ constants of platform_jump_reference.inc:
  - the impulse-momentum values of the force curve itself: the net impulse from the start of the
    movement to the take-off, integrated exactly over the piecewise-linear force, gives the
    take-off velocity v; flight time 2 v / g, height v^2 / 2 g;
  - the window's own steps on the samples the unit sends (the recording that starts after 100
    standing samples, the take-off at 0.2 BW after 1.15 BW, the zero line through the four samples
    before it, the impulse sum up to that zero sample), computed here with numpy.
"""
import sys

import numpy as np

G = 9.81
RATE = 100.0
OFFSET = 1000.0      # raw word of each cell at no load
GAIN = 0.1           # newton per count, every cell
BW = 800.0           # N
MASS = BW / G
FLIGHT = 0.5         # s: the CMJ's take-off velocity is that of a 0.5 s flight
DURATION = 11.5      # s: 100 standing frames, 1000 recorded, the analysing frame and a few more


def word(force):
    """The raw word of each of the four cells carrying `force` together."""
    return OFFSET + force / 4 / GAIN


def cmj_points(lowest):
    """Standing, a dip to `lowest` x BW, a push whose peak makes the net impulse m v, the flight
    and the landing. The peak P solves the impulse of the segments below for v = g FLIGHT / 2."""
    v = G * FLIGHT / 2
    # Net impulse of the dip (2.0-2.45 s) and push (2.45-2.8 s), per the trapezoids, is
    # -(1 - lowest) BW 0.225 + 0.225 P - 0.275 BW; it must be m v.
    peak = (MASS * v + (1 - lowest) * BW * 0.225 + 0.275 * BW) / 0.225
    return [(0, BW), (2.0, BW), (2.25, lowest * BW), (2.45, BW), (2.6, peak), (2.7, peak), (2.8, 0),
            (3.3, 0), (3.35, 3 * BW), (3.6, BW), (DURATION, BW)]


def squat_points():
    """No dip: from standing straight into a push of 2.2 BW, then the flight."""
    peak = 2.2 * BW
    return [(0, BW), (2.0, BW), (2.2, peak), (2.4, peak), (2.5, 0), (2.95, 0), (3.0, 3 * BW), (3.3, BW),
            (DURATION, BW)]


def unsteady_points():
    """A person who sways by 5 % and never stands still within 2 %."""
    points, t = [], 0.0
    while t <= DURATION:
        points.append((t, BW * (1.05 if round(t / 0.2) % 2 else 0.95)))
        t = round(t + 0.2, 6)
    return points


CASES = [
    ("cmj", cmj_points(0.4)),
    ("squat", squat_points()),
    ("slow_cmj", cmj_points(0.7)),
    ("unsteady", unsteady_points()),
]


def force_at(points, t):
    times = np.array([p[0] for p in points])
    forces = np.array([p[1] for p in points])
    return np.interp(t, times, forces)


def sent_forces(points):
    """The force of every frame the unit sends: its words rounded as the unit rounds them."""
    t = np.arange(int(round(DURATION * RATE))) / RATE
    words = np.floor(word(force_at(points, t)) + 0.5)
    return (words - OFFSET) * GAIN * 4


def impulse_momentum(points):
    """Exact net impulse from the start to the first zero force after the push."""
    times = [p[0] for p in points]
    forces = [p[1] for p in points]
    impulse = 0.0
    for k in range(1, len(points)):
        impulse += (forces[k - 1] + forces[k]) / 2 * (times[k] - times[k - 1]) - BW * (times[k] - times[k - 1])
        if forces[k] == 0:
            break
    v = impulse / MASS
    return v * 2000 / G, v * v / (2 * G) * 100


def window_steps(forces):
    """The recording and the analysis as the window makes them; None without a result."""
    ring = np.zeros(100)
    for f, force in enumerate(forces):
        ring[f % 100] = force
        mean = ring.sum() / 100
        if max(0.0, ring.max()) < 1.02 * mean and min(1e6, ring.min()) > 0.98 * mean:
            break
    else:
        return None
    bw = mean
    samples = forces[f + 1:f + 1001]
    if len(samples) < 1000:
        return None
    push = next((p for p in range(1, 1001) if samples[p - 1] > 1.15 * bw), None)
    take_off = next((p for p in range(push + 1, 1001) if samples[p - 1] <= 0.2 * bw), None) if push else None
    if take_off is None or take_off <= 4:
        return None
    x = np.arange(take_off - 4, take_off, dtype=float)
    slope, intercept = np.polyfit(x, samples[take_off - 5:take_off - 1], 1)
    n = -np.sign(intercept / slope) * np.floor(abs(intercept / slope) + 0.5)
    v = np.sum(samples[:int(n)] - bw) * 0.01 / (bw / G)
    lowest = samples[:push].min()
    kind = 1 if lowest > 0.9 * bw else (0 if 0.5 * bw < lowest < 0.9 * bw else 2)
    return kind, v * 2000 / G, v * v / (2 * G) * 100


def write_script(path, name, points):
    with open(path, "w") as out:
        out.write(f"# Force platform, case '{name}': written by tests/reference/platform_jump_reference.py.\n")
        out.write("# Cells A..D (ad3, ad2, ad1, ad4) carry a quarter of the force each, offset 1000, gain 0.1.\n")
        out.write(f"duration {DURATION}\n")
        values = " ".join(f"{t:g}:{word(f):.3f}" for t, f in points)
        for channel in ("ad1", "ad2", "ad3", "ad4"):
            out.write(f"signal {channel} {values}\n")


def main():
    scripts = sys.argv[1]
    print("// Generated by tests/reference/make_platform_jump_reference.sh from platform_jump_reference.py;")
    print(f"// numpy {np.__version__}. Do not edit by hand.")
    print(f"constexpr float kPlatformJumpOffset = {OFFSET}F;")
    print(f"constexpr float kPlatformJumpGain = {GAIN}F;")
    print("// case, frames sent, result (kind, flight ms, height cm; kind -1: no result), impulse-momentum flight ms and height cm")
    print("constexpr PlatformJumpCase kPlatformJumpCases[] = {")
    for name, points in CASES:
        write_script(f"{scripts}/platform_{name}.txt", name, points)
        forces = sent_forces(points)
        steps = window_steps(forces)
        flight, height = impulse_momentum(points)
        kind, tf, hcg = steps if steps else (-1, 0.0, 0.0)
        print(f'    {{"platform_{name}.txt", {len(forces)}, {kind}, {tf!r}, {hcg!r}, {flight!r}, {height!r}}},')
    print("};")


if __name__ == "__main__":
    main()
