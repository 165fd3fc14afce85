#!/usr/bin/env python3
"""Parses C++ sources of the tree one by one: each must compile on its own, and its argument comments
(`/*isRow=*/true`) must name the parameters they fill.

The builds compile sources in unity batches (cmake/Options.cmake), where a source that lacks an include
still compiles when a source before it in its batch includes the header, until the batches change. Here a
source is parsed alone (syntax only) with the flags of the target that compiles it, less the test
programs' precompiled header, by clang-tidy running the one check `.clang-tidy` enables. Sources the
native build compiles are parsed with its flags; those only the Windows builds compile, by clang for the
mingw target with the mingw compiler's headers and the x86-64 build's flags. A header's argument comments
are checked through a source that includes it.

Which sources: parsing one alone takes 2 to 11 CPU-seconds (most of it the standard library's headers
and windows.h), the whole tree an hour or more on two processors, more than CI has to spare beside the
build and the tests (docs/ci-times.md). So the whole tree is parsed now and then, by hand, and
tools/check-sources.passed records the commit at which it all passed; CI parses what changed since that
commit (the commits after it on the way to HEAD, and the working tree), which can have broken a source:
- every source it touched;
- every source that includes a header it took something from: an include, or a name the header no
  longer holds (a declaration moved away, a parameter renamed);
- of the files that reach such a header through other headers, those holding an argument comment (the
  change may have renamed a parameter they name), a header through one source that includes it.
A source that reaches a lessened header only through other headers and names no argument is not parsed
again. A clone without the recorded commit parses every source.

Moving the record: the list CI parses grows with every change after the recorded commit, and so does its
time. When CI's run of this check passes five minutes, as after a round of merges (docs/ci-times.md), run
`--all --record` on a commit of the main branch with nothing uncommitted (6,900 CPU-seconds: some 20 minutes
with -j 6 on idle cores): when every source passes, it writes HEAD into tools/check-sources.passed; commit
that file. Fix what it reports first; it records nothing then.

Usage: tools/check-sources.py [--build DIR] [-j N] [--all [--record] | --since REV | SOURCE...]
  DIR holds the configured builds native/ and win64/ (default: $ZELMO_BUILD, or build/); N parallel parses
  (default: $ZELMO_JOBS, or one per CPU); REV is where the change starts (default: the recorded commit).
  Exit status 1 on a fault.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MINGW_TARGET = "x86_64-w64-mingw32"
MINGW_COMPILER = MINGW_TARGET + "-g++-posix"
UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
WORD = re.compile(r"[A-Za-z_]\w*")
# Words whose loss from a header takes nothing an includer could use.
KEYWORDS = {"const", "constexpr", "inline", "static", "virtual", "override", "final", "explicit", "noexcept",
            "nullptr", "true", "false", "return", "void", "bool", "char", "int", "long", "short", "unsigned",
            "signed", "float", "double", "auto", "struct", "class", "public", "private", "protected", "default",
            "delete", "this", "new", "if", "else", "for", "while", "switch", "case", "break", "continue"}
ARG_COMMENT = re.compile(r"/\*[A-Za-z_][A-Za-z0-9_]*=\*/")
# Flags that do not change how a source parses alone: its output, and the precompiled header or forced
# include (which would supply the includes a source lacks).
DROPPED_WITH_VALUE = {"-o", "-c", "-include", "-MF", "-MT", "-MQ"}
DROPPED = {"-Winvalid-pch", "-fpch-instantiate-templates", "-MD", "-MMD"}


def sources_of(entry):
    """The files an entry of compile_commands.json compiles: a unity batch's sources, or its own file."""
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if "/Unity/unity_" in path:
        with open(path, encoding="utf-8") as f:
            return [os.path.realpath(p) for p in UNITY_INCLUDE.findall(f.read())]
    return [path]


def parse_flags(arguments, source):
    """The flags of a compile command that matter to parsing its source alone (no compiler, output or input)."""
    flags, i = [], 1
    while i < len(arguments):
        a = arguments[i]
        if a in DROPPED_WITH_VALUE:
            i += 2
        elif a == "-Xclang" and i + 3 < len(arguments) and arguments[i + 1] in ("-include", "-include-pch"):
            i += 4  # -Xclang -include -Xclang FILE
        elif a in DROPPED or a.startswith("-fsanitize") or a == source:
            i += 1
        else:
            flags.append(a)
            i += 1
    return flags


