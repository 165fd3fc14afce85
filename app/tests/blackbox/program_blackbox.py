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

The stand-in's folder is ZELMO_SERVICE_STANDIN_DIR, as for the other tests of the program.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

COMPANIONS = ["ZelmoTranslatorPro.exe", "QuillorySys.DLL", "Sound.wav"]
WM_CLOSE, WM_QUERYENDSESSION = 16, 17


def main(program_dir, driver, wine_run, out):
    standin = os.environ["ZELMO_SERVICE_STANDIN_DIR"]
    ports = dict(line.strip().split("=") for line in open(os.path.join(standin, "ports")))
    env = dict(os.environ, ZELMO_TRANSLATOR_SERVICE_ORIGIN="https://127.0.0.1:%s" % ports["service"])

    # The program in a folder of its own, with its settings file there.
    prog = os.path.join(out, "program")
    shutil.rmtree(prog, ignore_errors=True)
    os.makedirs(prog)
    for name in os.listdir(program_dir):
        if name in COMPANIONS or name.lower().endswith(".dll"):
            shutil.copy(os.path.join(program_dir, name), prog)
    ini = os.path.join(prog, "ZelmoTranslatorPro.ini")
    with open(ini, "w") as f:
        f.write("[General]\r\nFromLang=auto\r\nToLang=fr\r\nDisplayLanguageCode=en\r\nAutoCopy=1\r\n")

    failures = []
    passed = []

    def check(ok, what):
        print(("ok: " if ok else "FAILED: ") + what, flush=True)
        (passed if ok else failures).append(what)

    def drive(*args, check_rc=True):
        # Files, not pipes: a Wine server or service that the driver's run starts inherits its standard
        # handles and would keep a pipe open after the driver has ended.
        with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
            try:
                rc = subprocess.run([wine_run, driver] + [str(a) for a in args], env=env, stdout=stdout,
                                    stderr=stderr, timeout=60).returncode
            except subprocess.TimeoutExpired:
                raise RuntimeError("driver %s: no answer" % (args,))
            stdout.seek(0)
            stderr.seek(0)
            if check_rc and rc != 0:
                raise RuntimeError("driver %s: %s" % (args, stderr.read().decode(errors="replace")))
            return stdout.read().decode("utf-8", errors="replace")

    def xdo(*args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=30)

    def click(point):
        x, y = point.split()
        xdo("mousemove", "--sync", x, y, "click", "1")
        time.sleep(0.3)

    def wait(predicate, seconds):
        end = time.time() + seconds
        while time.time() < end:
            if predicate():
                return True
            time.sleep(0.25)
        return False

    def screenshot(name):
        crop = []
        try:
            left, top, width, height = drive("rect").split()
            crop = ["-crop", "%sx%s+%s+%s" % (width, height, left, top)]
        except RuntimeError:
            pass  # no window: the whole screen shows why
        subprocess.run(["import", "-window", "root"] + crop + [os.path.join(out, name)], timeout=30)

    def requests():
        with open(os.path.join(standin, "requests.log"), encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def start():
        return subprocess.Popen([wine_run, os.path.join(prog, "ZelmoTranslatorPro.exe")], cwd=prog, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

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
    process = start()
    try:
        try:
            drive("wait-main", 50)
        except RuntimeError:
            screenshot("start-failed.png")
            raise
        time.sleep(1)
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
        if process.poll() is None:
            process.kill()
    print("%d passed, %d failed" % (len(passed), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
