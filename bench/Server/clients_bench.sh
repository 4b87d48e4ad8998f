#!/usr/bin/env bash
# The server with headless test clients (korrin_testclient) on the loopback address, on copies of
# the sample game.
# 1. Processor time per simulation step (30 a second) with 8, 32 and 64 ready CTLanT1 clients,
#    beside the same server with no client measured in the same run (the baseline): the ratio to
#    the baseline and the cost each client adds per step.
# 2. Processor time per step with 64 clients spawned as soldiers with their kits (half of each
#    team), all walking, turning and firing their rifles, beside the 64 joined idle clients of part 1
#    (goal: at most 2 times theirs).
# 3. Bytes per second one ready client receives at each of the six connection types (whole seconds
#    after it became ready), beside the type's ceiling (update rate x packet size).
# Usage: bench/Server/clients_bench.sh [--smoke] [build folder] [seconds]   (a release build
# measures best). --smoke (CI's smoke stage): one second each, 8 clients, 8 soldiers, one type.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
sizes=(8 32 64) soldiers=64 types=(0 1 2 3 4 5)
if [ "$smoke" = 1 ]; then seconds=1 sizes=(8) soldiers=8 types=(5); fi
server="$build/src/Server/korrinsrv"
client="$build/tests/tools/testclient/korrin_testclient"
for f in "$server" "$client"; do
  [ -x "$f" ] || { echo "build it first (targets korrinsrv, korrin_testclient): $f is missing" >&2; exit 2; }
done
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
level_check=305419896
# A port the system picks as free, for each server, so that runs side by side do not meet.
free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cpu_seconds() {  # user + system time of a live process, in seconds
  awk -v t="$ticks" '{ split($0, a, ") "); split(a[2], f, " "); printf "%.3f", (f[12] + f[13]) / t }' "/proc/$1/stat"
}

# run <label> <clients> <type> [spawned]: a server on its own copy of the sample with that many
# clients; writes the server's processor seconds over the measured time (once all are ready, or
# with `spawned` once all walk and fire as soldiers) to <label>.cpu and the clients' report to
# <label>.clients.
run() {
  local label=$1 clients=$2 type=$3 spawned=${4:-} dir="$work/$1"
  port=$(free_port)
  cp -r "$root/sample" "$dir"
  local settings="$dir/mods/KORRIN/Settings/ServerSettings.con"
  sed -i "s/^game.setServerPort .*/game.setServerPort $port/" "$settings"
  printf '\ngame.setServerIP 127.0.0.1\ngame.serverMaxPlayers 64\n' >>"$settings"
  [ -n "$spawned" ] && printf 'game.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n' >>"$settings"
  mkfifo "$dir/stdin"
  (cd "$dir" && exec "$server" <"$dir/stdin" >"$dir/out" 2>&1) &
  server_pid=$!
  exec 9>"$dir/stdin"
  local waited=0
  until grep -q "STREAM_LOG: Level:" "$dir/out" 2>/dev/null || [ $waited -ge 600 ]; do sleep 0.1; waited=$((waited + 1)); done
  local client_pids=()
  if [ "$clients" -gt 0 ] && [ -z "$spawned" ]; then
    "$client" --port "$port" --clients "$clients" --type "$type" --levelcheck "$level_check" \
      --seconds $((seconds + 2)) >"$work/$label.clients" 2>&1 &
    client_pids+=($!)
    waited=0
    until [ "$(grep -c 'connection ready' "$dir/out" || true)" -ge "$clients" ] || [ $waited -ge 120 ]; do
      sleep 1; waited=$((waited + 1))
    done
  elif [ "$clients" -gt 0 ]; then
    echo "game.setMinNrOfPlayers 0" >&9
    # Each half is one team in its base's spawn group; every soldier walks forward turning slowly
    # with fire held for longer than the measurement lasts.
    local half=$((clients / 2)) hold=$((seconds + 60)) team
    for team in 1 2; do
      local requests=() k
      for ((k = 0; k < half; ++k)); do
        requests+=(--send "$k:wait-alive:own" --send "$k:input:c_PIThrottle=1,c_PIFire=1,c_PIMouseLookX=0.05:$hold")
      done
      "$client" --port "$port" --clients "$half" --type "$type" --levelcheck "$level_check" --team "$team" \
        --name "Team${team}_" --spawn-group "$team" --kit 1 --seconds "$hold" "${requests[@]}" \
        >"$work/$label.team$team.clients" 2>&1 &
      client_pids+=($!)
    done
    waited=0
    until [ "$(grep -c 'STREAM_DEBUG: entervehicle [NS][a-z]*Uniform' "$dir/out" || true)" -ge "$clients" ] ||
      [ $waited -ge 180 ]; do
      sleep 1; waited=$((waited + 1))
    done
  fi
  sleep 1
  local before after
  before=$(cpu_seconds "$server_pid")
  sleep "$seconds"
  after=$(cpu_seconds "$server_pid")
  if [ -n "$spawned" ]; then
    grep -c 'STREAM_DEBUG: entervehicle [NS][a-z]*Uniform' "$dir/out" >"$work/$label.spawned" || true
    kill "${client_pids[@]}" 2>/dev/null || true
  fi
  for pid in "${client_pids[@]}"; do wait "$pid" || true; done
  [ -n "$spawned" ] && { cat "$work/$label".team*.clients >"$work/$label.clients" 2>/dev/null || true; }
  echo "debugabort" >&9 || true
  exec 9>&-
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
  awk -v b="$before" -v a="$after" 'BEGIN { printf "%.3f", a - b }' >"$work/$label.cpu"
}

