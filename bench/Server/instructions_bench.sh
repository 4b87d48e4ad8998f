#!/usr/bin/env bash
# The server's instructions a simulation step on korrin_soak's manual clock, counted by
# valgrind's callgrind over the soak program's stay (the steps after every client joined, and with
# --play after every soldier walks, all of them alive through it), the one figure a shared machine
# does not disturb:
# - the server without clients (the baseline of the same run);
# - N idle clients (goal with 64: at most 1.0 million a step);
# - N clients playing (walking, turning and firing; goal with 64: at most 2.5 million a step) and
#   the sending passes' instructions (GameServer::processGameStateAndSendPackets and all it
#   calls) for each datagram they handed to the transport (goal: at most 25,000), beside the
#   whole step's instructions above the server without clients for each game datagram the
#   clients took in.
# The counts are of the server's code as korrinsrv is built: before counting, check_optimisation.py
# checks that korrin_soak holds no copy of an inline or template function from a unit built with
# another optimisation than korrinsrv's (a -O0 copy the libraries' calls would run); a program that
# does is not counted (exit status 1).
# Callgrind cannot run a build with AddressSanitizer: there the counts and that check are left out
# (said so) and the soak runs are only timed. The figures are reported, not judged: the exit status
# is 0 once everything was measured.
# Usage: bench/Server/instructions_bench.sh [--smoke] [build folder] [clients] [seconds]
#        (--smoke: 8 clients, one simulated second)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
clients=${2:-64}
seconds=${3:-4}
if [ "$smoke" = 1 ]; then clients=8 seconds=1; fi
soak="$build/bench/Server/korrin_soak"
[ -x "$soak" ] || { echo "build it first (target korrin_soak): $soak is missing" >&2; exit 2; }
counted=1
if grep -q '^KORRIN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  counted=0
  echo "a sanitized build: callgrind cannot run it, so nothing is counted (the soak runs are only timed)"
elif ! command -v valgrind >/dev/null; then
  echo "valgrind is missing: nothing can be counted" >&2
  exit 2
else
  [ -x "$build/src/Server/korrinsrv" ] || { echo "build korrinsrv first: the soak is checked against it" >&2; exit 2; }
  status=0
  /usr/bin/python3 "$root/bench/Server/check_optimisation.py" "$build/src/Server/korrinsrv" "$soak" || status=$?
  [ "$status" = 0 ] || { echo "korrin_soak does not run the server's code as korrinsrv is built: nothing counted" >&2; exit 1; }
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# count <label> <soak options...>: the soak's report in <label>.out and, counted, the instructions
# of its stay in <label>.ir.
count() {
  local label=$1; shift
  local run=("$soak" "$@" --seconds "$seconds" --drop 0 --sample "$root/sample")
  if [ "$counted" = 1 ]; then
    run=(valgrind --tool=callgrind --callgrind-out-file="$work/$label.cg" --collect-atstart=no
         "--toggle-collect=vosk::qv::GameServer::update(int, float)" "${run[@]}")
  fi
  "${run[@]}" >"$work/$label.out" 2>"$work/$label.err" ||
    { echo "korrin_soak $*: nothing measured" >&2; tail -n 20 "$work/$label.out" "$work/$label.err" >&2; exit 1; }
  if [ "$counted" = 1 ]; then
    sed -n 's/^summary: \([0-9]*\)/\1/p' "$work/$label.cg" >"$work/$label.ir"
    [ -s "$work/$label.ir" ] || { echo "callgrind gave no total for $label" >&2; exit 1; }
    # The sending passes' inclusive count (0 when the stay had none).
    callgrind_annotate --inclusive=yes "$work/$label.cg" 2>/dev/null |
      awk '!found && /GameServer::processGameStateAndSendPackets\(float\)/ { gsub(",", "", $1); print $1; found = 1 }
           END { if (!found) print 0 }' >"$work/$label.send"
  fi
}
field() {  # field <label> <sed expression>: one number of a soak report
  sed -n "$2" "$work/$1.out" | head -n 1
}
steps() { field "$1" 's/^  server: [0-9]* frames, \([0-9]*\) simulation steps.*/\1/p'; }
datagrams() { field "$1" 's/^  game datagrams the clients took in: \([0-9]*\) .*/\1/p'; }
sent() { field "$1" 's/^  send pass: .* (\([0-9]*\) datagrams, .*/\1/p'; }

count none --clients 0
count idle --clients "$clients"
count playing --clients "$clients" --play
echo "korrin_soak on the manual clock, $seconds simulated seconds, $clients clients; processors: $(nproc)"
for label in none idle playing; do
  printf '  %-8s %5s steps, %7s game datagrams to the clients, %s us processor time a step\n' "$label" \
    "$(steps "$label")" "$(datagrams "$label" || echo 0)" \
    "$(field "$label" 's/^  server: .* simulation steps, \([0-9.e+-]*\) us processor time per step.*/\1/p')"
done
echo "  soldiers alive through the playing stay: $(field playing 's/.* soldiers alive through the stay: \([0-9]* of [0-9]*\).*/\1/p')"
[ "$counted" = 1 ] || exit 0
awk -v n="$clients" -v none="$(cat "$work/none.ir")" -v ns="$(steps none)" \
    -v idle="$(cat "$work/idle.ir")" -v is="$(steps idle)" \
    -v play="$(cat "$work/playing.ir")" -v ps="$(steps playing)" -v pd="$(datagrams playing)" \
    -v send="$(cat "$work/playing.send")" -v sent="$(sent playing || echo 0)" 'BEGIN {
  base = none / ns; i = idle / is; p = play / ps
  printf "instructions a step (callgrind, the stay only):\n"
  printf "  the server without clients: %.0f (the baseline)\n", base
  printf "  %d idle clients: %.0f, %.2f times the baseline; goal with 64: at most 1,000,000\n", n, i, i / base
  printf "  %d playing clients: %.0f, %.2f times the baseline; goal with 64: at most 2,500,000\n", n, p, p / base
  printf "  the sending passes of the playing clients per datagram they sent: %.0f (%.0f a step, %.1f datagrams a step); goal at most 25,000\n",
         (sent > 0 ? send / sent : 0), send / ps, sent / ps
  printf "  the whole step above the baseline per game datagram the playing clients took in: %.0f (%.1f a step)\n",
         (pd > 0 ? (p - base) * ps / pd : 0), pd / ps }'
