// What the network benchmarks share: the loopback peers tools/bench.sh starts (nginx, and the host's curl
// run through the peer hub, net/tls/bench/bench_peers.py), counted runs, rounds of runs with their medians,
// and the lines that set a result beside curl's and beside a plain loop's. Include it in one source file of
// a benchmark program (AllocationCounter.h).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "net/http/HTTP.h"
#include "net/http/bench/AllocationCounter.h"
#include "net/http/bench/SocketCallCounter.h"
#include "net/http/tests/win32/HttpPeers.h"
#include "tests/support/WallClockBench.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

namespace netbench {

// One timed run: its seconds, the connections it opened and, for runs in this process, its socket calls
// and allocations per request (SocketCallCounter.h, AllocationCounter.h); a run that failed says why in
// `error`.
struct TRun {
  double seconds = 0;
  int connects = 0;
  std::string socketCalls;
  std::string allocations;
  std::string error;
};

// One run of the host's curl with `args` (its downloads dropped): the sum of its own per-transfer times,
// which leaves out the start of the process. An empty `error` when every transfer answered 200.
struct TCurlRun : TRun {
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
    run.error = "curl failed: " + (line.empty() ? std::string("no answer") : line);
  return run;
}

// A contender of a benchmark: its name in the report and one run of it.
struct TContender {
  const char* name;
  std::function<TRun()> run;
};

// Each contender's runs over `rounds` rounds, in each of which every contender runs once, in turn, so
// that all see the same machine: a machine busy with other work slows one round, not one contender. The
// first run that fails ends the benchmark with its message (false).
inline bool RunRounds(int rounds, const std::vector<TContender>& contenders,
                      std::vector<std::vector<TRun>>& runs) {
  runs.assign(contenders.size(), {});
  for (int i = 0; i < rounds; ++i)
    for (size_t c = 0; c < contenders.size(); ++c) {
      TRun r = contenders[c].run();
      if (!r.error.empty() || r.seconds <= 0) {
        std::printf("%s failed: %s\n", contenders[c].name, r.error.empty() ? "no time" : r.error.c_str());
        return false;
      }
      runs[c].push_back(std::move(r));
    }
  return true;
}

using testsupport::Median;

// The run of median time (the faster of the two middle ones for an even count), whose counts stand for
// the contender.
inline const TRun& MedianRun(const std::vector<TRun>& runs) {
  std::vector<const TRun*> sorted;
  for (const TRun& r : runs) sorted.push_back(&r);
  std::sort(sorted.begin(), sorted.end(),
            [](const TRun* a, const TRun* b) { return a->seconds < b->seconds; });
  return *sorted[(sorted.size() - 1) / 2];
}

using testsupport::TRatio;
// The ratios of `mine` to `other` round by round (testsupport::RoundRatios).
inline TRatio RoundRatios(const std::vector<TRun>& mine, const std::vector<TRun>& other) {
  std::vector<double> a, b;
  for (const TRun& r : mine) a.push_back(r.seconds);
  for (const TRun& r : other) b.push_back(r.seconds);
  return testsupport::RoundRatios(a, b);
}

// Prints a contender's line: its median time of a round and per request, the connections it opened in
// all rounds, and then what ends the line.
inline void PrintRow(const char* who, int requests, const std::vector<TRun>& runs, const std::string& tail) {
  std::vector<double> seconds;
  int connects = 0;
  for (const TRun& r : runs) {
    seconds.push_back(r.seconds);
    connects += r.connects;
  }
  const double median = Median(seconds);
  std::printf("  %-10s %8.1f ms %7.3f ms/request %5d new connection(s)%s\n", who, median * 1e3,
              median * 1e3 / requests, connects, tail.c_str());
  const TRun& counted = MedianRun(runs);
  std::string counts = counted.socketCalls;
  if (!counted.allocations.empty()) counts += (counts.empty() ? "" : "; ") + counted.allocations;
  if (!counts.empty()) std::printf("  %-10s %s\n", "", counts.c_str());
}

inline std::string RatioText(const char* format, const TRatio& r) {
  char text[160];
  std::snprintf(text, sizeof text, format, r.median, r.least, r.most);
  return text;
}

// Prints curl's line and ours with our ratio to curl.
inline void Report(const char* ours, int requests, const std::vector<TRun>& curl,
                   const std::vector<TRun>& mine) {
  PrintRow("curl", requests, curl, "");
  PrintRow(ours, requests, mine, RatioText("   %.2fx curl (%.2f-%.2f)", RoundRatios(mine, curl)));
}

// Prints the line of a floor measured beside the two (the least any client pays on this system) and
// whether ours is within `goal` of it by the median of the rounds' ratios; true when it is.
inline bool ReportFloor(const char* what, const char* ours, int requests, const std::vector<TRun>& floor,
                        const std::vector<TRun>& curl, const std::vector<TRun>& mine, double goal) {
  const TRatio toFloor = RoundRatios(mine, floor);
  const bool met = toFloor.median <= goal;
  char tail[200];
  std::snprintf(tail, sizeof tail, "   %.2fx curl; %s is %.2fx this (%.2f-%.2f; goal %.2fx: %s)",
                RoundRatios(floor, curl).median, ours, toFloor.median, toFloor.least, toFloor.most, goal,
                met ? "met" : "NOT met");
  PrintRow(what, requests, floor, tail);
  return met;
}

// Seconds `f` takes on the steady clock.
inline double Seconds(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One counted run: `requests` requests that `f` makes in this process, timed, with their socket calls and
// allocations per request; `f` returns what went wrong, or the empty text.
inline TRun CountedRun(int requests, const std::function<std::string()>& f) {
  TRun run;
  const auto calls = gSocketCalls;
  const long allocations = gAllocations;
  run.seconds = Seconds([&] { run.error = f(); });
  run.allocations = AllocationsPerRequest(allocations, requests);
  run.socketCalls = SocketCallsPerRequest(calls, requests);
  return run;
}

// `count` GETs of `base` followed by their number, with `http`, each body checked to be `bodySize` bytes;
// with `closeEach` the connection is closed after each. What went wrong, or the empty text.
inline std::string ClientGets(tk::TNetHTTP* http, int count, const std::string& base, long long bodySize,
                              bool closeEach = false) {
  tk::TMemoryStream body;
  try {
    for (int i = 1; i <= count; ++i) {
      body.Clear();
      http->GetUrl(base + std::to_string(i), &body);
      if (body.Size() != bodySize) return "a body of " + std::to_string(body.Size()) + " bytes";
      if (closeEach) http->CloseConnection();
    }
  } catch (const tk::Exception& e) {
    return e.Message;
  }
  return {};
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
// head and `bodySize` bytes are in. What went wrong, or the empty text.
inline std::string PlainGets(int requests, const std::string& path, unsigned short port, long long bodySize,
                             const std::function<bool(const std::string&)>& write,
                             const std::function<int(char*, int)>& read) {
  std::vector<char> buffer(65536);
  for (int i = 1; i <= requests; ++i) {
    if (!write("GET " + path + std::to_string(i) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
               "\r\n\r\n"))
      return "the plain exchange failed";
    std::string reply;
    size_t end = std::string::npos;
    while (end == std::string::npos || reply.size() < end + size_t(bodySize)) {
      const int n = read(buffer.data(), int(buffer.size()));
      if (n <= 0) return "the plain exchange failed";
      reply.append(buffer.data(), size_t(n));
      if (end == std::string::npos && (end = reply.find("\r\n\r\n")) != std::string::npos) end += 4;
    }
  }
  return {};
}

}  // namespace netbench
