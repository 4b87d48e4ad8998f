#!/usr/bin/env python3
"""Runs clang-tidy (the checks of .clang-tidy) on the C++ files a change touches, and fails on any
warning on a line the change wrote.

Usage: check_lint.py [--base <commit>] [--jobs N] [--tidy <program>] <build folder>

The change is what differs from <commit> (committed, staged or not, and files git does not track
yet); without --base, from main's merge base, or, where that is the commit itself (main as CI
checks it out), from its first parent: the last commit or merge. Files of src/, tests/, bench/ and
fuzz/ are linted (fuzz seeds and the sample game are data). A source is linted with its compile
command of the build folder's compile_commands.json: its own, or that of the unity batch that
includes it; a header through the source of its name beside it, else through the first source that
includes it. Warnings count only on the lines the change wrote (every line of a file git does not
track yet), not elsewhere in the touched files nor in the headers they include: a file moved as it
was brings none, and what was there before the change is left to the change that touches it.

Exit status 1 when a line the change wrote has a warning (each is printed), 2 when the lint cannot
run what it checks (no clang-tidy of the version the set-up installs, no compile commands, a touched
source the build does not compile or one that does not compile on its own, clang-tidy failing on a
file), else 0.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VERSION = 14
FOLDERS = ("src/", "tests/", "bench/", "fuzz/")
DATA = ("fuzz/corpus/", "sample/")
SOURCES = (".cpp", ".cc")
HEADERS = (".h", ".hpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
DIAGNOSTIC = re.compile(r"^(/[^:\n]+):(\d+):(\d+): (warning|error): (.*)$", re.MULTILINE)


class CannotRun(Exception):
    pass


def git(*args):
    result = subprocess.run(["git", "-C", ROOT, *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise CannotRun(f"git {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def default_base():
    head = git("rev-parse", "HEAD").strip()
    merge_base = subprocess.run(["git", "-C", ROOT, "merge-base", "HEAD", "main"], capture_output=True, text=True)
    if merge_base.returncode == 0 and merge_base.stdout.strip() != head:
        return merge_base.stdout.strip()
    parent = subprocess.run(["git", "-C", ROOT, "rev-parse", "-q", "--verify", "HEAD^1"], capture_output=True,
                            text=True)
    if parent.stdout.strip():
        return parent.stdout.strip()
    if git("rev-parse", "--is-shallow-repository").strip() == "true":
        raise CannotRun("the clone is shallow: the commit's parent, and so the change, is unknown (give --base)")
    return None


def touched_files(base):
    patterns = ["*" + e for e in SOURCES + HEADERS]
    names = set(git("ls-files", "--others", "--exclude-standard", "--", *patterns).split())
    if base:
        names |= set(git("diff", "--name-only", "--diff-filter=ACMR", base, "--", *patterns).split())
    return sorted(n for n in names if n.startswith(FOLDERS) and not n.startswith(DATA)
                  and os.path.isfile(os.path.join(ROOT, n)))


HUNK = re.compile(r"^@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@", re.MULTILINE)


def written_lines(base, touched):
    """For each touched file, the line numbers the change wrote; None for a file git does not track
    (all of it is new)."""
    patterns = ["*" + e for e in SOURCES + HEADERS]
    untracked = set(git("ls-files", "--others", "--exclude-standard", "--", *patterns).split())
    if not base:
        return {path: None for path in touched}
    # A file moved as it was has no hunk, so nothing of it counts as written.
    lines = {path: None if path in untracked else set() for path in touched}
    current = None
    # The whole change's diff, not the touched files' alone, so that a moved file is told from a new one.
    for line in git("diff", "-U0", "-M", "--no-color", base, "--", *patterns).splitlines():
        if line.startswith("+++ "):
            current = line[6:] if line.startswith("+++ b/") else None
        elif current in lines and lines[current] is not None:
            hunk = HUNK.match(line)
            if hunk:
                first, count = int(hunk.group(1)), int(hunk.group(2) or "1")
                lines[current].update(range(first, first + count))
    return lines


def lint_command(entry):
    """The entry's compiler arguments for clang-tidy: without the compiler, the output, the input and
    the precompiled header (the header's text is still included)."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, i = [], 1
    while i < len(args):
        a = args[i]
        if a in ("-o", "-c", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if a == "-Xclang" and i + 1 < len(args) and args[i + 1] == "-include-pch":
            i += 4
            continue
        if a in ("-Winvalid-pch", "-MD", "-MMD") or os.path.abspath(os.path.join(entry["directory"], a)) == \
                os.path.abspath(os.path.join(entry["directory"], entry["file"])):
            i += 1
            continue
        kept.append(a)
        i += 1
    return entry["directory"], kept


def compile_commands(build):
    path = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(path):
        raise CannotRun(f"{path} not found: configure the build folder first (CMAKE_EXPORT_COMPILE_COMMANDS)")
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        file = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(file, ROOT)
        if ".unity" + os.sep in file:
            # A unity batch: every source it includes is compiled with its command.
            with open(file, encoding="utf-8") as text:
                for name in INCLUDE.findall(text.read()):
                    included = os.path.normpath(name if os.path.isabs(name) else os.path.join(ROOT, name))
                    commands.setdefault(os.path.relpath(included, ROOT), entry)
        else:
            commands.setdefault(relative, entry)
    return commands


def source_for(header, commands):
    stem = os.path.splitext(header)[0]
    for ext in SOURCES:
        if stem + ext in commands:
            return stem + ext
    names = {header, header[len("src/"):]} if header.startswith("src/") else {header}
    for source in sorted(commands):
        try:
            with open(os.path.join(ROOT, source), encoding="utf-8", errors="replace") as f:
                if names & set(INCLUDE.findall(f.read())):
                    return source
        except OSError:
            continue
    return None


def check_tidy(tidy):
    try:
        found = subprocess.run([tidy, "--version"], capture_output=True, text=True)
    except OSError:
        raise CannotRun(f"{tidy} not found (clang-tidy {VERSION}; tools/install-deps.sh test installs it)")
    if found.returncode != 0 or not re.search(rf"version {VERSION}\.", found.stdout):
        raise CannotRun(f"{tidy} is \"{found.stdout.strip()}\"; the lint is clang-tidy {VERSION}'s "
                        f"(tools/install-deps.sh test installs it)")


def lint(tidy, source, entry, touched, written=None):
    directory, args = lint_command(entry)
    filter_regex = "^(" + "|".join(re.escape(os.path.join(ROOT, t)) for t in touched) + ")$"
    command = [tidy, "--quiet", f"--header-filter={filter_regex}", os.path.join(ROOT, source), "--", *args]
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    out = result.stdout + result.stderr
    found, errors = [], []
    for match in DIAGNOSTIC.finditer(out):
        path, line = os.path.relpath(match.group(1), ROOT), int(match.group(2))
        if match.group(4) == "error":
            errors.append(f"{path}:{line}: {match.group(5)}")
        elif path in touched and (written is None or written.get(path) is None or line in written[path]):
            found.append((path, line, match.group(4), match.group(5)))
    if errors:
        # Also a source that compiles only in its unity batch, with what the batch's other sources
        # declared before it.
        raise CannotRun(f"clang-tidy cannot compile {source} on its own: " + "; ".join(errors[:3]))
    if result.returncode != 0 and not found:
        raise CannotRun(f"clang-tidy failed on {source} (status {result.returncode}): {out.strip()[-800:]}")
    return found


def main(argv):
    args, base, jobs, tidy = [], None, os.cpu_count() or 2, f"clang-tidy-{VERSION}"
    it = iter(argv)
    for a in it:
        if a == "--base":
            base = next(it, None)
        elif a == "--jobs":
            jobs = int(next(it, "1"))
        elif a == "--tidy":
            tidy = next(it, tidy)
        else:
            args.append(a)
    if len(args) != 1:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        check_tidy(tidy)
        base = base or default_base()
        touched = touched_files(base)
        if not touched:
            print(f"lint: no C++ file touched since {base or 'the first commit'}")
            return 0
        commands = compile_commands(os.path.abspath(args[0]))
        sources, unlinted = {}, []
        for path in touched:
            if path.endswith(SOURCES):
                if path not in commands:
                    raise CannotRun(f"{path} has no compile command in {args[0]}: the build does not compile it")
                sources[path] = commands[path]
            else:
                source = source_for(path, commands)
                if source:
                    sources.setdefault(source, commands[source])
                else:
                    unlinted.append(path)
        written = written_lines(base, touched)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            results = list(pool.map(lambda item: lint(tidy, item[0], item[1], set(touched), written),
                                    sorted(sources.items())))
    except CannotRun as error:
        print(f"lint: cannot lint: {error}", file=sys.stderr)
        return 2
    found = sorted(set(d for r in results for d in r))
    for path, line, kind, message in found:
        print(f"{path}:{line}: {kind}: {message}")
    for path in unlinted:
        print(f"lint: {path} is included by no compiled source: not linted")
    print(f"lint: {len(touched)} touched file(s) through {len(sources)} source(s), {len(found)} warning(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
