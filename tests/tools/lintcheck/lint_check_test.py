#!/usr/bin/env python3
"""The lint in a small git repository of its own, with the project's .clang-tidy and a compile
database as CMake writes it (a source of its own and a unity batch whose command alone defines what
its sources need): a warning on a line the change wrote, in a source or a header, fails and is
named; a warning elsewhere (another line of a touched file, a file moved as it was, an untouched
header a touched source includes) does not count; a header is linted through a source that
includes it, also through other headers, and through the next one where the first compiles only in
its unity batch; a header that no compiled source includes (or whose includers all compile only in
their batch) is linted in a unit of its own with its nearest source's command, and its warning
fails as any other; and the lint fails (status 2, saying why) when it cannot run: no clang-tidy, one
of another version, a touched source the build does not compile or that compiles only in its unity
batch, a header that compiles in no unit, or no compile database."""
import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

CHECK, CONFIG = sys.argv[1], sys.argv[2]
failures = []

# A std::string parameter copied though only read: performance-unnecessary-value-param.
COPIED = '#include <string>\nint size(std::string s) { return int(s.size()); }\n'
CLEAN = 'int one() { return 1; }\n'
# Compiles only with the unity batch's command, which defines BATCHED.
BATCHED = '#ifndef BATCHED\n#error not compiled with its batch\n#endif\nint batched() { return 1; }\n'
BASE_FILES = {
    "src/a/Alone.cpp": CLEAN,
    "src/a/Batched.cpp": BATCHED,
    "src/a/Old.cpp": COPIED,
    "src/a/Lib.h": '#pragma once\n#include <string>\ninline int lib(std::string s) { return int(s.size()); }\n',
    "src/a/User.cpp": '#include "a/Lib.h"\n' + CLEAN,
    # Deep.h reaches a source only through Mid.h, by a name beside it.
    "src/a/Deep.h": '#pragma once\ninline int deep() { return 1; }\n',
    "src/a/Mid.h": '#pragma once\n#include "Deep.h"\n',
    "src/a/Far.cpp": '#include "a/Mid.h"\nint far() { return 3; }\n',
    # Needy.cpp, the first source of Shared.h, compiles only after User.cpp in its batch.
    "src/a/Shared.h": '#pragma once\ninline int shared() { return 1; }\n',
    "src/a/Needy.cpp": '#include "a/Shared.h"\n#include "a/Needed.h"\nint needy() { return one(); }\n',
    # Included only by Needy.cpp, which compiles only in its batch.
    "src/a/Needed.h": '#pragma once\ninline int needed() { return 1; }\n',
    "src/a/Zed.cpp": '#include "a/Shared.h"\nint zed() { return 4; }\n',
}
WARNED = '#pragma once\n#include <string>\ninline int {}(std::string s) {{ return int(s.size()); }}\n'


def fake_tidy(folder, version_line):
    path = os.path.join(folder, "fake-tidy")
    with open(path, "w") as f:
        f.write(f'#!/bin/sh\necho "{version_line}"\n')
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def run(name, change, expect_code, expect_texts, refuse_texts=(), tidy=None, database=True):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "tools"))
        shutil.copy(CHECK, os.path.join(root, "tools", "check_lint.py"))
        shutil.copy(CONFIG, os.path.join(root, ".clang-tidy"))

        def write(files):
            for path, text in files.items():
                if text is None:
                    os.remove(os.path.join(root, path))
                    continue
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)

        write(BASE_FILES)
        build = os.path.join(root, "build")
        os.makedirs(os.path.join(build, "a.unity"))
        with open(os.path.join(build, "a.unity", "unity_0.cpp"), "w") as f:
            f.write("".join(f'#include "src/a/{n}.cpp"\n' for n in ("User", "Batched", "Old", "Moved", "Far", "Needy", "Zed")))
        flags = f"-I{root}/src -iquote {root} -std=c++20"
        if database:
            with open(os.path.join(build, "compile_commands.json"), "w") as f:
                json.dump([{"directory": build, "file": f"{root}/src/a/Alone.cpp",
                            "command": f"/usr/bin/clang++ {flags} -o a.o -c {root}/src/a/Alone.cpp"},
                           {"directory": build, "file": f"{build}/a.unity/unity_0.cpp",
                            "command": f"/usr/bin/clang++ -DBATCHED=1 {flags} -o u.o -c {build}/a.unity/unity_0.cpp"}],
                          f)
        git = ["git", "-C", root, "-c", "user.name=t", "-c", "user.email=t@t"]
        subprocess.run(git[:3] + ["init", "-q"], check=True)
        subprocess.run(git + ["add", "-A"], check=True)
        subprocess.run(git + ["commit", "-qm", "base"], check=True)
        write(change)
        subprocess.run(git + ["add", "-A"], check=True)
        subprocess.run(git + ["commit", "-qm", "change"], check=True)
        args = [sys.executable, os.path.join(root, "tools", "check_lint.py"), "--jobs", "2"]
        if tidy:
            args += ["--tidy", tidy(root)]
        r = subprocess.run(args + [build], capture_output=True, text=True)
        out = r.stdout + r.stderr
        if r.returncode != expect_code or any(t not in out for t in expect_texts) or any(t in out for t in refuse_texts):
            failures.append(f"{name}: expected status {expect_code}, {list(expect_texts)} and none of "
                            f"{list(refuse_texts)}, got {r.returncode}:\n{out}")


