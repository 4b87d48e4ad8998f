#!/usr/bin/python3
"""Writes and reads the path-finding raster files, from the format alone.

Raw cell-map file (NAME.raw), every value 32-bit little-endian:
  cells-along-x log, cells-along-z log, cell log, pixel log, bits-per-pixel log (signed);
  S, the number of special cells (unsigned), then S special values (unsigned);
  one record per cell, cells along x * cells along z of them, x fastest, rows of cells in
  increasing z: a signed index k >= 0 shares special cell k; a negative index is followed by the
  cell's own W words, W = 2 ** max(1, bits log + 2 * (cell log - pixel log) - 5).
  Inside a cell the pixel at column c, row r (in pixels) is number n = c + r * 2 ** (cell log -
  pixel log); it lies in word (n * bits) // 32 at bit (n * bits) % 32, from the least significant.
  A special cell of value v holds v in every word.

Strategic map file (NAME.raw of a strategic map), little-endian: cells along x and cells along z
(signed counts), then 16 bytes per cell, x fastest, rows in increasing z: links (unsigned 32-bit;
bit 4i + k area i reaches area k of the cell below, bit 16 + 4i + k of the cell to the right);
bytes 4 + 2i and 5 + 2i area i's x and z offsets in bits 0-5 (bit 6 of byte 4: more than four
areas); byte 12 the marks (bits 0-3) and the areas in use (bit 4 + i); bytes 13-15 padding. Its
area map is a raw cell-map file (NAMEInfo.raw) of two-bit pixels.

8-bit image (NAME8Bit.raw): no header, one byte per pixel, rows in increasing z, each row in
increasing x; the map's pixel value p of b bits is written as p * (255 // (2 ** b - 1)) % 256 and
read back as byte >> (8 - b).

Object map raw file (NAME.raw of an object map), little-endian: size x, size y, size z (signed
32-bit), origin x, y, z (32-bit floats, grid units), then the size x * size z image bytes, rows in
increasing z, each row in increasing x. Its bare image (NAME8Bit.raw) is those bytes alone, the
square image (NAME8BitPow2.raw) each row padded with zeros to S bytes and S - size z rows of zeros
after, S = 2 ** int(log2(max(size x, size z)) + 1).

usage:
  pathmaps.py write-raw PATH JSON     JSON: {"logs": [cx, cz, cell, pixel, bits],
                                        "specials": [values] (default [0, 4294967295]),
                                        "count": S written (default the specials' number),
                                        "cells": [entry for each cell] (default all 0), where an
                                          entry is an index, or {"index": negative (default -1),
                                          "base": value of every word first (default 0),
                                          "pixels": [[column, row, value], ...] inside the cell,
                                          "words": [words] (replaces base and pixels)},
                                        "cut": bytes dropped from the end (default 0),
                                        "append": [words] added at the end (default [])}
  pathmaps.py read-raw PATH           prints "logs ...", "specials ...", "cells ..." (each an
                                      index, or p for a private cell), "size W H" and one line
                                      per pixel row of the map, each pixel as hex digits (one for
                                      up to 4 bits, two for 8, four for 16); exits 1, with the
                                      fault, for a file that is not sound
  pathmaps.py write-8bit PATH W H JSON  JSON: {"fill": byte (default 0),
                                        "pixels": [[x, z, byte], ...], "cut": n, "append": [bytes]}
  pathmaps.py read-8bit PATH W H BITS prints "size W H" and one line per row of the map's pixel
                                      values as read back (byte >> (8 - BITS)), as read-raw does;
                                      exits 1 when the file is not W * H bytes
  pathmaps.py write-strategic PATH JSON  JSON: {"cells_x": n, "cells_z": n (counts written),
                                        "records": cells written (default cells_x * cells_z),
                                        "cells": {"index": {"links": n, "offsets": [[x, z] * 4],
                                          "more": bool, "flags": byte 12, "padding": byte}},
                                        "cut": bytes dropped from the end, "append": [bytes]}
  pathmaps.py read-strategic PATH     prints "cells X Z" and per cell "cell I LINKS FLAGS PADDING"
                                      (hex) followed by the four areas' x and z offsets; exits 1
                                      when the file's size is not that of its counts
  pathmaps.py write-object PATH JSON  JSON: {"size": [x, y, z] (written), "origin": [x, y, z],
                                        "image": bytes of image written (default x * z),
                                        "fill": byte (default 0), "pixels": [[x, z, byte], ...],
                                        "cut": n, "append": [bytes]}
  pathmaps.py read-object PATH        prints "size X Y Z", "origin X Y Z" (%g) and one line per
                                      image row, two hex digits a byte; exits 1 when a size is
                                      below 1 or the image is not size x * size z bytes
  pathmaps.py seeds FOLDER            writes the seed files of the raw-file fuzz target
  pathmaps.py strategic-seeds FOLDER  writes the seed files of the strategic map fuzz target
  pathmaps.py object-seeds FOLDER     writes the seed files of the object map fuzz target
"""
import json
import os
import struct
import sys


