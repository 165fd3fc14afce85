#!/usr/bin/env python3
"""Links through the real program under Wine, as a user moves them: RTF of a paragraph with twelve links,
as a word processor copies it (one target accented, one Cyrillic as \\u characters), pasted into the source
pane with Ctrl+V, then all of it selected with the keyboard and copied with Ctrl+C: the clipboard's RTF
holds twelve HYPERLINK fields with the same targets.

  links_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import re
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import run_script  # noqa: E402
from rtf_copy import paste_and_copy  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
# The targets as the pasted RTF writes them, and as the program's copy must: ten plain ones, then the
# accented and the Cyrillic one, whose characters the copy writes as \u characters with fallbacks.
TARGETS = [("http://example.test/page%d" % n, "http://example.test/page%d" % n) for n in range(1, 11)] + [
    (r"http://example.test/caf\'e9", r"http://example.test/caf\u233 \'e9"),
    (r"http://example.test/\u1087\'3f\u1088\'3f", r"http://example.test/\u1087 ?\u1088 ?"),
]
LINKS_RTF = (r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}}\pard\plain\f0\fs20 Links:" +
             "".join(r' {\field{\*\fldinst HYPERLINK "%s"}{\fldrslt link %d}}' % (pasted, n + 1)
                     for n, (pasted, _) in enumerate(TARGETS)) + r"\par}")


def main(session):
    check = session.check
    session.start()
    copied = paste_and_copy(session, LINKS_RTF, "Links: link 1 link 2").decode("latin-1")
    if not check(copied.startswith(r"{\rtf1"), "the copy put RTF on the clipboard"):
        return
    fields = re.findall(r'\{\\field\{\\\*\\fldinst HYPERLINK "([^"]*)"', copied)
    check(len(fields) == len(TARGETS), "the copy holds %d HYPERLINK fields: %d" % (len(TARGETS), len(fields)))
    for n, (_, written) in enumerate(TARGETS):
        check(any(written in field for field in fields),
              "link %d keeps its target %s: %r" % (n + 1, written, fields))
    session.end_session()


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
