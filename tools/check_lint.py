#!/usr/bin/env python3
"""Runs clang-tidy (the checks of .clang-tidy) on the C++ files a change touches, and fails on any
warning on a line the change wrote.

Usage: check_lint.py [--base <commit>] [--jobs N] [--tidy <program>] <build folder>

The change is what differs from <commit> (committed, staged or not, and files git does not track
yet); without --base, from main's merge base, or, where that is the commit itself (main as CI
checks it out), from its first parent: the last commit or merge. Files of src/, tests/, bench/ and
fuzz/ are linted (fuzz seeds and the sample game are data). A source is linted with its compile
command of the build folder's compile_commands.json: its own, or that of the unity batch that
includes it. A header is linted through a touched source that includes it, else through the source
of its name beside it, else through one that includes it (directly before through other headers);
where that one does not compile on its own and the change did not touch it, through the next. A
header that no compiled source includes (a new one, say) is linted through a unit of its own: a
source made for the lint that includes only it, compiled with the command of the nearest source of
the build (its own folder's first, else one below it, else one of the folders above).
Warnings count only on the lines the change wrote (every line of a file git does not track yet),
not elsewhere in the touched files nor in the headers they include: a file moved as it was brings
none, and what was there before the change is left to the change that touches it.

Exit status 1 when a line the change wrote has a warning (each is printed), 2 when the lint cannot
run what it checks (no clang-tidy of the version the set-up installs, no compile commands, a touched
source the build does not compile or one that does not compile on its own, a header that compiles
neither through a source nor in a unit of its own, clang-tidy failing on a file), else 0.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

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


def include_graph():
    """For each file of the linted folders, the files that include it by a quoted include, found as
    the compiler finds it: beside the including file, else below src/, tests/ or the project's top."""
    patterns = ["*" + e for e in SOURCES + HEADERS]
    names = set(git("ls-files", "--cached", "--others", "--exclude-standard", "--", *patterns).split())
    files = {n for n in names if n.startswith(FOLDERS) and os.path.isfile(os.path.join(ROOT, n))}
    includers = {}
    for path in sorted(files):
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            for folder in (os.path.dirname(path), "src", "tests", ""):
                included = os.path.normpath(os.path.join(folder, name))
                if included in files:
                    includers.setdefault(included, []).append(path)
                    break
    return includers


def sources_for(header, commands, includers):
    """The compiled sources a header can be linted through: the source of its name beside it, then
    those that include it, directly before through other headers, each rank in name order."""
    stem = os.path.splitext(header)[0]
    found = [stem + ext for ext in SOURCES if stem + ext in commands]
    seen, rank = {header}, [header]
    while rank:
        following = sorted({i for f in rank for i in includers.get(f, ()) if i not in seen})
        seen.update(following)
        found += [f for f in following if f in commands and f not in found]
        rank = [f for f in following if f.endswith(HEADERS)]
    return found


def check_tidy(tidy):
    try:
        found = subprocess.run([tidy, "--version"], capture_output=True, text=True)
    except OSError:
        raise CannotRun(f"{tidy} not found (clang-tidy {VERSION}; tools/install-deps.sh test installs it)")
    if found.returncode != 0 or not re.search(rf"version {VERSION}\.", found.stdout):
        raise CannotRun(f"{tidy} is \"{found.stdout.strip()}\"; the lint is clang-tidy {VERSION}'s "
                        f"(tools/install-deps.sh test installs it)")


def neighbour(header, commands):
    """The compiled source nearest to a header: the first of its own folder, else the first below
    it, else the same from each folder above; None in a build that compiles nothing."""
    folder = os.path.dirname(header)
    while True:
        inside = sorted(c for c in commands if folder == "" or c.startswith(folder + "/"))
        own = [c for c in inside if os.path.dirname(c) == folder]
        if own or inside:
            return (own or inside)[0]
        if folder == "":
            return None
        folder = os.path.dirname(folder)


def config_for(path):
    """The .clang-tidy that clang-tidy would read for a file at <path>: the nearest above it."""
    folder = os.path.dirname(os.path.join(ROOT, path))
    while True:
        if os.path.isfile(os.path.join(folder, ".clang-tidy")):
            return os.path.join(folder, ".clang-tidy")
        if folder in (ROOT, os.path.dirname(folder)):
            return None
        folder = os.path.dirname(folder)


def lint(tidy, source, entry, touched, written=None, config=None):
    directory, args = lint_command(entry)
    filter_regex = "^(" + "|".join(re.escape(os.path.join(ROOT, t)) for t in touched) + ")$"
    # A unit made for the lint lies outside the clone, where clang-tidy would find no .clang-tidy.
    options = [f"--config-file={config}"] if config else []
    command = [tidy, "--quiet", *options, f"--header-filter={filter_regex}", os.path.join(ROOT, source), "--", *args]
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    out = result.stdout + result.stderr
    found, errors = [], []
    for match in DIAGNOSTIC.finditer(out):
        path, line = os.path.relpath(match.group(1), ROOT), int(match.group(2))
        if match.group(4) == "error":
            errors.append(f"{path}:{line}: {match.group(5)}")
        elif path in touched and (written is None or written.get(path) is None or line in written[path]):
            found.append((path, line, match.group(4), match.group(5)))
    if result.returncode != 0 and not found and not errors:
        raise CannotRun(f"clang-tidy failed on {source} (status {result.returncode}): {out.strip()[-800:]}")
    # Errors also come from a source that compiles only in its unity batch, with what the batch's
    # other sources declared before it: its warnings are not all there then.
    return found, errors


