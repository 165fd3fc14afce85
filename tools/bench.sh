#!/usr/bin/env bash
# Builds the optimised native "bench" build and runs every benchmark program (or those named).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
source "$root/tools/build-env.sh"
"$root/tools/build.sh" bench
for b in $(find "$ZELMO_BUILD/bench" -name '*_bench' -type f -perm -u+x | sort); do
  if [ $# -eq 0 ] || printf '%s\n' "$@" | grep -qx "$(basename "$b" _bench)"; then
    echo "== $(basename "$b")"
    "$b"
  fi
done
