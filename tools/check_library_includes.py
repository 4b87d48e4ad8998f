#!/usr/bin/env python3
"""Checks that the libraries' sources and headers include only headers of their own library or of
the libraries below it.

Reads <build>/libraries.txt (written by CMake: name, file, direct dependencies, sources). A file of
src/ belongs to the library that compiles it; a header to the library that compiles the source of
the same name beside it, or else to the libraries whose sources share its folder. Every quoted
include of such a file that names a header of src/ belonging to another library must name one of
the libraries the including library depends on, directly or not. Files of no library (programs,
tests, benchmarks, fuzz targets) are not checked.

The includes that break this today are listed in tools/library_include_exceptions.txt, one a line
("<including file> -> <included header>"); they are reported only in the summary. Exit status 1
when an include outside the dependencies is not listed, or a listed one no longer exists (remove it
from the list then).

Usage: check_library_includes.py [--root <project folder>] <build folder> [<exceptions file>]
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_library_symbols import closure, read_libraries  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_FOLDER = "src"
EXTENSIONS = (".cpp", ".cc", ".h", ".hpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def owners(libraries):
    """The owning libraries of each file of src/, by its path below the project."""
    by_source, by_folder = {}, {}
    for name, (_, _, sources) in libraries.items():
        for source in (os.path.relpath(s, ROOT) for s in sources):
            by_source.setdefault(source, set()).add(name)
            by_folder.setdefault(os.path.dirname(source), set()).add(name)

    def owner(path):
        if path in by_source:
            return by_source[path]
        stem, ext = os.path.splitext(path)
        if ext != ".cpp":
            for sibling in (stem + ".cpp", stem + ".cc"):
                if sibling in by_source:
                    return by_source[sibling]
        return by_folder.get(os.path.dirname(path), set())

    return owner


def resolve(including, name):
    for base in (os.path.join(ROOT, SOURCE_FOLDER), ROOT, os.path.dirname(os.path.join(ROOT, including))):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            path = os.path.relpath(candidate, ROOT)
            return path if path.startswith(SOURCE_FOLDER + os.sep) else None
    return None


def find_breaches(libraries):
    owner = owners(libraries)
    below = {name: closure(libraries, name) | {name} for name in libraries}
    breaches, files = [], 0
    for folder, _, names in sorted(os.walk(os.path.join(ROOT, SOURCE_FOLDER))):
        for file_name in sorted(names):
            if not file_name.endswith(EXTENSIONS):
                continue
            path = os.path.relpath(os.path.join(folder, file_name), ROOT)
            mine = owner(path)
            if not mine:
                continue
            files += 1
            allowed = set().union(*(below[name] for name in mine))
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(path, match.group(1))
                    theirs = owner(target) if target else set()
                    if theirs and not theirs & allowed:
                        breaches.append((path, match.group(1), sorted(mine), sorted(theirs)))
    return breaches, files


def read_exceptions(path):
    listed = set()
    if os.path.exists(path):
        with open(path, encoding="utf-8") as text:
            for line in text:
                line = line.strip()
                if line and not line.startswith("#"):
                    listed.add(line)
    return listed


def main():
    global ROOT
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == "--root":
        ROOT = os.path.abspath(args[1])
        args = args[2:]
    if len(args) not in (1, 2):
        print("usage: check_library_includes.py [--root <project folder>] <build folder> [<exceptions file>]",
              file=sys.stderr)
        return 2
    exceptions_path = args[1] if len(args) == 2 else os.path.join(ROOT, "tools", "library_include_exceptions.txt")
    libraries = read_libraries(args[0])
    breaches, files = find_breaches(libraries)
    listed = read_exceptions(exceptions_path)
    found = set()
    new = 0
    for path, name, mine, theirs in breaches:
        key = f"{path} -> {name}"
        found.add(key)
        if key in listed:
            continue
        new += 1
        print(f"include check: {path} ({', '.join(mine)}) includes {name} of {', '.join(theirs)}, "
              f"which it does not depend on")
    stale = sorted(listed - found)
    for key in stale:
        print(f"include check: \"{key}\" is listed as an exception but no longer breaks the order; "
              f"remove it from {os.path.relpath(exceptions_path, ROOT)}")
    print(f"include check: {files} files of {len(libraries)} libraries, {new} new includes outside their "
          f"dependencies, {len(found) - new} listed as exceptions")
    return 1 if new or stale else 0


if __name__ == "__main__":
    sys.exit(main())
