#!/usr/bin/env python3
"""Makes the test skins in the folder given as the first argument (the skin tests of every later skin
library use them too). An optional second argument is the window-definition converter, which turns the
stored skin's text definition into its binary form.

skins/TestSkin/: a complete folder skin. Its Options.dat uses every key of the skin format and every
value form, and has every section the library asks for (SECTIONS), each in colours of its own;
Master.bmp is painted here, each item of the master bitmap in a solid colour of its own per state, with
fuchsia corners and mask rows of known grey weights, so that one sampled pixel tells which item and
state painted it (manifest.json lists them); the "!" items' files are paletted and run-length coded BMPs
and paletted, grey and grey-and-alpha PNGs painted the same way (FILE_ITEMS); GLYPH.PNG and SHADOW.PNG
have alpha; BigPattern.jpg (1000 x 900, a pattern) and SmallPattern.jpg (999 x 900, a texture) come from
ImageMagick. skins/OldTestSkin/: the same skin of an old version (OLD_VERSION).
skins/TestSkin.asz, skins/OldTestSkin.asz: the same files packed. CommonSections.txt: the manager's extra
sections.
StoredSkinForm.txt (and .bin): a window definition holding the packed skin as a stored skin.
hostile/: packed skins that must each end the load with an error (in unpacking, or in their text), and
heavy ones that must load (hostile.txt names them). pack-seeds/ and text-seeds/: the fuzz targets' seeds (a text seed is the
Options.dat, a NUL byte, then the extra sections); the pack seeds hold the shapes that once took the
loader seconds (heavy_seeds).

With "--scaled-pack FILE MIB" it writes only the packed skin, scaled for the unpacking benchmark: its
image files repeated under numbered names until the entries hold about MIB MiB.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

FUCHSIA = (255, 0, 255)
OLD_VERSION = "7.30"  # below 7.4 and 7.45, where old skins are read differently
GRADIENT = "255;16711680;50;0;0;16711680;255;50;0;0"
CLBTNFACE = -2147483633

# Items of the master bitmap: section, key, form, states, mask kind, state width and height.
MASTER_ITEMS = [
    ("GLOBALINFO", "BOXCHECKED", "@", 3, 1, 16, 16),
    ("GLOBALINFO", "RADIOCHECKED", "@", 2, 0, 16, 16),
    ("BUTTON", "BORDERSMASK", "^", 3, 1, 30, 21),
    ("BUTTON", "PATTERN", "~", 1, 0, 32, 32),
    ("BUTTON", "HOTPATTERN", "~", 1, 0, 32, 32),
    ("BUTTON", "IMGTOPLEFT", "#", 2, 1, 12, 12),
    ("EDIT", "BORDERSMASK", "^", 2, 2, 24, 24),
    ("SCROLLBTNTOP", "GLYPHMASK", "@", 4, 1, 8, 8),
] + [("GLOBALINFO", key, "@", 3, 0, 10, 10)  # the title buttons, whose colours BIKEEPHUE keeps
     for key in ("BICONCLOSE", "SICONCLOSE", "BICONMAX", "BICONMIN", "BICONNORM", "BICONHELP", "SICONMAX",
                 "SICONMIN", "SICONNORM")] + [
    # The form's frame and title, whose corners cut the window's region: their fuchsia corners are
    # triangles of CORNER_CUT pixels; SINGLEFORM's mask has one state only.
    ("FORM", "BORDERSMASK", "^", 2, 0, 40, 40),
    ("FORMTITLE", "BORDERSMASK", "^", 2, 0, 40, 30),
    ("SINGLEFORM", "BORDERSMASK", "^", 1, 0, 40, 40),
    ("GLOBALINFO", "GRIPIMAGE", "@", 1, 0, 12, 12),
    ("GLOBALINFO", "TITLEBUTTON", "@", 3, 0, 14, 10),
]
# The mask behind the title buttons, painted over the title's right end.
MASTER_ITEMS += [("FORMTITLE", "TITLEBAR", "^", 2, 0, 30, 21)]

# The track bar's channel, thumb and horizontal ticks; a vertical bar finds no thumb or tick of its own.
MASTER_ITEMS += [("TRACKBAR", "SLIDERCHANNEL", "^", 2, 0, 20, 6), ("TRACKBAR", "SLIDERMASK", "@", 2, 0, 11, 17),
                 ("TRACKBAR", "TICKHORZ", "@", 2, 0, 3, 6)]

# The popup menu's border, whose corners cut the popup's region, and the pressed frame around a checked
# menu item's picture.
MASTER_ITEMS += [("MAINMENU", "BORDERSMASK", "^", 1, 0, 18, 18), ("SPEEDBUTTON_SMALL", "BORDERSMASK", "^", 3, 0, 9, 9)]

# The sections the library asks for that a real skin has and the items above leave out, each in plain
# colours of its own (normal, hot) unless it has colours above, with its master-bitmap items (key, form,
# states, mask kind, state width and height). The scroll parts, page controls and the tool button are
# their colours framed by a border mask one pixel wide (FRAMED), the scroll arrows with their glyphs, so
# that one sampled pixel inside a bar's part tells which part painted it.
SECTIONS = [
    ("GLOBALINFO", None, [
        ("BOXUNCHECKED", "@", 3, 1, 16, 16), ("BOXGRAYED", "@", 3, 1, 16, 16), ("RADIOUNCHECKED", "@", 2, 0, 16, 16),
        ("RADIOGRAYED", "@", 2, 0, 16, 16), ("SMALLCHECKED", "@", 3, 1, 11, 11), ("SMALLUNCHECKED", "@", 3, 1, 11, 11),
        ("SMALLGRAYED", "@", 3, 1, 11, 11), ("CHECK", "@", 2, 1, 12, 12), ("BICLOSEALONE", "@", 3, 0, 10, 10),
        ("SICONHELP", "@", 3, 0, 10, 10), ("GRIPHORZ", "@", 1, 0, 12, 8), ("GRIPVERT", "@", 1, 0, 8, 12)]),
    ("TITLEBUTTON", "BUTTON", []), ("TITLEBAR", "PANEL", []), ("MDIAREA", None, []),
    ("MENUBTN", "BUTTON", [("BORDERSMASK", "^", 3, 1, 24, 21)]), ("SELECTION", None, []),
    ("DIVIDERV", None, [("BORDERSMASK", "^", 1, 0, 6, 12)]),
    ("BUTTON_HUGE", "BUTTON", [("BORDERSMASK", "^", 3, 1, 45, 45)]),
    ("SPEEDBUTTON", "BUTTON", [("BORDERSMASK", "^", 3, 1, 24, 24)]),
    ("TB_BTN", "BUTTON", [("BORDERSMASK", "^", 3, 0, 18, 18)]), ("TB_MENUBTN", "TB_BTN", []),
    ("TB_TAB", "TABTOP", []), ("TOOLBAR", "PANEL", []),
    ("TOOLBUTTON", None, [("BORDERSMASK", "^", 3, 0, 18, 18)]), ("WEBBUTTON", "BUTTON", []),
    ("UPDOWNBTN", "BUTTON", [("BORDERSMASK", "^", 3, 0, 12, 12)]),
    ("COMBOBOX", "EDIT", [("BORDERSMASK", "^", 2, 2, 24, 24), ("GLYPHMASK", "@", 3, 1, 8, 8)]),
    ("COMBOBTN", "BUTTON", [("BORDERSMASK", "^", 3, 0, 17, 21)]),
    ("CHECKBOX", None, []), ("GROUPBOX", None, [("BORDERSMASK", "^", 1, 0, 24, 24)]),
    ("PANEL_LOW", "PANEL", [("BORDERSMASK", "^", 1, 1, 24, 24)]),
    ("STATUSBAR", "PANEL", [("STATUSPANELMASK", "^", 1, 0, 12, 12)]),
    ("COLHEADER", "BUTTON", []), ("DIVIDER", None, [("BORDERSMASK", "^", 1, 0, 4, 12)]),
] + [(name, None, [("BORDERSMASK", "^", 1, 0, 24, 24)])
       for name in ("PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT")] + [
    ("TABTOP", None, [("BORDERSMASK", "^", 3, 0, 30, 21)]), ("TABBOTTOM", None, [("BORDERSMASK", "^", 3, 0, 30, 21)]),
    ("TABLEFT", None, [("BORDERSMASK", "^", 3, 0, 21, 30)]), ("TABRIGHT", None, [("BORDERSMASK", "^", 3, 0, 21, 30)]),
    ("TABSHEET", "PAGECONTROL", []), ("BAR", "PANEL", []), ("BARTITLE", "PANEL", []), ("DRAGBAR", None, []),
    ("SPLITTER", None, []), ("GAUGE", None, []),
    ("TRACKBAR", None, [("SLIDERVMASK", "@", 2, 0, 17, 11), ("TICKVERT", "@", 2, 0, 6, 3)]),
] + [(name, None, [("BORDERSMASK", "^", 3, 0, 12, 12)])
       for name in ("SCROLLBAR1H", "SCROLLBAR2H", "SCROLLBAR1V", "SCROLLBAR2V", "SCROLLSLIDERH", "SCROLLSLIDERV",
                    "SCROLLBTNTOP")] + [
    (name, None, [("BORDERSMASK", "^", 3, 0, 12, 12), ("GLYPHMASK", "@", 4, 1, 8, 8)])
    for name in ("SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT")
]
MASTER_ITEMS += [(section, key, form, states, mask, w, h)
                 for section, _, items in SECTIONS for key, form, states, mask, w, h in items]

FRAMED = ("SCROLLBAR1H", "SCROLLBAR2H", "SCROLLBAR1V", "SCROLLBAR2V", "SCROLLSLIDERH", "SCROLLSLIDERV",
          "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "PAGECONTROL", "PAGECONTROLBOTTOM",
          "PAGECONTROLLEFT", "PAGECONTROLRIGHT", "TOOLBUTTON")
# Border masks with margins of their own (left, top, right, bottom); the others get thirds.
MARGINS = {("FORM", "BORDERSMASK"): (6, 6, 6, 6), ("FORMTITLE", "BORDERSMASK"): (6, 6, 6, 6),
           ("SINGLEFORM", "BORDERSMASK"): (6, 6, 6, 6), ("MAINMENU", "BORDERSMASK"): (4, 4, 4, 4),
           **{(name, "BORDERSMASK"): (1, 1, 1, 1) for name in FRAMED}}
# A corner pixel (sx, sy) of a state image is fuchsia when its distance along both edges from the image's
# corner, sx + sy, is below the item's cut: 1 (the corner pixel alone) unless listed here.
CORNER_CUT = {("FORM", "BORDERSMASK"): 4, ("FORMTITLE", "BORDERSMASK"): 6, ("SINGLEFORM", "BORDERSMASK"): 4,
              ("MAINMENU", "BORDERSMASK"): 3}


def state_colour(item, state):
    """A colour that no other item or state has, never grey and never fuchsia."""
    return ((item * 37 + 50) % 200 + 30, 40 + 60 * state, (item * 91 + 20) % 180 + 60)


def mask_weight(state, row):
    return (32 * (state + 1) + 8 * row) % 256


def bmp24(width, height, pixel):
    """A bottom-up 24-bit Windows bitmap; pixel(x, y) gives (r, g, b) with y counted from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def png_rgba(width, height, pixel):
    return png_of([[tuple(pixel(x, y)) for x in range(width)] for y in range(height)], 6)


