// The SOCKS client without sockets: its wire formats, its handshakes over a scripted handler (exact request
// bytes, every refusal, hostile and short replies), and the proxy object of the socket IO handler.
#include "net/core/Socks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/IOHandlerStack.h"
#include "net/core/tests/BytesText.h"
#include "net/core/tests/ScriptedHandler.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using nettest::Bytes;
using nettest::Raised;
using nettest::Str;
using nettest::TScriptedHandler;

// Checks the SOCKS 4, 4A and 5 client byte by byte without a network. The wire tests call the
// request builders, the status checks and the datagram parser directly. The handshake tests give a
// TScriptedHandler the server's replies, run OpenTunnel over it, and then compare what landed in
// Sent and what is still left to read. The last tests cover the proxy's settings and its ownership
// inside an IO handler. SocksProxy holds an ownerless proxy object for a scope and frees it at the
// end, also when an ASSERT returns early.
struct SocksProxy {
  TNetSocksInfo* p = Create<TNetSocksInfo>(nullptr);
  explicit SocksProxy(TSocksVersion version) { p->Version = version; }
  ~SocksProxy() { Free(p); }
  TNetSocksInfo* operator->() const { return p; }
};

TEST(NetSocksWire, RequestsAreByteExact) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    TNetBytes request;
    // The expected bytes need the s suffix on their literals: it takes the literal's full length,
    // while a plain C string would end at the first zero byte, which for a request to port 80 is
    // already the third one.
    std::string expected;
  } rows[] = {
      {"SOCKS 4: ten bytes", BuildSocks4Request(SocksConnect, "1.2.3.4", "h", 80, "u"),
       "\x04\x01\x00\x50\x01\x02\x03\x04u\x00"s},
      {"SOCKS 4A: the name after the user", BuildSocks4Request(SocksBind, "", "h", 80, "u"),
       "\x04\x02\x00\x50\x00\x00\x00\x01u\x00h\x00"s},
      {"SOCKS 5 IPv4: ten bytes", BuildSocks5Request(SocksConnect, "1.2.3.4", 80),
       "\x05\x01\x00\x01\x01\x02\x03\x04\x00\x50"s},
      {"SOCKS 5 IPv6: 22 bytes", BuildSocks5Request(SocksConnect, "::1", 443),
       "\x05\x01\x00\x04"s + std::string(15, '\0') + "\x01\x01\xbb"s},
      {"SOCKS 5 name: 16 bytes for nine letters", BuildSocks5Request(SocksBind, "localhost", 80),
       "\x05\x02\x00\x03\x09localhost\x00\x50"s},
      {"UDP datagram", BuildUdpDatagram("10.0.0.1", 53, Bytes("hi")),
       "\x00\x00\x00\x01\x0a\x00\x00\x01\x00\x35hi"s},
  };
  testsupport::ForEachRow(rows, [](const Row& row) { EXPECT_EQ(Str(row.request), row.expected); });
}

// SOCKS 5 puts the name's length into a single byte, so 255 is the last length that fits. At 256
// that byte would wrap to 0, so the builder has to raise before it produces a request.
TEST(NetSocksWire, NamesLongerThanOneLengthByteAreRefused) {
  // Four bytes of head, one length byte, 255 letters and two port bytes make 262.
  EXPECT_EQ(BuildSocks5Request(SocksConnect, std::string(255, 'a'), 1).size(), 4u + 1 + 255 + 2);
  const auto raised = Raised([] { BuildSocks5Request(SocksConnect, std::string(256, 'a'), 1); });
  EXPECT_EQ(raised.first, "ENetSocksError");
  EXPECT_EQ(raised.second, "Host name too long for SOCKS (256 bytes).");
}

