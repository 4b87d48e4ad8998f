#!/usr/bin/env bash
# What a flood from one address leaves everyone else, on the real server (its own copy of the sample
# game on the loopback address), beside the goals:
# 1. Floods (korrin_flood, tests/tools/flood), one after the other, each of one kind: connect
#    requests, accept acknowledgements, server-info requests from 16 ports of 127.0.0.2, and connect
#    requests each from a new port of the next of 4,096 addresses (127.1.x.y, as forged ones come),
#    at 100,000 datagrams a second (sent at 110,000; goal: at least 100,000; the sender of the last,
#    a socket a datagram, reaches what it can: some 70,000 on a machine of 15 cores). During each,
#    a player that joined from 127.0.0.1 as it began sends 200 transport ping requests a second
#    (korrin_testclient --pings; goal: at least 85% of them answered) and keeps its game data
#    flowing (goal: the server receives at least 99.5% of the data datagrams whose fate it told the
#    player), and a game client from 127.0.0.1 joins five times in turn (goal: 5 of 5 become
#    ready). Beside them, the share of a core the server took during the flood.
# 2. Server-info requests forged from ever new addresses spread over the /16 networks of 127/8 other
#    than the browsers' (127.1 to 127.255), 10,000 a second, while 20 browsers of 127.0.0.x that
#    asked before it began each ask every 0.6 s (goal: at least 90% of them answered). Then 20
#    browsers new to the server open their lists during such floods of 200, 1,000 and 10,000 a
#    second (goal: at least 20% answered); and 20 browsers known before 4,096 addresses are made
#    known while the server is calm (100 new ones a second) keep asking through a flood of 10,000 a
#    second while those 4,096 ask 2,000 times a second in all (goal: at least 90% answered). These
#    browsers' shares are judged in the smoke run too (256 addresses made known there).
#    The same on both browser plug-ins' query ports (the GameSpy port of Quellar, the All-Seeing Eye
#    port of Ostrel): status queries forged from ever new addresses spread over those networks, 1,000
#    and 10,000 a second, while 20 browsers that asked before it ask for the status every 0.6 s (goal:
#    at least 90% answered), and then 20 browsers new to the server (reported: the strangers' bytes a
#    second bound their share there); and those new ones through such floods of pings (queries of no
#    keyword on the GameSpy port), whose answers cost the strangers' replies rather than their bytes (goal: at least
#    20% answered).
# 3. Server-info requests to the server with 64 clients spawned as soldiers, all walking, turning and
#    firing (100 requests from 20 loopback addresses): the round trip at the median (goal at most
#    2 ms) and at the 90th percentile (goal at most 5 ms).
# Floods from one host at 220,000 and 330,000 datagrams a second (bound and forged), and one host
# that reads at up to 40,000 new ports a second, are handshake_bench.sh's.
# Every figure is judged against its goal, each miss marked "MISSED": the exit status is 1 when one
# missed, else 0 once everything was measured (2 when a program is missing). In the smoke run (the
# instrumented build beside CI's other benchmarks) the counted figures are judged (the joins, the
# pings and data datagrams kept, the browsers' answers); the times and rates are reported there, an
# instrumented build's. KORRIN_BENCH_IMPOSSIBLE_GOALS=1 sets goals no figure can meet (one join more
# than the tries), to see a miss end the run with 1.
# As root the script runs in a private network namespace of its own (its loopback brought up), so
# that nothing else on the machine meets the forged addresses.
# Usage: bench/Server/flood_bench.sh [--smoke] [build folder]   (a release build measures best).
# --smoke (CI's smoke stage): each flood 3 seconds with one join, 8 soldiers, 20 requests.
set -euo pipefail
if [ -z "${KORRIN_FLOOD_NAMESPACE:-}" ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null &&
  command -v ip >/dev/null && unshare -n true 2>/dev/null; then
  exec env KORRIN_FLOOD_NAMESPACE=private unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
flood_seconds=9 joins=5 soldiers=64 requests=100
if [ "$smoke" = 1 ]; then flood_seconds=3 joins=1 soldiers=8 requests=20; fi
. "$root/bench/Server/play_server.sh"
need_programs "$build" korrinsrv korrin_testclient korrin_flood
scratch_and_cleanup

# flood_case <label> <korrin_flood options>: that flood with the probe and the joins beside it; one line.
flood_case() {
  local kind=$1 dir="$work/$1"
  shift
  start_server "$dir"
  "$client" --port "$port" --levelcheck 305419896 --name Probe --pings 200 --seconds $((flood_seconds - 2)) \
    >"$work/$kind.probe" 2>&1 &
  local probe_pid=$!
  sleep 0.5
  local before
  before=$(cpu_seconds "$server_pid")
  "$flood" --port "$port" "$@" --rate 110000 --seconds "$flood_seconds" >"$work/$kind.flood" 2>&1 &
  local flood_pid=$! joined=0 try
  sleep 0.5
  for ((try = 0; try < joins; ++try)); do
    "$client" --port "$port" --levelcheck 305419896 --name "Join$try" --seconds 0 --connect-seconds 4 \
      >"$work/$kind.join$try" 2>&1 || true
    grep -q '| ready yes |' "$work/$kind.join$try" && joined=$((joined + 1))
  done
  wait "$flood_pid" || true
  local after
  after=$(cpu_seconds "$server_pid")
  wait "$probe_pid" || true
  stop_server
  local share rate data
  share=$(sed -n 's/.* | pings \([0-9]*\) | answered \([0-9]*\).*/\2 \1/p' "$work/$kind.probe" |
    awk '$2 > 0 { printf "%.4f", $1 / $2 }')
  data=$(sed -n 's/.* | data \([0-9]*\) | kept \([0-9]*\).*/\2 \1/p' "$work/$kind.probe")
  rate=$(sed -n 's/.* | rate \([0-9]*\).*/\1/p' "$work/$kind.flood")
  # The sender of the last flood, a socket a datagram, reaches what it can: its rate is reported.
  local rated=1
  [ "$kind" = addresses ] && rated=0
  awk -v kind="$kind" -v j="$joined" -v n="$joins" -v goal="$joins_goal" -v share="${share:-0}" -v rate="${rate:-0}" \
      -v b="$before" -v a="$after" -v s="$flood_seconds" -v data="${data:-0 0}" -v smoke="$smoke" -v rated="$rated" 'BEGIN {
    split(data, d, " ")
    kept = d[2] > 0 ? d[1] / d[2] : 0
    rate_met = !rated || rate >= 100000; joins_met = j >= goal; pings_met = share >= 0.85; kept_met = kept >= 0.995
    printf "%-9s flood %7.0f datagrams/s (%s)%s: joined %d of %d tries (goal %d of %d)%s; the pinging player kept %5.1f%% of its pings (goal at least 85%%)%s and %6.2f%% of %d data datagrams (goal at least 99.5%%)%s; the server took %.0f%% of a core\n",
           kind, rate, (rated ? "goal at least 100000" : "as fast as its sender goes"), (rate_met ? "" : smoke ? " (missed: a rate, not judged in the smoke run)" : " MISSED"),
           j, n, goal, n, (joins_met ? "" : " MISSED"), share * 100, (pings_met ? "" : " MISSED"), kept * 100, d[2],
           (kept_met ? "" : " MISSED"), (a - b) / s * 100
    exit ((rate_met || smoke) && joins_met && pings_met && kept_met ? 0 : 1) }' || missed=1
}

