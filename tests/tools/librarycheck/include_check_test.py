#!/usr/bin/env python3
"""A lower and an upper library in a project folder of their own: the include check must name a
header of the upper library included by the lower one, unless the include is listed as an
exception, and must name a listed exception that no longer exists. Includes downward, within a
library and of system headers pass. A third library has its sources below a top folder of
interfaces: every library may include those, no other of its headers, and a concrete header left
in the top folder is named, as is a header whose class a source of another folder defines. A folder
of headers only counts as each library that includes its headers, directly or through another of
them (an include of the upper library planted there once passed unseen). A listing whose libraries
have no file in the project folder checked nothing and fails."""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
failures = []

FILES = {
    "src/low/Low.h": '#pragma once\n#include <string>\n#include "low/Other.h"\n',
    "src/low/Other.h": "#pragma once\n",
    "src/low/Low.cpp": '#include "low/Low.h"\n',
    "src/up/Up.h": '#pragma once\n#include "low/Low.h"\n',
    "src/up/Up.cpp": '#include "up/Up.h"\n',
    "src/top/ITop.h": '#pragma once\n#include "low/Low.h"\n',
    "src/top/Sub/Thing.h": '#pragma once\n#include "top/ITop.h"\n',
    "src/top/Sub/Thing.cpp": '#include "top/Sub/Thing.h"\n',
}


def run(name, extra_files, exceptions, expect_code, expect_text):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**FILES, **extra_files}.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        build = os.path.join(root, "build")
        os.makedirs(build)
        with open(os.path.join(build, "libraries.txt"), "w") as f:
            f.write(f"low\tlibs/liblow.a\t\t{root}/src/low/Low.cpp\n")
            f.write(f"up\tlibs/libup.a\tlow\t{root}/src/up/Up.cpp\n")
            f.write(f"top\tlibs/libtop.a\tup low\t{root}/src/top/Sub/Thing.cpp\n")
        listed = os.path.join(root, "exceptions.txt")
        with open(listed, "w") as f:
            f.write("# listed includes\n" + "".join(line + "\n" for line in exceptions))
        r = subprocess.run([sys.executable, CHECK, "--root", root, build, listed], capture_output=True, text=True)
        if r.returncode != expect_code or expect_text not in r.stdout:
            failures.append(f"{name}: expected status {expect_code} and \"{expect_text}\", got {r.returncode}:\n"
                            f"{r.stdout}{r.stderr}")


UPWARD = {"src/low/Low.cpp": '#include "low/Low.h"\n#include "up/Up.h"\n'}
run("downward only", {}, [], 0, "0 new includes outside their dependencies, 0 listed")
run("lower includes upper", UPWARD, [], 1,
    "src/low/Low.cpp (low) includes up/Up.h of up, which it does not depend on")
run("listed exception", UPWARD, ["src/low/Low.cpp -> up/Up.h"], 0, "0 new includes outside their dependencies, 1 listed")
run("stale exception", {}, ["src/low/Low.cpp -> up/Up.h"], 1, "is listed as an exception but no longer breaks")
# A header without a source of its name belongs to the library of its folder.
run("header of the upper folder", {"src/up/Plain.h": "#pragma once\n", "src/low/Other.h": '#include "up/Plain.h"\n'},
    [], 1, "src/low/Other.h (low) includes up/Plain.h of up")

