// The socket list the library registers: a socket set in the platform's layout, waited on through the
// global stack.
#pragma once

#include "net/core/Stack.h"

namespace tk {

class TNetSocketListWindows : public TNetSocketList {
  TK_CLASS(TNetSocketListWindows)
  TNetSocketListWindows() = default;

  TNetSocket SocketAt(int index) const override;
  void AddSocket(TNetSocket s) override;
  std::unique_ptr<TNetSocketList> CopyList() const override;
  int SocketCount() const override;
  void RemoveSocket(TNetSocket s) override;
  void ClearSockets() override;
  bool HasSocket(TNetSocket s) const override;
  bool WaitForRead(int timeout) override;
  bool WaitForReadList(std::unique_ptr<TNetSocketList>& readable, int timeout) override;

 protected:
  // Lists of another class raise EInvalidCast: their sets are not in this layout.
  bool Select(TNetSocketList* read, TNetSocketList* write, TNetSocketList* error, int timeout) override;

 private:
  TNetSocketSet Snapshot() const;
  void Assign(const TNetSocketSet& set);
  TNetSocketSet FSet;
};

}  // namespace tk
