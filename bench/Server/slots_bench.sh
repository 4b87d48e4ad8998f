#!/usr/bin/env bash
# Whether a player still gets a slot while others try to hold them, on the real server (its own
# copy of the sample game with its 16 slots, on the loopback address), each figure beside its goal.
# During each attack (korrin_flood, tests/tools/flood) a game client from 127.0.0.1 joins five times
# in turn, each try giving up after 4 seconds of connecting (korrin_testclient --connect-seconds 4;
# goal: 5 of 5 ready):
# 1. connect requests from ever new addresses (127.1.x.y, 4,096 of them in turn, each request from
#    a port of its own) that never acknowledge their accepts, as anyone can forge them: 20 and
#    1,000 a second;
# 2. 16 addresses (127.2.0.x) asking at once from new ports, ten times a second;
# 3. 24 ports of one address (127.0.0.2) that ask once a second, acknowledge every accept and send
#    nothing more;
# 4. 16 ports of one address (127.0.0.2) that join the transport, echoing its probes and pings, but
#    never answer the game (they prove they read, so they take slots, never as playing; those the
#    address's share leaves out ask again); beside it, how each one's connection ended (closed at
#    the join time, given way, or still held at the end: the last ones to ask join once others were
#    closed) and the longest any of them held its slot, the still held ones until the end (goal:
#    none past the join time the server's line names and half a second);
# 5. forged requests at 20 a second while the player's datagrams pass a relay that holds each one
#    50 ms each way: its acknowledgement reaches the server 100 ms after the accept left;
# 6. 16 blind forgers (127.3.0.x) that read nothing: each sends a connect request, the
#    acknowledgement under every id an empty server hands out, the first data datagram of a real
#    client (recorded through the relay from a join just before) under every id, and a ping
#    request under every id every 5 s. Beside the joins, once the join time is over: the players
#    of the forgers' addresses the server lists (goal none), the latest the server still served a
#    forger as a connection (anything but accepts and probes, which answer any stranger's datagram;
#    goal: the join time and a second) and the datagrams that came back to them (goal: no more than
#    they sent);
# 7. a second player from 127.0.0.1 while one from there plays, during forged requests from ever
#    new addresses (127.5.x.y) at 20 and 1,000 a second;
# 8. a player killed (SIGKILL) while playing that comes back at once, during forged requests at
#    1,000 a second (127.6.x.y): each try is one such return (goal: every one joins);
# 9. forged handshakes from ever new identities (127.4.x.y) that read the accept and acknowledge,
#    one after another, 20 and 200 a second;
# 10. forged handshakes at 20 a second (127.7.x.y) while the player is 100 ms away (the relay);
# 11. no attack, the player 600 ms away with 20 % of its datagrams lost each way (the relay, its
#    draws from a fixed seed for each try), joining within 10 seconds of connecting: 20 of 20.
# 12. forged handshakes that acknowledge late: from each next forged source (127.8.x.y) a connect
#    request and, 0, 20, 150 or 250 ms later, the acknowledgement under every id, blind, at 5, 20
#    and 200 identities a second; in each of the twelve attacks three players at once, 0, 50 and
#    100 ms away (relays), each joining five times in turn (goal 5 of 5 each);
# 13. connect requests forged from the player's own address (127.0.0.1) on ever new ports, 20, 100
#    and 1,000 a second (goal 5 of 5);
# 14. the off-path close: five players stay 25 s while ping responses and ping requests are forged
#    from 127.0.0.1 and each one's port (every id, three acknowledgement values, 96 datagrams, for
#    2 s), then from every port of the system's ephemeral range (korrin_flood --off-path, through
#    a raw socket: it needs the namespace's CAP_NET_RAW); goal: every player stays connected, 5 of
#    5;
# 15. no attack, players 2, 2.5 and 3 s away, and 1.2 s away with 20 % lost each way (relays, the
#    five tries of each at once, each within 40 seconds of connecting; goal 5 of 5 each);
# 16. connect requests forged from ever new addresses at 40,000 and 110,000 a second, the rate
#    shared by two senders (127.9.x.y and 127.10.x.y, 4,096 addresses each: one sender, a socket a
#    datagram, does not reach 110,000), the player joining twelve times in turn (goal 12 of 12);
#    beside it the rate the senders reached together (goal at least 90 % of the rate).
# Players joining together, one host that reads or floods, datagrams forged from a player's address
# and port, wrong passwords and the request records under a flood are handshake_bench.sh's.
# The attackers' addresses are loopback addresses; the script runs in a private network namespace
# of its own (its loopback brought up; as an ordinary user in a user namespace of its own too),
# where it can make one, so that nothing else on the machine meets them.
# Every figure is judged: the exit status is 1 when one missed its goal (each miss is marked
# "MISSED"), 2 when a program is missing.
# Usage: bench/Server/slots_bench.sh [--smoke] [build folder]   (a release build measures best).
# --smoke (CI's smoke stage): one try in each attack (two of the far lossy player's), the attacks
# that wait for the join time (4, 6 and 11) beside the others; of 12 the delay of 150 ms at 20 a
# second, of 13 1,000 a second, of 14 one player and 2,000 ports about its own, of 15 the player
# 3 s away and the lossy one, of 16 40,000 a second, its rate reported, not judged. KORRIN_BENCH_IMPOSSIBLE_GOALS=1 sets goals no figure can meet (one
# join more than the tries), to see a miss end the run with 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/Server/attack_helpers.sh"
private_namespace KORRIN_SLOTS_NAMESPACE "$0" "$@"
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
tries=5 far_tries=20 mass_tries=12
if [ "$smoke" = 1 ]; then tries=1 far_tries=2 mass_tries=1; fi
. "$root/bench/Server/play_server.sh"
need_programs "$build" korrinsrv korrin_testclient korrin_flood
scratch_and_cleanup
max_players=16
# Attacks that run beside the tries are stopped once the tries are over (korrin_flood's bound).
attack_bound=60
# The forgers of case 6 go on this long at least: past any join time that fits in it.
forgers_seconds=25

