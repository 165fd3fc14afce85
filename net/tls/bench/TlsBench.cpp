// Benchmark: HTTPS GETs of a 10 KB body from nginx on loopback with TNetHTTP and the OpenSSL handler, beside
// the host's curl doing the same in the same run: 200 over one kept-alive connection, and 50 with a full
// handshake each (the connection closed between requests; curl keeps no session to resume either). The
// kept-alive GETs are also set beside a plain loop of Winsock and OpenSSL calls, with the socket calls
// per request of each.
#include <cstdio>
#include <string>

#include "net/http/HTTP.h"
#include "net/http/bench/NetBench.h"
#include "net/http/bench/SocketCallCounter.h"
#include "net/tls/OpenSSLLibrary.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "net/tls/SSLOptions.h"
#include "net/tls/tests/TlsTestFiles.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

using namespace tk;

namespace {

constexpr int kKeptAlive = 200;
constexpr int kHandshakes = 50;
constexpr int kRounds = 5;
constexpr double kGoal = 1.3;
constexpr Int64 kBodySize = 10240;

int gConnects = 0;
void CountConnect(TObject*) { ++gConnects; }

// The host path of the test CA's certificate, for curl.
std::string HostCaFile() {
  std::string path = tlstest::CertPath("ca.pem");
  return path.rfind("Z:", 0) == 0 ? path.substr(2) : path;
}

// The kept-alive GETs in the fewest calls: one SSL_write per request, then SSL_read until the counted
// body is in, over a socket connected once (no certificate check; ours checks one per connection).
// Zero seconds when the exchange fails.
netbench::TRun PlainTls(unsigned short port, int requests) {
  netbench::TRun run;
  const SOCKET s = netbench::ConnectLoopback(port);
  openssl::SSL_CTX* context = OpenSsl.SSL_CTX_new(OpenSsl.TLS_client_method());
  openssl::SSL* ssl = OpenSsl.SSL_new(context);
  const bool connected =
      s != INVALID_SOCKET && OpenSsl.SSL_set_fd(ssl, int(s)) == 1 && OpenSsl.SSL_connect(ssl) == 1;
  const auto calls = netbench::gSocketCalls;
  if (connected)
    run.seconds = netbench::PlainGets(
        requests, "/10k.bin?", port, kBodySize,
        [&](const std::string& request) {
          return OpenSsl.SSL_write(ssl, request.data(), int(request.size())) == int(request.size());
        },
        [&](char* buffer, int size) { return OpenSsl.SSL_read(ssl, buffer, size); });
  run.socketCalls = netbench::SocketCallsPerRequest(calls, requests);
  OpenSsl.SSL_free(ssl);
  OpenSsl.SSL_CTX_free(context);
  if (s != INVALID_SOCKET) closesocket(s);
  WSACleanup();
  run.connects = 1;
  return run;
}

}  // namespace

int main() {
  const unsigned short port = nettest::HttpPeerPort("nginx-tls");
  if (port == 0) {
    std::printf("nginx with TLS is not running (start the benchmarks with tools/bench.sh)\n");
    return 1;
  }
  const std::string base = "https://127.0.0.1:" + std::to_string(port) + "/10k.bin?";

  TOwned<TNetHTTP> http(new TNetHTTP(nullptr));
  auto* tls = new TNetSSLIOHandlerSocketOpenSSL(http.get());
  tls->SSLOptions()->RootCertFile = tlstest::CertPath("ca.pem");
  http->SetIOHandler(tls);
  http->OnConnected = CountConnect;
  TMemoryStream body;
  bool wrongBody = false;
  // `count` GETs, the connection closed after each when `closeEach`.
  auto ours = [&](int count, bool closeEach) {
    netbench::TRun run;
    gConnects = 0;
    const auto calls = netbench::gSocketCalls;
    run.seconds = netbench::Seconds([&] {
      for (int i = 1; i <= count; ++i) {
        body.Clear();
        http->GetUrl(base + std::to_string(i), &body);
        wrongBody |= body.Size() != kBodySize;
        if (closeEach) http->CloseConnection();
      }
    });
    run.socketCalls = netbench::SocketCallsPerRequest(calls, count);
    run.connects = gConnects;
    http->CloseConnection();
    return run;
  };
  auto curl = [&](int count, bool closeEach) {
    std::vector<std::string> args = {"--cacert", HostCaFile()};
    if (closeEach) args.insert(args.end(), {"--no-sessionid", "-H", "Connection: close"});
    args.push_back(base + "[1-" + std::to_string(count) + "]");
    return netbench::RunCurl(args);
  };

  int status = 0;
  try {
    // The library's loading and first context out of the measure, as curl's start is.
    ours(1, true);
    netbench::CountSocketCalls({OpenSslLibraryFiles[0], OpenSslLibraryFiles[1]});
    const struct {
      const char* title;
      int count;
      bool closeEach;
    } cases[] = {
        {"sequential HTTPS GETs of 10 KB over one kept-alive connection", kKeptAlive, false},
        {"sequential HTTPS GETs of 10 KB, a new connection and full handshake each", kHandshakes, true}};
    for (const auto& c : cases) {
      std::printf("%d %s, nginx on loopback (best of %d)\n", c.count, c.title, kRounds);
      netbench::TRun bestCurl, bestOurs;
      if (!netbench::BestOf(
              kRounds, [&] { return curl(c.count, c.closeEach); }, [&] { return ours(c.count, c.closeEach); },
              bestCurl, bestOurs)) {
        status = 1;
        break;
      }
      if (wrongBody) {
        std::printf("TNetHTTP received a body that is not 10 KB\n");
        status = 1;
        break;
      }
      netbench::Report("TNetHTTP", c.count, bestCurl, bestOurs);
      if (c.closeEach) continue;
      netbench::TRun floor;
      floor.seconds = 1e300;
      for (int i = 0; i < kRounds; ++i) {
        const netbench::TRun r = PlainTls(port, c.count);
        if (r.seconds > 0 && r.seconds < floor.seconds) floor = r;
      }
      netbench::ReportFloor("plain TLS", c.count, floor, bestCurl, bestOurs, kGoal);
    }
  } catch (const Exception& e) {
    std::printf("TNetHTTP failed: %s\n", e.Message.c_str());
    status = 1;
  }
  return status;
}