def mingw_include_flags():
    """The mingw compiler's C++ and system include folders, for clang; clang keeps its own folder for the
    compiler's intrinsics, which GCC's folder declares in GCC's own terms."""
    out = subprocess.run([MINGW_COMPILER, "-std=c++20", "-E", "-x", "c++", "-", "-v"], input="",
                         capture_output=True, text=True, check=True).stderr
    listed = out.split("#include <...> search starts here:\n", 1)[1].split("End of search list.", 1)[0]
    folders = [os.path.realpath(line.strip()) for line in listed.splitlines()]
    kept = [d for d in folders if not re.search(r"/lib/gcc/[^/]+/[^/]+/include(-fixed)?$", d)]
    return ["--target=" + MINGW_TARGET, "-nostdlibinc", "-nostdinc++"] + ["-isystem" + d for d in kept]


def commands(build, root):
    """{source: flags}: the native build's flags for what it compiles, the x86-64 Windows build's (made
    clang's for the mingw target) for the rest. Only sources under root, and none the builds generate."""
    found, mingw = {}, None
    build = os.path.realpath(build)
    for name in ("native", "win64"):
        with open(os.path.join(build, name, "compile_commands.json"), encoding="utf-8") as f:
            entries = json.load(f)
        for entry in entries:
            if not entry["file"].endswith((".cpp", ".cxx", ".cc")):
                continue
            flags = parse_flags(entry.get("arguments") or shlex.split(entry["command"]), entry["file"])
            if name == "win64":
                mingw = mingw or mingw_include_flags()
                flags = mingw + flags
            for source in sources_of(entry):
                if source.startswith(root + "/") and not source.startswith(build + "/"):
                    found.setdefault(source, flags)
    return found


def tracked(root, *patterns):
    out = subprocess.run(["git", "ls-files", "--", *patterns], cwd=root, capture_output=True, text=True, check=True)
    return [os.path.join(root, p) for p in out.stdout.split()]


