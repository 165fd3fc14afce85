// TNetIOHandlerStack: the socket IO handler that clients create when none is attached; it resolves the
// host, connects (with or without a time-out), hands the connection to an enabled transparent proxy and
// moves bytes through the socket handle.
#pragma once

#include "net/core/IOHandlerSocket.h"
#include "toolkit/classes/Thread.h"

namespace tk {

extern const char* const SNetConnectTimedOut;  // "Connect timed out."

class TNetSocketHandle;

// Connects a socket handle for a caller that waits with a time-out. It starts at creation; its completion
// step sets its terminated flag, which is how the waiting thread learns that it has finished, and the two
// results below are written before that. The caller ends a connect that takes too long by closing the
// socket: the errors that produces here (10009, 10038) end the thread quietly.
class TNetConnectThread : public TThread {
  TK_CLASS(TNetConnectThread)
  // `handle` is borrowed; `interval` is how often the connect looks whether its socket is still there.
  TNetConnectThread(TNetSocketHandle* handle, int interval);

  // The socket error code of a failed connect, 0 otherwise.
  std::atomic<Longint> LastSocketError{0};
  // The message of the exception that ended the connect, empty on success.
  AnsiString FailureMessage;

 protected:
  void Execute() override;
  void DoTerminate() override;

 private:
  TNetSocketHandle* FHandle;
  int FInterval;
};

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
  // A connect of at most `timeout` ms (-1: no limit) by a TNetConnectThread while the calling thread
  // sleeps in steps of 125 ms (or the anti-freeze's idle time-out) and lets the anti-freeze pump; the
  // time running out closes the socket, waits for the thread and raises "Connect timed out.".
  void ConnectWithTimeout(int timeout);
};

}  // namespace tk
