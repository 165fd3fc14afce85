// The translation road from the worker to the extracted reply, against the local HTTPS stand-in of the
// service (directly and through tinyproxy): what the stand-in receives, what the window would show, the
// request pending state, proxy settings that wait for a running request, shut-down during a request, and
// the window as the worker's target.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "app/LanguageDocument.h"
#include "app/Settings.h"
#include "app/TranslationReply.h"
#include "app/TranslationRequest.h"
#include "app/TranslationSession.h"
#include "app/tests/win32/StandIn.h"
#include "app/win32/WindowTarget.h"
#include "net/core/Stack.h"
#include "net/http/HTTP.h"
#include "net/http/ProxyConnectionInfo.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "net/tls/tests/TlsTestFiles.h"
#include "tests/support/Table.h"
#include "toolkit/controls/SelfPostedMessages.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

using apptest::LoggedRequests;
using apptest::ServiceOrigin;
using apptest::StandInPort;
using Clock = std::chrono::steady_clock;

// The outcomes a worker delivered.
class TRecorder : public ITranslationTarget {
 public:
  TDelivery Deliver(TTranslateMessage message) override {
    std::lock_guard<std::mutex> lock(FLock);
    FMessages.push_back(message);
    FArrived.notify_all();
    return TDelivery::Delivered;
  }
  // The first outcome, waiting up to `seconds` for it; false when none came.
  bool Wait(TTranslateMessage& message, int seconds = 20) {
    std::unique_lock<std::mutex> lock(FLock);
    if (!FArrived.wait_for(lock, std::chrono::seconds(seconds), [&] { return !FMessages.empty(); }))
      return false;
    message = FMessages.front();
    return true;
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(FLock);
    return FMessages.size();
  }

 private:
  std::mutex FLock;
  std::condition_variable FArrived;
  std::vector<TTranslateMessage> FMessages;
};

// A session as the window has it, trusting the test CA besides the system's roots.
struct TRoad {
  TTranslationSession session;
  std::shared_ptr<TRecorder> recorder = std::make_shared<TRecorder>();
  TRoad() { session.TlsHandler()->SSLOptions()->RootCertFile = tlstest::CertPath("ca.pem"); }

  // Sends `text` from "auto" to "de" to `origin` and waits for the outcome; what the window shows.
  TShownOutcome Translate(const WideString& text, TTranslateMessage& outcome,
                          const std::string& origin = ServiceOrigin()) {
    EXPECT_TRUE(session.BeginRequest());
    session.Send(recorder, origin, text, "auto", "de");
    EXPECT_TRUE(recorder->Wait(outcome)) << "no outcome delivered";
    const AnsiString proxy = session.RequestProxy();
    return ShownOutcome(outcome, session.TakeReply(), proxy, AnsiString(origin));
  }
};

TParams ProxyParams(bool direct, int port) {
  TParams p;
  p.NoProxy = direct ? 1 : 0;
  p.Address = "127.0.0.1";
  p.Port = std::to_string(port);
  return p;
}

