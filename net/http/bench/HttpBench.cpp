// Benchmark: 1,000 sequential GETs of a 10 KB body over one kept-alive connection to nginx on loopback,
// TNetHTTP beside the host's curl doing the same in the same run.
#include <cstdio>
#include <string>
#include <vector>

#include "net/http/HTTP.h"
#include "net/http/bench/NetBench.h"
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
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(0x7F000001);
  bool ok = true;
  std::vector<char> buffer(65536);
  run.seconds = netbench::Seconds([&] {
    ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    for (int i = 1; ok && i <= kRequests; ++i) {
      const std::string request = "GET " + path + std::to_string(i) +
                                  " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
      ok = send(s, request.data(), int(request.size()), 0) == int(request.size());
      std::string reply;
      size_t end = std::string::npos;
      while (ok && (end == std::string::npos || reply.size() < end + kBodySize)) {
        const int n = recv(s, buffer.data(), int(buffer.size()), 0);
        ok = n > 0;
        if (ok) reply.append(buffer.data(), size_t(n));
        if (end == std::string::npos && (end = reply.find("\r\n\r\n")) != std::string::npos) end += 4;
      }
    }
  });
  closesocket(s);
  WSACleanup();
  run.connects = 1;
  if (!ok) run.seconds = 0;
  return run;
}

}  // namespace

int main() {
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
    run.seconds = netbench::Seconds([&] {
      for (int i = 1; i <= kRequests; ++i) {
        body.Clear();
        http->GetUrl(base + std::to_string(i), &body);
        wrongBody |= body.Size() != kBodySize;
      }
    });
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
      netbench::Report("TNetHTTP", kRequests, bestCurl, bestOurs, kGoal);
      netbench::TRun floor;
      floor.seconds = 1e300;
      for (int i = 0; i < kRounds; ++i) {
        const netbench::TRun r = PlainSockets(port, path);
        if (r.seconds > 0 && r.seconds < floor.seconds) floor = r;
      }
      netbench::ReportFloor("Winsock", kRequests, floor, bestCurl, bestOurs);
    }
  } catch (const Exception& e) {
    std::printf("TNetHTTP failed: %s\n", e.Message.c_str());
    status = 1;
  }
  return status;
}
