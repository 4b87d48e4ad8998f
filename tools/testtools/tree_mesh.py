#!/usr/bin/python3
"""Writes and reads tree mesh ".tm" files, working from the file format alone.

All values little-endian, floats IEEE single:
  u32 version (3), u32 reserved (written 0), u32 billboard angle count,
  bounding box (min 3 f32, max 3 f32), lighting box (min, max),
  four block lists: u32 count, then per block u32 value1, u32 value2, u32 name length, the name,
  u32 collider class id (0: none), then when not 0 the collider's own stored form,
  u32 vertex count n, n vertices of 44 bytes (position 3 f32, normal 3 f32, u32 diffuse colour,
  two texture pairs 2 f32 each), u32 index count m, m u16 indexes.
The test collider's stored form (the tests register it under the collision mesh classes):
  u32 point count p, p points of 3 f32.

usage:
  tree_mesh.py write PATH [KEY=VALUE ...]   writes the sample tree; prints its summary
  tree_mesh.py read PATH                    prints the summary of a file
  tree_mesh.py seeds FOLDER ID TESTID       writes the fuzz seeds (ID: a registered class that
                                            is no collision mesh, TESTID: the test collider)
Keys of write: angles=N (default 8), collider=ID (class id, with the test collider's form; default 0), version=N,
  blocks=N (the first list's count as written), namelen=N (the first name's length as written),
  vertices=N, indexes=N (the counts as written), badindex=1 (the last index equals the vertex
  count), cutcollider=1 (the file ends inside the collider's points), nan=box (the bounding
  box's max y is NaN), nan=lighting (the lighting box's min x is -infinity), nan=vertex (vertex 2's
  normal z is NaN), nan=tex (vertex 3's second texture u is infinity).
The summary: one line per field: "version V", "angles A", "box ...", "lighting ...",
"blocks L: v1 v2 name, ..." per list, "collider ID [points]", "vertices N | vertex | ...",
"indexes i i i ...". Numbers are printed with repr of the stored single-precision value.
"""
import struct
import sys


SAMPLE = {
    "angles": 8,
    "box": ((-2.0, 0.0, -1.0), (1.0, 10.0, 3.0)),
    "lighting": ((-1.5, 0.5, -1.0), (1.0, 8.0, 2.5)),
    "blocks": [[(1, 2, "trunk_bark"), (3, 4, "trunk_knots")], [(5, 6, "leaves_a")], [], [(7, 8, "")]],
    "points": [(0.0, 0.0, 0.0), (0.5, 9.0, -0.25), (-1.0, 4.0, 2.0)],
    "vertices": [((float(i), 0.5 * i, -float(i)), (0.0, 1.0, 0.0), 0xFF102030 + i, (0.25 * i, 0.5), (0.75, 0.125 * i))
                 for i in range(4)],
    "indexes": [0, 1, 2, 2, 1, 3],
}


