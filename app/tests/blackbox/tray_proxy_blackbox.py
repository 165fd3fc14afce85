#!/usr/bin/env python3
"""The real program under Wine where a new user met faults, used as a person would:

- A settings file whose proxy port is no number ("abc"): the program starts, says once that the port must
  be a number, and translates without a proxy; restored from the tray it says nothing more.
- Restored from the tray (click, double click, the menu's Open), the window is active and the keys typed
  next reach its source pane, without a click.
- Options refuses OK while the port is no number from 1 to 65535, saying so, and stays open; a good port
  closes it. Default, and No Proxy, leave no proxy password in the settings file.
- The result pane holds Chinese, Japanese, Arabic and emoji text, in a screenshot for a person to look at;
  the Chinese, Japanese and Arabic lines show their letters, not the box of a missing glyph.

  tray_proxy_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
import glyph_boxes  # noqa: E402
from program_session import MAIN_CLASS, MENU_CLASS, OPTIONS_CLASS, WM_CLOSE, run_script  # noqa: E402

BOX_CLASS = "#32770"
INVALID_PORT = "The proxy port must be a number from 1 to 65535."
RADIO, EDIT = "TUniRadioButton.UnicodeClass", "TEdit"
NO_PROXY, MANUAL_PROXY = 0, 1  # the Connection page's radio buttons, top to bottom
ADDRESS, PORT, USER_NAME, PASSWORD = 0, 1, 2, 3  # its edits
SCRIPTS = ["中文 汉字", "日本語 ひらがな カタカナ", "العربية", "😀 🎉"]
# Wine 8 draws text that it does not shape one UTF-16 unit at a time, whatever the fonts hold, so a
# character beyond U+FFFF shows as two boxes there: the emoji line is for the eye alone.
WITHOUT_BOXES = SCRIPTS[:3]
NO_GLYPH = "\u0378"  # assigned to no character: every font draws its missing-glyph box for it
PANE_LINES = SCRIPTS + [NO_GLYPH]
SETTINGS = ("[General]\nFromLang=auto\nToLang=fr\nDisplayLanguageCode=en\nAutoCopy=1\n"
            "[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=abc\nUserName=ann\nPassword=secret\n")


def main(session):
    out = session.out
    check, drive, click, keys, wait = session.check, session.drive, session.click, session.keys, session.wait

    def box_shown(seconds):
        return drive("wait-window", BOX_CLASS, seconds, check_rc=False) != ""

    def box_text():
        texts = [drive("--in", BOX_CLASS, "text", "Static", i, check_rc=False) for i in range(2)]
        return [t for t in texts if t]

    def answer_box(name):
        session.screenshot("message-%s.png" % name, window=BOX_CLASS)
        text = box_text()
        click(drive("--in", BOX_CLASS, "point", "Button", "*", 20, 10))
        check(drive("wait-gone", BOX_CLASS, 10, check_rc=False) == "", "OK closed the message (%s)" % name)
        return text

    def pane_text():
        return drive("pane-text", "TRichPaneEdit", 0)

    def hide_to_tray():
        drive("post", WM_CLOSE, 0)
        check(wait(lambda: drive("visible").strip() == "0", 10), "the close box hid the window")

    def restored_active(how, word):
        check(wait(lambda: drive("visible").strip() == "1", 10), "%s showed the window" % how)
        time.sleep(0.5)
        active = drive("active").split()
        check(active == [MAIN_CLASS, "TRichPaneEdit"],
              "%s left the window active with the source pane focused: %r" % (how, active))
        before = pane_text()
        session.xdo("type", "--delay", "120", word)
        check(wait(lambda: pane_text() == before + word, 10),
              "keys typed after %s reached the source pane: %r" % (how, pane_text()))
        check(not box_shown(1), "no message on restoring (%s)" % how)
        session.screenshot("restored-%s.png" % how.replace(" ", "-"))

    def pane_boxes(screenshot):
        # The screenshot starts at the window's corner; the result pane's client area, inside it.
        left, top = map(int, drive("rect").split()[:2])
        x0, y0 = map(int, drive("point", "TRichPane", "*", 0, 0).split())
        x1, y1 = map(int, drive("point", "TRichPane", "*", -1, -1).split())
        return glyph_boxes.boxes_per_line(os.path.join(out, screenshot), x0 - left, y0 - top, x1 - x0 + 1,
                                          y1 - y0 + 1, len(PANE_LINES))

    def in_options(*args, **kw):
        return drive("--in", OPTIONS_CLASS, *args, **kw)

    def open_connection_page(name):
        # The Help label at the right of the top panel opens its menu; its first item is Options.
        click(drive("point", "TUniPanel.UnicodeClass", "*", -30, 29, 0))
        if not check(wait(lambda: drive("wait-window", MENU_CLASS, 5, check_rc=False) != "", 5),
                     "the Help menu opened (%s)" % name):
            return False
        time.sleep(0.3)
        keys("Down", "Return")
        if not check(drive("wait-window", OPTIONS_CLASS, 10, check_rc=False) != "", "Options showed (%s)" % name):
            return False
        time.sleep(0.5)
        click(in_options("point", "TUniPageControl.UnicodeClass", "*", 100, 10))  # the Connection tab
        # The page makes its windows as it first shows, on a busy machine over a second or more (its radio
        # buttons were there and its edits not yet): the test goes on once the last, the password's, is.
        made = wait(lambda: in_options("point", EDIT, "*", 0, 0, PASSWORD, check_rc=False) != "", 10)
        if not check(made, "the Connection page showed (%s)" % name):
            return False
        time.sleep(0.5)
        return True

    def press_ok():
        click(in_options("point", "TUniButton.UnicodeClass", "*", 37, 12, 1))

    def options_closed():
        return drive("wait-gone", OPTIONS_CLASS, 10, check_rc=False) == ""

    session.start()
    # The stored port "abc": one message once the program runs, and no proxy.
    if check(box_shown(15), "the start said the stored port is no port"):
        text = answer_box("start")
        check(INVALID_PORT in text, "the message names the port: %r" % text)
    check(not box_shown(2), "only one message at start")

    # The scripts in the result pane: its Paste button (the fourth of its header's) takes the clipboard.
    drive("clipboard-set", "\r\n".join(PANE_LINES))
    click(drive("parent-point", "TUniComboBox.UnicodeClass", 1, 160, 107, 20))
    shown = lambda: drive("pane-text", "TRichPane", 0)
    # The pane answers its text with CR between paragraphs, as a rich edit control does.
    check(wait(lambda: shown() == "\r".join(PANE_LINES), 10),
          "the result pane holds every script: %r" % shown())
    time.sleep(0.5)
    session.screenshot("result-pane-scripts.png")
    boxes = pane_boxes("result-pane-scripts.png")
    if check(boxes is not None, "the screenshot shows the result pane's %d lines apart" % len(PANE_LINES)):
        print("missing-glyph boxes per line of the result pane: %r" % boxes, flush=True)
        for script in WITHOUT_BOXES:
            check(boxes[SCRIPTS.index(script)] == 0,
                  "the result pane shows %s without missing-glyph boxes" % script)

    # Restored from the tray, three ways: active, the keys reach the source pane, no message again.
    for how, word in [("tray click", "one"), ("tray double click", "two"), ("tray menu Open", "three")]:
        hide_to_tray()
        if how == "tray click":
            drive("tray-click")
        elif how == "tray double click":
            drive("tray-click", "double")
        else:
            drive("tray-click", "right")
            if wait(lambda: drive("wait-window", MENU_CLASS, 5, check_rc=False) != "", 5):
                time.sleep(0.3)
                drive("menu-key", "Down", "Return")  # its first item: Open
        restored_active(how, word)

    # Options: OK refused while the port is "abc", with the message; a good port closes it.
    if open_connection_page("abc"):
        check(in_options("pane-text", EDIT, PORT) == "abc", "Options shows the stored port")
        press_ok()
        if check(box_shown(10), "OK with port abc said why it stays open"):
            text = answer_box("options")
            check(INVALID_PORT in text, "the message names the port: %r" % text)
        check(drive("wait-window", OPTIONS_CLASS, 2, check_rc=False) != "", "Options stayed open")
        active = drive("active").split()
        check(active == [OPTIONS_CLASS, EDIT], "the port's edit has the focus: %r" % active)
        session.screenshot("options-port-refused.png", window=OPTIONS_CLASS)
        check(session.settings().get("Port") == "abc", "nothing was saved")
        click(in_options("point", EDIT, "*", 20, 8, PORT))
        keys("End", "BackSpace", "BackSpace", "BackSpace")
        session.xdo("type", "3128")
        time.sleep(0.3)
        press_ok()
        if check(options_closed(), "a port of 3128 let OK close Options"):
            s = session.settings()
            check(s.get("Port") == "3128" and s.get("Password") == "secret" and s.get("NoProxy") == "0",
                  "the manual proxy was saved with its password: %r" % s)

    # Default, then OK: no proxy, and no password kept.
    if open_connection_page("default"):
        click(in_options("point", "TUniButton.UnicodeClass", "*", 45, 12, 0))  # Default
        time.sleep(0.3)
        press_ok()
        if check(options_closed(), "OK closed Options after Default"):
            s = session.settings()
            check(s.get("NoProxy") == "1" and s.get("Password") == "",
                  "Default left no proxy password: %r" % s)

    # A manual proxy with a password again, then No Proxy chosen: the password goes.
    if open_connection_page("no-proxy"):
        click(in_options("point", RADIO, "*", 8, 8, MANUAL_PROXY))
        for edit, text in [(ADDRESS, "127.0.0.1"), (PORT, "3128"), (PASSWORD, "again")]:
            click(in_options("point", EDIT, "*", 20, 8, edit))
            session.xdo("type", text)
        press_ok()
        check(options_closed() and session.settings().get("Password") == "again",
              "a manual proxy keeps its password: %r" % session.settings())
    if open_connection_page("no-proxy-2"):
        click(in_options("point", RADIO, "*", 8, 8, NO_PROXY))
        press_ok()
        if check(options_closed(), "OK closed Options after No Proxy"):
            s = session.settings()
            check(s.get("NoProxy") == "1" and s.get("Password") == "", "No Proxy left no password: %r" % s)


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
