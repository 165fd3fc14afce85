#!/usr/bin/env python3
"""The real program under Wine translating into Arabic, Persian, Hebrew and Yiddish, read by its pixels
as a right-to-left reader reads them. The source pane's Paste button takes a line of words and each word
on a line of its own; Translate brings them back from the stand-in of the service (which echoes what it
does not know) into the result pane. Where each word of the line is drawn is where the image of its own
line appears in the line's ink, so that:

- each line stands at the pane's right edge, and its words from right to left in reading order;
- an Arabic or Persian word of joining letters is one stroke of ink (joined, not letters apart), and no
  Hebrew or Yiddish letter is drawn as the box a font draws for a character it lacks;
- a line mixing Arabic with a Latin word and digits shows its runs in reading order, also when it begins
  with the Latin word (the language of the pane, not its first letter, makes it right to left);
- a word of an Arabic line selected by a double click on it is highlighted where it is drawn, and
  nowhere else. In a mixed line Wine places the characters wrongly when asked where each one is (which
  Windows does not), and the highlight of a word there lands beside it: the test says where, for a person
  to look at, and checks nothing of it.

Text typed into the source pane, or pasted into it with Ctrl+V, reads the same way: a line of Arabic or
Hebrew letters stands at the pane's right edge as soon as it is typed or pasted, a line of Latin letters
at its left.

The screenshots stay in the output folder for a person to look at.

  right_to_left_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import run_script  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=ar\nDisplayLanguageCode=en\nFontSize=10\n"
NO_GLYPH = "\u0378"  # assigned to no character: every font draws its missing-glyph box for it
# Words of letters that join on both sides (but the last), so that a joined word is one stroke of ink;
# the first word of each line is the longer, so that the order cannot be told from the widths alone.
ARABIC = ["\u0645\u0633\u062a\u0642\u0628\u0644", "\u0641\u064a"]  # "future", "in"
PERSIAN = ["\u067e\u06cc\u0634\u0628\u06cc\u0646\u06cc", "\u06a9\u0645\u06a9"]  # "forecast", "help"
HEBREW = ["\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd", "\u05d2\u05dd"]  # "Jerusalem", "also"
YIDDISH = ["\u05d2\u05e2\u05e9\u05d9\u05db\u05d8\u05e2", "\u05f0\u05d9"]  # "history", "how"
# One language per run of the program: its code, its words, and whether its letters join.
LANGUAGES = [("ar", ARABIC, True), ("fa", PERSIAN, True), ("iw", HEBREW, False), ("yi", YIDDISH, False)]
# "I use Windows 10 every day", and the same beginning with its Latin word: each with its runs from left to
# right as a right-to-left reader sees them ("every day" is two words that stay together).
USE, EVERY_DAY = "\u0623\u0633\u062a\u062e\u062f\u0645", "\u0643\u0644 \u064a\u0648\u0645"
MIXED = [(USE + " Windows 10 " + EVERY_DAY, [EVERY_DAY, "Windows", "10", USE]),
         ("Windows 10 " + EVERY_DAY, [EVERY_DAY, "Windows", "10"])]
# A line typed into the source pane, "in a house", and the free keys of the X server's map its letters
# are put on.
TYPED = "\u0641\u064a \u0628\u064a\u062a"
TYPING_KEYS = [97, 120, 132, 149]
# The lines go to the pane with an empty one between each two, so that the ink of one line (its dots apart
# from their letters too) is never taken for two or for part of the next: rows of blank within a line are
# fewer than this, between lines more.
LINE_GAP = 6


def rgb_rows(png, left, top, width, height):
    """The rectangle of the screenshot, one row of (r, g, b) tuples per row."""
    raw = subprocess.run(["convert", png, "+repage", "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                          "+repage", "-depth", "8", "rgb:-"], capture_output=True, check=True,
                         timeout=30).stdout
    if len(raw) != width * height * 3:
        raise ValueError("the rectangle %dx%d+%d+%d is not inside %s" % (width, height, left, top, png))
    pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
    return [pixels[y * width:(y + 1) * width] for y in range(height)]


def is_ink(pixel):
    return pixel != (255, 255, 255)


def is_highlight(pixel):
    """A selection's background: coloured, where the text is black or white on white."""
    return max(pixel) - min(pixel) > 40


