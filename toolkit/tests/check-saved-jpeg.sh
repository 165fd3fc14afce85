#!/usr/bin/env bash
# Opens the JPEG that the Windows test program saved with ImageMagick: it must be a 32 x 32 JPEG whose four
# quadrants are red, green, blue and white within a small tolerance. Usage: check-saved-jpeg.sh FILE
set -euo pipefail
file=$1
[ -f "$file" ] || { echo "FAIL: $file was not written"; exit 1; }
read -r format width height < <(identify -format '%m %w %h\n' "$file" | head -1)
[ "$format $width $height" = "JPEG 32 32" ] || { echo "FAIL: $file is $format $width x $height"; exit 1; }
check() {  # x y r g b
  local rgb
  rgb=$(convert "$file" -format "%[fx:round(255*p{$1,$2}.r)] %[fx:round(255*p{$1,$2}.g)] %[fx:round(255*p{$1,$2}.b)]" info:)
  read -r r g b <<<"$rgb"
  for pair in "$r $3" "$g $4" "$b $5"; do
    set -- $pair
    local d=$(( $1 > $2 ? $1 - $2 : $2 - $1 ))
    [ "$d" -le 16 ] || { echo "FAIL: pixel ($x, $y) is $rgb"; exit 1; }
  done
}
x=8 y=8 check 8 8 255 0 0
x=24 y=8 check 24 8 0 255 0
x=8 y=24 check 8 24 0 0 255
x=24 y=24 check 24 24 255 255 255
echo "ImageMagick opens $file: JPEG 32 x 32 with the expected colours"