// Pins the exact exception class and text for each listed status, since callers can catch by
// class. A status outside the known codes, such as 0 for SOCKS 4 or 9 for SOCKS 5, ends in
// ENetSocksUnknownError instead of passing as success.
TEST(NetSocksWire, EveryStatusHasItsExceptionAndText) {
  struct Row {
    const char* name;
    // Selects the checker, because the two protocols number their results separately: 0 is an
    // unknown error in SOCKS 4 and success in SOCKS 5.
    bool socks5;
    Byte status;
    const char* cls;
    const char* message;
  } rows[] = {
      {"4: 91", false, 91, "ENetSocksRequestFailed", "Request rejected or failed."},
      {"4: 92", false, 92, "ENetSocksRequestServerFailed",
       "Request rejected because SOCKS server cannot connect."},
      {"4: 93", false, 93, "ENetSocksRequestIdentFailed",
       "Request rejected because the client program and identd report different user-ids."},
      {"4: 0", false, 0, "ENetSocksUnknownError", "Unknown socks error."},
      {"5: 1", true, 1, "ENetSocksServerGeneralError", "General SOCKS server failure."},
      {"5: 2", true, 2, "ENetSocksServerPermissionError", "Connection not allowed by ruleset."},
      {"5: 3", true, 3, "ENetSocksServerNetUnreachableError", "Network unreachable."},
      {"5: 4", true, 4, "ENetSocksServerHostUnreachableError", "Host unreachable."},
      {"5: 5", true, 5, "ENetSocksServerConnectionRefusedError", "Connection refused."},
      {"5: 6", true, 6, "ENetSocksServerTTLExpiredError", "TTL expired."},
      {"5: 7", true, 7, "ENetSocksServerCommandError", "Command not supported."},
      {"5: 8", true, 8, "ENetSocksServerAddressError", "Address type not supported."},
      {"5: 9", true, 9, "ENetSocksUnknownError", "Unknown socks error."},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    try {
      row.socks5 ? CheckSocks5Status(row.status) : CheckSocks4Status(row.status);
      // Reached when the checker accepted the status. FAIL records the failure and returns from
      // the lambda; it throws nothing here that the catch below would take for the expected
      // exception.
      FAIL() << "no exception";
    } catch (const ENetSocksError& e) {
      EXPECT_EQ(e.ClassName(), row.cls);
      EXPECT_EQ(e.Message, row.message);
    }
  });
  // The two success codes, 90 for SOCKS 4 and 0 for SOCKS 5, must return quietly.
  EXPECT_NO_THROW(CheckSocks4Status(90));
  EXPECT_NO_THROW(CheckSocks5Status(0));
}

// The header's length depends on the address type in the fourth byte: 4 + 4 + 2 = 10 for IPv4, 4 +
// 1 + 5 + 2 = 12 for a name of five letters, 4 + 16 + 2 = 22 for IPv6. A datagram that ends before
// its header does is reported with false, not with an exception.
TEST(NetSocksWire, DatagramsShorterThanTheirHeaderAreDropped) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    std::string datagram;
    bool parsed;
    const char* address;
    Word port;
    TNetIPVersion version;
    // Index of the first data byte after the header. It may equal the datagram's size, as in the
    // IPv4 row without data, where ten bytes give offset 10.
    int offset;
  } rows[] = {
      {"empty", "", false, "", 0, Net_IPv4, 0},
      {"four bytes", "\x00\x00\x00\x01"s, false, "", 0, Net_IPv4, 0},
      {"IPv4 without its port", "\x00\x00\x00\x01\x7f\x00\x00\x01\x00"s, false, "", 0, Net_IPv4, 0},
      {"IPv4, no data", "\x00\x00\x00\x01\x7f\x00\x00\x01\x00\x07"s, true, "127.0.0.1", 7, Net_IPv4, 10},
      {"name cut short", "\x00\x00\x00\x03\x05"s + "abcde\x00"s, false, "", 0, Net_IPv4, 0},
      {"name, one data byte", "\x00\x00\x00\x03\x05"s + "abcde\x01\x00X"s, true, "abcde", 256, Net_IPv4, 12},
      {"name longer than the datagram", "\x00\x00\x00\x03\xff"s + std::string(20, 'a'), false, "", 0,
       Net_IPv4, 0},
      {"IPv6 cut short", "\x00\x00\x00\x04"s + std::string(17, '\0'), false, "", 0, Net_IPv4, 0},
      {"IPv6", "\x00\x00\x00\x04"s + std::string(15, '\0') + "\x01\x00\x35"s, true, "0:0:0:0:0:0:0:1", 53,
       Net_IPv6, 22},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    // Starting values that no row expects from a successful parse, so that an output the parser
    // left alone can be told from one it wrote.
    AnsiString address = "before";
    Word port = 1;
    TNetIPVersion version = Net_IPv4;
    int offset = -1;
    ASSERT_EQ(ParseUdpDatagram(Bytes(row.datagram), address, port, version, offset), row.parsed);
    // A dropped datagram must leave the address and the offset as they were; a caller's values are
    // not half overwritten by a header that turned out too short.
    if (!row.parsed) {
      EXPECT_EQ(address, "before");
      EXPECT_EQ(offset, -1);
      return;
    }
    EXPECT_EQ(address, row.address);
    EXPECT_EQ(port, row.port);
    EXPECT_EQ(version, row.version);
    EXPECT_EQ(offset, row.offset);
  });
}

