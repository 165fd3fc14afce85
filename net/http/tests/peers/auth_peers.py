"""Loopback servers that ask for HTTP authentication, for the HTTP client's tests (started by http_peers.py).

The NTLM server runs the three steps on one kept-alive connection: a request without credentials gets
401 "NTLM", a negotiate message gets 401 with a challenge message as a domain controller sends it (target
name and target information), and an authenticate message whose NT response checks out (version 1, or
version 2 as the system's NTLM package answers) gets 200 with the body "ok NTLM DOMAIN\\USER"; anything
else gets 401 "NTLM" again. Users: "zelmo" with "s3cret", "anna" with "p\u00e4sswort" (the NT hash is over
the UTF-16 form). The challenge belongs to its connection: an authenticate message on another connection
fails.

The Digest server (RFC 2617, MD5, qop "auth,auth-int") takes the user "zelmo" with the password "s3cret"
on every path. A request whose answer checks out gets 200 with the body
"ok METHOD URI nc=NC qop=QOP body=BODY"; any other gets 401 with a fresh challenge. A nonce count that
does not grow for its nonce is refused, as a replay. On the path "/stale", a correct answer is declared
stale (401 with stale=TRUE and a new nonce) unless its nonce came with such a stale challenge, so the
client must answer again under the new nonce, counting from 1.
"""
import base64
import hmac
import ctypes
import ctypes.util
import hashlib
import struct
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


# --- NTLM ------------------------------------------------------------------------------------------------

NTLM_USERS = {"zelmo": "s3cret", "anna": "p\u00e4sswort"}
_crypto = None


def crypto():
    global _crypto
    if _crypto is None:
        _crypto = ctypes.CDLL(ctypes.util.find_library("crypto") or "libcrypto.so.3")
    return _crypto


def des(key7, block):
    k = key7
    key = bytes([k[0], (k[0] << 7 | k[1] >> 1) & 255, (k[1] << 6 | k[2] >> 2) & 255, (k[2] << 5 | k[3] >> 3) & 255,
                 (k[3] << 4 | k[4] >> 4) & 255, (k[4] << 3 | k[5] >> 5) & 255, (k[5] << 2 | k[6] >> 6) & 255,
                 (k[6] << 1) & 255])
    c = crypto()
    kb = (ctypes.c_ubyte * 8)(*key)
    c.DES_set_odd_parity(kb)
    schedule = (ctypes.c_ubyte * 128)()
    c.DES_set_key(kb, schedule)
    out = (ctypes.c_ubyte * 8)()
    c.DES_ecb_encrypt((ctypes.c_ubyte * 8)(*block), out, schedule, 1)
    return bytes(out)


def md4(data):
    out = (ctypes.c_ubyte * 16)()
    crypto().MD4(data, ctypes.c_size_t(len(data)), out)
    return bytes(out)


def nt_response(password, challenge):
    key = md4(password.encode("utf-16le")) + bytes(5)
    return b"".join(des(key[7 * i:7 * i + 7], challenge) for i in range(3))


def nt_proof_v2(password, user, domain, challenge, blob):
    """NTLMv2: the first 16 bytes of the NT response, over the server challenge and the client's blob."""
    key = hmac.new(md4(password.encode("utf-16le")), (user.upper() + domain).encode("utf-16le"), "md5").digest()
    return hmac.new(key, challenge + blob, "md5").digest()


def nt_response_matches(nt, password, user, domain, challenge):
    """Version 1 (24 bytes) or version 2 (a 16-byte proof and the blob it covers)."""
    if len(nt) == 24:
        return nt == nt_response(password, challenge)
    return len(nt) > 16 and nt[:16] == nt_proof_v2(password, user, domain, challenge, nt[16:])


def type2_message(challenge):
    """A challenge as a domain controller sends it: target name "DOM" and target information (NetBIOS
    domain and computer names), so that a client may answer with version 1 or version 2."""
    target = "DOM".encode("utf-16le")
    computer = "PEER".encode("utf-16le")
    info = (struct.pack("<HH", 2, len(target)) + target + struct.pack("<HH", 1, len(computer)) + computer +
            struct.pack("<HH", 0, 0))
    # Unicode, request target, NTLM, always sign, target type domain, target information.
    flags = 0x00000001 | 0x00000004 | 0x00000200 | 0x00008000 | 0x00010000 | 0x00800000
    head = 48
    return (b"NTLMSSP\0" + struct.pack("<IHHII", 2, len(target), len(target), head, flags) + challenge +
            bytes(8) + struct.pack("<HHI", len(info), len(info), head + len(target)) + target + info)


def security_buffer(message, at):
    length, _, offset = struct.unpack_from("<HHI", message, at)
    return message[offset:offset + length]


class NtlmHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, challenge=None):
        data = body.encode("utf-8")
        self.send_response(status)
        if challenge is not None:
            self.send_header("WWW-Authenticate", challenge)
        self.send_header("Connection", "keep-alive")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        header = self.headers.get("Authorization", "")
        message = b""
        if header.startswith("NTLM "):
            try:
                message = base64.b64decode(header[5:], validate=True)
            except ValueError:
                pass
        if message[:8] != b"NTLMSSP\0" or len(message) < 12:
            return self.reply(401, "no credentials", "NTLM")
        kind = struct.unpack_from("<I", message, 8)[0]
        if kind == 1:
            self.ntlm_challenge = os.urandom(8)
            type2 = type2_message(self.ntlm_challenge)
            return self.reply(401, "challenge", "NTLM " + base64.b64encode(type2).decode("ascii"))
        challenge = getattr(self, "ntlm_challenge", None)
        self.ntlm_challenge = None
        if kind != 3 or challenge is None or len(message) < 64:
            return self.reply(401, "out of step", "NTLM")
        nt = security_buffer(message, 20)
        domain = security_buffer(message, 28).decode("utf-16le")
        user = security_buffer(message, 36).decode("utf-16le")
        password = NTLM_USERS.get(user)
        if password is None or not nt_response_matches(nt, password, user, domain, challenge):
            return self.reply(401, "wrong response", "NTLM")
        self.reply(200, "ok NTLM %s\\%s" % (domain, user))


def start_ntlm():
    """Starts the NTLM server in this process: its port."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), NtlmHandler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def start_digest():
    """Starts the Digest server in this process: its port."""
    handler = type("Handler", (DigestHandler,), {"state": DigestState()})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]
