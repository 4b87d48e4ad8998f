#!/usr/bin/python3
"""Writes and reads the stored blocks of the collision meshes, from the formats alone.

Little-endian, floats IEEE single, "block" = u32 count then the elements.
  BSP tree:  u32 face-reference count, u32 node count (below the root), u32 face count F,
             F faces (3 f32 normal, u32 stamp, 3 i32 corners, i32 material), then the root node:
             3 f32 plane point, 3 f32 plane normal, u32 c, c u32 face indexes, u8 has-front,
             [front node], u8 has-back, [back node]
  simple:    u32 version 5, block of vertices (3 f32, u16 material, u16 reserved),
             block of faces (3 u16 corners, u16 material), BSP tree
  portal:    u32 version (1..4), u32 polygon count, per polygon a block of corners (3 f32),
             BSP tree for versions 2 to 4 (faces fanned from each polygon's first corner,
             corners numbered over all polygons, material = polygon index)
  grid:      u32 version 2, 2 f32 grid min (x, z), 2 f32 grid max, u32 N, block u32 cell starts,
             block u16 cell leaves, block vertices (3 f32), block u32 triangle vertices,
             block normals (3 f32), block u32 triangle normals, block u8 materials,
             block face normals (3 f32), u32 leaf count, leaves: 2 f32 min, 2 f32 max,
             f32 cells per unit, u32 n, u8 short lists, block u32 cell starts,
             block u16 triangles, block u32 triangles

usage:
  collision_mesh.py simple PATH            a small room; prints the queries and their answers
  collision_mesh.py portal VERSION PATH    two parallel portals (version 1, 2, 3 or 4)
  collision_mesh.py grid SIDE LEAVES PATH  a rolling height field of SIDE x SIDE quads over a
                                           LEAVES x LEAVES top grid; prints queries and answers
  collision_mesh.py copy KIND IN OUT       parses a block of KIND (simple, portal, grid) and
                                           writes it again; prints its counts
Query lines: "query SX SY SZ MX MY MZ" then "hit MATERIAL PX PY PZ" (the crossing nearest the
start) or "miss"; for grid queries "hits COUNT MATERIAL PX PY PZ" (count of crossed faces, the
nearest one) or "hits 0". Crossings are counted from a face's front to its back only.
"""
import math
import random
import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(v):
    n = math.sqrt(dot(v, v))
    return (0.0, 0.0, 0.0) if n == 0 else (v[0] / n, v[1] / n, v[2] / n)


def tree_normal(a, b, c):
    return tuple(f32(x) for x in unit(cross(sub(c, b), sub(b, a))))


def crossing(a, b, c, normal, start, move):
    """Fraction of the segment where it crosses the triangle from its front, or None."""
    end = (start[0] + move[0], start[1] + move[1], start[2] + move[2])
    s, e = dot(sub(start, a), normal), dot(sub(end, a), normal)
    if not (s > 0 and e <= 0):
        return None
    t = s / (s - e)
    p = (start[0] + t * move[0], start[1] + t * move[1], start[2] + t * move[2])
    w = [dot(cross(sub(q1, q0), sub(p, q0)), normal) for q0, q1 in ((a, b), (b, c), (c, a))]
    if all(x >= 0 for x in w) or all(x <= 0 for x in w):
        return t, p
    return None


# ---- writing ------------------------------------------------------------------------------------

def block(form, items):
    return struct.pack("<I", len(items)) + b"".join(struct.pack(form, *i) for i in items)


def leaf_tree(vertices, faces):
    """A tree of one leaf over every face: (bytes, tree faces)."""
    tree_faces = []
    for corners, material in faces:
        a, b, c = (vertices[i] for i in corners)
        tree_faces.append((tree_normal(a, b, c), corners, material))
    data = struct.pack("<3I", len(tree_faces), 0, len(tree_faces))
    for normal, corners, material in tree_faces:
        data += struct.pack("<3fI4i", *normal, 0, *corners, material)
    data += struct.pack("<6fI", 0, 0, 0, 0, 0, 0, len(tree_faces))
    data += b"".join(struct.pack("<I", i) for i in range(len(tree_faces))) + b"\0\0"
    return data, tree_faces


