#!/usr/bin/env bash
# The long stay: korrin_soak with 64 clients whose transports drop 10% of their datagrams, for 240
# simulated seconds on its manual clock once every one has joined, beside the same server without
# clients for the same time (the baseline, in the same run). Prints, beside the goals, how many
# clients joined and how many were disconnected (goal: none) and how much the process's resident
# memory grew over the stay (goal: at most 2 MB), beside the growth without clients.
# The figures are reported, not judged: the exit status is 0 once both runs were measured.
# Usage: bench/Server/soak_bench.sh [--smoke] [build folder]   (--smoke, CI's smoke stage: 4
# clients for 10 simulated seconds)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
clients=64 seconds=240 drop=0.1
[ "$smoke" = 0 ] || { clients=4; seconds=10; }
soak="$build/bench/Server/korrin_soak"
[ -x "$soak" ] || { echo "build korrin_soak first: $soak is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stay <label> <clients>: the soak's report in <label>.out; a run that did not measure ends the script.
stay() {
  "$soak" --clients "$2" --seconds "$seconds" --drop "$drop" --sample "$root/sample" >"$work/$1.out" 2>&1 || true
  grep -q ' kB over the stay)' "$work/$1.out" ||
    { echo "korrin_soak with $2 clients: nothing measured" >&2; tail -n 20 "$work/$1.out" >&2; exit 1; }
}
growth() { sed -n 's/.*(\(-\{0,1\}[0-9]*\) kB over the stay).*/\1/p' "$work/$1.out"; }

stay none 0
stay clients "$clients"
joined=$(sed -n 's/^  joined: \([0-9]*\) of .*/\1/p' "$work/clients.out")
disconnects=$(sed -n 's/^  disconnects: \([0-9]*\)/\1/p' "$work/clients.out")
echo "korrin_soak: $clients clients, $(awk -v d="$drop" 'BEGIN { print d * 100 }')% of their datagrams dropped, $seconds simulated seconds; processors: $(nproc)"
echo "  joined $joined of $clients; disconnected: $disconnects, goal none"
awk -v c="$(growth clients)" -v b="$(growth none)" 'BEGIN {
  printf "  resident memory over the stay: %d kB, goal at most 2048 (without clients: %d kB)\n", c, b }'
