#!/usr/bin/env python3
"""TLS peers for the TLS layer's tests, on top of the network core's peer hub (peer_hub.py).

The certificates come from a test CA made here (EC P-256, SAN DNS:localhost and IP:127.0.0.1; "nameonly"
with DNS:localhost alone), and a second CA that no test trusts. Scenarios, each asked for as "<name> <hex of OPTIONS>", OPTIONS being
"key=value;key=value":

  tls        a Python ssl server: version=1.2|1.3|any, cert=server|other, end=echo|notify|abrupt|stall,
             reply=TEXT, records=lines. It reads one line, answers with the reply (or echoes lines for
             end=echo) and ends with a closing alert (notify), a bare close (abrupt), or nothing until the
             test is done. With records=lines each line of the reply is a record of its own, all of them in
             one TCP segment.
  s_server   `openssl s_server -www` with ARGS appended (args=...), serving the server certificate.
  client     a Python ssl client to the test's own server on port=N (checking the test CA and the name
             localhost): sends "hello", reads one line, reports "ok LINE" or "error TEXT" on the control
             connection.
  s_client   the same through `openssl s_client`.

  tls_peers.py certs DIR                   make the certificates only
  tls_peers.py start PORTFILE PIDFILE DIR  make the certificates, then start the hub with these scenarios
  tls_peers.py stop PIDFILE                stop it
"""
import hashlib
import os
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "core",
                                "tests", "peers"))
import peer_hub  # noqa: E402

CERTS = None
# No system-wide OpenSSL configuration may narrow what the test servers speak.
OPENSSL_ENV = dict(os.environ, OPENSSL_CONF="/dev/null")


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, env=OPENSSL_ENV, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)


def make_certs(folder):
    os.makedirs(folder, exist_ok=True)
    done = os.path.join(folder, ".done-3")
    if os.path.exists(done):
        return
    p = lambda name: os.path.join(folder, name)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    for ca, cn in (("ca", "Zelmo Test CA"), ("other-ca", "Untrusted Test CA")):
        openssl("req", "-x509", *ec, "-keyout", p(ca + ".key"), "-out", p(ca + ".pem"), "-days", "3650",
                "-subj", "/CN=" + cn)
    for name, ca, names in (("server", "ca", "DNS:localhost,IP:127.0.0.1"),
                            ("other", "other-ca", "DNS:localhost,IP:127.0.0.1"), ("nameonly", "ca", "DNS:localhost")):
        openssl("req", "-new", *ec, "-keyout", p(name + ".key"), "-out", p(name + ".csr"), "-subj",
                "/CN=localhost", "-addext", "subjectAltName=" + names)
        openssl("x509", "-req", "-in", p(name + ".csr"), "-CA", p(ca + ".pem"), "-CAkey", p(ca + ".key"),
                "-CAcreateserial", "-days", "3650", "-copy_extensions", "copy", "-out", p(name + ".pem"))
    # The server key again, encrypted, for the key-password tests.
    openssl("pkey", "-in", p("server.key"), "-aes256", "-passout", "pass:zelmo-secret", "-out",
            p("server-encrypted.key"))
    # The fingerprints of each certificate's DER form, upper-case hexadecimal, one file per digest.
    for name in ("ca", "server"):
        with open(p(name + ".pem")) as f:
            der = ssl.PEM_cert_to_DER_cert(f.read())
        for digest in ("md5", "sha1", "sha256"):
            with open(p(name + "." + digest), "w") as f:
                f.write(hashlib.new(digest, der).hexdigest().upper())
    with open(done, "w"):
        pass


def options(args):
    text = args[0].decode("ascii") if args else ""
    return dict(item.split("=", 1) for item in text.split(";") if item)


def control_closed(ctl):
    return ctl.fileno() == -1


def wait_for_control(ctl, limit=peer_hub.HOLD):
    deadline = time.time() + limit
    while not control_closed(ctl) and time.time() < deadline:
        time.sleep(0.05)


def report(ctl, line):
    try:
        ctl.sendall(line.encode("utf-8", "replace") + b"\n")
    except OSError:
        pass


def server_context(opts):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    cert = opts.get("cert", "server")
    ctx.load_cert_chain(os.path.join(CERTS, cert + ".pem"), os.path.join(CERTS, cert + ".key"))
    version = opts.get("version", "any")
    if version == "1.2":
        ctx.minimum_version = ctx.maximum_version = ssl.TLSVersion.TLSv1_2
    elif version == "1.3":
        ctx.minimum_version = ctx.maximum_version = ssl.TLSVersion.TLSv1_3
    return ctx


