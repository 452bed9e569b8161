#!/usr/bin/env python3
"""The mean and sample standard deviation a reaction test stores for its trials.

Run by hand through make_reaction_reference.sh. The trials are kept as 4-byte reals and read as
the decimals they were stored for, so their times are taken as those decimals, then summed in
double precision (numpy.mean, numpy.std with ddof=1) and stored as 4-byte reals again. It prints
the C++ constants of reaction_reference.inc.
"""
import struct

import numpy as np

TIMES = [0.2, 0.25, 0.3]


def bits(x):
    return "0x%08x" % struct.unpack("<I", struct.pack("<f", float(x)))[0]


def main():
    times = np.array(TIMES, dtype=np.float64)
    print("// Written by reaction_reference.py: the trials' times, their mean and sample standard")
    print("// deviation as the bits of 4-byte reals.")
    print("constexpr double kReactionTimes[] = {%s};" % ", ".join(repr(t) for t in TIMES))
    print("constexpr uint32_t kReactionMeanBits = %s;  // %.9f" % (bits(np.float32(times.mean())), times.mean()))
    print("constexpr uint32_t kReactionSDBits = %s;  // %.9f" % (bits(np.float32(times.std(ddof=1))),
                                                              times.std(ddof=1)))


if __name__ == "__main__":
    main()
