#!/usr/bin/env python3
"""The real program's copy under a Japanese system (code page 932) read by the host's office suite, as a
Japanese user pastes it into a word processor: text whose characters have "\\", "{" or "}" for their second
byte in that code page (ソ 表 十 予: 5C, 本 ボ: 7B, マ: 7D), and a link whose text and target hold such
characters, pasted into the source pane as RTF, then all of it selected and copied with Ctrl+C. The suite
reads the clipboard's RTF as the same text.

  links_japanese_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import run_script  # noqa: E402
from rtf_copy import paste_and_copy  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
TEXT = "ソフトの表示 本 ボ マ 十 予"
LINK_TEXT, TARGET = "表示マ", "http://example.test/表示/本"
OFFICE_CONVERT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "richtext",
                              "formats", "tests", "office-convert.sh")


def rtf_unicode(text):
    """Text as RTF \\u characters with "?" for fallback, as a word processor writes what its code page
    lacks."""
    return "".join(c if ord(c) < 128 else r"\u%d ?" % ord(c) for c in text)


PASTED_RTF = (r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}\pard\plain\f0\fs20 " +
              rtf_unicode(TEXT) + r' {\field{\*\fldinst HYPERLINK "%s"}{\fldrslt %s}}\par}' %
              (rtf_unicode(TARGET), rtf_unicode(LINK_TEXT)))


def office_convert(folder, name, data, target):
    """The file converted by the office suite on the host, under the Japanese locale, as the Windows
    tests have it convert theirs: the converted bytes, or None."""
    job = os.path.join(folder, target.split(":")[0])
    shutil.rmtree(job, ignore_errors=True)
    os.makedirs(os.path.join(job, "in"))
    with open(os.path.join(job, "in", name), "wb") as f:
        f.write(data)
    with open(os.path.join(job, "job"), "w") as f:
        f.write("%s\n\n%s\n" % (target, os.path.join(os.path.abspath(folder), "office_profile")))
    env = dict(os.environ, LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
    subprocess.run(["sh", OFFICE_CONVERT, job], env=env, timeout=300)
    converted = os.path.join(job, "out", os.path.splitext(name)[0] + "." + target.split(":")[0])
    if not os.path.exists(converted):
        return None
    with open(converted, "rb") as f:
        return f.read()


def main(session):
    check = session.check
    session.start()
    copied = paste_and_copy(session, PASTED_RTF, TEXT)
    if not check(copied.startswith(rb"{\rtf1"), "the copy put RTF on the clipboard"):
        return
    session.end_session()

    text = office_convert(session.out, "copied.rtf", copied, "txt:Text (encoded):UTF8")
    if not check(text is not None, "the office suite read the copy as text"):
        return
    lines = [line.strip() for line in text.decode("utf-8", errors="replace").lstrip("\ufeff").splitlines()
             if line.strip()]
    check(lines == [TEXT + " " + LINK_TEXT], "the suite reads the copy's text: %r" % lines)


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main, env={"ZELMO_CODE_PAGE": "932"}))
