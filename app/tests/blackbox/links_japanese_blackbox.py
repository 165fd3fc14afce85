#!/usr/bin/env python3
"""The real program's copy under a Japanese system (code page 932), a Russian one (1251) and a Western one,
read by the host's office suite as a user there pastes it into a word processor: text whose characters
have "\\", "{" or "}" for their second byte in code page 932 (ソ 表 十 予: 5C, 本 ボ: 7B, マ: 7D), and links
whose texts and targets hold such characters, letters outside the Japanese and Russian code pages (é, è)
and a place in a document (the bookmark 日本), pasted into the source pane as RTF, then all of it selected
and copied with Ctrl+C. The suite reads the clipboard's RTF as the same text, with every link and its
target.

  links_japanese_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import run_script  # noqa: E402
from rtf_copy import paste_and_copy  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
TEXT = "ソフトの表示 本 ボ マ 十 予"
# Each link's text, the target its field names, and the place after "\l" (None for none). The pasted RTF
# names the texts' characters as Unicode: an ASCII text, one of Japanese characters, and one of both (its
# runs of ASCII and of Unicode one link).
LINKS = [("表示マ", "http://example.test/表示/本", None),
         ("link", "http://example.test/café/crème", None),
         ("日本へ", None, "日本"),
         ("café", "http://example.test/page.htm", "日本")]
# The system's code page of each run (the prefix's own for 1252), and the host's locale under which the
# suite reads the copy.
SYSTEMS = [("932", "932", "ja_JP.UTF-8"), ("1251", "1251", "ru_RU.UTF-8"), ("1252", "", "en_US.UTF-8")]
OFFICE_CONVERT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "richtext",
                              "formats", "tests", "office-convert.sh")


def rtf_unicode(text):
    """Text as RTF \\u characters with "?" for fallback, as a word processor writes what its code page
    lacks."""
    return "".join(c if ord(c) < 128 else r"\u%d ?" % ord(c) for c in text)


def rtf_field(text, target, place):
    instruction = "HYPERLINK"
    if target:
        instruction += ' "%s"' % rtf_unicode(target)
    if place:
        instruction += r' \\l "%s"' % rtf_unicode(place)
    return r"{\field{\*\fldinst %s}{\fldrslt %s}}" % (instruction, rtf_unicode(text))


PASTED_RTF = (r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}\pard\plain\f0\fs20 " +
              rtf_unicode(TEXT) + "".join(" " + rtf_field(*link) for link in LINKS) + r"\par}")
COPIED_TEXT = " ".join([TEXT] + [text for text, _, _ in LINKS])
TARGETS = [(target or "") + ("#" + place if place else "") for _, target, place in LINKS]


def office_convert(folder, name, data, target, locale):
    """The file converted by the office suite on the host, under `locale`, as the Windows tests have it
    convert theirs: the converted bytes, or None."""
    job = os.path.join(folder, target.split(":")[0])
    shutil.rmtree(job, ignore_errors=True)
    os.makedirs(os.path.join(job, "in"))
    with open(os.path.join(job, "in", name), "wb") as f:
        f.write(data)
    with open(os.path.join(job, "job"), "w") as f:
        f.write("%s\n\n%s\n" % (target, os.path.join(os.path.abspath(folder), "office_profile")))
    env = dict(os.environ, LANG=locale, LC_ALL=locale)
    subprocess.run(["sh", OFFICE_CONVERT, job], env=env, timeout=300)
    converted = os.path.join(job, "out", os.path.splitext(name)[0] + "." + target.split(":")[0])
    if not os.path.exists(converted):
        return None
    with open(converted, "rb") as f:
        return f.read()


def copy_read_by_the_suite(session, code_page, prefix_code_page, locale):
    check = session.check
    session.env["ZELMO_CODE_PAGE"] = prefix_code_page
    session.start()
    copied = paste_and_copy(session, PASTED_RTF, TEXT)
    session.end_session()
    if not check(copied.startswith(rb"{\rtf1"), "%s: the copy put RTF on the clipboard" % code_page):
        return
    name = "copied-%s.rtf" % code_page
    with open(os.path.join(session.out, name), "wb") as f:
        f.write(copied)

    text = office_convert(session.out, name, copied, "txt:Text (encoded):UTF8", locale)
    if check(text is not None, "%s: the office suite read the copy as text" % code_page):
        lines = [line.strip() for line in text.decode("utf-8", errors="replace").lstrip("\ufeff").splitlines()
                 if line.strip()]
        check(lines == [COPIED_TEXT], "%s: the suite reads the copy's text: %r" % (code_page, lines))
    document = office_convert(session.out, name, copied, "fodt", locale)
    if check(document is not None, "%s: the office suite read the copy as a document" % code_page):
        hrefs = re.findall(r'xlink:href="([^"]*)"', document.decode("utf-8", errors="replace"))
        check(hrefs == TARGETS, "%s: the suite reads every link of the copy, %r: %r" % (code_page, TARGETS, hrefs))


def main(session):
    for system in SYSTEMS:
        copy_read_by_the_suite(session, *system)


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