# The top folder of an area whose library lies below it.
for name, extra, code, text in [
    ("interface of a top folder", {"src/low/Other.h": '#include "top/ITop.h"\n'}, 0,
     "0 new includes outside their dependencies"),
    ("concrete header of a top folder's library", {"src/low/Other.h": '#include "top/Sub/Thing.h"\n'}, 1,
     "src/low/Other.h (low) includes top/Sub/Thing.h of top, which it does not depend on"),
    ("concrete header left in the top folder", {"src/top/Thing.h": "#pragma once\n"}, 1,
     "src/top/Thing.h is a concrete header of top (defined in src/top/Sub/Thing.cpp)"),
    ("class of a top header defined below",
     {"src/top/Face.h": "#pragma once\nclass Face {\n    void f();\n};\n",
      "src/top/Sub/Thing.cpp": '#include "top/Face.h"\nvoid Face::f() {}\n'}, 1,
     "src/top/Face.h is a concrete header of top (defined in src/top/Sub/Thing.cpp)"),
    ("interface including its library's concrete header", {"src/top/IOther.h": '#include "top/Sub/Thing.h"\n'}, 1,
     "src/top/IOther.h (an interface of a top folder) includes top/Sub/Thing.h of top"),
    ("interface including a library below its own", {"src/top/IOther.h": '#include "up/Up.h"\n'}, 0,
     "0 new includes outside their dependencies"),
    # A header whose class a source defines belongs to that source's library, wherever it stands: in
    # another area's top folder, with no sources below it (the commander's header once stood so) ...
    ("class defined in another area",
     {"src/face/Face.h": "#pragma once\nclass Face {\n    void f();\n};\n",
      "src/top/Sub/Thing.cpp": '#include "face/Face.h"\nvoid Face::f() {}\n',
      "src/low/Other.h": '#include "face/Face.h"\n'}, 1,
     "src/face/Face.h is a concrete header of top (defined in src/top/Sub/Thing.cpp) apart from its sources"),
    # ... or in a lower library's folder, which then includes a header of the upper one.
    ("class of a lower folder defined above",
     {"src/low/Tag.h": "#pragma once\nstruct Tag {\n    int f() const;\n};\n",
      "src/up/Up.cpp": '#include "up/Up.h"\n#include "low/Tag.h"\nint Tag::f() const { return 0; }\n',
      "src/low/Low.cpp": '#include "low/Low.h"\n#include "low/Tag.h"\n'}, 1,
     "src/low/Low.cpp (low) includes low/Tag.h of up, which it does not depend on"),
    # A member of another class of the same name, in a source that does not include the header,
    # says nothing of where the header belongs.
    ("same name, another class",
     {"src/low/Tag.h": "#pragma once\nstruct Tag {\n    int f() const;\n};\n",
      "src/up/Up.cpp": '#include "up/Up.h"\nnamespace other { struct Tag { int f() const; }; }\n'
                       'int other::Tag::f() const { return 0; }\n'}, 0,
     "0 new includes outside their dependencies"),
]:
    run(name, extra, [], code, text)

# A folder of headers only ("only") belongs to no library: its headers are compiled as part of each
# library that includes them.
LOW_INCLUDES_ONLY = {"src/low/Low.cpp": '#include "low/Low.h"\n#include "only/Shared.h"\n'}
for name, extra, code, text in [
    ("header-only header including the upper library",
     {**LOW_INCLUDES_ONLY, "src/only/Shared.h": '#pragma once\n#include "up/Up.h"\n'}, 1,
     "src/only/Shared.h (of a header-only folder, included by low) includes up/Up.h of up, which it does not "
     "depend on"),
    ("reached through another header-only header",
     {**LOW_INCLUDES_ONLY, "src/only/Shared.h": '#pragma once\n#include "only/Deep.h"\n',
      "src/only/Deep.h": '#pragma once\n#include "top/Sub/Thing.h"\n'}, 1,
     "src/only/Deep.h (of a header-only folder, included by low) includes top/Sub/Thing.h of top"),
    ("only the libraries that cannot reach it are named",
     {**LOW_INCLUDES_ONLY, "src/up/Up.cpp": '#include "up/Up.h"\n#include "only/Shared.h"\n',
      "src/only/Shared.h": '#pragma once\n#include "up/Up.h"\n'}, 1,
     "(of a header-only folder, included by low) includes up/Up.h"),
    ("header-only header including what all its includers reach",
     {**LOW_INCLUDES_ONLY, "src/up/Up.cpp": '#include "up/Up.h"\n#include "only/Shared.h"\n',
      "src/only/Shared.h": '#pragma once\n#include "low/Low.h"\n#include "top/ITop.h"\n'}, 0,
     "0 new includes outside their dependencies"),
    ("header-only header no library includes",
     {"src/only/Shared.h": '#pragma once\n#include "up/Up.h"\n'}, 0, "0 new includes outside their dependencies"),
]:
    run(name, extra, [], code, text)

# A listing of another project folder: no file of its libraries lies here.
with tempfile.TemporaryDirectory() as root:
    os.makedirs(os.path.join(root, "src"))
    with open(os.path.join(root, "libraries.txt"), "w") as f:
        f.write("low\tlibs/liblow.a\t\t/elsewhere/src/low/Low.cpp\n")
    r = subprocess.run([sys.executable, CHECK, "--root", root, root], capture_output=True, text=True)
    if r.returncode != 2 or "nothing was checked" not in r.stderr:
        failures.append(f"another project's listing: expected status 2, got {r.returncode}:\n{r.stdout}{r.stderr}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
