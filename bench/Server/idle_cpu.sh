#!/usr/bin/env bash
# Idle CPU of the server: runs it on a copy of the sample game for some seconds with nothing to
# do, then reads the processor time it used from /proc and prints it with the frame-rate cap.
# Baseline in the same run: a process that sleeps for the same time (what "idle" costs at best).
# Also the server's write calls a second (its log is written once a frame at most).
# Usage: bench/Server/idle_cpu.sh [--smoke] [build folder] [seconds]
# --smoke (CI's smoke stage): one second.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=${1:-$root/build}
seconds=${2:-10}
[ "$smoke" = 0 ] || seconds=1
server="$build/src/Server/korrinsrv"
[ -x "$server" ] || { echo "build the server first: $server is missing" >&2; exit 2; }
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/sample/." "$work/"
# A game port the system picks as free, so that the run does not meet another server.
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
sed -i "s/^game.setServerPort .*/game.setServerPort $port/" "$work/mods/KORRIN/Settings/ServerSettings.con"

switches() {  # voluntary context switches of a live process: one per sleep of an idle frame
    awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"
}

writes() {  # write calls of a live process: standard output is written once a frame at most
    awk '/^syscw/ { print $2 }' "/proc/$1/io"
}

cpu_seconds() {  # user + system time of a live process, in seconds
    awk -v t="$ticks" '{ split($0, a, ") "); split(a[2], f, " "); printf "%.3f", (f[12] + f[13]) / t }' "/proc/$1/stat"
}

measure() {  # measure <label> <command...>: starts the command with an open, silent standard input
    local label=$1; shift
    local fifo="$work/stdin-$label"
    mkfifo "$fifo"
    (cd "$work" && exec "$@" <"$fifo" >"$work/$label.out" 2>&1) &
    local pid=$!
    exec 9>"$fifo"
    sleep 2  # start-up (the clock-rate measurement spins for half a second) is not idle time
    local before after s0 s1
    before=$(cpu_seconds "$pid"); s0=$(switches "$pid"); w0=$(writes "$pid")
    sleep "$seconds"
    after=$(cpu_seconds "$pid"); s1=$(switches "$pid"); w1=$(writes "$pid")
    echo $(( (s1 - s0) / seconds )) >"$work/$label.rate"
    echo $(( (w1 - w0) / seconds )) >"$work/$label.writes"
    echo "debugabort" >&9 || true
    exec 9>&-
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v b="$before" -v a="$after" -v s="$seconds" 'BEGIN { printf "%.3f", (a - b) / s * 100 }'
}

baseline=$(measure baseline sleep $((seconds + 5)))
server_load=$(measure server "$server")
echo "seconds measured:        $seconds"
echo "frame cap:               60 frames/s (pause 25 ms per frame)"
echo "baseline (sleep) CPU:    ${baseline} %"
echo "idle server CPU:         ${server_load} %"
echo "idle server sleeps/s:    $(cat "$work/server.rate") (one per frame: about 40 frames/s at the cap of 60)"
echo "idle server writes/s:    $(cat "$work/server.writes") (the log: one write a frame at most; baseline $(cat "$work/baseline.writes"))"
awk -v s="$server_load" -v b="$baseline" 'BEGIN { printf "server - baseline:       %.3f percentage points\n", s - b }'
