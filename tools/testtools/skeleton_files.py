#!/usr/bin/python3
"""Writes skeleton files (".ske") and bone animation files (".anim"), working from the file formats
alone.

Little-endian, floats IEEE single:
  u32 version (1), i32 bone count N, then N bone records:
    u16 name length L, L name bytes (the name ends at the first zero byte or at the field's end;
    names are written with one zero byte, counted in L), u16 parent position (0xFFFF for none),
    12 f32 f0..f11: the local transform as three rows of four, the transpose of the engine's
    row-vector matrix: engine row r = (f[r], f[4 + r], f[8 + r]) for r = 0..2, and the translation
    (f3, f7, f11).

A bone is given as NAME:PARENT:ROTATION:TX,TY,TZ, bones separated by ";". PARENT is a position or
"-" (none). ROTATION is I (identity), Z = (-1,0,0)(0,-1,0)(0,0,1), Y = (0,0,-1)(0,1,0)(1,0,0),
X = (1,0,0)(0,-1,0)(0,0,-1), E = (0.8,0.6,0)(-0.6,0.8,0)(0,0,1) (rows, engine form), or nine
numbers joined by "," (row 0, row 1, row 2).

The sample's bones are laid out with the body along +z from the feet. The sample game's soldier
skeleton is the same with its root bone turned half round the x axis, so that the body stands
along -z: a soldier's root transform (a quarter turn about x and its character height) stands -z up
in the world.

usage:
  skeleton_files.py sample PATH           the sample skeleton (22 bones)
  skeleton_files.py soldier PATH          the soldier skeleton of the sample game: the sample with its
                                          root bone turned by X
  skeleton_files.py bones PATH TABLE      the bones of TABLE, given as above
  skeleton_files.py chain PATH N          N bones: bone i named "bone i", parent i - 1 (bone 0 none),
                                          identity rotation, translation (0.1, 0, 0) (bone 0 at 0)
  skeleton_files.py bad KIND PATH         a file with one fault: version2, count81 (81 bones),
                                          countneg (count -1), countmax (count 2^31 - 1 and one
                                          bone), name257 (a name field of 257 bytes; name256, a
                                          field of 256 bytes, is sound), selfparent
                                          (bone 1 its own parent), laterparent (bone 1's parent
                                          is bone 2), parentpastn (bone 2's parent is 50),
                                          cutname (the file ends inside bone 1's name),
                                          nanmatrix (a NaN in bone 2's rotation), infmatrix (bone
                                          0's translation y is -infinity),
                                          cutN (the sample cut to N bytes)
  skeleton_files.py badset FOLDER KIND...  the files of "bad" for each KIND, as FOLDER/KIND.ske
  skeleton_files.py seeds FOLDER          the fuzz seeds: the sample, 80 and 81 bones, names of 256
                                          and 257 bytes, a self-parent, a cut name, counts -1 and
                                          2^31 - 1, a NaN in a matrix

Bone animation files (".anim"), little-endian:
  u32 version (3), u16 bone count B, B names (u16 length L, L bytes, written with one zero byte,
  counted in L), u32 frame count F, u8 precision bits P, then B tracks: u16 data size W (the sum of
  the track's channel word counts), 7 channels (rotation x, y, z, w, translation x, y, z), each a
  u16 word count and that many words of runs. A run is a header word (bits 0-6 the frames it
  covers, bit 7 set for a constant run, bits 8-15 its length in words with the header) and its
  signed values: one for a constant run, one per frame otherwise; a value v stands for
  v / (2^P - 1).

  skeleton_files.py anim-sample PATH      the sample's idle animation of the pelvis and spine
  skeleton_files.py anim-ramp PATH N      N frames of "Bip01 Pelvis", "Bip01 Spine", "Bip01 Head" and
                                          "No Such Bone", all alike: frame f turns 10f degrees about
                                          z (z = sin 5f, w = cos 5f degrees, as v / 32767 rounded),
                                          tx const 3277, ty alternately 32767 and -32767, tz
                                          1000 (f + 1); precision 15
  skeleton_files.py anim-bad KIND PATH    an animation with one fault: version2, bones256 (256
                                          bones), frames0, frames65536, bits0, bits32, name257,
                                          wordsum (channel word counts above W), run0 (a run of no
                                          frame), constshort (a constant run of length 1),
                                          frameshort (a per-frame run shorter than its values),
                                          runpast (a run past its channel), uncovered (runs that
                                          cover 1 of 2 frames), emptychannel (a channel of no
                                          word), cutN (the sample cut to N bytes); name256, a name
                                          field of 256 bytes, and bones255, 255 bones, are sound
  skeleton_files.py anim-badset FOLDER KIND...  the files of "anim-bad" for each KIND, as
                                          FOLDER/KIND.anim
  skeleton_files.py cache-seeds FOLDER    the animation cache fuzz seeds: cache files (i32 count, then
                                          per name an i32 length and its bytes) of three names, of
                                          none, of a negative count, and cut inside a name
  skeleton_files.py anim-seeds FOLDER     the fuzz seeds: the sample, a longer animation with runs
                                          of mixed lengths, and several of the faulty files
"""
import math
import os
import struct
import sys

