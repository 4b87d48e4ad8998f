#!/usr/bin/python3
"""Writes and reads menu files ("MoskFile 2.0" and the older layout without a header).

A "MoskFile 2.0" file: Ubyte 12 and "MoskFile 2.0", the string table (each entry a Ubyte length
1..255 and the bytes, in order of first use in the body), a Ubyte 0, then the body: the root's class
name and the root's fields. In the body every static string (object names, class names, static
string fields) is a Ushort index into the table, 0 for the empty text. The older layout is the body
alone with every static string inline (Ubyte length and bytes). All numbers are little-endian.

An object record: Ulong size of the whole record (these 4 bytes included), the object name, the
class name, then (only when the class name is not empty) the object's fields. A reference is a
record with a name and an empty class name; the null record has both empty. A list is its records
and a null record.

Description (JSON):
  layout      "2.0" (default) or "old"
  version     optional text written in place of "MoskFile 2.0"
  class       the root object's class name
  fields      the root object's fields, each a one-key object:
                ubyte, sbyte, ushort, sshort, ulong, slong, int, bool, wchar: a number (bool: 0/1 or
                  true/false, written as one byte)
                float: a number (32-bit)
                string, wstring: a text or null (Int length, then bytes or UTF-16LE units)
                static: a text (a table reference or inline)
                picture, font, sound: a name (Ubyte length and bytes) or null
                object: a record; list: a list of records (the null record is added)
                bytes: hexadecimal digits written as they are
  a record:   null, {"ref": "path"}, or {"name": "path" (optional), "class": "...",
              "fields": [...], "size_adjust": n (optional, added to the size written)}

usage:
  menu_file_writer.py write OUTPUT < description.json
  menu_file_writer.py read SCHEMA INPUT          prints the description of a file
  menu_file_writer.py reread SCHEMA INPUT OUTPUT reads a file and writes it again
SCHEMA is a JSON file {"class name": ["int", "object", ...]} giving each class's field kinds in
order; "object" and "list" fields hold records.
"""
import json
import struct
import sys

VERSION = "MoskFile 2.0"

NUMBERS = {
    "ubyte": "<B", "sbyte": "<b", "ushort": "<H", "sshort": "<h", "ulong": "<I", "slong": "<i",
    "int": "<i", "float": "<f", "wchar": "<i",
}


