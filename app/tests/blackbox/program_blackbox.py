#!/usr/bin/env python3
"""The real program under Wine, driven as a person would: it starts from a folder of its own with its
companion files, shows its window, the user types a text into the source pane, picks the target language
in its list, presses Translate and reads the translation (AutoCopy puts it on the clipboard); the request
reached the stand-in of the service with the typed text and the picked language, and the settings file
holds the pair. Cleared with its button, the source pane takes a typed text with a character beyond ASCII,
which reaches the service as UTF-8; its Paste button replaces what it holds. The close box hides the
window to the tray while the program goes on; the end of the Windows session closes it. Screenshots of the
window go to the output folder for a person to look at.

  program_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>

Opened again from the tray after the settings file changed its interface language, the window speaks
it: German, Japanese and Arabic, each with a screenshot.
"""
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import WM_CLOSE, run_script  # noqa: E402


RTF_FILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../richtext/formats/tests/data")
SETTINGS = "[General]\nFromLang=auto\nToLang=fr\nDisplayLanguageCode=en\nAutoCopy=1\n"


def main(session):
    program_dir = session.program_dir
    check, drive, xdo, click, wait = session.check, session.drive, session.xdo, session.click, session.wait
    screenshot, requests, ini = session.screenshot, session.requests, session.ini

    def type_into_source(text):
        # Clicked into, the pane has the keyboard; keys of characters the layout lacks are mapped by xdotool.
        click(drive("point", "TRichPaneEdit", "*", 60, 20))
        xdo("type", "--delay", "120", text)

    def source_button(x):
        # The source pane's buttons have no windows: points of their panel, the 160-pixel one beside the
        # source language list.
        return drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, x, 20)

    def translate(expected):
        click(drive("point", "TUniBitBtn.UnicodeClass", "Translate", 65, 12))
        translated = wait(lambda: drive("clipboard-get") == expected, 30)
        check(translated, "the translation reached the clipboard (AutoCopy): %r" % drive("clipboard-get"))
        check(drive("enabled", "TUniBitBtn.UnicodeClass", "Translate").strip() == "1",
              "Translate is enabled again")
        time.sleep(0.5)

    def sent_fields(since):
        sent = requests()[since:]
        check(len(sent) == 1, "one request reached the service")
        return dict(sent[-1]["fields"]) if sent else {}

    logged = len(requests())
    session.start()
    process = session.process
    screenshot("main-window-started.png")

    # The source text typed into the source pane.
    pane_text = lambda: drive("pane-text", "TRichPaneEdit", 0)
    type_into_source("Hello World")
    check(wait(lambda: pane_text() == "Hello World", 10),
          "the typed text is in the source pane: %r" % pane_text())
    # The target language picked in its list with the keyboard, as a person would.
    click(drive("point", "TUniComboBox.UnicodeClass", "*", 96, 11, 1))
    xdo("type", "--delay", "150", "Ger")
    xdo("key", "Return")
    time.sleep(0.5)

    translate("Hallo Welt")
    screenshot("main-window-translated.png")
    fields = sent_fields(logged)
    check(fields.get("q") == "Hello World" and fields.get("sl") == "auto" and fields.get("tl") == "de",
          "the request carried the typed text and the picked pair: %r" % fields)
    with open(ini) as f:
        settings = f.read()
    check("ToLang=de" in settings, "the settings file holds the picked target language")

    # Cleared with its button (the second of its header's), the pane takes a character beyond ASCII
    # from the keyboard; the service receives it as UTF-8.
    click(source_button(47))
    check(wait(lambda: pane_text() == "", 10),
          "the Clear button emptied the source pane: %r" % pane_text())
    logged = len(requests())
    typed = "Caf\u00e9 au lait"
    type_into_source(typed)
    check(wait(lambda: pane_text() == typed, 10),
          "the typed accent is in the source pane: %r" % pane_text())
    translate(typed)  # the stand-in echoes what it does not know
    fields = sent_fields(logged)
    check(fields.get("q") == typed, "the request carried the typed accent: %r" % fields)
    targets = [r["target"] for r in requests()[logged:]]
    check(any(t.endswith("&q=Caf%C3%A9+au+lait") for t in targets), "encoded as UTF-8: %r" % targets)

    # The Paste button (the fifth) replaces the pane's text with the clipboard's.
    drive("clipboard-set", "Guten Tag")
    click(source_button(137))
    check(wait(lambda: pane_text() == "Guten Tag", 10),
          "the Paste button filled the pane: %r" % pane_text())

    # RTF of other scripts pasted with Ctrl+V, as a word processor copies it: the pane shows its text
    # as written, whatever the system's code page (the rich-text formats' test files, each with a \u
    # and a \'xx paragraph).
    for name, text in [("cyrillic", "привет"), ("greek", "αβγ"), ("japanese", "日本")]:
        click(source_button(47))
        check(wait(lambda: pane_text() == "", 10), "the Clear button emptied the source pane")
        drive("clipboard-set-rtf", "Z:" + os.path.join(RTF_FILES, name + ".rtf").replace("/", "\\"))
        click(drive("point", "TRichPaneEdit", "*", 60, 20))
        session.keys("ctrl+v")
        # The pane's window text runs its paragraphs together.
        pasted = lambda: pane_text().replace("\r", "").replace("\n", "")
        check(wait(lambda: pasted() == text + text, 10),
              "the pasted %s RTF shows as written: %r" % (name, pasted()))
    screenshot("source-pane-pasted-rtf.png")

    # The close box hides the window to the tray; the program goes on.
    drive("post", WM_CLOSE, 0)
    check(wait(lambda: drive("visible").strip() == "0", 10), "the close box hid the window")
    check(process.poll() is None, "the program still runs in the tray")

    # Opened from the tray, it reads the settings file again: a new interface language.
    document = open(os.path.join(program_dir, "Lang.xml"), encoding="utf-8-sig").read()
    for code in ["de", "ja", "ar"]:
        block = document.split('<language id="%s">' % code)[1].split("</language>")[0]
        caption = re.search(r'<item id="Trans">([^<]*)</item>', block).group(1)
        session.show_in_language(code)
        shown = lambda: drive("text", "TUniBitBtn.UnicodeClass", 0)
        check(wait(lambda: shown() == caption, 10),
              "the Translate button says %r (%s): %r" % (caption, code, shown()))
        time.sleep(0.5)
        screenshot("main-window-%s.png" % code)
        drive("post", WM_CLOSE, 0)
        check(wait(lambda: drive("visible").strip() == "0", 10), "hidden again (%s)" % code)
    session.end_session()


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
