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

Skeleton files (".ske") as the content tools write them from a bundle's bones: i32 version (1),
i32 bone count, then per bone a u16 name length L (with the closing zero byte), L name bytes, an
i16 parent (-1 for none) and 12 f32: the engine's row-major matrix elements M0, M4, M8, M12, then
M1, M5, M9, M13, then M2, M6, M10, M14.

usage:
  skin_files.py skin PATH DIST BONES VERTICES
      BONES:    p;e;o for each bone, bones separated by "|", each vector x,y,z
      VERTICES: x,y,z for each vertex, separated by "|"
  skin_files.py read-skn PATH     prints the skin file: "version V vertices N", one line
                                  "x,y,z count bone weight ox,oy,oz" per record, "bones B" and one
                                  line "name length" per bone name
  skin_files.py read-ske PATH     prints the skeleton file: "version V bones N", then per bone
                                  "name length parent position M12,M13,M14 axes M0,M1,M2/M4,M5,M6/
                                  M8,M9,M10"
Numbers are printed with up to 9 significant digits; a file that ends early or has bytes left
over exits with status 1 and says so.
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


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            raise ValueError("file ends at byte %d, %d more wanted" % (len(self.data), size))
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return values

    def name(self):
        (length,) = self.take("<H")
        raw = self.take("<%ds" % length)[0]
        return raw.split(b"\0", 1)[0].decode("latin-1"), length

    def done(self):
        if self.at != len(self.data):
            raise ValueError("%d bytes left over" % (len(self.data) - self.at))


def g(v):
    return "%.9g" % v


def joined(values):
    return ",".join(g(v) for v in values)


def read_skin(data):
    r = Reader(data)
    version, count = r.take("<ii")
    lines = ["version %d vertices %d" % (version, count)]
    for _ in range(count):
        x, y, z, bones, bone, weight, ox, oy, oz = r.take("<3fBhf3f")
        lines.append("%s %d %d %s %s" % (joined((x, y, z)), bones, bone, g(weight), joined((ox, oy, oz))))
    (names,) = r.take("<H")
    lines.append("bones %d" % names)
    for _ in range(names):
        lines.append("%s %d" % r.name())
    r.done()
    return lines


def read_skeleton(data):
    r = Reader(data)
    version, count = r.take("<ii")
    lines = ["version %d bones %d" % (version, count)]
    for _ in range(count):
        name, length = r.name()
        (parent,) = r.take("<h")
        f = r.take("<12f")
        # The file's order: M0 M4 M8 M12, M1 M5 M9 M13, M2 M6 M10 M14.
        m = [0.0] * 16
        for column in range(3):
            for row in range(4):
                m[4 * row + column] = f[4 * column + row]
        axes = "/".join(joined(m[4 * row:4 * row + 3]) for row in range(3))
        lines.append("%s %d %d position %s axes %s" % (name, length, parent, joined(m[12:15]), axes))
    r.done()
    return lines


def main(argv):
    if len(argv) == 3 and argv[1] in ("read-skn", "read-ske"):
        with open(argv[2], "rb") as f:
            data = f.read()
        try:
            lines = read_skin(data) if argv[1] == "read-skn" else read_skeleton(data)
        except ValueError as e:
            print(e)
            return 1
        print("\n".join(lines))
        return 0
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
