#!/usr/bin/env python3
"""The debug path check on small programs built here as the project builds: a source below the
clone's src/ that includes a header of its own and the standard library's, compiled in a build
folder inside the clone through a unity file there that includes it by its path below the clone.
With the source and build folders mapped as the top CMakeLists.txt maps them, g++'s and clang's
programs pass (the system's headers stay absolute); without the maps, or with the build folder's
alone, each fails and names the clone's folders; a program without debug information, or one that
cannot be read, checked nothing and fails with status 2."""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]


def maps(root, build):
    return [f"-fdebug-prefix-map={root}=..", f"-fdebug-prefix-map={build}=."]


CASES = [
    # (name, compiler, options given the clone and the build folder, status, texts the output holds)
    ("g++ with both maps", "g++", lambda r, b: ["-g1", *maps(r, b)], 0, ["no absolute path outside"]),
    ("clang with both maps", "clang++", lambda r, b: ["-g1", *maps(r, b)], 0, ["no absolute path outside"]),
    ("g++ without maps", "g++", lambda r, b: ["-g1"], 1, ["{build}\n", "{root}/src/a\n", "compiled in {build}"]),
    ("clang without maps", "clang++", lambda r, b: ["-g"], 1, ["{build}\n", "compiled in {build}"]),
    ("g++ with the build folder's map alone", "g++", lambda r, b: ["-g1", maps(r, b)[1]], 1,
     ["1 absolute path(s)", "{root}/src/a\n"]),
    ("no debug information", "g++", lambda r, b: ["-g0"], 2, ["no compile unit", "nothing was checked"]),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as top:
        root = os.path.join(top, "clone")
        build = os.path.join(root, "build")
        os.makedirs(os.path.join(root, "src", "a"))
        os.makedirs(build)
        with open(os.path.join(root, "src", "a", "Own.h"), "w") as f:
            f.write("#pragma once\n#include <string>\ninline int own(const std::string& s) { return int(s.size()); }\n")
        with open(os.path.join(root, "src", "a", "Main.cpp"), "w") as f:
            f.write('#include "Own.h"\nint main(int argc, char** argv) { return own(argv[argc - 1]) > 0 ? 0 : 1; }\n')
        with open(os.path.join(build, "unity_0.cpp"), "w") as f:
            f.write('#include "src/a/Main.cpp"\n')
        for case, (name, compiler, options, status, expected) in enumerate(CASES):
            if shutil.which(compiler) is None:
                failures.append(f"{name}: {compiler} is missing")
                continue
            program = os.path.join(build, f"program{case}")
            subprocess.run([compiler, *options(root, build), "-iquote", root, "unity_0.cpp", "-o", program],
                           cwd=build, check=True)
            r = subprocess.run([sys.executable, CHECK, program], capture_output=True, text=True)
            out = r.stdout + r.stderr
            missing = [t.format(root=root, build=build) for t in expected
                       if t.format(root=root, build=build) not in out]
            if r.returncode != status or missing:
                failures.append(f"{name}: status {r.returncode} (expected {status}), missing {missing}:\n{out}")
        r = subprocess.run([sys.executable, CHECK, os.path.join(build, "none")], capture_output=True, text=True)
        if r.returncode != 2 or "cannot check" not in r.stderr:
            failures.append(f"a missing program: status {r.returncode} (expected 2):\n{r.stdout}{r.stderr}")
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
