#!/usr/bin/python3
"""Writes and reads the stream form of a BSP tree over collision faces, from the format alone.

Stream form (little-endian, unpadded; counts and indexes u32, floats IEEE single):
  face reference count, node count (nodes below the root), face count F
  F faces of 32 bytes: normal x y z (f32), query stamp (u32), vertex 0 1 2 (i32), material (i32)
  the root node, then its children depth first; a node is
    plane point x y z (f32), plane normal x y z (f32), face count c (u32), c face indexes (u32),
    has front child (u8 0/1), front child node if present, has back child (u8), back child node

usage:
  bsp.py write PATH    writes a small tree of 4 faces (a root split on y = 0, a front leaf of faces
                       0 1 2, a back leaf of faces 2 3) and prints its description
  bsp.py read PATH     prints the description of a stored tree; trailing bytes are an error
Description, one item a line:
  counts R N F
  face I NX NY NZ STAMP V0 V1 V2 MATERIAL
  split DEPTH PX PY PZ NX NY NZ    (a node without faces)
  leaf DEPTH C I0 I1 ...           (a node with faces)
  front DEPTH / back DEPTH         before a present child of the node at DEPTH
Floats are printed with %.9g of their single-precision value.
"""
import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def fmt(x):
    return "%.9g" % f32(x)


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, form):
        size = struct.calcsize(form)
        if self.pos + size > len(self.data):
            raise ValueError("stream ends at byte %d" % self.pos)
        values = struct.unpack_from(form, self.data, self.pos)
        self.pos += size
        return values


def describe_node(reader, depth, face_count, lines, totals):
    plane = reader.take("<6f")
    (count,) = reader.take("<I")
    indexes = reader.take("<%dI" % count) if count else ()
    for i in indexes:
        if i >= face_count:
            raise ValueError("face index %d out of range" % i)
    totals["refs"] += count
    if count:
        lines.append("leaf %d %d %s" % (depth, count, " ".join(str(i) for i in indexes)))
    else:
        lines.append("split %d %s" % (depth, " ".join(fmt(v) for v in plane)))
    for side in ("front", "back"):
        (present,) = reader.take("<B")
        if present not in (0, 1):
            raise ValueError("child flag %d" % present)
        if present:
            totals["nodes"] += 1
            lines.append("%s %d" % (side, depth))
            describe_node(reader, depth + 1, face_count, lines, totals)


def describe(data):
    reader = Reader(data)
    refs, nodes, faces = reader.take("<3I")
    lines = ["counts %d %d %d" % (refs, nodes, faces)]
    for i in range(faces):
        nx, ny, nz, stamp, v0, v1, v2, material = reader.take("<3fI4i")
        lines.append("face %d %s %s %s %d %d %d %d %d" % (i, fmt(nx), fmt(ny), fmt(nz), stamp, v0, v1, v2, material))
    totals = {"refs": 0, "nodes": 0}
    describe_node(reader, 0, faces, lines, totals)
    if totals["nodes"] != nodes:
        raise ValueError("%d nodes below the root, count says %d" % (totals["nodes"], nodes))
    if totals["refs"] > refs:
        raise ValueError("more references than the count")
    if reader.pos != len(data):
        raise ValueError("%d bytes after the tree" % (len(data) - reader.pos))
    return lines


def node_bytes(point, normal, indexes, front=None, back=None):
    out = struct.pack("<6fI", *point, *normal, len(indexes))
    out += b"".join(struct.pack("<I", i) for i in indexes)
    for child in (front, back):
        out += struct.pack("<B", 1 if child is not None else 0)
        if child is not None:
            out += child
    return out


def small_tree():
    # Faces facing -y, +y, -x (spanning y = 0) and +z; stamps as a saved tree may carry them.
    faces = [
        ((0.0, -1.0, 0.0), 0, (0, 1, 2), 7),
        ((0.0, 1.0, 0.0), 3, (1, 2, 3), 90),
        ((-1.0, 0.0, 0.0), 0, (2, 3, 4), 0),
        ((0.0, 0.0, 1.0), 12, (3, 4, 5), -1),
    ]
    front = node_bytes((0, 0, 0), (0, 0, 0), [0, 1, 2])
    back = node_bytes((0, 0, 0), (0, 0, 0), [2, 3])
    root = node_bytes((0.0, 0.0, 0.0), (0.0, 1.0, 0.0), [], front, back)
    # The reference count holds the root's first list of 4 besides the leaves' 5.
    data = struct.pack("<3I", 9, 2, len(faces))
    for normal, stamp, vertices, material in faces:
        data += struct.pack("<3fI4i", *normal, stamp, *vertices, material)
    return data + root


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("write", "read"):
        sys.stderr.write(__doc__)
        return 2
    path = sys.argv[2]
    if sys.argv[1] == "write":
        data = small_tree()
        with open(path, "wb") as f:
            f.write(data)
    else:
        with open(path, "rb") as f:
            data = f.read()
    try:
        lines = describe(data)
    except ValueError as e:
        sys.stderr.write("bad tree: %s\n" % e)
        return 1
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
