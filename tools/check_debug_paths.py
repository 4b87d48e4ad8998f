#!/usr/bin/env python3
"""Holds a program's debug information to names of its own clone: every compile folder and every
file and folder name of the line tables is relative (to the build folder, as the top CMakeLists.txt
maps them) or one of the system's (below /usr/) or of the precompiled headers' shared folder
(korrin-pch-<user id>, named by content, the same for every clone). The compiler cache hands an
object compiled in one clone to every other: an absolute path in it names the clone that first
compiled it, where a debugger or a sanitizer's backtrace would then open another clone's files.

Usage: check_debug_paths.py <program>...

Names each absolute path (the units whose compile folder it is first) and exits 1; exits 2 when a
program cannot be read or holds no compile unit (nothing was checked), else 0.
"""
import re
import subprocess
import sys

ALLOWED = re.compile(r"^/usr/|/korrin-pch-\d+/")
UNIT = re.compile(r"^\s*Compilation Unit @ offset")
FIELD = re.compile(r"^\s*<[0-9a-f]+>\s+(DW_AT_name|DW_AT_comp_dir)\s*:(?:\s*\(.*?\):)?\s*(.*)$")
STRING = re.compile(r"^\s*\[\s*[0-9a-f]+\]\s\s(.*)$")


class CannotRead(Exception):
    pass


def readelf(*args):
    try:
        result = subprocess.run(["readelf", *args], capture_output=True, text=True, errors="replace")
    except OSError as error:
        raise CannotRead(f"readelf: {error}")
    if result.returncode != 0:
        raise CannotRead(f"readelf {' '.join(args)}: {result.stderr.strip() or 'status ' + str(result.returncode)}")
    return result.stdout


def units(program):
    """(name, compile folder) of each compile unit."""
    found = []
    for line in readelf("--debug-dump=info", "--dwarf-depth=1", program).splitlines():
        if UNIT.match(line):
            found.append(["?", None])
            continue
        field = FIELD.match(line)
        if field and found:
            if field.group(1) == "DW_AT_comp_dir":
                found[-1][1] = field.group(2)
            elif found[-1][0] == "?":
                found[-1][0] = field.group(2)
    return found


def line_names(program):
    """The file and folder names of the line tables (DWARF 5 keeps them in .debug_line_str)."""
    sections = readelf("--sections", "--wide", program)
    if ".debug_line_str" not in sections:
        return []
    return [m.group(1) for m in map(STRING.match, readelf("-p", ".debug_line_str", program).splitlines()) if m]


def foreign(path):
    return path is not None and path.startswith("/") and not ALLOWED.search(path + "/")


def check(program):
    found = units(program)
    if not found:
        raise CannotRead(f"{program} has no compile unit (built without debug information?): nothing was checked")
    names = line_names(program)
    folders = [(name, folder) for name, folder in found if foreign(folder)]
    paths = sorted({n for n in names if foreign(n)} | {folder for _, folder in folders})
    if paths:
        print(f"debug paths: {program}: {len(paths)} absolute path(s) outside the system's folders, in "
              f"{len(folders)} of {len(found)} units' compile folders and {len(names)} line table names:")
        for path in paths[:10]:
            print(f"  {path}")
        for name, folder in folders[:3]:
            print(f"  unit {name} compiled in {folder}")
        return 1
    print(f"debug paths: {program}: {len(found)} units and {len(names)} line table names, no absolute path "
          f"outside the system's folders")
    return 0


def main(argv):
    if not argv or any(a.startswith("-") for a in argv):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    status = 0
    for program in argv:
        try:
            status = max(status, check(program))
        except CannotRead as error:
            print(f"debug paths: cannot check: {error}", file=sys.stderr)
            status = 2
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
