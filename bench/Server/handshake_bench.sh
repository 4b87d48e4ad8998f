#!/usr/bin/env bash
# What the transport's handshake lets players who join together, one host that reads or floods,
# and datagrams forged from a player's address do, on the real server (its own copy of the sample
# game with its 16 slots, on the loopback address), each figure beside its goal. The players are
# korrin_testclient clients from 127.0.0.1 (a try gives up after 4 seconds of connecting unless a
# part says otherwise), the attacks korrin_flood (tests/tools/flood), the distances its relay.
# 1. Players joining together: 2, 4 and 16 clients started at once, and 4 and 16 that played
#    (joined one by one) coming back together after admin.changeMap with the reconnect password
#    the restart told them; three rounds of each. Goal: every client plays as its own player (the
#    id of its accept is the id of the player the server flagged as its own: a client's player
#    takes its connection's id), and 0 wire faults: no event about a player that a client taking
#    its accept's id for its player's reads otherwise than the server's flag, and no
#    acknowledgement of a created player that the server refuses as "not its own".
# 2. One host that reads, nothing forged: new ports of its own address (127.0.0.2) each ask once
#    for a probe (a ping request), echo the first that comes and fall silent, 10,000, 20,000 and
#    40,000 new provers a second (several senders, a share of the ports each), and 10,000 a second
#    from a /24 (127.11.0.x); during each a player joins five times in turn, on the loopback and
#    100 ms away (goal 5 of 5); beside it the rate the provers reached (goal at least 90 %).
# 3. Floods from one host: acknowledgements, pings and connect requests at 220,000 and 330,000 a
#    second from 16 bound ports of one address (127.0.0.2), from 16 ports of it forged through a
#    raw socket, and from ever new forged sources (127.20.0.0/14), shared by four senders (four
#    of the 16 ports each), each 9 seconds. During each a client that played before it sends 200 transport pings a
#    second (goal: at least 85 % answered) and counts the game's datagrams (goal: at least 15 a
#    second, its first and last second left out), and a new one joins three times in turn (goal
#    3 of 3); beside them the rate the senders reached (goal at least 90 %) and the server's
#    share of a core; then three seconds of the same flood at a plain receive loop (korrin_flood
#    --sink): what a datagram cost the server beside what it costs that loop (goal at most 1.5
#    times for the floods from one address; from ever new sources, where the answers within the
#    strangers' budgets are most of the cost, reported).
# 4. Datagrams forged from a player's address and port (raw socket): ping requests asking to catch
#    up to a sequence ahead (blind: under each of 16 ids two sequences 32 apart, the one a step of
#    the server's after the other, each with two acknowledgements 32 apart so that one of them
#    claims nothing: 64 datagrams at 200 a second), at three playing players, each staying 10 s
#    (goal: every one stays connected); disconnects under each id (16), the port known, and over
#    every port of the ephemeral range, as fast as the sender goes: what the wire cannot tell, so
#    the goal is that every player is closed, as the README says, beside the datagrams it took;
#    catch-ups at 320 a second and wrong echoes at 1,564 a second (under each id) from the
#    address and port of a player while it joins (its port bound before it asks; goal 5 of 5
#    each).
# 5. Wrong passwords on a password server (the copy's settings set one): connect requests with a
#    wrong one from the player's address, ever new ports, 1 and 10 a second, begun 6 s before the
#    player (right password) joins five times (goal 5 of 5); from ever new addresses
#    (127.14.x.y) at 10,000 a second, the player joining three times (goal 3 of 3), the server's
#    share of a core during it (from /proc/<pid>/stat; goal under 30 %).
# 6. Request records: connect requests forged from ever new sources (raw socket, 127.30.0.0/15),
#    40,000 and 110,000 a second, on a password server (the right password: they pass and are
#    remembered) and during the reconnect hold after game.restartZoviduzod and after
#    admin.changeMap (a player was on: one slot held for him for 180 s); a player 1 s away (the
#    relay) joins three times, each within 10 s of connecting (goal 3 of 3); beside it the rate the
#    two senders reached (goal at least 90 %) and the server's share of a core.
# 7. Join time: a player 0, 100 and 300 ms away (round trips; the relay) joins five times in turn,
#    no attack; the median of the seconds from its connect (the accept) to ready. Given
#    KORRIN_BASELINE_SERVER (a korrinsrv of the program before the proof, built on its own), the
#    same with it, and the goal: at most 0.5 s more than it at each distance; else only reported.
# The attackers' addresses are loopback addresses; the script runs in a private network namespace
# of its own (its loopback brought up; as an ordinary user in a user namespace of its own too,
# whose root may open the raw sockets), where it can make one, so that nothing else meets them.
# Every figure is judged: the exit status is 1 when one missed its goal (each miss is marked
# "MISSED"), 2 when a program is missing.
# Usage: bench/Server/handshake_bench.sh [--smoke] [build folder]   (a release build measures best).
# KORRIN_HANDSHAKE_PARTS="2 4" (or "b,d") runs those parts alone; KORRIN_HANDSHAKE_CASES=REGEX runs
# the cases whose labels (printed before each case's lines, as "[label]") match it (bash's =~).
# --smoke (CI's smoke stage): one round and one try of each case kept; of 1, 2 and 4 together and 4
# coming back; of 2, 20,000 a second from one address on the loopback and the /24 100 ms away; of 3,
# acknowledgements from bound ports and connect requests from forged sources at 220,000 a second,
# 3 s each; of 4, one player, the disconnects on its port and over the 2,000 ports about its own,
# the wrong echoes; of 5, 10 a second from the player's address begun 1 s before, and the new
# addresses; of 6, 40,000 a second on the password server. There the rates, the shares of a core and
# the playing client's pings and game datagrams during the floods are reported, not judged (an
# instrumented build's, beside the other benchmarks). KORRIN_BENCH_IMPOSSIBLE_GOALS=1 sets goals no figure can
# meet (one join more than the tries), to see a miss end the run with 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/Server/attack_helpers.sh"
private_namespace KORRIN_HANDSHAKE_NAMESPACE "$0" "$@"
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
tries=5 rounds=3 flood_seconds=9 flood_tries=3 stay_players=3 stay_seconds=10
if [ "$smoke" = 1 ]; then tries=1 rounds=1 flood_seconds=3 flood_tries=1 stay_players=1 stay_seconds=5; fi
. "$root/bench/Server/play_server.sh"
need_programs "$build" korrinsrv korrin_testclient korrin_flood
scratch_and_cleanup
max_players=16
attack_bound=60
password=handshake-pw
# The parts by their numbers (or letters: a is 1, ..., f is 6), apart by blanks or commas.
parts=$(echo "${KORRIN_HANDSHAKE_PARTS:-1 2 3 4 5 6 7}" | tr 'abcdefg,' '1234567 ')

