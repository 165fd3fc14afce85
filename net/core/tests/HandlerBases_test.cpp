// The thread-safe values, the server IO handler bases, the TLS registry and the TLS handler base's
// routing of reads and writes while TLS is on.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "net/core/SSLIOHandlerSocketBase.h"
#include "net/core/SSLRegistry.h"
#include "net/core/ServerIOHandler.h"
#include "net/core/ThreadSafe.h"

namespace tk {
namespace {

TEST(NetThreadSafe, TheHolderReadsAStableValueAndMayLockAgain) {
  TNetThreadSafeBoolean flag;
  EXPECT_FALSE(flag.Value());
  flag.Lock();
  flag.Lock();  // re-entrant: the holder's own accessors do not deadlock
  std::thread writer([&] { flag.SetValue(true); });
  EXPECT_FALSE(flag.Value());  // the writer waits for the holder
  flag.Unlock();
  EXPECT_FALSE(flag.Value());
  flag.Unlock();
  writer.join();
  EXPECT_TRUE(flag.Value());

  TNetThreadSafeInteger n;
  EXPECT_EQ(n.Value(), 0);
  n.SetValue(-7);
  EXPECT_EQ(n.Value(), -7);
}

// A TLS handler whose "session" is a record of what it was asked to move.
class TRecordingTlsHandler : public TNetSSLIOHandlerSocketBase {
  TK_CLASS(TRecordingTlsHandler)
  TRecordingTlsHandler() : TNetSSLIOHandlerSocketBase(nullptr) {}
  TNetSSLIOHandlerSocketBase* CloneHandler() override { return new TRecordingTlsHandler; }
  void StartTls() override {}
  int ReceiveEncrypted(TNetBytes& bytes) override {
    bytes[0] = 'x';
    return 1;
  }
  int SendEncrypted(const TNetBytes& bytes, int offset, int count) override {
    Sent.append(reinterpret_cast<const char*>(bytes.data()) + offset, size_t(count));
    return count;
  }
  std::string Sent;
};
TK_IMPLEMENT_CLASS(TRecordingTlsHandler, TNetSSLIOHandlerSocketBase)

TEST(NetSSLIOHandlerSocketBase, WithoutPlainTransferBytesGoThroughTheSession) {
  TRecordingTlsHandler h;
  EXPECT_FALSE(h.PlainTransfer());
  EXPECT_FALSE(h.ServerPeer());
  TNetBytes room(8);
  EXPECT_EQ(h.TransportRead(room), 1);
  EXPECT_EQ(room[0], 'x');
  const TNetBytes data{'a', 'b', 'c', 'd'};
  EXPECT_EQ(h.TransportWrite(data, 1, 2), 2);
  EXPECT_EQ(h.Sent, "bc");
  h.SetCheckedUri("https://example.test/x");
  EXPECT_EQ(h.CheckedUri(), "https://example.test/x");
}

// A server base whose client handlers are recording TLS handlers.
class TTestServerBase : public TNetServerIOHandlerSSLBase {
  TK_CLASS(TTestServerBase)
  TTestServerBase() : TNetServerIOHandlerSSLBase(nullptr) {}
  TNetSSLIOHandlerSocketBase* MakeTlsClientHandler() override {
    ++ClientHandlersMade;
    return new TRecordingTlsHandler;
  }
  TNetSSLIOHandlerSocketBase* MakeSharedTlsPeerHandler() override { return nullptr; }
  TNetSSLIOHandlerSocketBase* MakeTlsPeerHandler() override { return nullptr; }
  int ClientHandlersMade = 0;
};
TK_IMPLEMENT_CLASS(TTestServerBase, TNetServerIOHandlerSSLBase)

TEST(NetServerIOHandler, ClientHandlersComeFromTheTlsFactoryOnlyInTheTlsBase) {
  TNetServerIOHandler plain(nullptr);
  EXPECT_EQ(plain.MakeClientHandler(nullptr), nullptr);
  EXPECT_EQ(plain.AcceptClient(nullptr, nullptr, nullptr), nullptr);

  TTestServerBase tls;
  TNetIOHandler* made = tls.MakeClientHandler(&plain);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(Is<TRecordingTlsHandler>(made));
  EXPECT_EQ(tls.ClientHandlersMade, 1);
  Free(made);
}

TEST(NetServerIOHandler, SchedulerIsWatchedForItsDestruction) {
  TNetServerIOHandler server(nullptr);
  auto* first = new TComponent(nullptr);
  auto* second = new TComponent(nullptr);
  server.SetScheduler(first);
  server.SetScheduler(first);  // the same one again changes nothing
  EXPECT_EQ(server.Scheduler(), first);
  server.SetScheduler(second);
  Free(first);  // no longer watched: nothing happens to the handler
  EXPECT_EQ(server.Scheduler(), second);
  Free(second);
  EXPECT_EQ(server.Scheduler(), nullptr);
}

TEST(NetSSLRegistry, RegistrationFillsOneEntryInOrder) {
  const int before = TlsRegistry().Count();
  TNetSSLRegEntry* e =
      RegisterTlsImplementation("Product", "Vendor", "Notice", "Description", "https://info.test",
                                &TRecordingTlsHandler::ClassInfo, &TTestServerBase::ClassInfo);
  ASSERT_EQ(TlsRegistry().Count(), before + 1);
  EXPECT_EQ(TlsRegistry().Entries(before), e);
  EXPECT_EQ(e->ProductName, "Product");
  EXPECT_EQ(e->VendorName, "Vendor");
  EXPECT_EQ(e->NoticeText, "Notice");
  EXPECT_EQ(e->DescriptionText, "Description");
  EXPECT_EQ(e->InfoAddress, "https://info.test");
  EXPECT_EQ(e->ClientHandlerClass, &TRecordingTlsHandler::ClassInfo);
  EXPECT_EQ(e->ServerHandlerClass, &TTestServerBase::ClassInfo);
  Free(e);
  EXPECT_EQ(TlsRegistry().Count(), before);
}

}  // namespace
}  // namespace tk