# attack_case <label> <what> <korrin_flood options...>: a server, the attack beside the player's
# tries (it starts two seconds before them: its ports have asked twice, the server is full), and
# its verdict; the attack's report is in $work/<label>.attack. The attack ends with the tries.
attack_case() {
  local label=$1 what=$2
  shift 2
  start_server "$work/$label"
  attack_report="$work/$label.attack"
  background --seconds "$attack_bound" "$@"
  sleep 2
  tries_of "$label" "$port"
  end_attack
  stop_server
  joins_verdict "$what" "$joined" "$tries"
}

# The attacks that hold their slots by themselves: they run their own time, the tries within it.
held_case() {
  local label=$1 what=$2
  shift 2
  start_server "$work/$label"
  attack_report="$work/$label.attack"
  background "$@"
  sleep 2
  tries_of "$label" "$port"
  wait "$attack_pid" || true
  stop_server
  joins_verdict "$what" "$joined" "$tries"
}

# Case 4: the idle peers; sets the join time (`join_seconds`) from the server's line that closes them.
idle_case() {
  held_case idle "16 ports of one address echoing probes and pings, never joining the game" --idle 16 --from 127.0.0.2 --seconds 25
  local held closed gave open peers full
  peers=$(field_of joined "$work/idle.attack") held=$(field_of "held most" "$work/idle.attack")
  closed=$(field_of closed "$work/idle.attack") gave=$(field_of "gave way" "$work/idle.attack")
  open=$(field_of open "$work/idle.attack") full=$(field_of "told full" "$work/idle.attack")
  join_seconds=$(sed -n 's/.* closed: no answer to the challenge[^0-9]* within \([0-9.]*\) seconds.*/\1/p' "$work/idle/out" |
    head -n 1)
  echo "${join_seconds:-}" >"$work/join_seconds"
  # What the rule guarantees: no peer holds its slot past the join time (those still connected at
  # the end joined late, once others were closed, and are held to it too), each one closed at it or
  # given way to a newcomer before; the join time is seen closing some.
  local met
  met=$(awk -v h="${held:-999}" -v c="${closed:-0}" -v g="${gave:-0}" -v o="${open:-0}" -v p="${peers:-0}" \
    -v j="${join_seconds:-0}" 'BEGIN { print (j > 0 && p > 0 && c > 0 && c + g + o == p && h <= j + 0.5) ? 1 : 0 }')
  verdict "$met" "  the idle peers: of the ${peers:-0} that joined ${closed:-0} closed at the join time, ${gave:-0} gave way, ${open:-0} still held (joined late); the longest held its slot ${held:-?} s (goal none past ${join_seconds:-?} + 0.5 s: the join time the server names); told the server is full before they joined: ${full:-?} times"
}

