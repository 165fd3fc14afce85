#!/usr/bin/env bash
# Runs a fuzz target as a test: SECONDS of fuzzing from its seeds, at the lowest priority, so that a run
# among other tests takes only the time they leave the processors and makes none of them wait.
# Usage: fuzz-run.sh FUZZER WORK SECONDS SEEDS
# WORK holds the corpus the runs grow (WORK/corpus) and the artifacts of what they find.
#
# libFuzzer bounds each unit by the wall clock, and at the lowest priority that clock runs on while the
# tests beside it hold both processors: a table seed that reads in 0.3 s alone outlived the 10-second bound
# in a cold 2-core run. So a timeout is judged again where the unit's own cost shows: the unit alone, at the
# test's priority, under the same bound; then every seed and corpus input once more the same way, since the
# run stopped before it reached them. A unit slow on its own still fails, as does anything the replay finds.
set -uo pipefail
fuzzer=$1 work=$2 seconds=$3 seeds=$4
bound=10 timed_out=70
log=$work/last-run.log
# The bounds of every run: each unit's time, and the memory.
limits=(-timeout=$bound -timeout_exitcode=$timed_out -rss_limit_mb=2048)
# What keeps a run near the target's own speed. libFuzzer's entropic schedule weighs every coverage
# feature of every run, and the targets, whose libraries are all instrumented, reach thousands a run: the
# component reader spent 78 % of its time there and ran 2 inputs a second (300 without it), the XML loader
# 43 %. Nor is each new function named as it is covered, which starts the symbolizer in the middle of
# the run. Both cost the short runs of the test most: exploring from the seeds is all they do.
options=(-entropic=0 -print_funcs=0)

# Sets `cpu` to the processor seconds (user and system) of this shell's children so far. `times` must run
# in this shell: in a command substitution it counts the substitution's own children.
children_cpu() {
  times >"$work/times"
  cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] } print s }' \
    "$work/times")
}

started=$(date +%s%N)
children_cpu
cpu_before=$cpu
nice -n 19 "$fuzzer" -max_total_time="$seconds" "${options[@]}" "${limits[@]}" -artifact_prefix="$work/" \
  -print_final_stats=1 "$work/corpus" "$seeds" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
# The run's speed, which tools/test.sh shows after the tests: a target that runs a few inputs a second
# explores nothing in its seconds, and only this line says so. At the lowest priority among other tests
# the wall clock mostly counts their turns, so the line gives the target's own speed too: its runs a
# second of the processor time it had.
runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -n 1)
children_cpu
awk -v name="$(basename "$fuzzer" _fuzzer)" -v runs="${runs:-0}" -v ns=$(($(date +%s%N) - started)) \
  -v before="$cpu_before" -v after="$cpu" \
  'BEGIN { s = ns / 1e9; cpu = after - before; own = cpu > 0 ? runs / cpu : 0
           printf "fuzz %s: %d runs in %.1f s, %d runs/s (%d runs a processor second, %.1f s of it)\n",
                  name, runs, s, runs / s, own, cpu }'
((status == timed_out)) || exit "$status"

unit=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
if [ ! -f "$unit" ]; then
  echo "fuzz-run.sh: the run timed out and left no unit to time again" >&2
  exit "$status"
fi
echo "fuzz-run.sh: $unit outlived the $bound-second bound at the lowest priority; timing it alone" >&2
"$fuzzer" "${limits[@]}" -artifact_prefix="$work/alone-" "$unit" || {
  status=$?
  echo "fuzz-run.sh: $unit fails alone too (exit code $status)" >&2
  exit "$status"
}
echo "fuzz-run.sh: it ran within the bound alone; replaying every input at the test's priority" >&2
"$fuzzer" -runs=0 "${limits[@]}" -artifact_prefix="$work/" "$work/corpus" "$seeds" || exit
# Not a finding: the unit was starved, not slow.
rm -f "$unit"
echo "fuzz-run.sh: passed; the timeout was the machine's load, not the unit's cost" >&2
