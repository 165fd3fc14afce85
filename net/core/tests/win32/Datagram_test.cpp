// The socket stack's datagram, multicast, option, service and file calls against loopback peers.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "net/core/Exceptions.h"
#include "net/core/SocketListWindows.h"
#include "net/core/Stack.h"
#include "net/core/TCPClient.h"
#include "net/core/tests/BytesText.h"
#include "net/core/tests/win32/Peers.h"
#include "net/core/win32/StackWindows.h"
#include "toolkit/platform/Process.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

using nettest::Bytes;
using nettest::TPeer;

// A stack usage and the sockets a test made, closed at its end.
struct Sockets {
  // A usage must be held before the first stack() call, because GlobalStack() is null while nobody
  // holds the stack.
  Sockets() { TNetStack::AcquireStack(); }
  ~Sockets() {
    // The sockets are closed while the usage is still held. Releasing the last one makes
    // GlobalStack() null, and stack() would have nothing to close them with.
    for (TNetSocket s : made) stack()->CloseSocketHandle(s);
    TNetStack::ReleaseStack();
  }
  TNetStack* stack() const { return GlobalStack(); }
  // A datagram socket bound to 127.0.0.1 on a free port.
  TNetSocket Udp(Word& port, const AnsiString& address = "127.0.0.1") {
    const TNetSocket s = stack()->CreateSocket(NetSockDatagram, NetProtoUdp, Net_IPv4);
    // Recorded before the bind, so a bind that raises still leaves the socket to the destructor.
    made.push_back(s);
    // Port 0 lets the system pick a free port. LocalAddressOf then reads the chosen number back
    // into the caller's `port`, so tests running side by side do not compete for a fixed one.
    stack()->BindSocket(s, address, 0, Net_IPv4);
    AnsiString ip;
    TNetIPVersion v;
    stack()->LocalAddressOf(s, ip, port, v);
    return s;
  }
  // Waits on a list holding just this socket. Tests call it before a receive, so a lost datagram
  // fails the test after the time-out instead of blocking it.
  bool Readable(TNetSocket s, int timeout = 5000) {
    const auto list = TNetSocketList::NewSocketList();
    list->AddSocket(s);
    return list->WaitForRead(timeout);
  }
  // Owns its sockets: a test that creates one without Udp appends it here to have it closed.
  std::vector<TNetSocket> made;
};

TEST(NetStackDatagrams, EchoThroughThePeerKeepsTheSenderAndCutsToTheRoom) {
  TPeer echo("udpecho");
  ASSERT_NE(echo.Port(), 0) << "the peer hub is not running";
  Sockets env;
  Word port;
  const TNetSocket s = env.Udp(port);
  struct Row {
    const char* name;
    const char* sent;
    int room;
    const char* received;
  };
  const Row rows[] = {
      {"whole datagram", "hello, datagram", 64, "hello, datagram"},
      {"longer than the room is cut", "0123456789", 4, "0123"},
      {"empty datagram", "", 8, ""},
  };
  // The rows share one socket, so each must consume its own datagram. In the second row 10 bytes
  // meet a room of 4: "0123" is returned and the other 6 are dropped, or the empty row would read
  // "456789".
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const TNetBytes sent = Bytes(r.sent);
    // Size -1 with offset 0 sends the whole array. The result is the count of bytes sent, which is
    // 0 for the empty row.
    EXPECT_EQ(env.stack()->SendDatagram(s, sent, -1, 0, "127.0.0.1", echo.Port(), Net_IPv4),
              static_cast<int>(sent.size()));
    // An empty datagram makes the socket readable too. The receive then returns 0, which for
    // datagrams is a length and not the end of a connection.
    ASSERT_TRUE(env.Readable(s));
    TNetBytes room(static_cast<size_t>(r.room));
    AnsiString from;
    Word fromPort = 0;
    // Starts as the wrong version, so the check for Net_IPv4 below shows that the receive filled
    // it in.
    TNetIPVersion version = Net_IPv6;
    const int n = env.stack()->ReceiveDatagram(s, room, from, fromPort, version);
    EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(room.data()), static_cast<size_t>(n)), r.received);
    EXPECT_EQ(from, "127.0.0.1");
    EXPECT_EQ(fromPort, echo.Port());
    EXPECT_EQ(version, Net_IPv4);
  }
}

