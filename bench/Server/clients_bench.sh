#!/usr/bin/env bash
# The server with headless test clients (korrin_testclient) on the loopback address, on copies of
# the sample game.
# 1. Processor time per simulation step (30 a second) with 0, 8, 32 and 64 ready CTLanT1 clients
#    and with 64 clients spawned as soldiers with their kits (half of each team), all walking,
#    turning and firing their rifles, twice: the real program in its own process on the real clock,
#    and the same server driven in-process on a manual clock by korrin_soak (no datagram dropped),
#    where no time is spent waiting. Each figure in microseconds per step and per client (the cost
#    above the same server without clients, divided by the clients), beside its goal:
#    - an idle client costs at most 15 us per step;
#    - the real process costs at most 1.2 times korrin_soak run with a real-time pause of 25 ms after
#      each frame (--pause-ms 25: the program's frames start after such a pause, on caches other
#      programs used meanwhile), for 64 idle and 64 playing clients;
#    - 64 playing clients cost at most 6% of one core, shown beside the share of a core the server
#      without clients takes on the same machine; their cost over 64 idle ones is printed with no
#      goal of its own (the instructions a step of both have theirs in instructions_bench.sh, whose
#      counts stand about 5.5 to 1);
#    - replication costs at most 10 us per sent datagram: korrin_soak's sending passes' processor
#      time over the datagrams they sent, with the 64 playing clients and frames back to back; with
#      the real pause of 25 ms after each it is printed with no goal (the pause leaves the caches to
#      the host's other work, which no code of the server holds off; instructions_bench.sh judges
#      the sending passes' instructions a datagram instead).
#    The soldiers' shots hit but hurt no one (start_server, korrin_soak --play): every one of them
#    plays through the measured windows, and the figures say how many were alive through them.
#    Each real case also gives how often a second the server's waits slept (its voluntary context
#    switches): the wakes its frames cost. The 64 idle clients run once more spread over 32
#    korrin_testclient processes (two each, their datagrams no longer in one burst): at most 1.15
#    times the server's cost with them in one process, and at most 640 wakes a second: the pause
#    wakes only for what the transport answers at once (connect, ping and server-info requests),
#    gathering 2 ms after a read that came close on another, and leaves the clients' game data to
#    the frame's read, so a frame (its 25 ms pause and more) wakes at most 16 times; a pause that
#    spun or woke for each datagram would wake more.
# 2. Bytes per second one ready client receives at each of the six connection types (whole seconds
#    after it became ready), beside the type's ceiling (update rate x packet size).
# The figures are reported, not judged: the exit status is 0 once everything was measured.
# Each real case is measured over three windows of that many seconds in a row, and the window of
# the median processor time gives its figures: on a machine others load, one window can fall on
# their busiest seconds. The playing case also gives the test clients' own share of a core; it and
# the spread case give their windows too, lowest, median and highest.
# Usage: bench/Server/clients_bench.sh [--smoke] [build folder] [seconds]   (a release build
# measures best). --smoke (CI's smoke stage): one window of one second each, 8 clients, 8
# soldiers, one type.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
sizes=(8 32 64) soldiers=64 types=(0 1 2 3 4 5) windows=3
if [ "$smoke" = 1 ]; then seconds=1 sizes=(8) soldiers=8 types=(5) windows=1; fi
server="$build/src/Server/korrinsrv"
client="$build/tests/tools/testclient/korrin_testclient"
soak="$build/bench/Server/korrin_soak"
for f in "$server" "$client" "$soak"; do
  [ -x "$f" ] || { echo "build it first (targets korrinsrv, korrin_testclient, korrin_soak): $f is missing" >&2; exit 2; }
done
work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$root/bench/Server/play_server.sh"

