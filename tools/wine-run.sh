#!/usr/bin/env bash
# Runs one Windows program under 64-bit Wine in the test run's private prefix (CTest's emulator): the
# prefix and display of the test's lane (wine-lane.sh); with ZELMO_CODE_PAGE set, in the lane's prefix of
# that code page's locale.
set -eu
: "${WINEPREFIX:?run the tests through tools/test.sh, which prepares the Wine prefix}"
source "$(dirname "$0")/wine-lane.sh"
source "$(dirname "$0")/wine-locale.sh"
wine_use_lane
wine_use_code_page "${ZELMO_CODE_PAGE:-}"
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
