#!/usr/bin/python3
"""Writes light-sample files and standard mesh files, from the formats alone.

Little-endian, floats IEEE single.
  ".samples": u32 width, u32 height, then width x height samples of six f32 (position x, y, z,
              normal x, y, z); a sample at position (0, 0, 0) is empty.
  ".sm":      u32 version (8, 9, 10), u32 minor, 3 f32 box minimum, 3 f32 box maximum,
              [version 10: u8 lightmapped], u32 collider count, per collider u32 present
              (and, when not 0, u32 class id and the collider's data),
              level section: u32 level count, per level u32 block count b, b block headers
              (string material = i32 length + bytes, 12 bytes, i32 value, u32 w0, w1, w2, w3,
              u32 flags), then b bodies (w1 x w2 vertex bytes, w3 x 2 index bytes);
              [versions 9 and 10: u32 has shadow levels (and u32 count), u32 has portal mesh]

usage:
  mesh_files.py samples PATH W H [EMPTY...]   W x H samples; sample i lies at (i+1, 2(i+1), 3(i+1))
                                              with normal (0, 1, 0), except the EMPTY indexes;
                                              nan:I gives sample I a NaN normal y, inf:I a
                                              position x of -infinity
  mesh_files.py header PATH W H COUNT         the header W, H followed by COUNT filled samples
  mesh_files.py raw PATH HEX                  the bytes HEX
  mesh_files.py lods PATH                     a level section of two levels (two blocks, then
                                              one); prints its length in bytes
  mesh_files.py badlods KIND PATH             a level section with a fault: blocks10000,
                                              wide (w1 x w2 past 32 bits), longname (a material
                                              name longer than the bytes left), cut (a body cut
                                              short)
  mesh_files.py sm PATH VERSION               a mesh file without colliders whose level section
                                              is the one of "lods" and whose version 9 and 10
                                              words say no shadow levels and no portal mesh
  mesh_files.py hut PATH VERSION [OPTION...]  the hut: box (-1, 0, -1)..(1, 2, 1); its one collider
                                              a simple collision mesh (version 5) of the box's 8
                                              corners and 12 outward faces, material 4; a doorway
                                              portal (portal mesh version 4) in its wall z = 1.
                                              Options: lods=N (N copies of the "lods" levels' first
                                              level), lightmapped (version 10), noportal,
                                              twocolliders (a second, empty collider slot),
                                              shadows=N (N shadow levels, versions 9 and 10)
  mesh_files.py box PATH HX HY HZ MATERIAL
                                              the box -H..H: one simple collision mesh of its 8
                                              corners and 12 outward faces of the material (it
                                              is also every vertex's material); no levels,
                                              shadows or portal mesh (version 9)
  mesh_files.py triangle PATH                 a version 9 mesh whose one collider is a simple
                                              collision mesh of the one triangle (0, 0, 0),
                                              (1.5, 0, 0), (0, 2, -3.25), material 4; no levels,
                                              shadows or portal mesh
  mesh_files.py badhut KIND PATH              the version 9 hut with one fault: version7,
                                              colliders (count past the file), classid (an unknown
                                              collider class), portalclassid, collider (the
                                              collider's own block broken), blocks10000, wide
                                              (w1 x w2 past 32 bits), shadows (10000 shadow
                                              levels), nanbox (a NaN in the header's box),
                                              infvertex (the collider's first vertex at x
                                              infinity), cutN (the hut cut to N bytes)
The collision blocks are written as tools/testtools/collision_mesh.py lays them out.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import collision_mesh  # noqa: E402


def u32(v):
    return struct.pack("<I", v)


def f32(v):
    return struct.pack("<f", v)


def text(s):
    b = s.encode()
    return struct.pack("<i", len(b)) + b


def block_header(material, w1, w2, w3, value=7, flags=0):
    return text(material) + bytes(range(12)) + struct.pack("<i", value) + u32(0) + u32(w1) + u32(w2) + u32(w3) + u32(flags)


def level(blocks):
    """blocks: list of (material, w1, w2, w3); bodies filled with a counting pattern."""
    out = u32(len(blocks))
    for material, w1, w2, w3 in blocks:
        out += block_header(material, w1, w2, w3)
    for _, w1, w2, w3 in blocks:
        out += bytes((i * 7) & 0xFF for i in range(w1 * w2))
        out += b"".join(struct.pack("<H", i) for i in range(w3))
    return out


def lod_section():
    return u32(2) + level([("mat/a", 32, 3, 3), ("mat/b", 32, 4, 6)]) + level([("mat/c", 32, 2, 3)])


CID_SIMPLE = 0xEB97C2FA
CID_PORTAL = 0x99C3C2FC


def hut_box():
    """The 8 corners and 12 faces of the box (-1, 0, -1)..(1, 2, 1), every face facing out."""
    return box_faces((-1.0, 0.0, -1.0), (1.0, 2.0, 1.0), 4)


def box_faces(low, high, material):
    """The 8 corners and 12 outward faces of the box low..high, every face of the material."""
    corners = [(x, y, z) for x in (low[0], high[0]) for y in (low[1], high[1]) for z in (low[2], high[2])]
    index = {c: i for i, c in enumerate(corners)}
    sides = []
    for axis in range(3):
        for value in (low[axis], high[axis]):
            on = [c for c in corners if c[axis] == value]
            centre = [sum(c[k] for c in on) / 4 for k in range(3)]
            # Order the face's corners around its centre.
            u, v = [k for k in range(3) if k != axis]
            on.sort(key=lambda c: math.atan2(c[v] - centre[v], c[u] - centre[u]))
            sides.append((axis, value, [index[c] for c in on]))
    faces = []
    for axis, value, quad in sides:
        for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
            a, b, c = (corners[i] for i in tri)
            n = collision_mesh.tree_normal(a, b, c)
            outward = value - (low[axis] + high[axis]) / 2
            if n[axis] * outward < 0:
                tri = (tri[0], tri[2], tri[1])
            faces.append((tri, material))
    return corners, faces


def simple_block(vertices, faces, material=4):
    tree, _ = collision_mesh.leaf_tree(vertices, faces)
    out = u32(5)
    out += collision_mesh.block("<3fHH", [(*v, material, 0) for v in vertices])
    out += collision_mesh.block("<4H", [(*c, m) for c, m in faces])
    return out + tree


def doorway_block():
    door = [(-0.4, 0.0, 1.0), (-0.4, 1.6, 1.0), (0.4, 1.6, 1.0), (0.4, 0.0, 1.0)]  # front facing out
    faces = [((0, 1, 2), 0), ((0, 2, 3), 0)]
    tree, _ = collision_mesh.leaf_tree(door, faces)
    return u32(4) + u32(1) + collision_mesh.block("<3f", door) + tree


def hut(version, options=(), fault=None):
    opts = dict(o.split("=", 1) if "=" in o else (o, "1") for o in options)
    data = u32(version) + u32(3) + f32(-1) + f32(0) + f32(-1) + f32(1) + f32(float("nan") if fault == "nanbox" else 2)
    data += f32(1)
    if version >= 10:
        data += b"\1" if "lightmapped" in opts else b"\0"
    vertices, faces = hut_box()
    box = simple_block(vertices, faces)
    if fault == "collider":
        box = u32(5) + u32(0x7FFFFFFF)
    if fault == "infvertex":
        # the first vertex's x, after the block's version and the vertex count
        box = box[:8] + f32(float("inf")) + box[12:]
    slots = [box]
    if "twocolliders" in opts:
        slots += [None]
    data += u32(len(slots) if fault != "colliders" else 0x40000000)
    for slot in slots:
        if slot is None:
            data += u32(0)
        else:
            data += u32(1) + u32(0x12345678 if fault == "classid" else CID_SIMPLE) + slot
    lods = int(opts.get("lods", "0"))
    first = level([("mat/a", 32, 3, 3), ("mat/b", 32, 4, 6)])
    if fault == "blocks10000":
        data += u32(1) + u32(10000) + b"\0" * 64
    elif fault == "wide":
        data += u32(1) + u32(1) + block_header("m", 0x10000, 0x10001, 0) + b"\0" * 64
    else:
        data += u32(lods) + first * lods
    if version >= 9:
        shadows = int(opts.get("shadows", "0"))
        if fault == "shadows":
            shadows = 10001
        data += u32(1) + u32(shadows) if shadows else u32(0)
        if "noportal" in opts:
            data += u32(0)
        else:
            data += u32(1) + u32(0x12345678 if fault == "portalclassid" else CID_PORTAL) + doorway_block()
    return data


def box(half, material):
    """A version 9 mesh of the box -half..half: its one collider a simple collision mesh of the
    box's 8 corners and 12 outward faces of the material, no levels, shadows or portal."""
    low = tuple(-h for h in half)
    data = u32(9) + u32(3) + b"".join(f32(v) for v in low) + b"".join(f32(v) for v in half)
    vertices, faces = box_faces(low, half, material)
    data += u32(1) + u32(1) + u32(CID_SIMPLE) + simple_block(vertices, faces, material)
    return data + u32(0) + u32(0) + u32(0)


