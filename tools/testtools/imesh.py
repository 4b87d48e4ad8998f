#!/usr/bin/python3
"""Writes and reads IMESH records, IMESH group files and MRM streams.

All values are little-endian; floats are IEEE single precision.

IMESH record: name (256 bytes), then vertex, face, material, texture-coordinate, normal and strip
counts and the flags (32-bit each). Flags: 0x01 face attributes, 0x02 strip layers, 0x04/0x08/0x10/
0x20 extra blocks 1/2/3/4. Then the 12-byte headers (count, element size, 4 reserved bytes) of the
present extra blocks in the order 1, 3, 2, 4; the data of block 1; vertices (3 floats); faces
(3 int32); materials (824 bytes, the 32-bit word at byte 308 non-zero when strips of the material
carry a second layer); texture coordinates (2 floats); normals (3 floats); face attributes if
flagged (material, reserved, 3 texture-coordinate and 3 normal indexes, int32 each); the data of
blocks 3, 2 and 4; every strip (count n, n int32 indexes); and, if flagged and a material table is
at hand, every strip's layer (material, n int32, and n more int32 if its material asks for them).

Version block: "IMESH 1.0" padded with blanks to 30 characters, a zero byte and one free byte.
Group file: version block, mesh count, material count, the shared materials, then the records,
each written with material count 0 and its strip layers tested against the shared materials.
MRM stream: "MRM 1.0" padded to 31 characters and a zero byte, update count N, a second header
value, N records of 16 bytes (8 free bytes, face delta, normal delta, texture-coordinate delta,
face-update count: 16-bit each), the total face-update count T and T face updates of 16 bytes
(face, kind, value when removing, value when adding: int32 each); then an IMESH version block
and one IMESH record.

A mesh in JSON: name, vertices [[x,y,z]], faces [[a,b,c]], materials [{"second_layer": w,
"seed": s}] (bytes (s + i) & 255, then the word at 308), texcoords [[u,v]], normals [[x,y,z]],
face_attributes [[material, reserved, t0, t1, t2, n0, n1, n2]], extras {"1".."4": {"count",
"size", "data": hex}}, strips [[indexes]], strip_layers [{"material", "layer1", "layer2"}],
extra_flags (or-ed into the flags), name_hex (all 256 name bytes, in place of name), counts {field: value written in place of the real count}.
Materials read back are given as {"second_layer": w, "hex": bytes}.

usage: imesh.py write-mesh|write-group|write-mrm OUTPUT < description.json
       imesh.py read-mesh|read-group|read-mrm INPUT     (JSON on standard output)
       imesh.py rewrite-group|rewrite-mrm INPUT OUTPUT  (read and write again)
"""
import json
import struct
import sys

MATERIAL_SIZE = 824
SECOND_LAYER_OFFSET = 308
EXTRA_FILE_ORDER = [("1", 0x04), ("3", 0x10), ("2", 0x08), ("4", 0x20)]
COUNT_FIELDS = ["vertices", "faces", "materials", "texcoords", "normals", "strips"]


def version_block(text, width, tail):
    return text.encode().ljust(width, b" ") + tail


IMESH_VERSION = version_block("IMESH 1.0", 30, b"\0\0")
MRM_VERSION = version_block("MRM 1.0", 31, b"\0")


def material_bytes(m):
    if "hex" in m:
        data = bytearray(bytes.fromhex(m["hex"]))
    else:
        data = bytearray((m.get("seed", 0) + i) & 0xFF for i in range(MATERIAL_SIZE))
    struct.pack_into("<I", data, SECOND_LAYER_OFFSET, m.get("second_layer", 0))
    return bytes(data)


def second_layer(material):
    return struct.unpack_from("<I", material, SECOND_LAYER_OFFSET)[0] != 0


def mesh_flags(mesh):
    flags = mesh.get("extra_flags", 0)
    if "face_attributes" in mesh:
        flags |= 0x01
    if "strip_layers" in mesh:
        flags |= 0x02
    for key, flag in EXTRA_FILE_ORDER:
        if key in mesh.get("extras", {}):
            flags |= flag
    return flags


