#!/usr/bin/python3
"""Writes the patch terrain's material map and shadow-bits file of a level, working from the file
formats alone.

Material map N.raw: side x side bytes, row by row, one material (0 to 15) a byte.
LightmapShadowBits.lsb: one record a tiled patch, in row-major patch order, little-endian:
  u32 width, u32 rowCount, u32 extra[rowCount] (run entries after a row's first),
  u16 runs (row 0's entries, then row 1's, ...); an entry is the run length (bits 0 to 12)
  with the run's bit in bit 13.

usage:
  terrain_files.py material PATH SIDE        gentle bands of materials 1 to 6
  terrain_files.py shadowbits PATH PATCHES   PATCHES x PATCHES records of 16 x 16 texels
"""
import struct
import sys


def material_map(side):
    out = bytearray()
    for z in range(side):
        for x in range(side):
            out.append(1 + ((x // 8 + 2 * (z // 16)) % 6))
    return bytes(out)


def shadow_record(tx, tz, width=16):
    rows = []
    for row in range(width):
        shaded = (row + 4 * tx + 8 * tz) % width
        runs = [(shaded, 1), (width - shaded, 0)] if shaded else [(width, 0)]
        rows.append(runs)
    out = struct.pack("<II", width, len(rows))
    out += b"".join(struct.pack("<I", len(runs) - 1) for runs in rows)
    out += b"".join(struct.pack("<H", length | (bit << 13)) for runs in rows for length, bit in runs)
    return out


def main(argv):
    if len(argv) == 3 and argv[0] == "material":
        data = material_map(int(argv[2]))
    elif len(argv) == 3 and argv[0] == "shadowbits":
        patches = int(argv[2])
        data = b"".join(shadow_record(tx, tz) for tz in range(patches) for tx in range(patches))
    else:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
