#!/usr/bin/python3
"""Writes skin files (".skn") that bind every vertex rigidly to one bone, from the format alone.

Little-endian, floats IEEE single, no padding:
  i32 version (1), i32 skinned vertex count N, then N records of 31 bytes:
    3 f32 position, u8 bone count (1), i16 bone, f32 weight (1.0), 3 f32 offset from the bone;
  u16 bone count B, then B names: u16 length L (with the closing zero byte), L bytes "bone<i>" and
  the zero byte.

A vertex goes to the first bone whose position p lies nearer than DIST (strictly); the offset is
(v - p) - e when p.y - o.y < v.y, else (v - p) + e, with e the bone's vector and o its origin
offset. Vertices near no bone are left out.

usage:
  skin_files.py skin PATH DIST BONES VERTICES
      BONES:    p;e;o for each bone, bones separated by "|", each vector x,y,z
      VERTICES: x,y,z for each vertex, separated by "|"
"""
import math
import struct
import sys


def vector(text):
    x, y, z = (float(c) for c in text.split(","))
    return (x, y, z)


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def skin(dist, bones, vertices):
    records = []
    for v in vertices:
        for number, (p, e, o) in enumerate(bones):
            d = math.sqrt(sum((v[i] - p[i]) ** 2 for i in range(3)))
            if not f32(d) < f32(dist):
                continue
            sign = -1.0 if p[1] - o[1] < v[1] else 1.0
            offset = tuple(f32(v[i] - p[i]) + sign * e[i] for i in range(3))
            records.append(struct.pack("<3fBhf3f", *v, 1, number, 1.0, *offset))
            break
    out = struct.pack("<ii", 1, len(records)) + b"".join(records)
    out += struct.pack("<H", len(bones))
    for number in range(len(bones)):
        name = ("bone%d" % number).encode() + b"\0"
        out += struct.pack("<H", len(name)) + name
    return out


def main(argv):
    if len(argv) != 6 or argv[1] != "skin":
        sys.stderr.write(__doc__)
        return 2
    bones = [tuple(vector(part) for part in bone.split(";")) for bone in argv[4].split("|") if bone]
    vertices = [vector(v) for v in argv[5].split("|") if v]
    with open(argv[2], "wb") as out:
        out.write(skin(float(argv[3]), bones, vertices))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
