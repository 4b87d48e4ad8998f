#!/usr/bin/env python3
"""Checks that the libraries' sources and headers include only headers of their own library or of
the libraries below it.

Reads <build>/libraries.txt (written by CMake: name, file, direct dependencies, sources). A file of
src/ belongs to the library that compiles it; a header to the library that compiles the source of
the same name beside it; a header whose class a source including it defines (a member out of line)
to the library that compiles that source, wherever it stands: when none of those sources lies in
its folder and the folder is not that library's, it is a concrete header apart from its sources,
reported; else a header belongs to the libraries whose sources share its folder. Every quoted
include of such a file that names a header of src/ belonging to another library must name one of
the libraries the including library depends on, directly or not. Files of no library (programs,
tests, benchmarks, fuzz targets) are not checked.

A folder without sources of its own above the sub-folders that hold a library's sources (an area's
top folder, such as src/Engine/Geom above src/Engine/Geom/Module) holds what the areas below that
library may use: its interfaces, plain records, ids and enumerations. Every library may include
them; they themselves include only headers of the libraries below the one under their folder, and
other such headers. A header there whose class a source below defines (a source of its name, or
one that defines a member of a class it declares) is a concrete header on the wrong floor: it is
reported, and counts as the library of that source.

A folder with no library's sources in it or below it (a header-only folder, such as
src/AIStrategic) belongs to no library, but its headers are compiled as part of every library that
includes them, directly or through other such headers: each such header counts as each of those
libraries, and includes only what every one of them may include. A header there that no library
includes is not checked.

The includes that break this today are listed in tools/library_include_exceptions.txt, one a line
("<including file> -> <included header>"); they are reported only in the summary. Exit status 1
when an include outside the dependencies or a concrete header in a top folder is not listed, or a
listed one no longer exists (remove it from the list then).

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
SOURCE_EXTENSIONS = (".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# A class or struct with a body; forward declarations end in ';' and do not match.
DECLARED_CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{}]*)?\{", re.MULTILINE)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
        return text.read()


def member_definition(name):
    """A line of a source that defines a member of class <name> out of line: at the start of the
    line, with no '=' or '(' before the qualified name."""
    return re.compile(r"^(?!using\b)[A-Za-z_][^=(\n]*\b" + name + r"::(?:~?\w+|operator[^\s(]*)\s*[({=;\[]",
                      re.MULTILINE)


class Layout:
    """Which libraries each file of src/ belongs to, and whether it is a top folder's interface."""

    LIBRARY, INTERFACE, CONCRETE, HEADER_ONLY = "library", "interface", "concrete", "header-only"

    def __init__(self, libraries):
        self.by_source, self.by_folder, self.under = {}, {}, {}
        for name, (_, _, sources) in libraries.items():
            for source in (os.path.relpath(s, ROOT) for s in sources):
                self.by_source.setdefault(source, set()).add(name)
                folder = os.path.dirname(source)
                self.by_folder.setdefault(folder, set()).add(name)
                parent = os.path.dirname(folder)
                while parent.startswith(SOURCE_FOLDER + os.sep):
                    self.under.setdefault(parent, set()).add(source)
                    parent = os.path.dirname(parent)
        self.cache = {}
        self.definers = None

    def defined_in(self, header, classes):
        """The sources of any library that include <header> and define a member of one of its
        <classes> out of line."""
        if self.definers is None:
            # Every qualified name a source defines and every header it includes, read once.
            self.definers, self.includes = {}, {}
            anywhere = member_definition(r"(\w+)")
            for source in sorted(self.by_source):
                text = read(source)
                for name in set(anywhere.findall(text)):
                    self.definers.setdefault(name, set()).add(source)
                self.includes[source] = {resolve(source, m.group(1)) for m in
                                         (INCLUDE.match(line) for line in text.splitlines()) if m}
        found = set().union(*(self.definers.get(name, set()) for name in classes))
        return sorted(s for s in found if header in self.includes[s])

    def classify(self, path):
        """(libraries, kind, why): kind is LIBRARY for a file of a library's folder, INTERFACE for a
        header of a top folder, CONCRETE for a concrete header of a top folder (why names the source
        that defines it), HEADER_ONLY (with no libraries) for a header of a folder with no library's
        sources in it or below it; no libraries and no kind for another file of no library."""
        if path not in self.cache:
            self.cache[path] = self._classify(path)
        return self.cache[path]

    def _classify(self, path):
        if path in self.by_source:
            return self.by_source[path], self.LIBRARY, None
        stem, ext = os.path.splitext(path)
        if ext not in SOURCE_EXTENSIONS:
            for sibling in (stem + e for e in SOURCE_EXTENSIONS):
                if sibling in self.by_source:
                    return self.by_source[sibling], self.LIBRARY, None
        folder = os.path.dirname(path)
        if ext not in SOURCE_EXTENSIONS:
            # A header whose class a source defines belongs to the library that compiles that
            # source, wherever it stands; away from that source's folder it is on the wrong floor.
            definers = self.defined_in(path, set(DECLARED_CLASS.findall(read(path))))
            if definers and not any(os.path.dirname(d) == folder for d in definers):
                owners = set().union(*(self.by_source[d] for d in definers))
                if folder not in self.by_folder or not self.by_folder[folder] & owners:
                    return owners, self.CONCRETE, definers[0]
        if folder in self.by_folder:
            return self.by_folder[folder], self.LIBRARY, None
        below = sorted(self.under.get(folder, ()))
        if ext in SOURCE_EXTENSIONS:
            return set(), None, None
        if not below:
            return set(), self.HEADER_ONLY, None
        base = os.path.basename(stem)
        for source in below:
            if os.path.splitext(os.path.basename(source))[0] == base:
                return self.by_source[source], self.CONCRETE, source
        classes = DECLARED_CLASS.findall(read(path))
        if classes:
            definition = member_definition("(?:" + "|".join(sorted(set(classes))) + ")")
            for source in below:
                found = definition.search(read(source))
                if found:
                    return self.by_source[source], self.CONCRETE, source
        return set().union(*(self.by_source[s] for s in below)), self.INTERFACE, None


