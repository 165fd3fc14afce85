// The socket stack, socket handle, IO handler and TCP client against real loopback peers.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/IOHandlerSocket.h"
#include "net/core/IOHandlerStack.h"
#include "net/core/SocketHandle.h"
#include "net/core/Stack.h"
#include "net/core/TCPClient.h"
#include "net/core/tests/win32/Peers.h"
#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using nettest::Hex;
using nettest::TPeer;

// A client without owner, freed at the end of the test.
struct Client {
  TNetTCPClient* c = new TNetTCPClient(nullptr);
  explicit Client(Word port = 0) {
    c->SetHost("127.0.0.1");
    c->SetPort(port);
  }
  ~Client() { Free(c); }
  TNetTCPClient* operator->() const { return c; }
  TNetIOHandler* io() const { return c->IOHandler(); }
};

// One usage of the stack for tests that use a socket handle on its own.
struct StackUsage {
  StackUsage() { TNetStack::AcquireStack(); }
  ~StackUsage() { TNetStack::ReleaseStack(); }
};

TEST(NetStack, StartsOnceAndEndsWithItsLastHolder) {
  ASSERT_EQ(TNetStack::StackUsageCount(), 0);
  auto* a = new TNetTCPClient(nullptr);
  auto* b = new TNetTCPClient(nullptr);
  TNetStack* first = GlobalStack();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ClassName(), "TNetStackWindows");
  Free(a);
  EXPECT_EQ(GlobalStack(), first);
  Free(b);
  EXPECT_EQ(GlobalStack(), nullptr);
  // A later holder builds a new stack; the socket library stays started and resolves at once.
  Client c;
  ASSERT_NE(GlobalStack(), nullptr);
  EXPECT_EQ(GlobalStack()->ResolveHostName("localhost", Net_IPv4), "127.0.0.1");
  EXPECT_EQ(GlobalStack()->ResolveHostName("10.1.2.3", Net_IPv4), "10.1.2.3");
  EXPECT_EQ(GlobalStack()->ResolveHostName("::1", Net_IPv6), "0:0:0:0:0:0:0:1");
}

TEST(NetStack, SocketErrorTextsAreTheLibrarysOwn) {
  StackUsage usage;
  TNetStack* stack = GlobalStack();
  EXPECT_EQ(stack->SocketErrorMessage(10060), "Socket Error # 10060\r\nConnection timed out.");
  EXPECT_EQ(stack->SocketErrorMessage(11001), "Socket Error # 11001\r\nHost not found.");
  EXPECT_EQ(stack->SocketErrorMessage(4242), "Socket Error # 4242\r\n");
  try {
    stack->RaiseForSocketError(10038);
    FAIL() << "no exception";
  } catch (const ENetNotASocket& e) {
    EXPECT_EQ(e.SocketErrorCode, 10038);
  }
}

TEST(NetTCPClient, ConnectFailuresCarryTheirCodesAndTexts) {
  TPeer refused("refuse");
  ASSERT_NE(refused.Port(), 0) << "the peer hub is not running";
  struct Row {
    const char* name;
    const char* host;
    Word port;
    int code;
    const char* message;
  };
  const Row rows[] = {
      {"refused", "127.0.0.1", refused.Port(), 10061, "Socket Error # 10061\r\nConnection refused."},
      // A name with blanks never reaches a name server: the resolver refuses it on the spot.
      {"unknown host", "no such host", 80, 11001, "Socket Error # 11001\r\nHost not found."},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    Client client(r.port);
    client->SetHost(r.host);
    try {
      client->OpenConnection();
      FAIL() << "connected";
    } catch (const ENetSocketError& e) {
      EXPECT_EQ(e.SocketErrorCode, r.code);
      EXPECT_EQ(e.Message, r.message);
    }
    EXPECT_EQ(client.io(), nullptr) << "a failed connect frees the handler the client made";
    EXPECT_FALSE(client->IsConnected());
  });
}

TEST(NetTCPClient, StatusEventsInOrder) {
  TPeer peer("sendhold");
  struct Log : TObject {
    std::vector<AnsiString> texts;
    void Status(TObject*, TNetStatus, const AnsiString& t) { texts.push_back(t); }
  } log;
  Client client(peer.Port());
  client->SetHost("localhost");
  client->OnStatus = TNetStatusEvent(&log, &Log::Status);
  client->OpenConnection();
  EXPECT_TRUE(client->IsConnected());
  try {
    client->OpenConnection();
    FAIL() << "connected twice";
  } catch (const ENetAlreadyConnected& e) {
    EXPECT_EQ(e.Message, "Already connected.");
  }
  client->CloseConnection();
  EXPECT_EQ(log.texts, (std::vector<AnsiString>{"Resolving hostname localhost.", "Connecting to 127.0.0.1.",
                                                "Connected.", "Disconnecting.", "Disconnected."}));
  client->CloseConnection();  // not open: no events
  EXPECT_EQ(log.texts.size(), 5u);
}

