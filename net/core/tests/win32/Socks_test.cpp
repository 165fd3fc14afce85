// The SOCKS client over real sockets: a scripted server that records the exact bytes and plays hostile
// replies, microsocks with and without a password, and dante for CONNECT, BIND and the UDP relay.
#include "net/core/Socks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/IOHandlerStack.h"
#include "net/core/TCPClient.h"
#include "net/core/tests/BytesText.h"
#include "net/core/tests/win32/Peers.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using nettest::Bytes;
using nettest::Hex;
using nettest::Raised;
using nettest::Str;
using nettest::TPeer;

// A TCP client to host:port through a SOCKS server, with the handler and settings it needs.
struct SocksClient {
  // Both objects are created without an owner, so this struct owns them and its destructor must
  // free them.
  TNetTCPClient* c = Create<TNetTCPClient>(nullptr);
  TNetIOHandlerStack* io = Create<TNetIOHandlerStack>(nullptr);
  SocksClient(TSocksVersion version, Word proxyPort, const AnsiString& host, Word port) {
    auto* settings = Create<TNetSocksInfo>(nullptr);
    settings->Version = version;
    settings->Host = "127.0.0.1";
    settings->Port = proxyPort;
    io->SetTransparentProxy(settings);  // copied into the handler's own proxy
    Free(settings);
    c->SetIOHandler(io);
    c->SetHost(host);
    c->SetPort(port);
    // Bounds every read, so a peer that stays silent fails the test after five seconds instead of
    // hanging it. A test can shorten the limit before it connects.
    c->SetReadTimeout(5000);
  }
  ~SocksClient() {
    // The client goes first, while the handler it was given still exists.
    Free(c);
    Free(io);
  }
  // This is the copy the handler made, not the settings object freed in the constructor. Changes
  // to it must come before OpenConnection to take part in the negotiation. The cast holds because
  // the constructor installs a TNetSocksInfo.
  TNetSocksInfo* Proxy() const { return static_cast<TNetSocksInfo*>(io->TransparentProxy()); }
  // Lets client->X reach the TCP client while client.X reaches the members of this struct.
  TNetTCPClient* operator->() const { return c; }
};

// "socks MODE REPLY..." for the scripted server (see socks_peers.py).
std::string Script(bool hold, const std::vector<std::string>& replies) {
  std::string request = std::string("socks ") + (hold ? "01" : "00");
  // Hex keeps zero bytes and spaces inside a reply from ending or splitting the request line.
  for (const std::string& r : replies) request += " " + Hex(r);
  return request;
}

TEST(NetSocksPeers, TheServerReceivesExactRequests) {
  using namespace std::string_literals;
  // The s suffix keeps the length of these literals. Without it the string would end at the first
  // zero byte, which here is the very first one.
  const std::string granted4 = "\x00\x5a\x00\x00\x00\x00\x00\x00"s;
  const std::string method0 = "\x05\x00"s;
  const std::string done5 = "\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50"s;
  struct Row {
    const char* name;
    TSocksVersion version;
    bool password;
    const char* host;
    std::vector<std::string> replies;
    // All the client sends, with greeting, login and request joined in order. The literal is split
    // before "example.org" because its e is a hex digit and would be read into the escape \x0b.
    std::string expected;
  } rows[] = {
      {"SOCKS 4, a resolved name",
       svSocks4,
       false,
       "localhost",
       {granted4},
       "\x04\x01\x00\x50\x7f\x00\x00\x01u\x00"s},
      {"SOCKS 4A, the name itself",
       svSocks4A,
       false,
       "h",
       {granted4},
       "\x04\x01\x00\x50\x00\x00\x00\x01u\x00h\x00"s},
      {"SOCKS 5, IPv4",
       svSocks5,
       false,
       "10.9.8.7",
       {method0, done5},
       "\x05\x01\x00"s + "\x05\x01\x00\x01\x0a\x09\x08\x07\x00\x50"s},
      {"SOCKS 5, IPv6",
       svSocks5,
       false,
       "fe80::1",
       {method0, done5},
       "\x05\x01\x00"s + "\x05\x01\x00\x04\xfe\x80"s + std::string(13, '\0') + "\x01\x00\x50"s},
      {"SOCKS 5, a name, user and password",
       svSocks5,
       true,
       "example.org",
       {"\x05\x02"s, "\x01\x00"s, done5},
       "\x05\x01\x02"s + "\x01\x01u\x02pw"s + "\x05\x01\x00\x03\x0b"s + "example.org\x00\x50"s},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TPeer peer(Script(true, row.replies));  // the tunnel stays open until the client goes
    ASSERT_NE(peer.Port(), 0);
    {
      SocksClient client(row.version, peer.Port(), row.host, 80);
      // Set for each row, yet the SOCKS 5 rows without a password expect no user name in their
      // bytes.
      client.Proxy()->Username = "u";
      // Authentication decides the one method offered: 05 01 02 with a password, 05 01 00 without.
      if (row.password) {
        client.Proxy()->Authentication = saUsernamePassword;
        client.Proxy()->Password = "pw";
      }
      client->OpenConnection();
      EXPECT_TRUE(client->IsConnected());
    }
    // Read only after the block above has destroyed the client, since this script holds the tunnel
    // open until the client goes.
    EXPECT_EQ(peer.ReadLine(), Hex(row.expected));
  });
}

