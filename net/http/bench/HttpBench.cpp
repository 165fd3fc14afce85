// Benchmark: 1,000 sequential GETs of a 10 KB body over one kept-alive connection to nginx on loopback,
// TNetHTTP beside the host's curl and beside a plain Winsock loop doing the same in the same run, with the
// socket calls each of ours makes per request.
#include <cstdio>
#include <string>
#include <vector>

#include "net/http/HTTP.h"
#include "net/http/bench/NetBench.h"
#include "net/http/bench/SocketCallCounter.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

using namespace tk;

namespace {

constexpr int kRequests = 1000;
constexpr int kRounds = 5;
constexpr double kGoal = 1.3;
constexpr Int64 kBodySize = 10240;

int gConnects = 0;
void CountConnect(TObject*) { ++gConnects; }

// The same GETs in the fewest Windows Sockets calls (one send, then receives until the counted body is
// in): what any client pays under this system's socket layer, so the distance to curl splits into the
// layer's and ours. Zero seconds when the exchange fails.
netbench::TRun PlainSockets(unsigned short port, const std::string& path) {
  netbench::TRun run;
  const SOCKET s = netbench::ConnectLoopback(port);
  const auto calls = netbench::gSocketCalls;
  if (s != INVALID_SOCKET)
    run.seconds = netbench::PlainGets(
        kRequests, path, port, kBodySize,
        [&](const std::string& request) {
          return send(s, request.data(), int(request.size()), 0) == int(request.size());
        },
        [&](char* buffer, int size) { return recv(s, buffer, size, 0); });
  run.socketCalls = netbench::SocketCallsPerRequest(calls, kRequests);
  if (s != INVALID_SOCKET) closesocket(s);
  WSACleanup();
  run.connects = 1;
  return run;
}

}  // namespace

int main() {
  netbench::CountSocketCalls();
  const unsigned short port = nettest::HttpPeerPort("nginx");
  if (port == 0) {
    std::printf("nginx is not running (start the benchmarks with tools/bench.sh)\n");
    return 1;
  }
  // The query keeps every request apart, as curl's numbered URLs do.
  const std::string path = "/10k.bin?";
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + path;

  TOwned<TNetHTTP> http(new TNetHTTP(nullptr));
  http->OnConnected = CountConnect;
  TMemoryStream body;
  bool wrongBody = false;
  auto ours = [&] {
    netbench::TRun run;
    gConnects = 0;
    const auto calls = netbench::gSocketCalls;
    run.seconds = netbench::Seconds([&] {
      for (int i = 1; i <= kRequests; ++i) {
        body.Clear();
        http->GetUrl(base + std::to_string(i), &body);
        wrongBody |= body.Size() != kBodySize;
      }
    });
    run.socketCalls = netbench::SocketCallsPerRequest(calls, kRequests);
    run.connects = gConnects;
    http->CloseConnection();
    return run;
  };
  auto curl = [&] { return netbench::RunCurl({base + "[1-" + std::to_string(kRequests) + "]"}); };

  std::printf("%d sequential GETs of 10 KB over one kept-alive connection, nginx on loopback (best of %d)\n",
              kRequests, kRounds);
  int status = 0;
  try {
    netbench::TRun bestCurl, bestOurs;
    if (!netbench::BestOf(kRounds, curl, ours, bestCurl, bestOurs))
      status = 1;
    else if (wrongBody) {
      std::printf("TNetHTTP received a body that is not 10 KB\n");
      status = 1;
    } else {
      netbench::Report("TNetHTTP", kRequests, bestCurl, bestOurs);
      netbench::TRun floor;
      floor.seconds = 1e300;
      for (int i = 0; i < kRounds; ++i) {
        const netbench::TRun r = PlainSockets(port, path);
        if (r.seconds > 0 && r.seconds < floor.seconds) floor = r;
      }
      netbench::ReportFloor("Winsock", kRequests, floor, bestCurl, bestOurs, kGoal);
    }
  } catch (const Exception& e) {
    std::printf("TNetHTTP failed: %s\n", e.Message.c_str());
    status = 1;
  }
  return status;
}
