#!/usr/bin/python3
"""The interface-language document as the build wrote it: every block's language names are CLDR's (where
CLDR has them), and no block but the English one holds English text.
Usage: language_texts_test.py DOCUMENT   (needs Debian's python3-babel for the CLDR data)"""
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "languages"))
from interface_languages import INTERFACE, TRANSLATION, cldr_code  # noqa: E402
from interface_texts import FAILURE_TEXT_IDS, SERVER_FAILURE_TEXT_IDS  # noqa: E402
from make_language_names import cldr_name  # noqa: E402
from missing_names import MISSING_NAMES  # noqa: E402

DOCUMENT = None
LANGUAGE_CODES = {code for code, _ in TRANSLATION}

# Words that every language writes as English does: the name of the system the program runs on, and of the
# secure connection's protocol.
SHARED_WORDS = {"windows", "tls"}

# Words of the English texts that a language genuinely writes the same way, by language. Reviewed one by
# one: loanwords its own software uses (proxy, port), and its own words that happen to be spelled alike
# (French "source", "service", Afrikaans "open", Dutch "contact", plural adjectives "private").
SAME_AS_ENGLISH = {
    "af": {"open", "private"},
    "sq": {"private"},
    "az": {"port"},
    "bs": {"port"},
    "ca": {"port"},
    "ceb": {"proxy", "port", "server"},
    "cs": {"proxy", "port", "server"},
    "da": {"proxy", "port", "private"},
    "nl": {"contact", "proxy", "server"},
    "et": {"port"},
    "eu": {"proxy"},
    "tl": {"clipboard", "proxy", "port", "password", "server"},
    "fr": {"options", "interface", "proxy", "port", "service", "source"},
    "gl": {"proxy"},
    "de": {"proxy", "port", "private"},
    "hmn": {"proxy", "port"},
    "hu": {"proxy", "port"},
    "id": {"port", "server"},
    "ga": {"port"},
    "it": {"proxy", "password", "server"},
    "jw": {"port", "server"},
    "ms": {"port"},
    "no": {"port", "private"},
    "pl": {"proxy", "port"},
    "pt": {"proxy"},
    "ro": {"proxy", "port", "private"},
    "sk": {"proxy", "port", "server"},
    "es": {"proxy"},
    "sv": {"proxy", "port"},
}

# The English block keeps the program's own English names; CLDR differs in one: it calls Bengali "Bangla".
ENGLISH_NAMES_NOT_CLDR = {"bn"}


def blocks():
    """Interface-language code -> (names by language code, texts by id, "auto" among them)."""
    root = ET.parse(DOCUMENT).getroot()
    found = {}
    for language in root.findall("language"):
        names, texts = {}, {}
        for item in language.findall("item"):
            (names if item.get("id") in LANGUAGE_CODES else texts)[item.get("id")] = item.text
        found[language.get("id")] = (names, texts)
    return found


def words(text):
    return {w.lower() for w in re.findall(r"[^\W\d_]+", text) if len(w) >= 3}


class LanguageNames(unittest.TestCase):
    def test_every_name_is_cldrs_where_cldr_has_one(self):
        for code, (names, _) in blocks().items():
            for lang, _ in TRANSLATION:
                with self.subTest(block=code, language=lang):
                    expected = cldr_name(lang, cldr_code(code))
                    if code == "en" and lang in ENGLISH_NAMES_NOT_CLDR:
                        continue
                    if expected is None:
                        # Ours only where CLDR has none.
                        self.assertEqual(names[lang], MISSING_NAMES[code][lang])
                    else:
                        self.assertEqual(names[lang], expected)

    def test_the_codes_the_program_keeps_reach_cldrs_names(self):
        cases = [
            ("de", "iw", "Hebräisch"), ("de", "jw", "Javanisch"), ("de", "tl", "Filipino"),
            ("de", "no", "Norwegisch"), ("de", "zh-CN", "Chinesisch (Vereinfacht)"),
            ("ja", "zh-TW", "中国語 (繁体字)"), ("fr", "ht", "Créole haïtien"), ("tr", "en", "İngilizce"),
            ("az", "en", "İngilis"), ("ru", "ru", "Русский"), ("iw", "iw", "עברית"), ("no", "no", "Norsk"),
        ]
        all_blocks = blocks()
        for block, lang, name in cases:
            with self.subTest(block=block, language=lang):
                self.assertEqual(all_blocks[block][0][lang], name)

    def test_the_interface_list_names_each_language_as_its_block_does(self):
        root = ET.parse(DOCUMENT).getroot()
        listed = {item.get("id"): item.text for item in root.find("interface").findall("item")}
        all_blocks = blocks()
        for code, english in INTERFACE:
            with self.subTest(language=code):
                self.assertEqual(listed[code], "%s : %s" % (english, all_blocks[code][0][code]))


class InterfaceTexts(unittest.TestCase):
    def test_no_block_but_the_english_one_holds_english(self):
        all_blocks = blocks()
        english = set().union(*(words(t) for t in all_blocks["en"][1].values()))
        for code, (_, texts) in all_blocks.items():
            if code == "en":
                continue
            allowed = SHARED_WORDS | SAME_AS_ENGLISH.get(code, set())
            for key, value in texts.items():
                with self.subTest(block=code, id=key):
                    self.assertFalse(words(value) & english - allowed, value)

    def test_every_exception_is_still_needed(self):
        all_blocks = blocks()
        english = set().union(*(words(t) for t in all_blocks["en"][1].values()))
        for code, allowed in SAME_AS_ENGLISH.items():
            used = set().union(*(words(t) for t in all_blocks[code][1].values())) & english
            with self.subTest(block=code):
                self.assertEqual(allowed - used, set())

    def test_every_block_has_every_text(self):
        """Every text, those of failed requests with the proxy's address or the service's origin in place."""
        all_blocks = blocks()
        ids = set(all_blocks["en"][1])
        self.assertEqual(all_blocks["en"][1]["ChooseLanguage"], "Please choose the source and target languages.")
        self.assertEqual(all_blocks["en"][1]["InvalidPort"], "The proxy port must be a number from 1 to 65535.")
        for code, (_, texts) in all_blocks.items():
            with self.subTest(block=code):
                self.assertEqual(set(texts), ids)
                self.assertTrue(all(t and t.strip() == t for t in texts.values()))
                for key in FAILURE_TEXT_IDS + SERVER_FAILURE_TEXT_IDS:
                    self.assertEqual(texts[key].count("%s"), all_blocks["en"][1][key].count("%s"), key)


if __name__ == "__main__":
    DOCUMENT = sys.argv.pop(1)
    unittest.main()
