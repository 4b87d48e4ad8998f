#!/usr/bin/env bash
# Sets up the machine, builds the server and starts it on the sample game.
# Extra arguments are passed to the server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-deps.sh
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
server="$root/$build/src/Server/korrinsrv"
if [ -x "$server" ]; then
  cd "$root/sample"
  exec "$server" "$@"
fi
echo "The server program is not built yet; running the test suites that exist instead."
cd "$build" && ctest -j "$(nproc)"