TEST(NetIOHandler, GracefulCloseLeavesBufferedBytesReadable) {
  TPeer peer("send " + Hex("abc\r\nxyz"));
  Client client(peer.Port());
  client->OpenConnection();
  EXPECT_EQ(client.io()->ReadLine(), "abc");
  try {
    client.io()->ReadLine();
    FAIL() << "a line without its terminator";
  } catch (const ENetConnClosedGracefully& e) {
    EXPECT_EQ(e.Message, "Connection Closed Gracefully.");
  }
  EXPECT_TRUE(client->IsConnected()) << "unread bytes keep the connection readable";
  EXPECT_EQ(client.io()->TakeBufferedText(), "xyz");
  EXPECT_FALSE(client->IsConnected());
  EXPECT_THROW(client.io()->ReadOneByte(), ENetConnClosedGracefully);
}

TEST(NetIOHandler, ResetMidLineKeepsWhatArrived) {
  // The peer resets the connection in the middle of a line. A reset (10054) ends the connection like a
  // graceful close (Wine reports it as one): the bytes that came stay readable, the read that needs more
  // raises "Connection Closed Gracefully.", and the connection is over once they are taken.
  TPeer peer("reset " + Hex("ab\nxy"));
  Client client(peer.Port());
  client->OpenConnection();
  EXPECT_EQ(client.io()->ReadLine(), "ab");
  EXPECT_THROW(client.io()->ReadLine(), ENetConnClosedGracefully);
  EXPECT_EQ(client.io()->TakeBufferedText(), "xy");
  EXPECT_FALSE(client->IsConnected());
}

TEST(NetIOHandler, LinesAcrossTransportReadsAndTheMaximum) {
  TPeer peer("sendhold " + Hex("ab") + " " + Hex("c\r\n") + " " + Hex("abcdefgh\nabcdefgh\n"));
  Client client(peer.Port());
  client->OpenConnection();
  EXPECT_EQ(client.io()->ReadLine(), "abc");
  try {
    client.io()->ReadLine("\n", -1, 4);
    FAIL() << "no exception";
  } catch (const ENetReadLnMaxLineLengthExceeded& e) {
    EXPECT_EQ(e.Message, "Max line length exceeded.");
  }
  client.io()->MaxLineAction = maSplit;
  EXPECT_EQ(client.io()->ReadLine("\n", -1, 4), "abcd");
  EXPECT_TRUE(client.io()->LastLineSplit());
  EXPECT_EQ(client.io()->ReadLine("\n", -1, 4), "efgh");
  EXPECT_FALSE(client.io()->LastLineSplit());
  EXPECT_EQ(client.io()->ReadLine(), "abcdefgh");
}

TEST(NetIOHandler, ReadTimeouts) {
  TPeer peer("sendhold");
  Client client(peer.Port());
  client->SetReadTimeout(300);
  client->OpenConnection();
  try {
    client.io()->ReadLine();
    FAIL() << "no exception";
  } catch (const ENetReadTimeout& e) {
    EXPECT_EQ(e.Message, "Read timed out.");
  }
  EXPECT_EQ(client.io()->ReadLine("\n", 100), "");
  EXPECT_TRUE(client.io()->LastLineTimedOut());
}

