#!/usr/bin/env python3
"""The optimisation check on small programs built here with g++: a library unit built -O2 and a
program unit that shares an inline function with it. Linked first, a program unit built -O0 puts
its copy of the shared function into the program, which the library's call then runs: the check
fails and names it. Built -O0 without debug information, its copy lies in no unit's code and fails
too, as does a unit that records no switches (its optimisation unknown). Built -O2 like the
reference's units, or built -O0 with no shared function (its own functions are not copies), it
passes; a program without any debug information cannot be checked and fails with status 2. A
reference (korrinsrv) with a unit of its own built -O0 fails and names it, also where the program
is built as the reference is (a library of the server built -O0, which every program links)."""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
COMPILER = shutil.which("g++")

HEADER = """#pragma once
// Kept out of line, so that every unit that uses it makes a copy.
__attribute__((noinline)) inline int shared(int x) { return x * 3 + 1; }
int library(int x);
"""
LIBRARY = '#include "shared.h"\nint library(int x) { return shared(x) + 2; }\n'
USES_SHARED = '#include "shared.h"\nint main(int argc, char**) { return shared(argc) + library(argc) > 0 ? 0 : 1; }\n'
OWN_ONLY = '#include "shared.h"\nint main(int argc, char**) { return library(argc) > 0 ? 0 : 1; }\n'

CASES = [
    # (name, program unit, its options, the library's debug information, status, texts the output must hold[,
    #  the options of the reference's own unit])
    ("a -O0 unit's copy of a shared inline function is found", USES_SHARED, ["-O0", "-g"], True, 1,
     ["built -O0: ", "main.cpp", "copies of inline or template functions (weak): 1", "shared(int)"]),
    ("a -O0 unit without debug information leaves its copy in no unit's code", USES_SHARED, ["-O0", "-g0"], True, 1,
     ["1 of 1 units built as korrinsrv's", "weak functions in no unit's code", "cannot be judged): 1", "shared(int)"]),
    ("a unit that records no switches cannot be judged", OWN_ONLY, ["-O2", "-g", "-gno-record-gcc-switches"], True,
     1, ["no switches recorded, its optimisation cannot be judged: main.cpp"]),
    ("a unit built as the reference's passes", USES_SHARED, ["-O2", "-g"], True, 0,
     ["reference1: 2 units (-O2), built without optimisation (-O0): 0", "2 of 2 units built as korrinsrv's (-O2)", "functions from those units: 0", "no unit's code (from a unit "
      "without debug information, whose optimisation cannot be judged): 0"]),
    ("a -O0 unit with no shared function passes", OWN_ONLY, ["-O0", "-g"], True, 0,
     ["built -O0: ", "functions from those units: 1, of them copies of inline or template functions (weak): 0"]),
    ("a program without debug information cannot be checked", USES_SHARED, ["-O0", "-g0"], False, 2,
     ["nothing can be checked"]),
    ("a reference unit built -O0 fails, the program built alike", USES_SHARED, ["-O0", "-g"], True, 1,
     ["reference2: 2 units (-O0 -O2), built without optimisation (-O0): 1, goal none", "  built -O0: main.cpp"],
     ["-O0", "-g"]),
]


def build(folder, name, program, options, debug):
    """The library unit (-O2, with debug information or not) and the program unit, the program's
    first on the link line."""
    g = ["-g"] if debug else ["-g0"]
    with open(os.path.join(folder, "main.cpp"), "w") as f:
        f.write(program)
    subprocess.run([COMPILER, "-c", *g, "-O2", "library.cpp", "-o", "library.o"], cwd=folder, check=True)
    subprocess.run([COMPILER, "-c", *options, "main.cpp", "-o", "main.o"], cwd=folder, check=True)
    subprocess.run([COMPILER, "main.o", "library.o", "-o", name], cwd=folder, check=True)
    return os.path.join(folder, name)


def main():
    if COMPILER is None:
        print("optimisation_check: g++ is missing: nothing can be tested", file=sys.stderr)
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for text, name in ((HEADER, "shared.h"), (LIBRARY, "library.cpp")):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        references = {}
        for case, (name, program, options, debug, status, expected, *own) in enumerate(CASES):
            own = own[0] if own else ["-O2", "-g"]
            if tuple(own) not in references:
                references[tuple(own)] = build(folder, f"reference{len(references) + 1}", USES_SHARED, own, True)
            reference = references[tuple(own)]
            checked = build(folder, f"program{case}", program, options, debug)
            result = subprocess.run(["/usr/bin/python3", CHECK, reference, checked], stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, text=True, check=False)
            missing = [t for t in expected if t not in result.stdout]
            if result.returncode != status or missing:
                failures.append(f"{name}: status {result.returncode} (expected {status}), missing {missing}\n"
                                f"{result.stdout}")
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