CASES = [
    # (name, files the last commit changes, status, texts the output holds[, texts it must not hold])
    ("a touched source without a warning", {"src/a/Alone.cpp": CLEAN + "int two() { return 2; }\n"}, 0,
     ["1 touched file(s) through 1 source(s), 0 warning(s)"]),
    ("a warning in a touched source", {"src/a/Alone.cpp": COPIED}, 1,
     ["src/a/Alone.cpp:2: warning:", "performance-unnecessary-value-param"]),
    ("a source of a unity batch takes the batch's command", {"src/a/Batched.cpp": BATCHED + COPIED}, 1,
     ["src/a/Batched.cpp:6: warning:"], ["not compiled with its batch"]),
    ("a warning in an untouched header a touched source includes",
     {"src/a/User.cpp": '#include "a/Lib.h"\nint two() { return 2; }\n'}, 0, ["0 warning(s)"], ["Lib.h"]),
    ("a warning on a line the change did not write", {"src/a/Old.cpp": COPIED + "int two() { return 2; }\n"}, 0,
     ["1 touched file(s) through 1 source(s), 0 warning(s)"], ["Old.cpp:2"]),
    ("a warning on a line the change wrote", {"src/a/Old.cpp": COPIED + "int n(std::string t) { return 0; }\n"}, 1,
     ["src/a/Old.cpp:3: warning:"], ["Old.cpp:2"]),
    ("a file moved as it was", {"src/a/Old.cpp": None, "src/a/Moved.cpp": COPIED}, 0, ["0 warning(s)"]),
    # one() is the batch's earlier source's (User.cpp).
    ("a source that compiles only in its batch", {"src/a/Batched.cpp": BATCHED + "int two() { return one(); }\n"}, 2,
     ["cannot compile src/a/Batched.cpp on its own", "undeclared identifier 'one'"]),
    ("a touched header linted through its includer",
     {"src/a/Lib.h": '#pragma once\n#include <string>\ninline int lib(std::string s) { return 1 + int(s.size()); }\n'},
     1, ["src/a/Lib.h:3: warning:", "through 1 source(s)"]),
    ("a touched header reached only through another header", {"src/a/Deep.h": WARNED.format("deep")}, 1,
     ["src/a/Deep.h:3: warning:", "through 1 source(s)"], ["not linted"]),
    ("a touched header whose first includer compiles only in its batch", {"src/a/Shared.h": WARNED.format("shared")},
     1, ["src/a/Shared.h:3: warning:", "through 1 source(s)"], ["cannot lint"]),
    ("a new header no source includes, linted in a unit of its own", {"src/a/New.h": WARNED.format("fresh")}, 1,
     ["src/a/New.h:3: warning:", "performance-unnecessary-value-param",
      "src/a/New.h is linted in a unit of its own, with the command of src/a/Alone.cpp", "through 1 source(s)"]),
    ("a clean new header in a folder that compiles nothing takes a command from above",
     {"src/b/Clean.h": '#pragma once\ninline int clean() { return 1; }\n'}, 0,
     ["src/b/Clean.h is linted in a unit of its own, with the command of src/a/Alone.cpp", "0 warning(s)"]),
    ("a header whose only includer compiles only in its batch", {"src/a/Needed.h": WARNED.format("needed")}, 1,
     ["src/a/Needed.h:3: warning:", "src/a/Needed.h is linted in a unit of its own"], ["cannot lint"]),
    ("a new header that compiles in no unit", {"src/a/Broken.h": '#pragma once\ninline int broken() { return one(); }\n'},
     2, ["cannot lint", "src/a/Broken.h compiles neither through a source", "undeclared identifier 'one'"]),
    ("no clang-tidy", {"src/a/Alone.cpp": COPIED}, 2, ["cannot lint", "not found"], (),
     lambda root: os.path.join(root, "no-such-tidy")),
    ("clang-tidy of another version", {"src/a/Alone.cpp": COPIED}, 2, ["cannot lint", "version 15.0.7"], (),
     lambda root: fake_tidy(root, "LLVM version 15.0.7")),
    ("a touched source the build does not compile", {"src/a/New.cpp": CLEAN}, 2,
     ["cannot lint", "src/a/New.cpp has no compile command"]),
    ("no compile database", {"src/a/Alone.cpp": COPIED}, 2, ["cannot lint", "compile_commands.json not found"],
     (), None, False),
]

if not shutil.which("clang-tidy-14"):
    failures.append("clang-tidy-14 is not installed (tools/install-deps.sh test installs it)")
else:
    for case in CASES:
        run(*case)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
