#!/usr/bin/env python3
"""SOCKS peers for the network core's tests, on top of the peer hub (peer_hub.py), whose scenarios they
extend. The real servers start with the hub, on free ports, with configurations written here:

  microsocks       microsocks without authentication
  microsocks-auth  microsocks asking for user "zelmo", password "s3cret"
  dante            dante's server without authentication: CONNECT, BIND and UDP ASSOCIATE for loopback
  udpecho          a UDP echo on 127.0.0.1 (each datagram goes back to its sender)

Asking the hub for one of these names answers with that server's port (0 when it could not start).

  socks MODE REPLY...   a scripted server (all arguments hex): for each REPLY it waits for the client's
                        next bytes (until a short pause), then sends the reply; afterwards MODE 00 closes
                        the connection and 01 stays silent until the client goes. Once the client has
                        gone it writes one line to the control connection: the hex of every byte received.

  socks_peers.py start PORTFILE PIDFILE WORKDIR   start in the background (see peer_hub.py)
  socks_peers.py stop PIDFILE                     stop it
"""
import os
import shutil
import socket
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peer_hub  # noqa: E402

USER, PASSWORD = "zelmo", "s3cret"
PAUSE = 0.1  # seconds of silence that end one message of the client


def microsocks_command(auth):
    def make(port):
        command = ["microsocks", "-i", "127.0.0.1", "-p", str(port)]
        if auth:
            command += ["-u", USER, "-P", PASSWORD]
        return command

    return make


def dante_command(workdir):
    def make(port):
        conf = os.path.join(workdir, "dante-%d.conf" % port)
        with open(conf, "w") as f:
            f.write("logoutput: %s/dante.log\n"
                    "internal: 127.0.0.1 port = %d\nexternal: 127.0.0.1\nexternal: ::1\n"
                    "clientmethod: none\nsocksmethod: none\n"
                    "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                    "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 command: bind connect udpassociate }\n"
                    "socks pass { from: 127.0.0.0/8 to: ::/0 command: connect }\n"
                    "socks pass { from: 0.0.0.0/0 to: 127.0.0.0/8 command: bindreply udpreply }\n"
                    % (workdir, port))
        danted = shutil.which("danted") or "/usr/sbin/danted"
        return [danted, "-f", conf, "-N", "1", "-p", os.path.join(workdir, "dante-%d.pid" % port)]

    return make


def start_udp_echo():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))

    def serve():
        while True:
            data, sender = s.recvfrom(65535)
            s.sendto(data, sender)

    threading.Thread(target=serve, daemon=True).start()
    return s.getsockname()[1]


def server_scenario(port):
    def scenario(listener, args, ctl, ready):
        listener.close()
        ready.port = port
        ready.set()

    return scenario


def read_message(conn):
    """The client's next bytes up to a pause (b"" once it has gone)."""
    conn.settimeout(peer_hub.HOLD)
    data = conn.recv(65536)
    if not data:
        return b""
    conn.settimeout(PAUSE)
    try:
        while True:
            part = conn.recv(65536)
            if not part:
                break
            data += part
    except socket.timeout:
        pass
    return data


def scenario_socks(listener, args, ctl, ready):
    listener.listen(1)
    ready.set()
    hold, replies = args[0] == b"\x01", args[1:]
    received = b""
    try:
        conn = peer_hub.accept_one(listener)
    except OSError:
        ctl.sendall(b"\n")
        return
    try:
        for reply in replies:
            message = read_message(conn)
            received += message
            if not message:
                break
            conn.sendall(reply)
        if not hold:
            conn.shutdown(socket.SHUT_WR)
        conn.settimeout(peer_hub.HOLD)
        while True:
            part = conn.recv(65536)
            if not part:
                break
            received += part
    except OSError:
        pass
    finally:
        conn.close()
        ctl.sendall(received.hex().encode("ascii") + b"\n")


def run(portfile, workdir):
    workdir = os.path.abspath(workdir)
    os.makedirs(workdir, exist_ok=True)
    children = []
    peer_hub.stop_children_on_term(children)
    servers = {
        "microsocks": peer_hub.start_server("microsocks", microsocks_command(False), children),
        "microsocks-auth": peer_hub.start_server("microsocks", microsocks_command(True), children),
        "dante": peer_hub.start_server("danted", dante_command(workdir), children),
        "udpecho": start_udp_echo(),
    }
    for name, port in servers.items():
        peer_hub.SCENARIOS[name] = server_scenario(port)
    peer_hub.SCENARIOS["socks"] = scenario_socks
    peer_hub.run(portfile)


if __name__ == "__main__":
    sys.exit(peer_hub.daemon_main(sys.argv, run))
