"""The driver inside Windows (ProgramDriver.cpp) as one Wine process that answers every command of a
session: a Wine process's start cost more than most commands, some 0.2 s of the 0.25 a command took on
average, over some 500 commands a test run.

The commands and answers go through files in a folder of the link's own, as "ProgramDriver serve" reads
and writes them. Files, not pipes: a Wine server or service that the driver starts inherits its standard
handles and would keep a pipe open after the driver has ended.
"""
import os
import shutil
import subprocess
import tempfile
import time

ANSWER_SECONDS = 60


class DriverLink:
    def __init__(self, wine_run, driver, env):
        """The driver started under `wine_run` with the variables `env` (kept: a link serves one set)."""
        self.env = dict(env)
        self.folder = tempfile.mkdtemp(prefix="zelmo-driver-")
        self.count = 0
        self.process = subprocess.Popen([wine_run, driver, "serve", self.folder], env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def alive(self):
        return self.process.poll() is None

    def ask(self, args):
        """The command's exit code, output and error output, or None when the driver ended and left
        neither an answer nor output: its run did nothing, as a Wine program ended at its start does."""
        base = self.send(args)
        end = time.time() + ANSWER_SECONDS
        while not os.path.exists(base + ".rc"):
            # The answer may have come just before the driver ended.
            if not self.alive() and not os.path.exists(base + ".rc"):
                out, err = self.read(base + ".out"), self.read(base + ".err")
                if not out and not err:
                    return None
                return self.process.returncode, out, err
            if time.time() > end:
                self.close()
                raise RuntimeError("driver %s: no answer" % (args,))
            time.sleep(0.005)
        answer = int(self.read(base + ".rc")), self.read(base + ".out"), self.read(base + ".err")
        for suffix in (".rc", ".out", ".err"):
            os.remove(base + suffix)
        return answer

    def send(self, args):
        """Hands the driver its next command; the common start of the command's files' names."""
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".part", "wb") as f:
            f.write(b"".join(str(a).encode("utf-8") + b"\0" for a in args))
        os.rename(base + ".part", base + ".args")  # whole when the driver sees it
        return base

    @staticmethod
    def read(path):
        try:
            with open(path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def close(self):
        """Ends the driver: asked to, or stopped when it does not end at once."""
        if self.alive():
            try:
                self.send(["quit"])
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