TEST(TranslationRoad, TheStandInReceivesTheRequestAndTheWindowGetsItsTranslationOrError) {
  ASSERT_NE(StandInPort("service"), 0) << "the stand-in did not start";
  // Encoded, this text is long enough to be posted: each "e" and "ü" pair takes 7 characters.
  WideString longText;
  while (EncodeQueryText(UTF8Encode(longText)).size() < kPostThreshold) longText += u"W\u00FCrfel ";
  struct Row {
    const char* name;
    WideString text;
    bool viaProxy;
    TTranslateMessage outcome;
    WideString translation;
    WideString error;
  };
  const Row rows[] = {
      {"a short text is fetched", u"Hello World", false, TTranslateMessage::Done, u"Hallo Welt", u""},
      {"a long text is posted", longText, false, TTranslateMessage::Done, longText, u""},
      {"through the proxy", u"Hello World", true, TTranslateMessage::Done, u"Hallo Welt", u""},
      {"the service refuses", u"refuse", false, TTranslateMessage::Failed, u"",
       u"Translate Engine disabled, Please try again later."},
      {"the service closes the connection", u"close", false, TTranslateMessage::Failed, u"",
       u"Internet Connection Closed."},
      {"the service stalls", u"stall", false, TTranslateMessage::Failed, u"",
       u"Connection timed out. ( Blocked? )"},
      {"the stall through the proxy", u"stall", true, TTranslateMessage::Failed, u"",
       u"Connection timed out. ( Blocked? )"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TRoad road;
    road.session.SetReadTimeout(1500);  // the program waits 30 seconds
    if (r.viaProxy) road.session.ApplyProxySettings(ProxyParams(false, StandInPort("proxy")));
    const size_t logged = LoggedRequests().size();
    TTranslateMessage outcome{};
    const TShownOutcome shown = road.Translate(r.text, outcome);
    EXPECT_EQ(outcome, r.outcome);
    EXPECT_EQ(shown.Translation, r.translation);
    EXPECT_EQ(shown.Error, r.error);
    EXPECT_FALSE(road.session.Pending());

    const auto log = LoggedRequests();
    ASSERT_EQ(log.size(), logged + 1) << "one request at the service";
    const apptest::TLoggedRequest& q = log.back();
    EXPECT_EQ(q.Field("q"), UTF8Encode(r.text));
    EXPECT_EQ(q.Field("sl"), "auto");
    EXPECT_EQ(q.Field("tl"), "de");
    EXPECT_EQ(q.Field("client"), "gtx");
    EXPECT_EQ(q.Field("dt"), "t");
    const std::string encoded = EncodeQueryText(UTF8Encode(r.text));
    if (encoded.size() >= kPostThreshold) {
      EXPECT_EQ(q.Method, "POST");
      EXPECT_EQ(q.Target, "/translate_a/single");
      EXPECT_EQ(q.Body, "client=gtx&dt=t&q=" + encoded + "&sl=auto&tl=de");
      EXPECT_EQ(q.Header("Content-Length"), std::to_string(q.Body.size()));
    } else {
      EXPECT_EQ(q.Method, "GET");
      EXPECT_EQ(q.Target, "/translate_a/single?client=gtx&sl=auto&tl=de&dt=t&q=" + encoded);
    }
    const std::string origin = ServiceOrigin();
    EXPECT_EQ(q.Header("Host"), origin.substr(std::string("https://").size()));
    EXPECT_EQ(q.Header("Referer"), origin);
    EXPECT_EQ(q.Header("User-Agent"),
              "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) AppleWebKit/534.13 (KHTML, like Gecko) "
              "Chrome/9.0.597.67 Safari/534");
    EXPECT_EQ(q.Header("Accept"), "*/*");
    EXPECT_EQ(q.Header("Accept-Language"), "en");
    EXPECT_EQ(q.Header("Cache-control"), "no-cache");
    EXPECT_EQ(q.Header("Pragma"), "no-cache");
    EXPECT_EQ(q.Header("Content-Type"), "application/x-www-form-urlencoded");
  });
}

