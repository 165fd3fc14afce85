#!/usr/bin/env python3
"""Lists the names a design document's numbered sections define that no source file of the tree mentions.

The names are the backticked words of the sections (types, routines, constants, fields); a backticked
text that is not a name (an expression, a call with arguments, a number) is skipped. A source file
mentions a name when the name appears in it as a whole identifier, or spelt as the tree spells a class's
private field (`FName` for a field `Name`).

A dotted name whose first part is a class, struct or enumeration of the tree
(`TsSkinManager.GetGlobalColor`) is found only as a member of it or of a class it derives from: declared
in its body, defined as `TsSkinManager::GetGlobalColor`, a function taking the object
(`WriteRTF(TCustomRPData* data, ...)`, where a higher layer holds a routine of the class), or a member of
a class that works for it (one made from it, or handed out by it as a reference); a property counts as its field (`FName`) or
its accessors (`GetName`, `SetName`). Any other dotted name (an object, `Application.Title`) counts as
found when its last part is, since the check cannot know the object's class.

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


TYPE_BODY = re.compile(r"\b(?:class|struct|enum(?:\s+class)?)\s+(?:[A-Z_][A-Z0-9_]*\s+)?([A-Za-z_]\w*)"
                       r"\s*(?:final\s*)?(?::([^;{}()]*))?\{")
DEFINITION = re.compile(r"\b([A-Za-z_]\w*)\s*::\s*~?([A-Za-z_]\w*)")
# A routine of a class kept in a higher layer as a function taking the object first: WriteRTF(TCustomRPData*
# data, ...) for TCustomRPData.WriteRTF.
OUTSIDE_ROUTINE = re.compile(r"\b([A-Za-z_]\w*)\s*\(([^;{}()]*[*&][^;{}()]*)\)")
OBJECT_PARAMETER = re.compile(r"\b([A-Za-z_]\w*)\s*[*&]\s*\w+\s*$")
# The design's constructor and destructor, which a C++ class has under its own name.
CONSTRUCTION = {"Create", "Destroy"}
# A class that works for another: made from it (TRPTableLayout(TRPTableItemInfo& table, ...)), or handed out
# by it (TsSkinModel& Model() in TsSkinManager); its members count as the other's.
HELPER_MADE_FROM = re.compile(r"^\s*(?:explicit\s+)?([A-Za-z_]\w*)\s*\(\s*(?:const\s+)?([A-Za-z_]\w*)\s*[*&]",
                              re.MULTILINE)
HELPER_HANDED_OUT = re.compile(r"^\s*(?:const\s+)?([A-Za-z_]\w*)\s*&\s*[A-Za-z_]\w*\s*\(\s*\)", re.MULTILINE)
BASE = re.compile(r"(?:public|protected|private|virtual|\s|,)*([A-Za-z_][\w:]*)")


class Tree:
    """The identifiers of the tree's sources, and the members of each of its classes."""

    def __init__(self, root):
        self.identifiers = set()
        self.types = set()  # the classes, structs and enumerations the tree defines outside its tests
        self.members = {}  # type name -> identifiers of its bodies and of its Type::Member definitions
        self.bases = {}  # type name -> the names it derives from, and the classes that work for it
        for path in source_files(root):
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except (FileNotFoundError, IsADirectoryError):  # listed but deleted in the work tree
                continue
            self.identifiers.update(IDENTIFIER.findall(text))
            if path.endswith((".h", ".hpp", ".c", ".cc", ".cpp")) and "/tests/" not in path:
                self._read_types(text)

    def _read_types(self, text):
        for match in TYPE_BODY.finditer(text):
            name = match.group(1)
            self.types.add(name)
            body = body_at(text, match.end() - 1)
            self.members.setdefault(name, set()).update(IDENTIFIER.findall(body))
            for constructor, made_from in HELPER_MADE_FROM.findall(body):
                if constructor == name and made_from != name:
                    self.bases.setdefault(made_from, set()).add(name)
            for helper in HELPER_HANDED_OUT.findall(body):
                if helper != name:
                    self.bases.setdefault(name, set()).add(helper)
            for base in (match.group(2) or "").split(","):
                found = BASE.match(base)
                if found:
                    self.bases.setdefault(name, set()).add(found.group(1).split("::")[-1])
        for type_name, member in DEFINITION.findall(text):
            self.members.setdefault(type_name, set()).add(member)
        for member, parameters in OUTSIDE_ROUTINE.findall(text):
            for parameter in parameters.split(","):
                found = OBJECT_PARAMETER.search(parameter.split("=")[0])
                if found:
                    self.members.setdefault(found.group(1), set()).add(member)

    def has(self, name):
        parts = name.split(".")
        if len(parts) > 1 and parts[-2] in self.types:
            if parts[-1] in CONSTRUCTION:
                return True
            return self._has_member(parts[-2], parts[-1], set())
        return bool({parts[-1], "F" + parts[-1]} & self.identifiers)

    def _has_member(self, type_name, member, seen):
        if type_name in seen:
            return False
        seen.add(type_name)
        spellings = {member, "F" + member, "Get" + member, "Set" + member}
        if spellings & self.members.get(type_name, set()):
            return True
        return any(self._has_member(base, member, seen) for base in self.bases.get(type_name, ()))


def body_at(text, opening):
    """The text from the brace at `opening` to its partner (the rest of the text when it has none)."""
    depth = 0
    for i in range(opening, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[opening:i + 1]
    return text[opening:]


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

    tree = Tree(args.root)
    missing_any = False
    for section in args.sections:
        names = names_of("\n".join(found[section]))
        missing = [n for n in names if not tree.has(n)]
        missing_any = missing_any or bool(missing)
        print("%s: %d names, %d missing" % (section, len(names), len(missing)))
        for name in names if args.all else missing:
            print("  %s%s" % (name, "  (missing)" if args.all and name in missing else ""))
    return 1 if missing_any else 0


if __name__ == "__main__":
    sys.exit(main())
