#!/usr/bin/env bash
# Builds the optimised benchmark builds and runs every benchmark program (or those named, e.g. "json" or
# "net_http"): the native "bench" build's directly, and the "bench-win64" build's (those that need the
# Windows socket stack) under Wine in a private prefix, with the loopback peers they measure against
# started for the run (nginx in plain HTTP and HTTPS, and the host's curl; net/tls/bench/bench_peers.py;
# the translator's stand-in of its service, app/tests/peers/service_standin.py) and a private display.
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
# The translator's stand-in of its service, with the peers' test CA, which the prefix trusts as a user
# would (the program checks the service's certificate against the system's roots).
standin=$win/app/bench-standin
standin_launcher=$root/app/tests/peers/service_standin.py
python3 "$standin_launcher" start "$standin.ports" "$standin.pid" "$standin" "$peers/certs"
# The translator's benchmarks show windows: a private display, as for the tests.
fifo=$(mktemp -u) && mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo" && rm -f "$fifo"
export DISPLAY=:$display
cleanup() {
  python3 "$standin_launcher" stop "$standin.pid"
  python3 "$launcher" stop "$peers.pid"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
"$root/tools/wine-run.sh" "$win/app/app_trust_certificate.exe" "$peers/certs/ca.pem"
export ZELMO_NET_PEER_PORT_FILE=$peers.port ZELMO_HTTP_PEER_PORT_FILE=$peers/nginx.ports
export ZELMO_TLS_CERT_DIR=$peers/certs
export ZELMO_SERVICE_STANDIN_DIR=$standin
export ZELMO_TRANSLATOR_SERVICE_ORIGIN=https://127.0.0.1:$(sed -n 's/^service=//p' "$standin.ports")
# The start-up benchmark counts the work two programs make Wine do, most of it requests to the Wine
# server and the display, each a round trip between processes. On a virtual machine a round trip that
# wakes another CPU can cost a hundred times one on the same CPU, and those wake-ups, not the programs,
# then set the figures (the bare program's median moved between 98 and 139 ms from run to run). So it
# runs with its programs, their Wine server and the display on one CPU: a fresh server started from
# there, the display moved there for the run. The skinned-form benchmarks run the same way: on every CPU of
# the busy machine the never-skinned form's median moved between 3 and 16 ms from run to run, on one CPU
# by a few per cent.
single_cpu=(app_startup_bench skins_repaint_bench skins_all_controls_bench skins_title_show_bench
            skins_hostile_paint_bench)
cpu=$(( $(nproc) - 1 ))
stop_wine_server() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w
}
run_on_one_cpu() {
  stop_wine_server
  local display_cpus
  display_cpus=$(taskset -p "$xvfb" | sed 's/.*: //')
  taskset -p -c "$cpu" "$xvfb" >/dev/null
  taskset -c "$cpu" "$root/tools/wine-run.sh" "$1"
  taskset -p "$display_cpus" "$xvfb" >/dev/null
  # The next benchmarks start a server of their own, on every CPU.
  stop_wine_server
}
for b in "${programs[@]}"; do
  name=$(basename "$b" .exe)
  echo "== $name"
  if printf '%s\n' "${single_cpu[@]}" | grep -qx "$name"; then
    run_on_one_cpu "$b"
  else
    "$root/tools/wine-run.sh" "$b"
  fi
done
