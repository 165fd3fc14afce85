#!/usr/bin/env python3
"""Differential test of the Unicode layer's UTF-8 codec against Python's.

Random text of every plane (surrogate pairs included, no lone surrogates) must encode to exactly the bytes
of str.encode('utf-8'); random well-formed and malformed byte strings must decode to what
bytes.decode('utf-8') gives, and to the empty text where Python refuses them (the codec's failure
result). Byte strings holding an encoded surrogate are left out: the codec keeps lone surrogates on
purpose, where Python refuses them.
"""
import random
import re
import subprocess
import sys

SURROGATE_FORM = re.compile(rb"\xED[\xA0-\xBF]")


def random_text(rng):
    out = []
    for _ in range(rng.randrange(0, 40)):
        kind = rng.random()
        if kind < 0.3:
            cp = rng.randrange(0x20, 0x7F)
        elif kind < 0.5:
            cp = rng.randrange(0x80, 0x800)
        elif kind < 0.75:
            cp = rng.choice([rng.randrange(0x800, 0xD800), rng.randrange(0xE000, 0x10000)])
        else:
            cp = rng.randrange(0x10000, 0x110000)
        out.append(chr(cp))
    return "".join(out)


def random_bytes(rng):
    if rng.random() < 0.5:
        data = bytearray(random_text(rng).encode("utf-8"))
        for _ in range(rng.randrange(0, 3)):  # damage a well-formed text
            if data:
                data[rng.randrange(len(data))] = rng.randrange(256)
        return bytes(data)
    special = [0xC0, 0xC1, 0xE0, 0xED, 0xF0, 0xF4, 0xF5, 0xFF, 0x80, 0xBF, 0x9F, 0x8F, 0x90]
    return bytes(rng.choice([rng.randrange(256), rng.choice(special)]) for _ in range(rng.randrange(0, 12)))


def main():
    coder = sys.argv[1]
    rng = random.Random(20261212)
    cases = []
    for _ in range(4000):
        text = random_text(rng)
        cases.append(("E", text.encode("utf-16-le"), text.encode("utf-8")))
    for _ in range(6000):
        data = random_bytes(rng)
        if SURROGATE_FORM.search(data):
            continue
        try:
            expected = data.decode("utf-8").encode("utf-16-le")
        except UnicodeDecodeError:
            expected = b""
        cases.append(("D", data, expected))
    request = "".join("%s %s\n" % (kind, arg.hex()) for kind, arg, _ in cases)
    answer = subprocess.run([coder], input=request, capture_output=True, text=True, check=True).stdout.split("\n")
    failures = 0
    for (kind, arg, expected), got in zip(cases, answer):
        want = expected.hex() or "-"
        if got != want:
            failures += 1
            if failures <= 10:
                print("%s %s: got %s, want %s" % (kind, arg.hex(), got, want))
    print("%d cases, %d failures" % (len(cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