# A spread flood of forged server-info requests beside 20 browsers that asked before it; one line.
info_spread_case() {
  local dir="$work/spread" browsing=$((flood_seconds - 1))
  start_server "$dir"
  # The browsers ask for a second and a half before the flood, and then through it.
  "$flood" --port "$port" --info --count 50 >"$dir.before" 2>&1 || true
  "$flood" --port "$port" --kind info --addresses 65536 --spread --rate 10000 --seconds "$flood_seconds" \
    >"$dir.flood" 2>&1 &
  local flood_pid=$!
  sleep 0.5
  "$flood" --port "$port" --info --count $((browsing * 100 / 3)) >"$dir.during" 2>&1 || true
  wait "$flood_pid" || true
  stop_server
  local asked answered rate
  asked=$(sed -n 's/.* | asked \([0-9]*\).*/\1/p' "$dir.during")
  answered=$(sed -n 's/.* | answered \([0-9]*\).*/\1/p' "$dir.during")
  rate=$(sed -n 's/.* | rate \([0-9]*\).*/\1/p' "$dir.flood")
  awk -v asked="${asked:-0}" -v answered="${answered:-0}" -v rate="${rate:-0}" 'BEGIN {
    share = asked > 0 ? answered / asked : 0
    printf "info spread over 255 networks at %.0f requests/s: the browsers were answered %d of %d times, %.1f%% (goal at least 90%%)%s\n",
           rate, answered, asked, share * 100, (share >= 0.9 ? "" : " MISSED")
    exit (share >= 0.9 ? 0 : 1) }' || missed=1
}

