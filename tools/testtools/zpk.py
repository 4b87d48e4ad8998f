#!/usr/bin/python3
"""Independent reader and writer of ZPK archives, written from the file format alone.

The archive-kind constants of the header's check word are read from the engine's format
header (src/Engine/IoFile/FlatArchiveFormat.h), the one place where they are defined.

  zpk.py pack ARCHIVE FOLDER [--lzo] [--align N] [--kind standard|expansion] [--seed S]
      packs every file below FOLDER (names relative to it, '/' separators, sorted ignoring case)
  zpk.py unpack ARCHIVE FOLDER     writes every entry below FOLDER
  zpk.py list ARCHIVE              prints "name<TAB>size<TAB>csize<TAB>offset" per entry
  zpk.py level ARCHIVE NAME        writes the sample game's archive of level NAME (the file whose
      presence makes NAME a level that the server may change to): one uncompressed entry
      Korrin/Levels/NAME/Level.txt that names the level; its loose files are not packed
Uses /usr/bin/python3 for Debian's python3-lzo (LZO1X-999 blocks of 32768 bytes).
"""
import os
import random
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FORMAT_HEADER = os.path.join(HERE, "..", "..", "src", "Engine", "IoFile", "FlatArchiveFormat.h")

HEADER_SIZE = 156
RANDOM_OFFSET, RANDOM_SIZE, CHECK_OFFSET = 8, 143, 152
BLOCK = 32768
NONE, LZO = 0, 1


def kind_constants():
    text = open(FORMAT_HEADER).read()
    found = dict(re.findall(r"inline constexpr uint32_t (kArchiveKind\w+) = (0x[0-9A-Fa-f]+);", text))
    return int(found["kArchiveKindStandard"], 16), int(found["kArchiveKindExpansion"], 16)


class ArchiveError(Exception):
    pass


def lzo_module():
    import lzo  # Debian's python3-lzo
    return lzo


def sort_key(name):
    # The engine orders names byte-wise after folding the ASCII letters A to Z to lower case.
    return bytes(c + 32 if 65 <= c <= 90 else c for c in name.encode("latin-1"))


def build(entries, compression=NONE, align=0, kind="standard", seed=1):
    """entries: list of (name, bytes) in writing order. Returns the archive bytes."""
    standard, expansion = kind_constants()
    rng = random.Random(seed)
    data = bytearray(HEADER_SIZE)
    records = {}
    for name, content in entries:
        end = len(data)
        if align and end % align:
            data += b"\xde" * (align - end % align)
        offset = len(data)
        if compression == NONE:
            body = bytes(content)
        else:
            lzo = lzo_module()
            blocks = [content[i:i + BLOCK] for i in range(0, len(content), BLOCK)]
            packed = [lzo.compress(bytes(b), 9, False) for b in blocks]
            table = bytearray(struct.pack("<I", len(blocks)))
            pos = 0
            for raw, comp in zip(blocks, packed):
                table += struct.pack("<III", len(comp), len(raw), pos)
                pos += len(comp)
            body = bytes(table) + b"".join(packed)
        data += body
        records[sort_key(name)] = (name, len(body), len(content), offset)
    list_offset = len(data)
    listing = bytearray(struct.pack("<I", len(records)))
    for key in sorted(records):
        name, csize, size, offset = records[key]
        raw = name.encode("latin-1")
        listing += struct.pack("<I", len(raw)) + raw
        listing += struct.pack("<IIIQI", csize, size, offset, 0, 0)
    listing += struct.pack("<I", 0)
    random_bytes = bytes(rng.randrange(256) for _ in range(RANDOM_SIZE))
    constant = expansion if kind == "expansion" else standard
    check = (constant + sum(random_bytes)) & 0xFFFFFFFF
    header = struct.pack("<II", list_offset, compression) + random_bytes + b"\0" + struct.pack("<I", check)
    assert len(header) == HEADER_SIZE
    data[:HEADER_SIZE] = header
    return bytes(data + listing)