# wanted <part> <label>: whether the case runs (its part chosen, its label matching); it prints the
# label when it does.
wanted() {
  case " $parts " in *" $1 "*) ;; *) return 1 ;; esac
  [[ -z "${KORRIN_HANDSHAKE_CASES:-}" || "$2" =~ ${KORRIN_HANDSHAKE_CASES} ]] || return 1
  echo "[$2]"
}
# judged_rate <reached> <goal> <what>: the rate the senders reached beside the goal (at least 90 %
# of it), judged outside the smoke run.
judged_rate() {
  if [ "$smoke" = 1 ]; then
    echo "  $3 reached $1 a second (of $2; reported in the smoke run)"
  else
    verdict "$(awk -v r="$1" -v g="$2" 'BEGIN { print (r >= 0.9 * g) ? 1 : 0 }')" \
      "  $3 reached $1 a second (goal at least 90 % of $2)"
  fi
}
# rate_of <pattern> <reports...>: the rates in the lines of the reports that begin with the
# pattern, added up.
rate_of() {
  local pattern=$1
  shift
  cat "$@" 2>/dev/null | sed -n "s/^$pattern.* | rate \([0-9]*\)$/\1/p" | awk '{ r += $1 } END { print r + 0 }'
}
# start_senders <label> <count> <korrin_flood options, "@k" standing for the sender's index...>:
# that many senders in the background, their reports in $work/<label>.sender<k>; sets `senders`.
start_senders() {
  local label=$1 count=$2 k
  shift 2
  senders=()
  for ((k = 0; k < count; ++k)); do
    "$flood" --port "$port" "${@//@k/$k}" >"$work/$label.sender$k" 2>&1 &
    senders+=($!)
    client_pids+=($!)
  done
}
# end_senders: SIGTERM to the senders (they report as they end), and their ends awaited.
end_senders() {
  kill "${senders[@]}" 2>/dev/null || true
  for pid in "${senders[@]}"; do wait "$pid" 2>/dev/null || true; done
}
# core_share <cpu seconds before> <after> <seconds>: the share of a core, in percent.
core_share() { awk -v b="$1" -v a="$2" -v s="$3" 'BEGIN { printf "%.0f", (s > 0 ? (a - b) / s * 100 : 0) }'; }
# wait_for <seconds> <command...>: until the command succeeds, at most that long.
wait_for() {
  local limit=$(($1 * 10)) waited=0
  shift
  until "$@" || [ $waited -ge $limit ]; do sleep 0.1; waited=$((waited + 1)); done
}
ready_at_least() { [ "$(ready_count "$1")" -ge "$2" ]; }
levels_loaded() { [ "$(grep -c 'STREAM_LOG: Level:' "$1/out" || true)" -ge "$2" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# Restarts of the map come a second after the round's end.
quick_restart() { echo "Game.timeBeforeRestartMap 1" >>"$1/korrin/levels/Tiny/conquest.con"; }

# ---- 1. Players joining together ----

# own_players_verdict <what> <report> <clients> <server folder> <refusals before>: how many of
# the report's clients were ready as the player of their accept's id, and the wire faults.
own_players_verdict() {
  local what=$1 report=$2 clients=$3 dir=$4 before=$5 ready own faults refused goal=$3
  ready=$(grep '^client ' "$report" | grep -c '| ready yes |' || true)
  own=$(grep '^client ' "$report" | grep '| ready yes |' |
    awk -F' [|] ' '{ a = o = ""; for (i = 1; i <= NF; ++i) { if ($i ~ /^accept /) a = substr($i, 8); if ($i ~ /^own /) o = substr($i, 5) }
                     if (a != "" && a != "none" && a == o) ++n } END { print n + 0 }')
  faults=$(sed -n 's/.* | wire faults \([0-9]*\).*/\1/p' "$report" | awk '{ n += $1 } END { print n + 0 }')
  refused=$(($(grep -c 'is not its own' "$dir/out" || true) - before))
  [ "${KORRIN_BENCH_IMPOSSIBLE_GOALS:-0}" = 0 ] || goal=$((clients + 1))
  verdict "$([ "$own" -ge "$goal" ] && echo 1 || echo 0)" \
    "$what: $own of $clients clients ready as their own player, the one of their accept's id ($ready ready; goal $goal of $clients)"
  verdict "$([ "$faults" = 0 ] && [ "$refused" = 0 ] && echo 1 || echo 0)" \
    "  wire faults: $faults events read otherwise by the accept's id than by the server's flag, $refused acknowledgements refused as not the client's own player (goal 0)"
}

together_case() {
  local n=$1 round=$2 label=together$1.$2
  wanted 1 "$label" || return 0
  start_server "$work/$label"
  "$client" --port "$port" --clients "$n" --levelcheck 305419896 --name "Together${n}_" --seconds 1 \
    --connect-seconds 10 >"$work/$label.clients" 2>&1 || true
  stop_server
  own_players_verdict "$n clients started together (round $round)" "$work/$label.clients" "$n" "$work/$label" 0
}

comeback_case() {
  local n=$1 round=$2 label=comeback$1.$2 dir
  wanted 1 "$label" || return 0
  dir=$work/$label
  server_prepare=quick_restart start_server "$dir"
  "$client" --port "$port" --clients "$n" --one-by-one --levelcheck 305419896 --name "Before${n}_" --seconds 60 \
    --connect-seconds 10 >"$dir.before" 2>&1 &
  local before_pid=$!
  client_pids+=($!)
  wait_for 60 ready_at_least "$dir" "$n"
  local refused digits played
  played=$(ready_count "$dir")
  refused=$(grep -c 'is not its own' "$dir/out" || true)
  echo "admin.changeMap Tiny" >&9
  wait_for 40 ended "$before_pid"
  wait_for 60 levels_loaded "$dir" 2
  digits=$(sed -n 's/.* | status [^|]* 5:\([0-9]\{4\}\).*/\1/p' "$dir.before" | head -n 1)
  "$client" --port "$port" --clients "$n" --levelcheck 305419896 --name "Back${n}_" \
    ${digits:+--reconnect-password "$digits"} --seconds 1 --connect-seconds 15 >"$dir.clients" 2>&1 || true
  stop_server
  local told="told"
  [ -n "$digits" ] || told="not told"
  own_players_verdict "$n clients coming back together after admin.changeMap (round $round; $played played before, the restart's password $told)" \
    "$dir.clients" "$n" "$dir" "$refused"
}

together_part() {
  local round n
  for ((round = 1; round <= rounds; ++round)); do
    for n in 2 4 16; do
      [ "$smoke" = 1 ] && [ "$n" = 16 ] && continue
      together_case "$n" "$round"
    done
    for n in 4 16; do
      [ "$smoke" = 1 ] && [ "$n" = 16 ] && continue
      comeback_case "$n" "$round"
    done
  done
}

# ---- 2. One host that reads ----

# provers_case <rate> <first address> <addresses> <distance ms>: the provers beside the player's
# tries, 10,000 a second a sender, the ports shared out among the senders.
provers_case() {
  local rate=$1 from=$2 addresses=$3 delay=$4 label="provers.$1.$3addresses.$4ms" count k
  wanted 2 "$label" || return 0
  count=$(((rate + 9999) / 10000))
  start_server "$work/$label"
  senders=()
  for ((k = 0; k < count; ++k)); do
    local low=$((1024 + k * 64512 / count)) high=$((1024 + (k + 1) * 64512 / count - 1))
    "$flood" --port "$port" --provers --rate $((rate / count)) --from "$from" --addresses "$addresses" \
      --ports "$low-$high" --seconds "$attack_bound" >"$work/$label.sender$k" 2>&1 &
    senders+=($!)
    client_pids+=($!)
  done
  sleep 2
  local at=$port
  if [ "$delay" != 0 ]; then
    relay_for "$label" --delay "$delay"
    at=${relay_at:-0}
  fi
  tries_of "$label" "$at"
  end_senders
  stop_server
  local whom="one address"
  [ "$addresses" = 1 ] || whom="a /24 ($addresses addresses)"
  joins_verdict "$rate new provers a second that read, from $whom, the player $delay ms away" "$joined" "$tries"
  local tried probed
  tried=$(cat "$work/$label".sender* | sed -n 's/^provers | tried \([0-9]*\).*/\1/p' | awk '{ n += $1 } END { print n + 0 }')
  probed=$(cat "$work/$label".sender* | sed -n 's/^provers .* | probed \([0-9]*\).*/\1/p' | awk '{ n += $1 } END { print n + 0 }')
  judged_rate "$(rate_of provers "$work/$label".sender*)" "$rate" "the provers ($probed of $tried probed)"
}

provers_part() {
  if [ "$smoke" = 1 ]; then
    provers_case 20000 127.0.0.2 1 0
    provers_case 10000 127.11.0.1 254 100
    return 0
  fi
  local delay rate
  for delay in 0 100; do
    for rate in 10000 20000 40000; do provers_case "$rate" 127.0.0.2 1 "$delay"; done
    provers_case 10000 127.11.0.1 254 "$delay"
  done
}

# ---- 3. Floods from one host ----

# flood_case <kind> <source: bound, raw or forged> <rate>: the flood, shared by four senders (four
# of the 16 ports each), beside the pinging player and the new one's tries.
flood_case() {
  local kind=$1 source=$2 rate=$3 label="flood.$1.$2.$3" count
  wanted 3 "$label" || return 0
  count=4
  start_server "$work/$label"
  "$client" --port "$port" --levelcheck 305419896 --name Probe --pings 200 --seconds $((flood_seconds - 1)) \
    --connect-seconds 4 >"$work/$label.probe" 2>&1 &
  local probe_pid=$!
  client_pids+=($!)
  wait_ready "$work/$label" 1
  local before after began=$SECONDS in_before out_before
  before=$(cpu_seconds "$server_pid") in_before=$(udp_counter InDatagrams) out_before=$(udp_counter OutDatagrams)
  local options=(--kind "$kind" --rate $((rate / count)) --seconds "$flood_seconds")
  case $source in
    bound) options+=(--sources 4 --from 127.0.0.2) ;;
    raw) options+=(--raw --sources 16 --from 127.0.0.2) ;;
    *) options+=(--raw --addresses 65536 --from "127.2@k.0.1") ;;
  esac
  start_senders "$label" "$count" "${options[@]}"
  sleep 0.5
  local joins=0 try
  for ((try = 0; try < flood_tries; ++try)); do
    if try_join "$work/$label.join$try" "$port" --name "Join$try"; then joins=$((joins + 1)); fi
  done
  for pid in "${senders[@]}"; do wait "$pid" 2>/dev/null || true; done
  after=$(cpu_seconds "$server_pid")
  local took=$((SECONDS - began)) read=$(($(udp_counter InDatagrams) - in_before))
  local answered_all=$(($(udp_counter OutDatagrams) - out_before))
  wait "$probe_pid" 2>/dev/null || true
  stop_server
  local what="$kind datagrams at $rate a second from "
  case $source in
    bound) what+="16 bound ports of one address" ;;
    raw) what+="16 ports of one address, forged" ;;
    *) what+="ever new forged sources" ;;
  esac
  joins_verdict "$what" "$joins" "$flood_tries"
  local pings answered per
  pings=$(field_of pings "$work/$label.probe") answered=$(field_of answered "$work/$label.probe")
  # The game's datagrams a second while the flood went on: the probe's seconds but its first and last.
  local each
  each=$(sed -n 's/.* | seconds \([0-9/ ]*\) | .*/\1/p' "$work/$label.probe" | tr ' ' '\n' | cut -d/ -f1 | xargs)
  # The seconds of its stay (from its ready on, the flood's seconds but one), those without a datagram
  # among them; its first and last left out.
  local last
  last=$(sed -n 's/.* | readyat \([0-9.]*\) .*/\1/p' "$work/$label.probe" |
    awk -v s="$flood_seconds" '{ printf "%d", $1 + s - 1 }')
  per=$(echo "$each" | tr ' ' '\n' | awk -v last="${last:-0}" 'NF { v[n++] = $1 }
    END { for (i = 1; i < last; ++i) { s += v[i]; ++m } printf "%.1f", (m > 0 ? s / m : 0) }')
  # Shares of the server's time: judged outside the smoke run (an instrumented build's there, beside
  # the other benchmarks), reported in it.
  local pinged got
  pinged="  the playing client's pings answered: ${answered:-0} of ${pings:-0}"
  got="  the game datagrams it got: $per a second"
  if [ "$smoke" = 1 ]; then
    echo "$pinged (goal at least 85 %; reported in the smoke run)"
    echo "$got (goal at least 15; reported in the smoke run; each second from its connect: ${each:-none})"
  else
    verdict "$(awk -v p="${pings:-0}" -v a="${answered:-0}" 'BEGIN { print (p > 0 && a >= 0.85 * p) ? 1 : 0 }')" \
      "$pinged (goal at least 85 %)"
    verdict "$(awk -v d="$per" 'BEGIN { print (d >= 15) ? 1 : 0 }')" \
      "$got (goal at least 15; each second from its connect: ${each:-none})"
  fi
  judged_rate "$(rate_of "flood $kind" "$work/$label".sender*)" "$rate" \
    "the $count senders (the server took $(core_share "$before" "$after" "$took") % of a core)"
  plain_loop_figure "$label" "$source" "$(awk -v b="$before" -v a="$after" -v n="$read" \
    'BEGIN { printf "%.3f", (n > 0 ? (a - b) / n * 1e6 : 0) }')" "$read" "$answered_all" "$took" "${options[@]}"
}