steps=$((30 * seconds))
echo "seconds measured: $seconds ($steps simulation steps at 30 a second)"
run none 0 5
base=$(cat "$work/none.cpu")
awk -v c="$base" -v s="$steps" 'BEGIN { printf "baseline, no client:    %8.1f us per step\n", c / s * 1e6 }'
for n in "${sizes[@]}"; do
  run "clients$n" "$n" 5
  ready=$(grep -c '| ready yes |' "$work/clients$n.clients" || true)
  [ "$ready" -eq "$n" ] || { echo "only $ready of $n clients became ready: nothing measured" >&2; exit 1; }
  awk -v c="$(cat "$work/clients$n.cpu")" -v b="$base" -v s="$steps" -v n="$n" -v r="$ready" 'BEGIN {
    printf "%2d clients (%2d ready):  %8.1f us per step   ratio to baseline: %6.2f   %.1f us per client and step\n",
           n, r, c / s * 1e6, (b > 0 ? c / b : 0), (c - b) / s / n * 1e6 }'
done
run "spawned$soldiers" "$soldiers" 5 spawned
[ "$(cat "$work/spawned$soldiers.spawned")" -eq "$soldiers" ] ||
  { echo "only $(cat "$work/spawned$soldiers.spawned") of $soldiers soldiers spawned: nothing measured" >&2; exit 1; }
awk -v c="$(cat "$work/spawned$soldiers.cpu")" -v b="$(cat "$work/clients$soldiers.cpu")" -v s="$steps" -v k="$soldiers" \
  -v n="$(cat "$work/spawned$soldiers.spawned")" -v r="$(grep -c '| disconnect none |' "$work/spawned$soldiers.clients" || true)" 'BEGIN {
  printf "%d clients walking and firing (%2d soldiers spawned, %2d stayed): %8.1f us per step   ratio to %d idle clients: %6.2f (goal: at most 2)\n",
         k, n, r, c / s * 1e6, k, (b > 0 ? c / b : 0) }'
rates=(4 4 10 20 20 20)
sizes=(260 260 350 400 512 640)
names=(CTConnecting CTModem28Kbps CTModem56Kbps CTCable128Kbps CTCable256Kbps CTLanT1)
for t in "${types[@]}"; do
  run "type$t" 1 "$t"
  # The whole seconds after the one the client became ready in, but the last (cut by its end).
  line=$(grep '^client ' "$work/type$t.clients" | head -1)
  ready=$(sed -n 's/.*| readyat \([-0-9.]*\) |.*/\1/p' <<<"$line")
  per=$(sed -n 's/.*| seconds \([0-9/ ]*\).*/\1/p' <<<"$line")
  awk -v ready="${ready:--1}" -v per="$per" -v r="${rates[$t]}" -v z="${sizes[$t]}" -v name="${names[$t]}" 'BEGIN {
    n = split(per, s, " "); total = 0; counted = 0
    for (i = int(ready) + 2; i < n; ++i) { split(s[i], f, "/"); total += f[3]; ++counted }
    bytes = counted > 0 ? total / counted : 0
    printf "%-15s %7.0f bytes/s received   ceiling %5d   ratio to ceiling: %.2f   (%d seconds)\n",
           name, bytes, r * z, bytes / (r * z), counted }'
done
