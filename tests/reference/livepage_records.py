#!/usr/bin/env python3
"""The bytes of the live page's record files for the fixture of tests/livepage/record_files_test.cpp,
made with Python's struct module from the record layouts alone (not from the writer's code).

    python3 livepage_records.py OUTPUT.inc   (the build runs it for the record file tests)

The fixture: one concentric repetition of 150 samples (lead-in 200) with the force graph, angle 1
and EMG 1 and 3 on, then a second one of 100 samples under the next test number: its curve
records keep samples 100..149 of the record before them."""
import struct
import sys

TEST = "<iihiiihiBB4Bfffh2x" + "hi21s" * 4 + "h21sfff" * 2 + "h21sff" * 2 + "h21sf"
CURVE = "<iih21sff600f"
assert struct.calcsize(TEST) == 317 and struct.calcsize(CURVE) == 2439

OFF = b"Off"
EMG_NAMES = {1: b"Biceps brachii long ", 3: b"Triceps"}  # the first cut to 20 bytes


def sample(k, channel):
    """Channel values of history sample k (the oldest of the fixture is k = 0)."""
    return {1: k * 0.5, 4: k * 0.25, 2: 1000.0 + k, 3: 2.0 * k, 5: k * 0.125,
            7: k + 100.0, 9: k + 300.0}[channel]


def test_record(number, kind):
    emg = []
    for i in range(1, 5):
        emg += [1, 1000 + i, EMG_NAMES[i]] if i in EMG_NAMES else [0, 0, OFF]
    return struct.pack(
        TEST, number, 9, kind, 11, 7, 8, 2,
        2026, 14, 12, 4, 15, 67, 5,  # 14.12.2026 15:04:05.67: year, day, month; min, hour, hundredths, s
        10.0, 50.0, 50.0, 200,
        *emg,
        1, b"Knee", -2.5, 1.5, 0.25,  # angle 1: on, name, b, c, a
        0, OFF, 0.0, 0.0, 0.0,
        1, b"Load cell", 12.0, 0.5,  # force: on, name, b, a
        0, OFF, 0.0, 0.0,
        1, b"Encoder", 10000.0)


NAMES = {1: b"Velocity", 4: b"Displacement", 2: b"Force", 3: b"Power", 5: b"Knee", 7: EMG_NAMES[1], 9: EMG_NAMES[3]}
tail = [0.0] * 600
records = []
# (test number, samples, first history sample): 150 samples ending at the newest of history 0..149,
# then 100 ending at the newest of 0..249.
for number, n, first in ((101, 150, 0), (102, 100, 150)):
    for channel in (1, 4, 2, 3, 5, 7, 9):
        tail[:n] = [sample(first + i, channel) for i in range(n)]
        records.append(struct.pack(CURVE, number, 1, channel, NAMES[channel], 0.0, (n - 200 // 10) * 0.01, *tail))

tests = test_record(101, 1) + test_record(102, 1)


def emit(name, data):
    lines = [f"// {len(data)} bytes", f"const unsigned char {name}[] = {{"]
    for at in range(0, len(data), 24):
        lines.append("  " + ", ".join(f"0x{b:02x}" for b in data[at:at + 24]) + ",")
    return lines + ["};"]


out = ["// Made by tests/reference/livepage_records.py: do not edit."]
out += emit("kTestFileBytes", tests) + emit("kCurveFileBytes", b"".join(records))
with open(sys.argv[1], "w", encoding="ascii") as f:
    f.write("\n".join(out) + "\n")
