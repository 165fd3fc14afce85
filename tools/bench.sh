#!/usr/bin/env bash
# Builds the optimised benchmark builds and runs every benchmark program (or those named, e.g. "json" or
# "net_http"): the native "bench" build's directly, and the "bench-win64" build's (those that need the
# Windows socket stack) under Wine in a private prefix, with the loopback peers they measure against
# started for the run (nginx in plain HTTP and HTTPS, and the host's curl; net/tls/bench/bench_peers.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
source "$root/tools/build-env.sh"
"$root/tools/build.sh" bench
"$root/tools/build.sh" bench-win64 -- benchmarks

names=("$@")
wanted() { [ ${#names[@]} -eq 0 ] || printf '%s\n' "${names[@]}" | grep -qx "$1"; }

for b in $(find "$ZELMO_BUILD/bench" -name '*_bench' -type f -perm -u+x | sort); do
  if wanted "$(basename "$b" _bench)"; then
    echo "== $(basename "$b")"
    "$b"
  fi
done

win=$ZELMO_BUILD/bench-win64
programs=()
for b in $(find "$win" -name '*_bench.exe' -type f | sort); do
  if wanted "$(basename "$b" _bench.exe)"; then programs+=("$b"); fi
done
[ ${#programs[@]} -gt 0 ] || exit 0

export WINEPREFIX=$win/wineprefix
if [ ! -f "$WINEPREFIX/.ready" ]; then
  "$root/tools/wine-prefix.sh" "$WINEPREFIX"
  touch "$WINEPREFIX/.ready"
fi
peers=$win/bench-peers
launcher=$root/net/tls/bench/bench_peers.py
python3 "$launcher" start "$peers.port" "$peers.pid" "$peers"
cleanup() { python3 "$launcher" stop "$peers.pid"; /usr/lib/wine/wineserver -k 2>/dev/null || true; }
trap cleanup EXIT
export ZELMO_NET_PEER_PORT_FILE=$peers.port ZELMO_HTTP_PEER_PORT_FILE=$peers/nginx.ports
export ZELMO_TLS_CERT_DIR=$peers/certs
for b in "${programs[@]}"; do
  echo "== $(basename "$b" .exe)"
  "$root/tools/wine-run.sh" "$b"
done
