#!/usr/bin/env bash
# The co-operative game of the sample with 8 playing clients (half in each team, spawned as
# soldiers, walking, turning and firing) on korrin_soak's manual clock, in two cases of the same
# run: its 64 slots filled by the AI's bots beside the clients (56 bots), and the same game with
# no bot (the AI started, its most bots 0). Each case runs twice, alternating; the figures are
# the server's processor time per simulation step (30 a second) of the faster run, the cost of a
# bot (the difference divided by the bots) and the share of one core the whole takes, beside
# their goals:
#   - a bot beside the humans costs at most 60 us per step;
#   - the server with the bots and the clients takes at most 15% of one core.
# The figures are reported, not judged: the exit status is 0 once both cases were measured (every
# client joined and spawned, every bot was made and spawned, no client was disconnected).
# Usage: bench/Server/bots_bench.sh [--smoke] [build folder] [seconds]   (a release build measures
# best). --smoke (CI's smoke stage): one run of each case, one simulated second, 8 bots.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-20}
clients=8 bots=56 runs=2
if [ "$smoke" = 1 ]; then seconds=1 bots=8 runs=1; fi
soak="$build/bench/Server/korrin_soak"
[ -x "$soak" ] || { echo "build it first (target korrin_soak): $soak is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure <label> <bots> <run>: one korrin_soak run; appends its microseconds per step to
# <label>.us and keeps its report.
measure() {
  local label=$1 n=$2 run=$3 out="$work/$1.$3.out"
  "$soak" --clients "$clients" --play --bots "$n" --seconds "$seconds" --drop 0 --sample "$root/sample" >"$out" 2>&1 ||
    { echo "korrin_soak with $clients clients and $n bots: nothing measured" >&2; grep -v '^STUB' "$out" | tail -n 20 >&2; exit 1; }
  local us
  us=$(sed -n 's/^  server: .* simulation steps, \([0-9.e+-]*\) us processor time per step.*/\1/p' "$out")
  [ -n "$us" ] || { echo "korrin_soak with $n bots: no figure in its report" >&2; exit 1; }
  echo "$us" >>"$work/$label.us"
  printf '%-9s run %d: %10.1f us/step   %s\n' "$label" "$run" "$us" "$(sed -n 's/^  bots: //p' "$out")"
}

echo "seconds measured: $seconds ($((30 * seconds)) simulation steps at 30 a second), $clients playing clients; processors: $(nproc)"
for ((r = 1; r <= runs; ++r)); do
  measure nobots 0 "$r"
  measure bots "$bots" "$r"
done
fastest() { sort -g "$work/$1.us" | head -1; }
awk -v with="$(fastest bots)" -v without="$(fastest nobots)" -v n="$bots" -v c="$clients" 'BEGIN {
  printf "the faster run of each case:\n"
  printf "  %d clients, no bot:        %10.1f us per step, %.1f%% of one core\n", c, without, without * 30 / 1e4
  printf "  %d clients and %d bots:    %10.1f us per step, %.1f%% of one core, goal at most 15%%\n", c, n, with,
         with * 30 / 1e4
  printf "  a bot beside the clients:  %10.1f us per step, goal at most 60\n", (with - without) / n }'
