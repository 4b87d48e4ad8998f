#!/usr/bin/env python3
"""Checks that the libraries depend one way only, down to each symbol they link.

Reads <build>/libraries.txt (written by CMake: name, file, direct dependencies, sources), lists
every library's global symbols with nm, and reports each symbol a library needs that neither the
library itself nor one of the libraries below it defines, but a project library that it does not
depend on does. Symbols no project library defines (the C and C++ runtimes, zlib, LZO, ...) are left to the
linker. Works on static archives and on shared libraries. Exit status 1 when something is reported.

Usage: check_library_symbols.py [--built-only] <build folder>
With --built-only, libraries the build folder has not built (a build of some targets only) are left
out; otherwise each must exist.
"""
import os
import subprocess
import sys

# nm's letters for a symbol a file needs; lower-case weak ones may stay unresolved and are skipped.
NEEDED = {"U"}
WEAK_NEEDED = {"w", "v"}


def read_libraries(build):
    libraries = {}
    listing_path = os.path.join(build, "libraries.txt")
    if not os.path.isfile(listing_path):
        print(f"{os.path.basename(sys.argv[0])}: {listing_path} not found: give a build folder CMake has configured",
              file=sys.stderr)
        sys.exit(2)
    with open(listing_path, encoding="utf-8") as listing:
        for line in listing:
            line = line.rstrip("\n")
            if not line:
                continue
            name, path, deps, sources = (line.split("\t") + ["", "", ""])[:4]
            libraries[name] = (path, deps.split(), sources.split())
    if not libraries:
        print(f"{os.path.basename(sys.argv[0])}: {listing_path} lists no library: nothing to check", file=sys.stderr)
        sys.exit(2)
    return libraries


def symbols(path):
    """The global symbols a library defines and those it needs, by mangled name."""
    shared = path.endswith(".so") or ".so." in path
    command = ["nm", "-P", "-g", "--no-sort"] + (["-D"] if shared else []) + [path]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    defined, needed = set(), set()
    for line in out.splitlines():
        fields = line.split()
        # An archive prints "file.a[member.o]:" before each member's symbols.
        if len(fields) < 2 or line.endswith(":"):
            continue
        name, kind = fields[0], fields[1]
        if kind in NEEDED:
            needed.add(name)
        elif kind not in WEAK_NEEDED:
            defined.add(name)
    return defined, needed - defined


def closure(libraries, name):
    seen, todo = set(), [name]
    while todo:
        current = todo.pop()
        for dep in libraries[current][1]:
            if dep in libraries and dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def demangle(names):
    if not names:
        return {}
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    return dict(zip(names, out.splitlines()))


def main():
    args = sys.argv[1:]
    built_only = "--built-only" in args
    args = [a for a in args if a != "--built-only"]
    if len(args) != 1:
        print("usage: check_library_symbols.py [--built-only] <build folder>", file=sys.stderr)
        return 2
    libraries = read_libraries(args[0])
    tables = {}
    for name, (path, _, _) in list(libraries.items()):
        if not os.path.exists(path):
            if built_only:
                continue
            print(f"library check: {name}: {path} was not built", file=sys.stderr)
            return 2
        try:
            tables[name] = symbols(path)
        except (OSError, subprocess.CalledProcessError) as error:
            print(f"library check: cannot read the symbols of {path}: {error}", file=sys.stderr)
            return 2
    if not tables:
        print(f"library check: none of the {len(libraries)} libraries is built: nothing was checked", file=sys.stderr)
        return 2
    definers = {}
    for name, (defined, _) in tables.items():
        for symbol in defined:
            definers.setdefault(symbol, []).append(name)
    problems = []
    for name in sorted(tables):
        below = closure(libraries, name)
        for symbol in sorted(tables[name][1]):
            owners = definers.get(symbol)
            if not owners or any(owner in below for owner in owners):
                continue
            problems.append((name, symbol, sorted(owners)))
    readable = demangle(sorted({symbol for _, symbol, _ in problems}))
    for name, symbol, owners in problems:
        print(f"library check: {name} needs {readable.get(symbol, symbol)}, defined only by "
              f"{', '.join(owners)}, which {name} does not depend on")
    largest = max(tables, key=lambda name: len(tables[name][0]))
    print(f"library check: {len(tables)} libraries, {len(problems)} symbols needed from outside their "
          f"dependencies; the largest {largest} ({len(tables[largest][0])} symbols defined)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
