#!/usr/bin/python3
"""An independent pose computation, written from the skeleton, bone animation and IK rules alone:
it reads a skeleton file and bone animation files, applies the animations, bends the IK chains
and prints every bone's absolute position as korrin_posetool does:

  pose_reference.py SKELETON [--selector S] [--anim FILE TIME LOOPING WEIGHT]... [--ik POSITION X Y Z]...

prints per bone "POSITION NAME X Y Z" with four decimals (a value that rounds to zero without its
sign). Engine matrices are row-vector 4x4 matrices, translation in row 3.

  pose_reference.py random FOLDER SEED COUNT

writes COUNT random cases into FOLDER: case_N.ske, its animations case_N_A.anim, case_N.args (the
tool's arguments, one a line, the skeleton first) and case_N.expected (this reference's lines).
The cases mix skeleton shapes, animations with runs of mixed lengths and precisions, times inside
and outside 0..1, looping and not, weights, bone selectors (depth limits, direct mode, negative),
and reachable and unreachable IK targets.
"""
import math
import os
import random
import struct
import sys

import numpy as np

import skeleton_files

F32 = np.float32


# ---- Files --------------------------------------------------------------------------------------

def file_name(field):
    end = field.find(b"\0")
    name = (field if end < 0 else field[:end]).decode("latin-1")
    while len(name) > 1 and name.endswith(" "):
        name = name[:-1]
    return name.lower()


def read_skeleton(data):
    version, count = struct.unpack_from("<Ii", data, 0)
    assert version == 1 and 0 <= count <= 80
    at = 8
    bones = []
    for _ in range(count):
        (length,) = struct.unpack_from("<H", data, at)
        name = file_name(data[at + 2:at + 2 + length])
        at += 2 + length
        (parent,) = struct.unpack_from("<H", data, at)
        f = struct.unpack_from("<12f", data, at + 2)
        at += 2 + 48
        local = np.identity(4)
        for r in range(4):
            for c in range(3):
                local[r][c] = f[4 * c + r]
        bones.append({"name": name, "parent": None if parent == 0xFFFF else parent, "local": local,
                      "abs": np.identity(4), "ik": None})
    for b in bones:
        depth, p = 0, b["parent"]
        while p is not None:
            depth += 1
            p = bones[p]["parent"]
        b["depth"] = depth
    return bones


def read_animation(data):
    version, count = struct.unpack_from("<IH", data, 0)
    assert version == 3
    at = 6
    names = []
    for _ in range(count):
        (length,) = struct.unpack_from("<H", data, at)
        names.append(file_name(data[at + 2:at + 2 + length]))
        at += 2 + length
    frames, bits = struct.unpack_from("<IB", data, at)
    at += 5
    tracks = []
    for _ in range(count):
        at += 2  # the data size W
        channels = []
        for _ in range(7):
            (n,) = struct.unpack_from("<H", data, at)
            channels.append(list(struct.unpack_from("<%dH" % n, data, at + 2)))
            at += 2 + 2 * n
        tracks.append(channels)
    return {"names": names, "frames": frames, "bits": bits, "tracks": tracks, "mapping": None}


def value(anim, bone, frame, channel):
    """One decoded value: the run holding the frame, then its (signed) word over 2^bits - 1."""
    frame = min(frame, anim["frames"] - 1)
    words = anim["tracks"][bone][channel]
    pos, f = 0, frame
    while f > (words[pos] & 0x7F) - 1:
        f -= words[pos] & 0x7F
        pos += words[pos] >> 8
    word = words[pos + 1] if words[pos] & 0x80 else words[pos + 1 + f]
    if word >= 0x8000:
        word -= 0x10000
    return F32(word) / F32(2 ** anim["bits"] - 1)


def key(anim, bone, frame):
    q = [value(anim, bone, frame, c) for c in range(4)]
    t = [value(anim, bone, frame, c) for c in range(4, 7)]
    return q, t


# ---- Quaternions of the animation playback ------------------------------------------------------

def to_mat(q):
    """The rotation matrix of q = (x, y, z, w), s = 2 / |q|^2; translation row zero."""
    x, y, z, w = [float(v) for v in q]
    n = x * x + y * y + z * z + w * w
    s = 2.0 / n if n > 0 else 0.0
    m = np.identity(4)
    m[0][:3] = (1 - s * (y * y + z * z), s * (x * y - w * z), s * (x * z + w * y))
    m[1][:3] = (s * (x * y + w * z), 1 - s * (x * x + z * z), s * (y * z - w * x))
    m[2][:3] = (s * (x * z - w * y), s * (y * z + w * x), 1 - s * (x * x + y * y))
    return m


