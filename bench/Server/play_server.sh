# The server as the scripted benchmarks run it, sourced by them: on its own copy of the sample game
# on a port the system picks, its standard input a pipe the script holds open (descriptor 9), and
# optionally with soldiers played by headless test clients. The sourcing script sets `root` (the
# source folder), `server` and `client` (the programs) first, or has need_programs set them.

# need_programs <build folder> <target>...: `server`, `client` and `flood`, the build folder's
# korrinsrv, korrin_testclient and korrin_flood; exits with 2, naming it, when one of the targets
# the script needs is not built.
need_programs() {
  local build=$1 target path
  shift
  server="$build/src/Server/korrinsrv"
  client="$build/tests/tools/testclient/korrin_testclient"
  flood="$build/tests/tools/flood/korrin_flood"
  for target in "$@"; do
    case $target in
      korrinsrv) path=$server ;;
      korrin_testclient) path=$client ;;
      *) path=$flood ;;
    esac
    [ -x "$path" ] || { echo "build it first (targets $*): $path is missing" >&2; exit 2; }
  done
}

# scratch_and_cleanup: a scratch folder `work`, and `server_pid` and `client_pids` for the
# processes the script starts; the processes are stopped and the folder removed when it exits.
scratch_and_cleanup() {
  work=$(mktemp -d)
  server_pid=""
  client_pids=()
  trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
        [ ${#client_pids[@]} -eq 0 ] || kill "${client_pids[@]}" 2>/dev/null || true
        rm -rf "$work"' EXIT
}

# A port the system picks as free, for each server, so that runs side by side do not meet.
free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

cpu_seconds() {  # user + system time of a live process, in seconds
  awk -v t="$(getconf CLK_TCK)" '{ split($0, a, ") "); split(a[2], f, " "); printf "%.3f", (f[12] + f[13]) / t }' "/proc/$1/stat"
}
# The times a live process went to sleep of its own accord (its waits that blocked).
voluntary_switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

# start_server <folder> [spawned]: the server on a copy of the sample in <folder> (64 players at
# most, or `max_players` when the script sets it; the lines of `server_settings`, when the script
# sets it, added to the copy's settings, and the command `server_prepare`, when it sets one, run
# with the copy's folder; with `spawned`, rounds that start after a
# second, bullets that hurt no soldier and soldiers of 100,000 hit points, whom the level's wire and
# bursting crates do not fell either, so that every soldier plays through the whole stay), its
# output in <folder>/out; sets `port` and `server_pid` and returns once the level is loaded.
start_server() {
  local dir=$1 spawned=${2:-}
  port=$(free_port)
  cp -r "$root/sample" "$dir"
  local settings="$dir/mods/KORRIN/Settings/ServerSettings.con"
  sed -i "s/^game.setServerPort .*/game.setServerPort $port/" "$settings"
  printf '\ngame.setServerIP 127.0.0.1\ngame.serverMaxPlayers %s\n' "${max_players:-64}" >>"$settings"
  [ -z "${server_settings:-}" ] || printf '%s\n' "$server_settings" >>"$settings"
  [ -z "${server_prepare:-}" ] || "$server_prepare" "$dir"
  if [ -n "$spawned" ]; then
    printf 'game.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n' >>"$settings"
    # The bullets (attack group 4) hurt flesh (defence group 3) no more.
    printf '\nMaterialManager.attGroup 4\nMaterialManager.setCell 3 0\n' >>"$dir/korrin/Game/MaterialManagerSettings.con"
    sed -i 's/^ObjectTemplate\.\(h\|maxH\)itPoints 100$/ObjectTemplate.\1itPoints 100000/' "$dir/objects/Soldiers/Soldiers.con"
  fi
  mkfifo "$dir/stdin"
  (cd "$dir" && exec "$server" <"$dir/stdin" >"$dir/out" 2>&1) &
  server_pid=$!
  exec 9>"$dir/stdin"
  local waited=0
  until grep -q "STREAM_LOG: Level:" "$dir/out" 2>/dev/null || [ $waited -ge 600 ]; do sleep 0.1; waited=$((waited + 1)); done
}

# The soldiers that entered their vehicles (their uniforms) on the server of <folder>.
soldiers_spawned() { grep -c 'STREAM_DEBUG: entervehicle [NS][a-z]*Uniform' "$1/out" || true; }

# The soldiers among the clients' reports (the files given) whose deaths no client was told of: the
# clients that reported, less the players named dead by a score message (4 and 5) in any report.
soldiers_alive_through() {
  local soldiers=$1; shift
  local reported dead
  reported=$(cat "$@" 2>/dev/null | grep -c '^client ' || true)
  dead=$(cat "$@" 2>/dev/null | sed -n 's/^client .* | scores \([^|]*\).*/\1/p' | tr ' ' '\n' |
    { grep -E '^[45]:' || true; } | cut -d: -f2 | sort -u | wc -l)
  echo $(( (reported < soldiers ? reported : soldiers) - dead ))
}
# The clients of the reports (the files given) that were disconnected or never connected.
disconnected() { cat "$@" 2>/dev/null | grep '^client ' | grep -vc '| disconnect none |' || true; }

# spawn_soldiers <folder> <clients> <type> <seconds> <report prefix>: that many clients of the
# connection type, half of each team in its base's spawn group, each walking forward turning slowly
# with fire held for <seconds>; their reports in <prefix>.team1.clients and .team2.clients, their
# processes added to `client_pids`. With `client_drop` set, their transports drop that share of
# their datagrams. Returns once all are soldiers (or three minutes passed).
spawn_soldiers() {
  local dir=$1 clients=$2 type=$3 hold=$4 prefix=$5
  echo "game.setMinNrOfPlayers 0" >&9
  local half=$((clients / 2)) team
  for team in 1 2; do
    local requests=() k
    for ((k = 0; k < half; ++k)); do
      requests+=(--send "$k:wait-alive:own" --send "$k:input:c_PIThrottle=1,c_PIFire=1,c_PIMouseLookX=0.05:$hold")
    done
    "$client" --port "$port" --clients "$half" --type "$type" --levelcheck 305419896 --team "$team" \
      ${client_drop:+--drop "$client_drop"} \
      --name "Team${team}_" --spawn-group "$team" --kit 1 --seconds "$hold" "${requests[@]}" \
      >"$prefix.team$team.clients" 2>&1 &
    client_pids+=($!)
  done
  local waited=0
  until [ "$(soldiers_spawned "$dir")" -ge "$clients" ] || [ $waited -ge 180 ]; do
    sleep 1; waited=$((waited + 1))
  done
}

# idle_clients <folder> <clients> <report> <seconds to wait> [client options...]: that many idle
# clients of Tiny's level check on the server of <folder>, their report in <report>, their process
# added to `client_pids`. Returns once all are ready (or the seconds passed).
idle_clients() {
  local dir=$1 clients=$2 report=$3 limit=$4
  shift 4
  "$client" --port "$port" --clients "$clients" --levelcheck 305419896 "$@" >"$report" 2>&1 &
  client_pids+=($!)
  local waited=0
  until [ "$(grep -c 'connection ready' "$dir/out" || true)" -ge "$clients" ] || [ $waited -ge "$limit" ]; do
    sleep 1; waited=$((waited + 1))
  done
}

# Ends the server as an operator would (debugabort on its standard input) and waits for it.
stop_server() {
  echo "debugabort" >&9 || true
  exec 9>&-
  wait "$server_pid" 2>/dev/null || true
  server_pid=""
}