class Fault(Exception):
    pass


def words_per_cell(cell_log, pixel_log, bits_log):
    return 2 ** max(1, bits_log + 2 * (cell_log - pixel_log) - 5)


def cell_words(logs, entry):
    _, _, cell_log, pixel_log, bits_log = logs
    count = words_per_cell(cell_log, pixel_log, bits_log)
    if "words" in entry:
        words = list(entry["words"])
        if len(words) != count:
            raise Fault("a private cell has %d words, not %d" % (len(words), count))
        return words
    words = [entry.get("base", 0) & 0xFFFFFFFF] * count
    bits = 2 ** bits_log
    per_row = 2 ** (cell_log - pixel_log)
    for column, row, value in entry.get("pixels", []):
        n = column + row * per_row
        word, bit = divmod(n * bits, 32)
        mask = (2 ** bits - 1) << bit
        words[word] = (words[word] & ~mask & 0xFFFFFFFF) | ((value << bit) & mask)
    return words


def make_folder(path):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)


def write_file(path, out, desc, append):
    """Writes the bytes with `append` added and desc["cut"] bytes dropped from the end."""
    out = bytearray(out) + bytes(append)
    cut = desc.get("cut", 0)
    if cut:
        out = out[:-cut]
    with open(path, "wb") as f:
        f.write(bytes(out))


def write_raw(path, desc):
    make_folder(path)
    logs = desc["logs"]
    cells_x, cells_z = 2 ** logs[0], 2 ** logs[1]
    specials = desc.get("specials", [0, 0xFFFFFFFF])
    cells = desc.get("cells", [0] * (cells_x * cells_z))
    out = bytearray(struct.pack("<5i", *logs))
    out += struct.pack("<I", desc.get("count", len(specials)))
    for value in specials:
        out += struct.pack("<I", value)
    for entry in cells:
        if isinstance(entry, int):
            out += struct.pack("<i", entry)
        else:
            out += struct.pack("<i", entry.get("index", -1))
            for word in cell_words(logs, entry):
                out += struct.pack("<I", word)
    write_file(path, out, desc, b"".join(struct.pack("<I", word & 0xFFFFFFFF) for word in desc.get("append", [])))


