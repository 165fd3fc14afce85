// A window definition holding the network components reads back: the classes are found by name, the
// client's IOHandler and CookieManager references resolve (also to a component defined after it), and
// the nested properties of the request, the proxy settings and the TLS options arrive.
#include "net/tls/ComponentRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "net/http/ComponentRegistration.h"
#include "net/http/CookieManager.h"
#include "net/http/HTTP.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

// The translator's main window as far as the network goes.
constexpr std::string_view kDefinition = R"(object frmMain: TComponent
  object HTTP: TNetHTTP
    IOHandler = NetSSLIOHandlerSocketOpenSSL1
    CookieManager = Cookies
    AllowCookies = True
    ProxyParams.BasicAuthentication = False
    ProxyParams.ProxyPort = 0
    HTTPOptions = []
    Request.Accept = 'text/html, */*'
    Request.UserAgent = 'Mozilla/3.0 (compatible; Zelmo)'
    ReadTimeout = 5000
  end
  object NetSSLIOHandlerSocketOpenSSL1: TNetSSLIOHandlerSocketOpenSSL
    MaxLineAction = maException
    Port = 0
    DefaultPort = 0
    SSLOptions.Method = sslvSSLv3
    SSLOptions.SSLVersions = [sslvSSLv3]
    SSLOptions.Mode = sslmUnassigned
    SSLOptions.VerifyMode = []
    SSLOptions.VerifyDepth = 0
  end
  object Cookies: TNetCookieManager
  end
end
)";

TOwned<TComponent> ReadDefinition(std::string_view text) {
  TMemoryStream source, binary;
  source.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
  source.SetPosition(0);
  ObjectTextToBinary(&source, &binary);
  binary.SetPosition(0);
  TOwned<TComponent> root(new TComponent(nullptr));
  ReadComponent(&binary, root.get());
  return root;
}

TEST(NetComponentRegistration, TheMainWindowsNetworkComponentsReadBack) {
  for (int pass = 0; pass < 2; ++pass) {  // registering again changes nothing
    RegisterNetHttpComponents();
    RegisterNetTlsComponents();
  }
  const auto root = ReadDefinition(kDefinition);
  auto* http = As<TNetHTTP>(root->FindComponent("HTTP"));
  auto* io = As<TNetSSLIOHandlerSocketOpenSSL>(root->FindComponent("NetSSLIOHandlerSocketOpenSSL1"));
  auto* cookies = As<TNetCookieManager>(root->FindComponent("Cookies"));
  ASSERT_TRUE(http && io && cookies);
  EXPECT_EQ(http->IOHandler(), io);
  EXPECT_EQ(http->CookieManager(), cookies);
  EXPECT_FALSE(http->OwnsCookieManager());
  EXPECT_TRUE(http->AllowCookies);
  EXPECT_TRUE(http->HTTPOptions.Empty());  // the default holds hoForceEncodeParams
  EXPECT_EQ(http->Request()->Accept, "text/html, */*");
  EXPECT_EQ(http->Request()->UserAgent, "Mozilla/3.0 (compatible; Zelmo)");
  EXPECT_EQ(http->ProxyParams()->ProxyPort(), 0);
  EXPECT_EQ(http->ReadTimeout(), 5000);
  EXPECT_EQ(io->MaxLineAction, maException);
  TNetSSLOptions* o = io->SSLOptions();
  EXPECT_EQ(o->Method(), sslvSSLv3);
  EXPECT_EQ(o->SSLVersions(), TNetSSLVersions{sslvSSLv3});
  EXPECT_EQ(o->Mode, sslmUnassigned);
  EXPECT_TRUE(o->VerifyMode.Empty());
}

}  // namespace
}  // namespace tk
