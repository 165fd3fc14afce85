"""Loopback servers that ask for HTTP authentication, for the HTTP client's tests (started by http_peers.py).

The Digest server (RFC 2617, MD5, qop "auth,auth-int") takes the user "zelmo" with the password "s3cret"
on every path. A request whose answer checks out gets 200 with the body
"ok METHOD URI nc=NC qop=QOP body=BODY"; any other gets 401 with a fresh challenge. A nonce count that
does not grow for its nonce is refused, as a replay. On the path "/stale", a correct answer is declared
stale (401 with stale=TRUE and a new nonce) unless its nonce came with such a stale challenge, so the
client must answer again under the new nonce, counting from 1.
"""
import hashlib
import http.server
import os
import re
import threading

DIGEST_USER, DIGEST_PASSWORD, DIGEST_REALM = "zelmo", "s3cret", "zelmo-digest"
PARAM = re.compile(r'\s*([A-Za-z-]+)=("((?:[^"\\]|\\.)*)"|[^,]*)\s*,?')


def md5(text):
    return hashlib.md5(text if isinstance(text, bytes) else text.encode("latin-1")).hexdigest()


def parse_params(text):
    params = {}
    for m in PARAM.finditer(text):
        value = m.group(3) if m.group(3) is not None else m.group(2).strip()
        params[m.group(1).lower()] = re.sub(r"\\(.)", r"\1", value)
    return params


class DigestState:
    def __init__(self):
        self.lock = threading.Lock()
        self.counts = {}  # nonce -> highest nonce count seen
        self.stale = set()  # nonces sent with stale=TRUE

    def new_nonce(self):
        nonce = os.urandom(12).hex()
        with self.lock:
            self.counts[nonce] = 0
        return nonce


class DigestHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    state = None  # a DigestState, set on the server's handler class

    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        data = body.encode("latin-1")
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def challenge(self, why, stale=False):
        nonce = self.state.new_nonce()
        value = 'Digest realm="%s", qop="auth,auth-int", nonce="%s", opaque="0pa9ue", algorithm=MD5' % (
            DIGEST_REALM, nonce)
        if stale:
            value += ", stale=TRUE"
            with self.state.lock:
                self.state.stale.add(nonce)
        self.reply(401, why, [("WWW-Authenticate", value)])

    def check(self, body):
        header = self.headers.get("Authorization", "")
        if not header.startswith("Digest "):
            return self.challenge("no credentials")
        p = parse_params(header[len("Digest "):])
        nonce, qop = p.get("nonce", ""), p.get("qop", "")
        with self.state.lock:
            seen = self.state.counts.get(nonce)
        if seen is None:
            return self.challenge("unknown nonce")
        if p.get("username") != DIGEST_USER or p.get("realm") != DIGEST_REALM or p.get("uri") != self.path:
            return self.challenge("wrong user, realm or uri")
        if p.get("opaque") != "0pa9ue" or p.get("algorithm", "MD5").upper() != "MD5":
            return self.challenge("wrong opaque or algorithm")
        a2 = "%s:%s" % (self.command, p["uri"])
        if qop == "auth-int":
            a2 += ":" + md5(body)
        ha1 = md5("%s:%s:%s" % (DIGEST_USER, DIGEST_REALM, DIGEST_PASSWORD))
        if qop:
            nc = int(p.get("nc", "0"), 16)
            if nc <= seen:
                return self.challenge("replayed nonce count")
            tail = "%s:%s:%s:" % (p.get("nc"), p.get("cnonce", ""), qop)
        else:
            nc, tail = seen + 1, ""
        if p.get("response") != md5("%s:%s:%s%s" % (ha1, nonce, tail, md5(a2))):
            return self.challenge("wrong response")
        with self.state.lock:
            self.state.counts[nonce] = nc
            stale = self.path == "/stale" and nonce not in self.state.stale
        if stale:
            return self.challenge("stale nonce", stale=True)
        self.reply(200, "ok %s %s nc=%s qop=%s body=%s" % (
            self.command, self.path, p.get("nc", "-"), qop or "-", body.decode("latin-1")))

    def do_GET(self):
        self.check(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.check(self.rfile.read(length) if 0 < length < (1 << 20) else b"")


def start_digest():
    """Starts the Digest server in this process: its port."""
    handler = type("Handler", (DigestHandler,), {"state": DigestState()})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]
