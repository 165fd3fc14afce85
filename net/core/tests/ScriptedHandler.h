// An IO handler over a script of incoming chunks, for the portable tests and the fuzz targets of the network
// library: it hands over one chunk per transport read, then either ends the data (the peer closed) or, when
// held, stays silent so that every wait for input times out at once. Writes go to Sent, a few bytes at a
// time when WriteStep says so, or nowhere while Stalled.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/IOHandler.h"

namespace nettest {

class TScriptedHandler : public tk::TNetIOHandler {
 public:
  explicit TScriptedHandler(const std::vector<std::string>& chunks = {}, bool hold = false)
      : tk::TNetIOHandler(nullptr), Chunks(chunks.begin(), chunks.end()), Hold(hold) {
    OpenTransport();
  }
  int TransportRead(tk::TNetBytes& bytes) override {
    if (Chunks.empty()) return 0;
    const std::string c = Chunks.front();
    Chunks.pop_front();
    const size_t n = std::min(c.size(), bytes.size());
    std::copy_n(c.begin(), n, bytes.begin());
    if (n < c.size()) Chunks.push_front(c.substr(n));
    return static_cast<int>(n);
  }
  int TransportWrite(const tk::TNetBytes& bytes, int offset, int count) override {
    if (Stalled) return 0;
    const int n = WriteStep > 0 ? std::min(count, WriteStep) : count;
    Sent.append(reinterpret_cast<const char*>(bytes.data()) + offset, static_cast<size_t>(n));
    return n;
  }
  bool TransportAvailable() override { return FIsOpen; }
  int TransportErrorCode(int result) override { return result; }
  [[noreturn]] void RaiseTransportError(int) override { throw tk::ENetException("transport error"); }
  bool WaitReadable(int) override { return !(Hold && Chunks.empty()); }
  void CheckDisconnect(bool raise, bool ignoreBuffer) override {
    if (FClosedGracefully && FIsOpen) CloseTransport();
    if (!FIsOpen && raise && (InputIsEmpty() || ignoreBuffer)) RaiseClosedGracefully();
  }

  std::deque<std::string> Chunks;
  std::string Sent;
  bool Hold;
  int WriteStep = 0;  // the most bytes one transport write takes; 0: all it is given
  bool Stalled = false;
};

}  // namespace nettest
