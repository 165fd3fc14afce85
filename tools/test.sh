#!/usr/bin/env bash
# Builds the three targets and runs every test: the native build under the sanitizers, the x86-64 Windows
# build under Wine on a private Xvfb display; the i686 Windows build is compiled and linked only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
source "$root/tools/build-env.sh"

"$root/tools/build.sh" native win64 win32

# One CTest run over both test trees, so the output ends with one summary.
printf 'subdirs("native")\nsubdirs("win64")\n' > "$ZELMO_BUILD/CTestTestfile.cmake"

export WINEPREFIX=$ZELMO_BUILD/wineprefix
source "$root/tools/wine-locale.sh"
# The main prefix and one per code page of the code-page tests, made side by side.
pids=()
# A prefix that fails to come up is made once more from scratch, and the failure is said: runs on a loaded
# machine have rarely ended before their tests (exit code 53) at a step their output did not name.
make_prefix() {
  "$root/tools/wine-prefix.sh" "$@" && return
  echo "test.sh: making the Wine prefix ${*} failed with exit code $?; trying once more" >&2
  "$root/tools/wine-prefix.sh" "$@"
}
for cp in "" "${WINE_TEST_CODE_PAGES[@]}"; do
  make_prefix "$WINEPREFIX" $cp & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

fifo=$(mktemp -u) && mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo" && rm -f "$fifo"
cleanup() {
  for prefix in "$WINEPREFIX" "${WINE_TEST_CODE_PAGES[@]/#/$WINEPREFIX-cp}"; do
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=:$display

ctest --test-dir "$ZELMO_BUILD" --output-on-failure -j"${ZELMO_JOBS:-$(nproc)}" "$@"