# The share the browsers' file (korrin_flood --info) says they were answered, as "answered of asked, percent".
browser_share() {
  local asked answered
  asked=$(sed -n 's/.* | asked \([0-9]*\).*/\1/p' "$1")
  answered=$(sed -n 's/.* | answered \([0-9]*\).*/\1/p' "$1")
  awk -v asked="${asked:-0}" -v answered="${answered:-0}" \
    'BEGIN { printf "%d of %d, %.1f%%", answered, asked, (asked > 0 ? answered * 100 / asked : 0) }'
}
# judge_share <file> <goal percent>: the browsers' share meets the goal (status 0) or not.
judge_share() { browser_share "$1" | awk -v goal="$2" -F', ' '{ exit ($2 + 0 >= goal ? 0 : 1) }'; }

# Browsers that open their lists during spread floods of forged server-info requests at each rate
# (20 addresses never heard before, each asking every 0.6 s for `browsing` seconds); one line each.
info_new_case() {
  local browsing=$1 rate
  for rate in 200 1000 10000; do
    local dir="$work/new$rate"
    start_server "$dir"
    "$flood" --port "$port" --kind info --addresses 65536 --spread --rate "$rate" --seconds $((browsing + 2)) \
      >"$dir.flood" 2>&1 &
    local flood_pid=$!
    sleep 1
    "$flood" --port "$port" --info --from 127.0.1.10 --count $((browsing * 100 / 3)) >"$dir.during" 2>&1 || true
    wait "$flood_pid" || true
    stop_server
    local miss=""
    judge_share "$dir.during" 20 || { miss=" MISSED"; missed=1; }
    echo "info spread at $rate requests/s, browsers new during it: answered $(browser_share "$dir.during") (goal at least 20%)$miss"
  done
}

# Browsers known before `planted` addresses were planted as known while the server was calm (100 a
# second, the browsers asking meanwhile), through a spread flood of 10,000 forged requests a second
# while the planted addresses ask 2,000 times a second in all; one line.
info_planted_case() {
  local browsing=$1 planted=$2 dir="$work/planted"
  local planting=$(((planted + 99) / 100))
  start_server "$dir"
  "$flood" --port "$port" --info --count 50 >"$dir.before" 2>&1 || true
  "$flood" --port "$port" --kind info --addresses "$planted" --spread --from 127.0.128.0 --rate 100 \
    --seconds "$planting" >"$dir.plant" 2>&1 &
  local plant_pid=$!
  "$flood" --port "$port" --info --count $((planting * 100 / 3)) >"$dir.planting" 2>&1 || true
  wait "$plant_pid" || true
  "$flood" --port "$port" --kind info --addresses 65536 --spread --rate 10000 --seconds $((browsing + 2)) \
    >"$dir.flood" 2>&1 &
  local flood_pid=$!
  "$flood" --port "$port" --kind info --addresses "$planted" --spread --from 127.0.128.0 --rate 2000 \
    --seconds $((browsing + 2)) >"$dir.ask" 2>&1 &
  local ask_pid=$!
  sleep 1
  "$flood" --port "$port" --info --count $((browsing * 100 / 3)) >"$dir.during" 2>&1 || true
  wait "$flood_pid" "$ask_pid" || true
  stop_server
  local miss=""
  judge_share "$dir.during" 90 || { miss=" MISSED"; missed=1; }
  echo "info spread at 10000 requests/s and $planted planted known addresses asking 2000/s: the browsers known before were answered $(browser_share "$dir.during") (goal at least 90%)$miss"
}

# The query port the plug-in's line in the server's output names (gamespy: Quellar's, ase: Ostrel's).
query_port() {
  case $1 in
    gamespy) sed -n 's/^Quellar: GameSpy queries are answered on UDP port \([0-9]*\).*/\1/p' "$2/out" | tail -1 ;;
    *) sed -n 's/^Ostrel: All-Seeing Eye queries are answered on UDP port \([0-9]*\).*/\1/p' "$2/out" | tail -1 ;;
  esac
}

