#!/usr/bin/python3
"""Writes stock_words.py: the everyday command words of the interface (Open, Save, Print, ...) in each
interface language, as the desktop's own translators wrote them, read from the translation catalogues that
Debian's desktop packages ship. The table is checked in, so that building the program needs no desktop
package; run this again (with the packages below unpacked or installed) to refresh it.

Sources, first one that has the word wins:
  - GTK 3 (libgtk-3-common, gtk30.mo): its stock labels (context "Stock label") and "Default";
  - wxWidgets (wx3.2-i18n, wxstd-3.2.mo): "Options", which GTK has no stock label for.
A word neither catalogue has for a language is left out here; interface_texts.py then gives our own.

Usage: extract_stock_words.py [ROOT]   (ROOT: where the packages are unpacked, default /)"""
import gettext
import os
import re
import sys

# The words the interface uses, with where each one's translation is looked up: (catalogue, context, msgid).
WORDS = {
    "Open": [("gtk30", "Stock label", "_Open")],
    "Save": [("gtk30", "Stock label", "_Save")],
    "Print": [("gtk30", "Stock label", "_Print")],
    "Clear": [("gtk30", "Stock label", "_Clear")],
    "Close": [("gtk30", "Stock label", "_Close")],
    "Help": [("gtk30", "Stock label", "_Help")],
    "About": [("gtk30", "Stock label", "_About")],
    "Preferences": [("gtk30", "Stock label", "_Preferences")],
    "Default": [("gtk30", None, "Default")],
    "Options": [("wxstd-3.2", None, "Options")],
}

# The program's interface-language codes and the catalogue locale each one reads, where the two differ.
CATALOGUE_LOCALES = {"zh-CN": "zh_CN", "zh-TW": "zh_TW", "iw": "he", "jw": "jv", "no": "nb", "tl": "fil"}


def interface_codes():
    here = os.path.dirname(os.path.abspath(__file__))
    sys.dont_write_bytecode = True  # nothing written beside the sources
    sys.path.insert(0, here)
    from interface_languages import INTERFACE
    return [code for code, _ in INTERFACE]


def without_mnemonic(label):
    """The label as a tooltip or caption shows it: no "_" marks and no CJK-style "(_O)" suffix."""
    return re.sub(r"\s*\([_&][^)]\)", "", label).replace("_", "").replace("&", "").strip()


def catalogue(root, locale, name):
    path = os.path.join(root, "usr/share/locale", locale, "LC_MESSAGES", name + ".mo")
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        return gettext.GNUTranslations(f)._catalog


def words_of(root, code):
    locale = CATALOGUE_LOCALES.get(code, code)
    found = {}
    for word, sources in WORDS.items():
        for name, context, msgid in sources:
            key = context + "\x04" + msgid if context else msgid
            translated = catalogue(root, locale, name).get(key)
            if translated:
                found[word] = without_mnemonic(translated)
                break
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "/"
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stock_words.py")
    lines = ['"""Written by extract_stock_words.py from the GTK 3 and wxWidgets catalogues: do not edit."""',
             "", "STOCK_WORDS = {"]
    for code in interface_codes():
        if code == "en":
            continue
        words = words_of(root, code)
        if words:
            lines.append("    %r: {%s}," % (code, ", ".join("%r: %r" % kv for kv in sorted(words.items()))))
    lines += ["}", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
