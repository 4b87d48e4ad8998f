#!/usr/bin/env python3
"""Whether a program runs the server's code as korrinsrv is built.

usage: check_optimisation.py <korrinsrv> <program>

First korrinsrv itself: every one of its units must be built with optimisation. A library built
-O0 (a target's own -O0 after the build type's level) is not the server an admin runs, and a
program that links the same library would pass the check below while its figures are those of the
unoptimised code. Each such unit is named.

Then <program>: an inline or template function is compiled into every object that uses it, and
the linker keeps one of the copies (the first it meets). A program that links the server's
libraries beside objects of its own built with another optimisation (the test programs' -O0) may
keep such an object's copy, which the libraries' own calls then run. From the programs' debug information (gcc records each
unit's switches in DW_AT_producer, and .debug_aranges gives the code of each unit) this lists the
units of <program> built with an optimisation that none of korrinsrv's units has, and the
functions of their code: those that are weak are the copies of inline and template functions.
A weak function that lies in no unit's code came from a unit built without debug information, and
a unit whose producer records no switches (-gno-record-gcc-switches, clang) has no optimisation to
read: neither can be judged, and both fail.

Exit status 0 when every unit of korrinsrv is optimised and every weak function of <program> comes
from a unit built as korrinsrv's units are; 1 when a unit of korrinsrv is built -O0, or a weak
function comes from another unit, lies in no unit's code, or a unit cannot be judged; 2 when
the programs cannot be read (no debug information at all, no readelf or nm): a check that cannot
run fails.
"""
import bisect
import re
import shutil
import subprocess
import sys

# The last of these switches in a unit's producer is its optimisation; none means -O0, if the
# producer records switches at all.
OPTIMISATION = re.compile(r"(?:^|\s)(-O[0-3sgz]?|-Ofast)(?=\s|$)")
SWITCH = re.compile(r"(?:^|\s)-[a-zA-Z]")
# The optimisation of a unit whose producer records no switch.
UNKNOWN = "unknown"
# The optimisation of a unit whose producer records switches but no level.
UNOPTIMISED = "-O0"


