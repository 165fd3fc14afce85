"""What the black-box tests of the real program share: the program copied into a folder of its own with
its companion files and a settings file, started under Wine with the stand-in of the service as its
origin, the driver inside Windows (ProgramDriver.cpp), the X pointer and keyboard (xdotool), screenshots
and the record of passed and failed checks.

The stand-in's folder is ZELMO_SERVICE_STANDIN_DIR, as for the other tests of the program. A test runs in
its lane (tools/wine-lane.sh), which sets that folder, the X display and the Wine prefix it uses.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from driver_link import DriverLink

COMPANIONS = ["ZelmoTranslatorPro.exe", "QuillorySys.DLL", "Sound.wav"]
WM_CLOSE, WM_QUERYENDSESSION, WM_SYSCOMMAND, SC_CLOSE = 16, 17, 274, 61536
MAIN_CLASS, OPTIONS_CLASS, ABOUT_CLASS, MENU_CLASS = (
    "TfrmMain.UnicodeClass", "TfrmOptions.UnicodeClass", "TfrmAbout.UnicodeClass", "#32768")


def run_script(settings, body, env=None):
    """A black-box script's run: `body(session)` starts and checks the program of the command line
    (<program folder> <driver.exe> <wine-run.sh> <output folder>) with the settings file's text
    `settings` (and the variables `env`, as ProgramSession takes them); the program is stopped whatever
    happens. The exit status: 1 when a check failed."""
    session = ProgramSession(*sys.argv[1:5], settings, env)
    try:
        body(session)
    finally:
        session.stop()
    return session.summary()


class ProgramSession:
    def __init__(self, program_dir, driver, wine_run, out, settings, env=None):
        """`settings`: the settings file's text (CR LF line ends are added), or None for a first start
        without one. `env`: variables for the program and the driver beyond the test's own (a locale, a
        prefix); `self.env` may change between starts."""
        self.program_dir, self.driver, self.wine_run, self.out = program_dir, driver, wine_run, out
        self.standin = os.environ["ZELMO_SERVICE_STANDIN_DIR"]
        self.ports = dict(line.strip().split("=") for line in open(os.path.join(self.standin, "ports")))
        self.env = dict(os.environ, ZELMO_TRANSLATOR_SERVICE_ORIGIN=self.origin("service"), **(env or {}))
        # The program in a folder of its own, with its settings file there.
        self.prog = os.path.join(out, "program")
        shutil.rmtree(self.prog, ignore_errors=True)
        os.makedirs(self.prog)
        for name in os.listdir(program_dir):
            if name in COMPANIONS or name.lower().endswith(".dll"):
                shutil.copy(os.path.join(program_dir, name), self.prog)
        self.ini = os.path.join(self.prog, "ZelmoTranslatorPro.ini")
        if settings is not None:
            with open(self.ini, "w", newline="\r\n") as f:
                f.write(settings)
        self.process = None
        self.driver_link = None
        self.passed, self.failures = [], []

    def origin(self, port):
        """The origin of the stand-in's port `port` ("service", "expired", "untrusted", "closed")."""
        return "https://127.0.0.1:%s" % self.ports[port]

    # ---- checks

    def check(self, ok, what):
        print(("ok: " if ok else "FAILED: ") + what, flush=True)
        (self.passed if ok else self.failures).append(what)
        return ok

    def summary(self):
        print("%d passed, %d failed" % (len(self.passed), len(self.failures)))
        return 1 if self.failures else 0

    # ---- the program

    def start(self):
        self.process = subprocess.Popen([self.wine_run, os.path.join(self.prog, "ZelmoTranslatorPro.exe")],
                                        cwd=self.prog, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.drive("wait-main", 50)
        except RuntimeError:
            self.screenshot("start-failed.png")
            raise
        time.sleep(1)

    def stop(self):
        """Stops the program and the driver."""
        if self.process and self.process.poll() is None:
            self.process.kill()
        self.close_driver()

    def end(self):
        """Ends the program as the end of the Windows session does; true when the session's end reached
        the program and it ended by itself."""
        asked = self.drive("post", WM_QUERYENDSESSION, 0).strip() == "1"
        self.drive("post", WM_CLOSE, 0)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.stop()
            return False
        return asked

    def end_session(self):
        """The end of the Windows session closes the program, which may be hidden in the tray."""
        self.check(self.end(), "the program ended with the session")

    def show_in_language(self, code):
        """The hidden window opened from the tray after the settings file names interface language `code`
        (the window reads the file again when it shows)."""
        with open(self.ini) as f:
            settings = f.read()
        with open(self.ini, "w") as f:
            f.write(re.sub(r"DisplayLanguageCode=.*", "DisplayLanguageCode=" + code, settings))
        self.drive("tray-click")
        self.check(self.wait(lambda: self.drive("visible").strip() == "1", 10),
                   "a tray click showed the window (%s)" % code)

    def settings(self):
        with open(self.ini) as f:
            return dict(line.strip().split("=", 1) for line in f if "=" in line)

    def requests(self):
        with open(os.path.join(self.standin, "requests.log"), encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def run_in_wine(self, *args):
        """A Windows program of the prefix (reg, for instance): its exit code and output."""
        with tempfile.TemporaryFile() as stdout:
            rc = subprocess.run([self.wine_run] + list(args), env=self.env, stdout=stdout,
                                stderr=subprocess.DEVNULL, timeout=60).returncode
            stdout.seek(0)
            return rc, stdout.read().decode("utf-8", errors="replace")

    # ---- hands

    def drive(self, *args, check_rc=True):
        rc, out, err = self.run_driver(args)
        if check_rc and rc != 0:
            raise RuntimeError("driver %s: exit code %d: %s" % (args, rc, err.decode(errors="replace")))
        return out.decode("utf-8", errors="replace")

    def run_driver(self, args):
        """The driver's exit code, output and error output for one command. A session's commands go to one
        run of the driver, started again when the variables for it changed or it ended."""
        for attempt in (1, 2):
            if not (self.driver_link and self.driver_link.alive() and self.driver_link.env == self.env):
                self.close_driver()
                self.driver_link = DriverLink(self.wine_run, self.driver, self.env)
            answer = self.driver_link.ask(args)
            if answer is not None:
                return answer
            # Wine has rarely ended a program at its start with no output at all, in full test runs on a
            # busy machine: such a run did nothing, so the command goes to a new run once, and the log
            # says so.
            print("driver %s: the driver ended without an answer or output%s" %
                  (args, "; once more" if attempt == 1 else ""))
        raise RuntimeError("driver %s: no answer" % (args,))

    def close_driver(self):
        if self.driver_link:
            self.driver_link.close()
            self.driver_link = None

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=30)

    def click(self, point):
        x, y = point.split()
        self.xdo("mousemove", "--sync", x, y, "click", "1")
        time.sleep(0.3)

    def keys(self, *names):
        for name in names:
            self.xdo("key", name)
            time.sleep(0.2)

    @staticmethod
    def wait(predicate, seconds):
        end = time.time() + seconds
        while time.time() < end:
            if predicate():
                return True
            time.sleep(0.25)
        return False

    def screenshot(self, name, window=None, whole=False):
        """The main window (or the window of class `window`); the whole screen when it is not there or
        `whole` asks for it (the notification area, a menu of a hidden window)."""
        crop = []
        try:
            if whole:
                raise RuntimeError("the whole screen")
            args = ("--in", window, "rect") if window else ("rect",)
            left, top, width, height = self.drive(*args).split()
            crop = ["-crop", "%sx%s+%s+%s" % (width, height, left, top)]
        except RuntimeError:
            pass  # no window: the whole screen shows why
        subprocess.run(["import", "-window", "root"] + crop + [os.path.join(self.out, name)], timeout=30)
