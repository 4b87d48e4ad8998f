#!/usr/bin/python3
"""Yaw, pitch and roll of the rotation line, computed from the rows of each input line
(right, up, forward; nine numbers) by the placement script's formula, in double precision."""
import math
import sys

DEG = 57.2957763671875
EPS = 1.1920929e-07


def normalise(v):
    s = sum(c * c for c in v)
    if abs(s - 1.0) < EPS:
        return v
    if abs(s) < EPS:
        return (0.0, 0.0, 0.0)
    n = math.sqrt(s)
    return tuple(c / n for c in v)


def clamp(c):
    return max(-1.0, min(1.0, c))


def angles(r, u, f):
    c = normalise((-f[2], 0.0, f[0]))
    roll = 180.0 - DEG * math.acos(clamp(sum(a * b for a, b in zip(r, c))))
    if r[1] < 0:
        roll = -roll
    pitch = -DEG * math.asin(clamp(f[1]))
    if abs(f[1]) < 0.95:
        h = normalise((f[0], 0.0, f[2]))
        yaw = DEG * math.acos(clamp(h[2]))
    else:
        h = normalise((u[0], 0.0, u[2]))
        yaw = DEG * math.acos(clamp(h[2]))
        if pitch < 0:
            yaw += 180.0
    if h[0] < 0:
        yaw = 360.0 - yaw
    if yaw > 180.0:
        yaw -= 360.0
    elif yaw < -180.0:
        yaw += 360.0
    return yaw, pitch, roll


for line in open(sys.argv[1]):
    v = [float(x) for x in line.split()]
    if len(v) == 9:
        print("%.9g %.9g %.9g" % angles(v[0:3], v[3:6], v[6:9]))
