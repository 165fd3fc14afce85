"""RTF through the source pane as a user moves it: pasted from the clipboard with Ctrl+V, then all of it
selected with the keyboard and copied with Ctrl+C."""
import os
import time


def paste_and_copy(session, rtf, pasted_start):
    """`rtf` (text) pasted into the source pane and copied out of it: the clipboard's RTF after the copy
    (bytes, empty when it holds none). A check that the pane's text starts with `pasted_start`."""
    out, drive = session.out, session.drive
    pasted_file = os.path.join(out, "pasted.rtf")
    with open(pasted_file, "w", newline="") as f:
        f.write(rtf)
    copied_file = os.path.join(out, "copied.rtf")
    if os.path.exists(copied_file):
        os.remove(copied_file)
    windows_path = lambda path: "Z:" + os.path.abspath(path).replace("/", "\\")

    drive("clipboard-set-rtf", windows_path(pasted_file))
    session.click(drive("point", "TRichPaneEdit", "*", 60, 60))
    session.keys("ctrl+v")
    time.sleep(1)
    pane = drive("pane-text", "TRichPaneEdit", 0)
    session.check(pane.startswith(pasted_start), "the text was pasted: %r" % pane)
    session.screenshot("pasted.png")
    # The pasted RTF leaves the clipboard first: what is read after the copy is the copy's.
    drive("clipboard-set", "nothing yet")
    session.keys("ctrl+Home", "ctrl+shift+End", "ctrl+c")
    time.sleep(1)
    drive("clipboard-get-rtf", windows_path(copied_file), check_rc=False)
    if not os.path.exists(copied_file):
        return b""
    with open(copied_file, "rb") as f:
        return f.read()
