// TNetIOHandlerStack: the socket IO handler that clients create when none is attached; it resolves the
// host, connects (with or without a time-out), hands the connection to an enabled transparent proxy and
// moves bytes through the socket handle.
#pragma once

#include "net/core/IOHandlerSocket.h"

namespace tk {

extern const char* const SNetConnectTimedOut;  // "Connect timed out."

class TNetIOHandlerStack : public TNetIOHandlerSocket {
  TK_CLASS(TNetIOHandlerStack)
  TK_PUBLISHED_PROPERTIES
  explicit TNetIOHandlerStack(TComponent* owner) : TNetIOHandlerSocket(owner) {}

  int TransportRead(TNetBytes& bytes) override;
  int TransportWrite(const TNetBytes& bytes, int offset, int count) override;
  bool WaitReadable(int milliseconds) override;
  // Moves pending bytes in and notices a closed peer first, unless unread input already shows the
  // connection open.
  bool HandlerConnected() override;
  void CheckDisconnect(bool raise, bool ignoreBuffer) override;
  void EstablishConnection() override;

 protected:
  // A connect of at most `timeout` ms (-1: no limit) on the calling thread, polling every 125 ms (or the
  // anti-freeze's idle time-out); the time running out closes the socket and raises "Connect timed out.".
  void ConnectWithTimeout(int timeout);
};

}  // namespace tk
