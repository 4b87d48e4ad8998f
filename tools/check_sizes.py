#!/usr/bin/env python3
"""Holds the code's sizes: no source file over 1,000 lines, no function over 150.

Usage: check_sizes.py [--max-file N] [--max-function N] [<folder or file> ...]

Without paths it reads src/, tests/, bench/ and fuzz/ below the project folder (the folder above
this script's). A source file is a .h, .hpp, .c, .cc or .cpp file. Each file over the file limit
and each function over the function limit is named on a line of its own
("path:line: function 'name' has N lines (at most M)"); the exit status is 1 when any is, 2 when a
path does not exist or no source file was found (nothing was checked), else 0. A last line says how
many files were read, the longest file and the longest function.

A function is a body at namespace or class scope: a function or constructor definition, or a
lambda whose braces open there (a command bound at file scope, for one). Its lines run from the
first line of its declaration to its closing brace. Lambdas and blocks inside a function count as
the function's lines. Comments, string and character literals (raw strings too) and preprocessor
lines are read past, so a brace in them opens nothing.
"""
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cc", ".cpp")
DEFAULT_FOLDERS = ("src", "tests", "bench", "fuzz")
SCOPE_KEYWORDS = re.compile(r"\b(namespace|class|struct|union|enum)\b")
QUALIFIER_END = re.compile(r"(\)|\bconst|\boverride|\bfinal|\bnoexcept|\bmutable|->\s*[\w:<>,\s*&]+)\s*$")
CTOR_INIT_LIST = re.compile(r"\)\s*(noexcept\s*)?:(?!:)")
NAME_BEFORE_PAREN = re.compile(r"([~\w:<>=!+\-*/%&|^\[\]]+)\s*\($")


def code_only(text):
    """The text with comments, literals and preprocessor lines blanked (line ends kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            if c == "'" and is_digit_separator(text, i):
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def is_digit_separator(text, i):
    """Whether the quote at i stands inside a number (1'000, 0xFF'FF), not before a character."""
    j = i
    while j > 0 and (text[j - 1] in "0123456789abcdefABCDEFxX'."):
        j -= 1
    starts_number = j < i and text[j].isdigit()
    before = text[j - 1] if j > 0 else " "
    return starts_number and not (before.isalnum() or before == "_") and i + 1 < len(text) and text[i + 1].isalnum()


def functions(code):
    """(name, first line, last line) of each function body at namespace or class scope."""
    found = []
    # Each open brace: True for a function's body (or a brace inside one), False for a scope.
    stack = []
    pending = []          # the declaration text since the last ';', '{' or '}' at this scope
    pending_line = None   # its first line with code
    line = 1
    skip_depth = 0        # braces of a member initialiser in a constructor's list (b{2})
    body_start = None
    i = 0
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
            if pending:
                pending.append(" ")
            continue
        in_function = bool(stack) and stack[-1]
        if in_function:
            if c == "{":
                stack.append(True)
            elif c == "}":
                stack.pop()
                if not stack or not stack[-1]:
                    found.append((body_start[0], body_start[1], line))
            continue
        if skip_depth:
            pending.append(c)
            if c == "{":
                skip_depth += 1
            elif c == "}":
                skip_depth -= 1
            continue
        if c == "{":
            decl = "".join(pending).strip()
            before = decl.rstrip()
            initialisers = CTOR_INIT_LIST.search(decl) is not None and not SCOPE_KEYWORDS.match(decl)
            if initialisers and before and before[-1] not in ")}":
                pending.append(c)
                skip_depth = 1
                continue
            is_function = initialisers or (QUALIFIER_END.search(before) is not None and "(" in decl
                           and not SCOPE_KEYWORDS.match(decl)
                           and not (re.search(r"(?<![=!<>])=(?!=)", decl.split("(")[0]) and not before.endswith(")")))
            if is_function:
                body_start = (declared_name(decl), pending_line or line)
            stack.append(is_function)
            pending, pending_line = [], None
        elif c == "}":
            if stack:
                stack.pop()
            pending, pending_line = [], None
        elif c == ";":
            pending, pending_line = [], None
        elif not c.isspace() or pending:
            if pending_line is None and not c.isspace():
                pending_line = line
            pending.append(c)
    return found


def declared_name(decl):
    head = decl.split("(")[0].split()
    if "[" in decl and re.search(r"\[[^\]]*\]\s*\(", decl):
        return "lambda in " + (head[-1] if head else "?")
    return head[-1] if head else "?"


def source_files(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.join(folder, name)


def main(argv):
    max_file, max_function = 1000, 150
    paths = []
    args = iter(argv)
    for arg in args:
        if arg == "--max-file":
            max_file = int(next(args))
        elif arg == "--max-function":
            max_function = int(next(args))
        elif arg.startswith("-"):
            print(__doc__.split("\n\n")[1], file=sys.stderr)
            return 2
        else:
            paths.append(arg)
    if not paths:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        paths = [os.path.join(root, f) for f in DEFAULT_FOLDERS if os.path.isdir(os.path.join(root, f))]
        os.chdir(root)
        paths = [os.path.relpath(p) for p in paths]
    missing = [p for p in paths if not os.path.exists(p)]
    if missing:
        print(f"size check: {', '.join(missing)} not found: nothing was checked", file=sys.stderr)
        return 2
    faults, files = 0, 0
    longest_file, longest_function = (0, None), (0, None)
    for path in source_files(paths):
        files += 1
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        lines = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
        longest_file = max(longest_file, (lines, path))
        if lines > max_file:
            print(f"{path}:1: file has {lines} lines (at most {max_file})")
            faults += 1
        for name, first, last in functions(code_only(text)):
            length = last - first + 1
            longest_function = max(longest_function, (length, f"'{name}' ({path}:{first})"))
            if length > max_function:
                print(f"{path}:{first}: function '{name}' has {length} lines (at most {max_function})")
                faults += 1
    if not files:
        print(f"size check: no source file in {', '.join(paths)}: nothing was checked", file=sys.stderr)
        return 2
    if faults:
        print(f"{faults} size fault(s): split the code where it has natural steps")
    print(f"size check: {files} files, the longest {longest_file[1]} of {longest_file[0]} lines"
          + (f", the longest function {longest_function[1]} of {longest_function[0]} lines"
             if longest_function[1] else ""))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
