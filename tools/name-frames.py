#!/usr/bin/env python3
"""Names the program's frames of a page heap report by function and source line (tools/wine-run.sh).

Usage: name-frames.py PROGRAM < error output > error output with names

Copies its input to its output line by line. A report's stack names each frame by module and offset
("  #3 0x140012345 toolkit_tests.exe+0x12345"); the program cannot name its own from inside Wine, whose
symbol reader does not read the compiler's debugging information. After the report's line "page heap:
the program's frames:", the frames of PROGRAM get a line each from the host's addr2line:
"page heap: #3 tk::TControl::Width() const at toolkit/controls/Control.cpp:412", and a line below it
for each function that was inlined there.
"""
import os
import re
import struct
import subprocess
import sys

FRAME = re.compile(r"^\s*#(\d+) 0x[0-9a-fA-F]+ (\S+)\+0x([0-9a-fA-F]+)")
NAMES_FOLLOW = "page heap: the program's frames:"
ADDR2LINE = "x86_64-w64-mingw32-addr2line"


def image_base(path):
    """The preferred address of a PE image, to which addr2line's addresses are relative."""
    with open(path, "rb") as f:
        header = f.read(4096)
    pe = struct.unpack_from("<I", header, 0x3C)[0]
    magic = struct.unpack_from("<H", header, pe + 24)[0]
    if magic == 0x20B:  # PE32+
        return struct.unpack_from("<Q", header, pe + 24 + 24)[0]
    return struct.unpack_from("<I", header, pe + 24 + 28)[0]


def name(program, frames):
    """Lines naming each (index, offset) frame of the program, the functions inlined into it below each;
    a line of the failure when addr2line cannot."""
    # A frame below the first holds a return address, the instruction after its call: one byte back is
    # the call's own line (and its function, where the call was the function's last instruction).
    base = image_base(program)
    addresses = [hex(base + offset - (index > 0)) for index, offset in frames]
    try:
        result = subprocess.run([ADDR2LINE, "-a", "-f", "-C", "-i", "-p", "-e", program] + addresses,
                                capture_output=True, text=True, timeout=60, check=False)
    except (OSError, subprocess.TimeoutExpired) as e:
        return [f"page heap: {ADDR2LINE} failed: {e}"]
    # Each address's answer starts with the address ("0x...: function at file:line"); the functions
    # inlined there follow it, each on a line of its own (" (inlined by) function at file:line").
    answers = []
    for line in result.stdout.splitlines():
        if line.startswith("0x"):
            answers.append([line.split(": ", 1)[-1]])
        elif answers:
            answers[-1].append(line.strip())
    if len(answers) != len(frames):
        return [f"page heap: {ADDR2LINE} answered for {len(answers)} of {len(frames)} frames"]
    lines = []
    for (index, _), answer in zip(frames, answers):
        lines.append(f"page heap: #{index} {answer[0]}")
        lines.extend(f"page heap:    {inlined}" for inlined in answer[1:])
    return lines


def main():
    # The program's bytes pass through as they are, whatever their encoding.
    sys.stdin.reconfigure(errors="surrogateescape")
    sys.stdout.reconfigure(errors="surrogateescape")
    program = sys.argv[1]
    module = os.path.basename(program).lower()
    frames = []
    for line in sys.stdin:
        sys.stdout.write(line)
        match = FRAME.match(line)
        if match and match.group(2).lower() == module:
            frames.append((int(match.group(1)), int(match.group(3), 16)))
        elif line.rstrip("\n") == NAMES_FOLLOW and frames:
            for named in name(program, frames):
                sys.stdout.write(named + "\n")
            frames = []
        sys.stdout.flush()


if __name__ == "__main__":
    main()