class Writer:
    def __init__(self, layout):
        self.layout = layout
        self.table = []
        self.body = bytearray()

    def static(self, text):
        data = (text or "").encode("latin-1")
        if self.layout == "old":
            self.body += bytes([len(data)]) + data
            return
        if not data:
            self.body += struct.pack("<H", 0)
            return
        if data not in self.table:
            self.table.append(data)
        self.body += struct.pack("<H", self.table.index(data) + 1)

    def name(self, text):
        data = (text or "").encode("latin-1")
        self.body += bytes([len(data)]) + data

    def field(self, field):
        (kind, value), = field.items()
        if kind in NUMBERS:
            self.body += struct.pack(NUMBERS[kind], value)
        elif kind == "bool":
            self.body += bytes([int(value)])
        elif kind == "string":
            if value is None:
                self.body += struct.pack("<i", 0)
            else:
                data = value.encode("latin-1")
                self.body += struct.pack("<i", len(data)) + data
        elif kind == "wstring":
            if value is None:
                self.body += struct.pack("<i", 0)
            else:
                data = value.encode("utf-16-le")
                self.body += struct.pack("<i", len(data) // 2) + data
        elif kind == "static":
            self.static(value)
        elif kind in ("picture", "font", "sound"):
            self.name(value)
        elif kind == "object":
            self.record(value)
        elif kind == "list":
            for element in value:
                self.record(element)
            self.record(None)
        elif kind == "bytes":
            self.body += bytes.fromhex(value)
        else:
            raise ValueError("unknown field kind " + kind)

    def record(self, record):
        start = len(self.body)
        self.body += b"\0\0\0\0"
        if record is None:
            self.static("")
            self.static("")
        elif "ref" in record:
            self.static(record["ref"])
            self.static("")
        else:
            self.static(record.get("name", ""))
            self.static(record["class"])
            for field in record.get("fields", []):
                self.field(field)
        size = len(self.body) - start + (record or {}).get("size_adjust", 0)
        self.body[start:start + 4] = struct.pack("<I", size)

    def file(self, description):
        self.static(description["class"])
        for field in description.get("fields", []):
            self.field(field)
        if self.layout == "old":
            return bytes(self.body)
        version = description.get("version", VERSION).encode("latin-1")
        head = bytearray([len(version)]) + version
        for entry in self.table:
            head += bytes([len(entry)]) + entry
        return bytes(head + b"\0" + self.body)


def write(description):
    return Writer(description.get("layout", "2.0")).file(description)


class Reader:
    def __init__(self, schema, data):
        self.schema = schema
        self.data = data
        self.at = 0
        self.table = None

    def take(self, n):
        if n < 0 or self.at + n > len(self.data):
            raise ValueError("file ends at byte %d" % self.at)
        piece = self.data[self.at:self.at + n]
        self.at += n
        return piece

    def number(self, form):
        return struct.unpack(form, self.take(struct.calcsize(form)))[0]

    def inline(self):
        return self.take(self.number("<B")).decode("latin-1")

    def static(self):
        if self.table is None:
            return self.inline()
        index = self.number("<H")
        if index > len(self.table):
            raise ValueError("table reference %d of %d" % (index, len(self.table)))
        return self.table[index - 1] if index else ""

    def field(self, kind):
        if kind in NUMBERS:
            return {kind: self.number(NUMBERS[kind])}
        if kind == "bool":
            return {kind: self.number("<B") != 0}
        if kind in ("string", "wstring"):
            n = self.number("<i")
            if n == 0:
                return {kind: None}
            if kind == "string":
                return {kind: self.take(n).decode("latin-1")}
            return {kind: self.take(2 * n).decode("utf-16-le")}
        if kind == "static":
            return {kind: self.static()}
        if kind in ("picture", "font", "sound"):
            text = self.inline()
            return {kind: text or None}
        if kind == "object":
            return {kind: self.record()}
        if kind == "list":
            elements = []
            while True:
                element = self.record()
                if element is None:
                    return {kind: elements}
                elements.append(element)
        raise ValueError("unknown field kind " + kind)

    def fields(self, cls):
        if cls not in self.schema:
            raise ValueError("no schema for class " + cls)
        return [self.field(kind) for kind in self.schema[cls]]

    def record(self):
        start = self.at
        size = self.number("<I")
        name = self.static()
        cls = self.static()
        if not cls:
            if size != self.at - start:
                raise ValueError("record at %d: size %d" % (start, size))
            return {"ref": name} if name else None
        record = {"class": cls}
        if name:
            record["name"] = name
        record["fields"] = self.fields(cls)
        if size != self.at - start:
            raise ValueError("record at %d: size %d, read %d" % (start, size, self.at - start))
        return record

    def file(self):
        description = {}
        if self.data[:13] == bytes([12]) + VERSION.encode("latin-1"):
            self.at = 13
            self.table = []
            while True:
                entry = self.inline()
                if not entry:
                    break
                self.table.append(entry)
        else:
            description["layout"] = "old"
        description["class"] = self.static()
        description["fields"] = self.fields(description["class"])
        if self.at != len(self.data):
            raise ValueError("%d bytes after the root's fields" % (len(self.data) - self.at))
        return description


def read(schema, data):
    return Reader(schema, data).file()


def main(argv):
    if len(argv) == 3 and argv[1] == "write":
        with open(argv[2], "wb") as out:
            out.write(write(json.load(sys.stdin)))
        return 0
    if len(argv) in (4, 5) and argv[1] in ("read", "reread"):
        with open(argv[2]) as f:
            schema = json.load(f)
        with open(argv[3], "rb") as f:
            description = read(schema, f.read())
        if argv[1] == "read" and len(argv) == 4:
            print(json.dumps(description, sort_keys=True))
            return 0
        if argv[1] == "reread" and len(argv) == 5:
            with open(argv[4], "wb") as out:
                out.write(write(description))
            return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