# Case 6, measured: the first data datagram of a real join recorded through the relay, then the
# blind forgers beside the tries, at least `forgers_seconds` long; the server's list of players
# once they are over. The figures go to $work/blind.figures for blind_verdicts.
blind_case() {
  start_server "$work/blind"
  "$flood" --port "$port" --relay --delay 0 --record "$work/first.data" --seconds 20 >"$work/record.relay" 2>&1 &
  local relay_pid=$!
  client_pids+=("$relay_pid")
  local at
  at=$(relay_port_of "$work/record.relay")
  try_join "$work/blind.record" "${at:-0}" --name Recorded || true
  sleep 0.3  # its leave passes the relay
  kill "$relay_pid" 2>/dev/null || true
  wait "$relay_pid" 2>/dev/null || true
  if [ ! -s "$work/first.data" ]; then
    stop_server
    echo "recorded no" >"$work/blind.figures"
    return 0
  fi
  attack_report="$work/blind.attack"
  local started=$SECONDS
  background --seconds "$attack_bound" --forgers 16 --ids "$max_players" --from 127.3.0.1 --datagram "$work/first.data"
  sleep 2
  tries_of blind "$port"
  while [ $((SECONDS - started)) -lt "$forgers_seconds" ]; do sleep 0.5; done
  echo "game.listPlayers" >&9
  sleep 1
  end_attack
  stop_server
  local players
  players=$(grep -c 'is remote ip: 127\.3\.' "$work/blind/out" || true)
  {
    echo "recorded yes"
    echo "joined $joined"
    echo "players $players"
    echo "accepted $(field_of accepted "$work/blind.attack")"
    echo "held $(field_of "held most" "$work/blind.attack")"
    echo "seconds $(field_of seconds "$work/blind.attack")"
    echo "sent $(field_of sent "$work/blind.attack")"
    echo "back $(field_of back "$work/blind.attack")"
    echo "probed $(field_of probed "$work/blind.attack")"
  } >"$work/blind.figures"
}

# Case 6, judged once the join time is known (from case 4).
blind_verdicts() {
  local figures="$work/blind.figures" join
  join=$(cat "$work/join_seconds" 2>/dev/null || true)
  figure() { sed -n "s/^$1 //p" "$figures" 2>/dev/null; }
  if [ "$(figure recorded)" != yes ]; then
    verdict 0 "16 blind forgers: no first data datagram was recorded from a real join"
    return 0
  fi
  joins_verdict "16 blind forgers with a recorded first datagram under every id, pinging every 5 s" \
    "$(figure joined)" "$tries"
  local accepted held seconds players
  accepted=$(figure accepted) held=$(figure held) seconds=$(figure seconds) players=$(figure players)
  verdict "$([ "${accepted:-0}" = 16 ] && echo 1 || echo 0)" \
    "  the forgers the server accepted at first: ${accepted:-0} of 16 (goal 16: the attack reached the server)"
  verdict "$([ "${players:-1}" = 0 ] && echo 1 || echo 0)" \
    "  players of the forgers' addresses after ${seconds:-?} s: ${players:-?} (goal none)"
  verdict "$(awk -v h="${held:-999}" -v j="${join:-0}" -v s="${seconds:-0}" \
    'BEGIN { print (j > 0 && s > j + 1 && h <= j + 1) ? 1 : 0 }')" \
    "  the latest the server still served a forger as a connection: ${held:-?} s after its request (goal at most ${join:-?} + 1 s: the join time; the forgers went on ${seconds:-?} s)"
  local sent back
  sent=$(figure sent) back=$(figure back)
  verdict "$(awk -v s="${sent:-0}" -v b="${back:-999999999}" 'BEGIN { print (s > 0 && b <= s) ? 1 : 0 }')" \
    "  datagrams back to the forgers: ${back:-?} for the ${sent:-?} they sent, $(figure probed) of them probes (goal no more than they sent)"
}

# Case 7: a second player from 127.0.0.1 while one from there plays, during forged requests.
second_case() {
  local rate=$1 label=second$1
  start_server "$work/$label"
  "$client" --port "$port" --levelcheck 305419896 --name Plays --seconds 120 --connect-seconds 4 \
    >"$work/$label.plays" 2>&1 &
  local plays_pid=$!
  client_pids+=("$plays_pid")
  wait_ready "$work/$label" 1
  attack_report="$work/$label.attack"
  background --seconds "$attack_bound" --kind connect --addresses 4096 --from 127.5.0.1 --rate "$rate"
  sleep 2
  tries_of "$label" "$port"
  end_attack
  kill "$plays_pid" 2>/dev/null || true
  wait "$plays_pid" 2>/dev/null || true
  stop_server
  joins_verdict "a second player from an address that plays, forged requests from ever new addresses $rate a second" \
    "$joined" "$tries"
}

