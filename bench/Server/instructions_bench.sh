#!/usr/bin/env bash
# The server's instructions a simulation step on korrin_soak's manual clock, counted by
# valgrind's callgrind over the soak program's stay (the steps after every client joined, and with
# --play after every soldier walks, all of them alive through it), the one figure a shared machine
# does not disturb:
# - the server without clients (the baseline of the same run);
# - N idle clients;
# - N clients playing (walking, turning and firing) and the sending passes' instructions
#   (GameServer::processGameStateAndSendPackets and all it calls) for each datagram they handed to
#   the transport, beside the whole step's instructions above the server without clients for each
#   game datagram the clients took in.
# Then the handshake's cost: the instructions of the transport's processDatagram for one datagram of a
# stranger, by kind (korrin_handshake_cost; its section at the end says how).
# The counts are of the server's code as korrinsrv is built: before counting, check_optimisation.py
# checks that every unit of korrinsrv is optimised (a library built -O0 is not the server an admin
# runs) and that korrin_soak holds no copy of an inline or template function from a unit built with
# another optimisation than korrinsrv's (a -O0 copy the libraries' calls would run); otherwise
# nothing is counted (exit status 1).
# The counts are judged by the goals below, with 64 clients (with another number they are only
# printed beside them, said so), and the soldiers alive through the playing stay always: a figure
# past its goal, or one that could not be counted, fails the run (exit status 1) and is named. The
# processor times beside them are reported, not judged.
# The clients' runs go twice, so that any x86-64 processor gives the same verdict: once on the
# vector paths the server chooses on this processor (AVX2 where it has it) and once on the SSE2
# paths of the x86-64 base set alone, forced by KORRIN_NARROW_VECTORS=1 (as a processor without
# AVX2 takes them); each way's figures are judged and named with the paths the soak program says it
# ran. The server without clients runs no vector path and is counted once.
# Callgrind cannot run a build with AddressSanitizer: there the counts and that check are left out
# (said so) and the soak runs are only timed.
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
  if [ "$status" != 0 ]; then
    echo "korrinsrv is not optimised throughout, or korrin_soak does not run its code as built: nothing counted" >&2
    exit 1
  fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The goals: a figure's name, the most it may be (or "all": every soldier), and the figure as a
# failure names it. The report prints each goal beside its figure from here, and judges the figure
# by it; the instruction counts are judged with judged_clients clients.
judged_clients=64
goals='idle     1000000 instructions a step with 64 idle clients
playing  2500000 instructions a step with 64 playing clients
send     25000   instructions of the sending passes a datagram they sent, 64 playing
alive    all     soldiers alive through the playing stay'

# count <label> <soak options...>: the soak's report in <label>.out, its exit status in
# <label>.status and, counted, the instructions of its stay in <label>.ir. A run that reported its
# stay (status 0, or 1 when a client or soldier did not play it through) is judged below; one that
# did not measured nothing. A label that ends in -sse2 runs the SSE2 paths alone.
count() {
  local label=$1; shift
  local narrow=0
  [ "${label%-sse2}" = "$label" ] || narrow=1
  local run=("$soak" "$@" --seconds "$seconds" --drop 0 --sample "$root/sample")
  if [ "$counted" = 1 ]; then
    run=(valgrind --tool=callgrind --callgrind-out-file="$work/$label.cg" --collect-atstart=no
         "--toggle-collect=vosk::qv::GameServer::update(int, float)" "${run[@]}")
  fi
  local status=0
  env "KORRIN_NARROW_VECTORS=$narrow" "${run[@]}" >"$work/$label.out" 2>"$work/$label.err" || status=$?
  echo "$status" >"$work/$label.status"
  if [ "$status" -gt 1 ] || ! grep -q '^  server: .* simulation steps' "$work/$label.out"; then
    echo "korrin_soak $*: nothing measured (exit status $status)" >&2
    tail -n 20 "$work/$label.out" "$work/$label.err" >&2
    exit 1
  fi
  if [ "$counted" = 1 ]; then
    sed -n 's/^summary: \([0-9]*\)/\1/p' "$work/$label.cg" >"$work/$label.ir"
    [ -s "$work/$label.ir" ] || { echo "callgrind gave no total for $label" >&2; exit 1; }
    # The sending passes' inclusive count, from the list of functions (not from annotated source,
    # whose lines may name the function too); nothing when callgrind counted no such function.
    callgrind_annotate --inclusive=yes --auto=no --threshold=100 "$work/$label.cg" 2>/dev/null |
      awk '!found && /:vosk::qv::GameServer::processGameStateAndSendPackets\(float\) \[/ {
             gsub(",", "", $1); print $1; found = 1 }' >"$work/$label.send"
  fi
}
field() {  # field <label> <sed expression>: one number of a soak report
  sed -n "$2" "$work/$1.out" | head -n 1
}
steps() { field "$1" 's/^  server: [0-9]* frames, \([0-9]*\) simulation steps.*/\1/p'; }
datagrams() { field "$1" 's/^  game datagrams the clients took in: \([0-9]*\) .*/\1/p'; }
sent() { field "$1" 's/^  send pass: .* (\([0-9]*\) datagrams, .*/\1/p'; }
paths() { field "$1" 's/^  vector paths: //p'; }
alive() { field "$1" 's/.* soldiers alive through the stay: \([0-9]*\) of [0-9]*.*/\1/p'; }
# The ways the clients' runs go: the server's own choice of vector paths, then the SSE2 ones alone.
ways=("" -sse2)

