#!/usr/bin/env python3
"""The repetitions the flywheel test must list and store for tools/unitsim/scripts/flywheel_sets.txt.

Run by hand through make_flywheel_reference.sh. The encoder words are those unitsim_frames.py works
out for the script (100 frames a second, the same on every unit); they are replayed here through a
reading of the repetition detection of its own, in 4-byte reals where the test keeps them:
  - the step is the 16-bit signed difference of two words (the first from 0), the position its sum;
  - a reversal of the position, or a frame without a step, arms a repetition (peak 0, start frame);
  - the speed is |step x 100 / ticks per revolution| rev/s, 0 above 20; a higher speed is the peak,
    and its time the frames since the start over 100;
  - a repetition ends when 80 % of the peak exceeds the speed, the peak exceeds the spin filter and
    it is armed: work = I x (6.283 x peak)^2 / 2, power = work / time;
  - a set ends when its frames exceed 75 x the pause between sets and 500 frames passed without a
    repetition; with AutoSave each set that holds repetitions is stored then.
It prints the C++ constants of flywheel_reference.inc: the repetitions of each stored set.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unitsim_frames  # noqa: E402

TICKS_PER_REV = 200
INERTIA = np.float32(0.05)
SPIN_FILTER = np.float32(3.0)
SET_PAUSE = 20
RATE = 100
F32 = np.float32


def step16(previous, word):
    d = (word - previous) & 0xFFFF
    return d - 0x10000 if d >= 0x8000 else d


def detect(words):
    sets, rows = [], []
    previous_word = position = previous_position = 0
    rising = armed = False
    peak = time_to_peak = F32(0)
    start = frame = set_frames = since_rep = rep_no = 0
    for word in words:
        d = step16(previous_word, word)
        position += d
        arm = (position < previous_position and rising) or (position > previous_position and not rising) or (
            position == previous_position)
        if position < previous_position:
            rising = False
        elif position > previous_position:
            rising = True
        if arm:
            peak, armed, start = F32(0), True, frame
        speed = F32(abs(d * 100.0 / TICKS_PER_REV))
        if speed > F32(20.0):
            speed = F32(0)
        if speed > peak:
            peak, time_to_peak = speed, F32((frame - start) / 100.0)
        if peak * F32(0.8) > speed and peak > SPIN_FILTER and armed:
            rep_no += 1
            if rep_no == 1:
                set_frames = 0
            omega = 6.283 * float(peak)
            work = float(INERTIA) * omega * omega / 2.0
            power = work / float(time_to_peak) if time_to_peak > 0 else 0.0
            rows.append((rep_no, float(F32(work)), float(time_to_peak), float(F32(power))))
            since_rep, peak, armed = 0, F32(0), False
        if set_frames > RATE * SET_PAUSE * 0.75 and since_rep >= 500:
            set_frames = since_rep = 0
            if rows:
                sets.append(rows)
            rows, rep_no = [], 0
            peak, armed = F32(0), False
        frame += 1
        set_frames += 1
        since_rep += 1
        previous_position, previous_word = position, word
    return sets, rows


def main():
    script = os.path.join(sys.argv[1], "flywheel_sets.txt")
    duration, _, signals = unitsim_frames.read_script(script)
    # Every frame but the last, which the reading rule leaves waiting for the next.
    count = int(round(duration * RATE)) - 1
    words = [unitsim_frames.value(signals.get("encoder", []), k / RATE) for k in range(count)]
    sets, left = detect(words)
    assert not left, "a set still listed at the end of the script"
    print("// Written by flywheel_reference.py from flywheel_sets.txt; do not edit.")
    print(f"constexpr int kFlywheelTicksPerRev = {TICKS_PER_REV};")
    print(f"constexpr float kFlywheelInertia = {float(INERTIA)!r}F;")
    print(f"constexpr int kFlywheelSetPause = {SET_PAUSE};")
    print(f"constexpr int kFlywheelFrames = {count};")
    for s, rows in enumerate(sets, 1):
        print(f"constexpr SpinRow kFlywheelSet{s}[] = {{")
        for rep_no, work, time, power in rows:
            print(f"    {{{rep_no}, {work!r}, {time!r}, {power!r}}},")
        print("};")


if __name__ == "__main__":
    main()