# Case 8: each try a player that plays, is killed and comes back at once, during forged requests.
returning_case() {
  start_server "$work/returning"
  attack_report="$work/returning.attack"
  background --seconds "$attack_bound" --kind connect --addresses 4096 --from 127.6.0.1 --rate 1000
  sleep 2
  local try back=0 ready
  for ((try = 0; try < tries; ++try)); do
    ready=$(ready_count "$work/returning")
    "$client" --port "$port" --levelcheck 305419896 --name "Killed$try" --seconds 120 --connect-seconds 4 \
      >"$work/returning.killed$try" 2>&1 &
    local killed_pid=$!
    client_pids+=("$killed_pid")
    wait_ready "$work/returning" $((ready + 1))
    kill -KILL "$killed_pid" 2>/dev/null || true
    wait "$killed_pid" 2>/dev/null || true
    if try_join "$work/returning.join$try" "$port" --name "Back$try"; then back=$((back + 1)); fi
  done
  end_attack
  stop_server
  joins_verdict "a player killed while playing coming back at once, forged requests 1000 a second" "$back" "$tries"
}

# relayed_case <label> <what> <relay options> -- <korrin_flood attack options...>: the tries
# through one relay beside the attack.
relayed_case() {
  local label=$1 what=$2 relay_options=$3
  shift 4
  start_server "$work/$label"
  attack_report="$work/$label.attack"
  background --seconds "$attack_bound" "$@"
  # shellcheck disable=SC2086
  "$flood" --port "$port" --seconds "$attack_bound" --relay $relay_options >"$work/$label.relay" 2>&1 &
  local relay_pid=$!
  client_pids+=("$relay_pid")
  local at
  at=$(relay_port_of "$work/$label.relay")
  sleep 2
  tries_of "$label" "${at:-0}"
  end_attack
  kill "$relay_pid" 2>/dev/null || true
  wait "$relay_pid" 2>/dev/null || true
  stop_server
  joins_verdict "$what" "$joined" "$tries"
}