# The five runs at once: callgrind counts each run's own instructions, whatever runs beside it, and
# one after another they held a processor of CI's two for the whole stay of each.
counting=()
count none --clients 0 &
counting+=($!)
for way in "${ways[@]}"; do
  count "idle$way" --clients "$clients" &
  counting+=($!)
  count "playing$way" --clients "$clients" --play &
  counting+=($!)
done
for pid in "${counting[@]}"; do wait "$pid" || exit 1; done
echo "korrin_soak on the manual clock, $seconds simulated seconds, $clients clients; processors: $(nproc)"
for label in none idle playing idle-sse2 playing-sse2; do
  printf '  %-12s %5s steps, %7s game datagrams to the clients, %s us processor time a step%s\n' "$label" \
    "$(steps "$label")" "$(datagrams "$label" || echo 0)" \
    "$(field "$label" 's/^  server: .* simulation steps, \([0-9.e+-]*\) us processor time per step.*/\1/p')" \
    "$([ "$label" = none ] || echo ", vector paths $(paths "$label")")"
done
# The figures beside their goals; each figure past its goal, or one that could not be counted, is a
# line of $work/failed.
judge=0
[ "$counted" = 1 ] && [ "$clients" = "$judged_clients" ] && judge=1
[ "$counted" = 0 ] || [ "$judge" = 1 ] ||
  echo "the instruction goals are for $judged_clients clients: with $clients they are printed, not judged"