# Items read from image files of their own ("!" values): section, key, file, states, mask kind, the fields
# after the image kind (margins and draw mode, or none for thirds) and the file's encoding. Each state image
# is one colour of its own with fuchsia corners (in a PNG: transparent white ones), mask rows below as in
# the master bitmap.
FILE_ITEMS = [
    ("SPLITTER", "BORDERSMASK", "SPLITTER.BMP", 2, 1, "", "bmp8"),  # paletted, a mask row
    ("GAUGE", "BORDERSMASK", "GAUGE.BMP", 3, 1, "!3!3!3!3!1", "rle8"),  # run-length coded, own margins
    ("COLHEADER", "BORDERSMASK", "COLHEADER.PNG", 3, 0, "", "png-palette"),
    ("DRAGBAR", "BORDERSMASK", "DRAGBAR.PNG", 1, 0, "!2!2!2!2!1", "png-grey"),
    ("BARTITLE", "BORDERSMASK", "BARTITLE.PNG", 2, 0, "", "png-grey-alpha"),
]
FILE_ITEM_SIZE = (18, 15)  # one state image


def file_item_values():
    return [(section, key, "!%s!%d!%d!0%s" % (name, states, mask, fields))
            for section, key, name, states, mask, fields, _ in FILE_ITEMS]


