// The TLS server factory against real TLS clients on loopback (Python's ssl module and openssl s_client):
// accepted connections share the factory's options and context; the peer and client handlers it makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/core/SocketHandle.h"
#include "net/core/Stack.h"
#include "net/core/tests/win32/Peers.h"
#include "net/tls/ServerIOHandlerSSLOpenSSL.h"
#include "net/tls/tests/TlsLibraryFixture.h"
#include "net/tls/tests/TlsTestFiles.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {
namespace {

using nettest::Hex;
using nettest::TPeer;
using tlstest::CertPath;

// Gives each test a TLS server factory with the fixture's certificate and key, and a loopback
// socket that is already listening. ClientRequest tells a peer program which port to call; the
// tests then accept it through the factory. PrepareServerHandler has to run before AcceptClient,
// because accepted handlers use the context it creates.
class NetTlsServer : public tlstest::TlsLibraryTest {
 protected:
  void SetUp() override {
    Server.reset(new TNetServerIOHandlerSSLOpenSSL(nullptr));
    Server->SSLOptions()->CertFile = CertPath("server.pem");
    Server->SSLOptions()->KeyFile = CertPath("server.key");
    Listening.reset(new TNetSocketHandle(nullptr));
    Listening->AllocateHandle();
    Listening->SetIP("127.0.0.1");
    Listening->BindLocal();
    GlobalStack()->ListenOn(Listening->SocketHandleValue(), 4);
    // No port was set before binding, so the system picks a free one. This reads it back, and
    // ClientRequest depends on it.
    Listening->RefreshLocal();
  }
  void TearDown() override {
    // Both are released here, socket first, so that neither is left when the base class cleans up.
    Listening.reset();
    Server.reset();
    TlsLibraryTest::TearDown();
  }
  std::string ClientRequest(const char* scenario) const {
    return std::string(scenario) + " " + Hex("port=" + std::to_string(Listening->Port()));
  }

  // The server holds the stack that the listening socket uses, so it goes last.
  TOwned<TNetServerIOHandlerSSLOpenSSL> Server;
  TOwned<TNetSocketHandle> Listening;
};

TEST_F(NetTlsServer, AcceptedConnectionsShareTheServersContext) {
  Server->PrepareServerHandler();
  struct Row {
    const char* name;
    const char* client;
  } rows[] = {{"Python's ssl client", "client"}, {"openssl s_client", "s_client"}};
  testsupport::ForEachRow(rows, [&](const Row& r) {
    // The client may connect before AcceptClient is called: the socket is already listening, and
    // the connection waits in its queue.
    TPeer peer(ClientRequest(r.client));
    TOwned<TNetIOHandler> accepted(Server->AcceptClient(Listening.get(), nullptr, nullptr));
    ASSERT_NE(accepted, nullptr);
    auto* io = As<TNetSSLIOHandlerSocketOpenSSL>(accepted.get());
    EXPECT_TRUE(io->ServerPeer());
    // An accepted connection starts in plain mode, so accepting never waits for a handshake.
    EXPECT_TRUE(io->PlainTransfer());
    // These compare pointers: an accepted handler uses the factory's own options and context, not
    // copies.
    EXPECT_EQ(io->SSLOptions(), Server->SSLOptions());
    EXPECT_EQ(io->SSLContext(), Server->SSLContext());
    io->SetPlainTransfer(false);  // the handshake, as the server
    EXPECT_EQ(io->ReadLine(), "hello");
    io->WriteLine("world from " + std::string(r.name));
    accepted.reset();  // closes without freeing what it shares
    // The client reports only after it has received the server's line, so this also shows that
    // closing the handler did not cut off the data.
    EXPECT_EQ(peer.ReadLine(), "ok world from " + std::string(r.name));
  });
  // Two accepted handlers have come and gone, and the context must still be there; only
  // ShutdownServerHandler releases it.
  EXPECT_NE(Server->SSLContext(), nullptr);
  Server->ShutdownServerHandler();
  EXPECT_EQ(Server->SSLContext(), nullptr);
}

TEST_F(NetTlsServer, AcceptingNeedsThePreparedContext) {
  // No client connects in this test, so the assertion has to come before any wait for one.
  EXPECT_THROW(Server->AcceptClient(Listening.get(), nullptr, nullptr), EAssertionFailed);
  Server->PrepareServerHandler();
  EXPECT_THROW(Server->PrepareServerHandler(), EAssertionFailed);
}

TEST_F(NetTlsServer, PeerAndClientHandlersTakeTheServersSettings) {
  // Set before the handlers are made, since they take over the settings at that moment.
  Server->SSLOptions()->CipherList = "HIGH";
  Server->PrepareServerHandler();
  TOwned<TNetSSLIOHandlerSocketBase> shared(Server->MakeSharedTlsPeerHandler());
  TOwned<TNetSSLIOHandlerSocketBase> own(Server->MakeTlsPeerHandler());
  TOwned<TNetIOHandler> client(Server->MakeClientHandler(nullptr));
  struct Row {
    const char* name;
    TNetIOHandler* handler;
    bool serverPeer;
    TNetSSLMode mode;
    TNetSSLContext* context;
  } rows[] = {
      {"shared peer", shared.get(), true, sslmBoth, Server->SSLContext()},
      {"peer with its own context", own.get(), true, sslmBoth, nullptr},
      {"client", client.get(), false, sslmUnassigned, nullptr},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    auto* io = As<TNetSSLIOHandlerSocketOpenSSL>(r.handler);
    EXPECT_EQ(io->ServerPeer(), r.serverPeer);
    EXPECT_TRUE(io->PlainTransfer());
    EXPECT_EQ(io->SSLOptions()->Mode, r.mode);
    EXPECT_EQ(io->SSLOptions()->CipherList, "HIGH");
    // A different object with the same cipher list: these handlers get copies of the options,
    // unlike accepted connections, which share them.
    EXPECT_NE(io->SSLOptions(), Server->SSLOptions());
    EXPECT_EQ(io->SSLContext(), r.context);
  });
  shared.reset();  // a shared context outlives its peers
  EXPECT_NE(Server->SSLContext(), nullptr);
  EXPECT_TRUE(Server->ConfirmPeer(nullptr, true, 0, 0));
  EXPECT_FALSE(Server->ConfirmPeer(nullptr, false, 0, 20));
}

}  // namespace
}  // namespace tk