// The reply to a connect request has a variable length, because the bound address may be a name.
// The client has to read exactly to the end of the port, or the tunnel's first data would be lost
// or mixed with reply bytes.
TEST(NetSocksHandshake, Socks5SendsExactBytesAndConsumesTheWholeReply) {
  using namespace std::string_literals;
  SocksProxy proxy(svSocks5);
  // A reply with a name as bound address, then the target's first bytes.
  TScriptedHandler io({"\x05\x00"s, "\x05\x00\x00\x03\x04name\x12\x34"s + "DATA"});
  proxy->OpenTunnel(&io, "example.org", 443, Net_IPv4);
  // The greeting offers one method, no authentication. The request then carries the target as a
  // name of 0x0b = 11 letters and port 443 as 01 bb; the name is left for the proxy to resolve.
  EXPECT_EQ(io.Sent, "\x05\x01\x00"s + "\x05\x01\x00\x03\x0b"s + "example.org\x01\xbb"s);
  TNetBytes first;
  // These four bytes come straight after the bound port 12 34 in the same scripted reply. Anything
  // other than "DATA" means the handshake consumed too little or too much.
  io.ReadByteArray(first, 4);
  EXPECT_EQ(Str(first), "DATA");
}

// With a password set up, the greeting offers method 2 alone, and the credentials travel in a
// message of their own between greeting and request, each behind its length byte: 04 for "user",
// 06 for "secret".
TEST(NetSocksHandshake, Socks5UserAndPassword) {
  using namespace std::string_literals;
  SocksProxy proxy(svSocks5);
  proxy->Authentication = saUsernamePassword;
  proxy->Username = "user";
  proxy->Password = "secret";
  // One reply for each step the client waits on: the method choice, the verdict on the
  // credentials, and the answer to the request with an IPv4 bound address.
  TScriptedHandler io({"\x05\x02"s, "\x01\x00"s, "\x05\x00\x00\x01\x7f\x00\x00\x01\x04\x38"s});
  proxy->OpenTunnel(&io, "10.1.2.3", 80, Net_IPv4);
  EXPECT_EQ(io.Sent,
            "\x05\x01\x02"s + "\x01\x04user\x06secret"s + "\x05\x01\x00\x01\x0a\x01\x02\x03\x00\x50"s);

  // One character more than a length byte can express. The empty Sent below shows that the check
  // runs before the greeting, even though the script has a method choice ready.
  proxy->Username = std::string(256, 'u');
  TScriptedHandler untouched({"\x05\x02"s});
  const auto raised = Raised([&] { proxy->OpenTunnel(&untouched, "10.1.2.3", 80, Net_IPv4); });
  EXPECT_EQ(raised.first, "ENetSocksAuthError");
  EXPECT_EQ(raised.second, "Authentication error to socks server.");
  EXPECT_EQ(untouched.Sent, "") << "nothing goes out with a length that does not fit";
}

