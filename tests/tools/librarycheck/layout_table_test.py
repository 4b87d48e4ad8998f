#!/usr/bin/env python3
"""The Layout table script on a project folder of its own: it writes the table between the markers
from the build's library list (link levels counted from the bottom, a library below a top folder of
faces marked so, one spanning two folders naming both, the links less what a linked library links already),
its check then passes, saying what it compared, and the check fails with the difference once the
committed table is edited by hand or the build's libraries change."""
import os
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]
failures = []

DOCUMENT = ("# Map\n\n## Layout\n\n<!-- The table below is written by tools/layout_table.py from the build; CI checks "
            "it. -->\n<!-- End of the written table. -->\n\nText after.\n")
FILES = ["src/low/Low.cpp", "src/top/IFace.h", "src/top/Sub/Up.cpp", "src/two/A.cpp", "src/other/B.cpp"]


def run(root, *args):
    return subprocess.run([sys.executable, SCRIPT, "--root", root, *args], capture_output=True, text=True)


def expect(name, condition, result):
    if not condition:
        failures.append(f"{name}: status {result.returncode}\n{result.stdout}{result.stderr}")


with tempfile.TemporaryDirectory() as root:
    for path in FILES:
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        open(os.path.join(root, path), "w").close()
    document = os.path.join(root, "MAP.md")
    with open(document, "w") as f:
        f.write(DOCUMENT)
    build = os.path.join(root, "build")
    os.makedirs(build)
    listing = os.path.join(build, "libraries.txt")

    def libraries(*lines):
        with open(listing, "w") as f:
            f.write("".join(line.replace("ROOT", root) + "\n" for line in lines))

    libraries("low\tlibs/liblow.a\t\tROOT/src/low/Low.cpp",
              "up\tlibs/libup.a\tlow Threads::Threads\tROOT/src/top/Sub/Up.cpp",
              "two\tlibs/libtwo.a\tup low\tROOT/src/two/A.cpp ROOT/src/other/B.cpp")
    r = run(root, "--check", build, document)
    expect("no table yet: the check fails", r.returncode == 1, r)
    r = run(root, build, document)
    text = open(document).read()
    expect("written", r.returncode == 0 and text.endswith("<!-- End of the written table. -->\n\nText after.\n")
           and "| `src/low` | `low` | 1 | - | every header |" in text
           and "| `src/top/Sub` | `up` | 2 | low | the faces in `src/top` |" in text
           and "| `src/other`, `src/two` | `two` | 3 | up | every header |" in text, r)
    r = run(root, "--check", build, document)
    expect("the written table passes", r.returncode == 0 and r.stdout == "layout table: MAP.md's table is the build's, "
           "5 lines for 3 libraries; the most links, 2, two's\n", r)
    with open(document, "w") as f:
        f.write(text.replace("| 2 | low |", "| 5 | low |"))
    r = run(root, "--check", build, document)
    expect("an edited table fails", r.returncode == 1 and "-| `src/top/Sub` | `up` | 5 |" in r.stdout, r)
    run(root, build, document)
    libraries("low\tlibs/liblow.a\t\tROOT/src/low/Low.cpp", "up\tlibs/libup.a\tlow\tROOT/src/top/Sub/Up.cpp")
    r = run(root, "--check", build, document)
    expect("a library gone from the build fails", r.returncode == 1 and "-| `src/other`, `src/two` | `two`" in r.stdout, r)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
