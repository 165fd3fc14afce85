#!/usr/bin/env python3
"""Loopback HTTP peers for the HTTP client's tests: a scripted server, nginx, two tinyproxy instances and
squid.

  http_peers.py start PORTFILE PIDFILE WORKDIR [CERTDIR]   start in the background (see peer_hub.py)
  http_peers.py stop PIDFILE                               stop them all

With CERTDIR (the test CA's folder made by the TLS peers) the scripted server and nginx speak HTTPS with
its certificate "server"; a script may name another certificate of the folder with a word "cert=NAME".

PORTFILE receives "name=port" lines: "script" (the control port of the scripted server), "nginx" (serving
WORKDIR/www), "proxy" (tinyproxy), "authproxy" (tinyproxy asking for Basic credentials, user
"zelmo", password "s3cret"), "digestproxy" (squid asking for Digest credentials of the same user),
"digest" and "ntlm" (plain HTTP asking for Digest or NTLM credentials, see auth_peers.py), and "socks"
and "dante" (microsocks and dante's server, SOCKS 5 without authentication, see socks_peers.py).
A server that could not start gets port 0.

The scripted server: a test connects to the control port and sends one line,
"script STEP STEP ...", and receives the port of a fresh listener. Every request that arrives there, on
any of its connections, is read whole (head, then a counted or chunked body) and recorded with the number
of its connection (from 0, in accept order); the next step then answers it. A step is ACTION:HEX or
ACTION:HEX:HEX, the hex being the reply bytes:
  keep    send, then wait for the next request on the same connection
  close   send, then close the connection
  stall   send, then hold the connection silently until the scenario ends
  reset   send, then reset the connection
  repeat  send the first bytes, then the second bytes again and again until the client goes (bounded)
  refuse  answer as soon as the request's head is in, before its body, then read and drop what the
          client goes on sending, up to REFUSE_DRAIN bytes or until it stops, and reset the connection (a
          server turning an upload away); only the head is recorded
A request that arrives with no step left closes its connection unanswered. On the same control connection
the test may then send:
  "log"       answer: a count line, then one "CONN HEX" line per recorded request, in arrival order
  "closed K"  answer "ok" once the server has closed connection K ("timeout" after a bounded wait)
Closing the control connection ends the scenario and all of its connections. Every wait is bounded, and
everything ends by itself after a fixed lifetime.
"""
import os
import shutil
import socket
import ssl
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../core/tests/peers"))
import peer_hub  # noqa: E402
import socks_peers  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import auth_peers  # noqa: E402

LIFETIME = peer_hub.LIFETIME
HOLD = peer_hub.HOLD
HEAD_LIMIT = 1 << 20  # a request head longer than this ends its connection
REPEAT_LIMIT = 64 << 20  # most bytes a "repeat" step sends
REFUSE_DRAIN = 4 << 20  # most bytes of a refused upload read before the reset
PROXY_USER, PROXY_PASSWORD = "zelmo", "s3cret"


# --- the scripted server ---------------------------------------------------------------------------------


