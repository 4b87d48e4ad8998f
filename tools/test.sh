#!/usr/bin/env bash
# Sets up the machine, then checks everything in stages:
#   format            the C++ sources' layout against .clang-format (tools/check_format.sh --all),
#                     and docs/DEVELOPERS.md's size as a map (tools/check_developers_map.py);
#   configure, build  one clang build with AddressSanitizer and UBSan whose libraries are also
#                     compiled for libFuzzer: the tests, the benchmarks and the fuzz targets;
#   lint              clang-tidy on the C++ files the change touches (tools/check_lint.py: on main,
#                     the last commit or merge; on a branch, what differs from main's merge base);
#   release           the build of tools/run.sh (the machine's g++, GNU ld, static libraries,
#                     RelWithDebInfo) of every target, warnings as errors, its library order checked,
#                     and its korrinsrv started on a copy of the sample until the ready line
#                     (tools/sample_smoke.sh); then the server's instructions a step with 64 idle and
#                     64 playing clients on the soak program's manual clock, counted by callgrind
#                     (bench/Server/instructions_bench.sh) and judged by their goals, as are the
#                     soldiers alive through the playing stay and the instructions of the transport's
#                     processDatagram for a forged connect request, a forged acknowledgement and an
#                     echo of a probe (bench/Server/HandshakeCost.cpp): a figure past its goal fails
#                     the stage, as does a unit of korrinsrv built -O0 (bench/Server/check_optimisation.py);
#   notests           the same build without tests or benchmarks, as a machine without GoogleTest
#                     makes it: korrinsrv and the plug-ins it loads, linked (the compiler cache holds
#                     the release stage's objects, which are the same);
#   tests             every test with CTest; under CI (CI=true) a skipped case fails the stage
#                     (tools/check_skips.py names it), elsewhere it is only named;
#   bench             every benchmark once in its smoke mode (KORRIN_BENCH_SMOKE=1, the shortest
#                     measuring time, "--smoke" for the scripted ones), several at once: each must
#                     start, measure and exit with 0; its figures are not judged here;
#   fuzz              every fuzz target on its seeds, several at once: as many as the stage's budget
#                     of FUZZ_BUDGET seconds (default 8) allows are fuzzed for FUZZ_SECONDS each
#                     (default 2), taken in turn from one commit to the next; the others only run
#                     their seeds;
#   tsan              a ThreadSanitizer build with g++, GNU ld and static libraries of the test
#                     programs labelled "threads" (and of the libraries they link, nothing else), and
#                     those tests (a skipped case judged as in the tests stage); the build runs in the
#                     background at low priority during the tests and fuzz stages.
# After each build, tools/check_library_symbols.py checks that no library needs a symbol that only
# a library above it defines, tools/check_debug_paths.py that korrinsrv's debug information names
# no folder by its absolute path (the compiler cache shares objects between clones), and
# tools/check_library_includes.py that no library's file includes a header of a library above it
# (beyond the exceptions listed in tools/library_include_exceptions.txt);
# tools/layout_table.py --check that docs/DEVELOPERS.md's Layout table is the one the build gives,
# and tools/check_sizes.py that no source file is over 1,000 lines and no function over 150.
# The release stage's instruction counts go both ways: on the vector paths the server chooses on the
# machine and on the SSE2 ones alone, as any x86-64 processor runs them, each way judged by the goals.
# Every build is configured through its preset of CMakePresets.json (asan, release-gcc, notests,
# tsan-gcc). Each check fails when it cannot run what it checks. Warnings are errors. At the end it
# prints each stage's time and the ten slowest compile steps.
# Every static check prints a line when it passes, so that the log shows what it read.
# SKIP_RELEASE=1, SKIP_NOTESTS=1, SKIP_BENCH=1, SKIP_FUZZ=1 and SKIP_TSAN=1 leave out those stages
# (SKIP_RELEASE=1 the notests stage too, whose objects it gives, unless SKIP_NOTESTS=0); JOBS sets
# the parallelism (default: the number of processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh test

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
export CC=clang CXX=clang++
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-2}
fuzz_budget=${FUZZ_BUDGET:-8}
build=${BUILD_DIR:-build-asan}
tsanbuild=${TSAN_BUILD_DIR:-build-tsan-gcc}
releasebuild=${RELEASE_BUILD_DIR:-build-release-gcc}
notestsbuild=${NOTESTS_BUILD_DIR:-build-notests}

