# What the scripted benchmarks that attack the handshake share (slots_bench.sh, handshake_bench.sh),
# sourced after play_server.sh, need_programs and scratch_and_cleanup: a private network namespace,
# the verdicts kept for the exit status, the player's tries, the attacks in the background, the
# relays, and what the reports and the server say. The sourcing script sets `tries` (a player's
# tries in turn) and `attack_bound` (the seconds an attack beside the tries goes on at most).

# private_namespace <variable> "$0" "$@": runs the script again in a private network namespace of
# its own (its loopback brought up; as an ordinary user in a user namespace of its own too, whose
# root has CAP_NET_RAW there), with the variable naming it; returns where none can be made (or the
# variable is set: it runs in one).
private_namespace() {
  local variable=$1
  shift
  [ -z "${!variable:-}" ] && command -v unshare >/dev/null && command -v ip >/dev/null || return 0
  if [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
    exec env "$variable=private" unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
  elif unshare -rn true 2>/dev/null; then
    exec env "$variable=private (in a user namespace)" unshare -rn sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
  fi
}

# verdict <met: 1 or 0> <line>: the line, marked when its figure missed the goal; each verdict is
# kept in $work/verdicts for the exit status.
verdict() {
  if [ "$1" = 1 ]; then
    echo "$2"
    echo ok >>"$work/verdicts"
  else
    echo "$2   MISSED"
    echo missed >>"$work/verdicts"
  fi
}
# joins_verdict <what> <joined> <tries>: "<what>: joined J of T tries (goal T of T)".
joins_verdict() {
  local goal=$3
  [ "${KORRIN_BENCH_IMPOSSIBLE_GOALS:-0}" = 0 ] || goal=$(($3 + 1))
  verdict "$([ "$2" -ge "$goal" ] && echo 1 || echo 0)" "$1: joined $2 of $3 tries (goal $goal of $3)"
}
# verdicts_end: the count of the figures judged and missed, and the exit status 1 when one missed.
verdicts_end() {
  local missed
  missed=$(grep -c missed "$work/verdicts" 2>/dev/null || true)
  echo "$(grep -c . "$work/verdicts" 2>/dev/null || echo 0) figures judged, $missed missed their goals; $((SECONDS - begun)) s"
  [ "$missed" = 0 ] || exit 1
}

# try_join <report> <port> [client options...]: one try of the player; whether it became ready.
try_join() {
  local report=$1 at=$2
  shift 2
  "$client" --port "$at" --levelcheck 305419896 --seconds 0 --connect-seconds 4 "$@" >"$report" 2>&1 || true
  grep -q '| ready yes |' "$report"
}

# tries_of <label> <port> [client options...]: the player's tries at the port, one after another;
# sets `joined`.
tries_of() {
  local label=$1 at=$2 try
  shift 2
  joined=0
  for ((try = 0; try < tries; ++try)); do
    if try_join "$work/$label.join$try" "$at" --name "Join$try" "$@"; then joined=$((joined + 1)); fi
  done
  return 0
}

# background <korrin_flood options...>: the attack, its report in $attack_report; sets `attack_pid`.
background() {
  "$flood" --port "$port" "$@" >"$attack_report" 2>&1 &
  attack_pid=$!
  client_pids+=("$attack_pid")
}
# Ends the attack (SIGTERM; forgers report as they end) and waits for it.
end_attack() {
  kill "$attack_pid" 2>/dev/null || true
  wait "$attack_pid" 2>/dev/null || true
}

# relay_port_of <relay report>: the port the relay listens on, once it says so (or empty after 5 s).
relay_port_of() {
  local waited=0 at=""
  until [ -n "$at" ] || [ $waited -ge 50 ]; do
    sleep 0.1
    waited=$((waited + 1))
    at=$(sed -n 's/^relay | port \([0-9]*\)$/\1/p' "$1")
  done
  echo "$at"
}
# relay_for <label> <relay options...>: a relay of its own in the background, its report in
# $work/<label>.relay; sets `relay_at` (its port, empty when it said none).
relay_for() {
  local label=$1
  shift
  "$flood" --port "$port" --seconds "$attack_bound" --relay "$@" >"$work/$label.relay" 2>&1 &
  client_pids+=("$!")
  relay_at=$(relay_port_of "$work/$label.relay")
}

# field_of <name> <report>: the number after "| <name> " in korrin_flood's report.
field_of() { sed -n "s/.* | $1 \([0-9.]*\).*/\1/p" "$2" | head -n 1; }

# ready_count <folder>: the clients the server of <folder> made ready so far.
ready_count() { grep -c 'connection ready' "$1/out" || true; }
# wait_ready <folder> <count>: until that many are ready (at most 10 s).
wait_ready() {
  local waited=0
  until [ "$(ready_count "$1")" -ge "$2" ] || [ $waited -ge 100 ]; do sleep 0.1; waited=$((waited + 1)); done
}

# player_port <pid>: the port of the process's UDP socket, bound to 127.0.0.1 or to any address
# (this namespace's table).
player_port() {
  local fd inode hex
  for fd in /proc/"$1"/fd/*; do
    inode=$(readlink "$fd" 2>/dev/null | sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p')
    [ -n "$inode" ] || continue
    hex=$(awk -v i="$inode" '$10 == i && $2 ~ /^(0100007F|00000000):/ { split($2, l, ":"); print l[2] }' /proc/net/udp)
    if [ -n "$hex" ]; then
      echo $((16#$hex))
      return 0
    fi
  done
}