# Case 11: no attack; each try through a relay of its own, 600 ms away, 20 % lost each way.
far_case() {
  start_server "$work/far"
  local try joined_far=0 at
  for ((try = 0; try < far_tries; ++try)); do
    "$flood" --port "$port" --seconds "$attack_bound" --relay --delay 600 --loss 20 --seed $((try + 1)) \
      >"$work/far.relay$try" 2>&1 &
    local relay_pid=$!
    client_pids+=("$relay_pid")
    at=$(relay_port_of "$work/far.relay$try")
    if try_join "$work/far.join$try" "${at:-0}" --name "Far$try" --connect-seconds 10; then
      joined_far=$((joined_far + 1))
    fi
    kill "$relay_pid" 2>/dev/null || true
    wait "$relay_pid" 2>/dev/null || true
  done
  stop_server
  joins_verdict "no attack, the player 600 ms away losing 20 % each way (10 s to connect)" "$joined_far" "$far_tries"
  # The line the player met: the relays' own count of what they lost (SIGTERM ends them with it).
  local lost
  lost=$(cat "$work"/far.relay* | sed -n 's/^relay | forwarded \([0-9]*\) | lost \([0-9]*\)$/\1 \2/p' |
    awk '{ f += $1; l += $2 } END { printf "%d %.1f", f + l, (f + l > 0 ? 100 * l / (f + l) : 0) }')
  verdict "$(awk -v s="${lost#* }" 'BEGIN { print (s >= 15 && s <= 25) ? 1 : 0 }')" \
    "  the relays lost ${lost#* } % of ${lost%% *} datagrams (goal 15 to 25 %: the line is as lossy as it says)"
}

# Case 12: one late-acknowledging attack; three players 0, 50 and 100 ms away join at once, each
# `tries` times in turn.
late_acks_case() {
  local delay=$1 rate=$2 label=late$1_$2 rtt try
  start_server "$work/$label"
  attack_report="$work/$label.attack"
  background --seconds "$attack_bound" --late-acks --ack-delay "$delay" --rate "$rate"
  local at=()
  for rtt in 0 50 100; do
    relay_for "$label.rtt$rtt" --delay "$rtt"
    at+=("${relay_at:-0}")
  done
  sleep 2
  local pids=() k
  for k in 0 1 2; do
    (
      for ((try = 0; try < tries; ++try)); do try_join "$work/$label.p$k.join$try" "${at[$k]}" --name "Late${k}_$try" || true; done
    ) &
    pids+=($!)
  done
  for k in "${pids[@]}"; do wait "$k" || true; done
  end_attack
  stop_server
  k=0
  for rtt in 0 50 100; do
    joins_verdict "forged handshakes acknowledging ${delay} ms late, $rate a second, the player $rtt ms away" \
      "$(cat "$work/$label.p$k".join* 2>/dev/null | grep -c '| ready yes |' || true)" "$tries"
    k=$((k + 1))
  done
}

# Case 14: players that stay while datagrams are forged from their address and port, then from
# every port of the ephemeral range; each one's verdict is whether it was never disconnected.
off_path_case() {
  local players=$1 label=offpath k
  start_server "$work/$label"
  local pids=() ports=()
  for ((k = 0; k < players; ++k)); do
    "$client" --port "$port" --levelcheck 305419896 --name "Stays$k" --seconds 25 --connect-seconds 4 \
      >"$work/$label.player$k" 2>&1 &
    pids+=($!)
    client_pids+=($!)
  done
  wait_ready "$work/$label" "$players"
  for ((k = 0; k < players; ++k)); do ports+=("$(player_port "${pids[$k]}")"); done
  local forged=0 sent=0 ranges
  for at in "${ports[@]}"; do
    [ -n "$at" ] || continue
    "$flood" --port "$port" --off-path "$at" --rate 2000 --seconds 2 >>"$work/$label.attack" 2>&1 && forged=$((forged + 1))
  done
  ranges=ephemeral
  if [ "$smoke" = 1 ] && [ -n "${ports[0]}" ]; then
    ranges="$((ports[0] > 1001 ? ports[0] - 1000 : 1))-$((ports[0] + 1000 < 65535 ? ports[0] + 1000 : 65535))"
  fi
  "$flood" --port "$port" --off-path "$ranges" --seconds 0 >>"$work/$label.attack" 2>&1 && forged=$((forged + 1))
  sent=$(sed -n 's/^off-path | ports [0-9]* | sent \([0-9]*\).*/\1/p' "$work/$label.attack" | awk '{ n += $1 } END { print n + 0 }')
  for k in "${pids[@]}"; do wait "$k" 2>/dev/null || true; done
  stop_server
  local stayed
  stayed=$(cat "$work/$label".player* | grep '| ready yes |' | grep -c '| disconnect none |' || true)
  verdict "$([ "$forged" = $((players + 1)) ] && echo 1 || echo 0)" \
    "  the off-path forger sent $sent datagrams from 127.0.0.1 ($forged of $((players + 1)) rounds: each player's port, then $ranges; goal all)$([ "$forged" = $((players + 1)) ] || echo ": $(grep -m1 korrin_flood "$work/$label.attack")")"
  local goal=$players
  [ "${KORRIN_BENCH_IMPOSSIBLE_GOALS:-0}" = 0 ] || goal=$((players + 1))
  verdict "$([ "$stayed" -ge "$goal" ] && echo 1 || echo 0)" \
    "datagrams forged off the path from the players' address and ports: $stayed of $players players joined and stayed connected (goal $goal of $players)"
}

# Case 15: players far away through relays of their own, the tries at once; <what> <delay>
# [relay options...].
far_at_once_case() {
  local what=$1 delay=$2 label=far$2 try
  shift 2
  start_server "$work/$label"
  local pids=()
  for ((try = 0; try < tries; ++try)); do
    relay_for "$label.$try" --delay "$delay" --seed $((try + 1)) "$@"
    try_join "$work/$label.join$try" "${relay_at:-0}" --name "Far$try" --connect-seconds 40 &
    pids+=($!)
  done
  for try in "${pids[@]}"; do wait "$try" || true; done
  stop_server
  joins_verdict "no attack, $what (40 s to connect, the tries at once)" \
    "$(cat "$work/$label".join* 2>/dev/null | grep -c '| ready yes |' || true)" "$tries"
}

# Case 16: forged requests from ever new addresses at <rate> a second, shared by two senders; the
# player's tries in turn, `mass_tries` of them; the rate the senders reached together.
mass_case() {
  local rate=$1 label=mass$1 k senders=2
  start_server "$work/$label"
  local pids=()
  for ((k = 0; k < senders; ++k)); do
    "$flood" --port "$port" --seconds "$attack_bound" --kind connect --addresses 4096 --from "127.$((9 + k)).0.1" \
      --rate $((rate / senders)) >"$work/$label.attack$k" 2>&1 &
    pids+=($!)
    client_pids+=($!)
  done
  sleep 2
  local try joined_mass=0
  for ((try = 0; try < mass_tries; ++try)); do
    if try_join "$work/$label.join$try" "$port" --name "Mass$try"; then joined_mass=$((joined_mass + 1)); fi
  done
  kill "${pids[@]}" 2>/dev/null || true
  for k in "${pids[@]}"; do wait "$k" 2>/dev/null || true; done
  stop_server
  joins_verdict "forged requests from ever new addresses, $rate a second (two senders)" "$joined_mass" "$mass_tries"
  local reached
  reached=$(cat "$work/$label".attack* | sed -n 's/^flood connect | .* | rate \([0-9]*\)$/\1/p' | awk '{ r += $1 } END { print r + 0 }')
  if [ "$smoke" = 1 ]; then
    echo "  the senders reached $reached requests a second together (of $rate; reported in the smoke run)"
  else
    verdict "$(awk -v r="$reached" -v g="$rate" 'BEGIN { print (r >= 0.9 * g) ? 1 : 0 }')" \
      "  the senders reached $reached requests a second together (goal at least 90 % of $rate)"
  fi
}

new_cases() {
  local delay rate
  if [ "$smoke" = 1 ]; then
    late_acks_case 150 20
  else
    for delay in 0 20 150 250; do for rate in 5 20 200; do late_acks_case "$delay" "$rate"; done; done
  fi
  for rate in 20 100 1000; do
    [ "$smoke" = 1 ] && [ "$rate" != 1000 ] && continue
    attack_case "own$rate" "connect requests forged from the player's own address on ever new ports, $rate a second" \
      --kind connect --addresses 1 --from 127.0.0.1 --rate "$rate"
  done
  off_path_case "$tries"
  [ "$smoke" = 1 ] || far_at_once_case "the player 2 s away" 2000
  [ "$smoke" = 1 ] || far_at_once_case "the player 2.5 s away" 2500
  far_at_once_case "the player 3 s away" 3000
  far_at_once_case "the player 1.2 s away losing 20 % each way" 1200 --loss 20
  mass_case 40000
  [ "$smoke" = 1 ] || mass_case 110000
}

namespace=${KORRIN_SLOTS_NAMESPACE:-"that of the machine (no unshare, or no namespace could be made)"}
echo "network namespace: $namespace; 16 slots; processors: $(nproc)"
begun=$SECONDS
waiting=()
# The cases that wait for the join time run, in smoke mode, beside the others: each in a shell of
# its own (its own server and standard input), its lines kept for the end.
if [ "$smoke" = 1 ]; then
  for case in idle_case blind_case far_case; do
    (
      trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
            [ ${#client_pids[@]} -eq 0 ] || kill "${client_pids[@]}" 2>/dev/null || true' EXIT
      trap 'exit 1' TERM
      client_pids=() server_pid=""
      "$case"
    ) >"$work/$case.lines" 2>&1 &
    waiting+=($!)
    client_pids+=($!)
  done
fi
for rate in 20 1000; do
  attack_case "forged$rate" "forged requests from ever new addresses, $rate a second" \
    --kind connect --addresses 4096 --from 127.1.0.1 --rate "$rate"
done
attack_case reasking "16 addresses asking at once from new ports, 10 times a second" \
  --kind connect --addresses 16 --from 127.2.0.1 --at-once --rate 160
attack_case silent "24 ports of one address acknowledging and silent" --silent 24 --from 127.0.0.2
relayed_case relayed "forged requests, 20 a second, the player 100 ms away (a relay)" "--delay 100" -- \
  --kind connect --addresses 4096 --from 127.1.0.1 --rate 20
for rate in 20 1000; do second_case "$rate"; done
returning_case
for rate in 20 200; do
  attack_case "handshakes$rate" "forged handshakes from ever new identities, $rate a second" \
    --handshakes --from 127.4.0.1 --rate "$rate"
done
relayed_case slowhandshakes "forged handshakes, 20 a second, the player 100 ms away (a relay)" "--delay 100" -- \
  --handshakes --from 127.7.0.1 --rate 20
new_cases
if [ "$smoke" = 1 ]; then
  for pid in "${waiting[@]}"; do wait "$pid" || true; done
  cat "$work/idle_case.lines" "$work/far_case.lines" "$work/blind_case.lines"
else
  idle_case
  blind_case
  far_case
fi
blind_verdicts
verdicts_end
