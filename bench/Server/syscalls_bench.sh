#!/usr/bin/env bash
# System calls a frame of the real server with playing clients: the server on a copy of the sample
# game with 64 headless test clients spawned as soldiers, all walking, turning and firing, traced
# with strace for some seconds once all of them play. A frame begins with the look at standard
# input (a select on descriptor 0 that does not wait), so the trace's frames are counted by it.
# Prints the calls a frame beside the goal (at most 6: one wait, one batched receive and one
# batched send, the look at standard input, the frame's output in one write, the pause's sleep),
# each kind's share, the failing calls and the clock reads that left the vDSO; beside them, the
# same server without clients in the same run (what a frame costs at least).
# The figures are reported, not judged: the exit status is 0 once everything was measured, and
# where strace is missing the script says so and measures nothing.
# Usage: bench/Server/syscalls_bench.sh [--smoke] [build folder] [seconds]   (a release build
# measures best). --smoke (CI's smoke stage): one second, 8 soldiers.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-5}
soldiers=64
if [ "$smoke" = 1 ]; then seconds=1 soldiers=8; fi
server="$build/src/Server/korrinsrv"
client="$build/tests/tools/testclient/korrin_testclient"
for f in "$server" "$client"; do
  [ -x "$f" ] || { echo "build it first (targets korrinsrv, korrin_testclient): $f is missing" >&2; exit 2; }
done
if ! command -v strace >/dev/null 2>&1; then
  echo "strace is not installed (tools/install-deps.sh test installs it): no system call measured"
  exit 0
fi
. "$root/bench/Server/play_server.sh"
scratch_and_cleanup

# trace <label> <clients>: the server with that many soldiers (none: the server alone), traced for
# the measured seconds into <label>.trace.
trace() {
  local label=$1 clients=$2 dir="$work/$1"
  start_server "$dir" spawned
  client_pids=()
  if [ "$clients" -gt 0 ]; then
    spawn_soldiers "$dir" "$clients" 5 $((seconds + 60)) "$work/$label"
    [ "$(soldiers_spawned "$dir")" -ge "$clients" ] ||
      { echo "only $(soldiers_spawned "$dir") of $clients soldiers spawned: nothing measured" >&2; exit 1; }
  fi
  sleep 1
  # strace stops at the signal, detaching from the server, which goes on.
  timeout -s INT "$seconds" strace -f -qq -o "$work/$label.trace" -p "$server_pid" || true
  [ ${#client_pids[@]} -eq 0 ] || kill "${client_pids[@]}" 2>/dev/null || true
  for pid in "${client_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  client_pids=()
  [ "$clients" -eq 0 ] || soldiers_alive_through "$clients" "$work/$label".team*.clients >"$work/$label.alive"
  stop_server
}

# report <label> <title>: the trace's frames, its calls a frame, each kind's share and the failures.
report() {
  awk -v title="$2" -v goal="${3:-}" '
    { name = $2; sub(/\(.*/, "", name) }
    name == "" || $2 == "<..." || $2 ~ /^(\+\+\+|---)/ { next }
    { ++calls; ++kinds[name] }
    name == "pselect6" && $0 ~ /pselect6\(1, \[0\], NULL, NULL, \{tv_sec=0, tv_nsec=0\}/ { ++frames }
    / = -1 / { ++failed; ++failedKinds[name] }
    name ~ /^clock_/ || name == "gettimeofday" || name == "time" { ++clocks }
    END {
      if (frames == 0) { printf "%-26s no frame traced\n", title; exit }
      printf "%-26s %6.2f system calls a frame%s (%d frames, %d calls; %d failed, %d clock reads outside the vDSO)\n",
             title, calls / frames, goal, frames, calls, failed, clocks
      for (k in kinds)
        printf "    %-14s %6.2f a frame%s\n", k, kinds[k] / frames,
               (k in failedKinds ? sprintf(", %d failed", failedKinds[k]) : "")
    }' "$work/$1.trace"
}

echo "seconds traced: $seconds; processors: $(nproc)"
trace none 0
trace "playing$soldiers" "$soldiers"
report none "no client"
report "playing$soldiers" "$soldiers clients playing" ", goal at most 6"
echo "  soldiers alive through the trace: $(cat "$work/playing$soldiers.alive") of $soldiers"
