#!/usr/bin/env python3
"""Writes the rich-text component's resources: the jump and line-selection cursors, the tables' row and column
selection cursors and the picture shown for pictures that cannot be loaded. Run from this folder; the outputs are committed beside it."""
import struct

# A 12 x 19 arrow, as rows of '.' (transparent), 'X' (black outline) and 'o' (white fill).
ARROW = [
    "X...........", "XX..........", "XoX.........", "XooX........", "XoooX.......", "XooooX......",
    "XoooooX.....", "XooooooX....", "XoooooooX...", "XooooooooX..", "XoooooooooX.", "XooooooXXXXX",
    "XoooXooX....", "XooXXooX....", "XoX..XooX...", "XX...XooX...", "X.....XooX..", ".......XoX..",
    "........XX..",
]


def cursor(rows, hot_x, hot_y):
    size = 32
    xor = bytearray(size * 4)
    mask = bytearray(b"\xff" * (size * 4))
    for y, row in enumerate(rows):
        line = size - 1 - y  # bottom-up
        for x, c in enumerate(row):
            if c == ".":
                continue
            mask[line * 4 + x // 8] &= ~(0x80 >> (x % 8)) & 0xFF
            if c == "o":
                xor[line * 4 + x // 8] |= 0x80 >> (x % 8)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00"
    image = header + palette + bytes(xor) + bytes(mask)
    return struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, hot_x, hot_y, len(image), 22) + image


def select_arrow_down():
    """A short black arrow pointing down with its tip at (14, 20): a shaft of three dashes over a head, all in
    a white outline, as rows for cursor()."""
    black = set()
    for top in (3, 7, 11):  # the shaft's three dashes
        for y in range(top, top + 3):
            black.update((x, y) for x in range(13, 16))
    for k in range(7):  # the head narrows to the tip
        black.update((x, 14 + k) for x in range(8 + k, 21 - k))
    outline = {(x + dx, y + dy) for x, y in black for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - black
    rows = []
    for y in range(32):
        rows.append("".join("X" if (x, y) in black else "o" if (x, y) in outline else "." for x in range(32)))
    return rows


def transposed(rows, shift_down):
    """The arrow turned to point right (rows become columns), moved shift_down rows lower."""
    turned = ["".join(row[y] for row in rows) for y in range(len(rows[0]))]
    return ["." * len(turned[0])] * shift_down + turned[: len(turned) - shift_down]


def bad_picture():
    # 16 x 16, 24 bits: a red cross on white inside a grey frame.
    w = h = 16
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            if x in (0, w - 1) or y in (0, h - 1):
                row += b"\x80\x80\x80"
            elif abs(x - y) <= 0 or abs(x - (w - 1 - y)) <= 0:
                row += b"\x00\x00\xff"
            else:
                row += b"\xff\xff\xff"
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


with open("jump.cur", "wb") as f:
    f.write(cursor(ARROW, 0, 0))
with open("fliparrow.cur", "wb") as f:
    f.write(cursor([row[::-1] for row in ARROW], 11, 0))  # mirrored: points up and to the right
with open("selectcol.cur", "wb") as f:
    f.write(cursor(select_arrow_down(), 14, 20))
with open("selectrow.cur", "wb") as f:
    f.write(cursor(transposed(select_arrow_down(), 1), 20, 15))
with open("badpicture.bmp", "wb") as f:
    f.write(bad_picture())