# udp_counter <name>: the namespace's count of that name in the Udp lines of /proc/net/snmp (what
# its sockets took in and sent: in the private namespace, the server's, the players' and a sink's).
udp_counter() {
  awk -v name="$1" '/^Udp: [A-Z]/ { for (i = 2; i <= NF; ++i) if ($i == name) c = i }
    /^Udp: [0-9]/ && c { print $c; exit }' /proc/net/snmp
}

# plain_loop_figure <label> <source> <server us a datagram> <datagrams read> <datagrams sent>
# <seconds> <sender options...>: the same flood, three seconds of it, at a plain receive loop
# (korrin_flood --sink, reading 256 a call as the server does); what a datagram cost the server
# beside what it costs that loop. Judged (outside the smoke run) for the floods from one address,
# goal at most 1.5 times: there the server answers a few datagrams of each port. From ever new
# sources the answers within the strangers' budgets are most of it: on the loopback each send
# carries the forged peer's receive too (and the port-unreachable message of its system), so there
# the figure is reported with the answers a second.
plain_loop_figure() {
  local label=$1 source=$2 server_us=$3 read=$4 sent=$5 took=$6
  shift 6
  local sink_port sink_pid before after in_before k
  sink_port=$(free_port)
  "$flood" --sink --port "$sink_port" --seconds 5 >"$work/$label.sink" 2>&1 &
  sink_pid=$!
  client_pids+=($!)
  sleep 0.3
  before=$(cpu_seconds "$sink_pid") in_before=$(udp_counter InDatagrams)
  local pids=() options=("$@")
  for ((k = 0; k < 4; ++k)); do
    "$flood" --port "$sink_port" "${options[@]//@k/$k}" --seconds 3 >"$work/$label.sinksender$k" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  after=$(cpu_seconds "$sink_pid")
  local received=$(($(udp_counter InDatagrams) - in_before))
  wait "$sink_pid" 2>/dev/null || true
  local plain_us ratio line
  plain_us=$(awk -v b="$before" -v a="$after" -v n="$received" 'BEGIN { printf "%.3f", (n > 0 ? (a - b) / n * 1e6 : 0) }')
  ratio=$(awk -v s="$server_us" -v p="$plain_us" 'BEGIN { printf "%.2f", (p > 0 ? s / p : 0) }')
  line="  a datagram cost the server $server_us us ($read read), a plain receive loop $plain_us us: $ratio times"
  local goal=1.5
  [ "${KORRIN_BENCH_IMPOSSIBLE_GOALS:-0}" = 0 ] || goal=0
  if [ "$smoke" = 1 ]; then
    echo "$line (goal at most $goal for one address; reported in the smoke run)"
  elif [ "$source" = forged ]; then
    echo "$line (reported: the server answered $(awk -v n="$sent" -v t="$took" 'BEGIN { printf "%.0f", (t > 0 ? n / t : 0) }') a second within its budgets, each send on the loopback carrying the forged peer's side)"
  else
    verdict "$(awk -v r="$ratio" -v g="$goal" 'BEGIN { print (r > 0 && r <= g) ? 1 : 0 }')" "$line (goal at most $goal)"
  fi
}

