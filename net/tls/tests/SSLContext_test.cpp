// TLS options and contexts: the streamed protocol names and their coupling, contexts built from the
// options (certificates, keys and their passwords, cipher lists) and their failures.
#include "net/tls/SSLContext.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/core/SSLRegistry.h"
#include "net/tls/OpenSSLExceptions.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "net/tls/ServerIOHandlerSSLOpenSSL.h"
#include "net/tls/tests/TlsLibraryFixture.h"
#include "net/tls/tests/TlsTestFiles.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

using tlstest::CertPath;
using tlstest::TlsLibraryTest;

// Checks the TLS settings from the inside out: first the option object alone, then the handler
// that owns one, and last the OpenSSL contexts built from such settings. The tests on
// `NetSSLContextBuild` create real contexts, whose key passwords come back through an event on the
// fixture's handler, and the base fixture unloads the library after each of them. Expected load
// failures are told apart by exception class and by the start of the message.
TEST(NetSSLOptions, MethodAndVersionsFollowEachOther) {
  using V = TNetSSLVersions;
  struct Row {
    const char* name;
    V set;
    TNetSSLVersion method;
    // `sslvSSLv23` is not kept in the set itself: {SSLv23, TLSv1} is stored as {TLSv1}, yet the
    // method stays the flexible one, where a single version without it becomes the method.
    V stored;
  } rows[] = {
      {"one version names the method", V{sslvSSLv3}, sslvSSLv3, V{sslvSSLv3}},
      {"two versions: the flexible method", V{sslvSSLv3, sslvTLSv1}, sslvSSLv23, V{sslvSSLv3, sslvTLSv1}},
      {"the flexible name alone means all", V{sslvSSLv23}, sslvSSLv23, V{sslvSSLv2, sslvSSLv3, sslvTLSv1}},
      {"the flexible name leaves the set", V{sslvSSLv23, sslvTLSv1}, sslvSSLv23, V{sslvTLSv1}},
      {"empty means all", V{}, sslvSSLv23, V{sslvSSLv2, sslvSSLv3, sslvTLSv1}},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TNetSSLOptions o;
    o.SetSSLVersions(r.set);
    EXPECT_EQ(o.Method(), r.method);
    EXPECT_EQ(o.SSLVersions(), r.stored);
  });
  TNetSSLOptions o;
  EXPECT_EQ(o.Method(), sslvTLSv1);
  EXPECT_EQ(o.SSLVersions(), V{sslvTLSv1});
  // The coupling runs the other way too: the flexible method widens the set to all three versions,
  // and a single one narrows it to itself.
  o.SetMethod(sslvSSLv23);
  EXPECT_EQ(o.SSLVersions(), (V{sslvSSLv2, sslvSSLv3, sslvTLSv1}));
  o.SetMethod(sslvSSLv2);
  EXPECT_EQ(o.SSLVersions(), V{sslvSSLv2});
}

// Two versions give `a` the flexible method, which a fresh `b` does not have, so the method and
// the set are both seen to travel.
TEST(NetSSLOptions, AssignCopiesEveryFieldAndRefusesOtherClasses) {
  TNetSSLOptions a, b;
  a.RootCertFile = "root.pem";
  a.CertFile = "cert.pem";
  a.KeyFile = "key.pem";
  a.SetSSLVersions({sslvSSLv3, sslvTLSv1});
  a.Mode = sslmServer;
  a.VerifyMode = {sslvrfPeer, sslvrfClientOnce};
  a.VerifyDepth = 4;
  a.VerifyDirs = "certs";
  a.CipherList = "HIGH";
  b.Assign(&a);
  EXPECT_EQ(b.RootCertFile, "root.pem");
  EXPECT_EQ(b.CertFile, "cert.pem");
  EXPECT_EQ(b.KeyFile, "key.pem");
  EXPECT_EQ(b.Method(), sslvSSLv23);
  EXPECT_EQ(b.SSLVersions(), (TNetSSLVersions{sslvSSLv3, sslvTLSv1}));
  EXPECT_EQ(b.Mode, sslmServer);
  EXPECT_EQ(b.VerifyMode, (TNetSSLVerifyModeSet{sslvrfPeer, sslvrfClientOnce}));
  EXPECT_EQ(b.VerifyDepth, 4);
  EXPECT_EQ(b.VerifyDirs, "certs");
  EXPECT_EQ(b.CipherList, "HIGH");
  TPersistent other;
  EXPECT_THROW(b.Assign(&other), EConvertError);
}