def from_mat(m):
    """The unit quaternion q whose to_mat is m's rotation."""
    trace = m[0][0] + m[1][1] + m[2][2]
    if trace > 0:
        s = math.sqrt(trace + 1.0) * 2
        return [(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25 * s]
    i = max(range(3), key=lambda k: (m[k][k], -k))
    j, k = (i + 1) % 3, (i + 2) % 3
    s = math.sqrt(1.0 + m[i][i] - m[j][j] - m[k][k]) * 2
    q = [0.0] * 4
    q[i] = 0.25 * s
    q[j] = (m[j][i] + m[i][j]) / s
    q[k] = (m[k][i] + m[i][k]) / s
    q[3] = (m[k][j] - m[j][k]) / s
    return q


def clamp(v, lo, hi):
    return lo if v < lo else hi if v > hi else v


def slerp(a, b, t):
    d = np.longdouble(0)
    for i in range(4):
        d += np.longdouble(a[i]) * np.longdouble(b[i])
    sign = 1.0
    if d < 0:
        d, sign = -d, -1.0
    t = float(t)
    if 1 - d <= 1e-6:
        s0, s1 = 1 - t, t
    else:
        d = min(d, np.longdouble(1))
        omega = float(F32(math.atan2(math.sqrt(float(1 - d * d)), float(d))))
        sin_omega = math.sin(clamp(omega, -1000, 1000))
        s0 = math.sin(clamp((1 - t) * omega, -1000, 1000)) / sin_omega
        s1 = math.sin(clamp(t * omega, -1000, 1000)) / sin_omega
    s1 *= sign
    return [float(F32(s0 * float(a[i]) + s1 * float(b[i]))) for i in range(4)]


# ---- Animation playback -------------------------------------------------------------------------

def apply(anim, bones, time, looping, weight, selector):
    if anim["mapping"] is None:
        index = {}
        for i, b in enumerate(bones):
            index.setdefault(b["name"], i)
        anim["mapping"] = [index.get(n) for n in anim["names"]]
    n = anim["frames"]
    time = F32(time)
    if not looping and time >= 1:
        first, second, u = max(n - 2, 0), n - 1, F32(1)
    elif not looping and time < 0:
        first, second, u = 0, min(1, n - 1), F32(0)
    else:
        p = F32(time - np.trunc(time))
        if p < 0:
            p = F32(p + F32(1))
        last = n if looping else n - 1
        x = F32(F32(last) * p)
        k = int(x)
        first = k % n
        second = (first + 1) % n
        u = F32(x - F32(k))
    direct = False
    if selector > 0 and selector & 0x10000:
        selector &= ~0x10000
        direct = True
    for track, b in enumerate(anim["mapping"]):
        if b is None:
            continue
        bone = bones[b]
        if selector >= 0 and bone["depth"] > selector:
            continue
        q1, t1 = key(anim, track, first)
        if direct:
            bone["local"] = to_mat(q1)
            bone["local"][3][:3] = [float(v) for v in t1]
            continue
        q2, t2 = key(anim, track, second)
        q = slerp(q1, q2, u)
        t = [F32(t1[i] + F32(F32(t2[i] - t1[i]) * u)) for i in range(3)]
        if weight >= 1:
            bone["local"] = to_mat(q)
            bone["local"][3][:3] = [float(v) for v in t]
        else:
            c = from_mat(bone["local"])
            t0 = [float(v) for v in bone["local"][3][:3]]
            bone["local"] = to_mat(slerp(c, q, weight))
            bone["local"][3][:3] = [t0[i] + (float(t[i]) - t0[i]) * float(weight) for i in range(3)]


# ---- Forward pass and two-bone IK ---------------------------------------------------------------

def affine(a, b):
    """a (x) b of two row-vector affine matrices."""
    out = np.identity(4)
    out[:3, :3] = a[:3, :3] @ b[:3, :3]
    out[3][:3] = a[3][:3] @ b[:3, :3] + b[3][:3]
    return out


def rotation(axis, angle):
    """The quaternion of a rotation by angle about axis (the identity for a short axis)."""
    sq = float(np.dot(axis, axis))
    if sq <= 1e-10:
        return [0.0, 0.0, 0.0, 1.0]
    a = np.array(axis, dtype=float)
    if abs(sq - 1) > 1e-10:
        a = a / math.sqrt(sq)
    s = math.sin(angle / 2)
    return [a[0] * s, a[1] * s, a[2] * s, math.cos(angle / 2)]


def row_matrix(q):
    """The row-vector rotation matrix of q: v @ R is v rotated by q."""
    x, y, z, w = q
    s = 2.0 / (x * x + y * y + z * z + w * w)
    return np.array([[1 - s * (y * y + z * z), s * (x * y + w * z), s * (x * z - w * y)],
                     [s * (x * y - w * z), 1 - s * (x * x + z * z), s * (y * z + w * x)],
                     [s * (x * z + w * y), s * (y * z - w * x), 1 - s * (x * x + y * y)]])


def unit_solve(v):
    sq = float(np.dot(v, v))
    if sq <= 1e-20 or abs(sq - 1) <= 2e-10:
        return v
    return v / math.sqrt(sq)


def solve(start, middle, effector, handle):
    upper, lower, reach = middle - start, effector - middle, handle - start
    lu, ll, lr = np.linalg.norm(upper), np.linalg.norm(lower), np.linalg.norm(reach)
    d = float(np.dot(unit_solve(upper), unit_solve(lower)))
    beta = 0.0 if d >= 1 else math.pi if d <= -1 else math.atan2(math.sqrt(1 - d * d), d)
    c = clamp((lr * lr - lu * lu - ll * ll) / (2 * lu * ll), -1.0, 1.0)
    theta = math.atan2(math.sqrt(1 - c * c), c)
    bend = rotation(np.cross(upper, lower), theta - beta)
    bent = upper + lower @ row_matrix(bend)
    lb = np.linalg.norm(bent)
    if lb * lr <= 1e-5:
        return np.identity(3)
    k = clamp(float(np.dot(bent, reach)) / (lb * lr), -1.0, 1.0)
    axis = np.cross(bent, reach)
    if k < 0 and np.linalg.norm(axis) < 1e-5:
        j = 0
        for i in range(3):
            if abs(bent[i]) >= abs(bent[j]):
                j = i
        axis = np.zeros(3)
        axis[j] = -bent[(j + 1) % 3]
        axis[(j + 1) % 3] = bent[j]
    return row_matrix(rotation(axis, math.atan2(math.sqrt(1 - k * k), k)))


EPS = 1.1920929e-7


def normalise(v):
    s = float(np.dot(v, v))
    if abs(s - 1) < EPS:
        return v, True
    if abs(s) < EPS:
        return np.zeros(3), False
    return v / math.sqrt(s), True


def ik(bones, target, i):
    start, middle, end = bones[i - 2], bones[i - 1], bones[i]
    effector = affine(end["local"], middle["abs"])[3][:3]
    r = solve(start["abs"][3][:3].copy(), middle["abs"][3][:3].copy(), effector, np.array(target, dtype=float))
    start["abs"][:3, :3] = start["abs"][:3, :3] @ r
    middle["abs"][3][:3] = middle["local"][3][:3] @ start["abs"][:3, :3] + start["abs"][3][:3]
    m = middle["abs"]
    m[0][:3] = np.array(target, dtype=float) - m[3][:3]
    m[1][:3] = (0.0, -1.0, 0.0)
    m[0][:3], ok = normalise(m[0][:3].copy())
    if not ok:
        return
    m[1][:3], ok = normalise(m[1][:3].copy())
    if not ok:
        return
    m[2][:3], ok = normalise(np.cross(m[0][:3], m[1][:3]))
    if not ok:
        return
    m[1][:3], _ = normalise(np.cross(m[2][:3], m[0][:3]))
    m[0][:3], _ = normalise(np.cross(m[1][:3], m[2][:3]))


def transform(bones):
    for i, bone in enumerate(bones):
        if bone["ik"] is not None:
            ik(bones, bone["ik"], i)
        if bone["parent"] is None:
            bone["abs"] = bone["local"].copy()
        else:
            bone["abs"] = affine(bone["local"], bones[bone["parent"]]["abs"])
        if bone["ik"] is not None:
            bone["abs"][:3, :3] = np.identity(3)


def fixed4(v):
    text = "%.4f" % float(F32(v))
    return "0.0000" if text == "-0.0000" else text


def pose(args):
    """The tool's output lines for its arguments."""
    with open(args[0], "rb") as f:
        bones = read_skeleton(f.read())
    selector = -1
    i = 1
    while i < len(args):
        if args[i] == "--selector":
            selector = int(args[i + 1], 0)
            i += 2
        elif args[i] == "--anim":
            with open(args[i + 1], "rb") as f:
                anim = read_animation(f.read())
            apply(anim, bones, float(args[i + 2]), float(args[i + 3]) != 0, F32(float(args[i + 4])), selector)
            i += 5
        elif args[i] == "--ik":
            bones[int(args[i + 1])]["ik"] = [float(F32(float(v))) for v in args[i + 2:i + 5]]
            i += 5
        else:
            raise SystemExit("unknown argument " + args[i])
    transform(bones)
    return ["%d %s %s %s %s" % (i, b["name"], fixed4(b["abs"][3][0]), fixed4(b["abs"][3][1]), fixed4(b["abs"][3][2]))
            for i, b in enumerate(bones)]


# ---- Random cases -------------------------------------------------------------------------------

def random_rows(rng):
    q = [rng.gauss(0, 1) for _ in range(4)]
    n = math.sqrt(sum(v * v for v in q))
    return [r[:3] for r in to_mat([v / n for v in q])[:3]]


def random_skeleton(rng, count):
    bones = []
    for i in range(count):
        parent = skeleton_files.NO_PARENT if i == 0 else (i - 1 if rng.random() < 0.7 else rng.randrange(i))
        t = [rng.uniform(-0.5, 0.5) for _ in range(3)]
        if i > 0 and math.sqrt(sum(v * v for v in t)) < 0.1:
            t[0] += 0.2
        rows = [list(map(float, r)) for r in random_rows(rng)] if rng.random() < 0.7 else skeleton_files.ROTATIONS["I"]
        bones.append(("Bone %d " % i if rng.random() < 0.5 else "BONE %d" % i, parent, rows, t))
    return bones


def random_animation(rng, skeleton_names):
    names = rng.sample(skeleton_names, rng.randint(1, len(skeleton_names)))
    if rng.random() < 0.5:
        names.append("Not In The Skeleton")
    rng.shuffle(names)
    frames = rng.randint(1, 12)
    bits = rng.randint(8, 15)
    scale = 2 ** bits - 1
    limit = min(32767, scale * 1.9)
    tracks = []
    for _ in names:
        channels = [[] for _ in range(7)]
        q = [rng.gauss(0, 1) for _ in range(4)]
        for c in range(7):
            values = []
            for f in range(frames):
                if c < 4:
                    v = q[c] / math.sqrt(sum(x * x for x in q)) + rng.uniform(-0.2, 0.2) * (f % 3)
                else:
                    v = rng.uniform(-0.9, 0.9)
                if rng.random() < 0.4 and values:
                    values.append(values[-1])
                else:
                    values.append(int(clamp(round(v * scale), -limit, limit)))
            channels[c] = skeleton_files.encode_channel(values, (rng.randint(1, 5), 127, 2))
        tracks.append(channels)
    return skeleton_files.animation(names, frames, bits, tracks)


def random_case(rng, folder, n):
    count = rng.randint(3, 24)
    bones = random_skeleton(rng, count)
    base = os.path.join(folder, "case_%d" % n)
    skeleton_files.write(base + ".ske", skeleton_files.skeleton(bones))
    args = [base + ".ske"]
    names = [b[0] for b in bones]
    for a in range(rng.choice((0, 1, 1, 2))):
        path = "%s_%d.anim" % (base, a)
        skeleton_files.write(path, random_animation(rng, names))
        if rng.random() < 0.5:
            selector = rng.choice((-1, -7, 0, 1, 2, 3, 0x10000, 0x10002, 0x10005, -0x10000 - 3))
            args += ["--selector", str(selector)]
        time = rng.choice((0, 0.5, 1, 1.5, -0.2, 1.25, -0.25, rng.uniform(-2, 3), rng.uniform(0, 1)))
        weight = rng.choice((0, 0.5, 1, 1.5, rng.uniform(0, 1)))
        args += ["--anim", path, repr(float(time)), str(rng.randint(0, 1)), repr(float(weight))]
    used = set()
    for _ in range(rng.choice((0, 0, 1, 2))):
        i = rng.randrange(2, count)
        if used & {i - 2, i - 1, i, i + 1, i + 2}:
            continue
        used.add(i)
        reach = rng.choice((0.3, 0.8, 3.0))
        target = [rng.uniform(-reach, reach) for _ in range(3)]
        args += ["--ik", str(i)] + [repr(v) for v in target]
    with open(base + ".args", "w") as f:
        f.write("\n".join(args) + "\n")
    with open(base + ".expected", "w") as f:
        f.write("\n".join(pose(args)) + "\n")


def main(argv):
    if len(argv) == 5 and argv[1] == "random":
        rng = random.Random(int(argv[3]))
        os.makedirs(argv[2], exist_ok=True)
        for n in range(int(argv[4])):
            random_case(rng, argv[2], n)
        return 0
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    for line in pose(argv[1:]):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
