#!/usr/bin/env python3
"""Gives the main window's definition its pictures: writes a copy of the definition with the drawings of
drawings.py stored in it as the toolkit stores them ("Picture.Data" of an image, "Glyph.Data" of a
button, "Icon.Data" of the tray icon, "Bitmap" of the menu's image list), and the program's icon file
(16 and 32 pixels, with alpha).

  add_pictures.py <definition.txt> <output definition.txt> <output icon.ico>
"""
import struct
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
import drawings  # noqa: E402


def bmp_file(canvas):
    """A 24-bit bottom-up BMP file."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = b""
    for row in reversed(canvas.pixels):
        line = b"".join(bytes((b, g, r)) for r, g, b, _ in row)
        rows += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def bitmap_data(canvas):
    """A bitmap as the toolkit stores it: the file's size, then the file."""
    data = bmp_file(canvas)
    return struct.pack("<I", len(data)) + data


def picture_data(canvas):
    """A picture as the toolkit stores it: its graphic's class name, then the graphic."""
    return bytes((len(b"TBitmap"),)) + b"TBitmap" + bitmap_data(canvas)


def image_list_data(canvases):
    """An image list as the toolkit stores it: "ZIL1", the image size and count, then the images side by
    side as a 24-bit BMP file (black where clear) and their mask as a 1-bit one (white where clear)."""
    width, height = canvases[0].width, canvases[0].height
    strip = drawings.Canvas(width * len(canvases), height, drawings.MAGENTA)
    for i, c in enumerate(canvases):
        for y, row in enumerate(c.pixels):
            for x, colour in enumerate(row):
                strip.put(i * width + x, y, colour)
    clear = [[colour == drawings.MAGENTA for colour in row] for row in strip.pixels]
    images = drawings.Canvas(strip.width, height, (0, 0, 0, 255))
    for y, row in enumerate(strip.pixels):
        for x, colour in enumerate(row):
            if not clear[y][x]:
                images.put(x, y, colour)
    stride = ((strip.width + 31) // 32) * 4
    rows = b""
    for row in reversed(clear):
        bits = 0
        for x, is_clear in enumerate(row):
            if is_clear:
                bits |= 1 << (stride * 8 - 1 - x)
        rows += bits.to_bytes(stride, "big")
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    info = struct.pack("<IiiHHIIiiII", 40, strip.width, height, 1, 1, 0, len(rows), 2835, 2835, 2, 0)
    mask = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(palette) + len(rows), 0, 0,
                       14 + len(info) + len(palette)) + info + palette + rows
    return b"ZIL1" + struct.pack("<iii", width, height, len(canvases)) + bmp_file(images) + mask


def icon_file(canvases):
    """An icon file with one 32-bit image (colours with alpha, and the mask) per canvas."""
    images = []
    for c in canvases:
        colours = b"".join(bytes((b, g, r, a)) for row in reversed(c.pixels) for r, g, b, a in row)
        mask_stride = ((c.width + 31) // 32) * 4
        mask = b""
        for row in reversed(c.pixels):
            bits = 0
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits |= 1 << (mask_stride * 8 - 1 - x)
            mask += bits.to_bytes(mask_stride, "big")
        info = struct.pack("<IiiHHIIiiII", 40, c.width, c.height * 2, 1, 32, 0, len(colours) + len(mask), 0, 0,
                           0, 0)
        images.append(info + colours + mask)
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for c, image in zip(canvases, images):
        entries += struct.pack("<BBBBHHII", c.width % 256, c.height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


def hex_block(name, data, indent):
    """A binary property in the text form: hexadecimal digits, 32 bytes a line."""
    digits = data.hex().upper()
    lines = [digits[i:i + 64] for i in range(0, len(digits), 64)]
    pad = " " * indent
    return ["%s%s = {" % (pad, name)] + ["%s  %s" % (pad, line) for line in lines[:-1]] + \
        ["%s  %s}" % (pad, lines[-1])]


def main(source, target, icon_path):
    icon = icon_file([drawings.icon(16), drawings.icon(32)])
    glyphs = {
        "btnOpen": drawings.glyph_open(), "btnClear": drawings.glyph_clear(), "btnSave": drawings.glyph_save(),
        "btnCopy": drawings.glyph_copy(), "btnPaste": drawings.glyph_paste(), "btnPrint": drawings.glyph_print(),
        "btnSwap": drawings.glyph_swap(), "btnTrans": drawings.glyph_translate(),
    }
    glyphs.update({name + "2": glyphs[name] for name in ("btnClear", "btnSave", "btnCopy", "btnPaste")})
    # Component name -> the properties it gets, as (name, bytes) for binary ones or a text line.
    added = {name: [("Glyph.Data", bitmap_data(canvas))] for name, canvas in glyphs.items()}
    added["UniImage1"] = [("Picture.Data", picture_data(drawings.logo()))]
    added["imgHelp"] = ["Transparent = True", ("Picture.Data", picture_data(drawings.help_sign()))]
    added["TrayIcon1"] = [("Icon.Data", icon)]
    added["ImageList"] = [("Bitmap", image_list_data(drawings.menu_images()))]

    out, open_objects = [], []  # the names and indents of the objects being read
    for line in open(source, encoding="utf-8").read().splitlines():
        stripped = line.strip()
        indent = len(line) - len(line.lstrip())
        if stripped.split(" ")[0] in ("object", "inherited", "inline"):
            open_objects.append((stripped.split(" ")[1].rstrip(":"), indent))
        elif stripped == "end" and open_objects and open_objects[-1][1] == indent:
            name, _ = open_objects.pop()
            for prop in added.pop(name, []):
                out += ["%s  %s" % (" " * indent, prop)] if isinstance(prop, str) else \
                    hex_block(prop[0], prop[1], indent + 2)
        out.append(line)
    if added:
        sys.exit("add_pictures.py: %s not in %s" % (", ".join(sorted(added)), source))
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    with open(icon_path, "wb") as f:
        f.write(icon)


if __name__ == "__main__":
    main(*sys.argv[1:4])
