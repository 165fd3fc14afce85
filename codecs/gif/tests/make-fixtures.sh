#!/usr/bin/env bash
# Makes the GIF fixtures of the codec's tests with ImageMagick, each beside the frames ImageMagick itself
# reads from it, composed on the logical screen (-coalesce) as 8-bit RGBA: NAME.gif and NAME.rgba. Few
# ImageMagick runs, each writing several files: starting one costs more than its work here.
# Usage: make-fixtures.sh OUTDIR
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"

# Colour counts from 2 to 256, odd sizes, a single pixel, noise that forces LZW table resets, interlacing
# (also of a frame lower than the first pass's step) and transparency.
convert \
  \( -size 17x9 -seed 7 plasma:red-blue -colors 2 -write colors2.gif \) +delete \
  \( -size 40x31 -seed 7 plasma:fractal -colors 16 -write colors16.gif \) +delete \
  \( -size 64x64 -seed 7 xc: +noise Random -colors 256 -write colors256.gif \) +delete \
  \( -size 1x1 xc:orange -write single.gif \) +delete \
  \( -size 1000x1000 -seed 3 xc: +noise Random -colors 256 -write noise1000.gif \) +delete \
  \( -size 61x47 -seed 5 plasma:fractal -colors 64 -interlace GIF -write interlaced.gif \) +delete \
  \( -size 7x3 -seed 5 plasma:fractal -colors 4 -interlace GIF -write interlaced3.gif \) +delete \
  \( -size 96x24 gradient:orange-navy -colors 200 -write gradient.gif \) +delete \
  -size 30x20 -seed 9 plasma:fractal -colors 8 -alpha set -channel A -fx "i<10&&j<8?0:1" +channel transparent.gif

# Animations: every disposal method over a partly transparent first frame, frames placed inside the
# screen, a transparent frame, and loop counts.
first=(\( -size 40x30 xc:skyblue -alpha set -channel A -fx "i<6&&j<6?0:1" +channel \))
convert -delay 10 -dispose None "${first[@]}" \
  -dispose Background -page +5+5 -size 10x10 xc:red \
  -dispose Previous -page +15+10 \( -size 12x8 xc:none -fill blue -draw "rectangle 2,2 9,5" \) \
  -dispose None -page +2+20 -size 8x8 xc:green \
  -dispose Background -page +0+0 -size 4x4 xc:yellow \
  -dispose None -page +20+5 -size 10x10 xc:purple -loop 3 disposals.gif
convert -delay 20 -dispose Previous "${first[@]}" \
  -dispose Previous -page +1+1 -size 5x5 xc:red \
  -dispose Background -page +30+20 -size 10x10 xc:green \
  -dispose None -page +3+3 \( -size 9x9 xc:none -fill orange -draw "circle 4,4 4,1" \) -loop 0 previous.gif
convert -delay 3 -size 8x8 xc:red xc:lime xc:blue -loop 7 loop7.gif

args=()
for f in *.gif; do
  args+=(\( "$f" -coalesce -depth 8 -write "rgba:${f%.gif}.rgba" \) -delete 0--1)
done
convert "${args[@]}" -size 1x1 xc:none null:
