"""Which lines of a pane's screenshot show the box that a font draws for a character it lacks.

The pane's last line holds only a character that no font has, so what is drawn there is that box, pixel
for pixel (the prefix draws text without smoothing, and every glyph's image is the same wherever it
stands); a line shows a box wherever that exact image appears in it. The lines are told apart by the
blank rows between them.
"""
import subprocess

WHITE = 255


def gray_rows(png, left, top, width, height):
    """The rectangle of the screenshot in 8-bit grey, one bytes object per row."""
    raw = subprocess.run(["convert", png, "+repage", "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                          "+repage", "-colorspace", "Gray", "-depth", "8", "gray:-"],
                         capture_output=True, check=True, timeout=30).stdout
    if len(raw) != width * height:
        raise ValueError("the rectangle %dx%d+%d+%d is not inside %s" % (width, height, left, top, png))
    return [raw[y * width:(y + 1) * width] for y in range(height)]


def drawn_bands(rows):
    """The runs of rows with anything drawn in them, top to bottom, as (first, end) pairs."""
    bands, start = [], None
    for y, row in enumerate(rows + [b""]):
        drawn = row.count(WHITE) != len(row)
        if drawn and start is None:
            start = y
        elif not drawn and start is not None:
            bands.append((start, y))
            start = None
    return bands


def boxes_in(rows, band, box):
    """How often the image `box` (rows of grey) appears within the rows of `band`."""
    found = 0
    for y in range(band[0], band[1] - len(box) + 1):
        x = rows[y].find(box[0])
        while x >= 0:
            if all(rows[y + i][x:x + len(line)] == line for i, line in enumerate(box)):
                found += 1
            x = rows[y].find(box[0], x + 1)
    return found


def boxes_per_line(png, left, top, width, height, lines):
    """The number of boxes in each of the `lines` lines of text drawn in the rectangle, the last of them the
    line of the missing character; None when the screenshot does not show that many lines."""
    rows = gray_rows(png, left, top, width, height)
    bands = drawn_bands(rows)
    if len(bands) != lines:
        return None
    first, end = bands[-1]
    columns = [x for x in range(width) if any(rows[y][x] != WHITE for y in range(first, end))]
    box = [rows[y][columns[0]:columns[-1] + 1] for y in range(first, end)]
    return [boxes_in(rows, band, box) for band in bands]