: >"$work/failed"
# judgeWay <way>: the figures of the idle and playing runs of one way beside their goals, headed and
# named (in a failure too) with the vector paths they ran.
judgeWay() {
  local way=$1 named
  named=$(paths "playing$way")
  [ "$(paths "idle$way")" = "$named" ] ||
    echo "the idle run took the vector paths $(paths "idle$way"), the playing run $named" >>"$work/failed"
  echo "on the vector paths ${named:-that the soak did not name} (idle$way, playing$way):"
awk -v goals="$goals" -v judged="$judged_clients" -v counted="$counted" -v judge="$judge" -v n="$clients" \
    -v alive="$(alive "playing$way")" -v none="$(cat "$work/none.ir" 2>/dev/null)" -v ns="$(steps none)" \
    -v idle="$(cat "$work/idle$way.ir" 2>/dev/null)" -v is="$(steps "idle$way")" \
    -v play="$(cat "$work/playing$way.ir" 2>/dev/null)" -v ps="$(steps "playing$way")" \
    -v pd="$(datagrams "playing$way")" -v send="$(cat "$work/playing$way.send" 2>/dev/null)" \
    -v sent="$(sent "playing$way" || echo 0)" -v paths="vector paths ${named:-unnamed}" \
    -v failed="$work/failed" '
function group(v,   s, out) {  # 1000000 -> 1,000,000
  s = sprintf("%.0f", v)
  for (out = ""; length(s) > 3; s = substr(s, 1, length(s) - 3)) out = "," substr(s, length(s) - 2) out
  return s out
}
# The goal of the figure <name> as the report prints it and, judged, its verdict on <value> (""
# when it was not counted: <why> says why); a verdict other than "ok" is a line of the failures.
function goal(name, value, why,   text, verdict) {
  if (goal_of[name] == "all") {
    text = "goal all of them"
  } else {
    text = "goal with " judged ": at most " group(goal_of[name])
    if (!judge) return text
  }
  if (value == "") verdict = "not counted (" why ")"
  else if (goal_of[name] == "all") verdict = value + 0 < n ? "FAILED" : "ok"
  else verdict = value + 0 > goal_of[name] + 0 ? "FAILED" : "ok"
  if (verdict == "FAILED")
    printf "%s, %s: %s%s (%s)\n", label_of[name], paths, value, (name == "alive" ? " of " n : ""), text >> failed
  else if (verdict != "ok") printf "%s, %s: %s\n", label_of[name], paths, verdict >> failed
  return text ": " verdict
}
function shown(v) { return v == "" ? "?" : sprintf("%.0f", v) }
BEGIN {
  split(goals, rows, "\n")
  for (r in rows) {
    split(rows[r], f, " ")
    goal_of[f[1]] = f[2]
    label_of[f[1]] = rows[r]
    sub(/^[^ ]+ +[^ ]+ +/, "", label_of[f[1]])
  }
  printf "  soldiers alive through the playing stay: %s of %d; %s\n", (alive == "" ? "?" : alive), n,
         goal("alive", alive, "the soak did not say")
  if (!counted) exit 0
  base = ns > 0 ? none / ns : 0
  i = is > 0 && idle != "" ? idle / is : ""
  p = ps > 0 && play != "" ? play / ps : ""
  s = sent > 0 && send > 0 ? send / sent : ""
  printf "instructions a step (callgrind, the stay only):\n"
  printf "  the server without clients: %.0f (the baseline)\n", base
  printf "  %d idle clients: %s, %.2f times the baseline; %s\n", n, shown(i), (base > 0 ? i / base : 0),
         goal("idle", shown(i) == "?" ? "" : shown(i), "no step counted")
  printf "  %d playing clients: %s, %.2f times the baseline; %s\n", n, shown(p), (base > 0 ? p / base : 0),
         goal("playing", shown(p) == "?" ? "" : shown(p), "no step counted")
  printf "  the sending passes of the playing clients per datagram they sent: %s (%.0f a step, %.1f datagrams a step); %s\n",
         shown(s), (ps > 0 ? send / ps : 0), (ps > 0 ? sent / ps : 0),
         goal("send", shown(s) == "?" ? "" : shown(s),
              sent > 0 ? "callgrind counted no GameServer::processGameStateAndSendPackets" : "no datagram sent")
  printf "  the whole step above the baseline per game datagram the playing clients took in: %.0f (%.1f a step)\n",
         (pd > 0 && p != "" ? (p - base) * ps / pd : 0), (ps > 0 ? pd / ps : 0)
}'
}
for way in "${ways[@]}"; do judgeWay "$way"; done
# A soak run that ended with status 1 for another reason than a soldier who fell (a client that did
# not join, or was disconnected) measured something else than its stay says.
for label in none idle playing idle-sse2 playing-sse2; do
  status=$(cat "$work/$label.status")
  [ "$status" = 0 ] || { [ "${label#playing}" != "$label" ] && [ "$(alive "$label" || echo 0)" -lt "$clients" ]; } ||
    echo "korrin_soak ($label): exit status $status: a client did not join or was disconnected" >>"$work/failed"
done