def run(*command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: {result.stderr.strip() or 'status ' + str(result.returncode)}")
    return result.stdout


def units(program):
    """Each compile unit of the program: {offset into .debug_info: (name, optimisation)}, the
    optimisation UNKNOWN where the unit records no switch."""
    found = {}
    offset = name = producer = None

    def close():
        if offset is not None:
            levels = OPTIMISATION.findall(producer or "")
            recorded = bool(levels) or bool(SWITCH.search(producer or ""))
            found[offset] = (name or "?", levels[-1] if levels else UNOPTIMISED if recorded else UNKNOWN)

    for line in run("readelf", "--debug-dump=info", "--dwarf-depth=1", program).splitlines():
        head = re.match(r"\s*Compilation Unit @ offset (0x)?([0-9a-f]+):", line)
        if head:
            close()
            offset, name, producer = int(head.group(2), 16), None, None
            continue
        field = re.match(r"\s*<[0-9a-f]+>\s+(DW_AT_producer|DW_AT_name)\s*:(?:\s*\(.*?\):)?\s*(.*)$", line)
        if field and offset is not None:
            if field.group(1) == "DW_AT_producer":
                producer = field.group(2)
            elif name is None:
                name = field.group(2)
    close()
    return found


def code_ranges(program):
    """The address ranges of each unit's code: [(start, end, unit offset)], sorted."""
    ranges = []
    unit = None
    for line in run("readelf", "--debug-dump=aranges", program).splitlines():
        head = re.match(r"\s*Offset into \.debug_info:\s*(0x)?([0-9a-f]+)", line)
        if head:
            unit = int(head.group(2), 16)
            continue
        pair = re.match(r"\s*([0-9a-f]{8,})\s+([0-9a-f]{8,})\s*$", line)
        if pair and unit is not None:
            start, length = int(pair.group(1), 16), int(pair.group(2), 16)
            if length > 0:
                ranges.append((start, start + length, unit))
    ranges.sort()
    return ranges


def functions(program):
    """The program's functions with code: [(address, weak, mangled name)]."""
    found = []
    for line in run("nm", "--defined-only", "--format=posix", "-S", program).splitlines():
        parts = line.split()
        if len(parts) < 4 or parts[1] not in "TtWw":
            continue
        if int(parts[3], 16) > 0:
            found.append((int(parts[2], 16), parts[1] in "Ww", parts[0]))
    return found


def demangle(names):
    if not names or shutil.which("c++filt") is None:
        return names
    return run("c++filt", *names).splitlines()


def first_names(names, count=10):
    """The first <count> of the functions <names> as a reader knows them: a constructor's or
    destructor's variants once."""
    return sorted(set(demangle(sorted(names))))[:count]


def main(argv):
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    reference, program = argv[1], argv[2]
    try:
        server_units = units(reference)
        program_units = units(program)
        ranges = code_ranges(program)
        program_functions = functions(program)
    except (OSError, RuntimeError) as error:
        print(f"check_optimisation: cannot read the programs: {error}", file=sys.stderr)
        return 2
    if not server_units or not program_units or not ranges:
        print(f"check_optimisation: no compile units or code ranges in {reference} or {program} "
              "(built without debug information?): nothing can be checked", file=sys.stderr)
        return 2
    unknown = sorted(unit for unit, level in server_units.values() if level == UNKNOWN)
    if unknown:
        print(f"check_optimisation: {len(unknown)} unit(s) of {reference} record no switches, so korrinsrv's "
              f"optimisation is not known (first: {unknown[0]}): nothing can be checked", file=sys.stderr)
        return 2
    unoptimised = sorted(unit for unit, level in server_units.values() if level == UNOPTIMISED)
    levels = sorted({level for _, level in server_units.values()})
    print(f"{reference.rsplit('/', 1)[-1]}: {len(server_units)} units ({' '.join(levels)}), built without "
          f"optimisation ({UNOPTIMISED}): {len(unoptimised)}, goal none")
    for unit in unoptimised:
        print(f"  built {UNOPTIMISED}: {unit}")
    other = {offset: unit for offset, unit in program_units.items() if unit[1] not in levels}
    starts = [start for start, _, _ in ranges]
    own, copies, outside = [], [], []
    for address, weak, name in program_functions:
        at = bisect.bisect_right(starts, address) - 1
        if at < 0 or address >= ranges[at][1]:
            if weak:
                outside.append(name)
            continue
        if ranges[at][2] in other:
            (copies if weak else own).append(name)
    name = program.rsplit("/", 1)[-1]
    code = {}
    for start, end, unit in ranges:
        code[unit] = code.get(unit, 0) + end - start
    largest = max(code, key=code.get)
    print(f"{name}: {len(program_units) - len(other)} of {len(program_units)} units built as korrinsrv's "
          f"({' '.join(levels)}), {len(program_functions)} functions read; the largest unit "
          f"{program_units.get(largest, ('?',))[0]} of {code[largest]} bytes of code")
    for unit_name, level in sorted(other.values()):
        print(f"  built {level}: {unit_name}" if level != UNKNOWN else
              f"  no switches recorded, its optimisation cannot be judged: {unit_name}")
    print(f"  functions from those units: {len(own) + len(copies)}, of them copies of inline or template "
          f"functions (weak): {len(copies)}, goal none")
    for shown in first_names(copies):
        print(f"    {shown}")
    print(f"  weak functions in no unit's code (from a unit without debug information, whose optimisation "
          f"cannot be judged): {len(outside)}, goal none")
    for shown in first_names(outside):
        print(f"    {shown}")
    return 1 if unoptimised or copies or outside or any(level == UNKNOWN for _, level in other.values()) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
