#!/usr/bin/env bash
# Runs the skins sample under Wine once per place a skin loads from (its folder, its packed file, a
# stored skin) and checks its report: the skin loaded from there and applies, the library serves all
# thirty controls of the main form, and every window of the all-controls form has its handler, its toolkit
# and Unicode controls' from the form's control adapter. The folder run's screenshot (ImageMagick) must show
# each title element and frame edge of the three forms in the colour the skin generator gave its item or
# section and state (check-title-pixels.py); it stays in the current folder (the test's build folder) as
# skins-sample.png, to be looked at. A run removes the skin once the forms show: each form and each control must then print,
# and have the styles and window properties, of a twin of the form that was never skinned, and the forms
# keep no window region; before that, each window of the all-controls form, its children and scroll bars
# must print otherwise than the twin's (no system look under the skin). Another run destroys and makes again each served window under its handler: the
# program must live through it and each handler let its old window go or serve the new one. The last run
# shows an MDI frame whose menus and dialogs the program opens, inspects and ends itself; the open dialog's
# file list must show its horizontal bar in the skin's colours as the dialog first shows. The main form's
# static texts must stand on the screen where their styles align them, and a list's or memo's scroll bar
# whose arrow the mouse clicked must keep the skin once the pointer has left it.
# Usage: check-sample.sh EMULATOR PROGRAM TEST_SKINS
set -euo pipefail
emulator=$1 program=$2 testSkins=$3 skins=$3/skins
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$out"' EXIT

winpath() { local p="Z:$1"; printf '%s' "${p//\//\\}"; }

# Runs the sample with a skin from $2 (kind $1) and more options, until it has reported into $out/NAME.txt;
# with a screenshot of the display taken meanwhile when $SCREENSHOT is set. Leaves the report in LF lines
# in $out/NAME.lf.
run_sample() {  # name kind path [option...]
  local name=$1 kind=$2 path=$3
  shift 3
  local result=$out/$name.txt
  "$emulator" "$program" "--$kind" "$(winpath "$path")" --result "$(winpath "$result")" --close-after 30000 "$@" &
  pid=$!
  for _ in $(seq 1 300); do [ -s "$result" ] && break; sleep 0.1; done
  [ -s "$result" ] || { echo "FAIL: the sample never reported ($name)"; exit 1; }
  if [ -n "${SCREENSHOT:-}" ]; then
    sleep 0.5
    import -window root -depth 8 "$out/screen.ppm"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  tr -d '\r' <"$result" >"$out/$name.lf"
}

allControls=43  # the windows of the all-controls form
# Those of them its provider's control adapter serves: every toolkit and Unicode control but the track bar,
# for which no class list stands.
byAdapter=15

# Where the main form's static texts stand on the screen: the side each one's style aligns it to.
textPlaces='text static text left
text right-aligned static right
text centred static centre'

check_load() {  # kind path expected-skin-name
  local lf=$out/$1.lf
  local expected
  expected=$(printf 'asked %s\nskin %s\nfrom %s\nactive 1\n' "$1" "$3" "$1")
  [ "$(head -n 4 "$lf")" = "$expected" ] || { echo "FAIL ($1):"; cat "$lf"; exit 1; }
  grep -qx 'form section [0-9][0-9]*' "$lf" || { echo "FAIL ($1): no FORM section"; cat "$lf"; exit 1; }
  if grep '^served 0 ' "$lf"; then echo "FAIL ($1): not served by the library"; exit 1; fi
  [ "$(grep -c '^served 1 ' "$lf")" = 30 ] || { echo "FAIL ($1): not 30 controls"; exit 1; }
  if grep '^hooked 0 ' "$lf"; then echo "FAIL ($1): no handler"; exit 1; fi
  [ "$(grep -c '^hooked 1 ' "$lf")" = "$allControls" ] || { echo "FAIL ($1): not $allControls windows"; exit 1; }
  [ "$(grep -c '^adapter ' "$lf")" = "$byAdapter" ] ||
    { echo "FAIL ($1): not $byAdapter controls served by the adapter"; grep '^adapter ' "$lf"; exit 1; }
  [ "$(grep '^text ' "$lf")" = "$textPlaces" ] ||
    { echo "FAIL ($1): the static texts do not stand where their styles put them:"; grep '^text ' "$lf"; exit 1; }
  echo "ok: $1"
}

SCREENSHOT=1 run_sample folder folder "$skins/TestSkin"
check_load folder "$skins/TestSkin" TestSkin
python3 "$here/check-title-pixels.py" "$out/screen.ppm" "$out/folder.lf" "$testSkins" skins-sample.png
run_sample packed packed "$skins/TestSkin.asz"
check_load packed "$skins/TestSkin.asz" TestSkin
run_sample stored stored "$skins/TestSkin.asz"
check_load stored "$skins/TestSkin.asz" Stored

run_sample native folder "$skins/TestSkin" --native-check
if grep '^native ' "$out/native.lf" | grep -v ' same$'; then
  echo "FAIL: these windows do not look as if never skinned once the skin is removed"
  exit 1
fi
[ "$(grep -c '^native .* same$' "$out/native.lf")" = $((31 + 1 + allControls)) ] ||
  { echo "FAIL: not the two forms and their controls"; cat "$out/native.lf"; exit 1; }
[ "$(grep -cx 'region none' "$out/native.lf")" = 2 ] || { echo "FAIL: a form keeps a window region without its skin"; exit 1; }
echo "ok: the native look comes back"