def includes_of(path, root):
    """The project files a file includes (the tree includes by root-relative paths)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return []
    return [os.path.join(root, p) for p in PROJECT_INCLUDE.findall(text)]


def include_graph(root):
    """{project file: the tracked files that include it} (every branch of an #if counts)."""
    included_by = {}
    for path in tracked(root, "*.h", "*.cpp"):
        for header in includes_of(path, root):
            included_by.setdefault(header, set()).add(path)
    return included_by


def reaching(headers, included_by):
    """The files that include one of headers, directly or through other headers, and the headers."""
    seen, todo = set(headers), list(headers)
    while todo:
        for user in included_by.get(todo.pop(), ()):
            if user not in seen:
                seen.add(user)
                todo.append(user)
    return seen


def holds_argument_comment(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return bool(ARG_COMMENT.search(f.read()))


def git(root, *args):
    run = subprocess.run(["git", *args], cwd=root, capture_output=True, text=True)
    return run.stdout.strip() if run.returncode == 0 else None


# The commit at which every source passed: CI parses what changed since.
RECORD = os.path.join("tools", "check-sources.passed")


def recorded_pass(root):
    """The commit recorded in tools/check-sources.passed, or None when this clone lacks it (a shallow one)."""
    try:
        with open(os.path.join(root, RECORD), encoding="utf-8") as f:
            words = [line.split()[0] for line in f if line.strip() and not line.startswith("#")]
    except OSError:
        return None
    return git(root, "rev-parse", "--verify", "--quiet", words[0] + "^{commit}") if words else None


def record_pass(root, head):
    """Writes the commit at which the whole tree passed into tools/check-sources.passed."""
    with open(os.path.join(root, RECORD), "w", encoding="utf-8") as f:
        f.write("# The commit at which every source parsed alone (tools/check-sources.py --all --record).\n"
                + head + "\n")


def lessened_headers(base, root):
    """The headers the change since base took something from: an include, or a name no longer in the header
    (a declaration moved elsewhere, a parameter renamed). A change of a type or a default takes nothing."""
    diff = git(root, "diff", "-U0", base, "--", "*.h")
    removed, header = {}, None
    for line in diff.splitlines():
        if line.startswith("--- "):
            header = os.path.join(root, line[6:]) if line.startswith("--- a/") else None
        elif line.startswith("-") and header:
            removed.setdefault(header, []).append(line[1:])
    lessened = set()
    for header, lines in removed.items():
        try:
            with open(header, encoding="utf-8", errors="replace") as f:
                kept = set(WORD.findall(f.read()))
        except OSError:
            kept = set()  # the header is gone: its includers fail in the build
        for line in lines:
            code = line.split("//", 1)[0]
            if PROJECT_INCLUDE.match(code) or re.match(r"\s*#\s*include\b", code) or \
                    set(WORD.findall(code)) - kept - KEYWORDS:
                lessened.add(header)
                break
    return lessened


def changed_since(base, sources, root, included_by):
    """The sources to parse for the change since base: those it touched; those that include a header it
    took something from; and of the files reaching such a header through others, those holding an argument
    comment (a parameter renamed), a header through one source that includes it."""
    names = git(root, "diff", "--name-only", base, "--", "*.cpp", "*.h").split()
    changed = {os.path.join(root, n) for n in names}
    lessened = lessened_headers(base, root)
    chosen = {s for s in sources if s in changed}
    chosen |= {user for h in lessened for user in included_by.get(h, ()) if user in sources}
    for path in sorted(reaching(lessened, included_by)):
        # A header the change removed or renamed has no text left to hold a comment.
        if not os.path.exists(path) or not holds_argument_comment(path):
            continue
        users = sorted(s for s in reaching({path}, included_by) if s in sources)
        if users and not chosen.intersection(users):
            chosen.add(users[0])
    return chosen


def check(source, flags, root):
    """clang-tidy's report on one source, empty when it parses alone and its argument comments are right."""
    folders = "|".join(re.escape(d) for d in sorted(os.listdir(root)) if d != "build" and not d.startswith("."))
    run = subprocess.run(["clang-tidy", "--quiet", "--config-file=" + os.path.join(ROOT, ".clang-tidy"),
                          "--warnings-as-errors=*", f"--header-filter=^{re.escape(root)}/({folders})/", source,
                          "--", "-w"] + flags, capture_output=True, text=True, cwd=root)
    if run.returncode == 0:
        return ""
    noise = re.compile(r"^\d+ (warnings?|errors?)( and \d+ errors?)? generated\.$|^Error while processing ")
    return "\n".join(line for line in (run.stdout + run.stderr).splitlines() if not noise.match(line))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.environ.get("ZELMO_BUILD", os.path.join(ROOT, "build")))
    parser.add_argument("-j", type=int, default=int(os.environ.get("ZELMO_JOBS") or os.cpu_count()))
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--since")
    parser.add_argument("sources", nargs="*")
    args = parser.parse_args()
    root = ROOT
    # What passes is recorded only when it is a commit: the sources as HEAD holds them, all of them.
    if args.record and (not args.all or git(root, "status", "--porcelain", "--", "*.cpp", "*.h")):
        sys.exit("check-sources: --record goes with --all, on a tree whose sources are all committed")
    head = git(root, "rev-parse", "HEAD")
    found = commands(args.build, root)
    if args.sources:
        wanted = {os.path.realpath(s) for s in args.sources}
        unknown = wanted - set(found)
        if unknown:
            sys.exit("check-sources: no build compiles " + ", ".join(sorted(unknown)))
    elif args.all:
        wanted = set(found)
    else:
        base = args.since or recorded_pass(root)
        if not base:
            print(f"check-sources: the commit in {RECORD} is not in this clone: parsing every source", file=sys.stderr)
        wanted = changed_since(base, found, root, include_graph(root)) if base else set(found)
    wanted = sorted(wanted)
    faults = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, args.j)) as pool:
        for source, report in zip(wanted, pool.map(lambda s: check(s, found[s], root), wanted)):
            if report:
                faults += 1
                print(f"{os.path.relpath(source, root)}:\n{report}\n", file=sys.stderr)
    print(f"check-sources: {len(wanted)} of {len(found)} sources parsed alone, {faults} with faults")
    if faults:
        return 1
    if args.record:
        record_pass(root, head)
        print(f"check-sources: recorded {head} in {RECORD}: commit it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
