#!/usr/bin/env python3
"""The real program under Wine against another process that writes an object into its memory and hands
the object's address to every window of the program in every private message of the toolkit and every
system message whose parameter the toolkit's handlers read as a pointer, sent, sent with a time-out, as a
notification, with a callback and posted (HostileSender.cpp): nothing of the program calls through the
object or writes into it, and the program goes on answering with its main window standing. Once with the
main window alone (every window of the program), then to the windows of About and of Options, each
while it is open.

  hostile_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder> <sender.exe>
"""
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import ABOUT_CLASS, MENU_CLASS, OPTIONS_CLASS, run_script  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
SENDER = sys.argv[5]


def main(session):
    check, drive, click, keys = session.check, session.drive, session.click, session.keys

    def attack(when, dialog=None):
        windows = [drive("wait-main", 10).strip()]
        if dialog:
            windows.append(drive("wait-window", dialog, 10).strip())
        # Some thousands of sends and posts, each a few milliseconds: more than a quick command's minute.
        sender = subprocess.run([session.wine_run, SENDER] + windows, env=session.env, timeout=400,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        rc = sender.returncode
        print(sender.stdout.decode("utf-8", errors="replace").strip())
        check(rc == 0, "%s: the program followed no pointer of another process (sender's exit code %d)" %
              (when, rc))
        check(drive("visible").strip() == "1", "%s: the main window stands" % when)
        if dialog:
            check(drive("wait-window", dialog, 1, check_rc=False) != "", "%s: the dialog stands" % when)

    def open_from_help_menu(cls, *menu_keys):
        # The Help label sits at the right of the top panel, anchored to its right edge.
        click(drive("point", "TUniPanel.UnicodeClass", "*", -30, 29, 0))
        if not check(drive("wait-window", MENU_CLASS, 5, check_rc=False) != "", "the Help menu opened"):
            return False
        keys(*menu_keys)
        shown = check(drive("wait-window", cls, 10, check_rc=False) != "", "%s showed" % cls)
        time.sleep(0.5)
        return shown

    session.start()
    attack("every window")
    for cls, menu_keys in ((ABOUT_CLASS, ("Up", "Return")), (OPTIONS_CLASS, ("Down", "Return"))):
        if open_from_help_menu(cls, *menu_keys):
            attack(cls, cls)
            keys("Escape")
            check(drive("wait-gone", cls, 10, check_rc=False) == "", "Escape closed %s" % cls)
            time.sleep(1)  # the main window active again
    session.end_session()


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
