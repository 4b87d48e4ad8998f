#!/usr/bin/env bash
# Installs what the project needs to build and test on a Debian machine.
# Does nothing when everything is already present.
set -euo pipefail
PKGS=(g++ cmake ninja-build ccache clang libclang-rt-dev lld liblzo2-dev zlib1g-dev libgtest-dev libgmock-dev
      libbenchmark-dev python3 python3-lzo python3-numpy python3-scipy zip unzip openssl procps iproute2)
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
