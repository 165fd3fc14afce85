#!/usr/bin/env python3
"""Loopback peers for the network core's tests.

The hub listens on 127.0.0.1 for control connections. A test sends one line, "<scenario> [hex ...]", and
the hub answers with the port of a fresh listener that plays that scenario for one connection; the
scenario's sockets go when the control connection closes. A scenario's name with "6" appended ("echo6")
plays it on the IPv6 loopback. Every wait is bounded, and the hub ends by itself after a fixed lifetime.

  peer_hub.py start PORTFILE PIDFILE   start in the background; PORTFILE receives the control port
  peer_hub.py stop PIDFILE             stop a hub started that way
"""
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

# How long a peer started for a test run serves before it stops by itself, should the run's stop step
# never come: longer than the longest run (CI allows 90 minutes), since a fixture's peers serve every test
# that needs them from the first to the last. At 15 minutes the service's stand-in went away in the middle
# of a 2-core run.
LIFETIME = 2 * 60 * 60  # seconds
# How long a start waits for its peers to be ready: several servers, each with three tries of 5 s.
START_LIMIT = 180  # seconds
HOLD = 20  # longest a scenario waits for its peer

# Scenarios that other test suites add (see net/tls/tests/peers/tls_peers.py): name -> function of the
# listener, the decoded arguments and the control connection, run on a thread of its own. Such a function
# may use the listener itself or close it and serve the port another way; it may also write result lines
# to the control connection after the port line. One that serves on another port sets `ready.port` before
# `ready.set()`.
SCENARIOS = {}


def drain_until_closed(conn, limit=HOLD):
    conn.settimeout(limit)
    try:
        while conn.recv(65536):
            pass
    except OSError:
        pass


def accept_one(listener):
    listener.settimeout(HOLD)
    conn, _ = listener.accept()
    return conn


def scenario_send(listener, chunks, hold, reset=False):
    conn = accept_one(listener)
    try:
        for i, chunk in enumerate(chunks):
            if i:
                time.sleep(0.15)
            conn.sendall(chunk)
        if reset:
            time.sleep(0.2)
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
            return
        if not hold:
            conn.shutdown(socket.SHUT_WR)
        drain_until_closed(conn)
    finally:
        conn.close()


def scenario_echo(listener):
    conn = accept_one(listener)
    conn.settimeout(HOLD)
    try:
        while True:
            data = conn.recv(65536)
            if not data:
                break
            conn.sendall(data)
    except OSError:
        pass
    finally:
        conn.close()


def scenario_flood(listener, total):
    conn = accept_one(listener)
    conn.settimeout(HOLD)
    block = b"a" * 65536
    sent = 0
    try:
        while sent < total:
            conn.sendall(block)
            sent += len(block)
    except OSError:
        pass
    finally:
        conn.close()


# --- servers of the system that the peer scripts start -------------------------------------------------


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def die_with_parent():
    # The servers go when this script goes, however it ends.
    try:
        ctypes.CDLL("libc.so.6").prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    except OSError:
        pass


def wait_listening(port, process, seconds=5.0):
    deadline = time.time() + seconds
    while time.time() < deadline and process.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
            return True
        except OSError:
            time.sleep(0.05)
    return False


# Folders made by folder_for_every_user, removed when the peers stop.
OPEN_FOLDERS = []


def folder_for_every_user(name):
    """A folder of its own under the system's temporary folder, for a server that drops to a user of its
    own: the work folder lies inside the clone, whose parent may be private (mode 700, as a home folder
    or `mktemp -d` makes it), where that user could not reach its files."""
    folder = tempfile.mkdtemp(prefix="zelmo-%s-" % name)
    os.chmod(folder, 0o777)  # the server's user writes its log here
    OPEN_FOLDERS.append(folder)
    return folder


def tail(path, lines=15):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


def start_server(name, make_command, children, log_file=None):
    """Starts a server on a free port (three tries): its port, or 0 when it could not start. A server that
    does not start is reported on standard error with what it wrote (its output, and `log_file` where it
    logs elsewhere), which the peers' start command passes on as its failure."""
    output = tempfile.NamedTemporaryFile(prefix="zelmo-%s-" % name, suffix=".out", delete=False)
    output.close()
    try:
        for _ in range(3):
            port = free_port()
            command = make_command(port)
            if command is None or shutil.which(command[0]) is None:
                sys.stderr.write("peers: %s is not installed\n" % name)
                return 0
            with open(output.name, "wb") as log:
                process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                           preexec_fn=die_with_parent)
            if wait_listening(port, process):
                children.append(process)
                return port
            process.kill()
            process.wait()
        said = tail(output.name) + (tail(log_file) if log_file else "")
        sys.stderr.write("peers: %s did not start:\n%s\n" % (name, said.rstrip() or "(it said nothing)"))
        return 0
    finally:
        os.remove(output.name)