// Runs the handshake against servers that refuse, talk another protocol, stop in the middle or say
// nothing. In these rows a SOCKS 5 reply that stops early becomes ENetSocksServerRespondError,
// whether the connection closed or stayed silent, while a cut SOCKS 4A reply surfaces as the
// handler's ENetConnClosedGracefully.
TEST(NetSocksHandshake, HostileAndShortRepliesRaiseClearly) {
  using namespace std::string_literals;
  // Accepts the greeting without authentication, so the rows that start with it fail in the reply
  // to the request and not earlier.
  const std::string ok = "\x05\x00"s;
  struct Row {
    const char* name;
    TSocksVersion version;
    std::vector<std::string> replies;
    bool hold;  // silent after the replies instead of closing
    const char* cls;
    const char* message;
  } rows[] = {
      {"no method acceptable",
       svSocks5,
       {"\x05\xff"s},
       false,
       "ENetSocksAuthMethodError",
       "Invalid socks authentication method."},
      {"another method",
       svSocks5,
       {"\x05\x02"s},
       false,
       "ENetSocksAuthMethodError",
       "Invalid socks authentication method."},
      {"closed at once", svSocks5, {}, false, "ENetSocksServerRespondError", "Socks server did not respond."},
      {"half a method reply",
       svSocks5,
       {"\x05"s},
       false,
       "ENetSocksServerRespondError",
       "Socks server did not respond."},
      {"silent", svSocks5, {}, true, "ENetSocksServerRespondError", "Socks server did not respond."},
      {"SOCKS 4 answer to SOCKS 5",
       svSocks5,
       {"\x04\x00"s},
       false,
       "ENetSocksUnknownError",
       "Unknown socks error."},
      {"wrong version in the reply",
       svSocks5,
       {ok, "\x04\x00\x00\x01\x7f\x00\x00\x01\x00\x50"s},
       false,
       "ENetSocksUnknownError",
       "Unknown socks error."},
      {"refused",
       svSocks5,
       {ok, "\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00"s},
       false,
       "ENetSocksServerConnectionRefusedError",
       "Connection refused."},
      {"unknown address type",
       svSocks5,
       {ok, "\x05\x00\x00\x09\x01\x02\x03\x04\x05\x06"s},
       false,
       "ENetSocksUnknownError",
       "Unknown socks error."},
      {"reply cut in the address",
       svSocks5,
       {ok, "\x05\x00\x00\x01\x7f\x00"s},
       false,
       "ENetSocksServerRespondError",
       "Socks server did not respond."},
      {"name longer than what comes",
       svSocks5,
       {ok, "\x05\x00\x00\x03\xc8short"s},
       false,
       "ENetSocksServerRespondError",
       "Socks server did not respond."},
      {"reply silent after its head",
       svSocks5,
       {ok, "\x05\x00\x00\x04"s},
       true,
       "ENetSocksServerRespondError",
       "Socks server did not respond."},
      {"SOCKS 4 rejected",
       svSocks4A,
       {"\x00\x5b\x00\x00\x00\x00\x00\x00"s},
       false,
       "ENetSocksRequestFailed",
       "Request rejected or failed."},
      {"SOCKS 4 cut short",
       svSocks4A,
       {"\x00\x5a\x00"s},
       false,
       "ENetConnClosedGracefully",
       "Connection Closed Gracefully."},
  };
  testsupport::ForEachRow(rows, [](const Row& row) {
    SocksProxy proxy(row.version);
    TScriptedHandler io(row.replies, row.hold);
    // Must be set before the tunnel opens: in the rows with hold the script neither answers nor
    // closes, and the read timeout is what ends the wait.
    io.SetReadTimeout(50);
    const auto raised = Raised([&] { proxy->OpenTunnel(&io, "target.example", 80, Net_IPv4); });
    EXPECT_EQ(raised.first, row.cls);
    EXPECT_EQ(raised.second, row.message);
  });
}

TEST(NetSocksHandshake, Socks4ConnectSendsTheAddressOfAnIPv4Text) {
  using namespace std::string_literals;
  SocksProxy proxy(svSocks4);
  proxy->Username = "u";
  TScriptedHandler io({"\x00\x5a\x00\x00\x00\x00\x00\x00"s + "next"});
  proxy->OpenTunnel(&io, "192.168.1.2", 80, Net_IPv4);
  EXPECT_EQ(io.Sent, "\x04\x01\x00\x50\xc0\xa8\x01\x02u\x00"s);
  TNetBytes rest;
  io.ReadByteArray(rest, 4);
  EXPECT_EQ(Str(rest), "next");
}