# run <label> <clients> <type> [spawned] [processes]: a server on its own copy of the sample with
# that many clients (idle ones spread over that many client processes); writes the server's
# processor seconds over the measured window (once all are ready, or with `spawned` once all walk
# and fire as soldiers; the median of the windows) to <label>.cpu, its voluntary context switches
# (its waits that slept) over that window to <label>.sleeps, the client processes' own processor
# seconds over it to <label>.clientcpu and the clients' report to <label>.clients.
run() {
  local label=$1 clients=$2 type=$3 spawned=${4:-} processes=${5:-1} dir="$work/$1"
  start_server "$dir" "$spawned"
  client_pids=()
  if [ "$clients" -gt 0 ] && [ -z "$spawned" ]; then
    idle_clients "$dir" "$clients" "$work/$label.clients" 120 --processes "$processes" --type "$type" \
      --seconds $((seconds * windows + 2))
  elif [ "$clients" -gt 0 ]; then
    spawn_soldiers "$dir" "$clients" "$type" $((seconds * windows + 60)) "$work/$label"
  fi
  sleep 1
  local before after sleeps_before sleeps_after clients_before clients_after w
  : >"$work/$label.windows"
  for ((w = 0; w < windows; ++w)); do
    before=$(cpu_seconds "$server_pid")
    sleeps_before=$(voluntary_switches "$server_pid")
    clients_before=$(clients_cpu)
    sleep "$seconds"
    after=$(cpu_seconds "$server_pid")
    sleeps_after=$(voluntary_switches "$server_pid")
    clients_after=$(clients_cpu)
    awk -v b="$before" -v a="$after" -v s=$((sleeps_after - sleeps_before)) -v cb="$clients_before" \
        -v ca="$clients_after" 'BEGIN { printf "%.3f %d %.3f\n", a - b, s, ca - cb }' >>"$work/$label.windows"
  done
  # The window of the median processor time.
  sort -n -k1,1 "$work/$label.windows" | awk -v m=$(((windows + 1) / 2)) 'NR == m' >"$work/$label.median"
  read -r cpu sleeps clientcpu <"$work/$label.median"
  echo "$sleeps" >"$work/$label.sleeps"
  echo "$clientcpu" >"$work/$label.clientcpu"
  if [ -n "$spawned" ]; then
    soldiers_spawned "$dir" >"$work/$label.spawned"
    kill "${client_pids[@]}" 2>/dev/null || true
  fi
  for pid in "${client_pids[@]}"; do wait "$pid" || true; done
  if [ -n "$spawned" ]; then
    cat "$work/$label".team*.clients >"$work/$label.clients" 2>/dev/null || true
    soldiers_alive_through "$clients" "$work/$label.clients" >"$work/$label.alive"
    soldiers_spawned "$dir" >"$work/$label.spawnedEnd"
  fi
  stop_server
  echo "$cpu" >"$work/$label.cpu"
}
# The client processes' processor seconds so far (those of `client_pids` that still run).
clients_cpu() {
  local total=0 pid
  for pid in "${client_pids[@]}"; do
    # One that ended meanwhile adds nothing.
    total=$(awk -v t="$total" -v c="$(cpu_seconds "$pid" 2>/dev/null)" 'BEGIN { print t + c }')
  done
  echo "$total"
}

# soak <label> <clients> [--play]: the same server on korrin_soak's manual clock for the same
# simulated time; writes its processor microseconds per step to <label>.soak. With the variable
# `paused` set, the run sleeps 25 ms of real time after each frame and writes <label>.paused.
soak() {
  local label=$1 clients=$2 out=soak; shift 2
  local pause=()
  [ -n "${paused:-}" ] && { pause=(--pause-ms 25); out=paused; }
  "$soak" --clients "$clients" --seconds "$seconds" --drop 0 --sample "$root/sample" "${pause[@]}" "$@" \
    >"$work/$label.$out.out" 2>&1 ||
    { echo "korrin_soak with $clients clients $*: nothing measured" >&2; tail -n 20 "$work/$label.$out.out" >&2; exit 1; }
  sed -n 's/^  server: .* simulation steps, \([0-9.e+-]*\) us processor time per step.*/\1/p' "$work/$label.$out.out" >"$work/$label.$out"
  [ -s "$work/$label.$out" ] || { echo "korrin_soak with $clients clients: no figure in its report" >&2; exit 1; }
  # The sending passes' processor time over the datagrams they sent.
  sed -n 's/^  send pass: \([0-9.e+-]*\) us processor time per datagram.*/\1/p' "$work/$label.$out.out" >"$work/$label.$out.send"
  [ -s "$work/$label.$out.send" ] || { echo "korrin_soak with $clients clients: no send pass figure" >&2; exit 1; }
  # Playing: the soldiers alive through the stay.
  sed -n 's/.* soldiers alive through the stay: \([0-9]*\) of .*/\1/p' "$work/$label.$out.out" >"$work/$label.$out.alive"
}