ROTATIONS = {
    "I": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "Z": ((-1, 0, 0), (0, -1, 0), (0, 0, 1)),
    "Y": ((0, 0, -1), (0, 1, 0), (1, 0, 0)),
    "E": ((0.8, 0.6, 0), (-0.6, 0.8, 0), (0, 0, 1)),
    "X": ((1, 0, 0), (0, -1, 0), (0, 0, -1)),
}

NO_PARENT = 0xFFFF

SAMPLE = ";".join([
    "Bip01:-:I:0,0,0",
    "Bip01 Pelvis:0:I:0,0,1",
    "Bip01 Spine:1:I:0,0,0.1",
    "Bip01 Spine1:2:I:0,0,0.15",
    "Bip01 Spine2:3:I:0,0,0.15",
    "Bip01 Spine3:4:I:0,0,0.1",
    "Bip01 Neck:5:I:0,0,0.1",
    "Bip01 Head:6:I:0,0,0.1",
    "Bip01 L Clavicle:6:I:0.1,0,0",
    "Bip01 L UpperArm:8:I:0.1,0,0",
    "Bip01 L Forearm:9:E:0.3,0,0",
    "Bip01 L Hand:10:I:0.25,0,0",
    "Bip01 R Clavicle:6:Z:-0.1,0,0",
    "Bip01 R UpperArm:12:I:0.1,0,0",
    "Bip01 R Forearm:13:E:0.3,0,0",
    "Bip01 R Hand:14:I:0.25,0,0",
    "Bip01 L Thigh:1:Y:0.1,0,0",
    "Bip01 L Calf:16:I:0.45,0,0",
    "Bip01 L Foot:17:I:0.45,0,0",
    "Bip01 R Thigh:1:Y:-0.1,0,0",
    "Bip01 R Calf:19:I:0.45,0,0",
    "Bip01 R Foot:20:I:0.45,0,0",
])

SOLDIER = SAMPLE.replace("Bip01:-:I:", "Bip01:-:X:", 1)


def parse(table):
    """[(name, parent, rows, translation)] of a bone table."""
    bones = []
    for item in table.split(";"):
        name, parent, rotation, translation = item.split(":")
        if rotation in ROTATIONS:
            rows = ROTATIONS[rotation]
        else:
            v = [float(x) for x in rotation.split(",")]
            rows = (v[0:3], v[3:6], v[6:9])
        t = [float(x) for x in translation.split(",")]
        bones.append((name, NO_PARENT if parent == "-" else int(parent), rows, t))
    return bones


def name_field(name):
    b = name.encode() + b"\0"
    return struct.pack("<H", len(b)) + b


