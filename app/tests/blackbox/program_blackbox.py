#!/usr/bin/env python3
"""The real program under Wine, driven as a person would: it starts from a folder of its own with its
companion files, shows its window, the user pastes a text into the source pane, picks the target language
in its list, presses Translate and reads the translation (AutoCopy puts it on the clipboard); the request
reached the stand-in of the service with the picked language, and the settings file holds the pair. The
close box hides the window to the tray while the program goes on; the end of the Windows session closes
it. Screenshots of the window go to the output folder for a person to look at.

  program_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>

Opened again from the tray after the settings file changed its interface language, the window speaks
it: German, Japanese and Arabic, each with a screenshot.
"""
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import WM_CLOSE, WM_QUERYENDSESSION, ProgramSession  # noqa: E402


def main(program_dir, driver, wine_run, out):
    session = ProgramSession(program_dir, driver, wine_run, out,
                             "[General]\nFromLang=auto\nToLang=fr\nDisplayLanguageCode=en\nAutoCopy=1\n")
    check, drive, xdo, click, wait = session.check, session.drive, session.xdo, session.click, session.wait
    screenshot, requests, ini = session.screenshot, session.requests, session.ini

    logged = len(requests())
    session.start()
    process = session.process
    try:
        screenshot("main-window-started.png")

        # The source text through the source pane's Paste button (the fifth of its header's buttons).
        drive("clipboard-set", "Hello World")
        click(drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, 137, 20))
        # The target language picked in its list with the keyboard, as a person would.
        click(drive("point", "TUniComboBox.UnicodeClass", "*", 96, 11, 1))
        xdo("type", "--delay", "150", "Ger")
        xdo("key", "Return")
        time.sleep(0.5)

        click(drive("point", "TUniBitBtn.UnicodeClass", "Translate", 65, 12))
        translated = wait(lambda: drive("clipboard-get") == "Hallo Welt", 30)
        check(translated, "the translation reached the clipboard (AutoCopy): %r" % drive("clipboard-get"))
        check(drive("enabled", "TUniBitBtn.UnicodeClass", "Translate").strip() == "1",
              "Translate is enabled again")
        time.sleep(0.5)
        screenshot("main-window-translated.png")

        sent = requests()[logged:]
        check(len(sent) == 1, "one request reached the service")
        if sent:
            fields = dict(sent[-1]["fields"])
            check(fields.get("q") == "Hello World" and fields.get("sl") == "auto" and fields.get("tl") == "de",
                  "the request carried the text and the picked pair: %r" % fields)
        with open(ini) as f:
            settings = f.read()
        check("ToLang=de" in settings, "the settings file holds the picked target language")

        # The close box hides the window to the tray; the program goes on.
        drive("post", WM_CLOSE, 0)
        check(wait(lambda: drive("visible").strip() == "0", 10), "the close box hid the window")
        check(process.poll() is None, "the program still runs in the tray")

        # Opened from the tray, it reads the settings file again: a new interface language.
        document = open(os.path.join(program_dir, "Lang.xml"), encoding="utf-8-sig").read()
        for code in ["de", "ja", "ar"]:
            block = document.split('<language id="%s">' % code)[1].split("</language>")[0]
            caption = re.search(r'<item id="Trans">([^<]*)</item>', block).group(1)
            with open(ini) as f:
                settings = f.read()
            with open(ini, "w") as f:
                f.write(re.sub(r"DisplayLanguageCode=.*", "DisplayLanguageCode=" + code, settings))
            drive("tray-click")
            check(wait(lambda: drive("visible").strip() == "1", 10), "a tray click showed the window (%s)" % code)
            shown = lambda: drive("text", "TUniBitBtn.UnicodeClass", 0)
            check(wait(lambda: shown() == caption, 10),
                  "the Translate button says %r (%s): %r" % (caption, code, shown()))
            time.sleep(0.5)
            screenshot("main-window-%s.png" % code)
            drive("post", WM_CLOSE, 0)
            check(wait(lambda: drive("visible").strip() == "0", 10), "hidden again (%s)" % code)
        # The end of the Windows session closes it.
        check(drive("post", WM_QUERYENDSESSION, 0).strip() == "1", "the session may end")
        drive("post", WM_CLOSE, 0)
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
        check(process.poll() is not None, "the program ended with the session")
    finally:
        session.stop()
    return session.summary()


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