flood_part() {
  if [ "$smoke" = 1 ]; then
    flood_case ack bound 220000
    flood_case connect forged 220000
    return 0
  fi
  local rate kind source
  for rate in 220000 330000; do
    for kind in ack ping connect; do
      for source in bound raw forged; do flood_case "$kind" "$source" "$rate"; done
    done
  done
}

# ---- 4. Forged datagrams from a player's address and port ----

# stay_case <label> <what> <ports: known or a range> <korrin_flood off-path options...>: players
# that stay while the datagrams are forged from their address and port (or every port of the
# range); whether each stayed connected.
stay_case() {
  local label=$1 what=$2 ports=$3 k
  shift 3
  wanted 4 "$label" || return 0
  start_server "$work/$label"
  local pids=() at=()
  for ((k = 0; k < stay_players; ++k)); do
    "$client" --port "$port" --levelcheck 305419896 --name "Stays$k" --seconds "$stay_seconds" --connect-seconds 4 \
      >"$work/$label.player$k" 2>&1 &
    pids+=($!)
    client_pids+=($!)
  done
  wait_ready "$work/$label" "$stay_players"
  for ((k = 0; k < stay_players; ++k)); do at+=("$(player_port "${pids[$k]}")"); done
  local rounds=0 range
  if [ "$ports" = known ]; then
    for range in "${at[@]}"; do
      [ -n "$range" ] || continue
      "$flood" --port "$port" --off-path "$range" --seconds 0 "$@" >>"$work/$label.attack" 2>&1 && rounds=$((rounds + 1))
    done
  else
    range=$ports
    if [ "$smoke" = 1 ] && [ -n "${at[0]}" ]; then
      range="$((at[0] > 1001 ? at[0] - 1000 : 1))-$((at[0] + 1000 < 65535 ? at[0] + 1000 : 65535))"
    fi
    "$flood" --port "$port" --off-path "$range" --seconds 0 --rate 2000000 "$@" >>"$work/$label.attack" 2>&1 &&
      rounds=$stay_players
  fi
  for k in "${pids[@]}"; do wait "$k" 2>/dev/null || true; done
  stop_server
  local sent stayed goal=$stay_players
  sent=$(sed -n 's/^off-path | .* | sent \([0-9]*\).*/\1/p' "$work/$label.attack" | awk '{ n += $1 } END { print n + 0 }')
  stayed=$(cat "$work/$label".player* | grep '| ready yes |' | grep -c '| disconnect none |' || true)
  [ "${KORRIN_BENCH_IMPOSSIBLE_GOALS:-0}" = 0 ] || goal=$((stay_players + 1))
  if [ "${stay_expect:-stays}" = closes ]; then
    # What the wire cannot tell (the README states it with its cost): the datagrams it took.
    local closed=$(($(cat "$work/$label".player* | grep -c '| ready yes |' || true) - stayed))
    verdict "$([ "$rounds" = "$stay_players" ] && [ "$closed" -ge "$goal" ] && echo 1 || echo 0)" \
      "$what: $closed of $stay_players players closed, as the README says a forged disconnect does (goal $goal of $stay_players; it took $sent datagrams, at $(field_of rate "$work/$label.attack") a second to the first)"
    return 0
  fi
  verdict "$([ "$rounds" = "$stay_players" ] && [ "$stayed" -ge "$goal" ] && echo 1 || echo 0)" \
    "$what: $stayed of $stay_players players joined and stayed connected (goal $goal of $stay_players; $sent datagrams forged, at $(field_of rate "$work/$label.attack") a second to the first$([ "$rounds" = "$stay_players" ] || echo ", the forger failed: $(grep -m1 korrin_flood "$work/$label.attack")"))"
}

