#!/usr/bin/env bash
# Builds the x86-64 program with the files it needs beside it (the build's output folder holds them all)
# and starts it from that folder under Wine on the current display, in a Wine prefix of its own (made on
# the first run, kept in the build folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
source "$root/tools/build-env.sh"
"$root/tools/build.sh" win64 -- ZelmoTranslatorPro

export WINEPREFIX=$ZELMO_BUILD/run-wineprefix
# Made again when the script that makes it has changed since (its fonts, say), as the tests' prefixes are.
made_by=$(sha256sum <"$root/tools/wine-prefix.sh")
if [ ! -f "$WINEPREFIX/system.reg" ] || [ "$(cat "$WINEPREFIX/made-by" 2>/dev/null)" != "$made_by" ]; then
  "$root/tools/wine-prefix.sh" "$WINEPREFIX"
  echo "$made_by" >"$WINEPREFIX/made-by"
fi
: "${DISPLAY:?no display: run this from a desktop session (or under xvfb-run)}"
cd "$ZELMO_BUILD/win64/app"
exec /usr/lib/wine/wine64 ./ZelmoTranslatorPro.exe