TEST(NetSSLContext, KeyPasswordsFitTheBufferAndCountWhatWasCopied) {
  // Left unfilled, so the zeros expected behind "abc" must come from the copy, which pads up to
  // the given size. With size 5, four characters and the terminator fit, and the result counts 4.
  char buffer[8];
  EXPECT_EQ(CopyKeyPassword("123456789", buffer, 5), 4);
  EXPECT_EQ(std::string(buffer, 5), std::string("1234\0", 5));
  EXPECT_EQ(CopyKeyPassword("abc", buffer, 8), 3);
  EXPECT_EQ(std::string(buffer, 8), std::string("abc\0\0\0\0\0", 8));
  EXPECT_EQ(CopyKeyPassword("abc", buffer, 0), 0);
}

TEST(NetSSLIOHandlerSocketOpenSSL, IsRegisteredAsTheOpenSSLImplementation) {
  const TNetSSLRegEntry* found = nullptr;
  for (int i = 0; i < TlsRegistry().Count(); ++i)
    if (TlsRegistry().Entries(i)->ProductName == "OpenSSL") found = TlsRegistry().Entries(i);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ClientHandlerClass, &TNetSSLIOHandlerSocketOpenSSL::ClassInfo);
  EXPECT_EQ(found->ServerHandlerClass, &TNetServerIOHandlerSSLOpenSSL::ClassInfo);
}

TEST(NetSSLIOHandlerSocketOpenSSL, ClonesCarryTheOptionsAndReportToTheirSource) {
  TNetSSLIOHandlerSocketOpenSSL source(nullptr);
  source.SSLOptions()->RootCertFile = "roots.pem";
  source.SSLOptions()->SetSSLVersions({sslvSSLv3, sslvTLSv1});
  std::vector<AnsiString> reported;
  struct Recorder : TObject {
    std::vector<AnsiString>* lines;
    void Status(const AnsiString& m) { lines->push_back(m); }
    // Turns the verdict round, so a true answer to a false verdict shows that this event was
    // asked.
    bool Verify(TNetX509*, bool ok, Longint, Longint) { return !ok; }
  } recorder;
  recorder.lines = &reported;
  source.OnStatusInfo = TCallbackEvent(&recorder, &Recorder::Status);
  source.OnVerifyPeer = TVerifyPeerEvent(&recorder, &Recorder::Verify);
  TNetSSLIOHandlerSocketBase* base = source.CloneHandler();
  auto* clone = As<TNetSSLIOHandlerSocketOpenSSL>(base);
  // No owner will free the clone, so the test does it at the end.
  EXPECT_EQ(clone->Owner(), nullptr);
  EXPECT_EQ(clone->SSLOptions()->RootCertFile, "roots.pem");
  EXPECT_EQ(clone->SSLOptions()->SSLVersions(), (TNetSSLVersions{sslvSSLv3, sslvTLSv1}));
  EXPECT_NE(clone->SSLOptions(), source.SSLOptions());
  clone->ReportTlsStatus("from the clone");
  EXPECT_EQ(reported, std::vector<AnsiString>{"from the clone"});
  EXPECT_TRUE(clone->ConfirmPeer(nullptr, false, 0, 0));  // the source's event decides
  Free(clone);
  TNetSSLIOHandlerSocketOpenSSL plain(nullptr);
  EXPECT_FALSE(plain.ConfirmPeer(nullptr, false, 0, 0));  // without an event OpenSSL's verdict stands
  EXPECT_TRUE(plain.ConfirmPeer(nullptr, true, 0, 0));
}