def answer(vertices, tree_faces, start, move):
    best = None
    for normal, corners, material in tree_faces:
        a, b, c = (vertices[i] for i in corners)
        hit = crossing(a, b, c, normal, start, move)
        if hit and (best is None or hit[0] < best[0]):
            best = (hit[0], material, hit[1])
    return best


def quad(vertices, faces, corners, material):
    base = len(vertices)
    vertices.extend(corners)
    faces.append(((base, base + 1, base + 2), material))
    faces.append(((base, base + 2, base + 3), material))


def simple_room():
    vertices, faces = [], []
    # Corner order a, b, c so that (c - b) x (b - a) points to the front.
    quad(vertices, faces, [(0, 0, 0), (10, 0, 0), (10, 0, 10), (0, 0, 10)], 3)      # floor, up
    quad(vertices, faces, [(5, 0, 0), (5, 4, 0), (5, 4, 10), (5, 0, 10)], 7)        # wall, facing -x
    quad(vertices, faces, [(0, 2, 0), (2, 2, 0), (2, 2, 2), (0, 2, 2)], 90)         # shelf, up
    return vertices, faces


def write_simple(path):
    vertices, faces = simple_room()
    tree, tree_faces = leaf_tree(vertices, [(c, m) for c, m in faces])
    data = struct.pack("<I", 5)
    materials = [0] * len(vertices)
    for corners, material in faces:
        for i in corners:
            materials[i] = material
    data += block("<3fHH", [(*v, materials[i], 0) for i, v in enumerate(vertices)])
    data += block("<4H", [(*c, m) for c, m in faces]) + tree
    open(path, "wb").write(data)
    queries = [((8, 5, 8), (0, -10, 0)), ((2, 1, 5), (6, 0, 0)), ((1, 5, 1), (0, -10, 0)),
               ((8, -5, 8), (0, 10, 0)), ((40, 5, 40), (0, -10, 0)), ((4, 3, 1), (2, -4, 1))]
    for start, move in queries:
        print_answer(start, move, answer(vertices, tree_faces, start, move))


def print_answer(start, move, best):
    print("query %r %r %r %r %r %r" % (*start, *move))
    if best is None:
        print("miss")
    else:
        print("hit %d %.9g %.9g %.9g" % (best[1], *best[2]))


def portal_polygons():
    # Two squares across x at x = 2 and x = 6, their fronts facing -x, and a pentagon on the floor.
    square = lambda x: [(x, 0, 0), (x, 0, 4), (x, 4, 4), (x, 4, 0)]
    return [square(2), square(6), [(10, 0, 0), (12, 0, 0), (13, 0, 2), (11, 0, 3), (9, 0, 2)]]


def write_portal(version, path):
    polygons = portal_polygons()
    data = struct.pack("<II", version, len(polygons))
    for polygon in polygons:
        data += block("<3f", polygon)
    vertices, faces = [], []
    for k, polygon in enumerate(polygons):
        base = len(vertices)
        vertices.extend(polygon)
        for u in range(1, len(polygon) - 1):
            faces.append(((base, base + u, base + u + 1), k))
    tree, tree_faces = leaf_tree(vertices, faces)
    if version >= 2:
        data += tree
    open(path, "wb").write(data)
    for start, move in [((0, 1, 1), (8, 0, 0)), ((4, 1, 1), (8, 0, 0)), ((8, 1, 1), (-8, 0, 0)),
                        ((11, 3, 1), (0, -6, 0)), ((0, 9, 1), (8, 0, 0))]:
        print_answer(start, move, answer(vertices, tree_faces, start, move))


def height(x, z):
    return 3.0 * math.sin(x * 0.21) * math.cos(z * 0.17) + 0.5 * math.sin(x * 1.3 + z * 0.7)


