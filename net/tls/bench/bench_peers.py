#!/usr/bin/env python3
"""Loopback peers for the network benchmarks (tools/bench.sh), on top of the test peers' launch code.

  bench_peers.py start PORTFILE PIDFILE WORKDIR   start in the background (see peer_hub.py)
  bench_peers.py stop PIDFILE                     stop them all

Starts two nginx servers serving WORKDIR/<name>/www (with the tests' 10 KB body "10k.bin"): "nginx" in plain
HTTP and "nginx-tls" in HTTPS with the certificate of the tests' CA (made in WORKDIR/certs). Their ports go
to WORKDIR/nginx.ports as "name=port" lines (0 when one could not start), then the hub's control port to
PORTFILE. Besides the hub's own scenarios the hub offers one more:

  curl HEX...   runs the host's curl with the decoded arguments (one per HEX), its downloads dropped, and
                answers on the control connection, after the port line, with
                "ok SECONDS WALL TRANSFERS CONNECTS BYTES": the sum of curl's own per-transfer times, the
                process's wall time, and the totals; or "error TEXT" when curl failed or a status was not
                200.
"""
import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "core", "tests", "peers"))
sys.path.insert(0, os.path.join(here, "..", "..", "http", "tests", "peers"))
sys.path.insert(0, os.path.join(here, "..", "tests", "peers"))
import http_peers  # noqa: E402
import peer_hub  # noqa: E402
import tls_peers  # noqa: E402

CURL_LIMIT = 300  # seconds one curl run may take
WRITE_OUT = "%{time_total} %{num_connects} %{http_code} %{size_download}\n"


def scenario_curl(listener, args, ctl, ready):
    listener.close()
    ready.set()
    command = ["curl", "-sS", "-o", "/dev/null", "-w", WRITE_OUT] + [a.decode("utf-8") for a in args]
    start = time.perf_counter()
    try:
        proc = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=CURL_LIMIT)
    except subprocess.TimeoutExpired:
        tls_peers.report(ctl, "error curl took longer than %d s" % CURL_LIMIT)
        return
    wall = time.perf_counter() - start
    rows = [line.split() for line in proc.stdout.decode("ascii", "replace").splitlines() if line.strip()]
    failed = [r for r in rows if len(r) != 4 or r[2] != "200"]
    if proc.returncode != 0 or not rows or failed:
        lines = proc.stderr.decode("utf-8", "replace").strip().splitlines()
        text = lines[0] if lines else "status %s" % (failed[0][2] if failed else "missing")
        tls_peers.report(ctl, "error " + text)
        return
    seconds = sum(float(r[0]) for r in rows)
    connects = sum(int(r[1]) for r in rows)
    size = sum(int(float(r[3])) for r in rows)
    tls_peers.report(ctl, "ok %.6f %.6f %d %d %d" % (seconds, wall, len(rows), connects, size))


peer_hub.SCENARIOS["curl"] = scenario_curl


def run(portfile, workdir):
    workdir = os.path.abspath(workdir)
    certs = os.path.join(workdir, "certs")
    tls_peers.make_certs(certs)
    children = []
    ports = {
        "nginx": peer_hub.start_server("nginx", http_peers.nginx_command(os.path.join(workdir, "plain"), None),
                                         children),
        "nginx-tls": peer_hub.start_server("nginx", http_peers.nginx_command(os.path.join(workdir, "tls"), certs),
                                             children),
    }
    with open(os.path.join(workdir, "nginx.ports"), "w") as f:
        f.write("".join("%s=%d\n" % item for item in ports.items()))
    try:
        peer_hub.run(portfile)  # the servers end with this process (see peer_hub.die_with_parent)
    finally:
        for p in children:
            p.terminate()


if __name__ == "__main__":
    sys.exit(peer_hub.daemon_main(sys.argv, run))