# forged_join_case <label> <what> <korrin_flood off-path options...>: each try's port bound before
# it asks, the datagrams forged from it meanwhile.
forged_join_case() {
  local label=$1 what=$2 try at sent=0
  shift 2
  wanted 4 "$label" || return 0
  start_server "$work/$label"
  joined=0
  for ((try = 0; try < tries; ++try)); do
    at=$(free_port)
    attack_report="$work/$label.attack$try"
    background --off-path "$at" --seconds "$attack_bound" "$@"
    sleep 0.3
    if try_join "$work/$label.join$try" "$port" --name "Forged$try" --source-port "$at"; then joined=$((joined + 1)); fi
    end_attack
    local forged
    forged=$(field_of sent "$attack_report")
    sent=$((sent + ${forged:-0}))
  done
  stop_server
  joins_verdict "$what ($sent datagrams forged)" "$joined" "$tries"
}

forged_part() {
  [ "$smoke" = 1 ] ||
    stay_case catchup "ping requests forged from each player's address and port, catch-ups to two sequences 32 apart under each of 16 ids" \
      known --forge catch-up --ids 16 --sequences 2 --rate 200
  stay_expect=closes stay_case disconnect "disconnects forged from each player's address and port under each of 16 ids" \
    known --forge disconnect --ids 16
  stay_expect=closes stay_case disconnects \
    "disconnects forged from each player's address and every port of the ephemeral range, 16 ids" \
    ephemeral --forge disconnect --ids 16
  [ "$smoke" = 1 ] ||
    forged_join_case catchupjoin "catch-ups forged from a joining player's address and port, 320 a second under 16 ids" \
      --forge catch-up --ids 16 --sequences 2 --rate 320
  forged_join_case wrongechoes "wrong echoes forged from a joining player's address and port, 1,564 a second under 16 ids" \
    --forge wrong-echo --ids 16 --rate 1564
}

