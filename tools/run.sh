#!/usr/bin/env bash
# Installs what building and running the server needs (not the test tool chain: tools/test.sh
# installs that), builds the server and starts it on the sample game. The server writes its
# settings, map list and logs back into its game folder, so it runs on a copy of sample/ made once
# in <build>/sample-game (RUN_DIR overrides it; delete it to start again from the sample).
# Extra arguments are passed to the server, e.g. tools/run.sh +game MyMod +config Server2.con.
# The server reads console commands from standard input: quit ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh run
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
build=${BUILD_DIR:-build}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target korrinsrv
run=${RUN_DIR:-$root/$build/sample-game}
if [ ! -d "$run" ]; then
  mkdir -p "$(dirname "$run")"
  cp -a "$root/sample" "$run"
fi
cd "$run"
exec "$root/$build/src/Server/korrinsrv" "$@"
