#!/usr/bin/env python3
"""Builds a lower and an upper static library (and the same as shared libraries), lets the lower
one call into the upper one, and expects the check to name the symbol; with the call removed, or
with the dependency declared the right way round, it must pass."""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
failures = []


def build(folder, lower_source, shared):
    for name, source in (("lower", lower_source), ("upper", "int upper_value(void) { return 7; }\n")):
        with open(os.path.join(folder, name + ".c"), "w") as f:
            f.write(source)
        obj = os.path.join(folder, name + ".o")
        subprocess.run(["cc", "-fPIC", "-c", os.path.join(folder, name + ".c"), "-o", obj], check=True)
        if shared:
            subprocess.run(["cc", "-shared", obj, "-o", os.path.join(folder, f"lib{name}.so")], check=True)
        else:
            subprocess.run(["ar", "rcs", os.path.join(folder, f"lib{name}.a"), obj], check=True)
    return ".so" if shared else ".a"


def check(name, lower_source, deps, shared, expect_failure):
    with tempfile.TemporaryDirectory() as folder:
        ext = build(folder, lower_source, shared)
        with open(os.path.join(folder, "libraries.txt"), "w") as f:
            f.write(f"lower\t{folder}/liblower{ext}\t{deps.get('lower', '')}\n")
            f.write(f"upper\t{folder}/libupper{ext}\t{deps.get('upper', '')}\n")
        r = subprocess.run([sys.executable, CHECK, folder], capture_output=True, text=True)
        reported = "library check: lower needs upper_value, defined only by upper" in r.stdout
        if expect_failure and (r.returncode != 1 or not reported):
            failures.append(f"{name}: expected the call upward to be reported:\n{r.stdout}{r.stderr}")
        if not expect_failure and r.returncode != 0:
            failures.append(f"{name}: expected no report:\n{r.stdout}{r.stderr}")


CALL_UP = "int upper_value(void);\nint lower_value(void) { return upper_value() + 1; }\n"
ALONE = "int lower_value(void) { return 1; }\n"
for shared in (False, True):
    kind = "shared" if shared else "static"
    check(f"{kind}, lower calls upper", CALL_UP, {"upper": "lower"}, shared, True)
    check(f"{kind}, lower stands alone", ALONE, {"upper": "lower"}, shared, False)
    check(f"{kind}, lower depends on upper", CALL_UP, {"lower": "upper"}, shared, False)

# A library the build folder does not hold is an error unless only the built ones are checked; a
# check that reads no library at all (an empty listing, nothing built, no nm) checked nothing and fails.
with tempfile.TemporaryDirectory() as folder:
    ext = build(folder, ALONE, False)
    listing = os.path.join(folder, "libraries.txt")
    for name, text, args, env, expect in [
        ("a missing library stops the check", f"lower\t{folder}/liblower.a\t\nother\t{folder}/libother.a\t\n",
         [], {}, 2),
        ("--built-only leaves a missing library out",
         f"lower\t{folder}/liblower.a\t\nother\t{folder}/libother.a\t\n", ["--built-only"], {}, 0),
        ("--built-only with nothing built", f"other\t{folder}/libother.a\t\n", ["--built-only"], {}, 2),
        ("an empty listing", "", [], {}, 2),
        ("no nm to read the symbols", f"lower\t{folder}/liblower.a\t\n", [], {"PATH": folder}, 2),
    ]:
        with open(listing, "w") as f:
            f.write(text)
        r = subprocess.run([sys.executable, CHECK, *args, folder], capture_output=True, text=True,
                           env={**os.environ, **env})
        if r.returncode != expect:
            failures.append(f"{name}: expected status {expect}, got {r.returncode}:\n{r.stdout}{r.stderr}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
