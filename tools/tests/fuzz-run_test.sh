#!/usr/bin/env bash
# How a fuzz test judges its run (tools/fuzz-run.sh), with a stand-in for the fuzz target: a timeout at the
# lowest priority is timed again alone and the inputs replayed; anything else is the run's verdict.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-in answers each kind of call with the status its case gives, writes a timeout's unit as
# libFuzzer does, and fails (99) if the run is not at the lowest priority or a second look is not at the
# test's own.
fake=$scratch/fake_fuzzer
cat >"$fake" <<'EOF'
#!/usr/bin/env bash
mode=alone niceness=$BASE_NICENESS
case " $* " in
  *" -max_total_time="*) mode=run niceness=19 ;;
  *" -runs=0 "*) mode=replay ;;
esac
echo "$mode" >>"$CALLS"
[ "$(nice)" = "$niceness" ] || { echo "$mode at niceness $(nice)"; exit 99; }
status_var=STATUS_${mode^^}
status=${!status_var}
[ "$mode" != run ] || echo "stat::number_of_executed_units: 1234"
if [ "$mode" = run ] && [ "$status" = 70 ] && [ "$UNIT_WRITTEN" = yes ]; then
  echo slow >"$WORK/timeout-1"
  echo "Test unit written to $WORK/timeout-1"
fi
exit "$status"
EOF
chmod +x "$fake"

export BASE_NICENESS=$(nice)
failures=0
# run alone replay unit-written | exit code, the calls made, whether the unit is left
while read -r name run alone replay written expected calls kept; do
  work=$scratch/$name
  mkdir -p "$work/corpus"
  export WORK=$work CALLS=$work/calls STATUS_RUN=$run STATUS_ALONE=$alone STATUS_REPLAY=$replay
  export UNIT_WRITTEN=$written
  status=0
  "$here/../fuzz-run.sh" "$fake" "$work" 10 "$scratch/seeds" >"$work/output" 2>&1 || status=$?
  made=$(paste -sd, "$work/calls")
  left=no
  [ ! -f "$work/timeout-1" ] || left=yes
  if [ "$status" != "$expected" ] || [ "$made" != "$calls" ] || [ "$left" != "$kept" ]; then
    echo "FAIL: $name: exit $status, calls $made, unit left $left;" \
      "expected exit $expected, calls $calls, unit left $kept"
    sed 's/^/    /' "$work/output"
    failures=$((failures + 1))
  fi
done <<'EOF'
passes                     0  0  0  no   0   run               no
crashes                    1  0  0  no   1   run               no
starved_then_in_time       70 0  0  yes  0   run,alone,replay  no
slow_alone_too             70 70 0  yes  70  run,alone         yes
crashes_alone              70 1  0  yes  1   run,alone         yes
replay_finds_a_crash       70 0  1  yes  1   run,alone,replay  yes
timeout_without_a_unit     70 0  0  no   70  run               no
EOF
# Every run says its speed, as the test's output shows it.
if ! grep -Eq '^fuzz fake: 1234 runs in [0-9.]+ s, [0-9]+ runs/s \([0-9]+ runs a processor second, [0-9.]+ s of it\)$' "$scratch/passes/output"; then
  echo "FAIL: the run's speed is not said:"
  sed 's/^/    /' "$scratch/passes/output"
  failures=$((failures + 1))
fi
((failures == 0)) && echo "all cases passed"
exit $((failures > 0))