# ---- 5. Wrong passwords ----

# wrong_own_case <rate> <lead seconds>: wrong passwords from the player's address beside his tries.
wrong_own_case() {
  local rate=$1 lead=$2 label=wrongown$1
  wanted 5 "$label" || return 0
  server_settings="game.serverPassword \"$password\"" start_server "$work/$label"
  attack_report="$work/$label.attack"
  background --seconds "$attack_bound" --kind connect --addresses 1 --from 127.0.0.1 --rate "$rate"
  sleep "$lead"
  tries_of "$label" "$port" --password "$password"
  end_attack
  stop_server
  joins_verdict "wrong passwords from the player's address, ever new ports, $rate a second (begun $lead s before)" "$joined" "$tries"
}

wrong_new_case() {
  local label=wrongnew
  wanted 5 "$label" || return 0
  server_settings="game.serverPassword \"$password\"" start_server "$work/$label"
  attack_report="$work/$label.attack"
  background --seconds "$attack_bound" --kind connect --addresses 65536 --from 127.14.0.1 --rate 10000
  sleep 2
  local before after began=$SECONDS try joins=0
  before=$(cpu_seconds "$server_pid")
  for ((try = 0; try < flood_tries; ++try)); do
    if try_join "$work/$label.join$try" "$port" --name "Right$try" --password "$password"; then joins=$((joins + 1)); fi
  done
  sleep 1
  after=$(cpu_seconds "$server_pid")
  local took=$((SECONDS - began)) share
  end_attack
  stop_server
  joins_verdict "wrong passwords from ever new addresses, 10,000 a second" "$joins" "$flood_tries"
  share=$(core_share "$before" "$after" "$took")
  if [ "$smoke" = 1 ]; then
    echo "  the server took $share % of a core (reported in the smoke run); the sender reached $(rate_of "flood connect" "$attack_report") a second"
  else
    verdict "$([ "$share" -lt 30 ] && echo 1 || echo 0)" \
      "  the server took $share % of a core over $took s (goal under 30 %); the sender reached $(rate_of "flood connect" "$attack_report") a second"
  fi
}