def parse(blob):
    """Returns (compression, kind, [(name, size, csize, offset, content)]) of an archive."""
    if len(blob) < HEADER_SIZE:
        raise ArchiveError("short header")
    list_offset, compression = struct.unpack_from("<II", blob, 0)
    check, = struct.unpack_from("<I", blob, CHECK_OFFSET)
    kind = (check - sum(blob[RANDOM_OFFSET:RANDOM_OFFSET + RANDOM_SIZE])) & 0xFFFFFFFF
    if kind not in kind_constants():
        raise ArchiveError("bad check word")
    if compression not in (NONE, LZO):
        raise ArchiveError("unknown compression %d" % compression)
    if list_offset < HEADER_SIZE or list_offset + 8 > len(blob):
        raise ArchiveError("list offset outside the file")
    pos = list_offset

    def take(n):
        nonlocal pos
        if pos + n > len(blob):
            raise ArchiveError("file list cut off")
        chunk = blob[pos:pos + n]
        pos += n
        return chunk

    count, = struct.unpack("<I", take(4))
    entries = []
    for _ in range(count):
        length, = struct.unpack("<I", take(4))
        if length > 999999:
            raise ArchiveError("name too long")
        name = take(length).decode("latin-1")
        csize, size, offset, _time, _reserved = struct.unpack("<IIIQI", take(24))
        if offset < HEADER_SIZE or offset + csize > list_offset:
            raise ArchiveError("entry %s outside the data area" % name)
        body = blob[offset:offset + csize]
        if compression == NONE:
            content = body
        else:
            content = unpack_lzo(body, size, name)
        entries.append((name, size, csize, offset, content))
    freed, = struct.unpack("<I", take(4))
    take(24 * freed)
    return compression, kind, entries


def unpack_lzo(body, size, name):
    lzo = lzo_module()
    if len(body) < 4:
        raise ArchiveError("entry %s has no block table" % name)
    blocks, = struct.unpack_from("<I", body, 0)
    table_end = 4 + 12 * blocks
    if table_end > len(body):
        raise ArchiveError("entry %s block table cut off" % name)
    out = bytearray()
    for i in range(blocks):
        csize, bsize, boff = struct.unpack_from("<III", body, 4 + 12 * i)
        start = table_end + boff
        if start + csize > len(body) or bsize > BLOCK:
            raise ArchiveError("entry %s block %d outside the entry" % (name, i))
        raw = lzo.decompress(bytes(body[start:start + csize]), False, bsize)
        if len(raw) != bsize:
            raise ArchiveError("entry %s block %d has the wrong length" % (name, i))
        out += raw
    if len(out) != size:
        raise ArchiveError("entry %s has %d bytes, expected %d" % (name, len(out), size))
    return bytes(out)


def collect(folder):
    names = []
    for root, _dirs, files in os.walk(folder):
        for f in files:
            path = os.path.join(root, f)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    names.sort(key=sort_key)
    return [(n, open(os.path.join(folder, n), "rb").read()) for n in names]


def level_entries(name):
    text = ("%s: a level of the sample game. Its files lie loose in korrin/levels/%s/; this archive\n"
            "tells the server that the level may be played.\n" % (name, name))
    return [("Korrin/Levels/%s/Level.txt" % name, text.encode("latin-1"))]


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    command, archive = argv[1], argv[2]
    if command == "level" and len(argv) == 4:
        with open(archive, "wb") as out:
            out.write(build(level_entries(argv[3])))
        return 0
    if command == "pack":
        folder = argv[3]
        opts = argv[4:]
        compression = LZO if "--lzo" in opts else NONE
        align = int(opts[opts.index("--align") + 1]) if "--align" in opts else 0
        kind = opts[opts.index("--kind") + 1] if "--kind" in opts else "standard"
        seed = int(opts[opts.index("--seed") + 1]) if "--seed" in opts else 1
        blob = build(collect(folder), compression, align, kind, seed)
        with open(archive, "wb") as out:
            out.write(blob)
        return 0
    try:
        compression, _kind, entries = parse(open(archive, "rb").read())
    except ArchiveError as e:
        print("refused: %s" % e, file=sys.stderr)
        return 1
    if command == "unpack":
        folder = argv[3]
        for name, _size, _csize, _offset, content in entries:
            path = os.path.join(folder, *name.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(content)
        return 0
    if command == "list":
        print("compression\t%d" % compression)
        for name, size, csize, offset, _content in entries:
            print("%s\t%d\t%d\t%d" % (name, size, csize, offset))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
