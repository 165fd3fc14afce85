#!/usr/bin/env bash
# Runs the skins sample under Wine making, showing, painting and freeing ten skinned main forms one after
# another (freed by the program, released, and closed with an answer that frees them, in turn), with Wine's
# heap checked whole on every heap call (its heap trace turns the checks on; the trace itself is dropped):
# a write into a freed block shows at the next call, not forms later, and a read of one faults. The program
# must end with 0 and Wine must report no damaged heap.
# Usage: check-form-freeing.sh EMULATOR PROGRAM TEST_SKINS
set -euo pipefail
emulator=$1 program=$2 skins=$3/skins
log=$(mktemp)
trap 'rm -f "$log"' EXIT

winpath() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }

# The program's standard output is dropped; its errors, less the heap trace, and its exit status are kept.
{ WINEDEBUG=+heap "$emulator" "$program" --folder "$(winpath "$skins/TestSkin")" --free-forms 10 2>&1 >/dev/null ||
    echo "exit status $?"; } | { grep -v ':trace:heap:' || true; } >"$log"
if grep -q 'err:heap' "$log"; then
  echo "FAIL: Wine found the heap damaged:"
  grep -m 5 -E 'err:' "$log"
  exit 1
fi
if grep -q '^exit status' "$log"; then
  echo "FAIL: the sample ended with $(grep '^exit status' "$log") while freeing its forms"
  grep -m 10 -E 'err:' "$log"
  exit 1
fi
echo "ten skinned forms made, shown, painted and freed, released or closed to be freed"
