// What the network benchmarks share: the loopback peers tools/bench.sh starts (nginx, and the host's curl
// run through the peer hub, net/tls/bench/bench_peers.py), best-of timing, and the lines that set a result
// beside curl's.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "net/http/tests/win32/HttpPeers.h"

namespace netbench {

// One timed run: its seconds, the connections it opened and, for runs in this process, its socket calls
// per request (SocketCallCounter.h).
struct TRun {
  double seconds = 0;
  int connects = 0;
  std::string socketCalls;
};

// One run of the host's curl with `args` (its downloads dropped): the sum of its own per-transfer times,
// which leaves out the start of the process. An empty `error` when every transfer answered 200.
struct TCurlRun : TRun {
  std::string error;
  int transfers = 0;
  long long bytes = 0;
};

inline TCurlRun RunCurl(const std::vector<std::string>& args) {
  std::string request = "curl";
  for (const std::string& a : args) request += " " + nettest::Hex(a);
  nettest::TPeer peer(request);
  TCurlRun run;
  if (peer.Port() == 0) {
    run.error = "the benchmark peers are not running (start the benchmarks with tools/bench.sh)";
    return run;
  }
  const std::string line = peer.ReadLine();
  double wall = 0;
  if (std::sscanf(line.c_str(), "ok %lf %lf %d %d %lld", &run.seconds, &wall, &run.transfers, &run.connects,
                  &run.bytes) != 5)
    run.error = line.empty() ? "no answer" : line;
  return run;
}

// The best (shortest) of `rounds` runs of each, alternating so that both see the same machine; a run
// that fails ends the benchmark with its message.
inline bool BestOf(int rounds, const std::function<TCurlRun()>& curl, const std::function<TRun()>& ours,
                   TRun& bestCurl, TRun& bestOurs) {
  bestCurl.seconds = bestOurs.seconds = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const TCurlRun c = curl();
    if (!c.error.empty()) {
      std::printf("curl failed: %s\n", c.error.c_str());
      return false;
    }
    if (c.seconds < bestCurl.seconds) bestCurl = c;
    const TRun o = ours();
    if (o.seconds < bestOurs.seconds) bestOurs = o;
  }
  return true;
}

// Seconds `f` takes on the steady clock.
inline double Seconds(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A TCP socket connected to `port` on the IPv4 loopback (Windows Sockets started for it; the caller
// closes it and calls WSACleanup); INVALID_SOCKET when the connection fails.
inline SOCKET ConnectLoopback(unsigned short port) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(0x7F000001);
  if (s != INVALID_SOCKET && connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    closesocket(s);
    s = INVALID_SOCKET;
  }
  return s;
}

// `requests` GETs of `path` and their number to the loopback `port` done plainly: `write` sends a request
// whole, `read` receives into a buffer (its count, 0 or less when the exchange failed), until each reply's
// head and `bodySize` bytes are in. The seconds they take, zero when the exchange fails.
inline double PlainGets(int requests, const std::string& path, unsigned short port, long long bodySize,
                        const std::function<bool(const std::string&)>& write,
                        const std::function<int(char*, int)>& read) {
  std::vector<char> buffer(65536);
  bool ok = true;
  const double seconds = Seconds([&] {
    for (int i = 1; ok && i <= requests; ++i) {
      ok = write("GET " + path + std::to_string(i) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                 "\r\n\r\n");
      std::string reply;
      size_t end = std::string::npos;
      while (ok && (end == std::string::npos || reply.size() < end + size_t(bodySize))) {
        const int n = read(buffer.data(), int(buffer.size()));
        ok = n > 0;
        if (ok) reply.append(buffer.data(), size_t(n));
        if (end == std::string::npos && (end = reply.find("\r\n\r\n")) != std::string::npos) end += 4;
      }
    }
  });
  return ok ? seconds : 0;
}

// Prints the line of a floor measured beside the two (the least any client pays on this system) and
// whether ours is within `goal` of it; true when it is.
inline bool ReportFloor(const char* what, int requests, const TRun& floor, const TRun& curl, const TRun& mine,
                        double goal) {
  if (floor.seconds >= 1e300) {
    std::printf("  %-10s failed\n", what);
    return false;
  }
  const double ratio = mine.seconds / floor.seconds;
  const bool met = ratio <= goal;
  std::printf(
      "  %-10s %9.1f ms %9.3f ms/request %5d connection(s)   %.2fx curl; TNetHTTP is %.2fx this "
      "(goal %.2fx: %s)\n",
      what, floor.seconds * 1e3, floor.seconds * 1e3 / requests, floor.connects, floor.seconds / curl.seconds,
      ratio, goal, met ? "met" : "NOT met");
  if (!floor.socketCalls.empty()) std::printf("  %-10s %s\n", "", floor.socketCalls.c_str());
  return met;
}

// Prints curl's line and ours with the ratio.
inline void Report(const char* ours, int requests, const TRun& curl, const TRun& mine) {
  auto row = [&](const char* who, const TRun& r) {
    std::printf("  %-10s %9.1f ms %9.3f ms/request %5d connection(s)", who, r.seconds * 1e3,
                r.seconds * 1e3 / requests, r.connects);
  };
  row("curl", curl);
  std::printf("\n");
  row(ours, mine);
  std::printf("   %.2fx curl\n", mine.seconds / curl.seconds);
  if (!mine.socketCalls.empty()) std::printf("  %-10s %s\n", "", mine.socketCalls.c_str());
}

}  // namespace netbench