// Covers the defaults of a new proxy, the copy made by Assign, and the UDP calls for versions that
// cannot carry them.
TEST(NetSocksProxy, SettingsCopyEnablingAndTheUdpRefusal) {
  SocksProxy a(svSocks4A);
  EXPECT_EQ(a->Port, 1080);
  EXPECT_EQ(a->IPVersion, Net_IPv4);
  EXPECT_EQ(a->Authentication, saNoAuthentication);
  a->Host = "proxy.example";
  a->Username = "me";
  a->Authentication = saUsernamePassword;
  SocksProxy b(svNoSocks);
  EXPECT_FALSE(b->IsEnabled());
  // Assign has to bring the version along with the other settings, because IsEnabled turns from
  // false to true with it.
  b->Assign(a.p);
  EXPECT_TRUE(b->IsEnabled());
  EXPECT_EQ(b->Version, svSocks4A);
  EXPECT_EQ(b->Authentication, saUsernamePassword);
  EXPECT_EQ(b->Host, "proxy.example");
  EXPECT_EQ(b->Username, "me");

  for (TSocksVersion v : {svSocks4, svSocks4A}) {
    b->Version = v;
    // The handler is null on purpose: the version has to be refused before the handler is used.
    const auto raised = Raised([&] { b->UdpAssociate(nullptr, "", 0, Net_IPv4); });
    EXPECT_EQ(raised.first, "ENetSocksUDPNotSupportedBySOCKSVersion");
    EXPECT_EQ(raised.second, "UDP is not support in this SOCKS version.");
  }
  b->Version = svNoSocks;
  // With SOCKS switched off the UDP call does not raise, unlike versions 4 and 4A, and it must
  // cope with the null handler as well.
  EXPECT_NO_THROW(b->UdpAssociate(nullptr, "", 0, Net_IPv4));
  EXPECT_FALSE(b->ListenThrough(nullptr, 0));
}

// The getter gives out a disabled SOCKS object when the application has set none, so callers need
// no null check. What the setter does depends on the owner: a proxy with an owner is used as it
// is, one without is copied.
TEST(NetSocksProxy, TheHandlerAlwaysHasAProxy) {
  auto* handler = Create<TNetIOHandlerStack>(nullptr);
  TNetCustomTransparentProxy* made = handler->TransparentProxy();
  ASSERT_NE(made, nullptr);
  // The cast on the next line is valid for this class alone, so a mismatch has to stop the test
  // here.
  ASSERT_TRUE(Is<TNetSocksInfo>(made));
  EXPECT_EQ(static_cast<TNetSocksInfo*>(made)->Version, svNoSocks);
  EXPECT_FALSE(made->IsEnabled());
  EXPECT_EQ(handler->TransparentProxy(), made);

  // A proxy placed by the application and freed with its owner leaves the handler for a new SOCKS object.
  auto* owner = Create<TComponent>(nullptr);
  // The owner will free this proxy, so the handler may refer to it but has to notice when it goes
  // away.
  auto* placed = Create<TNetSocksInfo>(owner);
  handler->SetTransparentProxy(placed);
  EXPECT_EQ(handler->TransparentProxy(), placed);
  // Frees the placed proxy too. The handler must have dropped its pointer by the next call, or the
  // getter would return freed memory.
  Free(owner);
  TNetCustomTransparentProxy* again = handler->TransparentProxy();
  ASSERT_NE(again, nullptr);
  // The handler's own object has no owner (it may take the freed one's address).
  EXPECT_EQ(again->Owner(), nullptr);
  EXPECT_TRUE(Is<TNetSocksInfo>(again));

  // Settings without an owner are copied into the handler's own object.
  SocksProxy settings(svSocks5);
  settings->Host = "relay";
  handler->SetTransparentProxy(settings.p);
  // A different address shows the copy. The wrapper keeps its object and frees it at the end of
  // the scope, after the handler is gone.
  EXPECT_NE(handler->TransparentProxy(), settings.p);
  EXPECT_EQ(handler->TransparentProxy()->Host, "relay");
  EXPECT_TRUE(handler->TransparentProxy()->IsEnabled());
  Free(handler);
}

}  // namespace
}  // namespace tk