TEST(NetStackDatagrams, SendsOnlyTheAvailableRangeAndRefusesOversizedDatagrams) {
  Sockets env;
  Word aPort, bPort;
  const TNetSocket a = env.Udp(aPort);
  const TNetSocket b = env.Udp(bPort);
  // Size 3 from offset 2 of "abcdef" takes the bytes at 2, 3 and 4, which are "cde".
  EXPECT_EQ(env.stack()->SendDatagram(a, Bytes("abcdef"), 3, 2, "127.0.0.1", bPort, Net_IPv4), 3);
  ASSERT_TRUE(env.Readable(b));
  TNetBytes room(16);
  AnsiString from;
  Word fromPort;
  TNetIPVersion version;
  const int n = env.stack()->ReceiveDatagram(b, room, from, fromPort, version);
  EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(room.data()), static_cast<size_t>(n)), "cde");
  EXPECT_EQ(fromPort, aPort);
  try {
    // 70000 bytes cannot fit in one UDP datagram, whose length field has 16 bits and ends at
    // 65535.
    env.stack()->SendDatagram(a, TNetBytes(70000, 'x'), -1, 0, "127.0.0.1", bPort, Net_IPv4);
    FAIL() << "no exception";
  } catch (const ENetPackageSizeTooBig& e) {
    EXPECT_EQ(e.Message, "Package Size Too Big.");
  }
}

TEST(NetStackDatagrams, ReceiveMessageReportsSenderAndDestination) {
  Sockets env;
  Word aPort, bPort;
  const TNetSocket a = env.Udp(aPort);
  const TNetSocket b = env.Udp(bPort);
  // Set before the send, so that the datagram already arrives with its destination address
  // recorded for DestIP.
  env.stack()->SetSocketOptionInt(b, NetIPLevel, NetOptPacketInfo, 1);
  env.stack()->SendDatagram(a, Bytes("pkt"), -1, 0, "127.0.0.1", bPort, Net_IPv4);
  ASSERT_TRUE(env.Readable(b));
  TNetBytes room(8);
  TNetPacketInfo info;
  EXPECT_EQ(env.stack()->ReceiveMessage(b, room, info), 3);
  EXPECT_EQ(info.SourceIP, "127.0.0.1");
  EXPECT_EQ(info.SourcePort, aPort);
  EXPECT_EQ(info.SourceIPVersion, Net_IPv4);
  EXPECT_EQ(info.DestIP, "127.0.0.1");
}

TEST(NetStackDatagrams, MulticastGroupJoinedHeardAndLeft) {
  Sockets env;
  TNetStack* stack = env.stack();
  Word port;
  const TNetSocket listener = env.Udp(port, "");
  Word senderPort;
  const TNetSocket sender = env.Udp(senderPort);
  const AnsiString group = "239.255.42.99";

  // Addresses outside the multicast ranges are refused without a call.
  EXPECT_FALSE(stack->JoinMulticastGroup(listener, "192.168.1.1", "127.0.0.1", Net_IPv4));
  EXPECT_FALSE(stack->JoinMulticastGroup(listener, "::1", "", Net_IPv6));

  ASSERT_TRUE(stack->JoinMulticastGroup(listener, group, "127.0.0.1", Net_IPv4));
  // A time-to-live of 1 keeps the datagrams from passing any router. The check below reads it back
  // through the general option call, which shows that it reached the IPv4 level.
  stack->SetMulticastTTL(sender, 1, Net_IPv4);
  stack->SetMulticastLoopback(sender, true, Net_IPv4);
  EXPECT_EQ(stack->GetSocketOptionInt(sender, NetIPLevel, NetOptMulticastTTL), 1);
  // The sender's datagrams leave by the loopback interface, where the group was joined.
  Byte loopback[4] = {127, 0, 0, 1};
  stack->RawSetOption(sender, NetIPLevel, 9 /* IP_MULTICAST_IF */, loopback, 4);
  stack->SendDatagram(sender, Bytes("to the group"), -1, 0, group, port, Net_IPv4);
  ASSERT_TRUE(env.Readable(listener)) << "the group's datagram did not arrive";
  TNetBytes room(32);
  AnsiString from;
  Word fromPort;
  TNetIPVersion version;
  const int n = stack->ReceiveDatagram(listener, room, from, fromPort, version);
  EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(room.data()), static_cast<size_t>(n)), "to the group");
  EXPECT_EQ(fromPort, senderPort);

  // Names the same group and interface as the join, since a membership belongs to that pair.
  EXPECT_TRUE(stack->LeaveMulticastGroup(listener, group, "127.0.0.1", Net_IPv4));
  // Leaving twice is the system's error: the group is no longer joined.
  EXPECT_THROW(stack->LeaveMulticastGroup(listener, group, "127.0.0.1", Net_IPv4), ENetSocketError);
}

