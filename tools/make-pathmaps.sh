#!/usr/bin/env bash
# Makes the path maps of one of the sample's co-operative levels (Tiny or Outpost) with the server's
# own generator: the built server runs on a fresh copy of the sample in the co-operative mode on
# that level, "AI.createAllMaps" is typed on its standard input once the level is loaded, and the
# level's raw map files (the 8-bit images are left out) are copied into the Pathfinding folder of
# the level of the target sample.
# Usage: tools/make-pathmaps.sh [server program] [sample folder to copy] [sample folder to write]
#        [level] (defaults: build/src/Server/korrinsrv, sample/, the folder copied, Tiny). The
# server's output is written on standard error only on failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
server=$(realpath "${1:-$root/build/src/Server/korrinsrv}")
source=$(realpath "${2:-$root/sample}")
target=$(realpath "${3:-$source}")
level=${4:-Tiny}
case "$level" in Tiny|Outpost) ;; *) echo "make-pathmaps: no such co-operative level: $level" >&2; exit 2 ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$source/." "$work/game"
rm -rf "$work/game/korrin/levels/$level/Pathfinding"
mkdir -p "$work/game/korrin/levels/$level/Pathfinding"
settings="$work/game/mods/KORRIN/Settings/ServerSettings.con"
grep -q '^game.serverGamePlayMode GPM_CQ' "$settings"
sed -i 's/^game.serverGamePlayMode GPM_CQ/game.serverGamePlayMode GPM_COOP/' "$settings"
maplist="$work/game/mods/KORRIN/Settings/maplist.con"
grep -q '^game.setCurrentLevel ' "$maplist"
sed -i "s/^game.setCurrentLevel .*/game.setCurrentLevel $level/" "$maplist"

cd "$work/game"
coproc SERVER { "$server" 2>&1; }
# Bash forgets the coprocess's variables once it ends: keep them.
pid=$SERVER_PID
exec {from_server}<&"${SERVER[0]}" {to_server}>&"${SERVER[1]}"
log="$work/server.log"
# Each message of the server begins with a line end, so a message is whole once the next begins.
loaded=0
while IFS= read -r line <&"$from_server"; do
  printf '%s\n' "$line" >>"$log"
  case "$line" in
    "STREAM_LOG: Level:korrin/levels/$level/"*) loaded=1; break ;;
  esac
done
if [ "$loaded" != 1 ]; then
  echo "make-pathmaps: the level did not load" >&2
  cat "$log" >&2
  exit 1
fi
printf 'AI.createAllMaps\nquit\n' >&"$to_server"
cat <&"$from_server" >>"$log"
exec {to_server}>&-
wait "$pid" || true
# Every level has the soldiers' and the vehicles' maps; Tiny also the boat's map of its lake.
made() { grep -q "$1" "$log"; }
if ! made 'Local search map Infantry created' || ! made 'Local search map Land created' ||
   ! made 'Strategic search map created for Soldier\.' || ! made 'Strategic search map created for Jeep\.' ||
   { [ "$level" = Tiny ] && { ! made 'Local search map Water created' || ! made 'Strategic search map created for Boat\.'; }; }; then
  echo "make-pathmaps: the maps were not made" >&2
  cat "$log" >&2
  exit 1
fi
out="$target/korrin/levels/$level/Pathfinding"
mkdir -p "$out"
rm -f "$out"/*.raw
for file in "$work/game/korrin/levels/$level/Pathfinding/"*.raw; do
  case "$file" in *8Bit.raw) continue ;; esac
  cp "$file" "$out/"
done
ls "$out"