def write_grid(side, leaves, path):
    vertices = [(float(x), f32(height(x, z)), float(z)) for x in range(side + 1) for z in range(side + 1)]
    index = lambda x, z: x * (side + 1) + z
    tri_vertices, materials, face_normals = [], [], []
    for x in range(side):
        for z in range(side):
            for corners in ((index(x, z), index(x + 1, z + 1), index(x, z + 1)),
                            (index(x, z), index(x + 1, z), index(x + 1, z + 1))):
                a, b, c = (vertices[i] for i in corners)
                tri_vertices.append(corners)
                face_normals.append(tree_normal(a, b, c))
                materials.append(len(materials) % 251)
    normals = [(0.0, 1.0, 0.0)] * len(vertices)
    tri_normals = [i for t in tri_vertices for i in t]
    extent = float(side)
    leaf_side = extent / leaves
    leaf_cells = 4
    per_unit = leaf_cells / leaf_side

    def boxes(cells_lo, cells_hi, count, lo, hi, size):
        """Cells of a count x count grid of cell size `size` from `lo` that [lo, hi] touches, one more each way."""
        first = [max(0, int((lo[k] - cells_lo[k]) / size) - 1) for k in (0, 1)]
        last = [min(count - 1, int((hi[k] - cells_lo[k]) / size) + 1) for k in (0, 1)]
        return [(x, z) for x in range(first[0], last[0] + 1) for z in range(first[1], last[1] + 1)]

    def lists(count, members):
        starts, entries = [], []
        for cell in range(count * count):
            starts.append(len(entries))
            entries.extend(sorted(members.get(cell, [])))
            entries.append(None)
        return starts, entries

    # Each triangle is listed in every leaf cell within one cell of its box (clamped to the leaf),
    # in every leaf within one leaf of it.
    members = {}
    for t, corners in enumerate(tri_vertices):
        xs = [vertices[i][0] for i in corners]
        zs = [vertices[i][2] for i in corners]
        lo, hi = (min(xs), min(zs)), (max(xs), max(zs))
        for lx, lz in boxes((0, 0), None, leaves, lo, hi, leaf_side):
            leaf_lo = (lx * leaf_side, lz * leaf_side)
            cells = members.setdefault(lx * leaves + lz, {})
            for cx, cz in boxes(leaf_lo, None, leaf_cells, lo, hi, 1 / per_unit):
                cells.setdefault(cx * leaf_cells + cz, []).append(t)
    leaf_records = []
    for lx in range(leaves):
        for lz in range(leaves):
            lo = (lx * leaf_side, lz * leaf_side)
            starts, entries = lists(leaf_cells, members.get(lx * leaves + lz, {}))
            short = (lx + lz) % 2 == 0 and len(tri_vertices) < 0xFFFF
            end = 0xFFFF if short else 0xFFFFFFFF
            entries = [end if e is None else e for e in entries]
            leaf_records.append((lo, (lo[0] + leaf_side, lo[1] + leaf_side), per_unit, leaf_cells, short, starts,
                                 entries if short else [], [] if short else entries))
    top = {}
    for lx in range(leaves):
        for lz in range(leaves):
            for cx, cz in boxes((0, 0), None, leaves, (lx * leaf_side, lz * leaf_side),
                                ((lx + 1) * leaf_side, (lz + 1) * leaf_side), leaf_side):
                top.setdefault(cx * leaves + cz, []).append(lx * leaves + lz)
    top_starts, top_entries = lists(leaves, top)
    top_entries = [0xFFFF if e is None else e for e in top_entries]

    data = struct.pack("<I2f2fI", 2, 0.0, 0.0, extent, extent, leaves)
    data += block("<I", [(s,) for s in top_starts]) + block("<H", [(e,) for e in top_entries])
    data += block("<3f", vertices) + block("<I", [(i,) for t in tri_vertices for i in t])
    data += block("<3f", normals) + block("<I", [(i,) for i in tri_normals])
    data += block("<B", [(m,) for m in materials]) + block("<3f", face_normals)
    data += struct.pack("<I", len(leaf_records))
    for lo, hi, per, n, short, starts, t16, t32 in leaf_records:
        data += struct.pack("<2f2ffIB", *lo, *hi, per, n, 1 if short else 0)
        data += block("<I", [(s,) for s in starts]) + block("<H", [(e,) for e in t16])
        data += block("<I", [(e,) for e in t32])
    open(path, "wb").write(data)

    rng = random.Random(side * 31 + leaves)
    for q in range(40 if side <= 64 else 0):
        start = (rng.uniform(1, side - 1), rng.uniform(5, 8), rng.uniform(1, side - 1))
        if q % 2 == 0:
            move = (rng.uniform(-3, 3), rng.uniform(-14, -10), rng.uniform(-3, 3))   # falling
        else:
            move = (rng.uniform(-1, 1) * 0.01, -12.0, 0.0)                           # near vertical
        hits = []
        for t, corners in enumerate(tri_vertices):
            a, b, c = (vertices[i] for i in corners)
            hit = crossing(a, b, c, face_normals[t], start, move)
            if hit:
                hits.append((hit[0], materials[t], hit[1]))
        print("query %r %r %r %r %r %r" % (*start, *move))
        if hits:
            best = min(hits)
            print("hits %d %d %.9g %.9g %.9g" % (len(hits), best[1], *best[2]))
        else:
            print("hits 0")


