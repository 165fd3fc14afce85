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

// One timed run: its seconds and the connections it opened.
struct TRun {
  double seconds = 0;
  int connects = 0;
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

// Prints the line of a floor measured beside the two: the least any client pays on this system.
inline void ReportFloor(const char* what, int requests, const TRun& floor, const TRun& curl,
                        const TRun& mine) {
  if (floor.seconds >= 1e300) {
    std::printf("  %-10s failed\n", what);
    return;
  }
  std::printf("  %-10s %9.1f ms %9.3f ms/request %5d connection(s)   %.2fx curl; TNetHTTP is %.2fx this\n",
              what, floor.seconds * 1e3, floor.seconds * 1e3 / requests, floor.connects,
              floor.seconds / curl.seconds, mine.seconds / floor.seconds);
}

// Prints curl's line and ours with the ratio and whether it meets `goal`; true when it does.
inline bool Report(const char* ours, int requests, const TRun& curl, const TRun& mine, double goal) {
  auto row = [&](const char* who, const TRun& r) {
    std::printf("  %-10s %9.1f ms %9.3f ms/request %5d connection(s)", who, r.seconds * 1e3,
                r.seconds * 1e3 / requests, r.connects);
  };
  row("curl", curl);
  std::printf("\n");
  row(ours, mine);
  const double ratio = mine.seconds / curl.seconds;
  const bool met = ratio <= goal;
  std::printf("   %.2fx curl (goal %.2fx: %s)\n", ratio, goal, met ? "met" : "NOT met");
  return met;
}

}  // namespace netbench
