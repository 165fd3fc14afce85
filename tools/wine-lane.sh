#!/usr/bin/env bash
# The test run's lanes (tools/test.sh makes ZELMO_TEST_LANES of them): each has an X display and Wine
# prefixes of its own, since focus, the foreground window, the pointer, the clipboard and named mutexes
# belong to one display and one Wine server. A test that opens windows holds one lane (CTest's resource
# "lane"), so that such tests run side by side without disturbing each other; a test without one (it opens
# no window, or runs alone) is in lane 0. Lane K has the K-th display of ZELMO_TEST_DISPLAYS and, beyond
# lane 0, the prefix $WINEPREFIX-laneK and the program's stand-in of the service in
# $ZELMO_SERVICE_STANDIN_DIR/laneK.
# Sourced: wine_use_lane sets DISPLAY, WINEPREFIX and ZELMO_SERVICE_STANDIN_DIR for the test's lane.
# Run: wine-lane.sh COMMAND...          runs COMMAND in the test's lane
#      wine-lane.sh --each COMMAND...   runs COMMAND once in every lane (what each prefix needs)
wine_use_lane() {
  # Once: a script already in its lane that gives a Windows program a prefix of its own keeps it.
  [ -z "${ZELMO_TEST_LANE:-}" ] || return 0
  local lane=${CTEST_RESOURCE_GROUP_0_LANE:-id:0,slots:1}
  lane=${lane#id:} && lane=${lane%%,*}
  export ZELMO_TEST_LANE=$lane
  [ "$lane" != 0 ] || return 0
  local displays
  read -ra displays <<<"${ZELMO_TEST_DISPLAYS:?run the tests through tools/test.sh, which makes the lanes}"
  export DISPLAY=${displays[$lane]:?no display for lane $lane} WINEPREFIX=$WINEPREFIX-lane$lane
  if [ -n "${ZELMO_SERVICE_STANDIN_DIR:-}" ]; then
    export ZELMO_SERVICE_STANDIN_DIR=$ZELMO_SERVICE_STANDIN_DIR/lane$lane
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eu
  if [ "${1:-}" = --each ]; then
    shift
    for ((lane = 0; lane < ${ZELMO_TEST_LANES:-1}; lane++)); do
      (unset ZELMO_TEST_LANE && CTEST_RESOURCE_GROUP_0_LANE=id:$lane && wine_use_lane && "$@")
    done
    exit 0
  fi
  wine_use_lane
  exec "$@"
fi
