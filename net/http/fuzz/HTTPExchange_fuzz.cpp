// Fuzz target: whole exchanges of the HTTP client against a peer whose replies are the input, delivered in
// pieces: status lines, interim responses, header lines, redirects, challenges, cookies and bodies. The
// first byte chooses the piece size and the client's settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/tests/ScriptedHandler.h"
#include "net/http/HTTP.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/http/ResponseBody.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tk;
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t piece = 1 + (choice >> 4) * 7;
  std::vector<std::string> pieces;
  for (size_t i = 0; i < input.size(); i += piece) pieces.push_back(input.substr(i, piece));

  // The client goes before its handler.
  TOwned<nettest::TScriptedHandler> io(new nettest::TScriptedHandler(pieces));
  TOwned<TNetHTTP> http(new TNetHTTP(nullptr));
  io->MaxLineLength = 512;
  http->SetIOHandler(io.get());
  http->HandleRedirects = (choice & 1) != 0;
  if (choice & 2) {
    http->HTTPOptions = {hoInProcessAuth};
    http->Request()->Username = "user";
    http->Request()->Password = "pass";
  }
  if (choice & 4) {
    http->ProxyParams()->SetProxyServer("proxy.test");
    http->ProxyParams()->SetProxyPort(3128);
    http->ProxyParams()->ProxyUsername = "p";
    if (choice & 8) http->HTTPOptions += TNetHTTPOptions{hoNonSSLProxyUseConnectVerb};
  }
  TNetCappedMemoryStream body(1 << 16);
  try {
    http->GetUrl("http://origin.test/start", &body);
    http->GetUrl("/next", &body);
  } catch (const ENetException&) {
    // Statuses, bad framing, closes and over-long lines end an exchange with an exception; any other
    // escapes and fails the run.
  }
  return 0;
}
