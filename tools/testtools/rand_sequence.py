#!/usr/bin/python3
"""Writes the engine generator's reference sequence, computed from the generator's definition.

The state s (31 bits) advances by s = 24112*s mod (2^31-1), then s = 26143*s mod (2^31-1); a
uniform draw is u = (((s >> 7) | 1) + 1) / 2^24 taken from the new state. Normal draws use the
polar method on pairs of uniform draws (x = 2u-1, r = x1^2 + x2^2, draw again while r > 1),
g = sqrt(-2 ln r / r), giving x1*g and then x2*g. Single-precision rounding is applied where the
engine computes in floats so that the accept/reject decisions match exactly.

With --draws it writes instead the values effect distributions draw from the shared generator at
the start seed, one line a draw: "d", the distribution's text (kind/a/b/flag) and the value. The
kinds draw v = a (CRD_NONE), a + u*(b - a) (CRD_UNIFORM), -a*ln(u) (CRD_EXPONENTIAL) and a + b*n
(CRD_NORMAL, n a normal draw; the second value of a pair is kept for the next normal draw, whatever
is drawn in between); with the flag one more uniform draw u negates v unless u > 0.5. Float
arithmetic is rounded to single precision step by step, as the engine computes it.

Usage: rand_sequence.py OUTPUT
       rand_sequence.py --draws OUTPUT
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

    def normal(self):
        if getattr(self, "kept", None) is not None:
            value, self.kept = self.kept, None
            return value
        first, self.kept = self.normal_pair()
        return first


# The draws of the --draws sequence, in order: (kind, a, b, flag, count). The normal runs are of odd
# length, so that a kept value crosses into the next run.
DRAWS = [
    ("CRD_UNIFORM", 0.5, 2, 0, 4),
    ("CRD_EXPONENTIAL", 0.5, 0, 0, 4),
    ("CRD_NORMAL", 1, 2, 0, 3),
    ("CRD_NONE", 3, 0, 1, 6),
    ("CRD_NORMAL", 0, 1, 1, 3),
    ("CRD_UNIFORM", -1, 1, 1, 3),
    ("CRD_EXPONENTIAL", 2, 0, 1, 2),
    ("CRD_NONE", 1, 0, 0, 1),
]


def draw(g, kind, a, b, flag):
    a, b = f32(a), f32(b)
    if kind == "CRD_NONE":
        v = a
    elif kind == "CRD_UNIFORM":
        v = f32(a + f32(g.uniform() * f32(b - a)))
    elif kind == "CRD_EXPONENTIAL":
        v = f32(-a * f32(math.log(g.uniform())))
    else:
        v = f32(a + f32(b * f32(g.normal())))
    if flag and not g.uniform() > 0.5:
        v = -v
    return v


def write_draws(path):
    out = ["# effect distribution draws, written by tools/testtools/rand_sequence.py --draws",
           f"seed {START_SEED}"]
    g = Gen(START_SEED)
    for kind, a, b, flag, count in DRAWS:
        for _ in range(count):
            out.append(f"d {kind}/{a}/{b}/{flag} {draw(g, kind, a, b, flag):.9g}")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    if sys.argv[1] == "--draws":
        write_draws(sys.argv[2])
        return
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
