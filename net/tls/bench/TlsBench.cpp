// Benchmark: HTTPS GETs of a 10 KB body from nginx on loopback with TNetHTTP and the OpenSSL handler, beside
// the host's curl doing the same, in rounds that run each in turn (so that the load of a busy machine falls
// on all alike): over a kept-alive connection, and with a full handshake each (the connection closed
// between requests; curl keeps no session to resume either). The kept-alive GETs are also set beside a
// plain loop of Winsock and OpenSSL calls, with the socket calls and allocations per request of each.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/http/HTTP.h"
#include "net/http/bench/NetBench.h"
#include "net/tls/OpenSSLLibrary.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "net/tls/SSLOptions.h"
#include "net/tls/tests/TlsTestFiles.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"

using namespace tk;

namespace {

constexpr int kKeptAlive = 50;  // per round, over one connection kept for all rounds
constexpr int kKeptAliveRounds = 41;
constexpr int kHandshakes = 20;  // per round
constexpr int kHandshakeRounds = 9;
constexpr double kGoal = 1.2;
constexpr Int64 kBodySize = 10240;

int gConnects = 0;
void CountConnect(TObject*) { ++gConnects; }

// The host path of the test CA's certificate, for curl.
std::string HostCaFile() {
  std::string path = tlstest::CertPath("ca.pem");
  return path.rfind("Z:", 0) == 0 ? path.substr(2) : path;
}

// The kept-alive GETs in the fewest calls: one SSL_write per request, then SSL_read until the counted
// body is in, over a session opened once and kept from round to round (no certificate check; ours checks
// one per connection). It reads ahead as our client's context does, so that a record and those behind it
// come in one receive: the floor is the best plain loop, not one that makes a socket call more per request.
class TPlainTls {
 public:
  explicit TPlainTls(unsigned short port)
      : FPort(port),
        FSocket(netbench::ConnectLoopback(port)),
        FContext(OpenSsl.SSL_CTX_new(OpenSsl.TLS_client_method())),
        FSsl(nullptr) {
    OpenSsl.SSL_CTX_ctrl(FContext, openssl::SSL_CTRL_SET_READ_AHEAD, 1, nullptr);
    FSsl = OpenSsl.SSL_new(FContext);
    FConnected = FSocket != INVALID_SOCKET && OpenSsl.SSL_set_fd(FSsl, int(FSocket)) == 1 &&
                 OpenSsl.SSL_connect(FSsl) == 1;
  }
  ~TPlainTls() {
    OpenSsl.SSL_free(FSsl);
    OpenSsl.SSL_CTX_free(FContext);
    if (FSocket != INVALID_SOCKET) closesocket(FSocket);
    WSACleanup();
  }

  netbench::TRun Run() {
    netbench::TRun run = netbench::CountedRun(kKeptAlive, [&]() -> std::string {
      if (!FConnected) return "no session";
      return netbench::PlainGets(
          kKeptAlive, "/10k.bin?", FPort, kBodySize,
          [&](const std::string& request) {
            return OpenSsl.SSL_write(FSsl, request.data(), int(request.size())) == int(request.size());
          },
          [&](char* buffer, int size) { return OpenSsl.SSL_read(FSsl, buffer, size); });
    });
    run.connects = std::exchange(FConnects, 0);
    return run;
  }

 private:
  unsigned short FPort;
  SOCKET FSocket;
  openssl::SSL_CTX* FContext;
  openssl::SSL* FSsl;
  bool FConnected = false;
  int FConnects = 1;
};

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
  // `count` GETs, the connection closed after each when `closeEach`; else it stays open for the next round.
  auto ours = [&](int count, bool closeEach) {
    gConnects = 0;
    netbench::TRun run = netbench::CountedRun(
        count, [&] { return netbench::ClientGets(http.get(), count, base, kBodySize, closeEach); });
    run.connects = gConnects;
    return run;
  };
  auto curl = [&](int count, bool closeEach) -> netbench::TRun {
    std::vector<std::string> args = {"--cacert", HostCaFile()};
    if (closeEach) args.insert(args.end(), {"--no-sessionid", "-H", "Connection: close"});
    args.push_back(base + "[1-" + std::to_string(count) + "]");
    return netbench::RunCurl(args);
  };

  int status = 0;
  try {
    // The library's loading and first context out of the measure, as curl's start is.
    ours(1, true);
    http->CloseConnection();
    netbench::CountSocketCalls({OpenSslLibraryFiles[0], OpenSslLibraryFiles[1]});
    if (netbench::AllocationSitesWanted()) {
      ours(kKeptAlive, false);  // the session and the buffers that live with it made first
      netbench::PrintAllocationSites(kKeptAlive, [&] { ours(kKeptAlive, false); });
      return 0;
    }
    const struct {
      const char* title;
      int count;
      int rounds;
      bool closeEach;
    } cases[] = {{"over a kept-alive connection", kKeptAlive, kKeptAliveRounds, false},
                 {"a new connection and full handshake each", kHandshakes, kHandshakeRounds, true}};
    for (const auto& c : cases) {
      std::printf(
          "Sequential HTTPS GETs of 10 KB %s, nginx on loopback: %d rounds of %d each (medians of the "
          "rounds)\n",
          c.title, c.rounds, c.count);
      std::vector<std::vector<netbench::TRun>> runs;
      std::vector<netbench::TContender> contenders = {
          {"curl", [&] { return curl(c.count, c.closeEach); }},
          {"TNetHTTP", [&] { return ours(c.count, c.closeEach); }}};
      std::unique_ptr<TPlainTls> plain;
      if (!c.closeEach) {
        plain = std::make_unique<TPlainTls>(port);
        contenders.push_back({"plain TLS", [&] { return plain->Run(); }});
      }
      const bool ran = netbench::RunRounds(c.rounds, contenders, runs);
      plain.reset();
      http->CloseConnection();
      if (!ran) {
        status = 1;
        break;
      }
      netbench::Report("TNetHTTP", c.count, runs[0], runs[1]);
      if (!c.closeEach)
        netbench::ReportFloor("plain TLS", "TNetHTTP", c.count, runs[2], runs[0], runs[1], kGoal);
    }
  } catch (const Exception& e) {
    std::printf("TNetHTTP failed: %s\n", e.Message.c_str());
    status = 1;
  }
  return status;
}