TEST(NetStackOptions, RawCallsAndSocketLists) {
  Sockets env;
  TNetStack* stack = env.stack();
  const TNetSocket raw = stack->RawSocket(NetFamilyIPv4, NetSockDatagram, NetProtoUdp, false);
  ASSERT_NE(raw, InvalidNetSocket);
  env.made.push_back(raw);
  // `length` goes in as the room in bytes and comes back as the bytes written, here 4 for an int.
  int type = 0, length = sizeof type;
  stack->RawGetOption(raw, NetSocketLevel, NetOptType, &type, length);
  EXPECT_EQ(type, NetSockDatagram);
  EXPECT_EQ(length, 4);
  // An unknown address family gives InvalidNetSocket instead of an exception, whereas the failing
  // option call after it raises.
  EXPECT_EQ(stack->RawSocket(9999, NetSockDatagram, 0, false), InvalidNetSocket);
  EXPECT_THROW(stack->RawSetOption(raw, NetSocketLevel, 0x7777, &type, 4), ENetSocketError);

  // FIONREAD through the control call: the bytes waiting on the socket.
  Word aPort, bPort;
  const TNetSocket a = env.Udp(aPort);
  const TNetSocket b = env.Udp(bPort);
  stack->SendDatagram(a, Bytes("12345"), -1, 0, "127.0.0.1", bPort, Net_IPv4);
  auto readable = std::unique_ptr<TNetSocketList>();
  TNetSocketListWindows both;
  both.AddSocket(a);
  both.AddSocket(b);
  // Both sockets are watched but only b has data, so the new list must hold b alone.
  ASSERT_TRUE(both.WaitForReadList(readable, 5000));
  ASSERT_NE(readable, nullptr);
  EXPECT_EQ(readable->SocketCount(), 1);
  EXPECT_TRUE(readable->HasSocket(b));
  Cardinal pending = 0;
  // The datagram has not been read yet, so its 5 bytes are still pending.
  EXPECT_EQ(stack->SocketIoControl(b, 0x4004667F /* FIONREAD */, pending), 0);
  EXPECT_EQ(pending, 5u);
  // Nothing readable: the caller's list stays as it was.
  TNetSocketListWindows quiet;
  quiet.AddSocket(a);
  EXPECT_FALSE(quiet.WaitForReadList(readable, 0));
  EXPECT_TRUE(readable->HasSocket(b));
  // Writable and failed sets in one wait: both sockets can send, neither failed.
  TNetSocketListWindows writable, failed;
  writable.AddSocket(a);
  writable.AddSocket(b);
  // Put in so that the wait has something to remove: SelectOn narrows the lists in place, and the
  // count of `failed` drops from 1 to 0 while `writable` keeps both.
  failed.AddSocket(a);
  EXPECT_TRUE(TNetSocketList::SelectOn(nullptr, &writable, &failed, 5000));
  EXPECT_EQ(writable.SocketCount(), 2);
  EXPECT_EQ(failed.SocketCount(), 0);
}