# Browsers of a plug-in's query port through spread floods of forged queries at 1,000 and 10,000 a
# second, each for `browsing` seconds: status queries while 20 browsers that asked before the flood
# ask, and then 20 new to the server; and the new ones again through a flood of pings (queries of no
# keyword on the GameSpy port), whose answers take the strangers' share of replies, not of bytes. One
# line each.
query_port_cases() {
  local browsing=$1 kind rate
  for kind in gamespy ase; do
    local small=ase-ping
    [ "$kind" = gamespy ] && small=gamespy-empty
    for rate in 1000 10000; do
      local dir="$work/$kind$rate" qport flood_kind
      for flood_kind in "$kind" "$small"; do
        start_server "$dir.$flood_kind"
        qport=$(query_port "$kind" "$dir.$flood_kind")
        "$flood" --port "$qport" --info --query "$kind" --count 50 >"$dir.before" 2>&1 || true
        "$flood" --port "$qport" --kind "$flood_kind" --addresses 65536 --spread --rate "$rate" \
          --seconds $((2 * browsing + 3)) >"$dir.flood" 2>&1 &
        local flood_pid=$!
        sleep 1
        if [ "$flood_kind" = "$kind" ]; then
          "$flood" --port "$qport" --info --query "$kind" --count $((browsing * 100 / 3)) >"$dir.known" 2>&1 || true
        fi
        "$flood" --port "$qport" --info --query "$kind" --from 127.0.1.10 --count $((browsing * 100 / 3)) \
          >"$dir.new.$flood_kind" 2>&1 || true
        wait "$flood_pid" || true
        stop_server
      done
      local miss_known="" miss_new=""
      judge_share "$dir.known" 90 || { miss_known=" MISSED"; missed=1; }
      judge_share "$dir.new.$small" 20 || { miss_new=" MISSED"; missed=1; }
      echo "$kind query port, spread at $rate/s: status floods: browsers known before answered $(browser_share "$dir.known") (goal at least 90%)$miss_known, new ones $(browser_share "$dir.new.$kind") (not judged: the strangers' 98,304 B a second pay for some 120 to 165 status replies); $small floods: new ones $(browser_share "$dir.new.$small") (goal at least 20%)$miss_new"
    done
  done
}

echo "each flood $flood_seconds seconds; processors: $(nproc)"
missed=0
joins_goal=$joins
[ "${KORRIN_BENCH_IMPOSSIBLE_GOALS:-0}" = 0 ] || joins_goal=$((joins + 1))
for kind in connect ack info; do flood_case "$kind" --kind "$kind"; done
flood_case addresses --kind connect --addresses 4096
info_spread_case
if [ "$smoke" = 1 ]; then info_new_case "$flood_seconds"; else info_new_case 24; fi
if [ "$smoke" = 1 ]; then info_planted_case "$flood_seconds" 256; else info_planted_case 24 4096; fi
if [ "$smoke" = 1 ]; then query_port_cases "$flood_seconds"; else query_port_cases 12; fi

start_server "$work/info64" spawned
spawn_soldiers "$work/info64" "$soldiers" 5 90 "$work/info64"
spawned=$(soldiers_spawned "$work/info64")
"$flood" --port "$port" --info --count "$requests" >"$work/info64.out" 2>&1 || true
kill "${client_pids[@]}" 2>/dev/null || true
for pid in "${client_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
client_pids=()
stop_server
median=$(sed -n 's/.* | median ms \([-0-9.]*\).*/\1/p' "$work/info64.out")
p90=$(sed -n 's/.* | p90 ms \([-0-9.]*\).*/\1/p' "$work/info64.out")
answered=$(sed -n 's/.* | answered \([0-9]*\).*/\1/p' "$work/info64.out")
awk -v spawned="$spawned" -v soldiers="$soldiers" -v answered="${answered:-0}" -v requests="$requests" \
    -v median="${median:--1}" -v p90="${p90:--1}" -v smoke="$smoke" 'BEGIN {
  all = spawned >= soldiers; quick = median >= 0 && median <= 2 && p90 >= 0 && p90 <= 5
  printf "server info with %d of %d soldiers playing (goal all)%s: answered %d of %d; round trip %s ms at the median (goal at most 2), %s ms at the 90th percentile (goal at most 5)%s\n",
         spawned, soldiers, (all ? "" : " MISSED"), answered, requests, median, p90,
         (quick ? "" : smoke ? " (missed: a time, not judged in the smoke run)" : " MISSED")
  exit (all && (quick || smoke) ? 0 : 1) }' || missed=1
[ "$missed" = 0 ] || echo "a figure missed its goal"
exit "$missed"