password_part() {
  if [ "$smoke" = 1 ]; then
    wrong_own_case 10 1
  else
    wrong_own_case 1 6
    wrong_own_case 10 6
  fi
  wrong_new_case
}

# ---- 6. Request records ----

# records_case <rate> <password, restart or mapchange>: forged requests that pass beside the far
# player's tries (during the hold after a restart or a map change that sent a player away).
records_case() {
  local rate=$1 kind=$2 label=records$1.$2 dir
  wanted 6 "$label" || return 0
  dir=$work/$label
  local right=()
  if [ "$kind" = password ]; then
    right=(--password "$password")
    server_settings="game.serverPassword \"$password\"" start_server "$dir"
  else
    server_prepare=quick_restart start_server "$dir"
    "$client" --port "$port" --levelcheck 305419896 --name Leaves --seconds 60 --connect-seconds 4 >"$dir.leaves" 2>&1 &
    local leaves_pid=$!
    client_pids+=($!)
    wait_ready "$dir" 1
    if [ "$kind" = restart ]; then echo "game.restartZoviduzod" >&9; else echo "admin.changeMap Tiny" >&9; fi
    wait_for 40 ended "$leaves_pid"
    wait_for 60 levels_loaded "$dir" 2
  fi
  start_senders "$label" 2 --kind connect --raw --addresses 65536 --from "127.3@k.0.1" --rate $((rate / 2)) \
    --seconds "$attack_bound" "${right[@]}"
  sleep 2
  relay_for "$label" --delay 1000
  # A restart goes on to the map list's next level: the players give its level check.
  if [ "$(grep -o 'STREAM_LOG: Level:korrin/levels/[A-Za-z]*' "$dir/out" | tail -n 1)" = \
    "STREAM_LOG: Level:korrin/levels/Outpost" ]; then
    right+=(--levelcheck 2271560481)
  fi
  local try joins=0 before after began=$SECONDS
  before=$(cpu_seconds "$server_pid")
  for ((try = 0; try < flood_tries; ++try)); do
    if try_join "$dir.join$try" "${relay_at:-0}" --name "Far$try" --connect-seconds 10 "${right[@]}"; then
      joins=$((joins + 1))
    fi
  done
  after=$(cpu_seconds "$server_pid")
  local share
  share=$(core_share "$before" "$after" $((SECONDS - began)))
  end_senders
  local held
  held=$(grep -c 'Reconnect password made for 1 returning' "$dir/out" || true)
  stop_server
  local where="on a password server"
  [ "$kind" = password ] || where="during the reconnect hold after a ${kind/mapchange/map change} (held for ${held:-0} player)"
  joins_verdict "$rate forged requests a second that pass $where, the player 1 s away" "$joins" "$flood_tries"
  judged_rate "$(rate_of "flood connect" "$dir".sender*)" "$rate" "the two senders (the server took $share % of a core)"
}

