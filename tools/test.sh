#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UBSan, runs every test with
# CTest, then builds the fuzz targets with clang and runs each for a few seconds on its seeds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-4}
build=${BUILD_DIR:-build-asan}
fuzzbuild=${FUZZ_BUILD_DIR:-build-fuzz}
now() { date +%s; }

t0=$(now)
cmake -S . -B "$build" -G Ninja -DKORRIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$build" -j "$jobs"
t1=$(now)
echo "build time: $((t1 - t0)) s"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd "$build" && ctest -j "$jobs" --output-on-failure --timeout 600) || status=$?
t2=$(now)
echo "test time: $((t2 - t1)) s"

if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$fuzzbuild" -G Ninja -DKORRIN_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null
  cmake --build "$fuzzbuild" -j "$jobs" --target fuzz_all
  fuzz_failed=0
  while read -r target; do
    [ -n "$target" ] || continue
    bin=$(find "$fuzzbuild/fuzz" -type f -name "$target" -perm -u+x | head -n 1)
    seeds="fuzz/corpus/$target"
    work=$(mktemp -d)
    args=("$work")
    [ -d "$seeds" ] && args+=("$seeds")
    if "$bin" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
         -artifact_prefix="$work/" "${args[@]}" >"$work/log" 2>&1; then
      echo "fuzz $target: ok"
    else
      echo "fuzz $target: FAILED"; tail -n 40 "$work/log"; fuzz_failed=1
    fi
    rm -rf "$work"
  done < "$fuzzbuild/fuzz-targets.txt"
  [ $fuzz_failed -eq 0 ] || status=1
  t3=$(now)
  echo "fuzz time: $((t3 - t2)) s"
fi
exit $status
