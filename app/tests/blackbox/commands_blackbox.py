#!/usr/bin/env python3
"""The real program's menus and dialogs under Wine, used as a person would, with the pointer and the
keyboard: the Help label opens its menu, whose About item shows the About dialog and whose Options item
shows the Options dialog; the Options dialog shows the settings in the interface language, writes the Run
value at once when its auto-run box changes (read back with the prefix's own "reg query"), and writes
every setting to the settings file however it is closed (OK, Alt+F4, a close message), "Default" restoring
the usual values. The tray icon's menu opens the window again and closes the program. Screenshots of the
menus and dialogs go to the output folder for a person to look at.

  commands_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import ABOUT_CLASS, MENU_CLASS, OPTIONS_CLASS, WM_CLOSE, run_script  # noqa: E402

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
CHECK_BOX = "TUniCheckBox.UnicodeClass"
AUTO_RUN, AUTO_PASTE, AUTO_COPY = 0, 2, 3  # the General page's check boxes, top to bottom
SETTINGS = "[General]\nFromLang=auto\nToLang=fr\nDisplayLanguageCode=de\nFontSize=20\n"


def main(session):
    check, drive, click, keys, wait = session.check, session.drive, session.click, session.keys, session.wait

    def menu_shown():
        return drive("wait-window", MENU_CLASS, 5, check_rc=False) != ""

    def open_help_menu(name):
        # The Help label sits at the right of the top panel, anchored to its right edge.
        click(drive("point", "TUniPanel.UnicodeClass", "*", -30, 29, 0))
        shown = check(wait(menu_shown, 5), "the Help label opened its menu (%s)" % name)
        time.sleep(0.3)
        session.screenshot("help-menu-%s.png" % name)
        return shown

    def in_options(*args, **kw):
        return drive("--in", OPTIONS_CLASS, *args, **kw)

    def open_options(name):
        if not open_help_menu(name):
            return False
        keys("Down", "Return")  # the first item the Help menu shows: Options
        shown = check(drive("wait-window", OPTIONS_CLASS, 10, check_rc=False) != "",
                      "the menu's Options item showed the Options dialog (%s)" % name)
        time.sleep(0.5)
        return shown

    def toggle(box):
        click(in_options("point", CHECK_BOX, "*", 8, 8, box))

    def run_value():
        rc, output = session.run_in_wine("reg", "query", RUN_KEY, "/v", "ZelmoTranslatorPro")
        found = re.search(r"ZelmoTranslatorPro\s+REG_SZ\s+(.*)", output)
        return found.group(1).strip() if rc == 0 and found else None

    def options_closed(how):
        return check(drive("wait-gone", OPTIONS_CLASS, 10, check_rc=False) == "", "%s closed Options" % how)

    session.run_in_wine("reg", "delete", RUN_KEY, "/v", "ZelmoTranslatorPro", "/f")
    session.start()
    try:
        # About, from the Help menu: its last item.
        if open_help_menu("de"):
            keys("Up", "Return")
            if check(drive("wait-window", ABOUT_CLASS, 10, check_rc=False) != "", "About showed"):
                time.sleep(0.5)
                session.screenshot("about.png", window=ABOUT_CLASS)  # shows "Ver 5.1.0"
                click(drive("--in", ABOUT_CLASS, "point", "TUniButton.UnicodeClass", "OK", 37, 12))
                check(drive("wait-gone", ABOUT_CLASS, 10, check_rc=False) == "", "its OK button closed About")

        # Options in German; the auto-run box writes the Run value at once; OK saves.
        if open_options("de"):
            session.screenshot("options-de.png", window=OPTIONS_CLASS)
            check(in_options("text", CHECK_BOX, AUTO_RUN) == "Beim Windows-Start automatisch ausführen",
                  "the dialog speaks the interface language: %r" % in_options("text", CHECK_BOX, AUTO_RUN))
            toggle(AUTO_RUN)
            check(wait(lambda: run_value() is not None, 10), "ticking auto-run wrote the Run value at once")
            value = run_value() or ""
            check(value.startswith('"') and value.endswith('ZelmoTranslatorPro.exe"'),
                  "the Run value is the program's quoted path: %r" % value)
            check("AutoRun" not in session.settings(), "the settings file gets AutoRun only on close")
            toggle(AUTO_RUN)
            check(wait(lambda: run_value() is None, 10), "clearing auto-run deleted the Run value")
            toggle(AUTO_RUN)
            toggle(AUTO_COPY)
            click(in_options("point", "TUniButton.UnicodeClass", "*", 37, 12, 1))  # OK
            if options_closed("OK"):
                s = session.settings()
                check(s.get("AutoRun") == "1" and s.get("AutoCopy") == "1" and s.get("Translator") == "0" and
                      s.get("DisplayLanguageCode") == "de" and s.get("FontSize") == "20" and
                      s.get("NoProxy") == "1" and s.get("Minimize") == "0", "OK saved every setting: %r" % s)
                check(run_value() is not None, "the Run value stays")

        # Default, then Alt+F4: the usual values, auto-run kept; the window speaks English again.
        if open_options("de-default"):
            click(in_options("point", "TUniButton.UnicodeClass", "*", 45, 12, 0))  # Default
            time.sleep(0.3)
            keys("alt+F4")
            if options_closed("Alt+F4"):
                s = session.settings()
                check(s.get("DisplayLanguageCode") == "en" and s.get("FontSize") == "14" and
                      s.get("AutoCopy") == "0" and s.get("AutoPaste") == "0" and s.get("NoProxy") == "1" and
                      s.get("AutoRun") == "1", "Default and Alt+F4 saved the usual values: %r" % s)
                shown = lambda: drive("text", "TUniBitBtn.UnicodeClass", 0)
                check(wait(lambda: shown() == "Translate", 10), "the window speaks English: %r" % shown())

        # A close message, after auto-run was cleared and auto paste ticked.
        if open_options("en"):
            session.screenshot("options-en.png", window=OPTIONS_CLASS)
            toggle(AUTO_RUN)
            toggle(AUTO_PASTE)
            in_options("post", WM_CLOSE, 0)
            if options_closed("a close message"):
                s = session.settings()
                check(s.get("AutoRun") == "0" and s.get("AutoPaste") == "1", "the close message saved: %r" % s)
                check(run_value() is None, "no Run value")

        # The tray icon's menu holds every item; its Open shows the hidden window, its Close ends all.
        drive("post", WM_CLOSE, 0)
        check(wait(lambda: drive("visible").strip() == "0", 10), "the close box hid the window")
        drive("tray-click", "right")
        if check(wait(menu_shown, 5), "the tray icon's right click opened its menu"):
            time.sleep(0.3)
            session.screenshot("tray-menu.png", whole=True)
            drive("menu-key", "Down", "Return")  # its first item: Open
            check(wait(lambda: drive("visible").strip() == "1", 10), "the menu's Open showed the window")
        drive("tray-click", "right")
        if wait(menu_shown, 5):
            drive("menu-key", "Up", "Return")  # its last item: Close
            check(wait(lambda: session.process.poll() is not None, 30), "the menu's Close ended the program")
    finally:
        session.run_in_wine("reg", "delete", RUN_KEY, "/v", "ZelmoTranslatorPro", "/f")


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
