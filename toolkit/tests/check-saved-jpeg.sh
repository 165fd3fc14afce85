#!/usr/bin/env bash
# Runs the Windows test that saves a JPEG of four coloured quadrants, then opens that file with ImageMagick:
# it must be a 32 x 32 JPEG whose quadrants are red, green, blue and white within a small tolerance.
# Usage: check-saved-jpeg.sh EMULATOR TEST_PROGRAM
set -euo pipefail
emulator=$1 program=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ZELMO_TEST_OUTPUT=$out "$emulator" "$program" \
  --gtest_filter=JPEGImage.CompressedBitmapDecodesBackAndIsLeftForImageMagick
file=$out/saved.jpg
[ -f "$file" ] || { echo "FAIL: the test wrote no $file"; exit 1; }
read -r format width height < <(identify -format '%m %w %h\n' "$file" | head -1)
[ "$format $width $height" = "JPEG 32 32" ] || { echo "FAIL: saved file is $format $width x $height"; exit 1; }
check() {  # x y r g b
  local x=$1 y=$2 rgb
  rgb=$(convert "$file" -format "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" info:)
  read -r r g b <<<"$rgb"
  local expected=("$3" "$4" "$5") actual=("$r" "$g" "$b")
  for i in 0 1 2; do
    local d=$((actual[i] - expected[i]))
    [ "${d#-}" -le 16 ] || { echo "FAIL: pixel ($x, $y) is $rgb"; exit 1; }
  done
}
check 8 8 255 0 0
check 24 8 0 255 0
check 8 24 0 0 255
check 24 24 255 255 255
echo "ImageMagick opens the saved JPEG: 32 x 32 with the expected colours"
