#!/usr/bin/env bash
# ImageMagick reads the busy animation our encoder wrote as we meant it: twelve frames of 32 x 32 pixels,
# 8 hundredths of a second each, cleared to the transparent background after each, looping for ever.
# Usage: check-busy-animation.sh <animation.gif>
set -euo pipefail
frames=$(identify -format '%n %wx%h %T\n' "$1")
expected=$(for _ in $(seq 12); do echo '12 32x32 8'; done)
details=$(identify -verbose "$1")
fail() {
  printf '%s; identify read:\n%s\n' "$1" "$frames" >&2
  exit 1
}
[ "$frames" = "$expected" ] || fail "not twelve frames of 32 x 32 pixels and 8 hundredths each"
[ "$(grep -c 'Dispose: Background' <<<"$details")" = 12 ] || fail "a frame is not cleared after it shows"
grep -q 'Iterations: 0' <<<"$details" || fail "the animation does not loop for ever"
