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
# The page heap's report names the program's frames by module and offset: its error output passes through
# name-frames.py, which names them by function and source line with the host's addr2line.
if [ "${ZELMO_PAGE_HEAP:-}" = 1 ]; then
  # The program's output goes to fd 3, its error output through the filter; the run ends with the
  # program's exit code once the filter has written the last names.
  {
    /usr/lib/wine/wine64 "$@" 2>&1 1>&3 3>&- | python3 "$(dirname "$0")/name-frames.py" "$1" >&2 3>&-
    status=${PIPESTATUS[0]}
  } 3>&1
  exit "$status"
fi
exec /usr/lib/wine/wine64 "$@"
