#!/usr/bin/env bash
# Whether a player still gets a slot while others try to hold them, on the real server (its own
# copy of the sample game with its 16 slots, on the loopback address), beside the goals. During
# each attack (korrin_flood, tests/tools/flood) a game client from 127.0.0.1 joins five times in
# turn, each try giving up after 4 seconds of connecting (korrin_testclient --connect-seconds 4;
# goal: 5 of 5 ready):
# 1. connect requests from ever new addresses (127.1.x.y, 4,096 of them in turn, each request from
#    a port of its own) that never acknowledge their accepts, as anyone can forge them: 20 and
#    1,000 a second;
# 2. 16 addresses (127.2.0.x) asking at once from new ports, ten times a second;
# 3. 24 ports of one address (127.0.0.2) that ask once a second, acknowledge every accept and send
#    nothing more;
# 4. 16 ports of one address (127.0.0.2) that join the transport and answer its pings but never
#    answer the game; beside it, the longest any of them held its slot (goal: the join time, 5 s,
#    and a few frames: at most 5.1 s);
# 5. forged requests at 20 a second while the player's datagrams pass a relay that holds each one
#    50 ms each way: its acknowledgement reaches the server 100 ms after the accept left.
# The attackers' addresses are loopback addresses; as root the script runs in a private network
# namespace of its own (its loopback brought up), so that nothing else on the machine meets them.
# The figures are reported, not judged: the exit status is 0 once everything was measured.
# Usage: bench/Server/slots_bench.sh [--smoke] [build folder]   (a release build measures best).
# --smoke (CI's smoke stage): one try in each attack, each attack 8 seconds.
set -euo pipefail
if [ -z "${KORRIN_SLOTS_NAMESPACE:-}" ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null &&
  command -v ip >/dev/null && unshare -n true 2>/dev/null; then
  exec env KORRIN_SLOTS_NAMESPACE=private unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
tries=5 attack_seconds=20
if [ "$smoke" = 1 ]; then tries=1 attack_seconds=8; fi
. "$root/bench/Server/play_server.sh"
need_programs "$build" korrinsrv korrin_testclient korrin_flood
scratch_and_cleanup
max_players=16

# tries_of <label> <port>: the player's tries at the port, one after another; sets `joined`.
tries_of() {
  local label=$1 at=$2 try
  joined=0
  for ((try = 0; try < tries; ++try)); do
    "$client" --port "$at" --levelcheck 305419896 --name "Join$try" --seconds 0 --connect-seconds 4 \
      >"$work/$label.join$try" 2>&1 || true
    grep -q '| ready yes |' "$work/$label.join$try" && joined=$((joined + 1))
  done
  return 0
}

# attack_case <label> <what> <korrin_flood options...>: a server, the attack beside the player's
# tries (it starts two seconds before them: its ports have asked twice), and one line; the attack's
# report is in $work/<label>.attack.
attack_case() {
  local label=$1 what=$2
  shift 2
  start_server "$work/$label"
  "$flood" --port "$port" --seconds "$attack_seconds" "$@" >"$work/$label.attack" 2>&1 &
  local attack_pid=$!
  client_pids+=("$attack_pid")
  sleep 2
  tries_of "$label" "$port"
  wait "$attack_pid" || true
  stop_server
  echo "$what: joined $joined of $tries tries (goal $tries of $tries)"
}

namespace=${KORRIN_SLOTS_NAMESPACE:-"that of the machine (not root, or no unshare)"}
echo "network namespace: $namespace; 16 slots; processors: $(nproc)"
for rate in 20 1000; do
  attack_case "forged$rate" "forged requests from ever new addresses, $rate a second" \
    --kind connect --addresses 4096 --from 127.1.0.1 --rate "$rate"
done
attack_case reasking "16 addresses asking at once from new ports, 10 times a second" \
  --kind connect --addresses 16 --from 127.2.0.1 --at-once --rate 160
attack_case silent "24 ports of one address acknowledging and silent" --silent 24 --from 127.0.0.2
sed -n 's/^silent | /  the silent ports: /p' "$work/silent.attack"
attack_case idle "16 ports of one address answering pings, never joining" --idle 16 --from 127.0.0.2
held=$(sed -n 's/^idle | .* | held most \([0-9.]*\).*/\1/p' "$work/idle.attack")
closed=$(sed -n 's/^idle | .* | closed \([0-9]*\) .*/\1/p' "$work/idle.attack")
echo "  the idle peers: ${closed:-0} closed, the longest held its slot ${held:-?} s (goal at most 5.1: the join time and a few frames)"

# The player through the relay: its datagrams 50 ms late each way.
start_server "$work/relayed"
"$flood" --port "$port" --seconds "$attack_seconds" --kind connect --addresses 4096 --from 127.1.0.1 --rate 20 \
  >"$work/relayed.attack" 2>&1 &
attack_pid=$!
"$flood" --port "$port" --seconds "$attack_seconds" --relay --delay 100 >"$work/relay.out" 2>&1 &
relay_pid=$!
client_pids+=("$attack_pid" "$relay_pid")
relay_port="" waited=0
until [ -n "$relay_port" ] || [ $waited -ge 50 ]; do
  sleep 0.1
  waited=$((waited + 1))
  relay_port=$(sed -n 's/^relay | port \([0-9]*\)$/\1/p' "$work/relay.out")
done
sleep 2
tries_of relayed "${relay_port:-0}"
wait "$attack_pid" || true
wait "$relay_pid" || true
stop_server
echo "forged requests, 20 a second, the player 100 ms away (a relay): joined $joined of $tries tries (goal $tries of $tries)"