def read_raw(data):
    """(logs, specials, records, pixel rows) of a sound file; raises Fault otherwise."""
    if len(data) < 24:
        raise Fault("short header: %d bytes" % len(data))
    logs = list(struct.unpack_from("<5i", data, 0))
    cx, cz, cell_log, pixel_log, bits_log = logs
    if not (0 <= cx <= 15 and 0 <= cz <= 15 and 0 <= pixel_log <= cell_log <= 12 and 0 <= bits_log <= 4):
        raise Fault("logs out of range: %s" % logs)
    (count,) = struct.unpack_from("<I", data, 20)
    cells = 2 ** cx * 2 ** cz
    if count > cells + 2 or 24 + 4 * count > len(data):
        raise Fault("special count %d" % count)
    specials = list(struct.unpack_from("<%dI" % count, data, 24))
    at = 24 + 4 * count
    wpc = words_per_cell(cell_log, pixel_log, bits_log)
    records, blocks = [], []
    for k in range(cells):
        if at + 4 > len(data):
            raise Fault("no record for cell %d" % k)
        (index,) = struct.unpack_from("<i", data, at)
        at += 4
        if index >= 0:
            if index >= count:
                raise Fault("cell %d names special %d of %d" % (k, index, count))
            records.append(index)
            blocks.append([specials[index]] * wpc)
        else:
            if at + 4 * wpc > len(data):
                raise Fault("cell %d is cut" % k)
            records.append("p")
            blocks.append(list(struct.unpack_from("<%dI" % wpc, data, at)))
            at += 4 * wpc
    if at != len(data):
        raise Fault("%d bytes after the last cell" % (len(data) - at))
    bits = 2 ** bits_log
    cell_pixels = 2 ** (cell_log - pixel_log)
    width, height = 2 ** cx * cell_pixels, 2 ** cz * cell_pixels
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            block = blocks[(i // cell_pixels) + (j // cell_pixels) * 2 ** cx]
            n = (i % cell_pixels) + (j % cell_pixels) * cell_pixels
            word, bit = divmod(n * bits, 32)
            row.append((block[word] >> bit) & (2 ** bits - 1))
        rows.append(row)
    return logs, specials, records, rows


def digits(bits):
    return 1 if bits <= 4 else (2 if bits == 8 else 4)


def print_rows(rows, bits):
    width = digits(bits)
    print("size %d %d" % (len(rows[0]) if rows else 0, len(rows)))
    for row in rows:
        print("".join("%0*x" % (width, value) for value in row))


def write_8bit(path, width, height, desc):
    make_folder(path)
    image = bytearray([desc.get("fill", 0) & 0xFF]) * (width * height)
    for x, z, value in desc.get("pixels", []):
        image[x + z * width] = value & 0xFF
    write_file(path, image, desc, bytes(v & 0xFF for v in desc.get("append", [])))


def read_8bit(data, width, height, bits):
    if len(data) != width * height:
        raise Fault("%d bytes, not %d x %d" % (len(data), width, height))
    return [[data[i + j * width] >> (8 - bits) for i in range(width)] for j in range(height)]


# The raw-file fuzz target reads every input as a level of a local map of a 512-step grid
# (pixel log 0, one bit, cell log 6: logs 3 3 6 0 0) and as a two-bit area map (pixel log 1, cell
# log 6: logs 3 3 6 1 1), and as the 8-bit image of the level (512 x 512 bytes).
LEVEL = [3, 3, 6, 0, 0]
AREA = [3, 3, 6, 1, 1]


def seeds(folder):
    os.makedirs(folder, exist_ok=True)
    one_bit = {"pixels": [[5, 7, 1]]}
    files = {
        "level-new.raw": {"logs": LEVEL},
        "level-mixed.raw": {"logs": LEVEL, "cells": [0, 1, one_bit] + [0] * 61},
        "area-mixed.raw": {"logs": AREA, "cells": [1, {"pixels": [[0, 0, 3], [31, 31, 2]]}] + [0] * 62},
        "area-three-specials.raw": {"logs": AREA, "specials": [0, 0xFFFFFFFF, 0x55555555], "cells": [2] * 64},
        "fault-other-cell-log.raw": {"logs": [4, 4, 5, 0, 0], "cells": [0] * 256},
        "fault-special-count.raw": {"logs": LEVEL, "specials": [0, 0xFFFFFFFF], "count": 67},
        "fault-specials-beyond-end.raw": {"logs": LEVEL, "specials": [0, 0xFFFFFFFF], "count": 40, "cells": []},
        "fault-index-beyond-specials.raw": {"logs": LEVEL, "cells": [0, 2] + [0] * 62},
        "fault-private-cell-cut.raw": {"logs": LEVEL, "cells": [0] * 63 + [one_bit], "cut": 8},
        "fault-bytes-after.raw": {"logs": LEVEL, "append": [0]},
        "fault-missing-records.raw": {"logs": LEVEL, "cells": [0] * 10},
    }
    for name, desc in sorted(files.items()):
        write_raw(os.path.join(folder, name), desc)
    write_8bit(os.path.join(folder, "image-level.8bit"), 512, 512, {"pixels": [[0, 0, 255], [511, 511, 255]]})
    write_8bit(os.path.join(folder, "fault-image-short.8bit"), 512, 512, {"cut": 1})


def write_strategic(path, desc):
    make_folder(path)
    cells_x, cells_z = desc["cells_x"], desc["cells_z"]
    out = bytearray(struct.pack("<2i", cells_x, cells_z))
    cells = desc.get("cells", {})
    for index in range(desc.get("records", cells_x * cells_z)):
        cell = cells.get(str(index), {})
        record = bytearray(16)
        struct.pack_into("<I", record, 0, cell.get("links", 0) & 0xFFFFFFFF)
        for i, (x, z) in enumerate(cell.get("offsets", [])):
            record[4 + 2 * i] = x & 0x3F
            record[5 + 2 * i] = z & 0x3F
        if cell.get("more", False):
            record[4] |= 0x40
        record[12] = cell.get("flags", 0) & 0xFF
        record[13] = record[14] = record[15] = cell.get("padding", 0) & 0xFF
        out += record
    write_file(path, out, desc, bytes(v & 0xFF for v in desc.get("append", [])))


def read_strategic(data):
    """(cells_x, cells_z, [(links, flags, padding, [(x, z)] * 4, more)]) of a sound file."""
    if len(data) < 8:
        raise Fault("short header: %d bytes" % len(data))
    cells_x, cells_z = struct.unpack_from("<2i", data, 0)
    if cells_x < 0 or cells_z < 0 or len(data) != 8 + 16 * cells_x * cells_z:
        raise Fault("%d bytes for %d x %d cells" % (len(data), cells_x, cells_z))
    cells = []
    for index in range(cells_x * cells_z):
        at = 8 + 16 * index
        (links,) = struct.unpack_from("<I", data, at)
        offsets = [(data[at + 4 + 2 * i] & 0x3F, data[at + 5 + 2 * i] & 0x3F) for i in range(4)]
        cells.append((links, data[at + 12], data[at + 13], offsets, bool(data[at + 4] & 0x40)))
    return cells_x, cells_z, cells


# The strategic map fuzz target loads every input as the map file of a 512-step grid (8 x 8 cells)
# and as its area map (two-bit pixels, pixel log 1: logs 3 3 6 1 1).
def strategic_seeds(folder):
    os.makedirs(folder, exist_ok=True)
    used = {"links": 0x00010001, "offsets": [[36, 36], [4, 60], [0, 0], [0, 0]], "flags": 0x30}
    maps = {
        "map-empty.raw": {"cells_x": 8, "cells_z": 8},
        "map-areas.raw": {"cells_x": 8, "cells_z": 8, "cells": {"0": used, "9": dict(used, more=True, flags=0xF3)}},
        "fault-map-other-counts.raw": {"cells_x": 4, "cells_z": 16},
        "fault-map-short.raw": {"cells_x": 8, "cells_z": 8, "cut": 5},
        "fault-map-long.raw": {"cells_x": 8, "cells_z": 8, "append": [0]},
        "fault-map-header.raw": {"cells_x": 8, "cells_z": 8, "records": 0, "cut": 3},
    }
    for name, desc in sorted(maps.items()):
        write_strategic(os.path.join(folder, name), desc)
    write_raw(os.path.join(folder, "info-mixed.raw"),
              {"logs": AREA, "cells": [1, {"pixels": [[0, 0, 3], [31, 31, 2]]}] + [0] * 62})
    write_raw(os.path.join(folder, "fault-info-cut.raw"), {"logs": AREA, "cut": 4})


def write_object(path, desc):
    make_folder(path)
    sx, sy, sz = desc["size"]
    out = bytearray(struct.pack("<3i3f", sx, sy, sz, *desc.get("origin", [0.0, 0.0, 0.0])))
    width = max(sx, 0)
    image = bytearray([desc.get("fill", 0) & 0xFF]) * desc.get("image", width * max(sz, 0))
    for x, z, value in desc.get("pixels", []):
        if x + z * width < len(image):
            image[x + z * width] = value & 0xFF
    write_file(path, out + image, desc, bytes(v & 0xFF for v in desc.get("append", [])))


def read_object(data):
    """((sx, sy, sz), (ox, oy, oz), rows) of a sound object map file."""
    if len(data) < 24:
        raise Fault("short header: %d bytes" % len(data))
    sizes = struct.unpack_from("<3i", data, 0)
    origin = struct.unpack_from("<3f", data, 12)
    if min(sizes) < 1:
        raise Fault("size below 1: %d %d %d" % sizes)
    sx, _, sz = sizes
    if len(data) - 24 != sx * sz:
        raise Fault("%d image bytes, not %d x %d" % (len(data) - 24, sx, sz))
    rows = [list(data[24 + z * sx:24 + (z + 1) * sx]) for z in range(sz)]
    return sizes, origin, rows


# The object map fuzz target loads every input as an object map's raw file and as the 8-bit image
# of a 5 x 4 map.
def object_seeds(folder):
    os.makedirs(folder, exist_ok=True)
    maps = {
        "object-cube.raw": {"size": [3, 3, 3], "origin": [-1.5, 0.0, 2.0],
                            "fill": 192, "pixels": [[1, 1, 0]]},
        "object-5x4.raw": {"size": [5, 2, 4], "pixels": [[0, 0, 192], [4, 3, 192]]},
        "fault-object-zero-size.raw": {"size": [0, 1, 4]},
        "fault-object-short.raw": {"size": [5, 2, 4], "image": 19},
        "fault-object-long.raw": {"size": [5, 2, 4], "image": 21},
        "fault-object-huge.raw": {"size": [2147483647, 1, 2147483647], "image": 4},
        "fault-object-header.raw": {"size": [5, 2, 4], "image": 0, "cut": 5},
    }
    for name, desc in sorted(maps.items()):
        write_object(os.path.join(folder, name), desc)
    write_8bit(os.path.join(folder, "image-5x4.8bit"), 5, 4, {"pixels": [[2, 1, 192]]})
    write_8bit(os.path.join(folder, "fault-image-5x4-short.8bit"), 5, 4, {"cut": 1})


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    command, path = argv[1], argv[2]
    try:
        if command == "write-raw" and len(argv) == 4:
            write_raw(path, json.loads(argv[3]))
        elif command == "read-raw" and len(argv) == 3:
            with open(path, "rb") as f:
                logs, specials, records, rows = read_raw(f.read())
            print("logs", " ".join(str(v) for v in logs))
            print("specials", " ".join(str(v) for v in specials))
            print("cells", " ".join(str(r) for r in records))
            print_rows(rows, 2 ** logs[4])
        elif command == "write-8bit" and len(argv) == 6:
            write_8bit(path, int(argv[3]), int(argv[4]), json.loads(argv[5]))
        elif command == "read-8bit" and len(argv) == 6:
            with open(path, "rb") as f:
                rows = read_8bit(f.read(), int(argv[3]), int(argv[4]), int(argv[5]))
            print_rows(rows, int(argv[5]))
        elif command == "seeds" and len(argv) == 3:
            seeds(path)
        elif command == "write-strategic" and len(argv) == 4:
            write_strategic(path, json.loads(argv[3]))
        elif command == "read-strategic" and len(argv) == 3:
            with open(path, "rb") as f:
                cells_x, cells_z, cells = read_strategic(f.read())
            print("cells", cells_x, cells_z)
            for index, (links, flags, padding, offsets, _) in enumerate(cells):
                print("cell %d %x %x %x %s" % (index, links, flags, padding,
                                               " ".join("%d %d" % xz for xz in offsets)))
        elif command == "strategic-seeds" and len(argv) == 3:
            strategic_seeds(path)
        elif command == "write-object" and len(argv) == 4:
            write_object(path, json.loads(argv[3]))
        elif command == "read-object" and len(argv) == 3:
            with open(path, "rb") as f:
                sizes, origin, rows = read_object(f.read())
            print("size %d %d %d" % sizes)
            print("origin %g %g %g" % origin)
            for row in rows:
                print("".join("%02x" % value for value in row))
        elif command == "object-seeds" and len(argv) == 3:
            object_seeds(path)
        else:
            raise SystemExit(__doc__)
    except Fault as fault:
        print("fault:", fault)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
