#!/usr/bin/env python3
"""Which failed tests the test run runs again: only those that printed nothing at all."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "silent-failures.py")


def entry(name, output, passed):
    return (f"1/4 Testing: {name}\n1/4 Test: {name}\nCommand: \"x\"\nDirectory: /b\n"
            f"\"{name}\" start time: Dec 15 02:49 UTC\nOutput:\n{'-' * 58}\n{output}<end of output>\n"
            f"Test time =   0.07 sec\n{'-' * 58}\nTest {'Passed' if passed else 'Failed'}.\n"
            f"\"{name}\" end time: Dec 15 02:49 UTC\n\"{name}\" time elapsed: 00:00:00\n{'-' * 58}\n\n")


class SilentFailures(unittest.TestCase):
    LOG = (entry("win64.started_not", "", False) + entry("native.assertion", "[  FAILED  ] A.B\n", False)
           + entry("win64.blank_lines", "\n\n", False) + entry("native.fine", "ok\n", True)
           + entry("win64.sharded.2of4", "", False) + entry("native.sharded.3of4", "[  FAILED  ] A.B\n", False))
    FAILED = ("1:win64.started_not\n2:native.assertion\n3:win64.blank_lines\n5:native.never_started\n"
              "6:win64.sharded.2of4\n7:native.sharded.3of4\n")
    CASES = [
        # name, arguments, printed
        ("silent failures run again, a program's shards by their own names", [],
         "win64.started_not win64.blank_lines win64.sharded.2of4"),
        ("a failure that printed, or never started, fails the run", ["--others"],
         "native.assertion native.never_started native.sharded.3of4"),
    ]

    def test_cases(self):
        with tempfile.TemporaryDirectory() as folder:
            failed, last = os.path.join(folder, "failed"), os.path.join(folder, "last")
            with open(failed, "w") as f:
                f.write(self.FAILED)
            with open(last, "w") as f:
                f.write(self.LOG)
            for name, arguments, printed in self.CASES:
                with self.subTest(name):
                    out = subprocess.run([sys.executable, SCRIPT, *arguments, failed, last], check=True,
                                         capture_output=True, text=True).stdout
                    self.assertEqual(out.strip(), printed)


if __name__ == "__main__":
    sys.exit(unittest.main())
