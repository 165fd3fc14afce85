// The TLS handler base against a real echo peer: plain transfer reaches the socket unchanged, and turning
// it off routes the next read and write through the session.
#include "net/core/SSLIOHandlerSocketBase.h"

#include <gtest/gtest.h>

#include "net/core/TCPClient.h"
#include "net/core/tests/win32/Peers.h"

namespace tk {
namespace {

// A "session" that flips the case of ASCII letters both ways, so its bytes differ from the plain ones.
class TCaseFlippingHandler : public TNetSSLIOHandlerSocketBase {
 public:
  explicit TCaseFlippingHandler(TComponent* owner) : TNetSSLIOHandlerSocketBase(owner) {}
  TNetSSLIOHandlerSocketBase* CloneHandler() override { return nullptr; }
  void StartTls() override {}

 protected:
  static void Flip(TNetBytes& b) {
    for (Byte& x : b) x ^= 0x20;
  }
  int ReceiveEncrypted(TNetBytes& bytes) override {
    const int n = TNetIOHandlerStack::TransportRead(bytes);
    if (n > 0) {
      TNetBytes got(bytes.begin(), bytes.begin() + n);
      Flip(got);
      std::copy(got.begin(), got.end(), bytes.begin());
    }
    return n;
  }
  int SendEncrypted(const TNetBytes& bytes, int offset, int count) override {
    TNetBytes out(bytes.begin() + offset, bytes.begin() + offset + count);
    Flip(out);
    return TNetIOHandlerStack::TransportWrite(out, 0, count);
  }
};

TEST(NetSSLIOHandlerSocketBase, PlainTransferSwitchesTheTransportPerCall) {
  nettest::TPeer peer("echo");
  auto* client = new TNetTCPClient(nullptr);
  auto* io = new TCaseFlippingHandler(client);
  client->SetIOHandler(io);
  client->SetHost("127.0.0.1");
  client->SetPort(peer.Port());
  client->OpenConnection();

  io->SetPlainTransfer(true);
  io->WriteLine("plain");
  EXPECT_EQ(io->ReadLine(), "plain");  // neither direction touched

  io->SetPlainTransfer(false);
  io->WriteText("session");  // the peer sees and echoes "SESSION"
  TNetBytes got;
  io->ReadByteArray(got, 7);
  EXPECT_EQ(ByteArrayToRawText(got), "session");  // flipped back on the way in

  io->WriteText("mixed");
  io->SetPlainTransfer(true);
  TNetBytes plain;
  io->ReadByteArray(plain, 5);
  EXPECT_EQ(ByteArrayToRawText(plain), "MIXED");  // sent through the session, read plain
  Free(client);
}

}  // namespace
}  // namespace tk
