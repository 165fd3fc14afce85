// Component bases and intercepts: stack usages, status texts, nested and forwarded work events, and the
// intercept chain's links.
#include "net/core/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/Intercept.h"
#include "net/core/Stack.h"
#include "toolkit/rtl/Format.h"

namespace tk {
namespace {

// Records the events of a component as short texts.
struct Recorder : TObject {
  std::vector<AnsiString> events;
  // Only the text is kept; the sender and the status value are dropped, so a test tells statuses
  // apart by their wording alone.
  void Status(TObject*, TNetStatus, const AnsiString& text) { events.push_back(text); }
  void Begin(TObject*, TWorkMode mode, Int64 total) {
    // The mode is written as its integer, so wmRead shows as 0 and wmWrite as 1 in the expected
    // texts.
    events.push_back(Format("begin %d %d", {int(mode), total}));
  }
  void Work(TObject*, TWorkMode mode, Int64 count) {
    events.push_back(Format("work %d %d", {int(mode), count}));
  }
  void End(TObject*, TWorkMode mode) { events.push_back(Format("end %d", {int(mode)})); }
  // Points all four events at one recorder, so status and work texts land in a single list whose
  // order is the order of the calls. Handlers set earlier on the component are replaced.
  void Listen(TNetComponent* c) {
    c->OnStatus = TNetStatusEvent(this, &Recorder::Status);
    c->OnWorkBegin = TWorkBeginEvent(this, &Recorder::Begin);
    c->OnWork = TWorkEvent(this, &Recorder::Work);
    c->OnWorkEnd = TWorkEndEvent(this, &Recorder::End);
  }
};

TEST(NetComponent, HoldsAStackUsageForItsLifetime) {
  // The usage count is static and so shared by the whole process; the test compares with the value
  // at its start instead of assuming zero.
  const int before = TNetStack::StackUsageCount();
  auto* a = new TNetComponent(nullptr);
  auto* b = new TNetComponent(nullptr);
  EXPECT_EQ(TNetStack::StackUsageCount(), before + 2);
  Free(a);
  // One of the two usages is gone here, but b still holds the other, so the global stack has to
  // stay.
  EXPECT_NE(GlobalStack(), nullptr);
  Free(b);
  EXPECT_EQ(TNetStack::StackUsageCount(), before);
}

TEST(NetComponent, StatusTextsAreEnglish) {
  TNetComponent c(nullptr);
  Recorder r;
  c.ReportStatus(hsConnecting, {"10.0.0.1"});  // no handler: nothing to format
  r.Listen(&c);
  c.ReportStatus(hsConnecting, {"10.0.0.1"});
  // No argument is given, so the host's place in the text stays empty and the result is "Resolving
  // hostname ." with a blank before the full stop.
  c.ReportStatus(hsResolving);
  c.ReportStatus(hsDisconnected);
  c.ReportStatus(hsStatusText, {"ready"});
  EXPECT_EQ(r.events, (std::vector<AnsiString>{"Connecting to 10.0.0.1.", "Resolving hostname .",
                                               "Disconnected.", "ready"}));
}

TEST(NetComponent, WorkEventsNest) {
  TNetComponent c(nullptr);
  Recorder r;
  r.Listen(&c);
  c.WorkProgress(wmRead, 7);  // no open begin: nothing
  c.WorkBegin(wmRead, 100);
  // A nested begin only raises the level. The expected list has one "begin", and the first WorkEnd
  // below is silent because the outer level is still open.
  c.WorkBegin(wmRead, 100);
  c.WorkProgress(wmRead, 10);
  c.WorkEnd(wmRead);
  // Progress adds up over the nesting levels: 10 from the inner work plus 5 here is reported as
  // 15, so closing the inner level must not reset the sum.
  c.WorkProgress(wmRead, 5);
  c.WorkEnd(wmRead);
  EXPECT_EQ(r.events, (std::vector<AnsiString>{"begin 0 100", "work 0 10", "work 0 15", "end 0"}));
  EXPECT_EQ(c.WorkLevel(wmRead), 0);
}

TEST(NetComponent, ForwardedWorkIsReportedByTheTarget) {
  TNetComponent handler(nullptr), connection(nullptr);
  Recorder own, target;
  own.Listen(&handler);
  target.Listen(&connection);
  // The link is made before the work begins, so begin, progress and end all reach the connection's
  // recorder, while the handler's own events stay silent although they are set.
  handler.SetWorkForwardTarget(&connection);
  handler.WorkBegin(wmWrite, 3);
  handler.WorkProgress(wmWrite, 3);
  handler.WorkEnd(wmWrite);
  EXPECT_TRUE(own.events.empty());
  EXPECT_EQ(target.events, (std::vector<AnsiString>{"begin 1 3", "work 1 3", "end 1"}));
}

TEST(NetConnectionIntercept, CircularLinksAreRefused) {
  TNetConnectionIntercept a(nullptr), b(nullptr);
  // With b already leading to a, the link from a to b below would close a loop that a walk along
  // the chain could not leave.
  b.SetIntercept(&a);
  try {
    a.SetIntercept(&b);
    // FAIL() returns from the test. Without it, a call that raised nothing would skip the catch
    // block unnoticed.
    FAIL() << "no exception";
  } catch (const ENetInterceptCircularLink& e) {
    EXPECT_EQ(e.Message, "TNetConnectionIntercept: Circular links are not allowed");
  }
  // The check comes before the change: a refused link leaves a as it was, with none.
  EXPECT_EQ(a.Intercept(), nullptr);
  EXPECT_THROW(a.SetIntercept(&a), ENetInterceptCircularLink);
  a.SetIntercept(nullptr);
}

TEST(NetConnectionIntercept, AFreedLinkIsForgotten) {
  TNetConnectionIntercept a(nullptr);
  auto* b = new TNetConnectionIntercept(nullptr);
  a.SetIntercept(b);
  // Freeing b has to clear the pointer held by a, which would otherwise refer to a destroyed
  // object.
  Free(b);
  EXPECT_EQ(a.Intercept(), nullptr);
}

TEST(NetConnectionIntercept, ChainOrder) {
  // Outgoing data meets the first intercept first; received data the last first.
  struct Link : TObject {
    // Both links write to the same log, which is what makes the order between them visible.
    std::vector<AnsiString>* log;
    AnsiString name;
    void Send(TObject*, TNetBytes& b) {
      // The entry is logged before the marker is appended, so it shows the bytes as this link
      // received them, and the marker shows up in the next link's entry.
      log->push_back(name + " send " + ByteArrayToRawText(b)), b.push_back('1');
    }
    void Receive(TObject*, TNetBytes& b) {
      log->push_back(name + " recv " + ByteArrayToRawText(b)), b.push_back('2');
    }
  };
  std::vector<AnsiString> log;
  Link la, lb;
  la.log = lb.log = &log;
  la.name = "A";
  lb.name = "B";
  TNetConnectionIntercept a(nullptr), b(nullptr);
  a.SetIntercept(&b);
  a.OnSend = TNetInterceptStreamEvent(&la, &Link::Send);
  a.OnReceive = TNetInterceptStreamEvent(&la, &Link::Receive);
  b.OnSend = TNetInterceptStreamEvent(&lb, &Link::Send);
  b.OnReceive = TNetInterceptStreamEvent(&lb, &Link::Receive);
  TNetBytes out = RawTextToByteArray("x"), in = RawTextToByteArray("y");
  // Both calls enter at a. Outgoing "x" gets a 1 from A and then from B; received "y" goes to B
  // first and comes back through A as "y22".
  a.FilterOutgoing(out);
  a.FilterReceived(in);
  EXPECT_EQ(log, (std::vector<AnsiString>{"A send x", "B send x1", "B recv y", "A recv y2"}));
  EXPECT_EQ(ByteArrayToRawText(out), "x11");
  EXPECT_EQ(ByteArrayToRawText(in), "y22");
}

}  // namespace
}  // namespace tk
