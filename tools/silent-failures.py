#!/usr/bin/env python3
"""Names the failed tests of CTest's last run that printed nothing at all (or, with --others, those that
printed something), space-separated.

Usage: silent-failures.py [--others] LastTestsFailed.log LastTest.log
A test that ended before its first line of output has the signature of a program Wine ended at its start;
any other failure is the test's own.
"""

import re
import sys


def outputs(log):
    """Each test's output in CTest's log of the last run, by test name."""
    found = {}
    block = re.compile(r'^"([^"\n]+)" start time: [^\n]*\nOutput:\n-+\n(.*?)<end of output>', re.S | re.M)
    for m in block.finditer(log):
        found[m.group(1)] = m.group(2)
    return found


def main(argv):
    others = argv[1:2] == ["--others"]
    failed_log, last_log = argv[-2:]
    with open(failed_log, encoding="utf-8", errors="replace") as f:
        failed = [line.split(":", 1)[1].strip() for line in f if ":" in line]
    with open(last_log, encoding="utf-8", errors="replace") as f:
        printed = outputs(f.read())
    # A test missing from the log never started: it is no start failure of Wine's.
    silent = [t for t in failed if t in printed and not printed[t].strip()]
    print(" ".join(t for t in failed if (t not in silent) == others))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
