#!/usr/bin/env python3
"""The size check on small source files of its own: a file of 1,000 lines and a function of 150
pass (a line names the files read and the longest), one line more fails and is named with its
line and length. Braces in comments, strings, raw strings and character literals open nothing; a
constructor's member initialisers, a lambda bound at file scope, a class's member function and
blocks inside a function are measured as the functions they belong to; scopes (namespaces,
classes, brace initialisers) are not functions. A path that does not exist, or a folder without a
source file, checked nothing and fails."""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
failures = []


def body(lines):
    return "".join(f"    int v{i} = {i};\n" for i in range(lines))


def function(name, lines, head=None):
    """A function of exactly `lines` lines, its head and closing brace counted."""
    return (head or f"int {name}() {{") + "\n" + body(lines - 2) + "}\n"


CASES = [
    # (name, file text, expected exit status, texts the output must hold, texts it must not)
    ("a file of 1000 lines passes", "int a;\n" * 1000, 0, ["size check: 1 files, the longest ", " of 1000 lines"],
     ["file has"]),
    ("a file of 1001 lines fails", "int a;\n" * 1001, 1, ["f.cpp:1: file has 1001 lines (at most 1000)"], []),
    ("a function of 150 lines passes", function("f", 150), 0, [], [": function '"]),
    ("a function of 151 lines fails", "\n" + function("f", 151), 1,
     ["f.cpp:2: function 'f' has 151 lines (at most 150)"], []),
    ("a head over two lines counts from its first",
     function("g", 150, "int g(int a,\n      int b) {").replace(body(148), body(147)) + "", 0, [], [": function '"]),
    ("braces in comments and literals open nothing",
     "const char* s = \"{{{\";\n// {\n/* { */\nchar c = '{';\nconst char* r = R\"x({ \" })x\";\n"
     "int n = 1'000;\n" + function("h", 151), 1, ["function 'h' has 151 lines"], []),
    ("member initialisers belong to their constructor",
     "struct A { int a; int b; A(); };\n" + function("A::A", 151, "A::A() : a(1), b{2} {"), 1,
     ["function 'A::A' has 151 lines"], []),
    ("a lambda bound at file scope is a function",
     "Command c(\"name\", [](int x) {\n" + body(150) + "});\n", 1, ["has 152 lines"], []),
    ("a member function inside a class and namespace",
     "namespace n {\nclass K {\n    void m() const {\n" + body(149) + "    }\n};\n}\n", 1,
     ["function 'm' has 151 lines"], []),
    ("blocks and lambdas inside a function are the function's",
     "int f() {\n    if (true) {\n" + body(70) + "    }\n    auto l = [] {\n" + body(70) + "    };\n"
     "    return 0;\n}\n", 0, [], [": function '"]),
    ("long scopes and initialisers are no functions",
     "namespace n {\nenum class E {\n" + "    e,\n" * 200 + "};\nint table[] = {\n" + "    1,\n" * 200 +
     "};\nstruct S {\n" + "    int m;\n" * 200 + "};\n}\n", 0, [], [": function '"]),
]

for name, text, expect_code, expect, refuse in CASES:
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, "f.cpp")
        with open(path, "w") as f:
            f.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        out = result.stdout + result.stderr
        if result.returncode != expect_code:
            failures.append(f"{name}: exit status {result.returncode}, expected {expect_code}:\n{out}")
        for want in expect:
            if want not in out:
                failures.append(f"{name}: output lacks {want!r}:\n{out}")
        for unwanted in refuse:
            if unwanted in out:
                failures.append(f"{name}: output holds {unwanted!r}:\n{out}")

with tempfile.TemporaryDirectory() as root:
    with open(os.path.join(root, "notes.txt"), "w") as f:
        f.write("{\n" * 2000)
    for name, path in [("a folder without a source file", root), ("a path that does not exist", root + "/none")]:
        result = subprocess.run([sys.executable, CHECK, path], capture_output=True, text=True)
        if result.returncode != 2 or "nothing was checked" not in result.stderr:
            failures.append(f"{name}: expected status 2, got {result.returncode}:\n{result.stdout}{result.stderr}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(CASES)} cases passed")
