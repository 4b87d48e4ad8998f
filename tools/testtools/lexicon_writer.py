#!/usr/bin/python3
"""Writes a lexicon file from a JSON description read on standard input.

The file: row count and column count (32-bit little-endian), then every cell row by row as
UTF-16LE ended by a 0 unit, then one 32-bit size per column: the bytes the column takes in a
reader's memory (a key at one byte per character plus one, a text at two bytes per character
plus two; the header row does not count).

JSON fields:
  rows          list of rows, each a list of strings; row 0 is the header
  size_adjust   optional {column index: bytes added to that column's size}
  sizes         optional list replacing the size table
  row_count     optional value written in place of the real row count
  column_count  optional value written in place of the real column count
  cut_at        optional: keep only this many bytes of the finished file

usage: lexicon_writer.py OUTPUT < description.json
"""
import json
import struct
import sys


def column_sizes(rows):
    columns = len(rows[0]) if rows else 0
    sizes = [0] * columns
    for row in rows[1:]:
        for c, cell in enumerate(row):
            units = len(cell.encode("utf-16-le")) // 2
            sizes[c] += units + 1 if c == 0 else 2 * (units + 1)
    return sizes


def build(desc):
    rows = desc["rows"]
    sizes = desc.get("sizes") or column_sizes(rows)
    for column, delta in desc.get("size_adjust", {}).items():
        sizes[int(column)] += delta
    row_count = desc.get("row_count", len(rows))
    column_count = desc.get("column_count", len(rows[0]) if rows else 0)
    out = bytearray(struct.pack("<II", row_count, column_count))
    for row in rows:
        for cell in row:
            out += cell.encode("utf-16-le") + b"\0\0"
    for size in sizes:
        out += struct.pack("<I", size & 0xFFFFFFFF)
    if "cut_at" in desc:
        out = out[: desc["cut_at"]]
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as f:
        f.write(build(json.load(sys.stdin)))


if __name__ == "__main__":
    main()
