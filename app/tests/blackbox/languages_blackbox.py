#!/usr/bin/env python3
"""The real program under Wine in German, Japanese, Arabic and Spanish: started with the settings file's
interface language, and opened again from the tray after the file names the next one, its main window shows
that language's texts and no English ones: the Translate button and the names in both language lists are
read from their windows, and the target list's names are in the order the system's comparison for that
language gives (behind a language a block lists first as well). The labels, the status bar's notice (its panels are drawn by the program) and a
button's hint (the pointer rests on the Swap button) have no window text to read, so each language leaves
two screenshots in the output folder for a person to look at: the window, and the window with the hint.

  languages_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import os
import sys
import time
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import WM_CLOSE, run_script  # noqa: E402

LANGUAGES = ["de", "ja", "ar", "es"]
SETTINGS = "[General]\nFromLang=auto\nToLang=en\nDisplayLanguageCode=%s\n" % LANGUAGES[0]
# Where the Swap button sits: right of the target language list (192 wide) by 10, 33 pixels square.
SWAP_FROM_TARGET_LIST = (192 + 10 + 16, 11)


def blocks(program_dir):
    """Interface-language code -> the block's items by id, from the document the program embeds."""
    root = ET.parse(os.path.join(program_dir, "Lang.xml")).getroot()
    found = {}
    for language in root.findall("language"):
        items = {}
        for item in language.findall("item"):
            items.setdefault(item.get("id"), item.text)  # a code listed twice: its first entry
        found[language.get("id")] = items
    return found


def main(session):
    program_dir, out = session.program_dir, session.out
    texts = blocks(program_dir)
    english = texts["en"]
    check, drive, xdo, wait, screenshot = session.check, session.drive, session.xdo, session.wait, session.screenshot

    def shows(code, what, read, key):
        """The window shows the block's text for `key`, not the English one."""
        expected = texts[code][key]
        check(wait(lambda: read() == expected, 10), "%s: %s reads %r: %r" % (code, what, expected, read()))
        check(expected != english[key], "%s: %s is not the English %r" % (code, what, english[key]))

    def in_collation_order(code):
        names = drive("items", "TUniComboBox.UnicodeClass", 1).splitlines()
        sorted_part = [n for i, n in enumerate(names) if n not in names[i + 1:]]
        listed = os.path.join(out, "target-list-%s.txt" % code)
        with open(listed, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted_part))
        wrong = drive("collation", code, listed).strip()
        check(len(names) == 72 + (code == "de") and not wrong,
              "%s: the target list's %d names sort as the system does for the language: %r" %
              (code, len(names), wrong))

    def look_at(code):
        shows(code, "the Translate button", lambda: drive("text", "TUniBitBtn.UnicodeClass", 0), "Trans")
        in_collation_order(code)
        shows(code, "the source list", lambda: drive("pane-text", "TUniComboBox.UnicodeClass", 0), "auto")
        shows(code, "the target list", lambda: drive("pane-text", "TUniComboBox.UnicodeClass", 1), "en")
        xdo("mousemove", "--sync", 0, 0)
        time.sleep(0.5)
        screenshot("language-%s.png" % code)
        # The pointer resting on the Swap button shows its hint.
        x, y = drive("point", "TUniComboBox.UnicodeClass", "*", *SWAP_FROM_TARGET_LIST, 1).split()
        xdo("mousemove", "--sync", x, y)
        time.sleep(2.5)
        screenshot("language-%s-hint.png" % code)
        xdo("mousemove", "--sync", 0, 0)

    session.start()
    for i, code in enumerate(LANGUAGES):
        if i:
            session.show_in_language(code)
        look_at(code)
        drive("post", WM_CLOSE, 0)
        check(wait(lambda: drive("visible").strip() == "0", 10), "hidden to the tray (%s)" % code)
    session.end_session()


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
