#!/usr/bin/env python3
"""A local HTTPS stand-in of the translation service for the program's tests, and a tinyproxy before it.

  service_standin.py start PORTFILE PIDFILE WORKDIR CERTDIR   start in the background (see peer_hub.py)
  service_standin.py stop PIDFILE                             stop it

The test run's lanes (tools/wine-lane.sh, ZELMO_TEST_LANES of them) each get a stand-in of their own, so
that a test reads the log of its own requests: lane 0's in WORKDIR, lane K's in WORKDIR/laneK, each with
the files below. PORTFILE (lane 0's) is written when every lane's stand-in listens.
PORTFILE receives "service=PORT" and "proxy=PORT" lines, and the ports of the failures a user meets
before the service can answer: "expired" (the same service with a certificate of the test CA that has
expired), "untrusted" (with the certificate "other" of the CA that no test trusts), "closed" (a port
that refuses every connection), "authproxy" (a tinyproxy asking for Basic credentials, user "zelmo",
password "s3cret") and "oldtls" (openssl s_server speaking TLS 1.1 and nothing later). The service speaks HTTP/1.1 over TLS with the
test CA's certificate "server" (CERTDIR, made by the TLS peers), answers GET and POST of
/translate_a/single, and appends one JSON line per request to WORKDIR/requests.log: method, path, the
query or form fields (decoded), the headers in their order, and through which connection number it came.
Once it has answered, it appends to WORKDIR/timings.log one JSON line with the host's wall-clock seconds
when the request was in ("received") and when its reply had been handed to the connection ("replied"),
which the program's benchmark reads.
What it answers depends on the text q:
  "Hello World"   the reply of two segments, "Hallo" and " Welt"
  "refuse"        403 Forbidden
  "fail"          500 Internal Server Error
  "busy"          429 Too Many Requests
  "garbage"       200 with an HTML page instead of a reply
  "close"         the connection closes without a reply
  "stall"         nothing, until the client goes (bounded)
  "slow"          the "echo" reply after two seconds
  anything else   one segment holding the text itself ("echo")
"""
import http.server
import json
import os
import signal
import socket
import ssl
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../net/core/tests/peers"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../net/http/tests/peers"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../net/tls/tests/peers"))
import peer_hub  # noqa: E402
import http_peers  # noqa: E402
import tls_peers  # noqa: E402

STALL = 60  # longest a stalled request holds its connection