TEST(NetSocksPeers, HostileServersEndInClearErrorsAndAClosedConnection) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    TSocksVersion version;
    // False closes the connection after the last reply, so the client meets an end of stream. True
    // keeps it open, so only the read timeout can end the wait.
    bool hold;
    // In the SOCKS 5 rows the first reply answers the greeting and the second the request. In the
    // long name row the length byte ff announces 255 bytes and only three follow.
    std::vector<std::string> replies;
    // A cut reply gives a different class per version: SOCKS 5 reports a server that did not
    // respond, SOCKS 4 the plain closed connection.
    const char* cls;
    const char* message;
  } rows[] = {
      {"SOCKS 5 reply cut, then closed",
       svSocks5,
       false,
       {"\x05\x00"s, "\x05\x00\x00\x01\x7f"s},
       "ENetSocksServerRespondError",
       "Socks server did not respond."},
      {"SOCKS 5 silent after the greeting",
       svSocks5,
       true,
       {"\x05\x00"s},
       "ENetSocksServerRespondError",
       "Socks server did not respond."},
      {"SOCKS 5 refused",
       svSocks5,
       false,
       {"\x05\x00"s, "\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00"s},
       "ENetSocksServerConnectionRefusedError",
       "Connection refused."},
      {"bad version", svSocks5, false, {"\x00\x5a"s}, "ENetSocksUnknownError", "Unknown socks error."},
      {"a name longer than what comes",
       svSocks5,
       false,
       {"\x05\x00"s, "\x05\x00\x00\x03\xff"s + "abc"},
       "ENetSocksServerRespondError",
       "Socks server did not respond."},
      {"SOCKS 4 cut short",
       svSocks4A,
       false,
       {"\x00\x5a\x00"s},
       "ENetConnClosedGracefully",
       "Connection Closed Gracefully."},
      {"SOCKS 4 ident mismatch",
       svSocks4A,
       false,
       {"\x00\x5d\x00\x00\x00\x00\x00\x00"s},
       "ENetSocksRequestIdentFailed",
       "Request rejected because the client program and identd report different user-ids."},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    TPeer peer(Script(row.hold, row.replies));
    ASSERT_NE(peer.Port(), 0);
    {
      SocksClient client(row.version, peer.Port(), "target.example", 80);
      // Replaces the five seconds from the constructor, because the silent row has to wait the
      // whole timeout out.
      client->SetReadTimeout(500);
      const auto raised = Raised([&] { client->OpenConnection(); });
      EXPECT_EQ(raised.first, row.cls);
      EXPECT_EQ(raised.second, row.message);
      EXPECT_FALSE(client.io->SocketAllocated()) << "a failed tunnel leaves no socket behind";
    }
    // A recorded request shows that the client did reach the server, so the error arose in the
    // negotiation and not in the first connect.
    EXPECT_FALSE(peer.ReadLine().empty());
  });
}