def record(name, parent, rows, t, field=None):
    f = [0.0] * 12
    for r in range(3):
        for c in range(3):
            f[4 * c + r] = rows[r][c]
    f[3], f[7], f[11] = t
    return (field if field is not None else name_field(name)) + struct.pack("<H", parent) + \
        struct.pack("<12f", *f)


def skeleton(bones, version=1, count=None):
    out = struct.pack("<Ii", version, len(bones) if count is None else count)
    for bone in bones:
        out += record(*bone)
    return out


def chain(n):
    return [("bone %d" % i, NO_PARENT if i == 0 else i - 1, ROTATIONS["I"],
             (0.0, 0.0, 0.0) if i == 0 else (0.1, 0.0, 0.0)) for i in range(n)]


def bad(kind):
    sample = parse(SAMPLE)
    if kind == "version2":
        return skeleton(sample, version=2)
    if kind == "count81":
        return skeleton(chain(81))
    if kind == "countneg":
        return skeleton([], count=-1)
    if kind == "countmax":
        return skeleton(chain(1), count=2**31 - 1)
    if kind in ("name256", "name257"):
        size = int(kind[4:])
        field = struct.pack("<H", size) + b"n" * (size - 1) + b"\0"
        return struct.pack("<Ii", 1, 2) + record(*sample[0]) + record(*sample[1], field=field)
    if kind == "selfparent":
        return skeleton(sample[:1] + [(sample[1][0], 1) + sample[1][2:]] + sample[2:])
    if kind == "laterparent":
        return skeleton(sample[:1] + [(sample[1][0], 2) + sample[1][2:]] + sample[2:])
    if kind == "parentpastn":
        return skeleton(sample[:2] + [(sample[2][0], 50) + sample[2][2:]] + sample[3:])
    if kind == "nanmatrix":
        rows = [list(r) for r in sample[2][2]]
        rows[1][2] = float("nan")
        return skeleton(sample[:2] + [(sample[2][0], sample[2][1], rows, sample[2][3])] + sample[3:])
    if kind == "infmatrix":
        return skeleton([(sample[0][0], sample[0][1], sample[0][2], (0.0, float("-inf"), 0.0))] + sample[1:])
    if kind == "cutname":
        whole = skeleton(sample)
        first = len(record(*sample[0]))
        return whole[:8 + first + 2 + 4]
    if kind.startswith("cut"):
        return skeleton(sample)[:int(kind[3:])]
    raise SystemExit("unknown fault " + kind)


# ---- Bone animation files ----------------------------------------------------------------------

ANIM_VERSION = 3


def const_run(value, frames):
    """A run of `frames` frames (1 to 127) holding one value."""
    return [frames | 0x80 | (2 << 8), value & 0xFFFF]


def frame_run(values):
    """A run holding one value per frame (1 to 127 values)."""
    return [len(values) | ((1 + len(values)) << 8)] + [v & 0xFFFF for v in values]


def encode_channel(values, pattern=(127,)):
    """The runs of a channel's per-frame values: equal neighbours become constant runs, the rest
    per-frame runs, each at most as many frames as the next entry of `pattern` (cycled) allows."""
    words = []
    i = 0
    turn = 0
    while i < len(values):
        limit = pattern[turn % len(pattern)]
        turn += 1
        j = i + 1
        while j < len(values) and j - i < limit and values[j] == values[i]:
            j += 1
        if j - i >= 2:
            words += const_run(values[i], j - i)
        else:
            j = i + 1
            while j < len(values) and j - i < limit and values[j] != values[j - 1]:
                j += 1
            words += frame_run(values[i:j])
        i = j
    return words