def write_mesh(mesh, table):
    """One IMESH record; table is the list of material byte strings strip layers are tested against."""
    own = [material_bytes(m) for m in mesh.get("materials", [])]
    if table is None:
        table = own
    flags = mesh_flags(mesh)
    real = {"vertices": len(mesh.get("vertices", [])), "faces": len(mesh.get("faces", [])),
            "materials": len(own), "texcoords": len(mesh.get("texcoords", [])),
            "normals": len(mesh.get("normals", [])), "strips": len(mesh.get("strips", []))}
    real.update(mesh.get("counts", {}))
    if "name_hex" in mesh:
        out = bytearray(bytes.fromhex(mesh["name_hex"]))
    else:
        out = bytearray(mesh.get("name", "").encode().ljust(256, b"\0")[:256])
    out += struct.pack("<7I", *[real[f] for f in COUNT_FIELDS], flags)
    extras = mesh.get("extras", {})
    for key, flag in EXTRA_FILE_ORDER:
        if flags & flag and key in extras:
            out += struct.pack("<iiI", extras[key]["count"], extras[key]["size"], 0)
    data = {k: bytes.fromhex(v.get("data", "")) for k, v in extras.items()}
    out += data.get("1", b"")
    for v in mesh.get("vertices", []):
        out += struct.pack("<3f", *v)
    for f in mesh.get("faces", []):
        out += struct.pack("<3i", *f)
    for m in own:
        out += m
    for t in mesh.get("texcoords", []):
        out += struct.pack("<2f", *t)
    for n in mesh.get("normals", []):
        out += struct.pack("<3f", *n)
    for a in mesh.get("face_attributes", []):
        out += struct.pack("<8i", *a)
    for key in ("3", "2", "4"):
        out += data.get(key, b"")
    for s in mesh.get("strips", []):
        out += struct.pack("<I", len(s)) + struct.pack("<%di" % len(s), *s)
    if flags & 0x02 and table:
        for layer in mesh.get("strip_layers", []):
            out += struct.pack("<I", layer["material"])
            out += struct.pack("<%di" % len(layer["layer1"]), *layer["layer1"])
            if second_layer(table[layer["material"]]):
                out += struct.pack("<%di" % len(layer["layer2"]), *layer["layer2"])
    return bytes(out)


class Cursor:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise ValueError("data ends at %d, %d bytes wanted" % (len(self.data), self.at + n))
        part = self.data[self.at:self.at + n]
        self.at += n
        return part

    def unpack(self, fmt):
        return list(struct.unpack("<" + fmt, self.take(struct.calcsize("<" + fmt))))


def read_mesh(cur, table):
    name = cur.take(256)
    mesh = {"name": name.split(b"\0")[0].decode("latin-1"), "name_hex": name.hex()}
    counts = dict(zip(COUNT_FIELDS, cur.unpack("6I")))
    flags = cur.unpack("I")[0]
    headers = {}
    for key, flag in EXTRA_FILE_ORDER:
        if flags & flag:
            count, size, _ = cur.unpack("iiI")
            headers[key] = {"count": count, "size": size}
    extras = {}

    def extra(key):
        if key in headers:
            h = headers[key]
            extras[key] = dict(h, data=cur.take(h["count"] * h["size"]).hex())

    extra("1")
    mesh["vertices"] = [cur.unpack("3f") for _ in range(counts["vertices"])]
    mesh["faces"] = [cur.unpack("3i") for _ in range(counts["faces"])]
    own = [cur.take(MATERIAL_SIZE) for _ in range(counts["materials"])]
    mesh["materials"] = [{"second_layer": struct.unpack_from("<I", m, SECOND_LAYER_OFFSET)[0], "hex": m.hex()}
                         for m in own]
    mesh["texcoords"] = [cur.unpack("2f") for _ in range(counts["texcoords"])]
    mesh["normals"] = [cur.unpack("3f") for _ in range(counts["normals"])]
    if flags & 0x01:
        mesh["face_attributes"] = [cur.unpack("8i") for _ in range(counts["faces"])]
    for key in ("3", "2", "4"):
        extra(key)
    if extras:
        mesh["extras"] = extras
    strips = []
    for _ in range(counts["strips"]):
        n = cur.unpack("I")[0]
        strips.append(cur.unpack("%di" % n))
    mesh["strips"] = strips
    if table is None:
        table = own
    if flags & 0x02 and table:
        layers = []
        for s in strips:
            material = cur.unpack("I")[0]
            layer = {"material": material, "layer1": cur.unpack("%di" % len(s))}
            if second_layer(table[material]):
                layer["layer2"] = cur.unpack("%di" % len(s))
            layers.append(layer)
        mesh["strip_layers"] = layers
    known = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20
    if flags & ~known:
        mesh["extra_flags"] = flags & ~known
    if flags & 0x02 and "strip_layers" not in mesh:
        mesh["extra_flags"] = mesh.get("extra_flags", 0) | 0x02
    return mesh


