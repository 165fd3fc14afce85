// Benchmark: sequential GETs of a 10 KB body over a kept-alive connection to nginx on loopback, TNetHTTP
// beside the host's curl and beside a plain Winsock loop doing the same, in short rounds that run each in
// turn (so that the load of a busy machine falls on all alike), with the socket calls and allocations each
// makes per request. Then the ways of asking whether a kept-alive connection's peer has closed it, timed
// on an idle connection and tried on a closed one: what a GET would pay if it asked before it went (it
// does not: it finds a close by going, and goes again).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "net/http/HTTP.h"
#include "net/http/bench/NetBench.h"
#include "toolkit/rtl/Owned.h"

using namespace tk;

namespace {

constexpr int kRequests = 50;  // per round
constexpr int kRounds = 41;
constexpr double kGoal = 1.25;
constexpr Int64 kBodySize = 10240;
constexpr int kProbes = 2000;

int gConnects = 0;
void CountConnect(TObject*) { ++gConnects; }

// The same GETs in the fewest Windows Sockets calls (one send, then receives until the counted body is
// in), over one connection kept from round to round: what any client pays under this system's socket
// layer, so the distance to curl splits into the layer's and ours.
class TPlainSockets {
 public:
  TPlainSockets(unsigned short port, const std::string& path)
      : FPort(port), FPath(path), FSocket(netbench::ConnectLoopback(port)) {}
  ~TPlainSockets() {
    if (FSocket != INVALID_SOCKET) closesocket(FSocket);
    WSACleanup();
  }

  netbench::TRun Run() {
    netbench::TRun run = netbench::CountedRun(kRequests, [&]() -> std::string {
      if (FSocket == INVALID_SOCKET) return "no connection";
      return netbench::PlainGets(
          kRequests, FPath, FPort, kBodySize,
          [&](const std::string& request) {
            return send(FSocket, request.data(), int(request.size()), 0) == int(request.size());
          },
          [&](char* buffer, int size) { return recv(FSocket, buffer, size, 0); });
    });
    run.connects = std::exchange(FConnects, 0);
    return run;
  }