def animation(names, frames, bits, tracks, version=ANIM_VERSION, name_fields=None, sizes=None):
    """The bytes of an animation file. tracks: per bone 7 channels of words. sizes: per bone the
    data size W to write, else the sum of the channel word counts."""
    out = struct.pack("<IH", version, len(names))
    for i, n in enumerate(names):
        out += name_fields[i] if name_fields and i in name_fields else name_field(n)
    out += struct.pack("<IB", frames, bits)
    for b, channels in enumerate(tracks):
        w = sum(len(c) for c in channels) if sizes is None or b not in sizes else sizes[b]
        out += struct.pack("<H", w)
        for c in channels:
            out += struct.pack("<H", len(c)) + struct.pack("<%dH" % len(c), *c)
    return out


ZERO2 = const_run(0, 2)
SAMPLE_ANIM_NAMES = ["Bip01 Pelvis", "Bip01 Spine"]
SAMPLE_ANIM_TRACKS = [
    [ZERO2, ZERO2, ZERO2, const_run(32767, 2), ZERO2, ZERO2, frame_run([32767, 29490])],
    [ZERO2, ZERO2, frame_run([0, 8481]), frame_run([32767, 31650]), ZERO2, ZERO2, const_run(3277, 2)],
]


def sample_animation():
    return animation(SAMPLE_ANIM_NAMES, 2, 15, SAMPLE_ANIM_TRACKS)


def with_channel(track, channel, words):
    tracks = [list(t) for t in SAMPLE_ANIM_TRACKS]
    tracks[track][channel] = words
    return tracks


def still_tracks(count):
    return [[ZERO2, ZERO2, ZERO2, const_run(32767, 2), ZERO2, ZERO2, ZERO2] for _ in range(count)]


def bad_animation(kind):
    names, tracks = SAMPLE_ANIM_NAMES, SAMPLE_ANIM_TRACKS
    if kind == "version2":
        return animation(names, 2, 15, tracks, version=2)
    if kind in ("bones255", "bones256"):
        count = int(kind[5:])
        return animation(["b%d" % i for i in range(count)], 2, 15, still_tracks(count))
    if kind == "frames0":
        return animation(names, 0, 15, tracks)
    if kind == "frames65536":
        return animation(names, 65536, 15, tracks)
    if kind in ("bits0", "bits32"):
        return animation(names, 2, int(kind[4:]), tracks)
    if kind in ("name256", "name257"):
        size = int(kind[4:])
        field = struct.pack("<H", size) + b"n" * (size - 1) + b"\0"
        return animation(names, 2, 15, tracks, name_fields={1: field})
    if kind == "wordsum":
        return animation(names, 2, 15, tracks, sizes={1: 10})
    if kind == "run0":
        return animation(names, 2, 15, with_channel(0, 6, [0x0300, 1, 2] + frame_run([1, 2])))
    if kind == "constshort":
        return animation(names, 2, 15, with_channel(1, 6, [0x0182, 3277]))
    if kind == "frameshort":
        return animation(names, 2, 15, with_channel(1, 2, [0x0202, 0, 8481]))
    if kind == "runpast":
        return animation(names, 2, 15, with_channel(0, 3, [0x0482, 32767]))
    if kind == "uncovered":
        return animation(names, 2, 15, with_channel(1, 3, const_run(32767, 1)))
    if kind == "emptychannel":
        return animation(names, 2, 15, with_channel(0, 0, []))
    if kind.startswith("cut"):
        return sample_animation()[:int(kind[3:])]
    raise SystemExit("unknown fault " + kind)


def ramp_animation(frames):
    def value(x):
        return int(round(x * 32767))
    z = [value(math.sin(math.radians(5 * f))) for f in range(frames)]
    w = [value(math.cos(math.radians(5 * f))) for f in range(frames)]
    y = [32767 if f % 2 == 0 else -32767 for f in range(frames)]
    channels = [const_run(0, frames), const_run(0, frames), encode_channel(z), encode_channel(w),
                const_run(3277, frames), encode_channel(y), encode_channel([1000 * (f + 1) for f in range(frames)])]
    names = ["Bip01 Pelvis", "Bip01 Spine", "Bip01 Head", "No Such Bone"]
    return animation(names, frames, 15, [channels] * len(names))