def read_line(conn):
    line = b""
    while not line.endswith(b"\n"):
        part = conn.recv(1)
        if not part:
            break
        line += part
    return line


def scenario_tls(listener, args, ctl, ready):
    opts = options(args)
    listener.listen(1)
    ready.set()
    raw = peer_hub.accept_one(listener)
    raw.settimeout(peer_hub.HOLD)
    conn = None
    try:
        conn = server_context(opts).wrap_socket(raw, server_side=True)
        end = opts.get("end", "notify")
        if end == "echo":
            while True:
                line = read_line(conn)
                if not line:
                    break
                conn.sendall(line)
            return
        read_line(conn)
        reply = opts.get("reply", "").encode("utf-8")
        if opts.get("records") == "lines":
            # Corked, the records leave together and the client's first receive can take them all.
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_CORK, 1)
            for line in reply.splitlines(keepends=True):
                conn.sendall(line)
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_CORK, 0)
        else:
            conn.sendall(reply)
        if end == "notify":
            raw = conn.unwrap()
        elif end == "stall":
            wait_for_control(ctl)
    except (OSError, ssl.SSLError):
        pass  # a client that refuses the handshake ends the scenario
    finally:
        (conn or raw).close()
        raw.close()


def run_bounded(command, ctl, ready, accept_text=None):
    """Runs an openssl command until the test ends; with accept_text, ready is set when it prints that."""
    # A session of its own, so that ending the group ends openssl too and not only its time-out wrapper.
    proc = subprocess.Popen(["timeout", "120", *command], env=OPENSSL_ENV, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        if accept_text:
            deadline = time.time() + peer_hub.HOLD
            while time.time() < deadline:
                line = proc.stdout.readline()
                if not line or accept_text in line:
                    break
        ready.set()
        wait_for_control(ctl)
    finally:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()


def scenario_s_server(listener, args, ctl, ready):
    opts = options(args)
    port = listener.getsockname()[1]
    listener.close()
    cert, key = os.path.join(CERTS, "server.pem"), os.path.join(CERTS, "server.key")
    command = ["openssl", "s_server", "-accept", "127.0.0.1:%d" % port, "-cert", cert, "-key", key,
               "-cert2", cert, "-key2", key, "-www", *opts.get("args", "").split()]
    run_bounded(command, ctl, ready, accept_text=b"ACCEPT")


def scenario_client(listener, args, ctl, ready):
    opts = options(args)
    listener.close()
    ready.set()
    try:
        ctx = ssl.create_default_context(cafile=os.path.join(CERTS, "ca.pem"))
        with socket.create_connection(("127.0.0.1", int(opts["port"])), timeout=peer_hub.HOLD) as raw:
            with ctx.wrap_socket(raw, server_hostname="localhost") as conn:
                conn.sendall(b"hello\n")
                report(ctl, "ok " + read_line(conn).decode("utf-8", "replace").strip())
    except (OSError, ssl.SSLError) as e:
        report(ctl, "error %s" % e)


def scenario_s_client(listener, args, ctl, ready):
    opts = options(args)
    listener.close()
    ready.set()
    command = ["timeout", "60", "openssl", "s_client", "-connect", "127.0.0.1:" + opts["port"],
               "-servername", "localhost", "-verify_hostname", "localhost", "-CAfile",
               os.path.join(CERTS, "ca.pem"), "-verify_return_error", "-quiet"]
    try:
        proc = subprocess.run(command, env=OPENSSL_ENV, input=b"hello\n", capture_output=True,
                              timeout=peer_hub.HOLD)
        lines = proc.stdout.decode("utf-8", "replace").splitlines()
        report(ctl, "ok " + lines[0].strip() if lines else "error " + proc.stderr.decode()[-200:])
    except subprocess.TimeoutExpired:
        report(ctl, "error timeout")


peer_hub.SCENARIOS.update({
    "tls": scenario_tls,
    "s_server": scenario_s_server,
    "client": scenario_client,
    "s_client": scenario_s_client,
})


def main():
    global CERTS
    if sys.argv[1] == "certs":
        make_certs(sys.argv[2])
        return 0
    if sys.argv[1] == "start":
        CERTS = os.path.abspath(sys.argv[4])
        make_certs(CERTS)
    return peer_hub.daemon_main(sys.argv[:4], peer_hub.run)


if __name__ == "__main__":
    sys.exit(main())
