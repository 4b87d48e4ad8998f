#!/usr/bin/env bash
# The long stay: korrin_soak with 64 clients whose transports drop 10% of their datagrams, for 240
# simulated seconds on its manual clock once every one has joined. Prints, beside the goal, how many
# clients joined and how many were disconnected (goal: none). The soak's memory is not the server's
# (its test clients keep a record of every second and event in the same process): memory_bench.sh
# measures the server's memory, in a process of its own.
# The figures are reported, not judged: the exit status is 0 once the run was measured.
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

stay clients "$clients"
joined=$(sed -n 's/^  joined: \([0-9]*\) of .*/\1/p' "$work/clients.out")
disconnects=$(sed -n 's/^  disconnects: \([0-9]*\)/\1/p' "$work/clients.out")
echo "korrin_soak: $clients clients, $(awk -v d="$drop" 'BEGIN { print d * 100 }')% of their datagrams dropped, $seconds simulated seconds; processors: $(nproc)"
echo "  joined $joined of $clients; disconnected: $disconnects, goal none"