def stop_children_on_term(children):
    """A SIGTERM ends the servers in `children` (waiting for them), then this process."""
    def stop(*_):
        for p in children:
            p.terminate()
        for p in children:
            try:
                p.wait(2)
            except subprocess.TimeoutExpired:
                p.kill()
        for folder in OPEN_FOLDERS:
            shutil.rmtree(folder, ignore_errors=True)
        os._exit(0)

    signal.signal(signal.SIGTERM, stop)
    return stop


def serve_control(ctl):
    ctl.settimeout(HOLD)
    keep = []
    try:
        line = b""
        while not line.endswith(b"\n"):
            part = ctl.recv(4096)
            if not part:
                return
            line += part
        words = line.decode("ascii").split()
        name, args = words[0], [bytes.fromhex(w) for w in words[1:]]
        # A name ending in "6" listens on the IPv6 loopback.
        six = name.endswith("6")
        name = name[:-1] if six else name
        listener = socket.socket(socket.AF_INET6 if six else socket.AF_INET)
        keep.append(listener)
        listener.bind(("::1" if six else "127.0.0.1", 0))
        port = listener.getsockname()[1]
        if name == "refuse":
            listener.close()
        elif name == "backlog":
            # A listener that never accepts, its queue filled by connections of our own, so that one
            # more connect is left waiting.
            listener.listen(0)
            for _ in range(8):
                c = socket.socket()
                c.setblocking(False)
                try:
                    c.connect(("127.0.0.1", port))
                except OSError:
                    pass
                keep.append(c)
            time.sleep(0.2)
        elif name in SCENARIOS:
            ready = threading.Event()
            threading.Thread(target=SCENARIOS[name], args=(listener, args, ctl, ready), daemon=True).start()
            ready.wait(HOLD)
            port = getattr(ready, "port", port)  # a scenario that serves elsewhere names its port
        else:
            listener.listen(1)
            targets = {
                "send": lambda: scenario_send(listener, args, hold=False),
                "sendhold": lambda: scenario_send(listener, args, hold=True),
                "reset": lambda: scenario_send(listener, args, hold=True, reset=True),
                "echo": lambda: scenario_echo(listener),
                "flood": lambda: scenario_flood(listener, 10 * 1024 * 1024 + 65536),
            }
            threading.Thread(target=targets[name], daemon=True).start()
        ctl.sendall(b"%d\n" % port)
        drain_until_closed(ctl, LIFETIME)
    except Exception as e:  # a broken request ends only its own control connection
        sys.stderr.write("peer hub: %r\n" % (e,))
    finally:
        for s in keep:
            s.close()
        ctl.close()


def run(portfile):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    tmp = portfile + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % server.getsockname()[1])
    os.replace(tmp, portfile)
    deadline = time.time() + LIFETIME
    while time.time() < deadline:
        server.settimeout(max(deadline - time.time(), 0.1))
        try:
            ctl, _ = server.accept()
        except socket.timeout:
            break
        threading.Thread(target=serve_control, args=(ctl,), daemon=True).start()


def daemon_main(argv, serve):
    """start PORTFILE PIDFILE [ARGS...] runs serve(PORTFILE, ARGS...) in a detached child that writes
    PORTFILE when ready; stop PIDFILE ends it. Shared with the sibling peer scripts. What the child says
    on standard error goes to PORTFILE.log; a start during which it said something (a server that did not
    start) fails with those words, so the tests that need the peers do not run against a missing one."""
    if argv[1] == "start":
        portfile, pidfile = argv[2], argv[3]
        said = portfile + ".log"
        for f in (portfile, pidfile, said):
            os.makedirs(os.path.dirname(os.path.abspath(f)), exist_ok=True)
            if os.path.exists(f):
                os.remove(f)
        pid = os.fork()
        if pid == 0:
            os.setsid()
            devnull = os.open(os.devnull, os.O_RDWR)
            log = os.open(said, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
            for fd, target in ((0, devnull), (1, devnull), (2, log)):
                os.dup2(target, fd)
            try:
                serve(portfile, *argv[4:])
            finally:
                os._exit(0)
        with open(pidfile, "w") as f:
            f.write("%d\n" % pid)
        # The child starts its servers one after another, each bounded by its own tries; on a loaded
        # 2-core machine that takes well beyond a few seconds, so wait as long as the child is alive.
        deadline = time.time() + START_LIMIT
        while time.time() < deadline:
            if os.path.exists(portfile):
                failures = tail(said, 200)
                sys.stderr.write(failures)
                return 1 if failures else 0
            if os.waitpid(pid, os.WNOHANG) != (0, 0):
                sys.stderr.write(tail(said, 200) or "peers: ended before they were ready\n")
                return 1
            time.sleep(0.05)
        sys.stderr.write(tail(said, 200) or "peers: not ready in %d s\n" % START_LIMIT)
        return 1
    if argv[1] == "stop":
        try:
            with open(argv[2]) as f:
                os.kill(int(f.read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(daemon_main(sys.argv, run))
