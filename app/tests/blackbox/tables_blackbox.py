#!/usr/bin/env python3
"""A table in the real program under Wine, as a user meets it: RTF of a two-by-two table pasted into the
source pane with Ctrl+V shows as a table, a click into its first cell opens the cell's editor, and text
typed there stays in the cell. With the editor still open, the Copy button puts the cells' text on the
clipboard and Translate sends it to the stand-in of the service: row by row, cells apart as the table's
own text form sets them (a line each), the typed text in its cell. A screenshot of the pane goes to the
output folder.

  tables_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import run_script  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
TABLE_RTF = (r"{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}"
             r"\trowd\cellx2400\cellx4800\pard\intbl alpha\cell beta\cell\row"
             r"\trowd\cellx2400\cellx4800\pard\intbl gamma\cell delta\cell\row}")
CELL_EDITOR = "TRPTableInplaceEdit"
EXPECTED = "alpha typed\r\nbeta\r\ngamma\r\ndelta"


def main(session):
    out = session.out
    check, drive, xdo, click, wait = session.check, session.drive, session.xdo, session.click, session.wait

    def source_button(x):
        # The source pane's buttons have no windows: points of their panel beside the source language list.
        return drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, x, 20)

    def editor_open():
        return drive("point", CELL_EDITOR, "*", 5, 5, check_rc=False) != ""

    rtf_file = os.path.join(out, "table.rtf")
    with open(rtf_file, "w", newline="") as f:
        f.write(TABLE_RTF)
    logged = len(session.requests())
    session.start()
    drive("clipboard-set-rtf", "Z:" + os.path.abspath(rtf_file).replace("/", "\\"))
    click(drive("point", "TRichPaneEdit", "*", 60, 60))
    session.keys("ctrl+v")
    time.sleep(1)
    # The first cell lies at the pane's top left, inside the pane's margin.
    click(drive("point", "TRichPaneEdit", "*", 30, 14))
    if not check(wait(editor_open, 10), "a click into the pasted table's first cell opened its editor"):
        session.screenshot("table-not-opened.png")
        return
    session.keys("End")
    xdo("type", "--delay", "120", " typed")
    time.sleep(0.5)
    session.screenshot("table-cell-typed.png")

    # Copy and Translate read the cells while the editor stays open.
    # The driver's output is text: its line ends come with one CR more.
    clipboard = lambda: drive("clipboard-get").replace("\r\r\n", "\r\n")
    drive("clipboard-set", "nothing yet")
    click(source_button(107))
    check(wait(lambda: clipboard() == EXPECTED, 10),
          "Copy put the table's text on the clipboard: %r" % clipboard())
    click(drive("point", "TUniBitBtn.UnicodeClass", "Translate", 65, 12))
    idle = lambda: len(session.requests()) > logged and \
        drive("enabled", "TUniBitBtn.UnicodeClass", "Translate").strip() == "1"
    check(wait(idle, 30), "a request reached the service")
    sent = session.requests()[logged:]
    fields = dict(sent[-1]["fields"]) if sent else {}
    check(fields.get("q") == EXPECTED, "the request carried the cells' text: %r" % fields.get("q"))
    session.end_session()


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