 private:
  unsigned short FPort;
  std::string FPath;
  SOCKET FSocket;
  int FConnects = 1;
};

// A way of asking whether the peer of an idle connection has closed it, in the calls it takes: true
// when it says closed (or that something arrived, which an idle connection only gets when closing).
struct TLivenessCheck {
  const char* name;
  const char* calls;
  bool (*closed)(SOCKET s);
};

const TLivenessCheck kLivenessChecks[] = {
    {"select", "select",
     [](SOCKET s) {
       fd_set readable;
       FD_ZERO(&readable);
       FD_SET(s, &readable);
       timeval now{0, 0};
       return select(0, &readable, nullptr, nullptr, &now) > 0;
     }},
    {"WSAPoll", "WSAPoll",
     [](SOCKET s) {
       WSAPOLLFD fd{s, POLLRDNORM, 0};
       return WSAPoll(&fd, 1, 0) > 0 && (fd.revents & (POLLRDNORM | POLLHUP | POLLERR)) != 0;
     }},
    {"SO_ERROR", "getsockopt",
     [](SOCKET s) {
       int error = 0;
       int size = sizeof error;
       return getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 || error != 0;
     }},
    {"FIONREAD", "ioctlsocket",
     [](SOCKET s) {
       u_long waiting = 0;
       return ioctlsocket(s, FIONREAD, &waiting) != 0 || waiting > 0;
     }},
    {"peek", "ioctlsocket, recv, ioctlsocket",
     [](SOCKET s) {
       // The socket blocks otherwise: a peek at an idle one would wait for the next byte.
       u_long on = 1, off = 0;
       ioctlsocket(s, FIONBIO, &on);
       char c;
       const int n = recv(s, &c, 1, MSG_PEEK);
       const bool open = n > 0 || (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK);
       ioctlsocket(s, FIONBIO, &off);
       return !open;
     }},
};

// A connection whose peer has answered one GET and closed it, the close arrived but not read.
SOCKET ClosedByPeer(unsigned short port, const std::string& path) {
  const SOCKET s = netbench::ConnectLoopback(port);
  if (s == INVALID_SOCKET) return s;
  const std::string request = "GET " + path + "0 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nConnection: close\r\n\r\n";
  send(s, request.data(), int(request.size()), 0);
  std::string reply;
  char buffer[4096];
  size_t end = std::string::npos;
  while (end == std::string::npos || reply.size() < end + size_t(kBodySize)) {
    const int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    reply.append(buffer, size_t(n));
    if (end == std::string::npos && (end = reply.find("\r\n\r\n")) != std::string::npos) end += 4;
  }
  Sleep(100);
  return s;
}

// Each check's time on an idle kept-alive connection and its answers on it and on a closed one; the
// seconds of the first, the one TNetHTTP makes before a request that may not go twice (a POST).
double CompareLivenessChecks(unsigned short port, const std::string& path) {
  double first = 0;
  std::printf("Asking whether a kept-alive connection's peer closed it (%d checks of an idle connection)\n",
              kProbes);
  for (const TLivenessCheck& check : kLivenessChecks) {
    const SOCKET idle = netbench::ConnectLoopback(port);
    const SOCKET closed = ClosedByPeer(port, path);
    if (idle == INVALID_SOCKET || closed == INVALID_SOCKET) {
      std::printf("  %-10s no connection\n", check.name);
    } else {
      bool saysIdleClosed = false;
      for (int i = 0; i < kProbes / 10; ++i)
        check.closed(idle);  // the first calls set up what later ones use
      const double seconds = netbench::Seconds([&] {
        for (int i = 0; i < kProbes; ++i) saysIdleClosed |= check.closed(idle);
      });
      const bool seesClose = check.closed(closed);
      if (&check == kLivenessChecks) first = seconds / kProbes;
      std::printf("  %-10s %7.1f us/check   idle: %-6s closed: %-6s (%s)\n", check.name,
                  seconds * 1e6 / kProbes, saysIdleClosed ? "closed" : "open", seesClose ? "closed" : "open",
                  check.calls);
    }
    if (idle != INVALID_SOCKET) closesocket(idle);
    if (closed != INVALID_SOCKET) closesocket(closed);
    WSACleanup();
    WSACleanup();
  }
  return first;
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
  // The connection stays open from round to round, as the plain loop's does.
  auto ours = [&] {
    gConnects = 0;
    netbench::TRun run = netbench::CountedRun(
        kRequests, [&] { return netbench::ClientGets(http.get(), kRequests, base, kBodySize); });
    run.connects = gConnects;
    return run;
  };
  if (netbench::AllocationSitesWanted()) {
    ours();  // the connection and the buffers that live with it made first, as in the rounds
    netbench::PrintAllocationSites(kRequests, [&] { ours(); });
    return 0;
  }
  auto curl = [&]() -> netbench::TRun {
    return netbench::RunCurl({base + "[1-" + std::to_string(kRequests) + "]"});
  };

  std::printf(
      "Sequential GETs of 10 KB over a kept-alive connection, nginx on loopback: %d rounds of %d each "
      "(medians of the rounds)\n",
      kRounds, kRequests);
  std::vector<std::vector<netbench::TRun>> runs;
  {
    TPlainSockets plain(port, path);
    if (!netbench::RunRounds(
            kRounds, {{"curl", curl}, {"TNetHTTP", ours}, {"Winsock", [&] { return plain.Run(); }}}, runs))
      return 1;
  }
  http->CloseConnection();
  netbench::Report("TNetHTTP", kRequests, runs[0], runs[1]);
  netbench::ReportFloor("Winsock", "TNetHTTP", kRequests, runs[2], runs[0], runs[1], kGoal);
  // What the check would add to a request that does no more than the plain loop's: a measure of this
  // system's own cost per socket call, beside the goal.
  const double check = CompareLivenessChecks(port, path);
  std::vector<double> plainSeconds;
  for (const netbench::TRun& r : runs[2]) plainSeconds.push_back(r.seconds / kRequests);
  const double plainRequest = netbench::Median(plainSeconds);
  std::printf(
      "  A select before each request would take %.0f%% of the plain loop's request (%.1f us): with no "
      "other cost\n  it alone would make a client %.2fx the loop\n",
      check / plainRequest * 100, plainRequest * 1e6, 1 + check / plainRequest);
  return 0;
}