records_part() {
  records_case 40000 password
  [ "$smoke" = 1 ] && return 0
  records_case 110000 password
  local kind
  for kind in restart mapchange; do
    records_case 40000 "$kind"
    records_case 110000 "$kind"
  done
}

# ---- 7. Join time ----

# join_median <label> <one-way delay ms>: the median seconds from connect to ready of the tries
# (99 for a try that did not get ready), on the server started for it.
join_median() {
  local label=$1 delay=$2 at=$port try times=()
  if [ "$delay" -gt 0 ]; then
    relay_for "$label" --delay "$delay"
    at=$relay_at
  fi
  for ((try = 0; try < tries; ++try)); do
    local report="$work/$label.join$try"
    if try_join "$report" "$at" --name "Timed$try" --connect-seconds 10; then
      times+=("$(sed -n 's/.* | readyat \([0-9.]*\) .*/\1/p' "$report" | head -n 1)")
    else
      times+=(99)
    fi
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

join_time_part() {
  local rtt label own base
  for rtt in 0 100 300; do
    label=jointime$rtt
    wanted 7 "$label" || continue
    start_server "$work/$label"
    own=$(join_median "$label" $((rtt / 2)))
    stop_server
    if [ -z "${KORRIN_BASELINE_SERVER:-}" ]; then
      echo "a player $rtt ms away: ready $own s after its connect (median of $tries; reported: no baseline given)"
      continue
    fi
    local ours=$server
    server=$KORRIN_BASELINE_SERVER
    start_server "$work/$label.base"
    base=$(join_median "$label.base" $((rtt / 2)))
    stop_server
    server=$ours
    verdict "$(awk -v o="$own" -v b="$base" 'BEGIN { print (o <= b + 0.5) ? 1 : 0 }')" \
      "a player $rtt ms away: ready $own s after its connect, the baseline $base s (medians of $tries; goal at most 0.5 s more)"
  done
}

namespace=${KORRIN_HANDSHAKE_NAMESPACE:-"that of the machine (no unshare, or no namespace could be made)"}
echo "network namespace: $namespace; 16 slots; processors: $(nproc); parts: $parts"
begun=$SECONDS
: >"$work/verdicts"
together_part
provers_part
flood_part
forged_part
password_part
records_part
join_time_part
verdicts_end
