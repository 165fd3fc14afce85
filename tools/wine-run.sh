#!/usr/bin/env bash
# Runs one Windows program under 64-bit Wine in the test run's private prefix (CTest's emulator).
set -eu
: "${WINEPREFIX:?run the tests through tools/test.sh, which prepares the Wine prefix}"
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
