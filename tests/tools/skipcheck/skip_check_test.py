#!/usr/bin/env python3
"""The skip check on CTest runs of a small GoogleTest program built here with g++, each run's JUnit
report written as tools/test.sh writes it: cases that all run pass and are counted; a case that
skips, in a test of several cases or in one CTest itself counts as skipped (its skip pattern, as
gtest_discover_tests sets it), fails and is named with its reason, also where GoogleTest's lines
follow a line the program did not end; a test CTest skips by its exit
status fails; a report that cannot be read or lists no test checked nothing and fails. Judged as
tools/test.sh judges (its own skip judgement, run from a copy of the tree): through .ci/run a skipped
case fails whatever CI the runner exports, while a developer's run without CI names it and passes."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
COMPILER = shutil.which("g++")

PROGRAM = """#include <gtest/gtest.h>
#include <cstdlib>
TEST(Disk, Reads) { EXPECT_EQ(1, 1); }
#include <cstdio>
TEST(Disk, Fills) {
    std::printf("a line the program does not end");
    std::fflush(stdout);
    if (std::getenv("NO_DISK") != nullptr) GTEST_SKIP() << "cannot mount a small disk";
}
"""

CASES = [
    # (name, the CTest file's lines ({program} is the program), exit status, texts the output holds)
    ("cases that all run pass", ["add_test(all/0 {program})"], 0, ["1 tests, 2 cases in their output, 0 skipped"]),
    ("a skipped case among others fails",
     ["add_test(all/0 {program})", "add_test(part/1 {program})", "set_tests_properties(part/1 PROPERTIES ENVIRONMENT NO_DISK=1)"],
     1, ["skip check: part/1: Disk.Fills skipped: cannot mount a small disk", "2 tests, 4 cases in their output, 1 skipped"]),
    ("a case CTest counts as skipped fails by its name",
     ["add_test(Disk.Fills {program} --gtest_filter=Disk.Fills)",
      'set_tests_properties(Disk.Fills PROPERTIES ENVIRONMENT NO_DISK=1 SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")'],
     1, ["skip check: Disk.Fills: Disk.Fills skipped: cannot mount a small disk", "1 skipped"]),
    ("a test CTest skips by its exit status fails",
     ['add_test(unmounted sh -c "exit 77")', "set_tests_properties(unmounted PROPERTIES SKIP_RETURN_CODE 77)"],
     1, ["skip check: unmounted: not run by CTest (notrun: SKIP_RETURN_CODE=77)"]),
]


def ctest(folder, lines):
    """Runs CTest on <lines> in <folder>; returns the JUnit report's path."""
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
        f.write("\n".join(lines) + "\n")
    report = os.path.join(folder, "junit.xml")
    subprocess.run(["ctest", "--output-junit", report, "--test-output-size-passed", "100000000"], cwd=folder,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return report


def check(report):
    result = subprocess.run([sys.executable, CHECK, report], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout + result.stderr


def judged(report, entry, ci):
    """The status and output of <entry> (".ci/run" or "tools/test.sh") in a copy of the tree whose
    tools/test.sh is only the real one's skip judgement of <report>, run with CI=<ci> (None: unset)."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(CHECK)))
    with open(os.path.join(root, "tools", "test.sh")) as f:
        script = f.read()
    functions = [re.search(r"^junit\(\) .*$", script, re.MULTILINE),
                 re.search(r"^check_skips\(\) \{$.*?^\}$", script, re.MULTILINE | re.DOTALL)]
    if None in functions:
        return -1, "tools/test.sh defines no junit() and check_skips()"
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, ".ci"))
        os.makedirs(os.path.join(tree, "tools"))
        os.makedirs(os.path.join(tree, "build", "Testing"))
        shutil.copy(os.path.join(root, ".ci", "run"), os.path.join(tree, ".ci", "run"))
        shutil.copy(CHECK, os.path.join(tree, "tools", "check_skips.py"))
        shutil.copy(report, os.path.join(tree, "build", "Testing", "junit.xml"))
        with open(os.path.join(tree, "tools", "test.sh"), "w") as f:
            f.write('set -euo pipefail\nroot=$(cd "$(dirname "$0")/.." && pwd)\ncd "$root"\nstatus=0\n' +
                    "\n".join(m.group(0) for m in functions) + '\ncheck_skips build\nexit $status\n')
        environment = {k: v for k, v in os.environ.items() if k != "CI"}
        if ci is not None:
            environment["CI"] = ci
        result = subprocess.run(["bash", entry], cwd=tree, env=environment, capture_output=True, text=True,
                                check=False)
        return result.returncode, result.stdout + result.stderr


def main():
    if COMPILER is None or shutil.which("ctest") is None:
        print("skip_check: g++ or ctest is missing: nothing can be tested", file=sys.stderr)
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, "disk_tests")
        with open(program + ".cpp", "w") as f:
            f.write(PROGRAM)
        subprocess.run([COMPILER, "-O0", program + ".cpp", "-o", program, "-lgtest", "-lgtest_main", "-pthread"],
                       check=True)
        for name, lines, status, expected in CASES:
            code, out = check(ctest(folder, [line.format(program=program) for line in lines]))
            missing = [t for t in expected if t not in out]
            if code != status or missing:
                failures.append(f"{name}: status {code} (expected {status}), missing {missing}\n{out}")
        planted = ctest(folder, [line.format(program=program) for line in CASES[1][1]])
        for entry, ci, status, expected in [(".ci/run", None, 1, "Disk.Fills skipped"),
                                            (".ci/run", "false", 1, "Disk.Fills skipped"),
                                            ("tools/test.sh", None, 0, "not judged outside CI")]:
            code, out = judged(planted, entry, ci)
            if code != status or expected not in out or "Disk.Fills skipped" not in out:
                failures.append(f"a planted skip through {entry} with CI={ci}: status {code} (expected {status})\n{out}")
        code, out = check(ctest(folder, []))
        if code != 2 or "lists no test" not in out:
            failures.append(f"a run of no test: status {code} (expected 2)\n{out}")
        code, out = check(os.path.join(folder, "none.xml"))
        if code != 2 or "cannot read" not in out:
            failures.append(f"a missing report: status {code} (expected 2)\n{out}")
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
