"""The program's pictures, drawn by code: the logo of the main window, the help sign, the pane buttons'
glyphs, the Translate and Swap glyphs, the help menu's images and the program's icon. Each drawing is a
Canvas of RGBA pixels; add_pictures.py encodes them for the window definitions and the icon file."""

MAGENTA = (255, 0, 255, 255)  # a glyph's background: the toolkit takes its bottom-left colour as clear
CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
BLACK = (32, 32, 32, 255)
BLUE = (30, 90, 190, 255)
DARK_BLUE = (20, 50, 120, 255)
SKY = (40, 150, 210, 255)
YELLOW = (245, 200, 60, 255)
BROWN = (150, 100, 50, 255)
GREY = (150, 150, 150, 255)
LIGHT_GREY = (215, 215, 215, 255)
RED = (200, 40, 40, 255)
GREEN = (40, 150, 60, 255)

# A 5 x 7 pixel font: the letters the logo and the icon use.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]  # rows top to bottom

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        """Fills left <= x < right, top <= y < bottom."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, fill, outline):
        self.rect(left, top, right, bottom, outline)
        self.rect(left + 1, top + 1, right - 1, bottom - 1, fill)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2:
                    self.put(x, y, colour)

    def rounded(self, left, top, right, bottom, radius, colour):
        """A rectangle with rounded corners."""
        for y in range(top, bottom):
            for x in range(left, right):
                dx = max(left + radius - x - 0.5, x + 0.5 - (right - radius), 0)
                dy = max(top + radius - y - 0.5, y + 0.5 - (bottom - radius), 0)
                if dx * dx + dy * dy <= radius * radius:
                    self.put(x, y, colour)

    def text(self, x, y, text, scale, colour):
        for ch in text:
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale,
                                  y + (row + 1) * scale, colour)
            x += 6 * scale

    def arrow(self, x0, x1, y, half, colour, right=True):
        """A horizontal arrow from x0 to x1 with its head at the right (or left) end."""
        head = half * 2
        shaft_end = x1 - head if right else x0 + head
        self.rect(min(x0, shaft_end) if right else shaft_end, y - half // 2,
                  shaft_end if right else x1, y - half // 2 + max(half, 2), colour)
        for i in range(head):
            reach = half * 2 - i if right else i
            col = shaft_end + i if right else x0 + i
            for dy in range(-reach + half, reach - half + 1):
                self.put(col, y + dy, colour)

    def vertical_arrow(self, x, y0, y1, half, colour, down=True):
        head = half * 2
        shaft_end = y1 - head if down else y0 + head
        self.rect(x - half // 2, shaft_end if not down else y0, x - half // 2 + max(half, 2),
                  y1 if not down else shaft_end, colour)
        for i in range(head):
            reach = head - i if down else i
            row = shaft_end + i if down else y0 + i
            for dx in range(-reach + half, reach - half + 1):
                self.put(x + dx, row, colour)


# ---- the drawings


def logo():
    c = Canvas(260, 60, WHITE)
    for x in range(260):  # a band that fades from blue to sky
        t = x / 259
        colour = tuple(int(BLUE[i] + (SKY[i] - BLUE[i]) * t) for i in range(3)) + (255,)
        c.rect(x, 0, x + 1, 60, colour)
    # Two speech bubbles: one language answering another.
    c.rounded(6, 8, 40, 32, 6, WHITE)
    c.rect(12, 30, 16, 38, WHITE)
    c.rounded(22, 24, 56, 48, 6, YELLOW)
    c.rect(46, 46, 50, 54, YELLOW)
    c.text(66, 6, "ZELMO", 4, WHITE)
    c.text(66, 40, "TRANSLATOR PRO", 2, YELLOW)
    return c


def help_sign():
    c = Canvas(16, 16, MAGENTA)
    c.disc(8, 8, 7.5, BLUE)
    c.text(6, 4, "?", 1, WHITE)
    c.rect(6, 4, 7, 5, BLUE)  # the question mark a little rounder
    return c


def glyph_open():
    c = Canvas(16, 16, MAGENTA)
    c.frame(1, 3, 7, 6, YELLOW, BROWN)
    c.frame(1, 5, 15, 14, YELLOW, BROWN)
    return c


def glyph_clear():
    c = Canvas(16, 16, MAGENTA)
    c.frame(3, 1, 13, 15, WHITE, GREY)
    for i in range(8):
        for x, y in ((4 + i, 4 + i), (11 - i, 4 + i)):
            c.rect(x, y, x + 2, y + 1, RED)
    return c


def glyph_save():
    c = Canvas(16, 16, MAGENTA)
    c.rect(1, 1, 15, 15, DARK_BLUE)
    c.rect(4, 2, 12, 7, WHITE)
    c.rect(5, 10, 11, 15, LIGHT_GREY)
    c.rect(9, 11, 10, 14, DARK_BLUE)
    return c


def glyph_copy():
    c = Canvas(16, 16, MAGENTA)
    c.frame(1, 1, 10, 12, WHITE, BLACK)
    c.frame(6, 4, 15, 15, WHITE, BLACK)
    for y in (7, 9, 11):
        c.rect(8, y, 13, y + 1, GREY)
    return c


def glyph_paste():
    c = Canvas(16, 16, MAGENTA)
    c.frame(2, 2, 12, 15, BROWN, BLACK)
    c.rect(5, 1, 9, 4, GREY)
    c.frame(7, 6, 15, 15, WHITE, BLACK)
    for y in (9, 11):
        c.rect(9, y, 13, y + 1, GREY)
    return c


def glyph_print():
    c = Canvas(16, 16, MAGENTA)
    c.frame(4, 1, 12, 7, WHITE, BLACK)
    c.frame(1, 6, 15, 12, LIGHT_GREY, BLACK)
    c.rect(12, 8, 14, 9, GREEN)
    c.frame(4, 10, 12, 15, WHITE, BLACK)
    return c


def glyph_swap():
    """The two panes trade places: one arrow up, one down."""
    c = Canvas(24, 24, MAGENTA)
    c.vertical_arrow(7, 2, 22, 3, BLUE, down=True)
    c.vertical_arrow(16, 2, 22, 3, GREEN, down=False)
    return c


def glyph_translate():
    c = Canvas(16, 16, MAGENTA)
    c.rounded(0, 1, 10, 10, 3, BLUE)
    c.text(2, 2, "A", 1, WHITE)
    c.arrow(6, 16, 12, 2, GREEN)
    return c


# ---- the help menu's images (16 x 16, MAGENTA clear), in the order of the window's image list


def menu_options():
    """A cog wheel."""
    c = Canvas(16, 16, MAGENTA)
    for x, y in ((7, 0), (7, 13), (0, 7), (13, 7), (2, 2), (11, 2), (2, 11), (11, 11)):
        c.rect(x, y, x + 3, y + 3, GREY)  # a tooth
    c.disc(8, 8, 5.5, GREY)
    c.disc(8, 8, 2.5, MAGENTA)
    return c


def menu_web_site():
    """A globe with its meridian and equator."""
    c = Canvas(16, 16, MAGENTA)
    c.disc(8, 8, 7.5, SKY)
    c.rect(1, 7, 15, 9, WHITE)
    c.rect(7, 1, 9, 15, WHITE)
    c.disc(5, 5, 2, GREEN)
    c.disc(11, 11, 2, GREEN)
    return c


def menu_contact_us():
    """An envelope."""
    c = Canvas(16, 16, MAGENTA)
    c.frame(0, 3, 16, 13, WHITE, BLACK)
    for i in range(7):
        c.put(1 + i, 4 + i, BLACK)
        c.put(14 - i, 4 + i, BLACK)
    return c


def menu_close():
    """A red cross."""
    c = Canvas(16, 16, MAGENTA)
    for i in range(12):
        c.rect(2 + i, 2 + i, 4 + i, 3 + i, RED)
        c.rect(12 - i, 2 + i, 14 - i, 3 + i, RED)
    return c


def menu_images():
    """Open, Options, Visit Home, Contact Us, About, Close."""
    return [glyph_open(), menu_options(), menu_web_site(), menu_contact_us(), help_sign(), menu_close()]


def icon(size):
    c = Canvas(size, size, CLEAR)
    c.rounded(0, 0, size, size, size // 5, BLUE)
    scale = max(size // 11, 1)
    width, height = 5 * scale, 7 * scale
    c.text((size - width) // 2, (size - height) // 2, "Z", scale, WHITE)
    c.rect(size - 2 * scale - 2, size - 2 * scale - 2, size - 2, size - 2, YELLOW)
    return c