class Record:
    """What a lane's servers log (its requests, its timings) and their count of connections."""

    def __init__(self, workdir):
        self.requests = os.path.join(workdir, "requests.log")
        self.timings = os.path.join(workdir, "timings.log")
        for path in (self.requests, self.timings):
            open(path, "w").close()
        self.lock = threading.Lock()
        self.connections = 0

    def next_connection(self):
        with self.lock:
            self.connections += 1
            return self.connections - 1

    def append(self, path, entry):
        with self.lock:
            with open(path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")


def reply_of(segments):
    return json.dumps([[[s, "source", None, None, 10] for s in segments], None, "en"],
                      ensure_ascii=False).encode("utf-8")


class Service(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the body go out in two writes: with Nagle's algorithm the body would wait for the
    # client's delayed acknowledgement of the headers, some 40 ms that the "replied" time does not show.
    disable_nagle_algorithm = True

    def setup(self):
        super().setup()
        self.number = self.server.record.next_connection()

    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        self.serve(url.path, urllib.parse.parse_qsl(url.query, keep_blank_values=True), b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        url = urllib.parse.urlsplit(self.path)
        self.serve(url.path, urllib.parse.parse_qsl(body.decode("ascii"), keep_blank_values=True), body)

    def serve(self, path, fields, body):
        received = time.time()
        self.respond(path, fields, body)
        replied = time.time()
        self.server.record.append(self.server.record.timings,
                                  {"connection": self.number, "received": received, "replied": replied})

    def respond(self, path, fields, body):
        entry = {"method": self.command, "path": path, "target": self.path, "fields": fields,
                 "headers": list(self.headers.items()), "body": body.decode("ascii", "replace"),
                 "connection": self.number}
        self.server.record.append(self.server.record.requests, entry)
        q = dict(fields).get("q", "")
        if path != "/translate_a/single":
            return self.answer(404, b"not here")
        if q == "refuse":
            return self.answer(403, b"<html>Forbidden</html>")
        if q == "fail":
            return self.answer(500, b"<html>Internal Server Error</html>")
        if q == "busy":
            return self.answer(429, b"<html>Too Many Requests</html>")
        if q == "garbage":
            return self.answer(200, b"<html>Not a reply</html>")
        if q == "close":
            self.close_connection = True
            self.connection.close()
            return
        if q == "stall":
            self.connection.settimeout(STALL)
            try:
                self.connection.recv(1)  # until the client goes
            except OSError:
                pass
            self.close_connection = True
            return
        if q == "slow":
            time.sleep(2)
        if q == "Hello World":
            return self.answer(200, reply_of(["Hallo", " Welt"]))
        return self.answer(200, reply_of([q]))

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()


def https_server(cert, key, record):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
    server.daemon_threads = True
    server.record = record
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    return server


def expired_certificate(workdir, certs):
    """A certificate for 127.0.0.1 from the test CA whose validity ended yesterday: its path and key's."""
    p = lambda name: os.path.join(workdir, name)
    tls_peers.openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                      "-keyout", p("expired.key"), "-out", p("expired.csr"), "-subj", "/CN=localhost",
                      "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1")
    tls_peers.openssl("x509", "-req", "-in", p("expired.csr"), "-CA", os.path.join(certs, "ca.pem"),
                      "-CAkey", os.path.join(certs, "ca.key"), "-CAserial", p("expired.srl"),
                      "-CAcreateserial", "-days", "-1", "-copy_extensions", "copy", "-out", p("expired.pem"))
    return p("expired.pem"), p("expired.key")


def old_tls_command(certs):
    """openssl s_server offering TLS 1.1 alone (its ciphers allowed at security level 0, so that it gets as
    far as the client's hello): a client that asks for TLS 1.2 or later is refused with its alert."""
    def make(port):
        return ["openssl", "s_server", "-accept", "127.0.0.1:%d" % port, "-cert", os.path.join(certs, "server.pem"),
                "-key", os.path.join(certs, "server.key"), "-www", "-tls1_1", "-cipher", "DEFAULT@SECLEVEL=0"]

    return make


def serve_lane(workdir, certs, expired_cert, shared, bound):
    """One lane's servers, serving on threads of their own, beside the servers every lane shares (`shared`:
    the proxies, the server of an old TLS version): their ports. The lane's "closed" port stays bound in
    `bound`."""
    os.makedirs(workdir, exist_ok=True)
    record = Record(workdir)
    cert = lambda name: (os.path.join(certs, name + ".pem"), os.path.join(certs, name + ".key"))
    server = https_server(*cert("server"), record)
    expired = https_server(*expired_cert, record)
    untrusted = https_server(*cert("other"), record)
    # Bound but not listening: the system refuses connections to it, and no other server takes the port.
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    bound.append(closed)
    for each in (server, expired, untrusted):
        threading.Thread(target=each.serve_forever, daemon=True).start()
    return dict({
        "service": server.server_address[1],
        "expired": expired.server_address[1],
        "untrusted": untrusted.server_address[1],
        "closed": closed.getsockname()[1],
    }, **shared)


def write_ports(portfile, ports):
    tmp = portfile + ".tmp"
    with open(tmp, "w") as f:
        f.write("".join("%s=%d\n" % item for item in ports.items()))
    os.replace(tmp, portfile)


def run(portfile, workdir, certs):
    workdir = os.path.abspath(workdir)
    os.makedirs(workdir, exist_ok=True)
    children, bound = [], []
    stop = peer_hub.stop_children_on_term(children)
    expired_cert = expired_certificate(workdir, certs)
    # One tinyproxy serves every lane, and one that asks for credentials: they only pass requests on, to
    # the service their client names. One server of an old TLS version, which only refuses, serves them too.
    shared = {
        "proxy": peer_hub.start_server("tinyproxy", http_peers.tinyproxy_command(workdir, "proxy", False), children),
        "authproxy": peer_hub.start_server("tinyproxy", http_peers.tinyproxy_command(workdir, "authproxy", True),
                                           children),
        "oldtls": peer_hub.start_server("openssl", old_tls_command(certs), children),
    }
    lanes = int(os.environ.get("ZELMO_TEST_LANES", "1"))
    for lane in range(lanes - 1, -1, -1):  # lane 0's ports file last: it says that every lane is ready
        folder = os.path.join(workdir, "lane%d" % lane) if lane else workdir
        ports = serve_lane(folder, certs, expired_cert, shared, bound)
        write_ports(os.path.join(folder, "ports") if lane else portfile, ports)
    threading.Timer(peer_hub.LIFETIME, stop).start()
    signal.pause()  # until the stop


if __name__ == "__main__":
    sys.exit(peer_hub.daemon_main(sys.argv, run))