def write_group(desc):
    shared = [material_bytes(m) for m in desc.get("materials", [])]
    out = bytearray(IMESH_VERSION)
    out += struct.pack("<II", len(desc["meshes"]), len(shared))
    for m in shared:
        out += m
    for mesh in desc["meshes"]:
        out += write_mesh(dict(mesh, materials=[]), shared)
    return bytes(out)


def read_group(data):
    cur = Cursor(data)
    if cur.take(32)[:31].split(b"\0")[0] not in (b"IMESH 1.0".ljust(30), b"IMESH 0.4".ljust(30)):
        raise ValueError("not an IMESH group")
    meshes, materials = cur.unpack("II")
    shared = [cur.take(MATERIAL_SIZE) for _ in range(materials)]
    desc = {"materials": [{"second_layer": struct.unpack_from("<I", m, SECOND_LAYER_OFFSET)[0], "hex": m.hex()}
                          for m in shared],
            "meshes": [read_mesh(cur, shared) for _ in range(meshes)]}
    for mesh in desc["meshes"]:
        del mesh["materials"]
    if cur.at != len(data):
        raise ValueError("%d bytes left over" % (len(data) - cur.at))
    return desc


def write_mrm(desc):
    updates = desc.get("updates", [])
    out = bytearray(bytes.fromhex(desc["version_hex"]) if "version_hex" in desc else MRM_VERSION)
    out += struct.pack("<II", desc.get("update_count", len(updates)), desc.get("header2", 0))
    total = 0
    for u in updates:
        fus = u.get("face_updates", [])
        out += bytes.fromhex(u.get("reserved", "00" * 8))
        out += struct.pack("<4H", u.get("face_delta", 0), u.get("normal_delta", 0), u.get("texcoord_delta", 0),
                           u.get("face_update_count", len(fus)))
        total += len(fus)
    out += struct.pack("<I", desc.get("total", total))
    for u in updates:
        for fu in u.get("face_updates", []):
            out += struct.pack("<4i", *fu)
    out += bytes.fromhex(desc["imesh_version_hex"]) if "imesh_version_hex" in desc else IMESH_VERSION
    out += write_mesh(desc["mesh"], None)
    return bytes(out)


def read_mrm(data):
    cur = Cursor(data)
    if cur.take(32) not in (MRM_VERSION, version_block("MRM 0.7", 31, b"\0")):
        raise ValueError("not an MRM table")
    n, header2 = cur.unpack("II")
    records = []
    for _ in range(n):
        reserved = cur.take(8).hex()
        fd, nd, td, count = cur.unpack("4H")
        records.append({"reserved": reserved, "face_delta": fd, "normal_delta": nd, "texcoord_delta": td,
                        "count": count})
    total = cur.unpack("I")[0]
    if total != sum(r["count"] for r in records):
        raise ValueError("face-update total does not match")
    for r in records:
        r["face_updates"] = [cur.unpack("4i") for _ in range(r.pop("count"))]
    cur.take(32)
    desc = {"header2": header2, "updates": records, "mesh": read_mesh(cur, None)}
    if cur.at != len(data):
        raise ValueError("%d bytes left over" % (len(data) - cur.at))
    return desc


def main():
    command = sys.argv[1]
    if command.startswith("write-"):
        desc = json.load(sys.stdin)
        kind = command[6:]
        data = {"mesh": lambda d: write_mesh(d, None), "group": write_group, "mrm": write_mrm}[kind](desc)
        with open(sys.argv[2], "wb") as f:
            f.write(data)
        return
    with open(sys.argv[2], "rb") as f:
        data = f.read()
    if command == "read-mesh":
        json.dump(read_mesh(Cursor(data), None), sys.stdout)
    elif command == "read-group":
        json.dump(read_group(data), sys.stdout)
    elif command == "read-mrm":
        json.dump(read_mrm(data), sys.stdout)
    elif command in ("rewrite-group", "rewrite-mrm"):
        kind = command[8:]
        desc = read_group(data) if kind == "group" else read_mrm(data)
        out = write_group(desc) if kind == "group" else write_mrm(desc)
        with open(sys.argv[3], "wb") as f:
            f.write(out)
    else:
        raise SystemExit("unknown command " + command)


if __name__ == "__main__":
    main()
