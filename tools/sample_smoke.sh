#!/usr/bin/env bash
# Starts a built korrinsrv on a copy of the sample game, as tools/run.sh does, waits for its ready
# line and stops it with "quit" on standard input; prints the ready line.
#   tools/sample_smoke.sh <build folder>
# The copy's game port is one the system picks, so that a server already on the default port does
# not matter. Fails (exit 1, the end of the server's log printed) when the ready line does not come
# within SMOKE_SECONDS (default 120) or the server does not end after "quit" with the status of a stop, 0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 <build folder>}" && pwd)
program="$build/src/Server/korrinsrv"
[ -x "$program" ] || { echo "no program $program" >&2; exit 1; }
work=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$root/sample" "$work/game"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])')
sed -i "s/^game.setServerPort .*/game.setServerPort $port/" "$work/game/mods/KORRIN/Settings/ServerSettings.con"
mkfifo "$work/stdin"
log="$work/server.log"
(cd "$work/game" && exec "$program" <"$work/stdin" >"$log" 2>&1) &
server=$!
exec 3>"$work/stdin"
deadline=$(( $(date +%s) + ${SMOKE_SECONDS:-120} ))
until grep -q "Server is up and running" "$log"; do
  if ! kill -0 "$server" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
    echo "korrinsrv gave no ready line; its log ends:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
  sleep 0.2
done
grep -m1 "Server is up and running" "$log"
echo quit >&3
rc=0
wait "$server" || rc=$?
server=
exec 3>&-
if [ "$rc" -ne 0 ]; then
  echo "korrinsrv ended with status $rc after quit (expected 0); its log ends:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
echo "korrinsrv on port $port: ready, and stopped by quit"
