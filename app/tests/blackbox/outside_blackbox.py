#!/usr/bin/env python3
"""The real program under Wine against another process that uses what any process can: it posts the
program's own numbers, plants an object in the language lists, and drives the tray icon as the shell
does, with notifications (SendNotifyMessage) from a thread of its own.

- Posted from outside, the end of a translation (0x1401, 0x1402) changes nothing while none runs, and
  during a request the window still shows the service's reply, never the parse error; the proxy-port
  warning (WM_APP+2) and the failed start (WM_APP+1) say nothing; a posted tray click shows no window.
- An object placed in the program's memory and set as every entry's item data of both language lists and
  their drop-down lists (HostileSender.cpp "plant"): Translate still translates with the picked pair, a
  restore from the tray refills the lists, and the object is never called or written.
- The tray menu as the shell opens it: Options shows both of its tabs, as it does from the Help label,
  About shows, Open shows the window, Close ends the program.
- After the settings file names another interface language, the window restored from the tray shows it,
  the status bar's notice included (its pixels: the program draws the panel).

  outside_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder> <sender.exe>
"""
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
import glyph_boxes  # noqa: E402
from program_session import ABOUT_CLASS, MENU_CLASS, OPTIONS_CLASS, WM_CLOSE, run_script  # noqa: E402

SENDER = sys.argv[5]
SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
BOX_CLASS = "#32770"
TRANSLATE_DONE, TRANSLATE_FAILED = 0x1401, 0x1402
WM_APP = 0x8000
STARTUP_FAILED, INVALID_PROXY_PORT = WM_APP + 1, WM_APP + 2
PARSE_ERROR = "ERROR: Failed to parse translation results."
STATUS_BAR, PAGE_CONTROL = "TUniStatusBar.UnicodeClass", "TUniPageControl.UnicodeClass"
BUTTON = "TUniBitBtn.UnicodeClass"
GERMAN_TRANSLATE = "Übersetzen"