# Parts of the all-controls form that still print as never skinned under the complete test skin, each a
# known fault whose mend is on its way: "NAME system PARTS" as the look lines give them. The lead takes an
# entry out as its mend merges. Any other part in the system look fails the check, and so does an entry
# whose window no longer shows it.
knownSystemLook=(
)
[ "$(grep -c '^look ' "$out/native.lf")" = "$allControls" ] ||
  { echo "FAIL: not every window of the all-controls form compared"; grep '^look ' "$out/native.lf"; exit 1; }
if grep '^look .* size$' "$out/native.lf"; then echo "FAIL: the twin's windows are of other sizes"; exit 1; fi
systemLook=$(grep '^look .* system ' "$out/native.lf" | sed 's/^look //' || true)
known=$(printf '%s\n' "${knownSystemLook[@]}" | sed '/^$/d')
if unexpected=$(comm -23 <(sort <<<"$systemLook" | sed '/^$/d') <(sort <<<"$known")) && [ -n "$unexpected" ]; then
  echo "FAIL: these windows show the system look under the skin:"; echo "$unexpected"; exit 1
fi
if mended=$(comm -13 <(sort <<<"$systemLook" | sed '/^$/d') <(sort <<<"$known")) && [ -n "$mended" ]; then
  echo "FAIL: these windows no longer show the system look: take them out of knownSystemLook:"; echo "$mended"
  exit 1
fi
echo "ok: the all-controls form shows the skin${known:+ (known in the system look: $(wc -l <<<"$known"))}"

# A list box's, a memo's and a system list box's lower scroll arrow clicked with the mouse, the pointer
# then taken away: each bar must still show the skin on the screen.
run_sample scroll folder "$skins/TestSkin" --scroll-check
expected='scroll memo skin
scroll list box skin
scroll system list box skin'
[ "$(cat "$out/scroll.lf")" = "$expected" ] ||
  { echo "FAIL: scroll bars clicked and left:"; diff <(echo "$expected") "$out/scroll.lf"; exit 1; }
echo "ok: clicked scroll bars keep the skin"

run_sample survival folder "$skins/TestSkin" --survival-check
if grep '^survives ' "$out/survival.lf" | grep -v -e ' lets-go$' -e ' serves$'; then
  echo "FAIL: these handlers neither let their destroyed window go nor serve the new one"
  exit 1
fi
# The main form's thirteen toolkit controls and every window of the other form.
[ "$(grep -c '^survives ' "$out/survival.lf")" = $((13 + allControls)) ] ||
  { echo "FAIL: not every window was made again"; cat "$out/survival.lf"; exit 1; }
echo "ok: the handlers survive their windows"
# The menus-and-dialogs run: an MDI frame with its children, a frame adapter and a title bar; menus opened
# with TrackPopupMenu and dialogs from their buttons, each found by a timer in the program and ended. Its
# screenshot stays beside the other as skins-sample-menus.png.
SCREENSHOT=1 run_sample menus folder "$skins/TestSkin" --menus-dialogs-check
# The open dialog's file list shows its horizontal bar in the skin's look from its first paint, where the
# list lays its items out and sets its bars; the check fails on either look but the one named here.
openListBar=skin
convert "$out/screen.ppm" skins-sample-menus.png
expected='mdi children 2 client TskMDIWnd window-menu-lists 1
frame served 1
title items 6 placed 6
menus owner-drawn 1
menu bar TskMnuWnd region cut
menu popup TskMnuWnd region cut
dialog messagebox #32770 served 1 toolbar 0 answer 2
dialog open #32770 served 1 toolbar 1 list-bar '"$openListBar"' answer 0
dialog messagedlg TMessageForm served 1 toolbar 0 answer 2'
shown=$(sed -E 's/ items [0-9]+ coloured [0-9]+ text [0-9]+$//' "$out/menus.lf")
[ "$shown" = "$expected" ] ||
  { echo "FAIL: the menus and dialogs are not skinned as expected:"; diff <(echo "$expected") <(echo "$shown"); exit 1; }
# Each popup's items as a keyboard user sees them, before the mouse has been over it: every plain item in
# the skin's item colour with its text. Popups known to open blank, whose mend is on its way (the lead
# takes an entry out as its mend merges); a listed popup that shows its items fails the check too.
knownBlankMenus=(
)
for menu in "menu bar" "menu popup"; do
  read -r items coloured text < <(sed -nE "s/^$menu .* items ([0-9]+) coloured ([0-9]+) text ([0-9]+)$/\1 \2 \3/p" \
                                    "$out/menus.lf")
  drawn=0
  [ "${items:-0}" -gt 0 ] && [ "$coloured" = "$items" ] && [ "$text" = "$items" ] && drawn=1
  known=0
  for blank in "${knownBlankMenus[@]}"; do [ "$blank" = "$menu" ] && known=1; done
  [ "$drawn" = 1 ] || [ "$known" = 1 ] ||
    { echo "FAIL ($menu): of $items items, $coloured in the skin's item colour and $text with text"; exit 1; }
  [ "$drawn" = 0 ] || [ "$known" = 0 ] ||
    { echo "FAIL ($menu): its items show now: take it out of knownBlankMenus"; exit 1; }
done
echo "ok: the menus and dialogs are skinned"
echo "9 passed, 0 failed"
