#!/usr/bin/env python3
"""Checks an HTML page with the standard library's parser: every element closes in order (void elements
excepted), and prints the text of each block element on a line of its own. With --xml the page must also
be well-formed XML. With --tables it prints the tables instead: a line per table, tr and td element
(indented by the tables' nesting), each with its attributes but style in the order written, a td followed
by its text. Exit status 1 and the fault on standard error otherwise."""
import sys
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

VOID = {"br", "meta", "img", "hr", "link", "input", "col", "area", "base", "param"}
BLOCKS = {"p", "div", "li", "title", "br"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.lines, self.current, self.faults = [], [], "", []
        self.tables, self.depth, self.cell, self.cell_text = [], 0, None, ""

    def flush_cell(self):
        if self.cell is not None:
            self.tables[self.cell] += ": " + " ".join(self.cell_text.split())
            self.cell = None

    def table_tag(self, tag, attrs):
        self.flush_cell()
        if tag == "table":
            self.depth += 1
        shown = " ".join("%s=%s" % (k, v) for k, v in attrs if k != "style")
        self.tables.append("  " * (self.depth - 1) + tag + (" " + shown if shown else ""))
        if tag == "td":
            self.cell, self.cell_text = len(self.tables) - 1, ""

    def flush(self):
        if self.current.strip():
            self.lines.append(self.current.strip())
        self.current = ""

    def handle_starttag(self, tag, attrs):
        if tag in BLOCKS:
            self.flush()
        if tag not in VOID:
            self.stack.append(tag)
        if tag in ("table", "tr", "td"):
            self.table_tag(tag, attrs)

    def handle_startendtag(self, tag, attrs):
        if tag in BLOCKS:
            self.flush()

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        if not self.stack or self.stack[-1] != tag:
            self.faults.append("</%s> closes %s" % (tag, self.stack[-1] if self.stack else "nothing"))
            return
        self.stack.pop()
        if tag in BLOCKS:
            self.flush()
        if tag in ("td", "table"):
            self.flush_cell()
        if tag == "table":
            self.depth -= 1

    def handle_data(self, data):
        if self.stack and self.stack[-1] in ("style", "script"):
            return
        self.current += data.replace("\xa0", " ")
        self.cell_text += data


def main():
    data = open(sys.argv[1], "rb").read().decode("utf-8" if "--utf8" in sys.argv else "cp1252")
    if "--xml" in sys.argv:
        try:
            ET.fromstring(data.encode("utf-8").replace(b"encoding=\"windows-1252\"", b""))
        except ET.ParseError as e:
            print("not well-formed XML: %s" % e, file=sys.stderr)
            return 1
    checker = Checker()
    checker.feed(data)
    checker.close()
    checker.flush()
    if checker.stack:
        checker.faults.append("still open: " + " ".join(checker.stack))
    if checker.faults:
        print("\n".join(checker.faults), file=sys.stderr)
        return 1
    print("\n".join(checker.tables if "--tables" in sys.argv else checker.lines))
    return 0


sys.exit(main())
