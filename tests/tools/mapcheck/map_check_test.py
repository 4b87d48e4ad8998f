#!/usr/bin/env python3
"""The developers' map check on small documents of its own: a map of 39,999 bytes with area
sections of exactly 3,000 bytes (heading included) passes; 40,000 bytes, or one section a byte
over, fails and names the file or the section; a section's "#### " parts count as its own, up to
the next "## " or "### " heading; a "# " line inside fenced code (``` or ~~~, a shorter or other fence
inside it included) is no heading, so the block counts as its area's, while a heading after the
closing fence still ends the area; a long section that is not an area's ("## ") passes; and a
document that cannot be read or has no area section checked nothing and fails."""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
failures = []


def section(name, size, level="###"):
    """A section of exactly `size` bytes, its heading line included."""
    head = f"{level} {name}\n"
    body = size - len(head)
    return head + ("x" * 99 + "\n") * (body // 100) + "y" * (body % 100 - 1) + "\n"


def document(total, sections):
    text = "# Map\n\n" + "".join(sections) + "## Layout\n"
    pad = total - len(text.encode()) - 1
    return text + "z" * pad + "\n" if pad >= 0 else text


CASES = [
    # (name, document text, exit status, texts the output holds)
    ("a map under both limits", document(39999, [section("A", 3000), section("B", 100)]), 0,
     ["39999 bytes, 2 area sections, the largest \"### A\" of 3000 bytes"]),
    ("a map of 40000 bytes", document(40000, [section("A", 100)]), 1, ["has 40000 bytes (it must stay under 40000)"]),
    ("a map of 41 kB", document(41 * 1024, [section("A", 100)]), 1, ["has 41984 bytes"]),
    ("an area section a byte over", document(20000, [section("A", 100), section("Big one", 3001)]), 1,
     ["section \"### Big one\" has 3001 bytes (at most 3000)"]),
    ("an area's \"#### \" part counts as the area's",
     document(20000, [section("A", 1100), section("Detail", 3100, "####"), section("B", 100)]), 1,
     ["section \"### A\" has 4200 bytes (at most 3000)"]),
    ("a 3 kB block fenced with ``` after a \"# \" line inside it",
     document(20000, [section("A", 1100) + "```sh\n# a shell comment\n" + section("B", 3100)[4:] + "```\n",
                      section("C", 100)]), 1, ["section \"### A\" has 4224 bytes (at most 3000)"]),
    ("a block fenced with ~~~ holding ``` and a shorter ~~~",
     document(20000, [section("A", 1100) + "~~~~\n```\n~~~\n## not a heading\n" + "w" * 3000 + "\n~~~~\n"]), 1,
     ["section \"### A\" has 4136 bytes (at most 3000)"]),
    ("a heading after the closing fence ends the area",
     document(20000, [section("A", 1100) + "```\n# x\n```\n", section("B", 2900)]), 0,
     ["2 area sections, the largest \"### B\" of 2900 bytes"]),
    ("a long section that is not an area's", "## Testing\n" + "t" * 5000 + "\n" + section("A", 100), 0,
     ["1 area sections"]),
    ("no area section", "# Map\n\n## Layout\ntext\n", 2, ["no area section", "nothing was checked"]),
]

with tempfile.TemporaryDirectory() as root:
    path = os.path.join(root, "DEVELOPERS.md")
    for name, text, code, expect in CASES:
        with open(path, "w") as f:
            f.write(text)
        r = subprocess.run([sys.executable, CHECK, path], capture_output=True, text=True)
        out = r.stdout + r.stderr
        if r.returncode != code or any(t not in out for t in expect):
            failures.append(f"{name}: expected status {code} and {expect}, got {r.returncode}:\n{out}")
    r = subprocess.run([sys.executable, CHECK, os.path.join(root, "none.md")], capture_output=True, text=True)
    if r.returncode != 2 or "cannot read" not in r.stderr:
        failures.append(f"a missing document: expected status 2, got {r.returncode}:\n{r.stdout}{r.stderr}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
