#!/usr/bin/env bash
# Runs the skins sample under Wine once per place a skin loads from (its folder, its packed file, a
# stored skin) and checks its report: the skin loaded from there and applies, and the library serves the
# toolkit edit and the foreign window. The screenshot of the folder run stays in the current folder (the
# test's build folder) as skins-sample.png, to be looked at.
# Usage: check-sample.sh EMULATOR PROGRAM TEST_SKINS
set -euo pipefail
emulator=$1 program=$2 skins=$3/skins
out=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$out"' EXIT

winpath() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }

run() {  # kind path expected-skin-name
  local result=$out/$1.txt
  "$emulator" "$program" "--$1" "$(winpath "$2")" --result "$(winpath "$result")" --close-after 20000 &
  pid=$!
  for _ in $(seq 1 300); do [ -s "$result" ] && break; sleep 0.1; done
  [ -s "$result" ] || { echo "FAIL: the sample never reported ($1)"; exit 1; }
  if [ "$1" = folder ] && command -v import >/dev/null; then
    sleep 0.5
    import -window root skins-sample.png || true
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  tr -d '\r' <"$result" >"$result.lf"
  local expected
  expected=$(printf 'asked %s\nskin %s\nfrom %s\nactive 1\n' "$1" "$3" "$1")
  [ "$(head -n 4 "$result.lf")" = "$expected" ] || { echo "FAIL ($1):"; cat "$result.lf"; exit 1; }
  grep -qx 'form section [0-9][0-9]*' "$result.lf" || { echo "FAIL ($1): no FORM section"; cat "$result.lf"; exit 1; }
  if grep '^served 0 ' "$result.lf"; then echo "FAIL ($1): not served by the library"; exit 1; fi
  [ "$(grep -c '^served 1 ' "$result.lf")" = 30 ] || { echo "FAIL ($1): not 30 controls"; exit 1; }
  echo "ok: $1"
}

run folder "$skins/TestSkin" TestSkin
run packed "$skins/TestSkin.asz" TestSkin
run stored "$skins/TestSkin.asz" Stored
echo "3 passed, 0 failed"
