#!/usr/bin/env python3
"""Writes codepages.txt, the reference the code-page tests compare the system's conversions with.

Single-byte pages: one line per page, "sb <page>" and 256 entries, each the code point of that byte in hex,
or "-" where Python's codec leaves the byte undefined. Double-byte pages: "db <page> <hex bytes> <hex UTF-16>"
for sample strings encoded by Python's codec.
"""
import codecs

SINGLE = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
DOUBLE = {
    932: ["日本語のテキスト", "ｶﾀｶﾅ abc ①"],
    936: ["中文文本", "简体 abc"],
    949: ["한국어 텍스트", "가나다 abc"],
    950: ["繁體中文", "臺灣 abc"],
    1361: ["한국어", "가각 abc"],
}


def python_codec(page):
    return {1361: "johab"}.get(page, "cp%d" % page)


def main():
    lines = []
    for page in SINGLE:
        entries = []
        for b in range(256):
            try:
                entries.append("%04x" % ord(bytes([b]).decode(python_codec(page))))
            except UnicodeDecodeError:
                entries.append("-")
        lines.append("sb %d %s" % (page, " ".join(entries)))
    for page, samples in DOUBLE.items():
        for s in samples:
            encoded = s.encode(python_codec(page))
            utf16 = s.encode("utf-16-le")
            lines.append("db %d %s %s" % (page, encoded.hex(), utf16.hex()))
    with open("codepages.txt", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