def walk_animation(frames=60, bones=22):
    """A longer animation: every channel of every bone moves, in runs of mixed lengths."""
    tracks = []
    for b in range(bones):
        channels = []
        for c in range(7):
            values = [((f // (1 + (b + c) % 4)) * 997 * (c + 1) + b * 331) % 20000 - 10000 for f in range(frames)]
            channels.append(encode_channel(values, (3, 127, 1, 9)))
        tracks.append(channels)
    return animation(["bone %d" % b for b in range(bones)], frames, 15, tracks)


def write(path, data):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) >= 2 and argv[1].startswith("skin"):
        return skin_main(argv)
    if len(argv) == 3 and argv[1] == "sample":
        write(argv[2], skeleton(parse(SAMPLE)))
    elif len(argv) == 3 and argv[1] == "soldier":
        write(argv[2], skeleton(parse(SOLDIER)))
    elif len(argv) == 4 and argv[1] == "bones":
        write(argv[2], skeleton(parse(argv[3])))
    elif len(argv) == 4 and argv[1] == "chain":
        write(argv[2], skeleton(chain(int(argv[3]))))
    elif len(argv) == 4 and argv[1] == "bad":
        write(argv[3], bad(argv[2]))
    elif len(argv) >= 4 and argv[1] == "badset":
        for kind in argv[3:]:
            write(os.path.join(argv[2], kind + ".ske"), bad(kind))
    elif len(argv) == 3 and argv[1] == "seeds":
        seeds = {
            "sample": skeleton(parse(SAMPLE)),
            "bones80": skeleton(chain(80)),
            "bones81": bad("count81"),
            "name256": bad("name256"),
            "name257": bad("name257"),
            "selfparent": bad("selfparent"),
            "cutname": bad("cutname"),
            "countneg": bad("countneg"),
            "countmax": bad("countmax"),
            "nanmatrix": bad("nanmatrix"),
        }
        for name, data in seeds.items():
            write(os.path.join(argv[2], name + ".ske"), data)
    elif len(argv) == 3 and argv[1] == "anim-sample":
        write(argv[2], sample_animation())
    elif len(argv) == 4 and argv[1] == "anim-ramp":
        write(argv[2], ramp_animation(int(argv[3])))
    elif len(argv) == 4 and argv[1] == "anim-bad":
        write(argv[3], bad_animation(argv[2]))
    elif len(argv) >= 4 and argv[1] == "anim-badset":
        for kind in argv[3:]:
            write(os.path.join(argv[2], kind + ".anim"), bad_animation(kind))
    elif len(argv) == 3 and argv[1] == "cache-seeds":
        def cache(count, names):
            return struct.pack("<i", count) + b"".join(struct.pack("<i", len(n)) + n for n in names)
        three = cache(3, [b"Animations/3P/Lb_Idle.anim", b"Animations/3P/Lb_Walk.anim", b"x"])
        seeds = {"three": three, "none": cache(0, []), "negative": cache(-1, []), "cut": three[:20]}
        for name, data in seeds.items():
            write(os.path.join(argv[2], name + ".dat"), data)
    elif len(argv) == 3 and argv[1] == "anim-seeds":
        seeds = {"sample": sample_animation(), "walk": walk_animation()}
        for kind in ("version2", "bones256", "frames0", "bits32", "name257", "wordsum", "run0", "runpast",
                     "uncovered", "cut40"):
            seeds[kind] = bad_animation(kind)
        for name, data in seeds.items():
            write(os.path.join(argv[2], name + ".anim"), data)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0



# ---- Skin files --------------------------------------------------------------------------------

SKIN_USAGE = """Skin files, little-endian: u32 version (1), i32 vertex count V, V vertex records (3 f32
position, u8 influence count n, n influence records of 18 bytes: u16 bone (an index into the
file's bone names), f32 weight, 3 f32 offset), u16 bone count K, K names (u16 length L, L bytes,
written with one zero byte, counted in L).

A vertex is given as X,Y,Z followed by its influences, each /BONE:WEIGHT:OX,OY,OZ; vertices are
separated by ";" (none: ""). Bone names are separated by ";".

usage:
  skeleton_files.py skin PATH NAMES VERTICES  the skin of these bone names and vertices
  skeleton_files.py skin-bad KIND PATH     a skin with one fault: version2, countneg (V = -1),
                                           countmax (V = 2^31 - 1 and one vertex), countbig (V one
                                           more than the records the bytes hold), boneK (an
                                           influence on bone K), name257 (a name field of 257
                                           bytes; name256 is sound), cutinfluence (the file ends
                                           inside the second influence of the second of two
                                           vertices), nanposition (vertex 1 at 1/NaN/1),
                                           infweight (vertex 1's first influence weighs
                                           infinity), cutN (the sample skin cut to N
                                           bytes); sound but odd: influences0 (a vertex of no
                                           influence), influences255 (a vertex of 255)
  skeleton_files.py skin-badset FOLDER KIND...  the files of "skin-bad" for each KIND, as
                                           FOLDER/KIND.skin
  skeleton_files.py skin-built PATH BONES VERTICES  a skin as the animated bundle template's
                                           buildSkin writes it: i32 version 1, i32 count, records
                                           of 31 bytes (position, u8 1, i16 bone, f32 weight 1,
                                           offset), u16 BONES, the names "bone0", "bone1", ...;
                                           VERTICES as X,Y,Z/BONE:OX,OY,OZ joined by ";"
  skeleton_files.py skin-seeds FOLDER      the fuzz seeds: the sample skin, V = -1 and 2^31 - 1, a
                                           bone index equal to K, a 257-byte name, vertices of 0
                                           and of 255 influences, a cut in an influence, a NaN
                                           position
"""

SAMPLE_SKIN_NAMES = ["Bip01 R Hand", "Bip01 R Forearm", "BIP01 HEAD", "Skin Only Bone"]
SAMPLE_SKIN = ";".join([
    "0,0,0/0:1:0.1,0,0",
    "0,0,0/0:0.75:0.1,0,0/1:0.25:0.3,0,0",
    "1,2,3/2:0.2:0,0,0.1/0:0.5:0,0,0/1:0.3:0,0.1,0",
    "0,0,1.7/3:0.6:0,0,0/2:0.4:0,0,0.05",
    "0,0,0/2:0.005:1,0,0/1:0.005:0,1,0/0:0.005:0,0,1",
    "0,0,0/1:0.4:0.3,0,0",
])


def parse_floats(text):
    return [float(x) for x in text.split(",")]


def parse_skin(text):
    """[(position, [(bone, weight, offset)])] of a vertex list."""
    vertices = []
    for item in (text.split(";") if text else []):
        parts = item.split("/")
        influences = []
        for part in parts[1:]:
            bone, weight, offset = part.split(":")
            influences.append((int(bone), float(weight), parse_floats(offset)))
        vertices.append((parse_floats(parts[0]), influences))
    return vertices


def skin_vertex(position, influences, count=None):
    out = struct.pack("<3fB", *position, len(influences) if count is None else count)
    for bone, weight, offset in influences:
        out += struct.pack("<Hf3f", bone, weight, *offset)
    return out


def skin(names, vertices, version=1, count=None, name_fields=None):
    """The bytes of a skin file. name_fields: per bone position a name field to write instead."""
    out = struct.pack("<Ii", version, len(vertices) if count is None else count)
    for position, influences in vertices:
        out += skin_vertex(position, influences)
    out += struct.pack("<H", len(names))
    for i, n in enumerate(names):
        out += name_fields[i] if name_fields and i in name_fields else name_field(n)
    return out


def sample_skin():
    return skin(SAMPLE_SKIN_NAMES, parse_skin(SAMPLE_SKIN))


def bad_skin(kind):
    names, vertices = SAMPLE_SKIN_NAMES, parse_skin(SAMPLE_SKIN)
    if kind == "version2":
        return skin(names, vertices, version=2)
    if kind == "countneg":
        return skin(names, [], count=-1)
    if kind == "countmax":
        return skin(names, vertices[:1], count=2**31 - 1)
    if kind == "countbig":
        # one record more than the bytes after the count can hold at 13 bytes a record
        body = skin(names, vertices)[8:]
        return struct.pack("<Ii", 1, len(body) // 13 + 1) + body
    if kind == "boneK":
        return skin(names, vertices[:2] + [((0, 0, 0), [(1, 0.5, (0, 0, 0)), (len(names), 0.5, (0, 0, 0))])])
    if kind in ("name256", "name257"):
        size = int(kind[4:])
        field = struct.pack("<H", size) + b"n" * (size - 1) + b"\0"
        return skin(names, vertices, name_fields={1: field})
    if kind == "cutinfluence":
        # two vertices, cut 7 bytes into the second vertex's second influence
        whole = skin(names, vertices[:2])
        first = len(skin_vertex(*vertices[0]))
        return whole[:8 + first + 13 + 18 + 7]
    if kind == "nanposition":
        return skin(names, vertices[:1] + [((1, float("nan"), 1), vertices[1][1])] + vertices[2:])
    if kind == "infweight":
        bone, _, offset = vertices[1][1][0]
        return skin(names, vertices[:1] + [(vertices[1][0], [(bone, float("inf"), offset)] + vertices[1][1][1:])] +
                    vertices[2:])
    if kind == "influences0":
        return skin(names, vertices[:1] + [((5, 5, 5), [])] + vertices[1:])
    if kind == "influences255":
        many = [(i % len(names), 0.01 + i / 1000.0, (i / 100.0, 0, 0)) for i in range(255)]
        return skin(names, vertices[:1] + [((1, 1, 1), many)])
    if kind.startswith("cut"):
        return sample_skin()[:int(kind[3:])]
    raise SystemExit("unknown fault " + kind)


def built_skin(bone_count, text):
    """The bytes buildSkin writes: one bone of weight 1 per record, 31 bytes a record."""
    records = b""
    items = text.split(";") if text else []
    for item in items:
        position, bind = item.split("/")
        bone, offset = bind.split(":")
        record = struct.pack("<3fBhf3f", *parse_floats(position), 1, int(bone), 1.0, *parse_floats(offset))
        assert len(record) == 31
        records += record
    names = b"".join(name_field("bone%d" % i) for i in range(bone_count))
    return struct.pack("<ii", 1, len(items)) + records + struct.pack("<H", bone_count) + names


def skin_main(argv):
    if len(argv) == 5 and argv[1] == "skin":
        write(argv[2], skin(argv[3].split(";") if argv[3] else [], parse_skin(argv[4])))
    elif len(argv) == 4 and argv[1] == "skin-bad":
        write(argv[3], bad_skin(argv[2]))
    elif len(argv) >= 4 and argv[1] == "skin-badset":
        for kind in argv[3:]:
            write(os.path.join(argv[2], kind + ".skin"), bad_skin(kind))
    elif len(argv) == 5 and argv[1] == "skin-built":
        write(argv[2], built_skin(int(argv[3]), argv[4]))
    elif len(argv) == 3 and argv[1] == "skin-seeds":
        seeds = {"sample": sample_skin()}
        for kind in ("countneg", "countmax", "boneK", "name257", "influences0", "influences255", "cutinfluence",
                     "nanposition"):
            seeds[kind] = bad_skin(kind)
        for name, data in seeds.items():
            write(os.path.join(argv[2], name + ".skin"), data)
    else:
        sys.stderr.write(SKIN_USAGE)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