// A line through a connection that should reach the hub's echo peer.
void ExpectEcho(TNetTCPClient* c) {
  // The line must come back exactly, so a negotiation byte left unread would show up in front of
  // it.
  c->IOHandler()->WriteLine("through the tunnel");
  EXPECT_EQ(c->IOHandler()->ReadLine(), "through the tunnel");
}

TEST(NetSocksPeers, MicrosocksWithAndWithoutPassword) {
  TPeer plain("microsocks"), guarded("microsocks-auth");
  ASSERT_TRUE(plain.Port() && guarded.Port()) << "microsocks did not start";
  {
    TPeer echo("echo");
    SocksClient client(svSocks5, plain.Port(), "127.0.0.1", echo.Port());
    client->OpenConnection();
    ExpectEcho(client.c);
  }
  struct Row {
    const char* name;
    const char* password;
    // An empty class name means that no exception is expected and the tunnel must then carry a
    // line.
    const char* cls;
  } rows[] = {
      {"right password", "s3cret", ""},
      {"wrong password", "nope", "ENetSocksAuthError"},
  };
  testsupport::ForEachRow(rows, [&](const Row& row) {
    TPeer echo("echo");
    SocksClient client(svSocks5, guarded.Port(), "127.0.0.1", echo.Port());
    client.Proxy()->Authentication = saUsernamePassword;
    client.Proxy()->Username = "zelmo";
    client.Proxy()->Password = row.password;
    EXPECT_EQ(Raised([&] { client->OpenConnection(); }).first, row.cls);
    if (!*row.cls) ExpectEcho(client.c);
  });
  // A server that wants a password refuses the method "none".
  TPeer echo("echo");
  // Authentication is left at its default here, so the client offers no password to a server that
  // insists on one.
  SocksClient client(svSocks5, guarded.Port(), "127.0.0.1", echo.Port());
  EXPECT_EQ(Raised([&] { client->OpenConnection(); }).second, "Invalid socks authentication method.");
}

TEST(NetSocksPeers, DanteConnectsAndBinds) {
  TPeer dante("dante");
  ASSERT_NE(dante.Port(), 0) << "dante did not start";
  // CONNECT to an IPv4 and to an IPv6 destination (the request carries the 16-byte address).
  for (const char* scenario : {"echo", "echo6"}) {
    TPeer echo(scenario);
    SocksClient client(svSocks5, dante.Port(), std::string(scenario) == "echo" ? "127.0.0.1" : "::1",
                       echo.Port());
    client->OpenConnection();
    ExpectEcho(client.c);
  }

  // BIND: the server listens for us, a third party connects there, and the tunnel carries its bytes.
  SocksClient binder(svSocks5, dante.Port(), "", 0);
  binder.io->SetReadTimeout(5000);
  TNetSocksInfo* socks = binder.Proxy();
  socks->BindThrough(binder.io, "127.0.0.1", 0, Net_IPv4);
  TNetSocketHandle* handle = binder.io->SocketHandle();
  // After BindThrough the peer of the handle is the address where the server listens. It is copied
  // now because a successful ListenThrough replaces it with the third party's address.
  const AnsiString listenIP = handle->PeerIP();
  const Word listenPort = handle->PeerPort();
  ASSERT_NE(listenPort, 0);
  // A timeout returns false and must leave the binding usable, since the same one accepts the
  // third party below.
  EXPECT_FALSE(socks->ListenThrough(binder.io, 100)) << "nobody has connected yet";

  auto* third = Create<TNetTCPClient>(nullptr);
  third->SetHost(listenIP);
  third->SetPort(listenPort);
  third->SetReadTimeout(5000);
  third->OpenConnection();
  third->IOHandler()->WriteLine("from the third party");
  ASSERT_TRUE(socks->ListenThrough(binder.io, 5000));
  EXPECT_EQ(handle->PeerIP(), "127.0.0.1");
  // The peer port is now the third party's own local port, no longer the listening port.
  EXPECT_EQ(handle->PeerPort(), third->SocketHandler()->SocketHandle()->Port());
  EXPECT_EQ(binder.io->ReadLine(), "from the third party");
  binder.io->WriteLine("back to it");
  EXPECT_EQ(third->IOHandler()->ReadLine(), "back to it");
  Free(third);
  binder.io->CloseTransport();
}

