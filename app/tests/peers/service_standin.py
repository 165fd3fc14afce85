#!/usr/bin/env python3
"""A local HTTPS stand-in of the translation service for the program's tests, and a tinyproxy before it.

  service_standin.py start PORTFILE PIDFILE WORKDIR CERTDIR   start in the background (see peer_hub.py)
  service_standin.py stop PIDFILE                             stop it

PORTFILE receives "service=PORT" and "proxy=PORT" lines, and the ports of the failures a user meets
before the service can answer: "expired" (the same service with a certificate of the test CA that has
expired), "untrusted" (with the certificate "other" of the CA that no test trusts) and "closed" (a port
that refuses every connection). The service speaks HTTP/1.1 over TLS with the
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


def reply_of(segments):
    return json.dumps([[[s, "source", None, None, 10] for s in segments], None, "en"],
                      ensure_ascii=False).encode("utf-8")


class Service(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the body go out in two writes: with Nagle's algorithm the body would wait for the
    # client's delayed acknowledgement of the headers, some 40 ms that the "replied" time does not show.
    disable_nagle_algorithm = True
    log_path = None
    timings_path = None
    log_lock = threading.Lock()
    connections = 0

    def setup(self):
        super().setup()
        with Service.log_lock:
            self.number = Service.connections
            Service.connections += 1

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
        with Service.log_lock:
            with open(Service.timings_path, "a") as f:
                f.write(json.dumps({"connection": self.number, "received": received, "replied": replied}) + "\n")

    def respond(self, path, fields, body):
        entry = {"method": self.command, "path": path, "target": self.path, "fields": fields,
                 "headers": list(self.headers.items()), "body": body.decode("ascii", "replace"),
                 "connection": self.number}
        with Service.log_lock:
            with open(Service.log_path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")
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


def https_server(cert, key):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
    server.daemon_threads = True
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


def run(portfile, workdir, certs):
    workdir = os.path.abspath(workdir)
    os.makedirs(workdir, exist_ok=True)
    Service.log_path = os.path.join(workdir, "requests.log")
    Service.timings_path = os.path.join(workdir, "timings.log")
    for path in (Service.log_path, Service.timings_path):
        open(path, "w").close()
    children = []
    stop = peer_hub.stop_children_on_term(children)
    cert = lambda name: (os.path.join(certs, name + ".pem"), os.path.join(certs, name + ".key"))
    server = https_server(*cert("server"))
    expired = https_server(*expired_certificate(workdir, certs))
    untrusted = https_server(*cert("other"))
    # Bound but not listening: the system refuses connections to it, and no other server takes the port.
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    ports = {
        "service": server.server_address[1],
        "proxy": peer_hub.start_server("tinyproxy", http_peers.tinyproxy_command(workdir, "proxy", False),
                                       children),
        "expired": expired.server_address[1],
        "untrusted": untrusted.server_address[1],
        "closed": closed.getsockname()[1],
    }
    for other in (expired, untrusted):
        threading.Thread(target=other.serve_forever, daemon=True).start()
    tmp = portfile + ".tmp"
    with open(tmp, "w") as f:
        f.write("".join("%s=%d\n" % item for item in ports.items()))
    os.replace(tmp, portfile)
    threading.Timer(peer_hub.LIFETIME, stop).start()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(peer_hub.daemon_main(sys.argv, run))