def lines_of(rows):
    """The lines of text, top to bottom, as (first row, end row): runs of rows with ink, the parts of one
    line (a dot apart from its letter) joined."""
    bands = []
    for y, row in enumerate(rows):
        if any(is_ink(p) for p in row):
            if bands and y - bands[-1][1] < LINE_GAP:
                bands[-1][1] = y + 1
            else:
                bands.append([y, y + 1])
    return [tuple(b) for b in bands]


def ink_columns(rows, band):
    return [x for x in range(len(rows[0])) if any(is_ink(rows[y][x]) for y in range(*band))]


def word_image(rows, band):
    """The ink of a line holding one word: its rows of pixels from its first inked column to its last."""
    columns = ink_columns(rows, band)
    inked = [y for y in range(*band) if any(is_ink(rows[y][x]) for x in columns)]
    return [rows[y][columns[0]:columns[-1] + 1] for y in range(inked[0], inked[-1] + 1)]


def places_of(image, rows, band):
    """The left columns where `image` appears in the rows of `band` (a few rows either side)."""
    width = len(image[0])
    found = set()
    for y in range(max(0, band[0] - LINE_GAP), min(len(rows), band[1] + LINE_GAP) - len(image) + 1):
        row = rows[y]
        for x in range(len(row) - width + 1):
            if row[x:x + width] == image[0] and all(rows[y + i][x:x + width] == line
                                                    for i, line in enumerate(image)):
                found.add(x)
    return sorted(found)


def strokes(image):
    """The number of runs of inked columns of an image: 1 for a word whose letters join."""
    inked = [any(is_ink(line[x]) for line in image) for x in range(len(image[0]))]
    return sum(1 for x, on in enumerate(inked) if on and (x == 0 or not inked[x - 1]))


