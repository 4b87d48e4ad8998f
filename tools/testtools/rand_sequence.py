#!/usr/bin/python3
"""Writes the engine generator's reference sequence, computed from the generator's definition.

The state s (31 bits) advances by s = 24112*s mod (2^31-1), then s = 26143*s mod (2^31-1); a
uniform draw is u = (((s >> 7) | 1) + 1) / 2^24 taken from the new state. Normal draws use the
polar method on pairs of uniform draws (x = 2u-1, r = x1^2 + x2^2, draw again while r > 1),
g = sqrt(-2 ln r / r), giving x1*g and then x2*g. Single-precision rounding is applied where the
engine computes in floats so that the accept/reject decisions match exactly.

Usage: rand_sequence.py OUTPUT
"""
import math
import struct
import sys

MOD = 2**31 - 1
START_SEED = 1973272912
UNIFORM_DRAWS = 1000
NORMAL_DRAWS = 200


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Gen:
    def __init__(self, seed):
        self.s = seed & MOD

    def uniform(self):
        self.s = (self.s * 24112) % MOD
        self.s = (self.s * 26143) % MOD
        return ((((self.s >> 7) | 1) + 1) / 2**24)

    def normal_pair(self):
        while True:
            x1 = f32(2.0 * self.uniform() - 1.0)
            x2 = f32(2.0 * self.uniform() - 1.0)
            r = f32(f32(x1 * x1) + f32(x2 * x2))
            if 0.0 < r <= 1.0:
                break
        g = math.sqrt(-2.0 * math.log(r) / r)
        return x1 * g, x2 * g


def main():
    out = [f"# generator reference sequence, written by tools/testtools/rand_sequence.py",
           f"seed {START_SEED}"]
    g = Gen(START_SEED)
    for _ in range(UNIFORM_DRAWS):
        u = g.uniform()
        out.append(f"u {g.s} {u!r}")
    g = Gen(START_SEED)
    count = 0
    while count < NORMAL_DRAWS:
        for v in g.normal_pair():
            out.append(f"n {v:.9g}")
            count += 1
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
