#!/usr/bin/env bash
# Start-up with a long ban list: the time from the start of the server on a copy of the sample game
# to its answer to the first standard-input line, with "Settings/banlist.con" holding N dotted
# addresses (default 10000), beside the same start with an empty list (the baseline) in the same
# run. Goal: at most 1.5 times the baseline.
# Usage: bench/Server/banlist_start.sh [--smoke] [build folder] [bans]
# --smoke (CI's smoke stage): 100 bans.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
bans=${2:-10000}
[ "$smoke" = 0 ] || bans=100
server="$build/src/Server/korrinsrv"
[ -x "$server" ] || { echo "build the server first: $server is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure <label> <bans>: seconds from the start to the answer of "game.listMaps".
measure() {
  local label=$1 count=$2 game="$work/$1"
  cp -r "$root/sample/." "$game/"
  # A free game port, so that the run does not meet another server on the sample's port.
  local port
  port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
  sed -i "s/^game.setServerPort .*/game.setServerPort $port/" "$game/mods/KORRIN/Settings/ServerSettings.con"
  awk -v n="$count" 'BEGIN { for (i = 0; i < n; i++)
    printf "admin.addAddressToBanList 10.%d.%d.%d\n", int(i / 65536) % 256, int(i / 256) % 256, i % 256 }' \
    >"$game/mods/KORRIN/Settings/banlist.con"
  local start end
  start=$(date +%s.%N)
  # The subshell becomes the server (exec), so that the pid is the server's own and the kill below
  # ends it: the end of its standard input does not.
  (cd "$game" && exec "$server" < <(printf 'game.listMaps\n') >"$work/$label.out" 2>&1) &
  local pid=$!
  until grep -q "Map:0 " "$work/$label.out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "$label: the server ended before answering" >&2; exit 1; }
    sleep 0.02
  done
  end=$(date +%s.%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local lines
  lines=$(wc -l <"$game/mods/KORRIN/Settings/banlist.con")
  [ "$lines" -eq "$count" ] || { echo "$label: the ban list holds $lines lines, not $count" >&2; exit 1; }
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

baseline=$(measure baseline 0)
banned=$(measure banned "$bans")
echo "start to first answer, no bans (baseline): ${baseline} s"
echo "start to first answer, $bans bans:        ${banned} s"
awk -v a="$banned" -v b="$baseline" 'BEGIN { printf "ratio to baseline: %.2f (goal: at most 1.5)\n", a / b }'
