#!/usr/bin/env python3
"""Holds docs/DEVELOPERS.md to a map: the whole file under 40,000 bytes, no area section (a "### "
section, one per area) over 3,000 bytes, each counted with its heading line and everything under it up
to the next "## " or "### " heading (its own "#### " parts are the area's too). A line inside fenced
code (between ``` or ~~~ fences) is text, never a heading. What a section no longer needs belongs in
the opening comments of the code it describes.

Usage: check_developers_map.py [--max-file N] [--max-section N] [<document>]

Names the file or each section over its limit and exits 1; exits 2 when the document cannot be read
or holds no area section (nothing was checked), else 0.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def fence(line):
    """The fence a line opens or closes (its character repeated, at least three), or None: a run of
    ``` or ~~~ after at most three spaces."""
    stripped = line.lstrip(" ")
    if len(line) - len(stripped) > 3 or not stripped.startswith(("```", "~~~")):
        return None
    return stripped[: len(stripped) - len(stripped.lstrip(stripped[0]))]


def sections(text):
    """(heading, bytes) of each "### " section: from its heading to the next heading of its level or
    above ("# ", "## ", "### "); deeper headings belong to it. Fenced code holds no heading: a fence
    closes with a run of its own character at least as long and nothing after it, and one left open
    runs to the end of the document."""
    found, heading, size, open_fence = [], None, 0, None
    for line in text.splitlines(keepends=True):
        run = fence(line)
        if open_fence is None and run is not None:
            open_fence = run
        elif open_fence is not None:
            if run is not None and run[0] == open_fence[0] and len(run) >= len(open_fence) and \
                    line.strip() == run:
                open_fence = None
        elif line.startswith(("# ", "## ", "### ")):
            if heading is not None:
                found.append((heading, size))
            heading, size = (line.strip(), 0) if line.startswith("### ") else (None, 0)
        if heading is not None:
            size += len(line.encode("utf-8"))
    if heading is not None:
        found.append((heading, size))
    return found


def main(argv):
    max_file, max_section, paths = 40000, 3000, []
    it = iter(argv)
    for arg in it:
        if arg == "--max-file":
            max_file = int(next(it))
        elif arg == "--max-section":
            max_section = int(next(it))
        elif arg.startswith("-"):
            print(__doc__.split("\n\n")[1], file=sys.stderr)
            return 2
        else:
            paths.append(arg)
    path = paths[0] if paths else os.path.join(ROOT, "docs", "DEVELOPERS.md")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        print(f"map check: cannot read {path}: {error}", file=sys.stderr)
        return 2
    areas = sections(data.decode("utf-8", errors="replace"))
    if not areas:
        print(f"map check: {path} has no area section (\"### \"): nothing was checked", file=sys.stderr)
        return 2
    faults = 0
    if len(data) >= max_file:
        print(f"map check: {path} has {len(data)} bytes (it must stay under {max_file}): keep it a map")
        faults += 1
    for heading, size in areas:
        if size > max_section:
            print(f"map check: section \"{heading}\" has {size} bytes (at most {max_section}): move what it "
                  f"no longer needs into the code's opening comments")
            faults += 1
    largest = max(areas, key=lambda a: a[1])
    print(f"map check: {len(data)} bytes, {len(areas)} area sections, the largest \"{largest[0]}\" of "
          f"{largest[1]} bytes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
