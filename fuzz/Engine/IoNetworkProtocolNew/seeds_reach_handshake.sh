#!/usr/bin/env bash
# Whether network_server_fuzz's seeds reach the transport server's handshake: run once on a copy of
# them (-runs=0, with libFuzzer's own report of the functions its inputs covered), the target covers
# the handling of a datagram, the connect request, a stranger's datagrams, the echo of a probe and
# the datagrams of a connection (only a peer that proved itself has one). Each function not covered
# is named and fails the check (exit status 1), as does a target that does not run or reports no
# coverage.
# usage: seeds_reach_handshake.sh <network_server_fuzz program> <seeds folder>
set -euo pipefail
target=$1
seeds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cp "$seeds"/* "$work/corpus/"
status=0
"$target" -runs=0 -print_coverage=1 -print_final_stats=0 "$work/corpus" >"$work/log" 2>&1 || status=$?
if [ "$status" != 0 ] || ! grep -q '^COVERED_FUNC' "$work/log"; then
  echo "network_server_fuzz did not run its seeds (exit status $status) or reported no coverage:" >&2
  tail -n 20 "$work/log" >&2
  exit 1
fi
sed -n 's/^#[0-9]*[[:space:]]*INITED \(cov: [0-9]*\).*/the seeds: \1/p' "$work/log"
missing=0
for function in processDatagram handleConnectRequest handleStranger takeStrangerEcho takeFromPeer; do
  if grep -q "^COVERED_FUNC: .* vosk::zarn::io::NetServer::$function(" "$work/log"; then
    echo "covered: NetServer::$function"
  else
    echo "NOT covered by the seeds: NetServer::$function"
    missing=1
  fi
done
exit "$missing"
