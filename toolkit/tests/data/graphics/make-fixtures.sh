#!/usr/bin/env bash
# Remakes the image fixtures with ImageMagick. The 7 x 5 patterns colour pixel (x, y) with entry
# (x + 2y) mod 8, or black and white alternating, or (x + 7y) mod 24 of the colour list the tests rebuild (GraphicsFixtures.h).
set -euo pipefail
cd "$(dirname "$0")"
# The patterns' pixel maps go to a folder of this run's own, removed at the end.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
WORK=$work python3 - <<'PY'
import os
pal8 = [(0,0,0),(255,0,0),(0,255,0),(0,0,255),(255,255,0),(0,255,255),(255,0,255),(255,255,255)]
def col(i): return pal8[i] if i < 8 else ((i*29) & 255, (i*71) & 255, (i*113) & 255)
def ppm(name, index):
    with open(name, 'w') as f:
        f.write("P3\n7 5\n255\n")
        for y in range(5):
            f.write(" ".join("%d %d %d" % col(index(x, y)) for x in range(7)) + "\n")
ppm(os.environ['WORK'] + '/p2.ppm', lambda x, y: 7 * ((x + 2*y) % 2))
ppm(os.environ['WORK'] + '/p8.ppm', lambda x, y: (x + 2*y) % 8)
ppm(os.environ['WORK'] + '/p24.ppm', lambda x, y: (x + 7*y) % 24)
PY
convert "$work"/p2.ppm -type bilevel BMP3:pattern1.bmp
convert "$work"/p8.ppm -type palette -colors 8 -compress none BMP3:pattern4.bmp
convert "$work"/p24.ppm -type palette -compress none BMP3:pattern8.bmp
convert "$work"/p24.ppm -type palette -compress rle BMP3:pattern8rle.bmp
convert "$work"/p8.ppm -type truecolor BMP3:pattern24.bmp
# 32 bits with alpha: opaque except the top-left pixel at 128.
convert "$work"/p8.ppm \( +clone -fill white -colorize 100% -fill 'gray(50%)' -draw 'point 0,0' \) -alpha off \
  -compose copy_opacity -composite -type truecolormatte BMP:pattern32.bmp
# Four flat 16 x 16 quadrants: red, green / blue, white.
convert -size 16x16 xc:'rgb(255,0,0)' xc:'rgb(0,255,0)' +append \
  \( -size 16x16 xc:'rgb(0,0,255)' xc:'rgb(255,255,255)' +append \) -append \
  -quality 95 -sampling-factor 1x1 quadrants.jpg
convert quadrants.jpg -type grayscale -quality 90 grey.jpg
# A 32 x 32 icon: red with a blue square (8..23), its top four rows transparent; and one of three sizes.
convert -size 32x32 xc:red -fill blue -draw 'rectangle 8,8,23,23' \
  \( -size 32x32 xc:white -fill black -draw 'rectangle 0,0,31,3' \) -alpha off -compose copy_opacity -composite \
  square.ico
convert -size 48x48 xc:lime -define icon:auto-resize=16,32,48 sizes.ico
# Seeds of the image-format fuzz target that ImageMagick does not write: a packed DIB (a BMP file
# without its file header), a placeable Windows metafile and an enhanced metafile, each with no drawing,
# and the stored data of pictures holding a bitmap and an icon.
python3 - <<'PY'
import struct
with open('pattern8rle.bmp', 'rb') as f: open('pattern8rle.dib', 'wb').write(f.read()[14:])
records = struct.pack('<HHHIHIH', 1, 9, 0x300, 9 + 3, 0, 3, 0) + struct.pack('<IH', 3, 0)
header = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 1440, 720, 1440, 0)
checksum = 0
for i in range(10): checksum ^= struct.unpack_from('<H', header, 2 * i)[0]
open('empty.wmf', 'wb').write(header + struct.pack('<H', checksum) + records)
emf = struct.pack('<II4i4iIIIIHHIIIii ii', 1, 88, 0, 0, 99, 49, 0, 0, 2540, 1270, 0x464D4520, 0x10000,
                  88 + 20, 2, 1, 0, 0, 0, 0, 1024, 768, 320, 240)
open('empty.emf', 'wb').write(emf + struct.pack('<IIIII', 14, 20, 0, 16, 20))
bmp = open('pattern4.bmp', 'rb').read()
open('stored-bitmap.dat', 'wb').write(b'\x07TBitmap' + struct.pack('<I', len(bmp)) + bmp)
open('stored-icon.dat', 'wb').write(b'\x05TIcon' + open('square.ico', 'rb').read())
PY