// A failure shows what failed, whether the service answered with an error or could not be reached; only a
// reply that arrived and does not parse is a parse failure.
TEST(TranslationRoad, AFailureSaysWhatFailed) {
  ASSERT_NE(StandInPort("closed"), 0) << "the stand-in did not start";
  struct Row {
    const char* name;
    const char* port;  // the stand-in's port the request goes to
    WideString text;
    bool viaClosedProxy;
    bool reachesService;
    std::vector<WideString> shown;  // what the line holds, in order
  };
  const Row rows[] = {
      {"the service fails",
       "service",
       u"fail",
       false,
       true,
       {u"The translation service could not handle the request. (HTTP/1.1 500 Internal Server Error)"}},
      {"too many requests", "service", u"busy", false, true, {u"HTTP/1.1 429 Too Many Requests"}},
      {"a reply that does not parse",
       "service",
       u"garbage",
       false,
       true,
       {u"ERROR: Failed to parse translation results."}},
      {"the service is down",
       "closed",
       u"Hello World",
       false,
       false,
       {u"The translation service at https://127.0.0.1:",
        u" could not be reached. (Socket Error # 10061: Connection refused.)"}},
      {"an expired certificate",
       "expired",
       u"Hello World",
       false,
       false,
       {u"The server's certificate has expired. (", u"certificate verify failed: certificate has expired)"}},
      {"a certificate of an unknown authority",
       "untrusted",
       u"Hello World",
       false,
       false,
       {u"The server's certificate is not trusted. (",
        u"certificate verify failed: unable to get local issuer certificate)"}},
      {"a proxy port where no proxy listens",
       "service",
       u"Hello World",
       true,
       false,
       {u"The proxy server 127.0.0.1:",
        u" could not be reached. (Socket Error # 10061: Connection refused.)"}},
  };
  // In English, whichever interface language a test before this one left.
  const TUiStrings saved = UiStrings;
  ScopeGuard restore([&] { UiStrings = saved; });
  UiStrings = TUiStrings{};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TRoad road;
    road.session.SetReadTimeout(5000);
    if (r.viaClosedProxy) road.session.ApplyProxySettings(ProxyParams(false, StandInPort("closed")));
    const size_t logged = LoggedRequests().size();
    TTranslateMessage outcome{};
    const TShownOutcome shown = road.Translate(r.text, outcome, apptest::StandInOrigin(r.port));
    EXPECT_EQ(shown.Translation, u"");
    size_t at = 0;
    for (const WideString& part : r.shown) {
      at = shown.Error.find(part, at);
      EXPECT_NE(at, WideString::npos) << UTF8Encode(part) << " in " << UTF8Encode(shown.Error);
    }
    EXPECT_EQ(shown.Error.find_first_of(u"\r\n"), WideString::npos) << "one line";
    EXPECT_EQ(LoggedRequests().size(), logged + (r.reachesService ? 1 : 0));
  });
}

TEST(TranslationRoad, TheReadTimeOutIsThirtySeconds) {
  TTranslationSession session;
  EXPECT_EQ(session.Http()->ReadTimeout(), 30000);
}

TEST(TranslationRoad, TheClientIsMadeWhenFirstNeededWithTheSettingsGivenBefore) {
  const int stackUsers = TNetStack::StackUsageCount();
  TTranslationSession session;
  session.ApplyProxySettings(ProxyParams(false, 3128));
  session.SetReadTimeout(1234);
  EXPECT_EQ(TNetStack::StackUsageCount(), stackUsers) << "making a session starts no socket library";
  TParams bad = ProxyParams(false, 0);
  bad.Port = "80x";
  EXPECT_ANY_THROW(session.ApplyProxySettings(bad)) << "checked before the client exists";
  // A worker's message that no request sent (any program can post it): no reply, and the settings wait on.
  EXPECT_EQ(session.TakeReply(), "");

  TNetHTTP* http = session.Http();
  EXPECT_GT(TNetStack::StackUsageCount(), stackUsers);
  EXPECT_EQ(http->ReadTimeout(), 1234);
  EXPECT_EQ(http->ProxyParams()->ProxyServer(), "127.0.0.1");
  EXPECT_EQ(http->ProxyParams()->ProxyPort(), 3128);
}

TEST(TranslationRoad, ATranslateWhileARequestIsPendingDoesNothing) {
  TRoad road;
  ASSERT_TRUE(road.session.BeginRequest());
  EXPECT_FALSE(road.session.BeginRequest()) << "a second Translate while the first is prepared";
  road.session.CancelRequest();  // its preparation failed: nothing was sent
  EXPECT_FALSE(road.session.Pending());

  ASSERT_TRUE(road.session.BeginRequest());
  road.session.Send(road.recorder, ServiceOrigin(), u"slow", "auto", "de");
  EXPECT_FALSE(road.session.BeginRequest()) << "a Translate while the request runs";
  road.session.CancelRequest();  // cannot end a request that is running
  EXPECT_TRUE(road.session.Pending());
  TTranslateMessage outcome{};
  ASSERT_TRUE(road.recorder->Wait(outcome));
  EXPECT_EQ(ShownOutcome(outcome, road.session.TakeReply()).Translation, u"slow");
  EXPECT_FALSE(road.session.Pending());
  EXPECT_TRUE(road.session.BeginRequest());
}

