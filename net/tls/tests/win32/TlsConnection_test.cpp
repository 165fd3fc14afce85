// The TLS client handler against real TLS servers on loopback (openssl s_server and Python's ssl module,
// with certificates of a test CA): handshakes, refusals, the server name, verification failures, the
// ends of a connection, time-outs and a missing library.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/TCPClient.h"
#include "net/core/tests/win32/Peers.h"
#include "net/http/ProtocolUtils.h"
#include "net/tls/OpenSSLExceptions.h"
#include "net/tls/SSLIOHandlerSocketOpenSSL.h"
#include "net/tls/tests/ApplicationTlsOptions.h"
#include "net/tls/tests/TlsLibraryFixture.h"
#include "net/tls/tests/TlsTestFiles.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {
namespace {

using nettest::Hex;
using nettest::TPeer;

// A peer of the TLS hub: "<scenario> <hex of OPTIONS>".
std::string Scenario(const std::string& name, const std::string& options) {
  // The options may hold spaces and newlines, as in "reply=first\nsecond\n"; in hex they stay one
  // word after the scenario name.
  return name + " " + Hex(options);
}

// A TCP client with a TLS handler carrying the application's streamed options (SSL 3.0 named, no mode, no
// verification flags), trusting the test CA.
struct TlsClient {
  // client must be declared before io: members are initialized in declaration order, and io's
  // constructor is given client.
  TNetTCPClient* client = new TNetTCPClient(nullptr);
  TNetSSLIOHandlerSocketOpenSSL* io = new TNetSSLIOHandlerSocketOpenSSL(client);
  explicit TlsClient(Word port, const AnsiString& host = "127.0.0.1") {
    client->SetIOHandler(io);
    client->SetHost(host);
    client->SetPort(port);
    tlstest::ApplyApplicationsTlsOptions(io->SSLOptions());
  }
  ~TlsClient() { Free(client); }
  // A copy would hold the same client pointer, and the two destructors would free it twice.
  TlsClient(const TlsClient&) = delete;
  TlsClient& operator=(const TlsClient&) = delete;
};

// The message of what connecting raised; empty when it connected.
AnsiString ConnectFailure(TlsClient& c) {
  // Only network exceptions become a message. Anything else leaves this function and fails the
  // test, so a returned empty text stands for a connection that succeeded.
  try {
    c.client->OpenConnection();
  } catch (const ENetException& e) {
    return e.Message;
  }
  return {};
}

// Lines until the peer ends the connection, and the message that ended the reading.
std::vector<AnsiString> LinesUntilClosed(TNetIOHandler* io, AnsiString& ending) {
  std::vector<AnsiString> lines;
  // The loop has no exit of its own: ReadLine has to throw. A graceful close is caught and the
  // lines read so far are kept; a time-out or another socket error passes through to the test.
  try {
    for (;;) lines.push_back(io->ReadLine());
  } catch (const ENetConnClosedGracefully& e) {
    ending = e.Message;
  }
  return lines;
}

// With a start position of 0, rfind can match only at index 0, so this tests the prefix without
// searching the rest of the text.
bool StartsWith(const AnsiString& text, const AnsiString& prefix) { return text.rfind(prefix, 0) == 0; }
bool EndsWith(const AnsiString& text, const AnsiString& suffix) {
  // The length is checked first, because with a shorter text the subtraction would wrap around and
  // compare would throw std::out_of_range.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The tests follow one pattern: start a TPeer with a scenario, build a TlsClient on the port it
// reports, set handlers and time-outs, and only then connect through ConnectFailure or
// OpenConnection. What is set before connecting therefore already applies to the handshake.
class NetTlsClient : public tlstest::TlsLibraryTest {};

TEST_F(NetTlsClient, HandshakesWithTheApplicationsOptions) {
  struct Row {
    const char* name;
    std::string serverArgs;
    const char* protocol;
  } rows[] = {{"TLS 1.2", "-tls1_2", "TLSv1.2"}, {"TLS 1.3", "-tls1_3", "TLSv1.3"}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    TPeer peer(Scenario("s_server", "args=" + r.serverArgs));
    TlsClient c(peer.Port(), "localhost");
    std::vector<AnsiString> status;
    struct Recorder : TObject {
      std::vector<AnsiString>* lines;
      void Status(const AnsiString& m) { lines->push_back(m); }
    } recorder;
    recorder.lines = &status;
    // Attached before connecting, because the messages checked below are raised while the
    // handshake runs.
    c.io->OnStatusInfo = TCallbackEvent(&recorder, &Recorder::Status);
    ASSERT_EQ(ConnectFailure(c), "");
    EXPECT_EQ(c.io->SSLSocket()->ProtocolVersion(), r.protocol);
    ASSERT_FALSE(status.empty());
    // The order matters here: handshake progress comes first, and the line naming the negotiated
    // cipher must be the last one reported.
    EXPECT_TRUE(StartsWith(status.front(), "SSL status: \"")) << status.front();
    EXPECT_TRUE(StartsWith(status.back(), "Cipher: name = ")) << status.back();

    // The server answers this request with a page and then closes, and that close is what ends
    // LinesUntilClosed.
    c.io->WriteText("GET / HTTP/1.0\r\n\r\n");
    AnsiString ending;
    const std::vector<AnsiString> page = LinesUntilClosed(c.io, ending);
    bool named = false;
    for (const AnsiString& line : page) named = named || line.find(r.protocol) != AnsiString::npos;
    EXPECT_TRUE(named) << "the server's page names the protocol";
    EXPECT_EQ(ending, "Connection Closed Gracefully.");
  });
}

TEST_F(NetTlsClient, RefusedHandshakesSayWhy) {
  struct Row {
    const char* name;
    std::string peer;
    AnsiString host;
    AnsiString checkedUri;
    AnsiString ending;  // the end of the message: OpenSSL's reason, or the verification's verdict
  } rows[] = {
      {"a TLS 1.1 server", Scenario("s_server", "args=-tls1_1 -cipher DEFAULT@SECLEVEL=0"), "127.0.0.1", "",
       "protocol version"},
      {"a server name the server does not serve",
       Scenario("s_server", "args=-servername other.test -servername_fatal"), "localhost", "",
       "unrecognized name"},
      {"a certificate of an unknown CA", Scenario("tls", "cert=other;end=stall"), "127.0.0.1", "",
       "\r\nunable to get local issuer certificate"},
      {"another host name in the URI", Scenario("tls", "end=stall"), "127.0.0.1", "https://wrong.test:1/x",
       "\r\nhostname mismatch"},
      {"another address in the URI", Scenario("tls", "end=stall"), "127.0.0.1", "https://127.0.0.2/",
       "\r\nIP address mismatch"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TPeer peer(r.peer);
    TlsClient c(peer.Port(), r.host);
    c.io->SetCheckedUri(r.checkedUri);
    const AnsiString message = ConnectFailure(c);
    // Only the start and the end of the message are compared; OpenSSL's error code and text
    // between them are left open. In the verification rows the verdict stands on a line of its
    // own, hence the leading line break in their endings.
    EXPECT_TRUE(StartsWith(message, "Error connecting with SSL.\r\nerror:")) << message;
    EXPECT_TRUE(EndsWith(message, r.ending)) << message;
    EXPECT_FALSE(c.client->IsConnected());
  });
}

TEST_F(NetTlsClient, TheServerNameIsSent) {
  // With -servername_fatal, s_server refuses a name that differs from the one given. This is the
  // counterpart of the other.test row above: the same client host, but now the names agree.
  TPeer peer(Scenario("s_server", "args=-servername localhost -servername_fatal"));
  TlsClient c(peer.Port(), "localhost");
  EXPECT_EQ(ConnectFailure(c), "");
}

TEST_F(NetTlsClient, ClosingAlertAndBareCloseBothEndGracefully) {
  struct Row {
    const char* name;
    const char* end;
  } rows[] = {{"closing alert", "notify"}, {"bare close", "abrupt"}};
  testsupport::ForEachRow(rows, [](const Row& r) {
    // OpenSSL 3 reports a connection that closes without the closing alert as an error of its own.
    // The "abrupt" row checks that the handler still turns this into the same graceful ending,
    // with both lines delivered first.
    TPeer peer(Scenario("tls", std::string("reply=first\nsecond\n;end=") + r.end));
    TlsClient c(peer.Port());
    ASSERT_EQ(ConnectFailure(c), "");
    c.io->WriteLine("request");
    AnsiString ending;
    EXPECT_EQ(LinesUntilClosed(c.io, ending), (std::vector<AnsiString>{"first", "second"}));
    EXPECT_EQ(ending, "Connection Closed Gracefully.");
  });
}

TEST_F(NetTlsClient, AStalledServerEndsWithTheSocketTimeOut) {
  TPeer peer(Scenario("tls", "end=stall"));
  TlsClient c(peer.Port());
  // In milliseconds, and set before connecting. The stalled server never answers the request, so
  // this time-out is what ends the read.
  c.client->SetReadTimeout(1500);
  ASSERT_EQ(ConnectFailure(c), "");
  c.io->WriteLine("request");
  try {
    c.io->ReadLine();
    FAIL() << "no exception";
  } catch (const ENetSocketError& e) {
    // 10060 is Winsock's WSAETIMEDOUT. A time-out inside the TLS session must look the same as one
    // on a plain socket, which the plain leg test below checks with the same message.
    EXPECT_EQ(e.Message, "Socket Error # 10060\r\nConnection timed out.");
    EXPECT_EQ(e.SocketErrorCode, 10060);
  }
}

// A TLS 1.3 server sends its session tickets after the handshake: they make the socket readable, yet a
// short wait for data must end empty-handed instead of blocking in the read until the socket time-out.
TEST_F(NetTlsClient, ShortWaitsSeeOnlyApplicationData) {
  TPeer peer(Scenario("tls", "version=1.3;reply=pong\n;end=notify"));
  TlsClient c(peer.Port());
  ASSERT_EQ(ConnectFailure(c), "");
  // The server sends its reply only after "ping", so these 300 ms pass without application data.
  // An empty result could also be an empty line; LastLineTimedOut tells the two apart.
  EXPECT_EQ(c.io->ReadLine("\n", 300), "");
  EXPECT_TRUE(c.io->LastLineTimedOut());
  // The short wait must leave the session usable: the exchange after it works as usual.
  c.io->WriteLine("ping");
  EXPECT_EQ(c.io->ReadLine(), "pong");
}

// The first receive takes in all three records; the later ones wait inside the session while the socket
// stays quiet until the test ends: a look at the socket alone would find nothing and a wait would run out.
TEST_F(NetTlsClient, RecordsTakenInAheadAreSeenWithoutTheSocket) {
  TPeer peer(Scenario("tls", "reply=first\nsecond\nthird\n;records=lines;end=stall"));
  TlsClient c(peer.Port());
  ASSERT_EQ(ConnectFailure(c), "");
  c.io->WriteLine("request");
  EXPECT_EQ(c.io->ReadLine(), "first");
  // A wait of zero allows no time for the socket, so the answer has to come from what the session
  // already holds.
  EXPECT_TRUE(c.io->PollForData(0));
  EXPECT_EQ(c.io->ReadLine("\n", 0), "second");
  // With a real wait the danger is the opposite one: a look at the silent socket alone would use
  // up the 5000 ms and report a time-out, which the last check rules out.
  EXPECT_EQ(c.io->ReadLine("\n", 5000), "third");
  EXPECT_FALSE(c.io->LastLineTimedOut());
}

TEST_F(NetTlsClient, APlainLegKeepsItsTimeOutAndSwitchesToTlsOnTheOpenSocket) {
  {
    TPeer peer("sendhold");  // a plain peer that says nothing
    TlsClient c(peer.Port());
    // Set before connecting, since OpenConnection would otherwise start a handshake that this
    // silent peer never answers.
    c.io->SetPlainTransfer(true);
    c.client->SetReadTimeout(1000);
    ASSERT_EQ(ConnectFailure(c), "");
    EXPECT_EQ(c.io->SSLSocket(), nullptr);  // no handshake
    try {
      c.io->ReadLine();
      FAIL() << "no exception";
    } catch (const ENetSocketError& e) {
      EXPECT_EQ(e.Message, "Socket Error # 10060\r\nConnection timed out.");
    }
  }
  TPeer peer(Scenario("tls", "end=echo"));
  TlsClient c(peer.Port());
  c.io->SetPlainTransfer(true);
  ASSERT_EQ(ConnectFailure(c), "");
  // Turning plain transfer off on an open connection runs the handshake at once on the same
  // socket, so the session exists as soon as the setter returns.
  c.io->SetPlainTransfer(false);
  ASSERT_NE(c.io->SSLSocket(), nullptr);
  // A TLS record carries at most 16384 bytes of plain text, so 100000 characters need at least
  // seven records: six hold only 98304.
  const AnsiString big(100000, 'x');  // many records each way
  c.io->WriteLine(big);
  c.io->WriteLine("end");
  // The limit of 200000 leaves room for the whole 100000-character line.
  EXPECT_EQ(c.io->ReadLine("\n", -1, 200000), big);
  EXPECT_EQ(c.io->ReadLine(), "end");
}

TEST_F(NetTlsClient, EveryCertificateOfTheChainIsOffered) {
  TPeer peer(Scenario("tls", "reply=ok\n"));
  TlsClient c(peer.Port());
  struct Verifier : TObject {
    std::vector<AnsiString> seen;
    bool answer = true;
    bool Verify(TNetX509* certificate, bool ok, Longint depth, Longint error) {
      // One entry for each call, made of depth, verdict and subject: depth 1 with ok set gives "1
      // ok /CN=Zelmo Test CA".
      seen.push_back(IntToStr(depth) + (ok ? " ok " : " refused ") + certificate->SubjectText());
      return answer;
    }
  } verifier;
  c.io->OnVerifyPeer = TVerifyPeerEvent(&verifier, &Verifier::Verify);
  ASSERT_EQ(ConnectFailure(c), "");
  // OpenSSL verifies from the root down to the server's own certificate, so the CA at depth 1
  // comes before the server at depth 0.
  EXPECT_EQ(verifier.seen, (std::vector<AnsiString>{"1 ok /CN=Zelmo Test CA", "0 ok /CN=localhost"}));

  TPeer second(Scenario("tls", "reply=ok\n"));
  TlsClient refused(second.Port());
  // The certificates are as good as before and only the handler says no. Its answer must override
  // OpenSSL's verdict and make the handshake fail.
  verifier.answer = false;
  refused.io->OnVerifyPeer = TVerifyPeerEvent(&verifier, &Verifier::Verify);
  EXPECT_TRUE(StartsWith(ConnectFailure(refused), "Error connecting with SSL.\r\nerror:"));
}

TEST_F(NetTlsClient, AFileGoesThroughTheSessionNotPastIt) {
  TPeer peer(Scenario("tls", "end=echo"));
  TlsClient c(peer.Port());
  ASSERT_EQ(ConnectFailure(c), "");
  const AnsiString path = TempFolder() + "zelmo_tls_file_test.txt";
  // Binary mode keeps each "\n" a single byte; text mode on Windows would write "\r\n" and change
  // the count below. The unnamed stream closes at the end of this statement, so the file is
  // complete before it is sent.
  std::ofstream(path.c_str(), std::ios::binary) << "alpha\nbeta\nend\n";
  // Removes the file even when a read below throws.
  ScopeGuard remove([&] { std::remove(path.c_str()); });
  // The count is in bytes: "alpha\n" is 6, "beta\n" is 5 and "end\n" is 4, together 15.
  EXPECT_EQ(c.io->WriteFileContents(path), 15);
  // Bytes written straight to the socket would not be valid TLS records, and the server could not
  // echo them as lines.
  EXPECT_EQ(c.io->ReadLine(), "alpha");
  EXPECT_EQ(c.io->ReadLine(), "beta");
  EXPECT_EQ(c.io->ReadLine(), "end");
}

// The fingerprint the certificate fixture wrote for a certificate and digest ("ca", "sha256").
AnsiString FixtureFingerprint(const std::string& name, const std::string& digest) {
  // The name and digest form the file name, as in "ca.sha256". Reading one word drops a trailing
  // line break; a file that cannot be opened gives an empty text, which fails the comparison
  // against a real fingerprint.
  std::ifstream in(tlstest::CertPath(name + "." + digest).c_str());
  std::string text;
  in >> text;
  return text;
}

TEST_F(NetTlsClient, TheVerificationSeesFingerprintsAndSignatureOfEachCertificate) {
  TPeer peer(Scenario("tls", "reply=ok\n"));
  TlsClient c(peer.Port());
  struct Seen {
    AnsiString subject, issuer, md5, sha1, sha256, signature;
  };
  struct Verifier : TObject {
    std::vector<Seen> seen;
    bool Verify(TNetX509* certificate, bool, Longint, Longint) {
      // The texts are copied out during the callback, so the comparisons after the handshake do
      // not depend on the certificate object still existing.
      seen.push_back({certificate->SubjectText(), certificate->IssuerText(),
                      certificate->Fingerprints()->MD5AsString(), certificate->Fingerprints()->SHA1AsString(),
                      certificate->Fingerprints()->SHA256AsString(),
                      certificate->SigInfo()->SigTypeAsString()});
      return true;
    }
  } verifier;
  c.io->OnVerifyPeer = TVerifyPeerEvent(&verifier, &Verifier::Verify);
  ASSERT_EQ(ConnectFailure(c), "");
  // An ASSERT, because the loop below indexes both entries.
  ASSERT_EQ(verifier.seen.size(), 2u);
  struct Row {
    const char* name;
    const char* file;
    const char* subject;
  } rows[] = {{"the CA at depth 1", "ca", "/CN=Zelmo Test CA"},
              {"the server at depth 0", "server", "/CN=localhost"}};
  // The rows stand in the order of the callbacks, CA first, so one index serves both arrays.
  for (size_t i = 0; i < 2; ++i) {
    const Row& r = rows[i];
    const Seen& s = verifier.seen[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(s.subject, r.subject);
    // The same issuer holds for both, because the CA certificate is self-signed.
    EXPECT_EQ(s.issuer, "/CN=Zelmo Test CA");
    EXPECT_EQ(s.md5, FixtureFingerprint(r.file, "md5"));
    EXPECT_EQ(s.sha1, FixtureFingerprint(r.file, "sha1"));
    EXPECT_EQ(s.sha256, FixtureFingerprint(r.file, "sha256"));
    EXPECT_EQ(s.signature, "ecdsa-with-SHA256");
  }
}

TEST_F(NetTlsClient, TheCurrentCipherIsTheOneTheServerChose) {
  // The -cipher option governs TLS 1.2 and older only, so the protocol is pinned as well; together
  // they leave the server a single suite to choose.
  TPeer peer(Scenario("s_server", "args=-tls1_2 -cipher ECDHE-ECDSA-AES128-GCM-SHA256"));
  TlsClient c(peer.Port(), "localhost");
  ASSERT_EQ(ConnectFailure(c), "");
  TNetSSLCipher* cipher = c.io->SSLSocket()->CurrentCipher();
  ASSERT_NE(cipher, nullptr);
  EXPECT_EQ(cipher->Name(), "ECDHE-ECDSA-AES128-GCM-SHA256");
  EXPECT_EQ(cipher->Bits(), 128);
  EXPECT_EQ(cipher->Version(), "TLSv1.2");
  EXPECT_TRUE(StartsWith(cipher->Description(), "ECDHE-ECDSA-AES128-GCM-SHA256")) << cipher->Description();
  // The server's page names the cipher it negotiated.
  c.io->WriteText("GET / HTTP/1.0\r\n\r\n");
  AnsiString ending;
  bool named = false;
  for (const AnsiString& line : LinesUntilClosed(c.io, ending))
    named = named || line.find("Cipher is ECDHE-ECDSA-AES128-GCM-SHA256") != AnsiString::npos;
  EXPECT_TRUE(named);
}

TEST_F(NetTlsClient, AMissingLibraryFailsOnlyTheTlsConnect) {
  // The library may already be loaded from an earlier test. It is unloaded first, so that the next
  // TLS connect has to load it again and looks in a folder that does not exist.
  UnloadTlsLibrary();
  SetOpenSslFolder("Z:\\zelmo-no-such-folder");
  {
    TPeer peer(Scenario("tls", "end=stall"));
    TlsClient c(peer.Port());
    try {
      c.client->OpenConnection();
      FAIL() << "no exception";
    } catch (const ENetOSSLCouldNotLoadSSLLibrary& e) {
      EXPECT_EQ(e.Message, "Could not load SSL library.");
    }
    // IndexOf gives 0 or more when the name is listed, so the failed load must have recorded this
    // function as missing.
    EXPECT_GE(LoadFailures().IndexOf("SSL_connect"), 0);
  }
  TPeer plain("echo");
  TlsClient c(plain.Port());
  // The library is still missing here. A plain connection must neither need it nor try to load it.
  c.io->SetPlainTransfer(true);
  ASSERT_EQ(ConnectFailure(c), "");
  c.io->WriteLine("plain");
  EXPECT_EQ(c.io->ReadLine(), "plain");
}

}  // namespace
}  // namespace tk
