#!/usr/bin/env bash
# The server's own memory over a long stay: the real korrinsrv, each case on its own copy of the
# sample game, its clients in korrin_testclient processes of their own whose transports drop 10% of
# their datagrams, so that the figure is the server's alone:
# - 64 clients playing: soldiers of both teams (half each) walking, turning and firing their rifles
#   (their shots hit but hurt no one, so that all play through the whole stay);
# - 64 idle clients (ready, never spawned);
# - no client (the baseline of the same run).
# The three servers run side by side. For each, its own memory once every client is ready (or
# every soldier walks) and its growth at each tenth of the stay, beside the goal: at most 2048 kB
# over 600 s. Its own memory is what it allocated and touched: its anonymous resident pages
# (RssAnon) and any of them swapped out (VmSwap); the pages of its program and files, which the
# system drops and reads again as it needs them (VmRSS lost 1.4 MB so on a loaded machine), do not
# count. The playing case says how many soldiers were alive through the stay and each case how
# many clients were disconnected.
# The figures are reported, not judged: the exit status is 0 once every case was measured.
# Usage: bench/Server/memory_bench.sh [--smoke] [build folder] [seconds]   (--smoke, CI's smoke
# stage: 8 clients for 5 seconds)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-600} clients=64 drop=0.1
[ "$smoke" = 0 ] || { seconds=5; clients=8; }
server="$build/src/Server/korrinsrv"
client="$build/tests/tools/testclient/korrin_testclient"
for f in "$server" "$client"; do
  [ -x "$f" ] || { echo "build it first (targets korrinsrv, korrin_testclient): $f is missing" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/bench/Server/play_server.sh"

own_kb() { awk '/^(RssAnon|VmSwap):/ { kb += $2 } END { print kb }' "/proc/$1/status"; }

# stay <label> <clients> [spawned]: one server and its clients (in a subshell of its own, which
# holds the server's standard input); writes its own kilobytes at the start and at each tenth
# of the stay to <label>.rss (one a line), the clients' reports to <label>.clients.
stay() {
  local label=$1 n=$2 spawned=${3:-} dir="$work/$1"
  client_pids=()
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; [ ${#client_pids[@]} -gt 0 ] && kill "${client_pids[@]}" 2>/dev/null; true' EXIT
  start_server "$dir" "$spawned"
  local hold=$((seconds + 240))
  if [ "$n" -gt 0 ] && [ -z "$spawned" ]; then
    idle_clients "$dir" "$n" "$work/$label.clients" 180 --type 5 --drop "$drop" --seconds "$hold"
  elif [ "$n" -gt 0 ]; then
    client_drop=$drop spawn_soldiers "$dir" "$n" 5 "$hold" "$work/$label"
    soldiers_spawned "$dir" >"$work/$label.spawned"
  fi
  sleep 1
  own_kb "$server_pid" >"$work/$label.rss"
  local tenth
  for tenth in 1 2 3 4 5 6 7 8 9 10; do
    sleep "$(awk -v s="$seconds" 'BEGIN { print s / 10 }')"
    own_kb "$server_pid" >>"$work/$label.rss"
  done
  [ -n "$spawned" ] && soldiers_spawned "$dir" >"$work/$label.spawnedEnd"
  # The clients leave and report (SIGTERM ends their stay at once).
  [ ${#client_pids[@]} -gt 0 ] && kill "${client_pids[@]}" 2>/dev/null
  local pid
  for pid in "${client_pids[@]}"; do wait "$pid" || true; done
  client_pids=()
  [ -n "$spawned" ] && { cat "$work/$label".team*.clients >"$work/$label.clients" 2>/dev/null || true; }
  stop_server
}

(stay none 0) &
none=$!
(stay idle "$clients") &
idle=$!
(stay playing "$clients" spawned) &
playing=$!
failed=0
for pid in $none $idle $playing; do wait "$pid" || failed=1; done
for label in none idle playing; do
  [ "$(wc -l <"$work/$label.rss" 2>/dev/null || echo 0)" -eq 11 ] ||
    { echo "the case $label was not measured" >&2; tail -n 20 "$work/$label/out" >&2 || true; exit 1; }
done
[ "$failed" = 0 ] || { echo "a case ended with an error" >&2; exit 1; }

echo "korrinsrv, its clients in other processes dropping $(awk -v d="$drop" 'BEGIN { print d * 100 }')% of their datagrams, $seconds s; processors: $(nproc)"
ready=$(grep -c '| ready yes |' "$work/idle.clients" || true)
echo "  idle: $ready of $clients clients ready; disconnected: $(disconnected "$work/idle.clients")"
spawned=$(cat "$work/playing.spawned")
echo "  playing: $spawned of $clients soldiers spawned, $(soldiers_alive_through "$clients" "$work/playing.clients") of $clients alive through the stay" \
     "($(cat "$work/playing.spawnedEnd") spawns at its end); disconnected: $(disconnected "$work/playing.clients")"
for label in none idle playing; do
  awk -v label="$label" -v secs="$seconds" '{ rss[NR] = $1 } END {
    line = ""
    for (i = 2; i <= NR; ++i) line = line sprintf(" %d", rss[i] - rss[1])
    printf "  %-8s own memory %6d kB at the start; growth at each %g s:%s kB\n", label, rss[1], secs / 10, line }' \
    "$work/$label.rss"
done
awk -v n="$clients" -v secs="$seconds" -v none="$(sed -n '1p;$p' "$work/none.rss" | paste -sd ' ')" \
    -v idle="$(sed -n '1p;$p' "$work/idle.rss" | paste -sd ' ')" \
    -v play="$(sed -n '1p;$p' "$work/playing.rss" | paste -sd ' ')" 'BEGIN {
  split(none, b, " "); split(idle, i, " "); split(play, p, " ")
  printf "the server'\''s own memory over %d s (goal at most 2048 kB), the server without clients beside: %d kB\n", secs, b[2] - b[1]
  printf "  %d playing clients: %d kB\n", n, p[2] - p[1]
  printf "  %d idle clients: %d kB\n", n, i[2] - i[1] }'
