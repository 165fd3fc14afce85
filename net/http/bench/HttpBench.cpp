// Benchmark: 1,000 sequential GETs of a 10 KB body over one kept-alive connection to nginx on loopback,
// TNetHTTP beside the host's curl doing the same in the same run.
#include <cstdio>
#include <string>

#include "net/http/HTTP.h"
#include "net/http/bench/NetBench.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;

namespace {

constexpr int kRequests = 1000;
constexpr int kRounds = 3;
constexpr double kGoal = 1.3;
constexpr Int64 kBodySize = 10240;

int gConnects = 0;
void CountConnect(TObject*) { ++gConnects; }

}  // namespace

int main() {
  const unsigned short port = nettest::HttpPeerPort("nginx");
  if (port == 0) {
    std::printf("nginx is not running (start the benchmarks with tools/bench.sh)\n");
    return 1;
  }
  // The query keeps every request apart, as curl's numbered URLs do.
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/10k.bin?";

  TNetHTTP* http = new TNetHTTP(nullptr);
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
    }
  } catch (const Exception& e) {
    std::printf("TNetHTTP failed: %s\n", e.Message.c_str());
    status = 1;
  }
  Free(http);
  return status;
}
