#!/usr/bin/env python3
"""The real program's first start as a new user meets it, in the system locales of several countries: with
no settings file, both language lists have a selection (the target language of the locale, or English when
the locale's language is none of the list's) and a translation goes through. A Wine prefix of the test's
own serves every locale: Wine takes the system locale of each program from its environment when it starts,
as a fresh install of that locale would give it, and the program's folder is a new one each time. The prefix
is a copy of the one tools/test.sh made before any test ran (ZELMO_FRESH_WINEPREFIX), or made anew.

  first_start_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder> <wine-prefix.sh>
                          <trust-certificate.exe> <test CA>
"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import ProgramSession  # noqa: E402

# The system locale, the target code the settings file gets, and the target list's English name of it.
LOCALES = [
    ("en_US.UTF-8", "en", "English"),
    ("de_AT.UTF-8", "de", "German"),
    ("pt_BR.UTF-8", "pt", "Portuguese"),
    ("ja_JP.UTF-8", "ja", "Japanese"),
    ("ar_SA.UTF-8", "ar", "Arabic"),
    ("zh_TW.UTF-8", "zh-TW", "Chinese (Traditional)"),
    # Windows names these languages otherwise than the lists do.
    ("he_IL.UTF-8", "iw", "Hebrew"),
    ("nb_NO.UTF-8", "no", "Norwegian"),
    ("fil_PH.UTF-8", "tl", "Filipino"),
]


def first_start(session, code, name):
    check, drive, click, wait = session.check, session.drive, session.click, session.wait
    session.start()
    try:
        settings = session.settings()
        check(settings.get("ToLang") == code, "the settings file's target language is %r: %r" %
              (code, settings.get("ToLang")))
        lists = [drive("pane-text", "TUniComboBox.UnicodeClass", i) for i in (0, 1)]
        check(lists == ["Detect language", name], "both lists have a selection: %r" % lists)
        session.screenshot("first-start-%s.png" % code)

        logged = len(session.requests())
        drive("clipboard-set", "Hello World")
        click(drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, 137, 20))  # the Paste button
        wait(lambda: drive("pane-text", "TRichPaneEdit", 0) == "Hello World", 10)
        click(drive("point", "TUniBitBtn.UnicodeClass", "Translate", 65, 12))
        shown = lambda: drive("pane-text", "TRichPane", 0)
        check(wait(lambda: shown() == "Hallo Welt", 30), "the translation is shown: %r" % shown())
        sent = [dict(r["fields"]) for r in session.requests()[logged:]]
        check([f.get("tl") for f in sent] == [code], "the request asked for %r: %r" % (code, sent))
        session.screenshot("first-start-%s-translated.png" % code)
        check(session.end(), "the program ended with the session")
    finally:
        session.stop()


def main(program_dir, driver, wine_run, out, make_prefix, trust, ca):
    os.makedirs(out, exist_ok=True)
    prefix = os.path.join(out, "prefix")
    env = dict(os.environ, WINEPREFIX=prefix)
    env.pop("ZELMO_CODE_PAGE", None)
    fresh = os.environ.get("ZELMO_FRESH_WINEPREFIX", "")
    if os.path.isdir(fresh):
        # A copy of the prefix the test run made before any test ran in it: seconds, where making one
        # takes a minute.
        shutil.rmtree(prefix, ignore_errors=True)
        subprocess.run(["cp", "-a", fresh, prefix], check=True, timeout=300)
    # Made once more from scratch when it does not come up, as the test run's own prefixes are.
    elif subprocess.run([make_prefix, prefix], env=env, timeout=300).returncode != 0:
        subprocess.run([make_prefix, prefix], env=env, check=True, timeout=300)
    failures = 0
    try:
        subprocess.run([wine_run, trust, ca], env=env, check=True, timeout=120)
        for locale, code, name in LOCALES:
            print("-- %s" % locale, flush=True)
            session = ProgramSession(program_dir, driver, wine_run, os.path.join(out, locale), None,
                                     {"WINEPREFIX": prefix, "LANG": locale, "LC_ALL": locale})
            try:
                first_start(session, code, name)
            except RuntimeError as e:
                session.check(False, "%s: %s" % (locale, e))
            failures += session.summary()
    finally:
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=env, timeout=60)
    if not failures:
        shutil.rmtree(prefix, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:8]))