TEST(NetSocksPeers, DatagramsThroughDantesRelay) {
  TPeer dante("dante"), echo("udpecho");
  ASSERT_TRUE(dante.Port() && echo.Port()) << "a peer did not start";
  SocksClient owner(svSocks5, dante.Port(), "", 0);
  TNetSocksInfo* socks = owner.Proxy();

  // Straight to the echo first: the handle receives a datagram and its sender.
  TNetSocketHandle udp(nullptr);
  udp.AllocateHandle(NetSockDatagram, NetProtoUdp);
  udp.AssignPeer("127.0.0.1", echo.Port(), Net_IPv4);
  udp.ConnectToPeer();
  udp.SendRange(Bytes("plain"), 0, 5);
  ASSERT_TRUE(udp.WaitReadableHandle(5000));
  TNetBytes room(64);
  AnsiString from;
  Word fromPort = 0;
  // Starts at the wrong version so that the check below passes only if the call writes it.
  TNetIPVersion fromVersion = Net_IPv6;
  ASSERT_EQ(udp.ReceiveFromPeer(room, from, fromPort, fromVersion), 5);
  EXPECT_EQ(from, "127.0.0.1");
  EXPECT_EQ(fromPort, echo.Port());
  EXPECT_EQ(fromVersion, Net_IPv4);

  // Then through the relay, into a room large enough and into one that is not.
  TNetSocketHandle relayed(nullptr);
  relayed.AllocateHandle(NetSockDatagram, NetProtoUdp);
  socks->UdpAssociate(&relayed, "", 0, Net_IPv4);
  EXPECT_EQ(relayed.PeerIP(), "127.0.0.1");
  // The payload "datagram" has 8 bytes. A room of 64 takes them all, a room of 4 gets "data" and a
  // result of 4, and the sender is still reported in full.
  for (size_t roomSize : {64u, 4u}) {
    SCOPED_TRACE(roomSize);
    // The destination is the echo peer, although the handle's own peer is the relay.
    socks->UdpSendTo(&relayed, "127.0.0.1", echo.Port(), Net_IPv4, Bytes("datagram"));
    TNetBytes data(roomSize);
    AnsiString address;
    Word port = 0;
    TNetIPVersion version = Net_IPv6;
    const int n = socks->UdpReceiveFrom(&relayed, data, address, port, version, 5000);
    ASSERT_EQ(n, static_cast<int>(std::min<size_t>(8, roomSize)));
    EXPECT_EQ(Str(TNetBytes(data.begin(), data.begin() + n)), std::string("datagram").substr(0, roomSize));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, echo.Port());
    EXPECT_EQ(version, Net_IPv4);
  }
  // Nothing more comes: the wait ends with nothing.
  TNetBytes data(16);
  // Filled with values that cannot be right, to show that a wait without a datagram clears the
  // address and the port.
  AnsiString address = "x";
  Word port = 1;
  TNetIPVersion version = Net_IPv6;
  EXPECT_EQ(socks->UdpReceiveFrom(&relayed, data, address, port, version, 200), 0);
  EXPECT_EQ(address, "");
  EXPECT_EQ(port, 0);
  socks->UdpRelease();
  EXPECT_FALSE(socks->UdpRelayHandler()->SocketAllocated());
}

}  // namespace
}  // namespace tk
