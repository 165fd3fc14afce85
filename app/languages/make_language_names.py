#!/usr/bin/python3
"""Writes cldr_names.py: the names of the translation languages in each interface language, from the
Unicode CLDR data as Debian's python3-babel ships it. The table is checked in so that building the program
needs no babel; tests/language_names_test.py compares it (through the document) with CLDR.

How a name is taken:
  - the program's codes become CLDR's (interface_languages.CLDR_CODES: iw=he, jw=jv, tl=fil, and zh-CN,
    zh-TW the scripts zh_Hans, zh_Hant); "no" stays "no", which CLDR names "Norwegian" as the program means;
  - a code with a script is named as babel composes a locale's display name from CLDR's language and
    script names ("Chinese (Simplified)"), the form the English block has always used;
  - CLDR writes language names in lower case in many languages and asks, through its context transforms,
    for the first letter in capitals in lists and menus (uiListOrMenu: titlecase-firstword). babel does not
    carry the context transforms, so that rule is applied here, to every name whose first letter has a
    title case; Turkish and Azerbaijani capitalise a dotted i as İ.
What CLDR lacks is left out, and the document takes our own names from missing_names.py: the whole of
Haitian Creole (ht), Hmong (hmn) and Latin (la), which have no CLDR locale (their fallback is the root
locale, which names no languages), and a few names in Cebuano, Esperanto and Yiddish.

Usage: /usr/bin/python3 make_language_names.py"""
import os
import sys

from babel import Locale, localedata

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from interface_languages import INTERFACE, TRANSLATION, cldr_code  # noqa: E402


def titlecase_first(name, locale):
    if not name or not name[0].islower():
        return name
    # The title case, not the upper case: Georgian has capitals (Mtavruli) but never starts a word with one.
    first = "İ" if name[0] == "i" and locale in ("tr", "az") else name[0].title()
    return first + name[1:]


def cldr_name(code, locale):
    """CLDR's name of translation language `code` in CLDR locale `locale` as a list shows it, or None."""
    if not localedata.exists(locale):
        return None
    where = Locale.parse(locale)
    language, _, script = cldr_code(code).partition("_")
    name = where.languages.get(language)
    if name and script:
        # babel's get_display_name would write empty brackets where a locale lacks the script's name.
        script_name = where.scripts.get(script)
        name = "%s (%s)" % (name, script_name) if script_name else None
    return titlecase_first(name, locale) if name else None


def names_in(interface_code):
    locale = cldr_code(interface_code)
    found = {}
    for code, _ in TRANSLATION:
        name = cldr_name(code, locale)
        if name:
            found[code] = name
    return found


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cldr_names.py")
    lines = ['"""Written by make_language_names.py from the Unicode CLDR data (babel): do not edit."""', "",
             "CLDR_NAMES = {"]
    for code, _ in INTERFACE:
        names = names_in(code)
        if names:
            lines.append("    %r: {" % code)
            lines += ["        %s" % ", ".join("%r: %r" % (c, names[c]) for c in row)
                      + "," for row in chunks([c for c, _ in TRANSLATION if c in names], 6)]
            lines.append("    },")
    lines += ["}", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def chunks(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)]


if __name__ == "__main__":
    main()