def file_item_pixels(k, states, mask_kind, encoding):
    """The k-th file item's image as rows of (r, g, b, a), and its state colours."""
    w, h = FILE_ITEM_SIZE
    grey = encoding.startswith("png-grey")
    colours = []
    for state in range(states):
        r, g, b = state_colour(len(MASTER_ITEMS) + k, state)
        colours.append((g, g, g) if grey else (r, g, b))

    def pixel(x, y):
        state, sx, sy, row = x // w, x % w, y % h, y // h
        if row > 0:
            v = mask_weight(state, row)
            return (v, v, v, 255)
        if min(sx, w - 1 - sx) + min(sy, h - 1 - sy) < 1:
            return (255, 255, 255, 0) if encoding.startswith("png") else FUCHSIA + (255,)
        return colours[state] + (255,)
    return [[pixel(x, y) for x in range(states * w)] for y in range((mask_kind + 1) * h)], colours


def bmp8(rows, rle):
    """A bottom-up paletted Windows bitmap, run-length coded (RLE8) when asked."""
    palette = sorted({p[:3] for row in rows for p in row})
    index = {c: i for i, c in enumerate(palette)}
    width, height = len(rows[0]), len(rows)
    lines = [bytes(index[p[:3]] for p in row) for row in reversed(rows)]
    if rle:
        data = bytearray()
        for line in lines:
            x = 0
            while x < width:
                run = 1
                while x + run < width and run < 255 and line[x + run] == line[x]:
                    run += 1
                data += bytes((run, line[x]))
                x += run
            data += b"\0\0"
        data += b"\0\1"
        data = bytes(data)
    else:
        stride = (width + 3) & ~3
        data = b"".join(line + b"\0" * (stride - width) for line in lines)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1 if rle else 0, len(data), 2835, 2835,
                       len(palette), 0)
    return header + info + table + data


def png_of(rows, colour_type):
    """A PNG of 8-bit samples from rows of (r, g, b, a): colour type 6 (RGBA), 3 (a palette with
    transparency), 0 (grey, the green sample) or 4 (grey and alpha)."""
    chunks = []
    if colour_type == 3:
        palette = sorted({p for row in rows for p in row})
        index = {c: i for i, c in enumerate(palette)}
        chunks += [(b"PLTE", b"".join(bytes(p[:3]) for p in palette)), (b"tRNS", bytes(p[3] for p in palette))]
        sample = lambda p: bytes((index[p],))
    elif colour_type == 6:
        sample = bytes
    elif colour_type == 0:
        sample = lambda p: bytes((p[1],))
    else:
        sample = lambda p: bytes((p[1], p[3]))
    raw = b"".join(b"\0" + b"".join(sample(p) for p in row) for row in rows)
    chunks = [(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, colour_type, 0, 0, 0))] + chunks
    chunks += [(b"IDAT", zlib.compress(raw)), (b"IEND", b"")]
    return b"\x89PNG\r\n\x1a\n" + b"".join(
        struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        for kind, body in chunks)


