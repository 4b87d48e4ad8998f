#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when they are all present.
#   tools/install-deps.sh run    what building and running the server needs (tools/run.sh)
#   tools/install-deps.sh test   that and the test tool chain: clang with its sanitizer and fuzzer
#                                runtimes, GoogleTest, Google Benchmark and the test tools'
#                                programs (tools/test.sh)
set -euo pipefail
# The compiler and build tools, the two compression libraries the server links, and the Python
# that runs the remote console client (tools/rcon.py).
RUN_PKGS=(g++ cmake ninja-build ccache liblzo2-dev zlib1g-dev python3)
TEST_PKGS=(clang libclang-rt-dev lld libgtest-dev libgmock-dev libbenchmark-dev python3-lzo python3-numpy python3-scipy
           zip unzip openssl procps iproute2 qstat clang-format-14 clang-tidy-14 valgrind strace)
case "${1:-}" in
  run) PKGS=("${RUN_PKGS[@]}") ;;
  test) PKGS=("${RUN_PKGS[@]}" "${TEST_PKGS[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