steps=$((30 * seconds))
echo "seconds measured: $seconds a window, the median of $windows ($steps simulation steps at 30 a second); processors: $(nproc)"
run none 0 5
soak none 0
for n in "${sizes[@]}"; do
  run "clients$n" "$n" 5
  ready=$(grep -c '| ready yes |' "$work/clients$n.clients" || true)
  [ "$ready" -eq "$n" ] || { echo "only $ready of $n clients became ready: nothing measured" >&2; exit 1; }
  soak "clients$n" "$n"
done
run "spawned$soldiers" "$soldiers" 5 spawned
[ "$(cat "$work/spawned$soldiers.spawned")" -eq "$soldiers" ] ||
  { echo "only $(cat "$work/spawned$soldiers.spawned") of $soldiers soldiers spawned: nothing measured" >&2; exit 1; }
soak "spawned$soldiers" "$soldiers" --play
idle=${sizes[${#sizes[@]}-1]}
spread=$((idle / 2))
run "spread$idle" "$idle" 5 "" "$spread"
ready=$(grep -c '| ready yes |' "$work/spread$idle.clients" || true)
[ "$ready" -eq "$idle" ] || { echo "only $ready of $idle clients over $spread processes became ready: nothing measured" >&2; exit 1; }
paused=1 soak "clients$idle" "$idle"
paused=1 soak "spawned$soldiers" "$soldiers" --play

# A case's windows, lowest first: <label> <scale> <format> gives each window's processor seconds
# times the scale in the format, joined by " / ".
windows_of() {
  sort -n -k1,1 "$work/$1.windows" | awk -v k="$2" -v f="$3" '{ printf "%s" f, (NR > 1 ? " / " : ""), $1 * k }'
}

# One line per case: the real process's microseconds per step (its processor seconds over the
# measured steps), the manual clock's, each per client above the case without clients, the ratio,
# and how often a second the real process's waits slept (its voluntary context switches).
line() {  # line <label> <clients> <title>
  awk -v c="$(cat "$work/$1.cpu")" -v b="$(cat "$work/none.cpu")" -v m="$(cat "$work/$1.soak")" \
      -v mb="$(cat "$work/none.soak")" -v s="$steps" -v n="$2" -v title="$3" -v w="$(cat "$work/$1.sleeps")" \
      -v secs="$seconds" 'BEGIN {
    real = c / s * 1e6; base = b / s * 1e6
    if (n > 0)
      printf "%-26s real %8.1f us/step %6.1f us/client   manual clock %8.1f us/step %6.1f us/client   real/manual %5.2f   sleeps %6.0f/s\n",
             title, real, (real - base) / n, m, (m - mb) / n, (m > 0 ? real / m : 0), w / secs
    else
      printf "%-26s real %8.1f us/step %17s   manual clock %8.1f us/step %17s   real/manual %5.2f   sleeps %6.0f/s\n",
             title, real, "", m, "", (m > 0 ? real / m : 0), w / secs }'
}
line none 0 "no client"
for n in "${sizes[@]}"; do line "clients$n" "$n" "$n idle clients"; done
line "spawned$soldiers" "$soldiers" "$soldiers clients playing"
awk -v s="$steps" -v secs="$seconds" -v n="$idle" -v k="$soldiers" \
    -v idle="$(cat "$work/clients$idle.cpu")" -v play="$(cat "$work/spawned$soldiers.cpu")" -v none="$(cat "$work/none.cpu")" \
    -v midle="$(cat "$work/clients$idle.soak")" -v mplay="$(cat "$work/spawned$soldiers.soak")" -v mnone="$(cat "$work/none.soak")" \
    -v pidle="$(cat "$work/clients$idle.paused")" -v pplay="$(cat "$work/spawned$soldiers.paused")" -v spread="$spread" \
    -v spreadcpu="$(cat "$work/spread$idle.cpu")" -v spreadsleeps="$(cat "$work/spread$idle.sleeps")" \
    -v idlesleeps="$(cat "$work/clients$idle.sleeps")" -v sendplay="$(cat "$work/spawned$soldiers.soak.send")" \
    -v sendpaused="$(cat "$work/spawned$soldiers.paused.send")" -v alive="$(cat "$work/spawned$soldiers.alive")" \
    -v spawnsend="$(cat "$work/spawned$soldiers.spawnedEnd")" -v malive="$(cat "$work/spawned$soldiers.soak.alive")" \
    -v palive="$(cat "$work/spawned$soldiers.paused.alive")" \
    -v playclients="$(cat "$work/spawned$soldiers.clientcpu")" \
    -v playwindows="$(windows_of "spawned$soldiers" "$(awk -v s="$seconds" 'BEGIN { print 100 / s }')" %.1f)" \
    -v spreadwindows="$(windows_of "spread$idle" "$(awk -v s="$steps" 'BEGIN { print 1e6 / s }')" %.0f)" \
    -v idlewindows="$(windows_of "clients$idle" "$(awk -v s="$steps" 'BEGIN { print 1e6 / s }')" %.0f)" 'BEGIN {
  printf "goals (real process first, the manual clock in brackets):\n"
  printf "  an idle client: %.1f us per step (%.1f), goal at most 15\n", (idle - none) / s / n * 1e6, (midle - mnone) / n
  printf "  %d idle clients, real / manual clock with 25 ms real pauses: %.2f (%.0f / %.0f us a step), goal at most 1.2\n",
         n, (pidle > 0 ? idle / s * 1e6 / pidle : 0), idle / s * 1e6, pidle
  printf "  %d playing clients, real / manual clock with 25 ms real pauses: %.2f (%.0f / %.0f us a step), goal at most 1.2\n",
         k, (pplay > 0 ? play / s * 1e6 / pplay : 0), play / s * 1e6, pplay
  printf "  %d idle clients over %d processes / in one: %.2f (%.0f / %.0f us a step), goal at most 1.15;\n",
         n, spread, (idle > 0 ? spreadcpu / idle : 0), spreadcpu / s * 1e6, idle / s * 1e6
  printf "    the windows over %d processes: %s us a step (lowest / median / highest); in one: %s\n",
         spread, spreadwindows, idlewindows
  printf "    their wakes %.0f a second (in one process %.0f), goal at most 640 (16 a frame, a frame at least its 25 ms pause)\n",
         spreadsleeps / secs, idlesleeps / secs
  printf "  %d playing clients / %d idle ones: %.2f (%.2f), no goal of its own\n", k, n, (idle > 0 ? play / idle : 0),
         (midle > 0 ? mplay / midle : 0)
  printf "  %d playing clients: %.1f%% of one core (%.1f%%), goal at most 6%%; the server without clients: %.2f%% (%.2f%%)\n",
         k, play / secs * 100, mplay * 30 / 1e4, none / secs * 100, mnone * 30 / 1e4
  printf "    soldiers alive through the windows: %d of %d (%d spawns in all); on the manual clock %d of %d, with pauses %d of %d\n",
         alive, k, spawnsend, malive, k, palive, k
  printf "    the windows of the playing clients: %s%% of a core (lowest / median / highest); the test client processes themselves: %.1f%%\n",
         playwindows, playclients / secs * 100
  printf "  %d playing clients on the manual clock: replication %.1f us per sent datagram (the send pass), goal at most 10;\n",
         k, sendplay
  printf "    with the real pause of 25 ms after each frame: %.1f us, no goal\n", sendpaused }'
rates=(4 4 10 20 20 20)
sizes=(260 260 350 400 512 640)
names=(CTConnecting CTModem28Kbps CTModem56Kbps CTCable128Kbps CTCable256Kbps CTLanT1)
for t in "${types[@]}"; do
  windows=1 run "type$t" 1 "$t"  # the bytes of whole seconds: one window is enough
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