def file_items():
    """The files of FILE_ITEMS by name, and their manifest entries."""
    files, described = {}, []
    encoders = {"bmp8": lambda rows: bmp8(rows, False), "rle8": lambda rows: bmp8(rows, True),
                "png-palette": lambda rows: png_of(rows, 3), "png-grey": lambda rows: png_of(rows, 0),
                "png-grey-alpha": lambda rows: png_of(rows, 4)}
    for k, (section, key, name, states, mask_kind, fields, encoding) in enumerate(FILE_ITEMS):
        rows, colours = file_item_pixels(k, states, mask_kind, encoding)
        files[name] = encoders[encoding](rows)
        described.append(dict(section=section, key=key, file=name, states=states, mask_kind=mask_kind,
                              state_size=list(FILE_ITEM_SIZE), colours=[list(c) for c in colours],
                              mask_weights=[[mask_weight(s, r) for r in range(1, mask_kind + 1)]
                                            for s in range(states)]))
    return files, described


def master_bitmap():
    """Items stacked top to bottom, 2 pixels apart; returns the bitmap and each item's description."""
    width = max(states * w for _, _, _, states, _, w, _ in MASTER_ITEMS)
    placed, top = [], 0
    for i, (section, key, form, states, mask_kind, w, h) in enumerate(MASTER_ITEMS):
        rows = mask_kind + 1 if form != "~" else 1
        placed.append(dict(section=section, key=key, form=form, states=states, mask_kind=mask_kind,
                           rect=[0, top, states * w, top + rows * h], state_size=[w, h],
                           colours=[list(state_colour(i, s)) for s in range(states)],
                           corner_cut=CORNER_CUT.get((section, key), 1),
                           margins=list(MARGINS.get((section, key), (0, 0, 0, 0))),
                           mask_weights=[[mask_weight(s, r) for r in range(1, rows)] for s in range(states)]))
        top += rows * h + 2
    height = top

    def pixel(x, y):
        for item in placed:
            left, t, right, bottom = item["rect"]
            if left <= x < right and t <= y < bottom:
                w, h = item["state_size"]
                state, sx, sy = (x - left) // w, (x - left) % w, (y - t) % h
                row = (y - t) // h
                if row > 0:  # the mask rows below the image
                    v = item["mask_weights"][state][row - 1]
                    return (v, v, v)
                if min(sx, w - 1 - sx) + min(sy, h - 1 - sy) < item["corner_cut"]:
                    return FUCHSIA
                return tuple(item["colours"][state])
        return FUCHSIA
    return bmp24(width, height, pixel), placed


def value_of(item):
    left, top, right, bottom = item["rect"]
    states, mask_kind, form = item["states"], item["mask_kind"], item["form"]
    rect = "%04d,%04d,%04d,%04d" % (left, top, right, bottom)
    if form == "@":
        return "@%s,%d,%d" % (rect, states, mask_kind)
    if form == "^":
        return "^%s,%04d,%04d,%04d,%04d,%d,%d,1,0" % ((rect,) + tuple(item["margins"]) + (states, mask_kind))
    if form == "~":
        return "~%s,02,%d" % (rect, mask_kind)
    return "#(%d,%d,%d,%d) (%d,%d)" % (left, top, right, bottom, states, mask_kind)


def plain_section_lines(k, parent):
    """The k-th table section's colours, never grey and apart from every item's (whose green is 40 + 60n)."""
    def bgr(hot):
        return "0x%06X" % (((k * 29 + 100) % 170 + 60) << 16 | (70 + 60 * hot) << 8 | (k * 53 + 70) % 190 + 40)
    lines = ["PARENTCLASS=" + parent] if parent else []
    return lines + ["COLOR=" + bgr(0), "HOTCOLOR=" + bgr(1), "FONTCOLOR=0x%06X" % (k * 4 % 64),
                    "HOTFONTCOLOR=0x%06X" % (0x400000 + k * 4 % 64)]