def resolve(including, name):
    for base in (os.path.join(ROOT, SOURCE_FOLDER), ROOT, os.path.dirname(os.path.join(ROOT, including))):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            path = os.path.relpath(candidate, ROOT)
            return path if path.startswith(SOURCE_FOLDER + os.sep) else None
    return None


def read_includes(path):
    """(written name, resolved path of src/ or None) of each quoted include of <path>."""
    found = []
    for line in read(path).splitlines():
        match = INCLUDE.match(line)
        if match:
            found.append((match.group(1), resolve(path, match.group(1))))
    return found


def header_only_includers(files, layout):
    """For each header of a header-only folder, the libraries whose files include it, directly or
    through other headers of such folders."""
    includers, todo = {}, []
    for path, (mine, kind, _, includes) in files.items():
        for _, target in includes:
            if target and target != path and layout.classify(target)[1] == Layout.HEADER_ONLY:
                includers.setdefault(target, set())
                if not mine <= includers[target]:
                    includers[target] |= mine
                    todo.append(target)
    while todo:
        path = todo.pop()
        if path not in files:
            continue
        for _, target in files[path][3]:
            if target and target != path and layout.classify(target)[1] == Layout.HEADER_ONLY:
                reached = includers.setdefault(target, set())
                if not includers[path] <= reached:
                    reached |= includers[path]
                    todo.append(target)
    return includers


def find_breaches(libraries):
    """The includes outside the dependencies and the concrete headers of top folders: each as
    (key, message)."""
    layout = Layout(libraries)
    below = {name: closure(libraries, name) | {name} for name in libraries}
    files = {}
    for folder, _, names in sorted(os.walk(os.path.join(ROOT, SOURCE_FOLDER))):
        for file_name in sorted(names):
            if file_name.endswith(EXTENSIONS):
                path = os.path.relpath(os.path.join(folder, file_name), ROOT)
                mine, kind, source = layout.classify(path)
                if mine or kind == Layout.HEADER_ONLY:
                    files[path] = (mine, kind, source, read_includes(path))
    includers = header_only_includers(files, layout)
    breaches, checked, most = [], 0, (0, "")
    for path, (mine, kind, source, includes) in sorted(files.items()):
        if kind == Layout.HEADER_ONLY:
            mine = includers.get(path, set())
            if not mine:
                continue
        checked += 1
        most = max(most, (len(includes), path))
        if kind == Layout.CONCRETE:
            breaches.append((path, f"{path} is a concrete header of {', '.join(sorted(mine))} (defined in "
                                   f"{source}) apart from its sources, in a folder that is not its "
                                   f"library's: move it beside its source"))
        allowed = set().union(*(below[name] for name in mine))
        if kind == Layout.INTERFACE:
            # Every library may include it, so it includes nothing of the libraries below it.
            allowed -= mine
        for written, target in includes:
            if target is None or target == path:
                continue
            theirs, their_kind, _ = layout.classify(target)
            if not theirs or their_kind == Layout.INTERFACE:
                continue
            if kind == Layout.HEADER_ONLY:
                # Compiled as part of each library that includes it: each of them must reach it.
                short = sorted(name for name in mine if not theirs & below[name])
                if short:
                    breaches.append((f"{path} -> {written}",
                                     f"{path} (of a header-only folder, included by {', '.join(short)}) includes "
                                     f"{written} of {', '.join(sorted(theirs))}, which "
                                     f"{'it does' if len(short) == 1 else 'they do'} not depend on"))
                continue
            if theirs & allowed:
                continue
            what = "an interface of a top folder" if kind == Layout.INTERFACE else ", ".join(sorted(mine))
            breaches.append((f"{path} -> {written}",
                             f"{path} ({what}) includes {written} of {', '.join(sorted(theirs))}, "
                             f"which it does not depend on"))
    return breaches, checked, most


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
    breaches, files, most = find_breaches(libraries)
    if not files:
        # A listing of another project folder (or a build of another clone) names no file here.
        print(f"include check: no file of the {len(libraries)} libraries of {args[0]} lies in "
              f"{os.path.join(ROOT, SOURCE_FOLDER)}: nothing was checked", file=sys.stderr)
        return 2
    listed = read_exceptions(exceptions_path)
    found = set()
    new = 0
    for key, message in breaches:
        found.add(key)
        if key in listed:
            continue
        new += 1
        print(f"include check: {message}")
    stale = sorted(listed - found)
    for key in stale:
        print(f"include check: \"{key}\" is listed as an exception but no longer breaks the order; "
              f"remove it from {os.path.relpath(exceptions_path, ROOT)}")
    # A concrete header in a top folder counts as one include outside the dependencies.
    print(f"include check: {files} files of {len(libraries)} libraries, {new} new includes outside their "
          f"dependencies, {len(found) - new} listed as exceptions; the most includes, {most[0]}, in {most[1]}")
    return 1 if new or stale else 0


if __name__ == "__main__":
    sys.exit(main())
