#!/usr/bin/env python3
"""Lists the names a design document's numbered sections define that no source file of the tree mentions.

The names are the backticked words of the sections (types, routines, constants, fields); a backticked
text that is not a name (an expression, a call with arguments, a number) is skipped, and a dotted name
(`TsSkinManager.GetGlobalColor`) counts as found when its last part is. A source file mentions a name
when the name appears in it as a whole identifier, or spelt as the tree spells a class's private field
(`FName` for a field `Name`).

A section starts at a heading whose first number is the one asked for ("# 12.112: ..." or
"# Chapter 12.112: ...") and runs to the next heading of the same or a higher level.

Usage:
  tools/doc-names.py DOCUMENT SECTION...     e.g. tools/doc-names.py design.md 12.112 0.6
Options:
  --root DIR     the tree searched (default: the repository this script is in)
  --all          lists every name found, marking those missing
Prints, per section, the missing names one a line; exits 1 when a name is missing, 0 when none is.
"""

import argparse
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".py", ".sh", ".cmake", ".rc", ".in")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)*")
HEADING = re.compile(r"^(#+)\s+(?:[A-Za-z]+\s+)?(\d+(?:\.\d+)*)\s*:")
BACKTICKED = re.compile(r"`([^`\n]+)`")


def sections_of(lines, wanted):
    """{section number: its lines} for the wanted numbers, in the document's order."""
    found = {}
    current, level = None, 0
    for line in lines:
        if line.startswith("#"):
            depth = len(line) - len(line.lstrip("#"))
            match = HEADING.match(line)
            if current is not None and depth <= level:
                current = None
            if match and match.group(2) in wanted:
                current, level = match.group(2), depth
                found.setdefault(current, [])
                continue
        if current is not None:
            found[current].append(line)
    return found


def names_of(text):
    """The backticked names of a section, first appearance first."""
    names = []
    for quoted in BACKTICKED.findall(text):
        quoted = quoted.strip()
        if NAME.fullmatch(quoted) and quoted not in names:
            names.append(quoted)
    return names


def source_files(root):
    listed = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard"], check=True,
                            capture_output=True, text=True).stdout.splitlines()
    for path in listed:
        if path.endswith(SOURCE_SUFFIXES) or os.path.basename(path) == "CMakeLists.txt":
            yield os.path.join(root, path)


def identifiers_of(root):
    seen = set()
    for path in source_files(root):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                seen.update(IDENTIFIER.findall(f.read()))
        except (FileNotFoundError, IsADirectoryError):  # listed but deleted in the work tree
            continue
    return seen


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("document")
    parser.add_argument("sections", nargs="+")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--all", action="store_true")
    args = parser.parse_args()

    with open(args.document, encoding="utf-8") as f:
        found = sections_of(f.read().splitlines(), set(args.sections))
    unknown = [s for s in args.sections if s not in found]
    if unknown:
        sys.exit("no such section: " + ", ".join(unknown))

    known = identifiers_of(args.root)
    missing_any = False
    for section in args.sections:
        names = names_of("\n".join(found[section]))
        missing = [n for n in names if not {n.split(".")[-1], "F" + n.split(".")[-1]} & known]
        missing_any = missing_any or bool(missing)
        print("%s: %d names, %d missing" % (section, len(names), len(missing)))
        for name in names if args.all else missing:
            print("  %s%s" % (name, "  (missing)" if args.all and name in missing else ""))
    return 1 if missing_any else 0


if __name__ == "__main__":
    sys.exit(main())
