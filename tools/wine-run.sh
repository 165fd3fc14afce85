#!/usr/bin/env bash
# Runs one Windows program under 64-bit Wine in the test run's private prefix (CTest's emulator); with
# ZELMO_CODE_PAGE set, in the prefix of that code page's locale.
set -eu
: "${WINEPREFIX:?run the tests through tools/test.sh, which prepares the Wine prefix}"
source "$(dirname "$0")/wine-locale.sh"
wine_use_code_page "${ZELMO_CODE_PAGE:-}"
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