TEST(TranslationRoad, ProxySettingsChangedDuringARequestWaitUntilItCompletes) {
  TRoad road;
  TNetProxyConnectionInfo* proxy = road.session.Http()->ProxyParams();
  road.session.ApplyProxySettings(ProxyParams(false, 3128));
  EXPECT_EQ(proxy->ProxyServer(), "127.0.0.1");
  EXPECT_EQ(proxy->ProxyPort(), 3128);
  road.session.ApplyProxySettings(ProxyParams(true, 0));
  EXPECT_EQ(proxy->ProxyServer(), "");
  EXPECT_EQ(proxy->ProxyPort(), 0);

  // The worker uses the client without a proxy; the new settings wait for the reply.
  ASSERT_TRUE(road.session.BeginRequest());
  road.session.Send(road.recorder, ServiceOrigin(), u"slow", "auto", "de");
  road.session.ApplyProxySettings(ProxyParams(false, StandInPort("proxy")));
  EXPECT_EQ(proxy->ProxyServer(), "");
  TTranslateMessage outcome{};
  ASSERT_TRUE(road.recorder->Wait(outcome));
  EXPECT_EQ(outcome, TTranslateMessage::Done);
  road.session.TakeReply();
  EXPECT_EQ(proxy->ProxyServer(), "127.0.0.1");
  EXPECT_EQ(proxy->ProxyPort(), StandInPort("proxy"));

  // A port that is not a number changes nothing.
  TParams bad = ProxyParams(false, 0);
  bad.Address = "10.0.0.1";
  bad.Port = "80x";
  EXPECT_ANY_THROW(road.session.ApplyProxySettings(bad));
  EXPECT_EQ(proxy->ProxyServer(), "127.0.0.1");
}

TEST(TranslationRoad, AWindowClosedDuringARequestDoesNotWaitForTheService) {
  auto recorder = std::make_shared<TRecorder>();
  const auto start = Clock::now();
  {
    TTranslationSession session;  // the full read time-out
    session.TlsHandler()->SSLOptions()->RootCertFile = tlstest::CertPath("ca.pem");
    ASSERT_TRUE(session.BeginRequest());
    session.Send(recorder, ServiceOrigin(), u"stall", "auto", "de");
    // Let the request reach the stand-in before the window goes.
    const size_t logged = LoggedRequests().size();
    for (int i = 0; i < 200 && LoggedRequests().size() == logged; ++i) Sleep(25);
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(recorder->Count(), 0u) << "nothing is delivered to a window that is gone";
}

// A window of the test thread to post to.
HWND NewWindow() {
  return CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr),
                         nullptr);
}

TEST(TranslationRoad, TheWindowGetsOneMessagePerRequestAndADestroyedWindowNone) {
  const HWND window = NewWindow();
  ASSERT_NE(window, nullptr);
  TWindowTarget target(window);
  struct Row {
    const char* name;
    TTranslateMessage message;
    UINT id;
  };
  const Row rows[] = {{"done", TTranslateMessage::Done, 0x1401},
                      {"failed", TTranslateMessage::Failed, 0x1402}};
  testsupport::ForEachRow(rows, [&](const Row& r) {
    EXPECT_EQ(target.Deliver(r.message), TDelivery::Delivered);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, window, 0x1400, 0x1403, PM_REMOVE));
    EXPECT_EQ(msg.message, r.id);
    EXPECT_EQ(msg.wParam, 0u);
    // The post's token: the window's handler takes it once, and the same number without it is nobody's.
    EXPECT_TRUE(TakePrivatePost(window, msg.message, msg.wParam, msg.lParam));
    EXPECT_FALSE(TakePrivatePost(window, msg.message, msg.wParam, msg.lParam));
    EXPECT_FALSE(TakePrivatePost(window, msg.message, 0, 0));
    EXPECT_FALSE(PeekMessageW(&msg, window, 0x1400, 0x1403, PM_REMOVE));
  });
  DestroyWindow(window);
  EXPECT_EQ(target.Deliver(TTranslateMessage::Done), TDelivery::Gone);

  // A worker whose window went ends instead of trying again for ever.
  TRoad road;
  ASSERT_TRUE(road.session.BeginRequest());
  road.session.Send(std::make_shared<TWindowTarget>(window), ServiceOrigin(), u"Hello World", "auto", "de");
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (road.session.WorkerRunning() && Clock::now() < deadline) Sleep(20);
  EXPECT_FALSE(road.session.WorkerRunning());
}

}  // namespace
}  // namespace tk
