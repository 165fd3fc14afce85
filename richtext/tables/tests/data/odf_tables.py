#!/usr/bin/env python3
"""Prints the tables of a flat ODF text document, outer tables before the tables nested in their cells:
per table a line with its columns' widths in twips, then per row its cells, each as its own paragraphs'
texts in brackets ("/" between them, and "+table" for a table inside) with its column and row spans, or "covered"
for a position a merged cell covers. A last line has the texts of the paragraphs outside tables."""
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
TWIPS = {"in": 1440.0, "cm": 1440 / 2.54, "mm": 144 / 2.54, "pt": 20.0}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def twips(length):
    m = re.match(r"([0-9.]+)([a-z]+)", length)
    return round(float(m.group(1)) * TWIPS[m.group(2)])


def text_of(element):
    return "".join(element.itertext()).strip()


def paragraphs(element):
    """The paragraphs directly inside element, not those inside tables within it."""
    found = []
    for child in element:
        if child.tag in (q("text:p"), q("text:h")):
            found.append(text_of(child))
        elif child.tag != q("table:table"):
            found.extend(paragraphs(child))
    return found


def rows_of(table):
    for child in table:
        if child.tag == q("table:table-row"):
            yield child
        elif child.tag in (q("table:table-header-rows"), q("table:table-rows")):
            yield from rows_of(child)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    widths = {}
    for style in root.iter(q("style:style")):
        props = style.find(q("style:table-column-properties"))
        if props is not None and props.get(q("style:column-width")):
            widths[style.get(q("style:name"))] = twips(props.get(q("style:column-width")))
    body = root.find(q("office:body")).find(q("office:text"))
    out = []
    for table in body.iter(q("table:table")):
        cols = []
        for col in table.iter(q("table:table-column")):
            if col in table:
                n = int(col.get(q("table:number-columns-repeated"), "1"))
                cols += [str(widths.get(col.get(q("table:style-name")), 0))] * n
        if not cols:
            cols = [str(widths.get(c.get(q("table:style-name")), 0))
                    for group in table.findall(q("table:table-columns"))
                    for c in group.findall(q("table:table-column"))]
        out.append("columns: " + " ".join(cols))
        for row in rows_of(table):
            cells = []
            for cell in row:
                if cell.tag == q("table:covered-table-cell"):
                    cells.append("covered")
                elif cell.tag == q("table:table-cell"):
                    nested = " +table" if cell.find(".//" + q("table:table")) is not None else ""
                    cells.append("[%s%s] %sx%s" % ("/".join(p for p in paragraphs(cell) if p), nested,
                                                 cell.get(q("table:number-columns-spanned"), "1"),
                                                 cell.get(q("table:number-rows-spanned"), "1")))
            out.append("row: " + " | ".join(cells))
    out.append("text: " + " | ".join(p for p in paragraphs(body) if p))
    print("\n".join(out))


main()