class Scenario:
    def __init__(self, steps, tls=None):
        self.steps = steps
        self.tls = tls  # an ssl.SSLContext for HTTPS, or None
        self.lock = threading.Lock()
        self.log = []  # (connection number, raw request bytes)
        self.closed = {}  # connection number -> threading.Event
        self.sockets = []
        self.ended = threading.Event()
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(8)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept_loop, daemon=True).start()

    def accept_loop(self):
        number = 0
        self.listener.settimeout(1.0)
        while not self.ended.is_set():
            try:
                conn, _ = self.listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            with self.lock:
                self.closed[number] = threading.Event()
                self.sockets.append(conn)
            threading.Thread(target=self.serve, args=(conn, number), daemon=True).start()
            number += 1

    def next_step(self):
        with self.lock:
            return self.steps.pop(0) if self.steps else None

    def serve(self, conn, number):
        conn.settimeout(HOLD)
        pending = b""
        try:
            if self.tls:
                conn = self.tls.wrap_socket(conn, server_side=True)
                with self.lock:
                    self.sockets.append(conn)
            while not self.ended.is_set():
                with self.lock:
                    refusing = bool(self.steps) and self.steps[0][0] == "refuse"
                request, pending = read_request(conn, pending, with_body=not refusing)
                if request is None:
                    break
                with self.lock:
                    self.log.append((number, request))
                step = self.next_step()
                if step is None:
                    break
                action, data = step[0], step[1]
                conn.sendall(data)
                if action == "keep":
                    continue
                if action == "stall":
                    self.ended.wait(LIFETIME)
                elif action in ("reset", "refuse"):
                    if action == "refuse":
                        drain(conn, pending, REFUSE_DRAIN)
                    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
                elif action == "repeat":
                    send_repeated(conn, step[2])
                break
        except OSError:
            pass
        finally:
            try:
                conn.close()
            except OSError:
                pass
            self.closed[number].set()

    def wait_closed(self, number):
        deadline = time.time() + HOLD
        while time.time() < deadline:
            with self.lock:
                event = self.closed.get(number)
            if event is not None:
                return event.wait(max(deadline - time.time(), 0))
            time.sleep(0.02)
        return False

    def end(self):
        self.ended.set()
        with self.lock:
            for s in [self.listener] + self.sockets:
                try:
                    s.close()
                except OSError:
                    pass


def read_request(conn, pending, with_body=True):
    """One request (head and, unless told otherwise, body) from the connection: (bytes, what followed), or
    (None, b"") at its end."""
    data = pending
    while b"\r\n\r\n" not in data:
        if len(data) > HEAD_LIMIT:
            return None, b""
        part = conn.recv(65536)
        if not part:
            return None, b""
        data += part
    end = data.index(b"\r\n\r\n") + 4
    head = data[:end]
    if not with_body:
        return head, b""
    fields = {}
    for line in head.split(b"\r\n")[1:]:
        name, sep, value = line.partition(b":")
        if sep:
            fields[name.strip().lower()] = value.strip()
    if b"chunked" in fields.get(b"transfer-encoding", b"").lower():
        body_end = chunked_end(conn, data, end)
        if body_end is None:
            return None, b""
        data, end = body_end
    else:
        length = int(fields.get(b"content-length", b"0") or 0)
        while len(data) < end + length:
            part = conn.recv(65536)
            if not part:
                return None, b""
            data += part
        end += length
    return data[:end], data[end:]


def chunked_end(conn, data, pos):
    """Reads a chunked body that starts at `pos`: (data, end of the body), or None when the peer went."""
    def need(n):
        nonlocal data
        while len(data) < n:
            part = conn.recv(65536)
            if not part:
                return False
            data += part
        return True

    while True:
        while b"\r\n" not in data[pos:]:
            if not need(len(data) + 1):
                return None
        line_end = data.index(b"\r\n", pos)
        size = int(data[pos:line_end].split(b";")[0].strip() or b"0", 16)
        pos = line_end + 2
        if size == 0:
            while True:  # trailer lines up to the empty one
                while b"\r\n" not in data[pos:]:
                    if not need(len(data) + 1):
                        return None
                line_end = data.index(b"\r\n", pos)
                empty = line_end == pos
                pos = line_end + 2
                if empty:
                    return data, pos
        if not need(pos + size + 2):
            return None
        pos += size + 2


def drain(conn, pending, limit):
    """Reads and drops what the peer sends, up to `limit` bytes or until it is quiet for half a second."""
    received = len(pending)
    conn.settimeout(0.5)
    try:
        while received < limit:
            part = conn.recv(min(65536, limit - received))
            if not part:
                return
            received += len(part)
    except OSError:
        pass


def send_repeated(conn, data):
    sent = 0
    deadline = time.time() + HOLD
    try:
        while sent < REPEAT_LIMIT and time.time() < deadline:
            conn.sendall(data)
            sent += len(data)
    except OSError:
        pass


