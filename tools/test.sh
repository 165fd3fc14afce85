#!/usr/bin/env bash
# Builds the three targets and runs every test: the native build under the sanitizers, the x86-64 Windows
# build under Wine on a private Xvfb display; the i686 Windows build is compiled and linked only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
source "$root/tools/build-env.sh"

"$root/tools/build.sh" native win64
# The i686 build compiles beside the tests, in the processor time they leave: below the tests' priority and
# above the fuzz targets', which take what is left until their time is up. It runs in a process group of
# its own, to be stopped whole, in the test run's session: the kernel schedules each session as one group
# (autogroup), and in a session of its own the build took half the processors from the whole test run
# whatever its niceness. In a cold run on 2 cores the tests took 743 s that way and the build ended 52 s
# after them; this way the tests took 602 s and the build, which made little headway beside them, ended
# 2.9 minutes after them. Its output is shown when it fails; a failure fails the run.
win32_log=$ZELMO_BUILD/win32-build.log
set -m
nice -n 10 "$root/tools/build.sh" win32 >"$win32_log" 2>&1 &
win32_build=$! win32_status=
set +m
stop_win32_build() { [ -n "$win32_status" ] || kill -- -"$win32_build" 2>/dev/null || true; }
trap stop_win32_build EXIT
# Waits for the i686 build once; fails when it failed.
win32_built() {
  if [ -z "$win32_status" ]; then
    win32_status=0
    wait "$win32_build" || win32_status=$?
    if ((win32_status)); then
      cat "$win32_log" >&2
      echo "test.sh: the i686 build failed (its output above, and in $win32_log)" >&2
    fi
  fi
  return "$win32_status"
}

# One CTest run over both test trees, so the output ends with one summary.
printf 'subdirs("native")\nsubdirs("win64")\n' > "$ZELMO_BUILD/CTestTestfile.cmake"

export WINEPREFIX=$ZELMO_BUILD/wineprefix
source "$root/tools/wine-locale.sh"
# The Windows tests run in lanes (wine-lane.sh), ZELMO_TEST_LANES of them (two by default): a test in a
# lane mostly waits for Wine, the display and the program it drives (the lanes kept two processors about
# half busy), so the lanes run beside the ZELMO_JOBS tests that keep the processors busy, and two lanes
# halve the time of the Windows tests, which take turns within a lane.
jobs=${ZELMO_JOBS:-$(nproc)}
lanes=${ZELMO_TEST_LANES:-2}
((lanes >= 1)) || lanes=1
export ZELMO_TEST_LANES=$lanes
# The main prefix and one per code page of the code-page tests, made side by side. Every other lane gets
# copies of all three, a second or two each where making one takes a minute: a code page's prefix shared
# by the lanes would have one Wine server drive windows on two displays.
lane_prefixes() {
  for ((lane = 1; lane < lanes; lane++)); do echo "$WINEPREFIX-lane$lane$1"; done
}
pids=()
# A prefix that fails to come up is made once more from scratch, and the failure is said: runs on a loaded
# machine have rarely ended before their tests (exit code 53) at a step their output did not name.
make_prefix() {
  "$root/tools/wine-prefix.sh" "$@" && return
  echo "test.sh: making the Wine prefix ${*} failed with exit code $?; trying once more" >&2
  "$root/tools/wine-prefix.sh" "$@"
}
# The main prefix is also kept as it was made, before any test ran in it, for the first-start test, which
# starts the program in a new prefix of its own: a copy of this one (ZELMO_FRESH_WINEPREFIX).
export ZELMO_FRESH_WINEPREFIX=$WINEPREFIX-fresh
make_prefixes() {
  local suffix=${1:+-cp$1}
  make_prefix "$WINEPREFIX" "$@"
  local copies=($(lane_prefixes "$suffix"))
  [ -n "$suffix" ] || copies+=("$ZELMO_FRESH_WINEPREFIX")
  for copy in "${copies[@]}"; do
    cp -a "$WINEPREFIX$suffix" "$copy"
  done
}
rm -rf "$WINEPREFIX"-lane* "$ZELMO_FRESH_WINEPREFIX"  # a former run's, perhaps of more lanes
for cp in "" "${WINE_TEST_CODE_PAGES[@]}"; do
  make_prefixes $cp & pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