def main(session):
    out = session.out
    check, drive, click, wait = session.check, session.drive, session.click, session.wait

    def pane_area(pane="TRichPane"):
        """The result pane's (or the source pane's, "TRichPaneEdit") client rectangle in the window's
        screenshot, and its corner on the screen."""
        left, top = map(int, drive("rect").split()[:2])
        x0, y0 = map(int, drive("point", pane, "*", 0, 0).split())
        x1, y1 = map(int, drive("point", pane, "*", -1, -1).split())
        return (x0 - left, y0 - top, x1 - x0 + 1, y1 - y0 + 1), (x0, y0)

    def translated(lines, code, screenshot):
        """The result pane's pixels once the lines came back translated into `code`, and its corner on the
        screen; None when they did not."""
        with open(session.ini) as f:
            settings = f.read()
        with open(session.ini, "w", newline="\r\n") as f:
            f.write(re.sub(r"ToLang=.*", "ToLang=" + code, settings))
        session.start()
        drive("clipboard-set", "\r\n\r\n".join(lines))
        click(drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, 137, 20))  # the source pane's Paste
        time.sleep(0.5)
        click(drive("point", "TUniBitBtn.UnicodeClass", "Translate", 65, 12))
        shown = lambda: drive("pane-text", "TRichPane", 0) == "\r\r".join(lines)
        idle = lambda: drive("enabled", "TUniBitBtn.UnicodeClass", "Translate").strip() == "1"
        if not check(wait(lambda: idle() and shown(), 30), "%s: the translation came back" % code):
            return None
        session.xdo("mousemove", "--sync", 0, 0)
        time.sleep(0.5)
        session.screenshot(screenshot)
        area, corner = pane_area()
        return rgb_rows(os.path.join(out, screenshot), *area), corner

    def shown_lines(code, rows, count):
        """The result pane's lines of text, when it shows `count` of them."""
        bands = lines_of(rows)
        shown = check(len(bands) == count, "%s: the result pane shows its %d lines apart: %d" %
                      (code, count, len(bands)))
        return bands if shown else None

    def right_aligned(code, rows, bands):
        # Nearer the right edge than the left: under Wine, whose measure of a line of joining letters does
        # not join them, a joined line is drawn narrower than it was measured and ends short of the edge.
        for i, band in enumerate(bands):
            columns = ink_columns(rows, band)
            left, right = columns[0], len(rows[0]) - 1 - columns[-1]
            check(right < left, "%s: line %d stands at the pane's right edge: %d pixels before it, %d after the "
                  "left one" % (code, i, right, left))

    def places(code, rows, line, pieces):
        """Where each piece's image is drawn in the line, as the left column; None for one not found once."""
        found = []
        for name, image in pieces:
            at = places_of(image, rows, line)
            check(len(at) == 1, "%s: %r is drawn once in the line: at %r" % (code, name, at))
            found.append(at[0] if len(at) == 1 else None)
        return found

    def read_in_order(code, what, found, left_to_right):
        """The pieces found stand from left to right as `left_to_right` lists them."""
        if None in found:
            return
        order = [name for _, name in sorted(zip(found, left_to_right))]
        check(found == sorted(found), "%s: %s reads in order, left to right %r: %r" %
              (code, what, left_to_right, order))

    def highlighted_after_double_click(code, corner, band, x, width):
        """The result pane's columns highlighted after a double click on the middle of columns x to
        x + width - 1 of the line `band`."""
        session.xdo("mousemove", "--sync", corner[0] + x + width // 2, corner[1] + (band[0] + band[1]) // 2)
        session.xdo("click", "--repeat", "2", "--delay", "80", "1")
        session.xdo("mousemove", "--sync", 0, 0)
        time.sleep(0.5)
        screenshot = "selected-%s.png" % code
        session.screenshot(screenshot)
        area, _ = pane_area()
        rows = rgb_rows(os.path.join(out, screenshot), *area)
        return [c for c in range(len(rows[0])) if any(is_highlight(rows[y][c]) for y in range(*band))]

    def span(columns):
        return "columns %d to %d" % (columns[0], columns[-1]) if columns else "nothing"

    def language(code, words, joins):
        lines = [" ".join(words)] + words + [NO_GLYPH]
        result = translated(lines, code, "result-%s.png" % code)
        bands = result and shown_lines(code, result[0], len(lines))
        if not bands:
            return
        rows, corner = result
        right_aligned(code, rows, bands[:-1])
        images = [word_image(rows, band) for band in bands[1:-1]]
        if joins:
            for word, image in zip(words, images):
                check(strokes(image) == 1, "%s: %r is drawn joined: %d strokes" %
                      (code, word, strokes(image)))
        box = word_image(rows, bands[-1])
        for word, band in zip(words, bands[1:-1]):
            boxes = len(places_of(box, rows, band))
            check(boxes == 0, "%s: %r is drawn without missing-glyph boxes: %d" % (code, word, boxes))
        found = places(code, rows, bands[0], list(zip(words, images)))
        read_in_order(code, "the line's words", found[::-1], words[::-1])
        if code != "ar" or None in found:
            return
        # The line's last word, drawn at its left end. The highlight covers it, and goes a little beyond it
        # at most: Wine measures the word's letters unjoined, wider than they are drawn.
        x, width = found[-1], len(images[-1][0])
        lit = highlighted_after_double_click(code, corner, bands[0], x, width)
        near = [c for c in lit if x - width <= c < x + 2 * width]
        covered = [c for c in lit if x <= c < x + width]
        check(lit and len(near) == len(lit) and len(covered) >= width * 4 // 5,
              "%s: the selected word %r is highlighted where it is drawn, columns %d to %d: %s" %
              (code, words[-1], x, x + width - 1, span(lit)))

    def mixed(code, line, left_to_right):
        result = translated([line] + left_to_right, "ar", "result-%s.png" % code)
        bands = result and shown_lines(code, result[0], 1 + len(left_to_right))
        if not bands:
            return
        rows, corner = result
        # The lines that hold Arabic (the mixed line, its Arabic words) stand at the right edge; a line of
        # Latin letters alone ("Windows") reads left to right even in an Arabic pane, as a source text
        # swapped into it does.
        right_aligned(code, rows, [b for b, text in zip(bands, [line] + left_to_right) if text != "Windows"])
        columns = ink_columns(rows, bands[1 + left_to_right.index("Windows")])
        check(columns[0] < len(rows[0]) - 1 - columns[-1],
              "%s: the line of 'Windows' alone stands at the pane's left edge" % code)
        images = [word_image(rows, band) for band in bands[1:]]
        found = places(code, rows, bands[0], list(zip(left_to_right, images)))
        read_in_order(code, repr(line), found, left_to_right)
        # Said, not checked: Wine places the characters of a mixed line in the wrong order when asked
        # where each one is, so a selection in it may land where Windows would not put it.
        i = left_to_right.index("Windows")
        if found[i] is not None:
            x, width = found[i], len(images[i][0])
            lit = highlighted_after_double_click(code, corner, bands[0], x, width)
            print("%s: a double click on 'Windows' drawn at columns %d to %d highlighted %s" %
                  (code, x, x + width - 1, span(lit)), flush=True)

    def source_lines(screenshot):
        """The source pane's pixels and lines of text, with the keyboard in the result pane, so that no
        caret is drawn among them."""
        click(drive("point", "TRichPane", "*", 60, 60))
        session.xdo("mousemove", "--sync", 0, 0)
        time.sleep(0.5)
        session.screenshot(screenshot)
        rows = rgb_rows(os.path.join(out, screenshot), *pane_area("TRichPaneEdit")[0])
        return rows, lines_of(rows)

    def typed_and_pasted():
        # The letters typed get keys of their own before the program starts, which reads the keyboard's
        # map as it starts: free keys that Wine passes on as characters (some free keys it takes for keys
        # of no character, and their letters are lost).
        letters = sorted(set(TYPED) - {" "})
        subprocess.run(["xmodmap"] + [arg for key, c in zip(TYPING_KEYS, letters)
                                      for arg in ("-e", "keycode %d = U%04X" % (key, ord(c)))],
                       check=True, timeout=30)
        session.start()
        source = lambda: drive("pane-text", "TRichPaneEdit", 0)
        click(drive("point", "TRichPaneEdit", "*", 60, 20))
        session.xdo("type", "--delay", "120", TYPED)
        if check(wait(lambda: source() == TYPED, 10), "the source pane holds the typed %r: %r" % (TYPED, source())):
            rows, bands = source_lines("typed.png")
            if check(len(bands) == 1, "typed: the source pane shows one line: %d" % len(bands)):
                right_aligned("typed", rows, bands)
        # Pasted over all of it: a Hebrew line, a line of Latin letters, a Persian line.
        pasted = [" ".join(HEBREW), "Windows", " ".join(PERSIAN)]
        drive("clipboard-set", "\r\n\r\n".join(pasted))
        click(drive("point", "TRichPaneEdit", "*", 60, 20))
        session.keys("ctrl+Home", "ctrl+shift+End", "ctrl+v")
        if not check(wait(lambda: source() == "\r\r".join(pasted), 10), "the source pane holds the pasted "
                     "lines: %r" % source()):
            return
        rows, bands = source_lines("pasted.png")
        if not check(len(bands) == len(pasted), "pasted: the source pane shows %d lines: %d" %
                     (len(pasted), len(bands))):
            return
        right_aligned("pasted", rows, [bands[0], bands[2]])
        columns = ink_columns(rows, bands[1])
        check(columns[0] < len(rows[0]) - 1 - columns[-1], "pasted: the line 'Windows' stands at the left edge")

    typed_and_pasted()
    session.end_session()
    for code, words, joins in LANGUAGES:
        language(code, words, joins)
        session.end_session()
    for n, (line, left_to_right) in enumerate(MIXED):
        mixed("mixed-%d" % (n + 1), line, left_to_right)
        session.end_session()


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
