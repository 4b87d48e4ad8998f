#!/usr/bin/python3
"""Reference values of curves from SciPy, for comparing the engine's B-splines with.

Reads from standard input: one line with the points "x y z" separated by ";", then one line of
parameters u. Prints, for each u, "x y z dx dy dz": the point and its derivative with respect to u.

  spline_reference.py bspline DEGREE   clamped uniform B-spline of the control vertices: knots
                                       DEGREE + 1 times 0, then 1 .. n - 1, then DEGREE + 1 times n,
                                       with n = vertices - DEGREE
  spline_reference.py hermite          cubic Hermite curve through the points at u = 0, 1, ...,
                                       tangent P[i+1] - P[i] at each point but the last, which takes
                                       P[last] - P[last-1]
"""
import sys

import numpy as np
from scipy.interpolate import BSpline, CubicHermiteSpline


def main():
    lines = sys.stdin.read().splitlines()
    points = np.array([[float(v) for v in p.split()] for p in lines[0].split(";") if p.strip()])
    us = [float(u) for u in lines[1].split()]
    if sys.argv[1] == "bspline":
        degree = int(sys.argv[2])
        n = len(points) - degree
        knots = [0.0] * (degree + 1) + [float(i) for i in range(1, n)] + [float(n)] * (degree + 1)
        curve = BSpline(np.array(knots), points, degree)
    else:
        tangents = np.empty_like(points)
        tangents[:-1] = points[1:] - points[:-1]
        tangents[-1] = points[-1] - points[-2]
        curve = CubicHermiteSpline(np.arange(len(points), dtype=float), points, tangents)
    derivative = curve.derivative()
    for u in us:
        p = curve(u)
        d = derivative(u)
        print(" ".join("%.9g" % v for v in list(p) + list(d)))


if __name__ == "__main__":
    main()
