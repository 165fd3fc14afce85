#!/usr/bin/env python3
"""Checks a screenshot of the skins sample against the generated test skin: each title element and frame
edge the sample reported (SampleTitleReport.h: its screen rectangle, and the skin item or section painted
there in which state) must show the colour the skin generator gave that item or section in that state.
Text pixels are never compared: the caption's row must hold the caption plate's colour where the plate
begins and the title's colour after it. Writes the screenshot as PNG too, to be looked at.
Usage: check-title-pixels.py SCREEN.ppm RESULT.txt TEST_SKINS OUT.png
"""
import json
import os
import struct
import sys
import zlib

# The sample's icon colour (TSampleMainForm::kIconColor).
ICON = (32, 160, 96)
TOLERANCE = 8


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum; comments are not written by import
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("FAIL: %s is not an 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def write_png(path, width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def section_colours(options_path):
    """Each section's plain colour per state: COLOR, then HOTCOLOR, as (r, g, b) from the skin's BGR values."""
    sections, current = {}, None
    with open(options_path, encoding="latin-1") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].upper(), {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key.upper()] = value

    def rgb(value):
        c = int(value, 0)
        return (c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)
    return {name: [rgb(keys[k]) for k in ("COLOR", "HOTCOLOR") if k in keys]
            for name, keys in sections.items() if "COLOR" in keys}


def main():
    screen, result, skins, png = sys.argv[1:5]
    width, height, rgb = read_ppm(screen)
    write_png(png, width, height, rgb)
    items = {(i["section"], i["key"]): [tuple(c) for c in i["colours"]]
             for i in json.load(open(os.path.join(skins, "manifest.json")))["master_items"]}
    sections = section_colours(os.path.join(skins, "skins", "TestSkin", "Options.dat"))

    def pixel(x, y):
        i = (y * width + x) * 3
        return tuple(rgb[i:i + 3])

    def near(a, b):
        return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))

    def state_of(colours, state):
        return colours[min(state, len(colours) - 1)]

    failures, checked = [], 0
    for line in open(result, encoding="latin-1"):
        words = line.split()
        if len(words) < 6 or "." not in words[0] or words[1] not in ("picture", "mask", "section", "caption"):
            continue
        name, kind = words[0], words[1]
        left, top, right, bottom = map(int, words[2:6])
        cx, cy = (left + right) // 2, (top + bottom) // 2
        if kind == "picture":
            expected, at = ICON, (cx, cy)
        elif kind == "mask":
            expected, at = state_of(items[(words[6], words[7])], int(words[8])), (cx, cy)
            if words[9:] == ["half"]:
                # Mixed with the title behind it, which the columns beside it show (the title's colour
                # or the button area's item).
                checked += 1
                glyph, actual = expected, pixel(cx, cy)
                mixes = [tuple((a + b) // 2 for a, b in zip(glyph, pixel(x, cy))) for x in (left - 1, right)]
                if not any(near(actual, m) for m in mixes):
                    failures.append("%s (%s) at %s is %s, not any of %s" % (name, " ".join(words[6:]), (cx, cy),
                                                                          actual, mixes))
                continue
        elif kind == "section":
            # Right of the middle: the menu line's entries stand at its left.
            expected, at = state_of(sections[words[6]], int(words[7])), (left + (right - left) * 3 // 4, cy)
        else:
            # The plate ("CAPTION") begins a few pixels after the icon; the title's colour follows it.
            title_colour = state_of(sections[words[6]], int(words[8]))
            row = [pixel(x, top) for x in range(left, right)]
            checked += 1
            start = 0
            if words[7] in sections:
                plate = state_of(sections[words[7]], int(words[8]))
                start = next((i for i, p in enumerate(row) if near(p, plate)), len(row))
                if start >= 16:
                    failures.append("%s: no caption plate %s near the row's start at y = %d" % (name, plate, top))
            if not any(near(p, title_colour) for p in row[start:]):
                failures.append("%s: no title colour %s after the caption at y = %d" % (name, title_colour, top))
            continue
        checked += 1
        actual = pixel(*at)
        if not near(actual, expected):
            failures.append("%s (%s) at %s is %s, not %s" % (name, " ".join(words[6:]), at, actual, expected))
    for failure in failures:
        print("FAIL: " + failure)
    if checked == 0:
        sys.exit("FAIL: the sample reported no title elements")
    print("%d title elements checked, %d wrong" % (checked, len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
