#!/usr/bin/env python3
"""Expected rows of the shuttle-run level table, worked out from the protocol's own terms.

Run by hand (python3 shuttle_levels.py > shuttle_levels.inc); it prints one C++ row per shuttle
with the 4-byte reals as their bit patterns, so the test compares exactly what the table stores.

The protocol: 20 m shuttles, 8.5 km/h at level 1 and 0.5 km/h more each level up to level 21;
each level lasts about one minute, i.e. the whole number of shuttles nearest to 60 s, halves up;
VO2 = 31.025 + 3.238 v - 3.248 A + 0.1536 A v for adults (A = 18), v the level's speed.
"""
import struct
from fractions import Fraction


def bits(x):
    return "0x%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def main():
    print("// Written by shuttle_levels.py: level, shuttle, running count, then the bits of the")
    print("// interval, the running time and the VO2 as 4-byte reals.")
    total_shuttles = 0
    elapsed = 0.0
    for level in range(1, 22):
        speed = Fraction(17, 2) + Fraction(level - 1, 2)  # km/h, exact
        interval = Fraction(20) / (speed / Fraction(36, 10))  # seconds per 20 m
        per_minute = Fraction(60) / interval
        shuttles = int(per_minute + Fraction(1, 2))  # nearest, halves up (never negative)
        vo2 = 31.025 + 3.238 * float(speed) - 3.248 * 18 + 0.1536 * 18 * float(speed)
        for shuttle in range(1, shuttles + 1):
            total_shuttles += 1
            elapsed += float(interval)
            print("{%d, %d, %d, %s, %s, %s}," % (level, shuttle, total_shuttles, bits(float(interval)),
                                                 bits(elapsed), bits(vo2)))


if __name__ == "__main__":
    main()
