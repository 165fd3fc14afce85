#!/usr/bin/env python3
"""The real program under Wine with a TAB in its text: both panes draw it as a tab, advancing to the next
tab stop, and not as the box a font draws for a character it lacks; the result pane's copy keeps the TAB.
The text comes into the source pane by its Paste button and into the result pane as the stand-in's reply
(the service echoes what it does not know); each pane's screenshot is kept in the output folder.

  tabs_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
import glyph_boxes  # noqa: E402
from program_session import run_script  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
TABBED = "Tab\there"
NO_GLYPH = "\u0378"  # assigned to no character: every font draws its missing-glyph box for it
# A tab stop is half an inch away at most (48 pixels on the test's screen); a box, or a blank, is a few.
LEAST_TAB_GAP, TAB_WIDTH = 12, 48
WORD_GAP = 4


def gap_after_first_word(png, left, top, width, height):
    """The run of blank columns after the first word of the first line of text in the rectangle (the
    letters of a word, and the caret before it, stand closer than WORD_GAP)."""
    rows = glyph_boxes.gray_rows(png, left, top, width, height)
    first, end = glyph_boxes.drawn_bands(rows)[0]
    drawn = [x for x in range(width) if any(rows[y][x] != glyph_boxes.WHITE for y in range(first, end))]
    return next((b - a - 1 for a, b in zip(drawn, drawn[1:]) if b - a - 1 >= WORD_GAP), 0)


def main(session):
    out = session.out
    check, drive, click, wait = session.check, session.drive, session.click, session.wait

    def looks_tabbed(pane, screenshot):
        """The pane of class `pane` shows the TAB as a gap and not as a box."""
        session.screenshot(screenshot)
        left, top = map(int, drive("rect").split()[:2])
        x0, y0 = map(int, drive("point", pane, "*", 0, 0).split())
        x1, y1 = map(int, drive("point", pane, "*", -1, -1).split())
        area = (os.path.join(out, screenshot), x0 - left, y0 - top, x1 - x0 + 1, y1 - y0 + 1)
        boxes = glyph_boxes.boxes_per_line(*area, 2)
        if check(boxes is not None, "%s: the screenshot shows the pane's two lines apart" % pane):
            check(boxes == [0, 1], "%s: no box where the TAB stands: boxes per line %r" % (pane, boxes))
            gap = gap_after_first_word(*area)
            check(LEAST_TAB_GAP <= gap <= TAB_WIDTH, "%s: the TAB advances to a tab stop: a gap of %d pixels" %
                  (pane, gap))

    session.start()
    drive("clipboard-set", TABBED + "\r\n" + NO_GLYPH)
    click(drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, 137, 20))  # the source pane's Paste
    time.sleep(1)
    looks_tabbed("TRichPaneEdit", "source-pane-tab.png")

    click(drive("point", "TUniBitBtn.UnicodeClass", "Translate", 65, 12))
    idle = lambda: drive("enabled", "TUniBitBtn.UnicodeClass", "Translate").strip() == "1"
    check(wait(lambda: idle() and TABBED in drive("pane-text", "TRichPane", 0), 30),
          "the reply is shown: %r" % drive("pane-text", "TRichPane", 0))
    time.sleep(0.5)
    looks_tabbed("TRichPane", "result-pane-tab.png")

    drive("clipboard-set", "")
    click(drive("parent-point", "TUniComboBox.UnicodeClass", 1, 160, 82, 20))  # the result pane's Copy
    copied = lambda: drive("clipboard-get")
    check(wait(lambda: copied().startswith(TABBED), 10), "the copy keeps the TAB: %r" % copied())
    check(session.end(), "the program ended with the session")


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