def pack_tree(opts):
    version = int(opts.get("version", 3))
    collider = int(opts.get("collider", "0"), 0)
    out = bytearray(struct.pack("<III", version, 0, int(opts.get("angles", SAMPLE["angles"]))))
    nan = opts.get("nan")
    for name in ("box", "lighting"):
        corners = list(SAMPLE[name][0]) + list(SAMPLE[name][1])
        if nan == name:
            corners[4 if name == "box" else 0] = float("nan") if name == "box" else float("-inf")
        out += struct.pack("<6f", *corners)
    for n, blocks in enumerate(SAMPLE["blocks"]):
        count = int(opts["blocks"]) if n == 0 and "blocks" in opts else len(blocks)
        out += struct.pack("<I", count)
        for k, (v1, v2, name) in enumerate(blocks):
            length = int(opts["namelen"]) if n == 0 and k == 0 and "namelen" in opts else len(name)
            out += struct.pack("<III", v1, v2, length) + name.encode()
    out += struct.pack("<I", collider)
    if collider != 0:
        out += struct.pack("<I", len(SAMPLE["points"]))
        points = b"".join(struct.pack("<3f", *p) for p in SAMPLE["points"])
        if opts.get("cutcollider") == "1":
            return bytes(out + points[:len(points) // 2])
        out += points
    vertices = SAMPLE["vertices"]
    out += struct.pack("<I", int(opts.get("vertices", len(vertices))))
    for k, (pos, normal, diffuse, t0, t1) in enumerate(vertices):
        if nan == "vertex" and k == 2:
            normal = (normal[0], normal[1], float("nan"))
        if nan == "tex" and k == 3:
            t1 = (float("inf"), t1[1])
        out += struct.pack("<6fI4f", *pos, *normal, diffuse, *t0, *t1)
    indexes = list(SAMPLE["indexes"])
    if opts.get("badindex") == "1":
        indexes[-1] = len(vertices)
    out += struct.pack("<I", int(opts.get("indexes", len(indexes))))
    out += b"".join(struct.pack("<H", i) for i in indexes)
    return bytes(out)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("file ends at byte %d, %d more wanted" % (len(self.data), n))
        piece = self.data[self.at:self.at + n]
        self.at += n
        return piece

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def floats(self, n):
        return struct.unpack("<%df" % n, self.take(4 * n))


def fmt(values):
    return " ".join(repr(v) for v in values)


def summary(data):
    r = Reader(data)
    lines = ["version %d" % r.u32()]
    r.u32()
    lines.append("angles %d" % r.u32())
    lines.append("box " + fmt(r.floats(6)))
    lines.append("lighting " + fmt(r.floats(6)))
    for n in range(4):
        blocks = []
        for _ in range(r.u32()):
            v1, v2, length = r.u32(), r.u32(), r.u32()
            blocks.append("%d %d %s" % (v1, v2, r.take(length).decode()))
        lines.append("blocks %d: %s" % (n, ", ".join(blocks)))
    collider = r.u32()
    if collider != 0:
        points = [fmt(r.floats(3)) for _ in range(r.u32())]
        lines.append("collider %d %s" % (collider, " | ".join(points)))
    else:
        lines.append("collider 0")
    count = r.u32()
    vertices = [struct.unpack("<6fI4f", r.take(44)) for _ in range(count)]
    lines.append("vertices %d%s" % (count, "".join(" | " + fmt(v) for v in vertices)))
    m = r.u32()
    indexes = struct.unpack("<%dH" % m, r.take(2 * m))
    lines.append("indexes " + " ".join(str(i) for i in indexes))
    if r.at != len(data):
        raise ValueError("%d bytes after the indexes" % (len(data) - r.at))
    return "\n".join(lines) + "\n"


def write(path, opts):
    data = pack_tree(opts)
    with open(path, "wb") as f:
        f.write(data)
    return data


def main(argv):
    if len(argv) >= 2 and argv[0] == "write":
        opts = dict(a.split("=", 1) for a in argv[2:])
        data = write(argv[1], opts)
        try:
            sys.stdout.write(summary(data))
        except ValueError:
            pass  # a hostile file has no summary
        return 0
    if len(argv) == 2 and argv[0] == "read":
        with open(argv[1], "rb") as f:
            sys.stdout.write(summary(f.read()))
        return 0
    if len(argv) == 4 and argv[0] == "seeds":
        folder, other, test = argv[1], argv[2], argv[3]
        seeds = {
            "plain": {},
            "test_collider": {"collider": test},
            "other_class": {"collider": other},
            "unknown_class": {"collider": "0x13572468"},
            "version2": {"version": "2"},
            "block_count_2_32": {"blocks": "4294967295"},
            "name_past_file": {"namelen": "100000"},
            "vertices_past_file": {"vertices": "1000000"},
            "indexes_past_file": {"indexes": "1000000"},
            "index_equal_vertex_count": {"badindex": "1"},
            "cut_in_collider": {"collider": test, "cutcollider": "1"},
            "nan_vertex": {"collider": test, "nan": "vertex"},
        }
        for name, opts in seeds.items():
            write("%s/%s" % (folder, name), opts)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
