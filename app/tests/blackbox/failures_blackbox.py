#!/usr/bin/env python3
"""The real program under Wine when a translation fails, as a user meets it: the result pane says what
failed in one line and the window stays usable. The service answers with an error status (500, 429), with
something that is no reply (the one case shown as a parse failure) or with the status the program maps to
its own text (403); the service cannot be reached (nothing listens at its port), or the proxy cannot (its
port is wrong: the line names the proxy); a proxy that asks for credentials (tinyproxy) refuses none and a
wrong password, and lets the right one through; a server of TLS 1.1 alone (openssl s_server) refuses the
program's TLS version; its certificate has expired or comes from an authority nobody trusts, said in words
first, in English and in German, the library's detail after them. Each of the
certificate and server cases starts the program again with the stand-in's port of that case as its
service. Screenshots of each line go to the output folder.

  failures_blackbox.py <program folder> <driver.exe> <wine-run.sh> <output folder>
"""
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
from program_session import WM_CLOSE, run_script  # noqa: E402

SETTINGS = "[General]\nFromLang=auto\nToLang=de\nDisplayLanguageCode=en\n"
REFUSED = "Socket Error # 10061: Connection refused."
EXPIRED = "The server's certificate has expired. ("
PROXY_REFUSED = "The proxy server 127.0.0.1:%s did not accept the user name and password. (%s)"
OLD_TLS = "The translation service does not accept TLS 1.2 or later. ("
UNTRUSTED = "The server's certificate is not trusted. ("


def main(session):
    check, drive, click, wait = session.check, session.drive, session.click, session.wait

    def result_line():
        return drive("pane-text", "TRichPane", 0)

    def translate(text):
        """Translates `text` (pasted with the source pane's Paste button): the line the result pane shows
        once Translate is enabled again, or None."""
        drive("clipboard-set", text)
        click(drive("parent-point", "TUniComboBox.UnicodeClass", 0, 160, 137, 20))
        if not wait(lambda: drive("pane-text", "TRichPaneEdit", 0) == text, 10):
            check(False, "the source pane holds %r" % text)
            return None
        click(drive("point", "TUniBitBtn.UnicodeClass", "*", 65, 12))
        time.sleep(0.5)
        idle = lambda: drive("enabled", "TUniBitBtn.UnicodeClass", "*").strip() == "1"
        if not check(wait(idle, 40), "Translate is enabled again after %r" % text):
            return None
        return result_line()

    def expect(name, text, wanted, whole=True):
        """The line is `wanted`, or holds each of the texts `wanted` in that order (the first at its start)."""
        line = translate(text)
        parts = [] if whole else [line.find(w) if line is not None else -1 for w in wanted]
        shown = line is not None and (line == wanted if whole else parts[0] == 0 and parts == sorted(parts)
                                      and -1 not in parts)
        check(shown, "%s: the result pane shows %r" % (name, line))
        check(line is not None and "\r" not in line and "\n" not in line, "%s: in one line" % name)
        session.screenshot("failure-%s.png" % name)

    def restart(port):
        session.end()
        session.env["ZELMO_TRANSLATOR_SERVICE_ORIGIN"] = session.origin(port)
        session.start()

    session.start()
    # The service answers, but not with a translation.
    expect("http-500", "fail",
           "The translation service could not handle the request. (HTTP/1.1 500 Internal Server Error)")
    expect("http-429", "busy", "HTTP/1.1 429 Too Many Requests")
    expect("no-reply", "garbage", "ERROR: Failed to parse translation results.")
    expect("http-403", "refuse", "Translate Engine disabled, Please try again later.")
    expect("translated", "Hello World", "Hallo Welt")

    def through_proxy(port, credentials=""):
        """The proxy at the stand-in's port `port` (with the settings lines `credentials`), from the settings
        file the window reads when it shows again."""
        with open(session.ini, "w", newline="\r\n") as f:
            f.write(SETTINGS + "[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=%s\n%s"
                    % (session.ports[port], credentials))
        drive("post", WM_CLOSE, 0)
        check(wait(lambda: drive("visible").strip() == "0", 10), "the close box hid the window")
        drive("tray-click")
        check(wait(lambda: drive("visible").strip() == "1", 10), "a tray click showed the window")
        time.sleep(0.5)

    # A proxy port where nothing listens.
    through_proxy("closed")
    expect("wrong-proxy-port", "Hello World",
           "The proxy server 127.0.0.1:%s could not be reached. (%s)" % (session.ports["closed"], REFUSED))
    # A proxy that asks for credentials: none, a wrong password, then the right one.
    through_proxy("authproxy")
    expect("proxy-credentials-none", "Hello World",
           PROXY_REFUSED % (session.ports["authproxy"], "HTTP/1.0 407 Proxy Authentication Required"))
    # tinyproxy answers a wrong password with 401, where other proxies challenge again with 407.
    through_proxy("authproxy", "UserName=zelmo\nPassword=wrong\n")
    expect("proxy-credentials-wrong", "Hello World",
           PROXY_REFUSED % (session.ports["authproxy"], "HTTP/1.0 401 Unauthorized"))
    # The corrected password goes out, not the refused one again.
    through_proxy("authproxy", "UserName=zelmo\nPassword=s3cret\n")
    expect("proxy-credentials-right", "Hello World", "Hallo Welt")
    with open(session.ini, "w", newline="\r\n") as f:
        f.write(SETTINGS)

    # The service cannot be reached, or its certificate is refused.
    restart("closed")
    expect("server-down", "Hello World",
           "The translation service at %s could not be reached. (%s)" % (session.origin("closed"), REFUSED))
    restart("expired")
    expect("expired-certificate", "Hello World", [EXPIRED, "certificate verify failed: certificate has expired)"],
           whole=False)
    restart("oldtls")
    expect("old-tls-version", "Hello World", [OLD_TLS, "tlsv1 alert protocol version)"], whole=False)
    restart("untrusted")
    expect("untrusted-authority", "Hello World",
           [UNTRUSTED, "certificate verify failed: unable to get local issuer certificate)"], whole=False)
    # Usable still: the pane and the button answer after the failure.
    expect("after-failures", "Hello World", [UNTRUSTED], whole=False)
    # In the interface language, where its block has the words.
    with open(session.ini, "w", newline="\r\n") as f:
        f.write(SETTINGS.replace("DisplayLanguageCode=en", "DisplayLanguageCode=de"))
    restart("expired")
    expect("expired-certificate-de", "Hello World",
           ["Das Zertifikat des Servers ist abgelaufen. (", "certificate has expired)"], whole=False)
    check(session.end(), "the program ended with the session")


if __name__ == "__main__":
    sys.exit(run_script(SETTINGS, main))