TEST(NetStackOptions, ServicesAddressesAndProtocols) {
  Sockets env;
  TNetStack* stack = env.stack();
  std::unique_ptr<TStringList> names = stack->ServiceNamesForPort(80);
  ASSERT_NE(names, nullptr);
  EXPECT_GE(names->IndexOf("http"), 0) << names->Text();
  EXPECT_EQ(stack->PortForService("http"), 80);
  EXPECT_THROW(stack->ServiceNamesForPort(1), ENetSocketError);  // no service at port 1 here

  TStringList addresses;
  stack->ListLocalAddresses(&addresses);
  // With an empty list the loop below would pass without checking anything.
  ASSERT_GT(addresses.Count(), 0);
  for (int i = 0; i < addresses.Count(); ++i)
    EXPECT_TRUE(TNetStack::IsIPv4Text(addresses[i])) << addresses[i];

  EXPECT_TRUE(IPv6FunctionsAvailable());
  // Compares the two answers with each other and not with true, so the test also holds on a
  // machine without IPv6.
  EXPECT_EQ(stack->HasIPv6Protocol(), stack->SupportsFamily(Net_IPv6));
}

TEST(NetStackOptions, WriteChecksumMakesTheIcmpSumVerify) {
  Sockets env;
  // An ICMP echo request, checksum field zero: summing the written packet again gives zero.
  TNetBytes packet = {8, 0, 0, 0, 0x12, 0x34, 0, 1, 'p', 'i', 'n', 'g', '!'};
  // The last argument is the offset of the checksum field, bytes 2 and 3 of the ICMP header. Taken
  // as big-endian words, with the odd last byte padded by zero, the packet sums to 0x11A05.
  // Folding the carry gives 0x1A06, and its complement 0xE5F9 is the checksum.
  env.stack()->WriteChecksum(InvalidNetSocket, packet, Net_IPv4, 0, "127.0.0.1", 2);
  EXPECT_NE(packet[2] | packet[3], 0);
  EXPECT_EQ(TNetStack::InternetChecksum(packet), 0);
}

TEST(NetStackFiles, SendFileToHandsTheWholeFileToTheSocket) {
  TPeer echo("echo");
  ASSERT_NE(echo.Port(), 0) << "the peer hub is not running";
  Sockets env;
  TNetStack* stack = env.stack();
  const AnsiString path = platform::TempPath() + "zelmo_sendfile_test.bin";
  std::string content;
  // 100000 bytes exceed the 65536-byte chunk below, so the echo needs more than one receive. The
  // repeating alphabet makes most lost or misplaced pieces visible in the comparison.
  for (int i = 0; i < 100000; ++i) content += static_cast<char>('a' + i % 26);
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is sent.
  std::ofstream(path.c_str(), std::ios::binary) << content;
  ScopeGuard remove([&] { std::remove(path.c_str()); });

  const TNetSocket s = stack->CreateSocket(NetSockStream, 0, Net_IPv4);
  env.made.push_back(s);
  stack->ConnectSocket(s, "127.0.0.1", echo.Port(), Net_IPv4);
  EXPECT_EQ(SendFileTo(s, path), static_cast<Int64>(content.size()));
  std::string back;
  TNetBytes chunk(65536);
  // A stream may return the data in pieces of any size. The loop ends when everything is back,
  // after 5 seconds of silence, or when the receive returns nothing.
  while (back.size() < content.size() && env.Readable(s)) {
    const int n = stack->ReceiveBytes(s, chunk);
    if (n <= 0) break;
    back.append(reinterpret_cast<const char*>(chunk.data()), static_cast<size_t>(n));
  }
  EXPECT_EQ(back, content);
  // A file that is not there counts as 0 bytes sent and raises nothing.
  EXPECT_EQ(SendFileTo(s, path + ".missing"), 0);

  // A plain client's handler hands whole files to it, and so the peer sees the file as it is.
  ASSERT_NE(NetSendFileRoutine(), nullptr);
  auto* client = new TNetTCPClient(nullptr);
  // Declared after env, so the client is freed before env gives up its stack usage, even when an
  // assertion leaves the test early.
  ScopeGuard freeClient([&] { Free(client); });
  client->SetHost("127.0.0.1");
  TPeer second("echo");  // the first echo serves one connection
  client->SetPort(second.Port());
  client->OpenConnection();
  EXPECT_EQ(client->IOHandler()->WriteFileContents(path), static_cast<Int64>(content.size()));
  TNetBytes echoed;
  // Asks for the exact count, because the echoed file has no terminator to read up to.
  client->IOHandler()->ReadByteArray(echoed, static_cast<int>(content.size()), false);
  EXPECT_EQ(std::string(echoed.begin(), echoed.end()), content);
}

}  // namespace
}  // namespace tk