# ---- The handshake's cost ----------------------------------------------------------------------
# The instructions of NetServer::processDatagram for one datagram of a stranger, of each kind
# korrin_handshake_cost sends (bench/Server/HandshakeCost.cpp: forged connect requests, forged
# acknowledgements of peers without a connection, echoes of probes, each from a new source, on the
# manual clock), counted by callgrind over the measured datagrams alone (after as many unmeasured)
# and judged by the goals below, with the program's 2048 datagrams of each kind (the smoke run's 64
# are printed beside them, not judged; a sanitized build's run is only run). The program is checked
# as korrin_soak is. A figure past its goal, one that could not be counted, and a run whose
# datagrams were not all answered as they should are lines of $work/failed.
handshake_goals='request 720  a forged connect request
ack     1000 a forged acknowledgement of a peer without a connection
echo    2400 an echo of a probe'
grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
handshake_costs() {
  local program="$build/bench/Server/korrin_handshake_cost" datagrams=2048 judged=2048 kind goal what
  [ "$smoke" = 1 ] && datagrams=64
  if [ ! -x "$program" ]; then
    echo "the handshake's instructions: not counted ($program is missing: build korrin_handshake_cost)" >>"$work/failed"
    return
  fi
  if [ "$counted" = 1 ] &&
     ! /usr/bin/python3 "$root/bench/Server/check_optimisation.py" "$build/src/Server/korrinsrv" "$program" \
       >"$work/handshake.check" 2>&1; then
    cat "$work/handshake.check" >&2
    echo "the handshake's instructions: not counted (korrin_handshake_cost does not run korrinsrv's code as built)" \
      >>"$work/failed"
    return
  fi
  local pids=()
  for kind in request ack echo; do
    local run=("$program" --kind "$kind" --datagrams "$datagrams")
    [ "$counted" = 0 ] ||
      run=(valgrind --tool=callgrind --callgrind-out-file="$work/hs-$kind.cg" --collect-atstart=no
           "--toggle-collect=vosk::zarn::io::NetServer::processDatagram*" "${run[@]}")
    { local status=0; "${run[@]}" >"$work/hs-$kind.out" 2>"$work/hs-$kind.err" || status=$?
      echo "$status" >"$work/hs-$kind.status"; } &
    pids+=($!)
  done
  wait "${pids[@]}"
  if [ "$counted" = 1 ]; then
    echo "instructions of processDatagram a datagram of a stranger (callgrind, $datagrams of each kind after as" \
         "many unmeasured, each from a new source, on the manual clock):"
  else
    echo "korrin_handshake_cost, $datagrams datagrams of each kind (a sanitized build: only run, nothing counted):"
  fi
  [ "$counted" = 0 ] || [ "$datagrams" = "$judged" ] ||
    echo "  the goals are for $judged datagrams of each kind: with $datagrams they are printed, not judged"
  while read -r kind goal what; do
    local status total figure="" verdict
    status=$(cat "$work/hs-$kind.status")
    if [ "$status" != 0 ]; then
      tail -n 5 "$work/hs-$kind.out" "$work/hs-$kind.err" >&2
      echo "korrin_handshake_cost --kind $kind: exit status $status (its datagrams were not all answered as they" \
           "should, or it did not run)" >>"$work/failed"
    fi
    if [ "$counted" = 0 ]; then
      [ "$status" != 0 ] || echo "  $what: every datagram answered as it should"
      continue
    fi
    total=$(sed -n 's/^summary: \([0-9]*\)$/\1/p' "$work/hs-$kind.cg" 2>/dev/null)
    if ! grep -q '^  counted: the measured datagrams' "$work/hs-$kind.out"; then
      verdict="not counted (korrin_handshake_cost's counts do not start again before its measured datagrams)"
    elif [ -z "$total" ]; then
      verdict="not counted (callgrind gave no total)"
    else
      figure=$(( (total + datagrams / 2) / datagrams ))
      verdict=ok
      [ "$figure" -le "$goal" ] || verdict=FAILED
      [ "$datagrams" = "$judged" ] || verdict="printed, not judged"
    fi
    echo "  $what: ${figure:-?}; goal at most $(grouped "$goal"): $verdict"
    case "$verdict" in
      ok | printed*) ;;
      FAILED) echo "instructions of processDatagram for $what: $figure (goal: at most $(grouped "$goal"))" >>"$work/failed" ;;
      *) echo "instructions of processDatagram for $what: $verdict" >>"$work/failed" ;;
    esac
  done <<<"$handshake_goals"
}
handshake_costs

if [ -s "$work/failed" ]; then
  sed 's/^/instructions_bench: FAILED: /' "$work/failed"
  exit 1
fi
