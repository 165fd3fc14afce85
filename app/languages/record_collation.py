#!/usr/bin/env python3
"""Writes collation_orders.py: the names of each block's translation languages in the order the system's
locale comparison (CompareStringEx) gives for the block's language, which is the order a Windows user's
own lists show. The comparison is Windows' own and cannot be had from a table on Linux: CLDR's collation
orders these names otherwise in eleven of the languages (the Catalan middle dot, the Turkish dotless i,
the Latvian long i, Cebuano "ng", Persian alef with madda, the Ukrainian apostrophe, Yiddish pointed
letters, Bengali, Khmer, Lao and Tamil), so it is asked of the system under Wine and checked in; the
program's Windows tests hold the document to the same comparison. Run again whenever a name changes
(make_language_document.py refuses a block whose names differ from the recorded ones).

Usage: record_collation.py <wine>   (a command that runs a Windows program, such as tools/wine-run.sh)
Needs the mingw-w64 compiler to build SortNames.cpp."""
import os
import pprint
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from interface_languages import INTERFACE, TRANSLATION, windows_locale  # noqa: E402
from make_language_document import language_names  # noqa: E402


def main(wine):
    orders = {}
    with tempfile.TemporaryDirectory() as tmp:
        sorter = os.path.join(tmp, "SortNames.exe")
        subprocess.run(["x86_64-w64-mingw32-g++-posix", "-O2", "-static", "-o", sorter,
                        os.path.join(here, "SortNames.cpp")], check=True)
        for code, _ in INTERFACE:
            names = language_names(code)
            listed = os.path.join(tmp, code + ".txt")
            with open(listed, "w", encoding="utf-8") as f:
                f.write("".join(names[lang] + "\n" for lang, _ in TRANSLATION))
            out = subprocess.run([wine, sorter, windows_locale(code), listed], check=True, capture_output=True)
            orders[code] = [line.rstrip("\r") for line in out.stdout.decode("utf-8").split("\n") if line]
            assert sorted(orders[code]) == sorted(names.values()), code
    with open(os.path.join(here, "collation_orders.py"), "w", encoding="utf-8") as out:
        out.write('"""Written by record_collation.py from the system\'s locale comparison: do not edit."""\n\n')
        out.write("COLLATION_ORDERS = " + pprint.pformat(orders, width=118, compact=True) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
