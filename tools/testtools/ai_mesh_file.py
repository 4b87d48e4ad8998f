#!/usr/bin/python3
"""Reads AI mesh files (".aim"), from the format alone.

Little-endian, floats IEEE single: u16 face count n, then n faces of three vertices, each
3 f32 (x, y, z); the file is 2 + 36 n bytes.

usage:
  ai_mesh_file.py read PATH    prints "faces N", then one line per face of its nine floats
                               (repr of the float's value); exits 1 when the length is not
                               2 + 36 n
"""
import struct
import sys


def main(argv):
    if len(argv) != 3 or argv[1] != "read":
        raise SystemExit(__doc__)
    with open(argv[2], "rb") as f:
        data = f.read()
    if len(data) < 2:
        print("short file of", len(data), "bytes")
        return 1
    (count,) = struct.unpack_from("<H", data, 0)
    if len(data) != 2 + 36 * count:
        print("length", len(data), "for", count, "faces")
        return 1
    print("faces", count)
    for i in range(count):
        values = struct.unpack_from("<9f", data, 2 + 36 * i)
        print(" ".join(repr(v) for v in values))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