def triangle():
    """A version 9 mesh whose one collider is a simple collision mesh of one triangle."""
    vertices = [(0.0, 0.0, 0.0), (1.5, 0.0, 0.0), (0.0, 2.0, -3.25)]
    low = tuple(min(v[k] for v in vertices) for k in range(3))
    high = tuple(max(v[k] for v in vertices) for k in range(3))
    data = u32(9) + u32(3) + b"".join(f32(v) for v in low) + b"".join(f32(v) for v in high)
    data += u32(1) + u32(1) + u32(CID_SIMPLE) + simple_block(vertices, [((0, 1, 2), 4)])
    return data + u32(0) + u32(0) + u32(0)


def sample(i, empty, fault=None):
    if empty:
        return f32(0) * 6
    n = float(i + 1)
    x = float("-inf") if fault == "inf" else n
    ny = float("nan") if fault == "nan" else 1
    return f32(x) + f32(2 * n) + f32(3 * n) + f32(0) + f32(ny) + f32(0)


def main(argv):
    kind = argv[1]
    if kind == "samples":
        path, w, h = argv[2], int(argv[3]), int(argv[4])
        empty = {int(x) for x in argv[5:] if ":" not in x}
        faults = {int(x.split(":")[1]): x.split(":")[0] for x in argv[5:] if ":" in x}
        data = u32(w) + u32(h) + b"".join(sample(i, i in empty, faults.get(i)) for i in range(w * h))
    elif kind == "header":
        path, w, h, count = argv[2], int(argv[3]), int(argv[4]), int(argv[5])
        data = u32(w) + u32(h) + b"".join(sample(i, False) for i in range(count))
    elif kind == "raw":
        path, data = argv[2], bytes.fromhex(argv[3])
    elif kind == "lods":
        path = argv[2]
        data = lod_section()
        print(len(data))
    elif kind == "badlods":
        fault, path = argv[2], argv[3]
        if fault == "blocks10000":
            data = u32(1) + u32(10000) + b"\0" * 64
        elif fault == "wide":
            data = u32(1) + u32(1) + block_header("m", 0x10000, 0x10001, 0) + b"\0" * 64
        elif fault == "longname":
            data = u32(1) + u32(1) + struct.pack("<i", 500000) + b"abc"
        elif fault == "cut":
            data = lod_section()[:-5]
        else:
            raise SystemExit("unknown fault " + fault)
    elif kind == "sm":
        path, version = argv[2], int(argv[3])
        data = u32(version) + u32(1) + f32(-1) + f32(-2) + f32(-3) + f32(1) + f32(2) + f32(3)
        if version >= 10:
            data += b"\0"
        data += u32(0) + lod_section()
        if version >= 9:
            data += u32(0) + u32(0)
    elif kind == "hut":
        path, version = argv[2], int(argv[3])
        data = hut(version, argv[4:])
    elif kind == "box":
        path = argv[2]
        data = box(tuple(float(v) for v in argv[3:6]), int(argv[6]))
    elif kind == "triangle":
        path = argv[2]
        data = triangle()
    elif kind == "badhut":
        fault, path = argv[2], argv[3]
        if fault == "version7":
            data = hut(9)
            data = u32(7) + data[4:]
        elif fault.startswith("cut"):
            data = hut(9)[:int(fault[3:])]
        elif fault in ("colliders", "classid", "portalclassid", "collider", "blocks10000", "wide", "shadows",
                       "nanbox", "infvertex"):
            data = hut(9, (), fault)
        else:
            raise SystemExit("unknown fault " + fault)
    else:
        raise SystemExit(__doc__)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