def options_text(placed, version="8.01"):
    by_section = {}
    for item in placed:
        by_section.setdefault(item["section"], []).append("%s=%s" % (item["key"], value_of(item)))
    globals_ = [
        "VERSION=" + version, "AUTHOR=Test generator", "DESCRIPTION=Every key and value form", "MASTERBITMAP=Master.bmp",
        "BORDERWIDTH=0x5", "TITLEHEIGHT=0", "FORMOFFSET=3", "ALIGNOFFSET=1", "CENTEROFFSET=2", "BORDERMODE=0",
        "SHADOW1COLOR=$404040", "SHADOW1OFFSET=2", "SHADOW1BLUR=3", "SHADOW1TRANSPARENCY=40", "BISPACE=1",
        "BIVALIGN=0", "BIRIGHT=2", "BILEFT=3", "BITOP=4", "BORDERCOLOR=0x808080", "BIKEEPHUE=1",
        "BICONCLOSEGLOW=5", "BICONCLOSEGLOWMARGIN=1", "BICONMAXGLOW=0", "BICONMAXGLOWMARGIN=0", "BICONMINGLOW=0",
        "BICONMINGLOWMARGIN=0", "AEROBLUR=1", "EXTSHADOW=0", "COLOR=0xE0E0E0", "FONTCOLOR=0", "HOTCOLOR=0xFFFFFF",
        "EXBORDER=!SHADOW.PNG!2!0!0!9!9!9!9!0",
    ] + by_section.pop("GLOBALINFO")
    button = [
        "PARENTCLASS=PANEL", "COLOR=0x00C0C0C0", "FONTCOLOR=0x000080", "TCLEFT=-1", "TCTOP=0x111111",
        "TCRIGHT=0x222222", "TCBOTTOM=0x333333", "TRANSPARENCY=10", "GRADIENTPERCENT=50",
        "IMAGEPERCENT=20", "GRADIENTDATA=" + GRADIENT, "GLOW=3", "GLOWMARGIN=2", "GCOL=0x00FF00", "GSIZE=4",
        "RESERVEDBOOLEAN=TRUE", "GIVEOWNFONT=1", "SHOWFOCUS=true", "FADINGENABLED=1", "FADINGITERATIONS=7",
        "STATES=3", "HOTCOLOR=0x00E0E0E0", "HOTFONTCOLOR=0x0000FF", "HOTTCLEFT=0x444444", "HOTTCTOP=0x555555",
        "HOTTCRIGHT=0x666666", "HOTTCBOTTOM=0x777777", "HOTTRANSPARENCY=5", "HOTGRADIENTPERCENT=30",
        "HOTGRADIENTDATA=" + GRADIENT, "HOTIMAGEPERCENT=10", "HGCOL=0x0000FF", "HGSIZE=2",
        "GLYPHMASK=!GLYPH.PNG!3!0!2", "LOWERCASE=!glyph.png!3!0!2", "THREEFIELDS=!GLYPH.PNG!3!0",
        "LEGACYFILE=FRAME.BMP", "BIGPATTERN=BigPattern.jpg", "SMALLPATTERN=SmallPattern.jpg",
    ] + by_section.pop("BUTTON")
    sections = [("GLOBALINFO", globals_), ("BUTTON", button),
                # A chain through system colours: BASEPANEL's colour arrives resolved.
                ("BASEPANEL", ["COLOR=%d" % CLBTNFACE, "FONTCOLOR=%d" % CLBTNFACE, "TRANSPARENCY=25"]),
                ("PANEL", ["PARENTCLASS=BASEPANEL", "TRANSPARENCY=-1", "FONTCOLOR=-1"]),
                ("ONESTATE", ["STATES=1", "COLOR=0x102030", "HOTCOLOR=0x0000FF", "GRADIENTDATA=x"])]
    for section, lines in FORM_SECTIONS + CONTROL_SECTIONS:
        sections.append((section, lines + by_section.pop(section, [])))
    for section, key, value in file_item_values():
        by_section.setdefault(section, []).append("%s=%s" % (key, value))
    coloured = {name for name, _ in sections}
    for k, (section, parent, _) in enumerate(SECTIONS):
        if section not in coloured:
            coloured.add(section)
            sections.append((section, plain_section_lines(k, parent) + by_section.pop(section, [])))
    for section, lines in by_section.items():
        sections.append((section, lines))
    return "".join("[%s]\r\n%s\r\n\r\n" % (name, "\r\n".join(lines)) for name, lines in sections).encode("ascii")


# The skinned form's sections in plain colours, inactive (COLOR, FONTCOLOR) and active (HOT...) each of
# its own, so that a sampled pixel of the window tells which part painted it in which state.
FORM_SECTIONS = [
    ("FORM", ["STATES=2", "COLOR=0x00D8C8B8", "HOTCOLOR=0x00E8D8C8", "FONTCOLOR=0x101010",
              "HOTFONTCOLOR=0x202020"]),
    ("FORMTITLE", ["STATES=2", "COLOR=0x00705030", "HOTCOLOR=0x00A07040", "FONTCOLOR=0x00C0C0C0",
                   "HOTFONTCOLOR=0x00F0F0F0"]),
    ("CAPTION", ["STATES=2", "COLOR=0x00306090", "HOTCOLOR=0x004080C0", "FONTCOLOR=0x00E0E0A0",
                 "HOTFONTCOLOR=0x00FFFFC0"]),
    ("MENULINE", ["STATES=2", "COLOR=0x00507050", "HOTCOLOR=0x0060A060", "FONTCOLOR=0",
                  "HOTFONTCOLOR=0x00000040"]),
    # A system dialog's window borrows the form's frame; a modal frame's title is a section of its own.
    ("DIALOG", ["PARENTCLASS=FORM", "STATES=2", "COLOR=0x00A8C8B8", "HOTCOLOR=0x00B8D8C8", "FONTCOLOR=0x101010",
                "HOTFONTCOLOR=0x202020"]),
    ("DIALOGTITLE", ["STATES=2", "COLOR=0x00406020", "HOTCOLOR=0x00508030", "FONTCOLOR=0x00C0C0C0",
                     "HOTFONTCOLOR=0x00F0F0F0"]),
]

# Control sections in plain colours of their own.
CONTROL_SECTIONS = [
    ("TRACKBAR", ["STATES=2", "COLOR=0x00B0A090", "HOTCOLOR=0x00C0B0A0", "FONTCOLOR=0", "HOTFONTCOLOR=0"]),
    # The skinned menus: the popup's background, its items, caption items and a checked picture's frame.
    ("MAINMENU", ["STATES=1", "COLOR=0x00F0E0D0", "FONTCOLOR=0"]),
    ("MENUITEM", ["STATES=2", "COLOR=0x00C0F0C0", "HOTCOLOR=0x00F0C0C0", "FONTCOLOR=0x00101010",
                  "HOTFONTCOLOR=0x00FFFFFF"]),
    ("MENUCAPTION", ["STATES=1", "COLOR=0x00906030", "FONTCOLOR=0x00FFFFFF"]),
    ("ICOLINE", ["STATES=1", "COLOR=0x00408040", "FONTCOLOR=0"]),
    ("EXTRALINE", ["STATES=1", "COLOR=0x00204080", "FONTCOLOR=0x00FFFFFF"]),
    ("SPEEDBUTTON_SMALL", ["STATES=3", "COLOR=0x00A0A0A0", "HOTCOLOR=0x00B0B0B0", "FONTCOLOR=0",
                           "HOTFONTCOLOR=0"]),
]


