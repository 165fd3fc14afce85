#!/usr/bin/env python3
"""Writes the skin engine's resources into the folder given: the resource script SkinResources.rc with the
library's string table (its English captions and resource strings), the shadow templates and edit-button
glyphs as PNG pictures with alpha, the title bar's menu-button plate as a 24-bit bitmap, and the list of
them all (SkinResources.entries) for the build's resource check. Run by CMake when the build is
configured; a file is rewritten only when its bytes change, so nothing rebuilds for nothing."""
import hashlib
import os
import struct
import sys
import zlib

# The captions the library loads by identifier; the program's dialogs and the skinned system menu show
# them.
CAPTIONS = {
    58910: "Create", 58911: "Select directory", 58923: "Invalid date",
    58924: "Preview of the future hint window", 58925: "Gradient", 58926: "Background", 58927: "Shadow",
    58928: "Bottom border", 58929: "Top border", 58930: "Color", 58931: "Save to file as...",
    58932: "Load from file", 58933: "Texture", 58934: "Font", 58935: "No picture available",
    58936: "Transparency", 58937: "Offset", 58938: "Percent", 58939: "Pause hide (ms)", 58940: "Max width",
    58941: "Corners radius", 58942: "Vert. margin", 58943: "Horiz. margin", 58944: "Arrow length",
    58945: "Blur", 58946: "Bevel width", 58947: "Style :", 58948: "Preserved settings :",
    58949: "Hint Designer Form", 58950: "TsFrameAdapter adapter must be placed on the handled frame",
    58951: "Hex - ", 58952: "Decimal - ", 58953: "Blue :", 58954: "Green :", 58955: "Red :", 58956: "Color",
    58957: "Additional colors :", 58958: "Main palette :", 58959: "Define colors",
    58960: "Add to custom colors set", 58961: "Listbox (%s) style must be virtual in order to set Count",
    58962: "Error setting %s.Count", 58963: "(internal)", 58964: "Available skins", 58970: "File open",
    58975: "Calculator", 58976: "Close", 58977: "Maximize", 58978: "Minimize", 58979: "Size", 58980: "Move",
    58981: "Restore", 58990: "&Help", 58991: "Cancel", 58992: "OK",
}
RESOURCE_STRINGS = {64954: "Root :", 64955: "Directory with skins :", 64956: "Select skin", 64957: "Skin preview"}
assert len(CAPTIONS) == 55 and len(RESOURCE_STRINGS) == 4


def png(width, height, pixel):
    """A PNG of 8-bit RGBA pixels; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = b"".join(bytes(pixel(x, y)[::-1]) for x in range(width))
        rows.append(row + b"\0" * (stride - len(row)))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def shadow(darkness):
    """A 33 x 33 shadow template: black whose alpha falls from `darkness` at the middle to 0 at the edge,
    so that its nine slices stretch into a soft border around a window."""
    def pixel(x, y):
        edge = min(x, y, 32 - x, 32 - y)  # 0 at the border, 16 in the middle
        return (0, 0, 0, min(darkness, darkness * edge // 9))
    return pixel


# The edit-button glyphs: three 16 x 16 states side by side (normal, hot, pressed), each a shape drawn in
# the state's colour on a transparent ground. The shapes: a folder (file), a down arrow (drop-down), a
# calendar (date), an ellipsis (edit) and a calculator.
def folder(x, y):
    return (3 <= y <= 4 and 2 <= x <= 7) or (5 <= y <= 12 and 2 <= x <= 13)


def arrow(x, y):
    return 6 <= y <= 10 and abs(x - 7.5) <= 10 - y


def calendar(x, y):
    frame = 2 <= x <= 13 and 3 <= y <= 13 and (x in (2, 13) or y in (3, 5, 13))
    days = 4 <= x <= 11 and 7 <= y <= 11 and x % 2 == 0 and y % 2 == 1
    return frame or days


def ellipsis(x, y):
    return 9 <= y <= 10 and x in (3, 4, 7, 8, 11, 12)


def calculator(x, y):
    frame = 3 <= x <= 12 and 1 <= y <= 14 and (x in (3, 12) or y in (1, 14))
    screen = 5 <= x <= 10 and y == 3
    keys = 5 <= x <= 10 and 6 <= y <= 12 and x % 2 == 1 and y % 2 == 0
    return frame or screen or keys


STATE_COLOURS = [(0x40, 0x40, 0x40), (0x00, 0x50, 0xC0), (0x00, 0x30, 0x80)]


def glyph(shape):
    def pixel(x, y):
        if shape(x % 16, y):
            return STATE_COLOURS[x // 16] + (255,)
        return (0, 0, 0, 0)
    return pixel


GLYPHS = {"SF": folder, "SR": arrow, "SD": calendar, "SE": ellipsis, "SC": calculator}


def menu_button(x, y):
    """The plate behind the title bar's menu buttons: three 17-pixel frames (normal, hot, pressed) of an
    orange face in a dark brown rim with rounded corners, whose corner pixels are fuchsia (transparent);
    the hot face brighter, the pressed one darker."""
    frame, fx = divmod(x, 17)
    if (fx in (0, 16)) and (y in (0, 19)):
        return (0xFF, 0x00, 0xFF)
    if fx in (0, 16) or y in (0, 19):
        return (0x5A, 0x2D, 0x0C)
    return [(0xF0, 0x8C, 0x28), (0xFF, 0xB0, 0x50), (0xC8, 0x6A, 0x14)][frame]


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def rc_text(text):
    return '"' + text.replace('"', '""') + '"'


def main():
    folder_out = os.path.abspath(sys.argv[1])
    os.makedirs(folder_out, exist_ok=True)
    pictures = {"skSHDA": png(33, 33, shadow(0x60)), "skSHDI": png(33, 33, shadow(0x30))}
    pictures.update({name: png(48, 16, glyph(shape)) for name, shape in GLYPHS.items()})
    script = ["// Written by make_skin_resources.py: the skin engine's resources.", "STRINGTABLE", "{"]
    script += [f"  {i}, {rc_text(t)}" for i, t in sorted({**CAPTIONS, **RESOURCE_STRINGS}.items())]
    script.append("}")
    for name, data in pictures.items():
        path = os.path.join(folder_out, name + ".png")
        write_if_changed(path, data)
        script.append(f'{name} RCDATA "{path}"')
    menu_path = os.path.join(folder_out, "MENUBTN.bmp")
    menu = bmp24(51, 20, menu_button)
    write_if_changed(menu_path, menu)
    script.append(f'MENUBTN BITMAP "{menu_path}"')
    # The programs of other folders compile the script without knowing the pictures it names: a digest of
    # them makes the script change, and so compile again, whenever a picture does.
    digest = hashlib.sha1(b"".join(pictures.values()) + menu).hexdigest()
    script.append(f"// Pictures {digest}")
    write_if_changed(os.path.join(folder_out, "SkinResources.rc"), ("\n".join(script) + "\n").encode())
    entries = [f"STRING:{i}" for i in sorted({**CAPTIONS, **RESOURCE_STRINGS})]
    entries += [f"RCDATA:{name}" for name in pictures] + ["BITMAP:MENUBTN"]
    write_if_changed(os.path.join(folder_out, "SkinResources.entries"), ("\n".join(entries) + "\n").encode())


main()
