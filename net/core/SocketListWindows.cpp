/*
 * Keeps a set of sockets and waits on it through the global stack. Public operations hold the
 * list's lock only while they touch the set. The waits work on a copy from Snapshot, so other
 * threads can use the list during a long wait. The stack leaves the ready sockets in that copy,
 * and WaitForReadList and Select store it with Assign.
 */
#include "net/core/SocketListWindows.h"

#include <algorithm>

#include "net/core/Exceptions.h"

namespace tk {

TK_IMPLEMENT_CLASS(TNetSocketListWindows, TNetSocketList)

namespace {

// One past the last used slot, not the end of the array, so searches ignore slots beyond Count.
TNetSocket* EndOf(TNetSocketSet& set) { return set.Sockets + set.Count; }
const TNetSocket* EndOf(const TNetSocketSet& set) { return set.Sockets + set.Count; }

}  // namespace

TNetSocket TNetSocketListWindows::SocketAt(int index) const {
  TLockGuard guard(FLock);
  // The negative test comes first because the cast would turn -1 into a huge unsigned number.
  if (index < 0 || static_cast<unsigned>(index) >= FSet.Count)
    throw ENetStackSetSizeExceeded(SNetSetSizeExceeded);
  return FSet.Sockets[index];
}

void TNetSocketListWindows::AddSocket(TNetSocket s) {
  TLockGuard guard(FLock);
  if (FSet.Count >= TNetSocketSet::Capacity) throw ENetStackSetSizeExceeded(SNetSetSizeExceeded);
  FSet.Sockets[FSet.Count++] = s;
}

std::unique_ptr<TNetSocketList> TNetSocketListWindows::CopyList() const {
  auto copy = NewSocketList();
  const TNetSocketSet set = Snapshot();
  for (unsigned i = 0; i < set.Count; ++i) copy->AddSocket(set.Sockets[i]);
  return copy;
}

int TNetSocketListWindows::SocketCount() const {
  TLockGuard guard(FLock);
  return static_cast<int>(FSet.Count);
}

void TNetSocketListWindows::RemoveSocket(TNetSocket s) {
  TLockGuard guard(FLock);
  TNetSocket* const found = std::find(FSet.Sockets, EndOf(FSet), s);
  if (found == EndOf(FSet)) return;
  // The last socket fills the gap, so order is not kept: removing 10 from {10, 20, 30} leaves {30,
  // 20}. Code that removes while walking by index must look at the same index again.
  --FSet.Count;
  *found = FSet.Sockets[FSet.Count];
  FSet.Sockets[FSet.Count] = 0;
}

void TNetSocketListWindows::ClearSockets() {
  TLockGuard guard(FLock);
  FSet = {};
}

bool TNetSocketListWindows::HasSocket(TNetSocket s) const {
  TLockGuard guard(FLock);
  return std::find(FSet.Sockets, EndOf(FSet), s) != EndOf(FSet);
}

TNetSocketSet TNetSocketListWindows::Snapshot() const {
  TLockGuard guard(FLock);
  return FSet;
}

void TNetSocketListWindows::Assign(const TNetSocketSet& set) {
  TLockGuard guard(FLock);
  FSet = set;
}

// An empty set is never readable; the platform would refuse a wait on nothing.
bool TNetSocketListWindows::WaitForRead(int timeout) {
  TNetSocketSet read = Snapshot();
  return read.Count != 0 && GlobalStack()->WaitOnSockets(&read, nullptr, nullptr, timeout) > 0;
}

bool TNetSocketListWindows::WaitForReadList(std::unique_ptr<TNetSocketList>& readable, int timeout) {
  // Only the copy is narrowed by the wait; this list keeps its full set.
  TNetSocketSet read = Snapshot();
  if (read.Count == 0 || GlobalStack()->WaitOnSockets(&read, nullptr, nullptr, timeout) == 0) return false;
  if (!readable) readable = NewSocketList();
  As<TNetSocketListWindows>(readable.get())->Assign(read);
  return true;
}

bool TNetSocketListWindows::Select(TNetSocketList* read, TNetSocketList* write, TNetSocketList* error,
                                   int timeout) {
  TNetSocketListWindows* lists[] = {As<TNetSocketListWindows>(read), As<TNetSocketListWindows>(write),
                                    As<TNetSocketListWindows>(error)};
  TNetSocketSet sets[3];
  for (int i = 0; i < 3; ++i)
    if (lists[i]) sets[i] = lists[i]->Snapshot();
  const int n = GlobalStack()->WaitOnSockets(lists[0] ? &sets[0] : nullptr, lists[1] ? &sets[1] : nullptr,
                                             lists[2] ? &sets[2] : nullptr, timeout);
  // Lists passed in are overwritten with their ready sockets, even after a time-out, so callers
  // must refill them before selecting again.
  for (int i = 0; i < 3; ++i)
    if (lists[i]) lists[i]->Assign(sets[i]);
  return n > 0;
}

}  // namespace tk