COMMON_SECTIONS = b"""; sections every loaded skin gets
[MYBUTTON]
PARENTCLASS=button
COLOR=-1
FONTCOLOR=0x000040
IMG=#(0,0,30,30) (3,1)
OLD=Frame.bmp
[BUTTON]
COLOR=0x123456
"""


def entry(name, data, size=None, stream=None):
    name = name.encode("ascii") if isinstance(name, str) else name
    return (struct.pack("<i", len(name)) + name + struct.pack("<i", len(data) if size is None else size) +
            (zlib.compress(data) if stream is None else stream))


def pack(files, count=None):
    return b"ASzf" + struct.pack("<i", len(files) if count is None else count) + b"".join(entry(*f) for f in files)


def zeros_stream(count):
    z = zlib.compressobj(1)
    block = bytes(1 << 20)
    out = [z.compress(block) for _ in range(count >> 20)]
    out.append(z.flush())
    return b"".join(out)


def hostile_set(options):
    good = [("Options.dat", options), ("a.png", b"0123456789")]
    whole = pack(good)
    header_end = 8 + 4 + len("Options.dat")
    bad_check = bytearray(zlib.compress(b"0123456789"))
    bad_check[-1] ^= 1
    long_chain = "".join("[S%d]\r\nPARENTCLASS=S%d\r\n" % (i, i + 1) for i in range(100000)).encode()
    section = b"[SECTION%07d]\r\nCOLOR=%d\r\nNOTE=" + b"n" * 200 + b"\r\n"
    # As much as a skin's text may hold (8 MiB).
    sections = b"".join(section % (i, i) for i in range((8 << 20) // 230))[:8 << 20]
    cases = {
        "wrong-magic": b"ASZF" + whole[4:],
        "negative-count": b"ASzf" + struct.pack("<i", -1) + whole[8:],
        "huge-count": b"ASzf" + struct.pack("<i", 0x7FFFFFFF) + whole[8:],
        "truncated-magic": whole[:3],
        "truncated-count": whole[:6],
        "truncated-name-length": whole[:10],
        "truncated-name": whole[:header_end - 3],
        "truncated-size": whole[:header_end + 2],
        "truncated-stream": whole[:header_end + 10],
        "truncated-second-entry": whole[:-5],
        "negative-name-length": pack([(b"", b"x")])[:8] + struct.pack("<i", -4) + b"abcd" + whole[-30:],
        "huge-name-length": b"ASzf" + struct.pack("<ii", 1, 0x7FFFFFF0) + b"name" * 10,
        "negative-size": pack([("a.png", b"0123456789", -1)]),
        "huge-size": pack([("a.png", b"0123456789", 0x7FFFFFFF)]),
        "size-above-data": pack([("a.png", b"0123456789", 11)]),
        "stream-longer-than-size": pack([("a.png", b"0123456789", 9)]),
        "bad-adler": pack([("a.png", b"0123456789", 10, bytes(bad_check))]),
        "gib-of-zeros": pack([("a.png", b"", 1 << 20, zeros_stream(1 << 30))]),
        "size-0-with-data": pack([("a.png", b"0123456789", 0)]),
        "text-above-8-mib": pack([("Options.dat", GLOBAL + b"\r\n" * (4 << 20))]),
    }
    # Packs that unpack, whose text ends the load: more sections than skins hold, in one chain or not, and
    # texts that hold no skin.
    text_cases = {
        "many-sections": pack([("Options.dat", sections)]),
        "long-chain": pack([("Options.dat", long_chain)]),
        "no-text": pack([("Options.dat", b"")]),
        "utf-16-text": pack([("Options.dat", b"\xFF\xFE" + options.decode("ascii").encode("utf-16-le"))]),
    }
    # What must load: the skin with a size-0 entry and a cycle.
    loading = {
        "size-0-entry": pack([("Options.dat", options), ("empty.png", b"")]),
        "cycle": pack([("Options.dat", GLOBAL + b"[A]\r\nPARENTCLASS=B\r\n[B]\r\nPARENTCLASS=C\r\n[C]\r\nPARENTCLASS=A\r\n")]),
    }
    return cases, text_cases, loading


GLOBAL = b"[GLOBALINFO]\r\nVERSION=8\r\n"
MUR_MUL = 0xC6A4A7935BD1E995
MASK64 = (1 << 64) - 1


def colliding_names(prefix, count):
    """`count` names of one length that share one value of libstdc++'s string hash (MurmurHash64A),
    whatever its seed: blocks a and a' whose mixed words differ in the top bit only leave states that
    differ in the top bit, and a second such pair cancels it (skins/core/tests/CollidingNames.h)."""
    def mix(k):
        k = (k * MUR_MUL) & MASK64
        k ^= k >> 47
        return (k * MUR_MUL) & MASK64
    inverse = MUR_MUL
    for _ in range(6):
        inverse = (inverse * (2 - MUR_MUL * inverse)) & MASK64

    def unmix(k):
        k = (k * inverse) & MASK64
        k ^= k >> 47
        return (k * inverse) & MASK64

    def plain(block):
        return all(c > 32 and c not in b"=[];" for c in block)
    seed = 0x4141414141414141
    while True:
        a, b = seed.to_bytes(8, "little"), unmix(mix(seed) ^ (1 << 63)).to_bytes(8, "little")
        if plain(a) and plain(b):
            break
        seed += 1
    start = prefix + b"_" * ((8 - len(prefix) % 8) % 8)
    pairs = max(1, (count - 1).bit_length())
    return [start + b"".join(b + b if (n >> p) & 1 else a + a for p in range(pairs)) for n in range(count)]


def solid_bmp_rows(width, height, bgr):
    stride = (width * 3 + 3) & ~3
    row = bytes(bgr) * width + b"\0" * (stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + stride * height, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 0, 0, 0, 0)
    return header + info + row * height


def black_png(width, height):
    """A 1-bit grey PNG, all black: tiny when compressed, however many pixels it declares."""
    raw = b"\0" * (height * (1 + (width + 7) // 8))
    chunks = [(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)), (b"IDAT", zlib.compress(raw, 9)),
              (b"IEND", b"")]
    return b"\x89PNG\r\n\x1a\n" + b"".join(
        struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        for kind, body in chunks)


def empty_rle_bmp(width, height):
    """A run-length coded bitmap declaring width x height whose pixels end at once."""
    header = struct.pack("<2sIHHI", b"BM", 54 + 8 + 2, 0, 0, 54 + 8)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, 2, 0, 0, 2, 0)
    return header + info + b"\0\0\0\0\xff\xff\xff\0" + b"\0\1"


def heavy_seeds():
    """Small packs of the shapes that once took seconds to load, each ending at a budget or loading
    within one now: names of one standard hash value, border items scanning a large image's corners (of
    one geometry: scanned once, where many geometries would scan up to the bound under the fuzzer's
    instrumentation), images whose headers declare tens of megapixels, repeated lines, many sections, a
    long gradient, numbers past their range, a long parent in many sections, repeated PNG chunks and a value
    of millions of words."""
    def text(lines):
        return pack([("Options.dat", lines)])

    def named(name, data, items):
        lines = GLOBAL + b"[IMAGES]\r\n" + b"".join(b"I%d=!%s!1!0!2\r\n" % (i, name) for i in range(items))
        return pack([("Options.dat", lines), (name.decode(), data)])
    sections = colliding_names(b"S", 1024)
    keys = colliding_names(b"K", 2048)
    corners = GLOBAL + b"MASTERBITMAP=MASTER.BMP\r\n[BORDERS]\r\n" + b"".join(
        b"B%d=^0000,0000,2048,2048,0682,0682,0682,0682,1,0,1,0\r\n" % i for i in range(64))
    return {
        "colliding-sections.asz": text(GLOBAL + b"".join(b"[%s]\r\nPARENTCLASS=%s\r\n" % (s, sections[0])
                                                         for s in sections)),
        "colliding-keys.asz": text(GLOBAL + b"[KEYS]\r\n" + b"".join(b"%s=@0000,0000,0001,0001,1,0\r\n" % k
                                                                     for k in keys)),
        "corner-scans.asz": pack([("Options.dat", corners), ("MASTER.BMP", solid_bmp_rows(2048, 2048, (64, 128, 192)))]),
        "big-png.asz": named(b"BIG.PNG", black_png(8192, 8192), 3),
        "rle-bitmap.asz": named(b"RLE.BMP", empty_rle_bmp(16384, 4096), 3),
        "repeated-lines.asz": text(GLOBAL + b"[A]\r\n" + b"K=1\r\n" * ((8 << 20) // 5 - 8)),
        "repeated-items.asz": text(GLOBAL + b"[A]\r\n" + b"K=!A.BMP!1!0!2\r\n" * ((8 << 20) // 16 - 4)),
        "many-sections.asz": text(b"[a]\n" * 131072),
        "long-gradient.asz": text(GLOBAL + b"[A]\r\nGRADIENTPERCENT=50\r\nGRADIENTDATA=" +
                                  b"255;16711680;50;0;0;" * ((8 << 20) // 20 - 4)),
        "glow-margin.asz": text(GLOBAL + b"[BUTTON]\r\nGLOW=1\r\nGLOWMARGIN=-4000\r\nSTATES=70000\r\n"
                                b"TRANSPARENCY=-50\r\n[GLOBALINFO]\r\nBICONCLOSEGLOWMARGIN=-4000\r\n"),
        "long-parent.asz": text(GLOBAL + b"[A]\r\nPARENTCLASS=" + b"P" * (60 << 10) + b"\r\n" + b"[A]\r\n" * 1000),
        "repeated-gamma.asz": named(b"G.PNG", black_png(16, 16)[:33] + (
            b"\0\0\0\4gAMA\0\0\xb1\x8f\x0b\xfc\x61\x05" * 2000) + black_png(16, 16)[33:], 1),
        "many-words.asz": text(GLOBAL + b"[A]\r\nK=!A.BMP" + b"!1" * ((8 << 20) // 2 - 64)),
    }


def jpeg(path, width, height):
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "pattern:checkerboard", "-quality", "80",
                    path], check=True)


def write_skin_folder(skin, version="8.01"):
    """The folder skin's files; answers the master bitmap's placed items and the file items."""
    os.makedirs(skin, exist_ok=True)
    master, placed = master_bitmap()
    own_files, described = file_items()
    files = {
        "Options.dat": options_text(placed, version),
        "Master.bmp": master,
        "GLYPH.PNG": png_rgba(48, 16, lambda x, y: (200, 40 * (x // 16), 90, (x * 16 + y) % 256)),
        "SHADOW.PNG": png_rgba(66, 33, lambda x, y: (0, 0, 0, min(x % 33, y, 32 - x % 33, 32 - y) * 8)),
        "FRAME.BMP": bmp24(45, 30, lambda x, y: (10 * (x // 15) + 100, 7 * (y // 15) + 50, 30)),
        **own_files,
    }
    for name, data in files.items():
        with open(os.path.join(skin, name), "wb") as f:
            f.write(data)
    jpeg(os.path.join(skin, "BigPattern.jpg"), 1000, 900)
    jpeg(os.path.join(skin, "SmallPattern.jpg"), 999, 900)
    return placed, described


def write_skin(skins, name, version="8.01"):
    """The skin as a folder and packed beside it; answers the placed items, the file items and the packed
    bytes."""
    folder = os.path.join(skins, name)
    placed, described = write_skin_folder(folder, version)
    packed = pack([(n, open(os.path.join(folder, n), "rb").read()) for n in sorted(os.listdir(folder))])
    with open(folder + ".asz", "wb") as f:
        f.write(packed)
    return placed, described, packed


def write_scaled_pack(path, mib):
    """The packed skin with its images repeated until the entries hold about `mib` MiB."""
    with tempfile.TemporaryDirectory() as skin:
        write_skin_folder(skin)
        originals = {n: open(os.path.join(skin, n), "rb").read() for n in sorted(os.listdir(skin))}
    files = [("Options.dat", originals.pop("Options.dat"))]
    total, copy = len(files[0][1]), 0
    while total < mib << 20:
        for name, data in originals.items():
            stem, ext = os.path.splitext(name)
            files.append(("%s%03d%s" % (stem, copy, ext), data))
            total += len(data)
        copy += 1
    with open(path, "wb") as f:
        f.write(pack(files))


def main():
    if sys.argv[1] == "--scaled-pack":
        write_scaled_pack(sys.argv[2], int(sys.argv[3]))
        return
    out = sys.argv[1]
    formconv = sys.argv[2] if len(sys.argv) > 2 else None
    skin = os.path.join(out, "skins", "TestSkin")
    hostile = os.path.join(out, "hostile")
    os.makedirs(hostile, exist_ok=True)

    placed, described, packed = write_skin(os.path.join(out, "skins"), "TestSkin")
    # A skin of an old version: its PNG items are read the old way (transparent white cleared).
    _, _, old_packed = write_skin(os.path.join(out, "skins"), "OldTestSkin", OLD_VERSION)
    options = open(os.path.join(skin, "Options.dat"), "rb").read()
    names = sorted(os.listdir(skin))
    with open(os.path.join(out, "CommonSections.txt"), "wb") as f:
        f.write(COMMON_SECTIONS)

    # The stored skin: the packed bytes as the binary Data of a stored skin of a skin manager.
    hexed = packed.hex().upper()
    lines = "\n".join("        " + hexed[i:i + 64] for i in range(0, len(hexed), 64))
    form = ("object StoredSkinForm: TForm\n  object SkinManager: TsSkinManager\n    InternalSkins = <\n"
            "      item\n        Name = 'TestSkin'\n        Data = {\n%s}\n      end>\n  end\nend\n" % lines)
    form_path = os.path.join(out, "StoredSkinForm.txt")
    with open(form_path, "w") as f:
        f.write(form)
    if formconv:
        subprocess.run([formconv, form_path, os.path.join(out, "StoredSkinForm.bin")], check=True)

    cases, text_cases, loading = hostile_set(options)
    for name, data in list(cases.items()) + list(text_cases.items()) + list(loading.items()):
        with open(os.path.join(hostile, name + ".asz"), "wb") as f:
            f.write(data)
    with open(os.path.join(hostile, "hostile.txt"), "w") as f:
        f.write("".join("%s error\n" % n for n in cases) + "".join("%s text-error\n" % n for n in text_cases) +
                "".join("%s loads\n" % n for n in loading))

    # The pack seeds: the complete skin packed, its old version, and small hostile packs.
    seeds = {"pack-seeds": {"TestSkin.asz": packed, "OldTestSkin.asz": old_packed, "cycle.asz": loading["cycle"],
                            "size-0-entry.asz": loading["size-0-entry"], "bad-adler.asz": cases["bad-adler"],
                            **heavy_seeds()},
             "text-seeds": {"TestSkin.txt": options + b"\0" + COMMON_SECTIONS}}
    for folder, named in seeds.items():
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for name, data in named.items():
            with open(os.path.join(out, folder, name), "wb") as f:
                f.write(data)

    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump({"master_items": placed, "file_items": described, "files": names}, f, indent=1)
    # The file items' colours for the tests in C++: "SECTION KEY STATE ROW R G B" a line, row 0 the image,
    # the rows below its mask rows.
    with open(os.path.join(out, "file-items.txt"), "w") as f:
        for item in described:
            for state, colour in enumerate(item["colours"]):
                rows = [colour] + [[v, v, v] for v in item["mask_weights"][state]]
                f.write("".join("%s %s %d %d %d %d %d\n" % ((item["section"], item["key"], state, row) + tuple(c))
                                for row, c in enumerate(rows)))


if __name__ == "__main__":
    main()
