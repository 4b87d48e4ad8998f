#!/usr/bin/env python3
"""The unity batching of cmake/Korrin.cmake on a small program configured and built here with CMake
and Ninja, once with each of g++ and clang++: the program is compiled -O2 with a precompiled header
taken over from a carrier as the test programs take theirs, and each source given flags of its own
(COMPILE_OPTIONS -O0, COMPILE_DEFINITIONS, COMPILE_FLAGS, INCLUDE_DIRECTORIES, set before the
program's batching is declared or after it) is compiled alone with them, while the sources without
flags of their own still share one batch built with the program's. Each source stops its compile
with #error when it is not compiled as it must be, so a file batched with its flags lost fails the
build and is named; so does the -O0 file compiled with the -O2 header, which clang refuses."""
import os
import shutil
import subprocess
import sys
import tempfile

KORRIN_CMAKE = sys.argv[1]
COMPILERS = ("g++", "clang++")

OPTIMISED = '#ifndef __OPTIMIZE__\n#error "{name}: built without the program\'s -O2"\n#endif\n'
NOT_OWN = '#if defined(OWN_DEFINITION) || defined(OWN_FLAG)\n#error "{name}: sees another file\'s flags"\n#endif\n'

SOURCES = [
    # (file, property and value set before the batching is declared or None, set after it or None, body)
    ("plain_a.cpp", None, None, OPTIMISED + NOT_OWN + "int main() {{ return 0; }}\n"),
    ("own_options.cpp", None, "COMPILE_OPTIONS -O0",
     '#ifdef __OPTIMIZE__\n#error "{name}: built with optimisation, its own -O0 lost"\n#endif\n'),
    ("own_definitions.cpp", "COMPILE_DEFINITIONS OWN_DEFINITION=1", None,
     OPTIMISED + '#ifndef OWN_DEFINITION\n#error "{name}: its own definition lost"\n#endif\n'),
    ("own_flags.cpp", None, "COMPILE_FLAGS -DOWN_FLAG",
     '#ifndef OWN_FLAG\n#error "{name}: its own flags lost"\n#endif\n'),
    ("own_includes.cpp", None, "INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}/extra",
     '#include "only_in_extra.h"\n'),
    ("plain_b.cpp", None, None, OPTIMISED + NOT_OWN),
]


def project(folder):
    """Writes the program's project into `folder`."""
    lines = ["cmake_minimum_required(VERSION 3.20)", "project(unitycheck CXX)", "set(KORRIN_UNITY ON)",
             "set(KORRIN_UNITY_BATCH 24)", "set(KORRIN_PCH ON)", "set(CMAKE_POSITION_INDEPENDENT_CODE ON)",
             f"include({KORRIN_CMAKE})", 'korrin_pch_carrier(carrier "the program\'s" OPTIONS -O2 HEADERS <vector>)']
    names = " ".join(name for name, *_ in SOURCES)
    lines.append(f"add_executable(batched {names})")
    lines.append("target_compile_options(batched PRIVATE -O2)")
    lines.append("korrin_reuse_pch(batched carrier)")
    for name, before, _, _ in SOURCES:
        if before:
            lines.append(f"set_source_files_properties({name} PROPERTIES {before})")
    lines.append("korrin_unity(batched)")
    for name, _, after, _ in SOURCES:
        if after:
            lines.append(f"set_source_files_properties({name} PROPERTIES {after})")
    with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    for index, (name, _, _, body) in enumerate(SOURCES):
        with open(os.path.join(folder, name), "w") as f:
            f.write(body.format(name=name) + f"int function{index}() {{ return {index}; }}\n")
    os.mkdir(os.path.join(folder, "extra"))
    with open(os.path.join(folder, "extra", "only_in_extra.h"), "w") as f:
        f.write("#pragma once\n")


def main():
    missing = [tool for tool in ("cmake", "ninja", *COMPILERS) if shutil.which(tool) is None]
    if missing:
        print(f"unity_check: {' and '.join(missing)} missing: nothing can be tested", file=sys.stderr)
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source")
        os.mkdir(source)
        project(source)
        for compiler in COMPILERS:
            build = os.path.join(folder, f"build-{compiler}")
            configure = ["cmake", "-S", source, "-B", build, "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={compiler}"]
            for step in (configure, ["ninja", "-C", build]):
                result = subprocess.run(step, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        check=False)
                if result.returncode != 0:
                    failures.append(f"{compiler}: {step[0]} failed:\n{result.stdout}")
                    break
            batch = os.path.join(build, "batched.unity", "unity_0.cpp")
            batched = open(batch).read() if os.path.exists(batch) else ""
            for name, before, after, _ in SOURCES:
                own = before or after
                if (f'"{name}"' in batched) == bool(own):
                    failures.append(f"{compiler}: {name} ({own or 'no flags of its own'}) is "
                                    f"{'' if own else 'not '}in the batch:\n{batched}")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"unity_check: {len(SOURCES)} sources with {' and '.join(COMPILERS)}, those with flags of their own "
              "compiled alone with them")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