def main(session):
    check, drive, click, wait, xdo = session.check, session.drive, session.click, session.wait, session.xdo

    def box_shown(seconds):
        return drive("wait-window", BOX_CLASS, seconds, check_rc=False) != ""

    def result_text():
        return drive("pane-text", "TRichPane", 0)

    def source_text():
        return drive("pane-text", "TRichPaneEdit", 0)

    def visible():
        return drive("visible").strip() == "1"

    def translate_enabled():
        return drive("enabled", BUTTON, "*", check_rc=False).strip() == "1"

    def set_source(text):
        click(drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, 47, 20))  # the source's Clear
        check(wait(lambda: source_text() == "", 10), "the Clear button emptied the source pane")
        click(drive("point", "TRichPaneEdit", "*", 60, 20))
        xdo("type", "--delay", "120", text)
        check(wait(lambda: source_text() == text, 10), "the source pane holds %r: %r" % (text, source_text()))

    def click_translate():
        click(drive("point", BUTTON, "*", 65, 12))

    def sender(*args):
        run = subprocess.run([session.wine_run, SENDER] + list(args), env=session.env, timeout=300,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        out = run.stdout.decode("utf-8", errors="replace").strip()
        print(out, flush=True)
        return run.returncode, out

    def hide_to_tray(why):
        drive("post", WM_CLOSE, 0)
        check(wait(lambda: not visible(), 10), "the close box hid the window (%s)" % why)

    def restore(why, *how):
        drive("tray-click", *how)
        shown = check(wait(visible, 10), "a tray click showed the window (%s)" % why)
        time.sleep(1)
        return shown

    def pixels(name, cls, root=None):
        """The grey pixels of the first window of class `cls` (below the main window, or `root`'s)."""
        xdo("mousemove", "--sync", 0, 0)
        time.sleep(0.5)
        where = ("--in", root) if root else ()
        x0, y0 = map(int, drive(*where, "point", cls, "*", 0, 0).split())
        x1, y1 = map(int, drive(*where, "point", cls, "*", -1, -1).split())
        session.screenshot(name, whole=True)
        return glyph_boxes.gray_rows(session.out + "/" + name, x0, y0, x1 - x0 + 1, y1 - y0 + 1)

    def tray_menu(*menu_keys):
        drive("tray-click", "right")
        if not check(wait(lambda: drive("wait-window", MENU_CLASS, 1, check_rc=False) != "", 10),
                     "the tray icon's right click opened its menu"):
            return False
        time.sleep(0.3)
        drive("menu-key", *menu_keys)
        return True

    def with_language(code):
        with open(session.ini) as f:
            settings = f.read()
        with open(session.ini, "w") as f:
            f.write(re.sub(r"DisplayLanguageCode=.*", "DisplayLanguageCode=" + code, settings))

    session.start()
    check(not box_shown(2), "no message at start")
    english_bar = pixels("status-en.png", STATUS_BAR)

    # ---- the program's own numbers, posted by another process
    before = result_text()
    for number in (TRANSLATE_DONE, TRANSLATE_FAILED, STARTUP_FAILED, INVALID_PROXY_PORT):
        drive("posted", number, 0, 0)
    check(not box_shown(3), "the posted proxy warning and failed start said nothing")
    check(result_text() == before and translate_enabled(),
          "a posted end of a translation with none running changed nothing: %r" % result_text())
    set_source("slow")  # the stand-in answers it after two seconds
    click_translate()
    for number in (TRANSLATE_DONE, TRANSLATE_FAILED):
        drive("posted", number, 0, 0)
    seen = []
    finished = wait(lambda: seen.append(result_text()) or seen[-1] == "slow", 20)
    check(finished and PARSE_ERROR not in seen,
          "posted ends during a request: the window showed the reply, not the parse error: %r" %
          sorted(set(seen)))
    check(wait(translate_enabled, 10), "Translate is enabled again")

    # ---- an object of another process as the lists' entries' item data
    rc, address = sender("plant", drive("wait-main", 10).strip())
    if check(rc == 0 and address, "the object was planted in both language lists (exit code %d)" % rc):
        logged = len(session.requests())
        set_source("Hello World")
        click_translate()
        check(wait(lambda: result_text() == "Hallo Welt", 20),
              "Translate translated with planted item data: %r" % result_text())
        sent = session.requests()[logged:]
        fields = dict(sent[-1]["fields"]) if sent else {}
        check(fields.get("sl") == "auto" and fields.get("tl") == "de",
              "the request carried the lists' own pair: %r" % fields)
        hide_to_tray("planted")
        restore("planted")  # the lists refilled
        rc, out = sender("check", drive("wait-main", 10).strip(), address)
        check(rc == 0, "the planted object was never called or written: %s" % out)

    # ---- a posted tray click is nobody's shell
    hide_to_tray("posted tray click")
    drive("tray-click", "left", "posted")
    drive("tray-click", "double", "posted")
    if not check(not wait(visible, 3), "a posted tray click showed no window"):
        hide_to_tray("after the posted tray click")

    # ---- after a change of interface language, the window restored from the tray (a double click, whose
    # command runs at once) speaks the new one, status bar too
    with_language("de")
    if restore("German", "double"):
        check(wait(lambda: drive("text", BUTTON, 0) == GERMAN_TRANSLATE, 10),
              "the restored window's Translate button is German: %r" % drive("text", BUTTON, 0))
        german_bar = pixels("status-de.png", STATUS_BAR)
        check(german_bar != english_bar, "the restored window's status bar changed from the English notice")
        hide_to_tray("back to English")
        with_language("en")
        if restore("English again", "double"):
            check(pixels("status-en-again.png", STATUS_BAR) == english_bar,
                  "restored in English again, the status bar shows the English notice as at the start")
        hide_to_tray("German again")
        with_language("de")
        if restore("German again", "double"):
            check(pixels("status-de-again.png", STATUS_BAR) == german_bar,
                  "restored in German again, the status bar shows the German notice as before")

    # ---- the tray menu as the shell opens it: Options with both tabs, as from the Help label
    click(drive("point", "TUniPanel.UnicodeClass", "*", -30, 29, 0))  # the Help label
    help_tabs = None
    if check(wait(lambda: drive("wait-window", MENU_CLASS, 1, check_rc=False) != "", 10), "the Help menu opened"):
        time.sleep(0.3)
        drive("menu-key", "Down", "Return")  # its first item: Options
        if check(drive("wait-window", OPTIONS_CLASS, 10, check_rc=False) != "", "Options showed (Help label)"):
            time.sleep(1)
            help_tabs = pixels("options-help.png", PAGE_CONTROL, OPTIONS_CLASS)
            drive("--in", OPTIONS_CLASS, "post", WM_CLOSE, 0)
            check(drive("wait-gone", OPTIONS_CLASS, 10, check_rc=False) == "", "Options closed (Help label)")
    hide_to_tray("tray menu")
    if tray_menu("Down", "Down", "Return"):  # Open, then Options
        if check(drive("wait-window", OPTIONS_CLASS, 10, check_rc=False) != "", "the tray menu's Options showed"):
            time.sleep(1)
            check(not box_shown(1), "no error message with Options from the tray menu")
            tray_tabs = pixels("options-tray.png", PAGE_CONTROL, OPTIONS_CLASS)
            check(help_tabs is not None and tray_tabs == help_tabs,
                  "Options from the tray menu shows its tabs as from the Help label")
            drive("--in", OPTIONS_CLASS, "post", WM_CLOSE, 0)
            check(drive("wait-gone", OPTIONS_CLASS, 10, check_rc=False) == "", "Options closed (tray menu)")
    check(not box_shown(1), "no error message after Options from the tray menu")
    if tray_menu("Up", "Up", "Return"):  # Close, then About
        if check(drive("wait-window", ABOUT_CLASS, 10, check_rc=False) != "", "the tray menu's About showed"):
            time.sleep(0.5)
            session.screenshot("about-tray.png", window=ABOUT_CLASS)
            drive("--in", ABOUT_CLASS, "post", WM_CLOSE, 0)
            check(drive("wait-gone", ABOUT_CLASS, 10, check_rc=False) == "", "About closed (tray menu)")
    if tray_menu("Down", "Return"):  # Open
        check(wait(visible, 10), "the tray menu's Open showed the window")
    if tray_menu("Up", "Return"):  # Close
        check(wait(lambda: session.process.poll() is not None, 30), "the tray menu's Close ended the program")


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
