#!/usr/bin/python3
"""Writes and reads height-map file pairs, working from the file format alone.

A height map with stem N is a square of side x side samples (side a power of two), row by row,
stored without any header in:
  N.raw    16-bit form: 2 bytes per sample, unsigned, low byte first;
           8-bit form:  1 byte per sample, the high byte of the height
  N_d.raw  beside an 8-bit main file only: 1 byte per sample, the low byte
The form is told by the main file's size: side*side bytes is 8-bit, 2*side*side is 16-bit.

usage:
  heightmap.py write STEM SIDE FORM SEED   FORM is 16, 8 (no detail file) or 8d (with detail);
                                           prints the heights a reader must see, row by row
  heightmap.py read STEM FORM              prints the heights of an existing pair
  heightmap.py gentle STEM SIDE            writes gentle rolling ground in the 16-bit form,
                                           every height well above 0
  heightmap.py lake STEM SIDE              writes the gentle ground with a round lake bed sunk to 800
                                           at the sample (7/8 SIDE, 7/8 SIDE) and two level places
                                           where things rest (for SIDE 128: the samples 58..66 x
                                           58..65 at 3000 and 35..40 x 35..40 at 2600, each blended
                                           into the ground over 8 samples), in the 16-bit form
  heightmap.py hill STEM SIDE              writes flat ground at 3000 with a round hill of 20000 at
                                           the centre sample (SIDE/2, SIDE/2), in the 16-bit form
Heights are printed as decimal numbers separated by blanks, side*side of them.
"""
import math
import random
import struct
import sys


def pack16(heights):
    return b"".join(struct.pack("<H", h) for h in heights)


def write_pair(stem, heights, form):
    if form == "16":
        with open(stem + ".raw", "wb") as f:
            f.write(pack16(heights))
        return heights
    with open(stem + ".raw", "wb") as f:
        f.write(bytes(h >> 8 for h in heights))
    if form == "8d":
        with open(stem + "_d.raw", "wb") as f:
            f.write(bytes(h & 0xFF for h in heights))
        return heights
    return [h & 0xFF00 for h in heights]


def read_pair(stem, form):
    with open(stem + ".raw", "rb") as f:
        main = f.read()
    if form == "16":
        return [v for (v,) in struct.iter_unpack("<H", main)]
    low = bytes(len(main))
    if form == "8d":
        with open(stem + "_d.raw", "rb") as f:
            low = f.read()
    return [(h << 8) | l for h, l in zip(main, low)]


def random_heights(side, seed):
    rng = random.Random(seed)
    heights = [rng.randrange(65536) for _ in range(side * side)]
    # The extremes and bytes that differ in every half appear at least once.
    for i, v in enumerate((0, 65535, 0x0102, 0xFF00, 0x00FF)):
        if i < len(heights):
            heights[i] = v
    return heights


def gentle_heights(side):
    heights = []
    for z in range(side):
        for x in range(side):
            a = 2.0 * math.pi * x / side
            b = 2.0 * math.pi * z / side
            h = 3000 + 600 * math.sin(a) * math.cos(b) + 250 * math.sin(2 * b + 0.5)
            heights.append(int(round(h)))
    return heights


def lake_heights(side):
    heights = gentle_heights(side)
    centre = side * 7 // 8
    radius = side * 10.0 / 128.0
    for z in range(side):
        for x in range(side):
            d2 = ((x - centre) ** 2 + (z - centre) ** 2) / (radius * radius)
            if d2 < 1.0:
                i = z * side + x
                heights[i] = int(round(800 + (heights[i] - 800) * d2))
    # Level ground, scaled with the side: a base and an airfield. Around each the ground blends
    # into the level over `blend` samples, so that neighbouring samples still differ little.
    blend = 8
    for (x0, x1, z0, z1, level) in ((58, 66, 58, 65, 3000), (35, 40, 35, 40, 2600)):
        x0, x1, z0, z1 = (v * side // 128 for v in (x0, x1, z0, z1))
        for z in range(side):
            for x in range(side):
                d = max(x0 - x, x - x1, z0 - z, z - z1, 0)
                if d < blend:
                    w = 1.0 - d / blend
                    i = z * side + x
                    heights[i] = int(round(heights[i] * (1 - w) + level * w))
    return heights


def hill_heights(side):
    heights = []
    centre = side // 2
    spread = 2.0 * (side * 14.0 / 128.0) ** 2
    for z in range(side):
        for x in range(side):
            r2 = (x - centre) ** 2 + (z - centre) ** 2
            heights.append(int(round(3000 + 17000 * math.exp(-r2 / spread))))
    return heights


def main(argv):
    if len(argv) >= 5 and argv[0] == "write":
        stem, side, form, seed = argv[1], int(argv[2]), argv[3], int(argv[4])
        seen = write_pair(stem, random_heights(side, seed), form)
    elif len(argv) >= 3 and argv[0] == "read":
        seen = read_pair(argv[1], argv[2])
    elif len(argv) >= 3 and argv[0] == "gentle":
        seen = write_pair(argv[1], gentle_heights(int(argv[2])), "16")
    elif len(argv) >= 3 and argv[0] == "lake":
        seen = write_pair(argv[1], lake_heights(int(argv[2])), "16")
    elif len(argv) >= 3 and argv[0] == "hill":
        seen = write_pair(argv[1], hill_heights(int(argv[2])), "16")
    else:
        sys.stderr.write(__doc__)
        return 2
    sys.stdout.write(" ".join(str(h) for h in seen) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
