#!/usr/bin/python3
"""One error back-propagation step of a net of "individual" layers, computed with numpy from the
formulas alone.

The response curve S: 101 samples, S(0) = 0, S(1) = 1, S(i / 100) = 1.02 / (1 + exp(-9 (x - 0.5)))
- 0.01 otherwise, read by linear interpolation; 0 below 0, 1 from 1 on. A neuron fed x takes the
level S(x / 2 + 0.5). An individual layer of n outputs over m inputs feeds neuron i the values
w[i][j] input[j] for j = 0 .. m - 1 in turn and keeps its last level.
Training: o the output; errors e_i = (o_i - t_i)^2 / 2, total their sum; d_i = o_i (t_i - o_i)
(1 - o_i); from the last layer back, w[i][k] += rate d_i p_k (p the previous layer's levels, or
the net input), then d'_j = sum_i d_i W[i][j] (W as just updated) times e_j (1 - e_j) for the
layer before.

usage:
  ebp_reference.py RATE INPUTS TARGETS N1xM1:W... N2xM2:W...
      INPUTS and TARGETS are comma-separated floats; each layer is its size and its weights row
      by row, comma-separated. Prints "total T", then per layer "layer K" and its updated weights
      row by row.
"""
import sys

import numpy as np


def table():
    values = np.zeros(101, dtype=np.float32)
    for i in range(101):
        if i == 0:
            values[i] = 0.0
        elif i == 100:
            values[i] = 1.0
        else:
            x = i / 100.0
            values[i] = 1.02 / (1.0 + np.exp(-9.0 * (x - 0.5))) - 0.01
    return values


CURVE = table()


def s_curve(x):
    if x >= 1.0:
        return 1.0
    if not x >= 0.0:
        return 0.0
    a = 100.0 * x
    i = int(a)
    if i >= 100:
        return float(CURVE[100])
    f = a - i
    return f * float(CURVE[i + 1]) + (1.0 - f) * float(CURVE[i])


def forward(w, values):
    out = np.zeros(w.shape[0])
    for i in range(w.shape[0]):
        for j in range(w.shape[1]):
            out[i] = s_curve(w[i, j] * values[j] / 2.0 + 0.5)
    return out


def main(argv):
    if len(argv) < 5:
        raise SystemExit(__doc__)
    rate = float(argv[1])
    x = np.array([float(v) for v in argv[2].split(",")])
    t = np.array([float(v) for v in argv[3].split(",")])
    weights = []
    for layer in argv[4:]:
        size, values = layer.split(":")
        n, m = (int(v) for v in size.split("x"))
        weights.append(np.array([float(v) for v in values.split(",")]).reshape(n, m))
    levels = [x]
    for w in weights:
        levels.append(forward(w, levels[-1]))
    o = levels[-1]
    total = float(np.sum(0.5 * (o - t) ** 2))
    delta = o * (t - o) * (1.0 - o)
    for k in range(len(weights) - 1, -1, -1):
        weights[k] += rate * np.outer(delta, levels[k])
        if k > 0:
            e = levels[k]
            delta = (delta @ weights[k]) * e * (1.0 - e)
    print("total %.9g" % total)
    for k, w in enumerate(weights):
        print("layer %d" % k)
        for row in w:
            print(" ".join("%.9g" % v for v in row))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
