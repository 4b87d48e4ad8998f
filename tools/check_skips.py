#!/usr/bin/env python3
"""Names every test and case the last CTest run skipped, from its JUnit report (ctest --output-junit,
with the whole output of the tests that passed: --test-output-size-passed): each test CTest did not
run or counted as skipped (SKIP_RETURN_CODE, SKIP_REGULAR_EXPRESSION, DISABLED), and each case a
GoogleTest program reports skipped ("[  SKIPPED ] Suite.Case (N ms)") or disabled in its output,
with the reason the case gave. A skipped case checked nothing: where the run should have checked
everything (CI), tools/test.sh fails its tests and tsan stages on one.

Usage: check_skips.py <JUnit report>

Exit status 1 when something was skipped (each is named); 2 when the report cannot be read or lists
no test (nothing was checked); else 0, with a line that says how many tests and cases it read.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# GoogleTest's lines may follow the program's own output on the same line, where that did not end
# its last line.
RUN = re.compile(r"\[ RUN      \] (\S+)$", re.MULTILINE)
# A case's reason follows GoogleTest's "<file>:<line>: Skipped" within the case's lines.
REASON = re.compile(r":\d+: Skipped\n(.+)$", re.MULTILINE)
DISABLED = re.compile(r"^  YOU HAVE (\d+) DISABLED TESTS?$", re.MULTILINE)


def skipped_cases(output):
    """(case, reason) of each case the output reports skipped, and the number of cases it ran."""
    found = []
    runs = list(RUN.finditer(output))
    for i, run in enumerate(runs):
        lines = output[run.end():runs[i + 1].start() if i + 1 < len(runs) else len(output)]
        if re.search(r"\[  SKIPPED \] " + re.escape(run.group(1)) + r" \(", lines):
            reason = REASON.search(lines)
            found.append((run.group(1), reason.group(1).strip() if reason else "no reason given"))
    return found, len(runs)


def main(argv):
    if len(argv) != 1:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        tests = list(ElementTree.parse(argv[0]).getroot().iter("testcase"))
    except (OSError, ElementTree.ParseError) as error:
        print(f"skip check: cannot read {argv[0]}: {error}", file=sys.stderr)
        return 2
    if not tests:
        print(f"skip check: {argv[0]} lists no test: nothing was checked", file=sys.stderr)
        return 2
    faults, cases = [], 0
    for test in tests:
        name = test.get("name", "?")
        output = test.findtext("system-out") or ""
        skipped, ran = skipped_cases(output)
        cases += ran
        for case, reason in skipped:
            faults.append(f"{name}: {case} skipped: {reason}")
        # A test CTest counted as skipped by its own skipped case is named by the case.
        if test.get("status") in ("notrun", "disabled") and not skipped:
            mark = test.find("skipped")
            why = mark.get("message", "") if mark is not None else ""
            faults.append(f"{name}: not run by CTest ({test.get('status')}{': ' + why if why else ''})")
        for count in DISABLED.findall(output):
            faults.append(f"{name}: {count} disabled case(s)")
    for fault in faults:
        print(f"skip check: {fault}")
    print(f"skip check: {len(tests)} tests, {cases} cases in their output, {len(faults)} skipped")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
