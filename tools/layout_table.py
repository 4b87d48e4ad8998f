#!/usr/bin/env python3
"""Writes the Layout table of docs/DEVELOPERS.md from the build's library list (<build>/libraries.txt):
per library its folder, its link level (1 for a library that links no other of ours, else one more
than the highest it links), the libraries it links directly less those another of them links already, and what the others may include of it
(every header of its folder, or, where its folder lies below a top folder of faces, only that top
folder's). The table stands between the two marker lines of the Layout section.

Usage: layout_table.py [--root <project folder>] [--check] <build folder> [<document>]
  --check  writes nothing: exit status 1 (with the difference) when the document's table is not the
           one the build gives, else 0 with a line that says what it compared.
"""
import difflib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_library_symbols import read_libraries  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEGIN = "<!-- The table below is written by tools/layout_table.py from the build; CI checks it. -->"
END = "<!-- End of the written table. -->"


def folders_of(sources):
    return sorted({os.path.dirname(os.path.relpath(s, ROOT)) for s in sources})


def levels(libraries):
    found = {}

    def level(name, path=()):
        if name not in found:
            if name in path:
                raise SystemExit(f"layout table: the libraries link in a circle: {' -> '.join(path + (name,))}")
            deps = [d for d in libraries[name][1] if d in libraries]
            found[name] = 1 + max((level(d, path + (name,)) for d in deps), default=0)
        return found[name]

    for name in libraries:
        level(name)
    return found


def reachable(name, libraries, seen=None):
    """Every library below `name`: what it links, and what those link."""
    seen = set() if seen is None else seen
    for d in libraries[name][1]:
        if d in libraries and d not in seen:
            seen.add(d)
            reachable(d, libraries, seen)
    return seen


def reduced(name, libraries):
    """The libraries `name` links directly, less those another of them links already."""
    direct = [d for d in libraries[name][1] if d in libraries]
    return [d for d in direct if not any(d in reachable(o, libraries) for o in direct if o != d)]


def short(library):
    return library[len("korrin_"):] if library.startswith("korrin_") else library


def table(libraries):
    level = levels(libraries)
    rows = []
    for name, (_, deps, sources) in libraries.items():
        folders = folders_of(sources)
        folder = folders[0] if folders else ""
        parent = os.path.dirname(folder)
        # A top folder of faces holds headers and no sources (src/Engine, which only groups areas, holds neither).
        kinds = {os.path.splitext(f)[1] for f in os.listdir(os.path.join(ROOT, parent))} if parent not in ("", "src") else set()
        top = ".h" in kinds and not kinds & {".cpp", ".cc"}
        others = f"the faces in `{parent}`" if top else "every header"
        folder = "`, `".join(folders)
        linked = ", ".join(short(d) for d in sorted(reduced(name, libraries))) or "-"
        rows.append((level[name], folder, name, linked, others))
    rows.sort(key=lambda r: (r[0], r[1], r[2]))
    lines = ["| Folder | Library | Link level | Links (less what those link; korrin_ left out) | Others include |", "|---|---|---|---|---|"]
    lines += [f"| `{folder}` | `{name}` | {lvl} | {linked} | {others} |" for lvl, folder, name, linked, others in rows]
    return lines


def main():
    global ROOT
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == "--root":
        ROOT = os.path.abspath(args[1])
        args = args[2:]
    check = bool(args) and args[0] == "--check"
    if check:
        args = args[1:]
    if len(args) not in (1, 2):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    document = args[1] if len(args) == 2 else os.path.join(ROOT, "docs", "DEVELOPERS.md")
    with open(document, encoding="utf-8") as f:
        text = f.read().split("\n")
    if BEGIN not in text or END not in text:
        print(f"layout table: {document} has no marker lines for the table", file=sys.stderr)
        return 2
    begin, end = text.index(BEGIN), text.index(END)
    libraries = read_libraries(args[0])
    written = table(libraries)
    if check:
        if text[begin + 1:end] == written:
            links = {name: [d for d in deps if d in libraries] for name, (_, deps, _) in libraries.items()}
            widest = max(links, key=lambda name: len(links[name]))
            print(f"layout table: {os.path.relpath(document, ROOT)}'s table is the build's, {len(written)} lines for "
                  f"{len(libraries)} libraries; the most links, {len(links[widest])}, {widest}'s")
            return 0
        print("layout table: docs/DEVELOPERS.md's Layout table is not the build's; run tools/layout_table.py "
              f"{args[0]} and commit it:")
        print("\n".join(difflib.unified_diff(text[begin + 1:end], written, "committed", "build", lineterm="")))
        return 1
    with open(document + ".new", "w", encoding="utf-8") as f:
        f.write("\n".join(text[:begin + 1] + written + text[end:]))
    os.replace(document + ".new", document)
    return 0


if __name__ == "__main__":
    sys.exit(main())