# ---- reading ------------------------------------------------------------------------------------

class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, form):
        size = struct.calcsize(form)
        if self.pos + size > len(self.data):
            raise ValueError("block ends at byte %d" % self.pos)
        v = struct.unpack_from(form, self.data, self.pos)
        self.pos += size
        return v

    def block(self, form):
        (n,) = self.take("<I")
        return [self.take(form) for _ in range(n)]

    def raw(self, size):
        start = self.pos
        self.take("<%ds" % size)
        return self.data[start:self.pos]


def skip_node(r):
    r.take("<6f")
    (c,) = r.take("<I")
    r.take("<%dI" % c)
    for _ in range(2):
        (present,) = r.take("<B")
        if present:
            skip_node(r)


def skip_tree(r):
    start = r.pos
    _, _, faces = r.take("<3I")
    r.take("<%ds" % (faces * 32))
    skip_node(r)
    return r.data[start:r.pos]


def copy(kind, data):
    r = Reader(data)
    if kind == "simple":
        (version,) = r.take("<I")
        vertices, faces = r.block("<3fHH"), r.block("<4H")
        tree = skip_tree(r)
        out = struct.pack("<I", version) + block("<3fHH", vertices) + block("<4H", faces) + tree
        counts = "simple %d vertices %d faces" % (len(vertices), len(faces))
    elif kind == "portal":
        version, count = r.take("<II")
        polygons = [r.block("<3f") for _ in range(count)]
        tree = skip_tree(r) if version >= 2 else b""
        out = struct.pack("<II", version, count) + b"".join(block("<3f", p) for p in polygons) + tree
        counts = "portal %d polygons %s corners" % (count, "/".join(str(len(p)) for p in polygons))
    else:
        head = r.take("<I2f2fI")
        arrays = [r.block(f) for f in ("<I", "<H", "<3f", "<I", "<3f", "<I", "<B", "<3f")]
        (leaf_count,) = r.take("<I")
        leaves = []
        for _ in range(leaf_count):
            leaf_head = r.take("<2f2ffIB")
            leaves.append((leaf_head, r.block("<I"), r.block("<H"), r.block("<I")))
        out = struct.pack("<I2f2fI", *head)
        for form, a in zip(("<I", "<H", "<3f", "<I", "<3f", "<I", "<B", "<3f"), arrays):
            out += block(form, a)
        out += struct.pack("<I", leaf_count)
        for leaf_head, starts, t16, t32 in leaves:
            out += struct.pack("<2f2ffIB", *leaf_head) + block("<I", starts) + block("<H", t16) + block("<I", t32)
        counts = "grid %d cells %d vertices %d triangles %d leaves" % (head[5], len(arrays[2]), len(arrays[7]),
                                                                      leaf_count)
    if r.pos != len(data):
        raise ValueError("%d bytes after the block" % (len(data) - r.pos))
    return out, counts


def main():
    args = sys.argv[1:]
    if args[:1] == ["simple"] and len(args) == 2:
        write_simple(args[1])
    elif args[:1] == ["portal"] and len(args) == 3:
        write_portal(int(args[1]), args[2])
    elif args[:1] == ["grid"] and len(args) == 4:
        write_grid(int(args[1]), int(args[2]), args[3])
    elif args[:1] == ["copy"] and len(args) == 4:
        out, counts = copy(args[1], open(args[2], "rb").read())
        open(args[3], "wb").write(out)
        print(counts)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