# A touched header whose includers do not compile on their own is tried through so many of them.
HEADER_TRIES = 4


def lint_all(tidy, commands, touched, written, jobs):
    """Lints the touched sources, and each touched header that none of them includes through a
    source that includes it: an untouched one that does not compile on its own gives way to the next,
    and a header left without one (no compiled source includes it) is linted in a unit of its own.
    Returns the warnings, the number of units linted and, for each header linted in a unit of its
    own, the source whose command it took."""
    touched_set = set(touched)
    includers = include_graph()
    sources = [p for p in touched if p.endswith(SOURCES)]
    for path in sources:
        if path not in commands:
            raise CannotRun(f"{path} has no compile command: the build does not compile it")
    headers, alone = {}, []
    for path in touched:
        if not path.endswith(SOURCES):
            candidates = sources_for(path, commands, includers)
            if not candidates:
                alone.append(path)
            elif not set(candidates) & set(sources):
                headers[path] = candidates
    found, linted, failed = set(), set(), {}

    def run(batch):
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            for source, (warnings, errors) in zip(batch, pool.map(
                    lambda s: lint(tidy, s, commands[s], touched_set, written), batch)):
                if errors:
                    failed[source] = errors
                else:
                    linted.add(source)
                    found.update(warnings)

    run(sorted(set(sources) | {c[0] for c in headers.values()}))
    for source in sources:
        if source in failed:
            raise CannotRun(f"clang-tidy cannot compile {source} on its own: " + "; ".join(failed[source][:3]))
    for tries in range(1, HEADER_TRIES):
        waiting = {h: c for h, c in headers.items() if not linted & set(c) and len(c) > tries}
        run(sorted({c[tries] for c in waiting.values()} - linted - set(failed)))
    through_sources = len(linted)
    unlinted = {h: [c for c in candidates if c in failed] for h, candidates in headers.items()
                if not linted & set(candidates)}
    unlinted.update({h: [] for h in alone})
    own = lint_alone(tidy, commands, sorted(unlinted), touched_set, written, jobs, found)
    for header, (error, neighbour_source) in sorted(own.items()):
        if error is None:
            continue
        tried = "; ".join(f"{c}: {failed[c][0]}" for c in unlinted[header])
        raise CannotRun(f"{header} compiles neither through a source that includes it ({tried or 'none does'}) "
                        f"nor in a unit of its own with the command of {neighbour_source}: {error}")
    return sorted(found), through_sources + len(own), {h: n for h, (_, n) in own.items()}


def lint_alone(tidy, commands, headers, touched, written, jobs, found):
    """Lints each header in a unit of its own: a source that includes only it, compiled with the
    command of its nearest compiled source. Adds the warnings to <found>; returns for each header
    the first error (None when it compiled) and the source whose command it took."""
    if not headers:
        return {}
    result = {}
    with tempfile.TemporaryDirectory(prefix="korrin-lint-") as folder:
        units = {}
        for header in headers:
            source = neighbour(header, commands)
            if source is None:
                raise CannotRun(f"{header} is included by no compiled source, and the build compiles nothing "
                                "whose command could lint it")
            unit = os.path.join(folder, header.replace("/", "_") + ".cpp")
            with open(unit, "w", encoding="utf-8") as f:
                f.write(f'#include "{os.path.join(ROOT, header)}"\n')
            units[header] = (unit, source)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            outcomes = pool.map(lambda h: lint(tidy, units[h][0], commands[units[h][1]], touched, written,
                                               config_for(h)), headers)
            for header, (warnings, errors) in zip(headers, outcomes):
                found.update(warnings)
                result[header] = (errors[0] if errors else None, units[header][1])
    return result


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
        written = written_lines(base, touched)
        found, linted, alone = lint_all(tidy, commands, touched, written, jobs)
    except CannotRun as error:
        print(f"lint: cannot lint: {error}", file=sys.stderr)
        return 2
    for path, line, kind, message in found:
        print(f"{path}:{line}: {kind}: {message}")
    for path, source in sorted(alone.items()):
        print(f"lint: {path} is linted in a unit of its own, with the command of {source}")
    largest = max(touched, key=lambda path: os.path.getsize(os.path.join(ROOT, path)))
    print(f"lint: {len(touched)} touched file(s) through {linted} source(s), {len(found)} warning(s); the largest "
          f"{largest} of {os.path.getsize(os.path.join(ROOT, largest))} bytes")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