displays=() xvfbs=()
cleanup() {
  stop_win32_build
  for base in "$WINEPREFIX" $(lane_prefixes ""); do
    for prefix in "$base" "${WINE_TEST_CODE_PAGES[@]/#/$base-cp}"; do
      WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    done
  done
  for xvfb in "${xvfbs[@]}"; do kill "$xvfb" 2>/dev/null || true; done
}
trap cleanup EXIT
# The characters the tests type beyond the US layout get keys of their own before any test runs. xdotool
# types a character the keyboard lacks by mapping it onto a spare key for the one press and undoing that at
# once; a busy Wine program read the map after the undo and took the key for no character at all (a typed
# 'é' was lost), and one reads the map as it starts, so a key mapped later does not reach it. -noreset keeps
# the keys: by default Xvfb resets the map whenever its last client leaves.
for ((lane = 0; lane < lanes; lane++)); do
  fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfbs+=($!)
  read -r display <"$fifo" && rm -f "$fifo"
  displays+=(":$display")
  DISPLAY=:$display xmodmap -e "keycode any = eacute" -e "keycode any = Cyrillic_zhe"
done
export DISPLAY=${displays[0]} ZELMO_TEST_DISPLAYS="${displays[*]}"

# CTest gives each test that opens windows one lane of these at a time.
spec=$ZELMO_BUILD/test-lanes.json
ids=$(for ((lane = 0; lane < lanes; lane++)); do echo "{\"id\": \"$lane\", \"slots\": 1}"; done | paste -sd,)
echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"lane\": [$ids]}]}" >"$spec"

# After the tests, each fuzz target's speed in its run (tools/fuzz-run.sh says it in the test's output,
# which CTest shows only for a failure): a target that ran a few inputs a second covered almost nothing.
run_tests() {
  local status=0
  ctest --test-dir "$ZELMO_BUILD" --output-on-failure -j"$((jobs + lanes))" --resource-spec-file "$spec" "$@" ||
    status=$?
  grep -h '^fuzz .* runs/s' "$ZELMO_BUILD/Testing/Temporary/LastTest.log" 2>/dev/null || true
  return "$status"
}
if run_tests "$@"; then
  win32_built
  exit
fi
win32_built || true
# A Windows program under Wine has rarely ended at its start with a non-zero code and no output at all
# (a test program after 0.06 s), in full runs on a busy machine and never when its test ran again or
# alone. Only failures of that signature, a test that printed nothing, run once more; what passes then is
# said by name. Any other failure fails the run: run again, a fault that shows one time in two would land.
temporary=$ZELMO_BUILD/Testing/Temporary
if [ ! -f "$temporary/LastTestsFailed.log" ]; then
  # CTest failed before any test did, or could not write its logs: the disk's state is the first suspect.
  echo "test.sh: CTest failed and left no list of failed tests; free: $(df -h --output=avail "$ZELMO_BUILD" | tail -1)" >&2
  exit 1
fi
silent=$(python3 "$root/tools/silent-failures.py" "$temporary/LastTestsFailed.log" "$temporary/LastTest.log")
loud=$(python3 "$root/tools/silent-failures.py" --others "$temporary/LastTestsFailed.log" "$temporary/LastTest.log")
if [ -n "$loud" ] || [ -z "$silent" ]; then
  echo "test.sh: failed: ${loud:-$silent}" >&2
  exit 1
fi
echo "test.sh: ended at their start with no output: $silent; running them once more" >&2
run_tests -R "^($(echo "$silent" | sed 's/[.]/[.]/g; s/ /|/g'))\$"
echo "test.sh: passed only when run again: $silent" >&2
win32_built
