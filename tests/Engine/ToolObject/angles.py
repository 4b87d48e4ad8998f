#!/usr/bin/python3
"""Yaw, pitch and roll of the rotation line, computed from the rows of each input line
(right, up, forward; nine numbers) by the placement script's formula. The rows and the angles
are single-precision values, and so is every step here: each result is rounded to the nearest
single-precision value, as the server's float arithmetic does."""
import math
import struct
import sys


def f(x):
    return struct.unpack("f", struct.pack("f", x))[0]


DEG = f(57.2957763671875)
EPS = f(1.1920929e-07)


def add(a, b):
    return f(a + b)


def mul(a, b):
    return f(a * b)


def dot(a, b):
    return add(add(mul(a[0], b[0]), mul(a[1], b[1])), mul(a[2], b[2]))


def normalise(v):
    s = dot(v, v)
    if abs(f(s - 1.0)) < EPS:
        return v
    if abs(s) < EPS:
        return (0.0, 0.0, 0.0)
    n = f(math.sqrt(s))
    return tuple(f(c / n) for c in v)


def clamp(c):
    return max(-1.0, min(1.0, c))


def acos(c):
    return f(math.atan2(f(math.sqrt(f(1.0 - mul(c, c)))), c))


def asin(y):
    return f(math.atan2(y, f(math.sqrt(f(1.0 - mul(y, y))))))


def angles(r, u, fw):
    c = normalise((-fw[2], 0.0, fw[0]))
    roll = f(180.0 - mul(acos(clamp(dot(r, c))), DEG))
    if r[1] < 0:
        roll = -roll
    pitch = -mul(asin(clamp(fw[1])), DEG)
    if abs(fw[1]) < 0.95:
        h = normalise((fw[0], 0.0, fw[2]))
        yaw = mul(acos(clamp(h[2])), DEG)
    else:
        h = normalise((u[0], 0.0, u[2]))
        yaw = mul(acos(clamp(h[2])), DEG)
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
