#!/usr/bin/env bash
# The deb-src entries derived from fixture apt configurations, in both forms, match what apt should get.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
status=0
for root in "$here"/data/apt-*; do
  for form in sources list; do
    if ! diff -u "$root/expected.$form" <("$here/../deb-src.sh" "$form" "$root"); then
      echo "FAIL: $(basename "$root") $form"
      status=1
    fi
  done
done
exit $status
