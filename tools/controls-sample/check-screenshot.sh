#!/usr/bin/env bash
# Runs the controls sample under Wine on the test display: a screenshot of the display (ImageMagick)
# shows its form with the colours of its controls, and keys typed with xdotool reach the focused edit,
# the default button (Enter) and the cancel button (Escape), which closes the program. The screenshot stays
# in the current folder (the test's build folder) as controls-sample.png, to be looked at.
# Usage: check-screenshot.sh EMULATOR PROGRAM
set -euo pipefail
emulator=$1 program=$2
out=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$out"' EXIT
ready=$out/ready.txt result=$out/result.txt
"$emulator" "$program" --ready "Z:$ready" --result "Z:$result" --close-after 30000 &
pid=$!
for _ in $(seq 1 300); do [ -s "$ready" ] && break; sleep 0.1; done
[ -s "$ready" ] || { echo "FAIL: the sample never showed its form"; exit 1; }
sleep 0.5
import -window root "$out/screen.png"
cp "$out/screen.png" controls-sample.png

rect() { awk -v n="$1" '$1 == n { print $2, $3, $4, $5 }' "$ready"; }
check() {  # name x y r g b: pixel (x, y) of the screenshot, within a small tolerance
  local rgb
  rgb=$(convert "$out/screen.png" -format "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" info:)
  read -r r g b <<<"$rgb"
  local expected=("$4" "$5" "$6") actual=("$r" "$g" "$b")
  for i in 0 1 2; do
    local d=$((actual[i] - expected[i]))
    [ "${d#-}" -le 8 ] || { echo "FAIL: $1 at ($2, $3) is $rgb"; exit 1; }
  done
}
read -r tl tt tr tb < <(rect title)
check "title panel" $((tl + 4)) $((tt + 4)) 0 0 128
read -r il it ir ib < <(rect image)
check "picture" $(((il + ir) / 2)) $(((it + ib) / 2)) 0 255 0
read -r el et er eb < <(rect edit)
check "edit face" $((er - 4)) $(((et + eb) / 2)) 255 255 255

# Real input: a click in the edit, a name, Enter for the default button, Escape for the cancel one.
xdotool mousemove $((el + 10)) $(((et + eb) / 2)) click 1
sleep 0.3
xdotool type --delay 60 Zelmo
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || true
[ -s "$result" ] || { echo "FAIL: the sample wrote no result"; exit 1; }
mapfile -t lines <"$result"
[ "${lines[0]}" = "Zelmo" ] || { echo "FAIL: the edit holds '${lines[0]}'"; exit 1; }
[ "${lines[1]}" = "English" ] || { echo "FAIL: the combo box shows '${lines[1]}'"; exit 1; }
[ "${lines[2]}" = "Hello, Zelmo!" ] || { echo "FAIL: the greeting is '${lines[2]}'"; exit 1; }
echo "The sample shows its controls, and typed keys reach the edit and both buttons"
