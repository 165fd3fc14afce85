// The HTTP client through SOCKS 5 servers (microsocks and dante) to the local nginx.
#include <gtest/gtest.h>

#include <string>

#include "net/core/IOHandlerStack.h"
#include "net/core/Socks.h"
#include "net/http/HTTP.h"
#include "net/http/tests/win32/HttpPeers.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

// Every row gets a handler and client of its own, so no tunnel carries over from one proxy to the
// next.
TEST(NetHTTPSocks, FetchesThroughBothServers) {
  const unsigned short nginx = nettest::HttpPeerPort("nginx");
  ASSERT_NE(nginx, 0) << "nginx did not start";
  const std::string base = "http://127.0.0.1:" + std::to_string(nginx);
  struct Row {
    const char* name;
    const char* server;
    const char* host;  // the name dante resolves itself
  } rows[] = {
      {"microsocks", "socks", "127.0.0.1"},
      {"dante", "dante", "127.0.0.1"},
      {"dante, a name", "dante", "localhost"},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    // A failed ASSERT here returns from the lambda alone, before anything has been created that
    // would need freeing.
    const unsigned short port = nettest::HttpPeerPort(row.server);
    ASSERT_NE(port, 0) << row.server << " did not start";
    auto* io = Create<TNetIOHandlerStack>(nullptr);
    auto* settings = Create<TNetSocksInfo>(nullptr);
    settings->Version = svSocks5;
    settings->Host = "127.0.0.1";
    settings->Port = port;
    io->SetTransparentProxy(settings);
    // The settings go before the first GetUrl, so the test also demands that the handler needs
    // nothing from this object once SetTransparentProxy has returned.
    Free(settings);
    auto* http = Create<TNetHTTP>(nullptr);
    http->SetIOHandler(io);
    http->SetReadTimeout(10000);
    // The URL carries nginx's port and not the SOCKS server's, which is known to the handler
    // alone.
    const std::string url = "http://" + std::string(row.host) + ":" + std::to_string(nginx);
    // Two requests: the kept-alive tunnel carries the second one too.
    for (const char* path : {"/hello.txt", "/10k.bin"}) {
      // A fresh stream for each path keeps the sizes apart: the second must hold exactly 10240
      // bytes, without the greeting before them.
      TMemoryStream out;
      http->GetUrl(url + path, &out);
      EXPECT_EQ(http->CurrentResponse()->StatusCode(), 200);
      if (std::string(path) == "/hello.txt")
        EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())),
                  "hello from nginx\n");
      else
        EXPECT_EQ(out.Size(), 10240);
    }
    // The client was given the handler, so it is freed first; the test owns both.
    Free(http);
    Free(io);
  });
}

}  // namespace
}  // namespace tk
