#!/usr/bin/python3
"""Writes the firearms' deviation seeds and the two deviations of a shot, from their definitions.

The seeds are the first 1024 outputs of x = 214013*x + 2531011 (mod 2^32) started from x = 1, each
output (x >> 16) & 0x7fff. A shot at input index n with deviation d seeds the engine generator
(s = 24112*s, then 26143*s, each mod 2^31-1; a draw u = (((s >> 7) | 1) + 1) / 2^24 of the new
state) with (i + seed[i]) & 0x7fffffff for i = n & 0x3ff and draws a = -d + 2*d*u; then the same
for i + 512 (less 1024 when that reaches 1024) gives c. Float arithmetic is rounded to single
precision as the engine computes it.

Usage: deviation_seeds.py COUNT             the first COUNT seeds, one a line
       deviation_seeds.py --draw D N ...    "a c" for each input index N at deviation D
"""
import struct
import sys

MOD = 2**31 - 1


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def seeds():
    x = 1
    out = []
    for _ in range(1024):
        x = (214013 * x + 2531011) % 2**32
        out.append((x >> 16) & 0x7FFF)
    return out


def uniform(seed):
    s = seed & MOD
    s = (s * 24112) % MOD
    s = (s * 26143) % MOD
    return f32((((s >> 7) | 1) + 1) / 16777216.0)


def deviation(d, u):
    return f32(f32(-d) + f32(f32(2.0 * d) * u))


def main(args):
    table = seeds()
    if args and args[0] == "--draw":
        d = f32(float(args[1]))
        for word in args[2:]:
            i = int(word) & 0x3FF
            a = deviation(d, uniform((i + table[i]) & 0x7FFFFFFF))
            i2 = i + 512
            if i2 >= 1024:
                i2 -= 1024
            c = deviation(d, uniform((i2 + table[i2]) & 0x7FFFFFFF))
            print("%.9g %.9g" % (a, c))
        return 0
    for value in table[: int(args[0])]:
        print(value)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
