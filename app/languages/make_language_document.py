#!/usr/bin/env python3
"""Writes the interface-language document that the program embeds: UTF-8 with a byte order mark, one
block per interface language with the names of the translation languages and the interface texts, then
the list of interface languages. The XML library's tests read the same document (xml/tests/data/lang.xml,
written by this script). Usage: make_language_document.py OUTPUT

Where a block's content comes from (each module says how it was made):
  - interface_languages.py: the languages, their codes and the English names;
  - cldr_names.py: the language names of the Unicode CLDR data (written by make_language_names.py),
    missing_names.py where CLDR has none;
  - collation_orders.py: the order of each block's names in its language's collation (written by
    record_collation.py);
  - stock_words.py: the everyday command words of the desktop's catalogues (written by
    extract_stock_words.py), interface_texts.py for all the other texts."""
import os
import sys
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cldr_names import CLDR_NAMES  # noqa: E402
from collation_orders import COLLATION_ORDERS  # noqa: E402
from interface_languages import ENGLISH_NAMES, INTERFACE, TRANSLATION  # noqa: E402
from interface_texts import ENGLISH, ENGLISH_DETECT, TEXTS  # noqa: E402
from missing_names import MISSING_NAMES  # noqa: E402
from stock_words import STOCK_WORDS  # noqa: E402


def language_names(code):
    """The names of the translation languages in interface language `code`, by language code."""
    if code == "en":
        return dict(ENGLISH_NAMES)
    cldr, ours = CLDR_NAMES.get(code, {}), MISSING_NAMES.get(code, {})
    assert not cldr.keys() & ours.keys(), "%s: names both in CLDR and ours: %s" % (code, cldr.keys() & ours.keys())
    names = dict(cldr, **ours)
    missing = [lang for lang, _ in TRANSLATION if lang not in names]
    assert not missing, "%s: no names for %s" % (code, missing)
    return names


def interface_texts(code):
    """The name of automatic detection and the interface texts of interface language `code`."""
    if code == "en":
        return ENGLISH_DETECT, dict(ENGLISH)
    stock, ours = STOCK_WORDS.get(code, {}), dict(TEXTS[code])
    assert not stock.keys() & ours.keys(), "%s: stock words given again: %s" % (code, stock.keys() & ours.keys())
    detect = ours.pop("auto")
    texts = dict(stock, **ours)
    missing = ENGLISH.keys() - texts.keys()
    assert not missing and texts.keys() <= ENGLISH.keys(), "%s: texts missing or unknown: %s" % (
        code, missing | (texts.keys() - ENGLISH.keys()))
    return detect, texts


def in_collation_order(code, names):
    """The translation languages of block `code` in its language's collation: the order in which the
    system's locale comparison of that language sorts their names (recorded by record_collation.py), as a
    Windows user's own lists show them ("Alemán" before "Árabe" in Spanish)."""
    order = COLLATION_ORDERS[code]
    rank = {name: i for i, name in enumerate(order)}
    assert len(rank) == len(names) and rank.keys() == set(names.values()), (
        "%s: names changed since their order was recorded: run record_collation.py" % code)
    return sorted((lang for lang, _ in TRANSLATION), key=lambda lang: rank[names[lang]])


def text(value):
    """Element text as the document stores it: apostrophes written as the entity."""
    return escape(value).replace("'", "&apos;")


def item(code, value):
    return '    <item id="%s">%s</item>' % (escape(code), text(value))


def block(code):
    names = language_names(code)
    detect, texts = interface_texts(code)
    lines = ['  <language id="%s">' % code, item("auto", detect)]
    languages = in_collation_order(code, names)
    if code == "de":
        # The German block lists its most asked-for language twice: first, and again in its place.
        languages = ["en"] + languages
    lines += [item(lang, names[lang]) for lang in languages]
    lines += [item(key, texts[key]) for key in ENGLISH if key in texts]
    lines.append("  </language>")
    return lines


def main():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Languages>"]
    for code, _ in INTERFACE:
        lines += block(code)
    lines.append("  <interface>")
    for code, english in INTERFACE:
        lines.append(item(code, "%s : %s" % (english, language_names(code)[code])))
    lines += ["  </interface>", "</Languages>", ""]
    with open(sys.argv[1], "w", encoding="utf-8-sig", newline="\r\n") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    assert len(INTERFACE) == 69 and len(TRANSLATION) == 72
    main()
