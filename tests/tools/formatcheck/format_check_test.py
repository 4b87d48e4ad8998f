#!/usr/bin/env python3
"""The layout check in a small git repository of its own, with the project's .clang-format: a
misformatted file is named and fails, a laid-out one passes, and the check fails (status 2, saying
why) whenever it cannot run what it checks: no formatter, a formatter of another major version, a
formatter that fails without naming a layout difference, or --all where git lists no C++ source. A
missing formatter once made the check report every file as laid out."""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

CHECK, STYLE = sys.argv[1], sys.argv[2]
failures = []

GOOD = "int main() { return 0; }\n"
BAD = "int  main(){return 0;}\n"


def fake(folder, name, version_line, status):
    """A formatter that prints <version_line> for --version and otherwise fails with <status>."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(f'#!/bin/sh\nif [ "$1" = --version ]; then echo "{version_line}"; exit 0; fi\n'
                f'echo "YAML:1:1: error: unknown key" >&2\nexit {status}\n')
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def run(name, sources, formatter, expect_code, expect_texts, args=("--all",)):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "tools"))
        shutil.copy(CHECK, os.path.join(root, "tools", "check_format.sh"))
        shutil.copy(STYLE, os.path.join(root, ".clang-format"))
        for path, text in sources.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        git = ["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@t"]
        subprocess.run(git[:3] + ["init", "-q"], check=True)
        subprocess.run(git + ["add", "-A"], check=True)
        subprocess.run(git + ["commit", "-qm", "files"], check=True)
        env = dict(os.environ)
        env.pop("CLANG_FORMAT", None)
        if formatter is not None:
            env["CLANG_FORMAT"] = formatter(root)
        r = subprocess.run(["bash", os.path.join(root, "tools", "check_format.sh"), *args], capture_output=True,
                           text=True, env=env)
        out = r.stdout + r.stderr
        if r.returncode != expect_code or any(t not in out for t in expect_texts):
            failures.append(f"{name}: expected status {expect_code} and {expect_texts}, got {r.returncode}:\n{out}")


PINNED = shutil.which("clang-format-14")
CASES = [
    # (name, files, formatter (None: the default one), status, texts the output holds)
    ("a laid-out file passes", {"src/a.cpp": GOOD}, None, 0, ["format: 1 file(s) laid out"]),
    ("a misformatted file is named", {"src/a.cpp": GOOD, "src/b.h": BAD}, None, 1,
     ["src/b.h:1:", "format: 1 file(s) differ"]),
    ("no formatter", {"src/b.h": BAD}, lambda root: os.path.join(root, "no-such-formatter"), 2,
     ["cannot check the layout", "no-such-formatter not found"]),
    ("another major version", {"src/b.h": BAD},
     lambda root: fake(root, "cf15", "Debian clang-format version 15.0.7", 1), 2,
     ["cannot check the layout", "version 15.0.7", "clang-format 14's"]),
    ("a formatter that fails without a difference", {"src/a.cpp": GOOD},
     lambda root: fake(root, "cf14", "Debian clang-format version 14.0.6", 1), 2,
     ["cannot check the layout", "failed (status 123)", "unknown key"]),
    ("--all without a C++ source", {"README": "text\n"}, None, 2, ["git lists no C++ source"]),
    ("a change without a C++ file passes", {"src/a.cpp": GOOD}, None, 0, ["no C++ file to check"], ("HEAD",)),
]

if not PINNED:
    failures.append("clang-format-14 is not installed (tools/install-deps.sh test installs it)")
else:
    for case in CASES:
        run(*case)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