// The handler is a member so that it outlives the contexts that point to it; those are locals of
// the test bodies and are gone before `TearDown` unloads the library.
class NetSSLContextBuild : public TlsLibraryTest {
 protected:
  // A handler answers the context's password callback.
  TNetSSLIOHandlerSocketOpenSSL Handler{nullptr};
  AnsiString Password;
  int Asked = 0;
  void GivePassword(AnsiString& password) {
    ++Asked;
    password = Password;
  }
  // The event must be in place before `BuildContext`, since loading an encrypted key asks for the
  // password during the build.
  std::unique_ptr<TNetSSLContext> NewContext() {
    Handler.OnGetPassword = TPasswordEvent(this, &NetSSLContextBuild::GivePassword);
    return std::make_unique<TNetSSLContext>(&Handler);
  }
};

TEST_F(NetSSLContextBuild, TheApplicationsOptionsBuildAClientContext) {
  TNetSSLOptions options;
  options.SetMethod(sslvSSLv3);
  options.SetSSLVersions({sslvSSLv3});
  auto context = NewContext();
  context->TakeOptions(options);
  context->BuildContext(TNetTlsRole::Client);
  EXPECT_NE(context->Handle(), nullptr);
  EXPECT_EQ(context->Mode, sslmClient);
  // `BuildContext` has set the mode from its role, so it is cleared by hand to reach the error of
  // `ChooseMethod`.
  context->Mode = sslmUnassigned;
  try {
    context->ChooseMethod();
    FAIL() << "no exception";
  } catch (const ENetOSSLModeNotSet& e) {
    EXPECT_EQ(e.Message, "Mode has not been set.");
  }
}

TEST_F(NetSSLContextBuild, CertificatesAndKeysLoadOrSayWhy) {
  struct Row {
    const char* name;
    AnsiString root, cert, key, password;
    ExceptClass failure;  // nil: builds
    // Only the start of the expected message: what follows "error:" is OpenSSL's own text.
    const char* message;
  } rows[] = {
      {"trusted roots", CertPath("ca.pem"), "", "", "", nullptr, ""},
      {"certificate and key", "", CertPath("server.pem"), CertPath("server.key"), "", nullptr, ""},
      {"encrypted key with its password", "", CertPath("server.pem"), CertPath("server-encrypted.key"),
       "zelmo-secret", nullptr, ""},
      {"encrypted key, wrong password", "", CertPath("server.pem"), CertPath("server-encrypted.key"), "wrong",
       &ENetOSSLLoadingKeyError::ClassInfo, "Could not load key, check password.\r\nerror:"},
      {"missing root file", CertPath("no-such.pem"), "", "", "", &ENetOSSLLoadingRootCertError::ClassInfo,
       "Could not load root certificate.\r\nerror:"},
      {"missing certificate", "", CertPath("no-such.pem"), "", "", &ENetOSSLLoadingCertError::ClassInfo,
       "Could not load certificate.\r\nerror:"},
      {"key of another certificate", "", CertPath("server.pem"), CertPath("other.key"), "",
       &ENetOSSLLoadingKeyError::ClassInfo, "Could not load key, check password.\r\nerror:"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    Password = r.password;
    Asked = 0;
    // A new context for each row, so no certificate or key of an earlier row is left in it.
    auto context = NewContext();
    context->RootCertFile = r.root;
    context->CertFile = r.cert;
    context->KeyFile = r.key;
    try {
      context->BuildContext(TNetTlsRole::Server);
      // Reached only when nothing was raised, so a row that names a failure fails here.
      EXPECT_EQ(r.failure, nullptr) << "built";
    } catch (const ENetOpenSSLAPICryptoError& e) {
      ASSERT_NE(r.failure, nullptr) << e.Message;
      // The catch takes the common base class, so the exact class is compared here.
      EXPECT_EQ(e.ClassType(), r.failure);
      EXPECT_EQ(e.Message.rfind(r.message, 0), 0u) << e.Message;
    }
    // This holds for the wrong password as well: the callback must have run before the load
    // failed. The count is a lower bound, so asking more than once is accepted.
    if (!r.password.empty()) {
      EXPECT_GE(Asked, 1);
    }
  });
}

}  // namespace
}  // namespace tk