def parse_steps(words):
    steps = []
    for word in words:
        parts = word.split(":")
        action = parts[0]
        if action not in ("keep", "close", "stall", "reset", "repeat", "refuse"):
            raise ValueError("unknown action " + action)
        data = [bytes.fromhex(p) for p in parts[1:]] or [b""]
        if action == "repeat" and (len(data) < 2 or not data[1]):
            raise ValueError("repeat needs bytes to repeat")
        steps.append((action,) + tuple(data))
    return steps


class LineReader:
    """Lines of a control connection; a script line may carry megabytes of reply bytes."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""

    def read_line(self):
        while b"\n" not in self.buffer:
            part = self.sock.recv(1 << 20)
            if not part:
                return None
            self.buffer += part
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line.decode("ascii").strip()


def tls_context(certs, name):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(certs, name + ".pem"), os.path.join(certs, name + ".key"))
    return ctx


def serve_control(ctl, certs):
    ctl.settimeout(LIFETIME)
    lines = LineReader(ctl)
    scenario = None
    try:
        words = (lines.read_line() or "").split()
        if not words or words[0] != "script":
            return
        cert = "server"
        for word in [w for w in words[1:] if w.startswith("cert=")]:
            cert = word[len("cert="):]
            words.remove(word)
        scenario = Scenario(parse_steps(words[1:]), tls_context(certs, cert) if certs else None)
        ctl.sendall(b"%d\n" % scenario.port)
        while True:
            line = lines.read_line()
            if line is None:
                break
            words = line.split()
            if words == ["log"]:
                with scenario.lock:
                    entries = list(scenario.log)
                out = ["%d" % len(entries)] + ["%d %s" % (n, r.hex()) for n, r in entries]
                ctl.sendall(("\n".join(out) + "\n").encode("ascii"))
            elif len(words) == 2 and words[0] == "closed":
                ctl.sendall(b"ok\n" if scenario.wait_closed(int(words[1])) else b"timeout\n")
            else:
                ctl.sendall(b"?\n")
    except Exception as e:  # a broken request ends only its own scenario
        sys.stderr.write("http peers: %r\n" % (e,))
    finally:
        if scenario:
            scenario.end()
        ctl.close()


# --- nginx and tinyproxy ---------------------------------------------------------------------------------


def nginx_command(workdir, certs):
    www = os.path.join(workdir, "www")
    temp = os.path.join(workdir, "nginx-temp")
    os.makedirs(www, exist_ok=True)
    os.makedirs(temp, exist_ok=True)
    # A 10 KB body of known bytes, and a small text.
    with open(os.path.join(www, "10k.bin"), "wb") as f:
        f.write(bytes(i % 251 for i in range(10240)))
    with open(os.path.join(www, "hello.txt"), "wb") as f:
        f.write(b"hello from nginx\n")
    user = "user root root;\n" if os.geteuid() == 0 else ""
    tls = ""
    if certs:
        tls = " ssl;\n    ssl_certificate %s;\n    ssl_certificate_key %s" % (
            os.path.join(certs, "server.pem"), os.path.join(certs, "server.key"))

    def make(port):
        conf = os.path.join(workdir, "nginx.conf")
        with open(conf, "w") as f:
            f.write(
                "daemon off;\nmaster_process off;\nworker_processes 1;\n%s"
                "pid %s/nginx.pid;\nerror_log %s/nginx-error.log warn;\n"
                "events { worker_connections 128; }\n"
                "http {\n  access_log off;\n  default_type application/octet-stream;\n"
                "  keepalive_requests 100000;\n  keepalive_timeout 60;\n"
                "  client_body_temp_path %s/body;\n  proxy_temp_path %s/proxy;\n"
                "  fastcgi_temp_path %s/fastcgi;\n  uwsgi_temp_path %s/uwsgi;\n  scgi_temp_path %s/scgi;\n"
                "  server {\n    listen 127.0.0.1:%d%s;\n    root %s;\n"
                "    location = /form { return 200 \"posted\\n\"; }\n"
                "    location = /forbidden { return 403; }\n"
                "    location = /moved { return 302 /hello.txt; }\n  }\n}\n"
                % (user, workdir, workdir, temp, temp, temp, temp, temp, port, tls, www))
        return ["nginx", "-e", os.path.join(workdir, "nginx-error.log"), "-p", workdir, "-c", conf]

    return make


def tinyproxy_command(workdir, name, auth):
    def make(port):
        conf = os.path.join(workdir, name + ".conf")
        with open(conf, "w") as f:
            f.write("Port %d\nListen 127.0.0.1\nTimeout 30\nMaxClients 32\nLogLevel Error\n"
                    "LogFile \"%s/%s.log\"\nPidFile \"%s/%s.pid\"\n" % (port, workdir, name, workdir, name))
            if auth:
                f.write("BasicAuth %s %s\n" % (PROXY_USER, PROXY_PASSWORD))
        return ["tinyproxy", "-d", "-c", conf]

    return make


def squid_command(folder):
    """squid asking for Digest proxy credentials (PROXY_USER, PROXY_PASSWORD), caching nothing, with its
    files in `folder`. Run as root, squid drops to the "proxy" user, so the folder (from
    peer_hub.folder_for_every_user) and the password file are open to every user."""
    passwords = os.path.join(folder, "passwd")
    with open(passwords, "w") as f:
        f.write("%s:%s\n" % (PROXY_USER, PROXY_PASSWORD))
    os.chmod(passwords, 0o644)
    helper = "/usr/lib/squid/digest_file_auth"

    def make(port):
        if not os.path.exists(helper):
            return None
        conf = os.path.join(folder, "squid.conf")
        with open(conf, "w") as f:
            f.write("http_port 127.0.0.1:%d\npid_filename none\ncache_log %s/cache.log\naccess_log none\n"
                    "cache deny all\ncache_mem 8 MB\nshutdown_lifetime 0 seconds\n"
                    "auth_param digest program %s %s\nauth_param digest children 2 startup=1\n"
                    "auth_param digest realm zelmo-proxy\n"
                    "acl authenticated proxy_auth REQUIRED\nhttp_access allow authenticated\n"
                    "http_access deny all\n" % (port, folder, helper, passwords))
            if os.geteuid() == 0:
                f.write("cache_effective_user proxy\n")
        return [shutil.which("squid") or "/usr/sbin/squid", "-N", "-f", conf]

    return make


# --- the daemon ------------------------------------------------------------------------------------------


def run(portfile, workdir, certs=None):
    workdir = os.path.abspath(workdir)
    certs = os.path.abspath(certs) if certs else None
    os.makedirs(workdir, exist_ok=True)
    children = []
    stop = peer_hub.stop_children_on_term(children)
    squid = peer_hub.folder_for_every_user("squid")
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    ports = {
        "script": server.getsockname()[1],
        "nginx": peer_hub.start_server("nginx", nginx_command(workdir, certs), children),
        "proxy": peer_hub.start_server("tinyproxy", tinyproxy_command(workdir, "proxy", False), children),
        "authproxy": peer_hub.start_server("tinyproxy", tinyproxy_command(workdir, "authproxy", True), children),
        "digestproxy": peer_hub.start_server("squid", squid_command(squid), children,
                                             log_file=os.path.join(squid, "cache.log")),
        "digest": auth_peers.start_digest(),
        "ntlm": auth_peers.start_ntlm(),
        "socks": peer_hub.start_server("microsocks", socks_peers.microsocks_command(False), children),
        "dante": peer_hub.start_server("danted", socks_peers.dante_command(workdir), children),
    }
    tmp = portfile + ".tmp"
    with open(tmp, "w") as f:
        f.write("".join("%s=%d\n" % item for item in ports.items()))
    os.replace(tmp, portfile)
    deadline = time.time() + LIFETIME
    while time.time() < deadline:
        server.settimeout(max(deadline - time.time(), 0.1))
        try:
            ctl, _ = server.accept()
        except socket.timeout:
            break
        threading.Thread(target=serve_control, args=(ctl, certs), daemon=True).start()
    stop()


if __name__ == "__main__":
    sys.exit(peer_hub.daemon_main(sys.argv, run))
