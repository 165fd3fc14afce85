#!/usr/bin/env python3
"""Writes the differential corpus (tests/data/differential/NNN.xml and NNN.dump): random well-formed
documents (names, both quote styles, entity and character references, CDATA, comments, processing
instructions; UTF-8, UTF-16LE and UTF-16BE, each with and without byte order mark; CR LF or LF line
breaks), and for each the tree that Python's expat parser reports, reshaped by the XML library's
documented white-space rules into the library's node model:

- character data between two pieces of markup becomes a text node unless it is only blanks;
- when an element has children other than text and a carriage return stands in its character data after
  the last of them (blanks-only runs included), trailing CR, LF and blanks are removed from its text nodes;
- the first child, when it is a text node, becomes the element's value.

Line breaks are compared as LF (expat normalises them). The test loads each document and compares its
dump of the root element with the .dump file."""
import os
import random
import xml.parsers.expat

COUNT = 40
NAME_START = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_\u00e9\u65e5"
NAME_REST = NAME_START + "0123456789-."
WORDS = ["alpha", "b\u00eata", "\u65e5\u672c", "caf\u00e9", "\U0001F600", "x", "1 < 2", "a & b", "q\"uote",
         "it's", "5 > 3", "\u20ac", "\u0430\u0431"]


def name(rng):
    return rng.choice(NAME_START) + "".join(rng.choice(NAME_REST) for _ in range(rng.randint(0, 6)))


def escape_text(s, rng):
    out = []
    for ch in s:
        if ch == "&":
            out.append("&amp;")
        elif ch == "<":
            out.append("&lt;")
        elif ch == ">" and rng.random() < 0.5:
            out.append("&gt;")
        elif ch in "\"'" and rng.random() < 0.3:
            out.append("&quot;" if ch == '"' else "&apos;")
        elif ord(ch) > 127 and ord(ch) < 0x10000 and rng.random() < 0.2:
            out.append("&#%d;" % ord(ch) if rng.random() < 0.5 else "&#x%X;" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def attr_value(value, quote):
    out = value.replace("&", "&amp;").replace("<", "&lt;")
    return out.replace(quote, "&quot;" if quote == '"' else "&apos;")


def text(rng):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 4)))


def element(rng, depth, nl, indent):
    tag = name(rng)
    attrs, used = [], set()
    for _ in range(rng.randint(0, 3)):
        a = name(rng)
        if a.lower() in used:
            continue
        used.add(a.lower())
        quote = rng.choice("\"'")
        attrs.append(" %s%s=%s%s%s" % (a, rng.choice(["", " "]), quote, attr_value(text(rng), quote), quote))
    head = "<" + tag + "".join(attrs)
    if depth > 4 or rng.random() < 0.15:
        return head + rng.choice(["/>", " />"])
    parts = []
    for _ in range(rng.randint(0, 5)):
        kind = rng.random()
        if kind < 0.35:
            parts.append(nl + indent * (depth + 1) + element(rng, depth + 1, nl, indent))
        elif kind < 0.6:
            parts.append(escape_text(text(rng), rng))
        elif kind < 0.7:
            parts.append("<![CDATA[" + text(rng).replace("]]>", "") + "]]>")
        elif kind < 0.8:
            parts.append("<!--" + text(rng).replace("--", "") + "-->")
        elif kind < 0.85:
            parts.append("<?%s %s?>" % (name(rng).replace("xml", "x").replace("XML", "X") + "p", "data"))
        else:
            parts.append(nl + indent * (depth + 1))
    closing = nl + indent * depth if rng.random() < 0.5 else ""
    return head + ">" + "".join(parts) + closing + "</" + tag + ">"


def model(data):
    """The library's node model of the root element, from expat's events."""
    parser = xml.parsers.expat.ParserCreate()
    root = {"kind": "E", "name": "", "attrs": [], "children": [], "markup": False, "cr": False}
    stack = [root]
    run = []
    in_cdata = [False]

    def flush():
        if run and not in_cdata[0]:
            s = "".join(run)
            if "\n" in s:
                stack[-1]["cr"] = True
            if s.strip("".join(chr(c) for c in range(33))):
                stack[-1]["children"].append({"kind": "T", "text": s})
        run.clear()

    def add(node):
        parent = stack[-1]
        parent["children"].append(node)
        parent["markup"] = True
        parent["cr"] = False

    def start(tag, attrs):
        flush()
        node = {"kind": "E", "name": tag, "attrs": attrs, "children": [], "markup": False, "cr": False}
        add(node)
        stack.append(node)

    def end(tag):
        flush()
        stack.pop()

    def chars(s):
        run.append(s)

    def start_cdata():
        flush()
        in_cdata[0] = True

    def end_cdata():
        add({"kind": "C", "text": "".join(run)})
        run.clear()
        in_cdata[0] = False

    def comment(s):
        flush()
        add({"kind": "M", "text": s})

    def pi(target, d):
        flush()
        add({"kind": "P", "text": target + " " + d})

    parser.ordered_attributes = True
    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = chars
    parser.StartCdataSectionHandler = start_cdata
    parser.EndCdataSectionHandler = end_cdata
    parser.CommentHandler = comment
    parser.ProcessingInstructionHandler = pi
    parser.Parse(data, True)
    return [c for c in root["children"] if c["kind"] == "E"][0]


def reshape(node, crlf):
    if node["kind"] != "E":
        return
    for c in node["children"]:
        reshape(c, crlf)
    kids = node["children"]
    # The carriage return the parser looks for: in a CR LF document, a line break in character data
    # after the last child that is not text.
    if node["markup"] and node["cr"] and crlf:
        for c in kids:
            if c["kind"] == "T":
                c["text"] = c["text"].rstrip("\r\n ")
    node["value"] = ""
    if kids and kids[0]["kind"] == "T":
        node["value"] = kids.pop(0)["text"]


def dump(node, depth, out):
    pad = "  " * depth
    if node["kind"] == "E":
        a = node["attrs"]
        attrs = "".join(" %s=[%s]" % (a[i], a[i + 1]) for i in range(0, len(a), 2))
        out.append("%sE %s%s {%s}\n" % (pad, node["name"], attrs, node["value"]))
        for c in node["children"]:
            dump(c, depth + 1, out)
    else:
        out.append("%s%s {%s}\n" % (pad, node["kind"], node["text"]))


def main():
    rng = random.Random(20240607)
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "differential")
    os.makedirs(folder, exist_ok=True)
    encodings = [("utf-8", True), ("utf-8", False), ("utf-16-le", True), ("utf-16-le", False),
                 ("utf-16-be", True), ("utf-16-be", False)]
    for n in range(COUNT):
        encoding, bom = encodings[n % len(encodings)]
        crlf = n % 3 != 2
        nl = "\r\n" if crlf else "\n"
        declared = {"utf-8": "UTF-8", "utf-16-le": "UTF-16", "utf-16-be": "UTF-16"}[encoding]
        body = '<?xml version="1.0" encoding="%s"?>%s' % (declared, nl)
        if rng.random() < 0.5:
            body += "<!-- generated -->" + nl
        body += element(rng, 0, nl, rng.choice(["  ", "\t", ""])) + nl
        data = (("\ufeff" if bom else "") + body).encode(encoding)
        root = model(data)
        reshape(root, crlf)
        out = []
        dump(root, 0, out)
        with open(os.path.join(folder, "%03d.xml" % n), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, "%03d.dump" % n), "w", encoding="utf-8", newline="") as f:
            f.write("".join(out))


if __name__ == "__main__":
    main()
