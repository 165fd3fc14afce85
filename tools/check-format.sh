#!/usr/bin/env bash
# Checks that every tracked C and C++ source is formatted as the repository's .clang-format says, and names
# each file that is not; `clang-format -i <file>` mends one. Exits non-zero when a file drifts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "check-format.sh: clang-format is missing (tools/setup.sh installs it)" >&2; exit 2; }

# clang-format names a drifting file on each line it would change ("<file>:<line>:<col>: error: ...");
# the report lists each file once. Anything else it says is a failure of the check itself.
log=$(mktemp) && trap 'rm -f "$log"' EXIT
status=0
git ls-files -z -- '*.c' '*.cpp' '*.h' |
  xargs -0 -r -P "${ZELMO_JOBS:-$(nproc)}" -n 100 clang-format --dry-run --Werror 2>"$log" || status=$?
drift=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$log" | sort -u)
if [ -n "$drift" ]; then
  printf 'check-format.sh: %s file(s) differ from clang-format %s (run clang-format -i on them):\n' \
    "$(wc -l <<<"$drift")" "$(clang-format --version | grep -o '[0-9][0-9.]*' | head -1)" >&2
  sed 's/^/  /' <<<"$drift" >&2
  exit 1
elif [ "$status" != 0 ]; then
  echo "check-format.sh: clang-format failed:" >&2
  cat "$log" >&2
  exit 2
fi
echo "check-format.sh: every C and C++ source is formatted"
