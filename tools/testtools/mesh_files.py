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
                                              with normal (0, 1, 0), except the EMPTY indexes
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
"""
import struct
import sys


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


def sample(i, empty):
    if empty:
        return f32(0) * 6
    n = float(i + 1)
    return f32(n) + f32(2 * n) + f32(3 * n) + f32(0) + f32(1) + f32(0)


def main(argv):
    kind = argv[1]
    if kind == "samples":
        path, w, h = argv[2], int(argv[3]), int(argv[4])
        empty = {int(x) for x in argv[5:]}
        data = u32(w) + u32(h) + b"".join(sample(i, i in empty) for i in range(w * h))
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
    else:
        raise SystemExit(__doc__)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