stages=()
stage_start=0
stage_cpu=0
# The processor time (user and system, in clock ticks) of the processes this script started and
# has waited for: a stage's share does not depend on what else the machine runs, unlike its time.
children_cpu() { local f; read -ra f </proc/$$/stat; echo $(( f[15] + f[16] )); }
ticks=$(getconf CLK_TCK)
begin() { stage_start=$(date +%s); stage_cpu=$(children_cpu); echo "== $1"; }
finish() {
  local t=$(( $(date +%s) - stage_start )) c=$(( ($(children_cpu) - stage_cpu) / ticks ))
  stages+=("$(printf '%-10s %5d s  (processor time %6d s)' "$1" "$t" "$c")")
}

# The ten slowest compile steps of a build folder, from ninja's log (the latest run of each step
# whose output still exists).
slowest() {
  [ -f "$1/.ninja_log" ] || return 0
  local t o n=0
  while IFS=$'\t' read -r t o && [ $n -lt 10 ]; do
    [ -e "$1/$o" ] || continue
    printf '%8s s  %s\n' "$t" "$o"
    n=$((n + 1))
  done < <(awk -F'\t' 'NR > 1 && ($4 ~ /\.(o|pch|gch)$/) { d[$4] = $2 - $1 }
                      END { for (o in d) printf "%.1f\t%s\n", d[o] / 1000, o }' "$1/.ninja_log" | sort -rn)
}

status=0
summary() {
  echo
  echo "stage times:"
  [ ${#stages[@]} -eq 0 ] || printf '  %s\n' "${stages[@]}"
  echo "slowest compile steps ($build):"
  slowest "$build"
}
# Ends a process and everything it started.
stop_tree() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do stop_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
tsan_pid=
# The summary never changes the script's exit status; a ThreadSanitizer build still running in the
# background ends with the script.
trap 'rc=$?; [ -z "$tsan_pid" ] || stop_tree "$tsan_pid"; summary || true; exit $rc' EXIT

# The layout of the C++ sources: every file as .clang-format lays it out (tools/check_format.sh;
# without --all, as a developer runs it, only the files a change touches).
begin format
bash tools/check_format.sh --all
/usr/bin/python3 tools/check_developers_map.py
finish format

begin configure
cmake --preset asan -B "$build" >/dev/null
finish configure

begin build
cmake --build "$build" -j "$jobs"
/usr/bin/python3 tools/check_library_symbols.py "$build"
/usr/bin/python3 tools/check_debug_paths.py "$build/src/Server/korrinsrv"
/usr/bin/python3 tools/check_library_includes.py "$build"
/usr/bin/python3 tools/layout_table.py --check "$build"
/usr/bin/python3 tools/check_sizes.py
finish build

# clang-tidy on what the change touches, with the build's compile commands; a warning fails.
begin lint
/usr/bin/python3 tools/check_lint.py --jobs "$jobs" "$build"
finish lint

# The build the README's run command makes (tools/run.sh): the machine's g++, GNU ld, static
# libraries, RelWithDebInfo, here of every target and with warnings as errors; its library order is
# checked, and its korrinsrv is started on a copy of the sample game until its ready line. Its debug
# information is line tables and functions only (-g1), as the instrumented build's: g++ makes the
# same code whatever the debug level, and -g1 takes a fifth less processor time over the build
# (1,033 against 1,329 s of compile and link steps) and 2.6 GB of disk instead of 6.8.
if [ "${SKIP_RELEASE:-0}" != "1" ]; then
  begin release
  cmake --preset release-gcc -B "$releasebuild" >/dev/null
  cmake --build "$releasebuild" -j "$jobs"
  /usr/bin/python3 tools/check_library_symbols.py "$releasebuild"
  /usr/bin/python3 tools/check_debug_paths.py "$releasebuild/src/Server/korrinsrv"
  bash tools/sample_smoke.sh "$releasebuild"
  # The server's instructions a step on the soak program's manual clock, which a shared machine
  # cannot disturb, and the soldiers alive through the playing stay: judged by their goals (the
  # script's table), a figure past its goal fails the stage by its name.
  bash bench/Server/instructions_bench.sh "$releasebuild" 64 1
  finish release
fi

# The same build without the tests and benchmarks, as a machine without GoogleTest makes it
# (tools/run.sh's target, korrinsrv, and the plug-ins it loads), linked: a link that needs what
# only the tests bring fails here. Its objects are the release build's (the same flags and
# sources), which the compiler cache gives back.
if [ "${SKIP_NOTESTS:-${SKIP_RELEASE:-0}}" != "1" ]; then
  begin notests
  cmake --preset notests -B "$notestsbuild" >/dev/null
  cmake --build "$notestsbuild" -j "$jobs" --target korrinsrv
  finish notests
fi

# The JUnit report of a CTest run in a build folder, which CTest writes with the whole output of
# every test (--test-output-size-passed): the skip check reads the cases from it.
junit() { case "$1" in /*) echo "$1/Testing/junit.xml" ;; *) echo "$root/$1/Testing/junit.xml" ;; esac; }
whole_output=100000000
# A skipped case checked nothing: under CI (CI=true) it fails the stage, named; a developer's run
# (where a case may skip for want of privileges) only names it.
check_skips() {
  if [ "${CI:-}" = true ]; then
    /usr/bin/python3 tools/check_skips.py "$(junit "$1")" || status=1
  else
    /usr/bin/python3 tools/check_skips.py "$(junit "$1")" || echo "skip check: not judged outside CI (CI=true)"
  fi
}

# The ThreadSanitizer build runs in the background at the lowest priority while the tests and fuzz
# stages run: it takes only the processor time they leave (the waiting tests and the ends of both
# stages), and its tests run at the end.
tsan_log="$build/tsan-build.log"
if [ "${SKIP_TSAN:-0}" != "1" ]; then
  (cmake --preset tsan-gcc -B "$tsanbuild" >/dev/null &&
     nice -n 19 cmake --build "$tsanbuild" -j "$jobs" --target korrin_tsan_tests &&
     /usr/bin/python3 tools/check_library_symbols.py --built-only "$tsanbuild") >"$tsan_log" 2>&1 &
  tsan_pid=$!
fi

begin tests
# A local's frame outlives its function for as long as something can still point into it, so that
# a write through a pointer to a returned function's local is reported, not made into whatever
# frame took its place (such a write went unseen here and crashed the optimised build).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Four "cpus" slots per processor: most tests spend their time starting the server, a client or a
# tool and waiting for their answers (on 2 processors the tests' processor time was a sixth of the
# sum of their times); with three slots per processor the slots, not the processors, set the stage's
# time. Tests that mostly wait for the program they run (korrin_test's WAITING_CASES, WAITING_SUITES
# and WAITING) take one of twelve "waits" slots instead and start first, so ctest runs twelve more
# at once: together they wait about twenty minutes, which on eight slots set the stage's time on 2
# processors (the stage took 186 s there, 148 s with twelve; sixteen made the slowest bots' cases
# miss their marks on the loaded machine).
cpus=$((4 * jobs))
waits=12
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpus": [{"id": "0", "slots": %d}], "waits": [{"id": "0", "slots": %d}]}]}\n' "$cpus" "$waits" \
  >"$build/test-resources.json"
# --no-tests=error: a build that lists no test checked nothing.
rm -f "$(junit "$build")"
(cd "$build" && ctest -j "$((cpus + waits))" --resource-spec-file test-resources.json --output-on-failure \
   --timeout 600 --no-tests=error --output-junit "$(junit "$build")" --test-output-size-passed "$whole_output") ||
  status=1
check_skips "$build"
finish tests

if [ "${SKIP_BENCH:-0}" != "1" ]; then
  begin bench
  # One benchmark: a program of the build, or a script of bench/ given the build folder; prints
  # its verdict, and the end of its output when it failed.
  bench_one() {
    local line=$1 name log rc=0
    name=$(basename "$line")
    log=$(mktemp)
    case "$line" in
      *.sh) timeout 600 bash "$line" --smoke "$BENCH_BUILD" >"$log" 2>&1 || rc=$? ;;
      *) KORRIN_BENCH_SMOKE=1 timeout 600 "$line" --benchmark_min_time=0.001 --benchmark_color=false \
           >"$log" 2>&1 || rc=$? ;;
    esac
    if [ "$rc" -eq 0 ]; then
      echo "bench $name: ok"
    else
      printf 'bench %s: FAILED (exit status %d)\n%s\n' "$name" "$rc" "$(tail -n 30 "$log")"
    fi
    rm -f "$log"
    return "$rc"
  }
  export -f bench_one
  export BENCH_BUILD="$root/$build"
  case "$build" in /*) BENCH_BUILD=$build ;; esac
  # A missing or empty list of benchmarks ran nothing: the stage fails.
  if grep -q . "$build/bench-targets.txt" 2>/dev/null; then
    # The scripted benchmarks mostly wait for the servers and clients they start (clients_bench.sh
    # took 7 s of processor time in 52): they run in a pool of their own, twice as many at once,
    # beside the programs, which keep the processors busy (on 2 processors the one pool of two
    # spent most of the stage waiting).
    grep '\.sh$' "$build/bench-targets.txt" | xargs -P "$((2 * jobs))" -I{} bash -c 'bench_one "$@"' _ {} &
    scripted=$!
    grep -v -e '^$' -e '\.sh$' "$build/bench-targets.txt" | xargs -P "$jobs" -I{} bash -c 'bench_one "$@"' _ {} ||
      status=1
    wait "$scripted" || status=1
  else
    echo "bench: $build/bench-targets.txt lists no benchmark: nothing was run"
    status=1
  fi
  finish bench
fi

if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  begin fuzz
  # One target: runs it on a fresh work folder and its seeds, with the flags of its line in
  # fuzz-targets.txt; prints its verdict. A line that begins with "replay" only runs the seeds.
  fuzz_one() {
    local target bin seeds work words mode=fuzz
    read -ra words <<<"$1"
    if [ "${words[0]}" = replay ]; then mode=replay; words=("${words[@]:1}"); fi
    target=${words[0]}
    bin=$(find "$FUZZ_BUILD/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
    seeds="fuzz/corpus/$target"
    work=$(mktemp -d)
    # The corpus gets a folder of its own: libFuzzer takes every file in it as an input and reloads
    # it while it runs, so the log beside it would be fuzzed too (a growing text, which slowed the
    # text targets to half their speed).
    mkdir "$work/corpus"
    local args=("$work/corpus")
    [ -d "$seeds" ] && args+=("$seeds")
    # libFuzzer stops once more than -max_total_time whole seconds have passed, so N runs N+1 s.
    local seconds=$((FUZZ_SECONDS > 1 ? FUZZ_SECONDS - 1 : 1))
    local limit=(-max_total_time="$seconds")
    # -runs=0: every seed once, then the verdict.
    [ "$mode" = fuzz ] || limit=(-runs=0)
    # -print_funcs=0: a "NEW_FUNC" line names the function through llvm-symbolizer, which reads the
    # debug information of the large libraries and took much of a short run's time.
    if [ -n "$bin" ] && "$bin" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
         -print_final_stats=0 -print_funcs=0 -artifact_prefix="$work/" "${words[@]:1}" "${args[@]}" >"$work/log" 2>&1; then
      if [ "$mode" = fuzz ]; then echo "fuzz $target: ok"; else echo "fuzz $target: ok (seeds only)"; fi
    else
      # One write, so that the report is not mixed with the other targets' lines.
      printf 'fuzz %s: FAILED\n%s\n' "$target" "$(tail -n 40 "$work/log" 2>/dev/null)"
      rm -rf "$work"
      return 1
    fi
    rm -rf "$work"
  }
  export -f fuzz_one
  # A use after free is still caught within the last 16 MB freed, far more than one input frees;
  # the default 256 MB makes every allocation land on memory not touched yet, and the page faults
  # halve the speed of the targets that allocate much.
  export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"
  export FUZZ_BUILD="$build" FUZZ_SECONDS="$fuzz_seconds"
  # The stage's budget holds FUZZ_BUDGET * jobs / FUZZ_SECONDS fuzzed targets (at least one per
  # job); the turn starts at a place given by the commit, so that consecutive commits fuzz the
  # next targets and a few runs fuzz them all. The seeds of every target run each time.
  mapfile -t fuzz_lines < <(grep -v '^$' "$build/fuzz-targets.txt" 2>/dev/null)
  fuzz_count=${#fuzz_lines[@]}
  if [ "$fuzz_count" -eq 0 ]; then
    echo "fuzz: $build/fuzz-targets.txt lists no target: nothing was fuzzed"
    status=1
  fi
  fuzz_turn=$(( fuzz_budget * jobs / (fuzz_seconds > 0 ? fuzz_seconds : 1) ))
  [ "$fuzz_turn" -ge "$jobs" ] || fuzz_turn=$jobs
  fuzz_start=0
  commit=$(git rev-parse --short=7 HEAD 2>/dev/null || echo 0)
  [ "$fuzz_count" -eq 0 ] || fuzz_start=$(( 16#${commit:0:7} % fuzz_count ))
  for ((i = 0; i < fuzz_count; i++)); do
    if (( (i - fuzz_start + fuzz_count) % fuzz_count < fuzz_turn )); then echo "${fuzz_lines[i]}"
    else echo "replay ${fuzz_lines[i]}"; fi
  done | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} || status=1
  finish fuzz
fi

if [ "${SKIP_TSAN:-0}" != "1" ]; then
  # The stage's time is what was left of the background build when the fuzz stage ended, and the
  # tests.
  begin tsan
  build_status=0
  wait "$tsan_pid" || build_status=$?
  tsan_pid=
  cat "$tsan_log"
  [ "$build_status" -eq 0 ] || exit "$build_status"
  # Address-space randomisation of recent kernels collides with the ThreadSanitizer's fixed
  # memory layout: its programs run without it.
  norandom=()
  if setarch -R true 2>/dev/null; then norandom=(setarch -R); fi
  rm -f "$(junit "$tsanbuild")"
  (cd "$tsanbuild" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
     "${norandom[@]}" ctest -j "$jobs" -L threads --output-on-failure --timeout 600 --no-tests=error \
     --output-junit "$(junit "$tsanbuild")" --test-output-size-passed "$whole_output") || status=1
  check_skips "$tsanbuild"
  finish tsan
fi
exit $status