// A thread waiting without limit on a silent connection learns that another thread released the socket
// at its next check, instead of waiting for ever.
TEST(NetSocketHandle, AnEndlessWaitEndsWhenAnotherThreadReleasesTheSocket) {
  TPeer peer("sendhold");
  Client client(peer.Port());
  client->OpenConnection();
  auto* handler = static_cast<TNetIOHandlerSocket*>(client.io());
  TNetSocketHandle* handle = handler->SocketHandle();
  auto outcome = std::make_shared<std::promise<std::string>>();
  std::thread waiter([handle, outcome] {
    try {
      handle->WaitReadableHandle(-1);
      outcome->set_value("readable");
    } catch (const ENetConnClosedGracefully& e) {
      outcome->set_value(e.Message);
    } catch (...) {
      outcome->set_value("another exception");
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  handle->ReleaseHandle();
  std::future<std::string> result = outcome->get_future();
  const bool ended = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) {
    waiter.detach();  // still blocked: the process ends it
    FAIL() << "the wait did not end";
  }
  waiter.join();
  EXPECT_EQ(result.get(), "Connection Closed Gracefully.");
}

// A read without time-out blocks in the receive itself (no readiness check before it); a release of the
// socket by another thread still ends it.
TEST(NetIOHandler, AnEndlessReadEndsWhenAnotherThreadReleasesTheSocket) {
  TPeer peer("sendhold");
  Client client(peer.Port());
  client->OpenConnection();
  TNetIOHandler* io = client.io();
  TNetSocketHandle* handle = static_cast<TNetIOHandlerSocket*>(io)->SocketHandle();
  auto outcome = std::make_shared<std::promise<std::string>>();
  std::thread reader([io, outcome] {
    try {
      io->ReadLine();
      outcome->set_value("a line");
    } catch (const Exception&) {
      outcome->set_value("raised");
    }
  });
  std::future<std::string> result = outcome->get_future();
  if (result.wait_for(std::chrono::milliseconds(300)) == std::future_status::ready) {
    reader.join();  // the handle may be gone with the connection
    FAIL() << "the read ended before the release: " << result.get();
  }
  handle->ReleaseHandle();
  const bool ended = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) {
    reader.detach();  // still blocked: the process ends it
    FAIL() << "the read did not end";
  }
  reader.join();
  EXPECT_EQ(result.get(), "raised");
}

TEST(NetTCPClient, ConnectTimeoutAgainstAFullBacklog) {
  TPeer peer("backlog");
  Client client(peer.Port());
  client->SetConnectTimeout(300);
  const auto start = std::chrono::steady_clock::now();
  try {
    client->OpenConnection();
    FAIL() << "connected";
  } catch (const ENetConnectTimeout& e) {
    EXPECT_EQ(e.Message, "Connect timed out.");
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(ms, 250);
  // Without the limit a connect into a full backlog hangs for minutes while SYNs are retried; the bound only
  // has to tell the two apart, with room for a machine busy with other test programs.
  EXPECT_LT(ms, 10000);
  // The connect thread has ended before the exception left, and the handler the client made is gone with
  // its socket.
  EXPECT_EQ(client.io(), nullptr);
}

TEST(NetTCPClient, ConnectsWithATimeOutThroughTheConnectThread) {
  struct Row {
    const char* name;
    const char* peer;  // a fresh peer per row: an echo serves one connection
    int timeout;
    int code;  // 0: connects
    const char* message;
  };
  const Row rows[] = {
      {"connects within the limit", "echo", 5000, 0, ""},
      {"no limit waits until connected", "echo", -1, 0, ""},
      {"refused inside the thread carries its code", "refuse", 5000, 10061,
       "Socket Error # 10061\r\nConnection refused."},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TPeer peer(r.peer);
    ASSERT_NE(peer.Port(), 0) << "the peer hub is not running";
    Client client(peer.Port());
    client->SetConnectTimeout(r.timeout);
    client->SetReadTimeout(5000);
    try {
      client->OpenConnection();
      EXPECT_EQ(r.code, 0) << "connected";
      client.io()->WriteLine("ping");
      EXPECT_EQ(client.io()->ReadLine(), "ping");
    } catch (const ENetSocketError& e) {
      EXPECT_EQ(e.SocketErrorCode, r.code);
      EXPECT_EQ(e.Message, r.message);
    }
  });
}

TEST(NetSocketHandle, BindsInPortRanges) {
  StackUsage usage;
  // Three consecutive ports that were free a moment ago.
  TNetSocketHandle probe(nullptr);
  probe.AllocateHandle();
  probe.BindLocal();
  const Word base = probe.Port() > 60000 ? 40000 : probe.Port();
  probe.ReleaseHandle();

  TNetSocketHandle a(nullptr), b(nullptr), c(nullptr);
  for (TNetSocketHandle* h : {&a, &b}) {
    h->AllocateHandle();
    h->SetIP("127.0.0.1");
    h->SetClientPortMin(base);
    h->SetClientPortMax(static_cast<Word>(base + 2));
  }
  a.BindLocal();
  EXPECT_EQ(a.Port(), base + 2);
  b.BindLocal();
  EXPECT_EQ(b.Port(), base + 1);

  TNetSocketHandle holder(nullptr);
  holder.AllocateHandle();
  holder.SetIP("127.0.0.1");
  holder.SetPort(base);
  holder.BindLocal();
  c.AllocateHandle();
  c.SetIP("127.0.0.1");
  c.SetClientPortMin(base);
  c.SetClientPortMax(static_cast<Word>(base + 2));
  try {
    c.BindLocal();
    FAIL() << "bound";
  } catch (const ENetCanNotBindPortInRange& e) {
    EXPECT_EQ(e.Message, Format("Can not bind in port range (%d - %d)", {base, base + 2}));
  }
  c.SetClientPortMin(6000);
  c.SetClientPortMax(5000);
  try {
    c.BindLocal();
    FAIL() << "bound";
  } catch (const ENetInvalidPortRange& e) {
    EXPECT_EQ(e.Message, "Invalid Port Range (6000 - 5000)");
  }
  EXPECT_NO_THROW(c.SetIPVersion(Net_IPv4));
  EXPECT_THROW(c.SetIPVersion(Net_IPv6), ENetCannotSetIPVersionWhenConnected);
  c.SetUseNagle(false);
  EXPECT_EQ(c.GetOption(NetTcpLevel, NetOptNoDelay), 1);
}

TEST(NetIOHandler, ALongLineWithoutTerminatorRaisesWithBoundedMemory) {
  TPeer peer("flood");
  Client client(peer.Port());
  client->OpenConnection();
  try {
    client.io()->ReadLine();
    FAIL() << "no exception";
  } catch (const ENetReadLnMaxLineLengthExceeded& e) {
    EXPECT_EQ(e.Message, "Max line length exceeded.");
  }
  EXPECT_LT(client.io()->ReceiveBuffer()->BufferCapacity(), 16384 + 2 * 32768 + 4096);
  client.io()->MaxLineAction = maSplit;
  const AnsiString piece = client.io()->ReadLine();
  EXPECT_EQ(piece.size(), 16384u);
  EXPECT_TRUE(client.io()->LastLineSplit());
}

TEST(NetIOHandler, ReadToStreamGrowsOnlyWithTheData) {
  TPeer peer("send " + Hex("hello"));
  Client client(peer.Port());
  client->OpenConnection();
  TMemoryStream stream;
  // A peer-announced size of 10^12 bytes: nothing is allocated ahead of the bytes.
  EXPECT_THROW(client.io()->ReadToStream(&stream, 1000000000000LL), ENetConnClosedGracefully);
  EXPECT_EQ(stream.Size(), 5);

  TPeer rest("send " + Hex("all of it"));
  Client second(rest.Port());
  second->OpenConnection();
  TMemoryStream all;
  second.io()->ReadToStream(&all, -1, true);
  EXPECT_EQ(all.Size(), 9);
}

TEST(NetIOHandler, WritesThroughEncodingsAndBuffering) {
  TPeer peer("echo");
  Client client(peer.Port());
  client->OpenConnection();
  TStringList lines;
  lines.Add("a");
  lines.Add("b");
  client.io()->WriteLines(&lines, true);
  TNetBytes echoed;
  client.io()->ReadByteArray(echoed, 10);
  EXPECT_EQ(ByteRangeToHex(echoed),
            "000000026"
            "10D0A620D0A");
  // Text in the ANSI code page goes out in ASCII, a "?" for each other character, unless an encoding
  // that holds it is named.
  const testsupport::TCodePageText& word = testsupport::AnsiWord();
  const testsupport::PerCodePage<AnsiString> ascii = {"caf?", "????", "???"};
  client.io()->WriteLine(word.ansi);
  EXPECT_EQ(client.io()->ReadLine(), ascii.Current());
  client.io()->WriteLine(word.ansi, GetUTF8Encoding());
  EXPECT_EQ(client.io()->ReadLine("\n", -1, -1, GetUTF8Encoding()), word.ansi);
  client.io()->WriteLineDotStuffed(".x");
  EXPECT_EQ(client.io()->ReadLine(), "..x");
}

TEST(NetIOHandler, TheInterceptChainSeesEveryByteInOrder) {
  TPeer peer("echo");
  struct Tap : TObject {
    std::vector<AnsiString>* log;
    AnsiString name;
    void Send(TObject*, TNetBytes& b) {
      log->push_back(name + ">" + ByteArrayToRawText(b));
      for (Byte& x : b) x = (x >= 'a' && x <= 'z') ? x - 32 : x;  // upper-case on the way out
    }
    void Receive(TObject*, TNetBytes& b) {
      log->push_back(name + "<" + ByteArrayToRawText(b));
      b.insert(b.begin(), Byte(name[0]));
    }
  };
  std::vector<AnsiString> log;
  Tap ta, tb;
  ta.log = tb.log = &log;
  ta.name = "A";
  tb.name = "B";
  auto* a = new TNetConnectionIntercept(nullptr);
  auto* b = new TNetConnectionIntercept(nullptr);
  a->SetIntercept(b);
  a->OnSend = TNetInterceptStreamEvent(&ta, &Tap::Send);
  a->OnReceive = TNetInterceptStreamEvent(&ta, &Tap::Receive);
  b->OnSend = TNetInterceptStreamEvent(&tb, &Tap::Send);
  b->OnReceive = TNetInterceptStreamEvent(&tb, &Tap::Receive);
  {
    Client client(peer.Port());
    client->SetIntercept(a);
    client->OpenConnection();
    client.io()->WriteLine("hi");
    EXPECT_EQ(client.io()->ReadLine(), "ABHI");
    client->CloseConnection();
  }
  EXPECT_EQ(log, (std::vector<AnsiString>{"A>hi\r\n", "B>HI\r\n", "B<HI\r\n", "A<BHI\r\n"}));
  Free(a);
  Free(b);
}

}  // namespace
}  // namespace tk
