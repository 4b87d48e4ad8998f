#!/usr/bin/python3
"""Yaw, pitch and roll of the rotation line, computed from the rows of each input line
(right, up, forward; nine numbers) by the placement script's formula in double precision. As in
the server, a cosine or sine within 2^-23 of 1 or -1 counts as exactly that, and each angle's
radians are rounded to single precision before the single-precision degree factor is applied."""
import math
import struct
import sys


def f(x):
    return struct.unpack("f", struct.pack("f", x))[0]


DEG = f(57.2957763671875)
EPS = f(1.1920929e-07)


def normalise(v):
    s = sum(c * c for c in v)
    if abs(s - 1.0) < EPS:
        return v
    if abs(s) < EPS:
        return (0.0, 0.0, 0.0)
    n = math.sqrt(s)
    return tuple(c / n for c in v)


def clamp(c):
    if c <= -(1.0 - EPS):
        return -1.0
    if c >= 1.0 - EPS:
        return 1.0
    return c


def degrees(radians):
    return f(f(radians) * DEG)


def angles(r, u, fw):
    c = normalise((-fw[2], 0.0, fw[0]))
    roll = f(180.0 - degrees(math.acos(clamp(sum(a * b for a, b in zip(r, c))))))
    if r[1] < 0:
        roll = -roll
    pitch = -degrees(math.asin(clamp(fw[1])))
    if abs(fw[1]) < 0.95:
        h = normalise((fw[0], 0.0, fw[2]))
        yaw = degrees(math.acos(clamp(h[2])))
    else:
        h = normalise((u[0], 0.0, u[2]))
        yaw = degrees(math.acos(clamp(h[2])))
        if pitch < 0:
            yaw = f(yaw + 180.0)
    if h[0] < 0:
        yaw = f(360.0 - yaw)
    if yaw > 180.0:
        yaw = f(yaw - 360.0)
    elif yaw < -180.0:
        yaw = f(yaw + 360.0)
    return yaw, pitch, roll


for line in open(sys.argv[1]):
    v = [f(float(x)) for x in line.split()]
    if len(v) == 9:
        print("%.9g %.9g %.9g" % angles(v[0:3], v[3:6], v[6:9]))
