// The socket list's set operations and its class registry; the waits run against real sockets in the
// Windows tests.
#include <gtest/gtest.h>

#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/SocketListWindows.h"
#include "net/core/Stack.h"

namespace tk {
namespace {

std::vector<TNetSocket> ListedSockets(const TNetSocketList& list) {
  std::vector<TNetSocket> sockets;
  for (int i = 0; i < list.SocketCount(); ++i) sockets.push_back(list.SocketAt(i));
  return sockets;
}

TEST(NetSocketList, RemovingMovesTheLastSocketIntoTheGap) {
  TNetSocketListWindows list;
  for (TNetSocket s : {10, 20, 30, 40}) list.AddSocket(s);
  list.RemoveSocket(20);
  EXPECT_EQ(ListedSockets(list), (std::vector<TNetSocket>{10, 40, 30}));
  list.RemoveSocket(99);  // not in the set: nothing changes
  EXPECT_EQ(ListedSockets(list), (std::vector<TNetSocket>{10, 40, 30}));
  EXPECT_TRUE(list.HasSocket(40));
  EXPECT_FALSE(list.HasSocket(20));
  list.ClearSockets();
  EXPECT_EQ(list.SocketCount(), 0);
}

TEST(NetSocketList, SixtyFourSocketsFitAndIndexesAreChecked) {
  TNetSocketListWindows list;
  for (int i = 0; i < TNetSocketList::MaxSockets; ++i) list.AddSocket(static_cast<TNetSocket>(1000 + i));
  EXPECT_THROW(list.AddSocket(5), ENetStackSetSizeExceeded);
  EXPECT_EQ(list.SocketCount(), 64);
  for (int index : {-1, 64}) {
    try {
      list.SocketAt(index);
      ADD_FAILURE() << index;
    } catch (const ENetStackSetSizeExceeded& e) {
      EXPECT_EQ(e.Message, "Set Size Exceeded.");
    }
  }
  // Room again after a removal; the copy is a list of its own.
  list.RemoveSocket(1000);
  list.AddSocket(5);
  const auto copy = list.CopyList();
  list.ClearSockets();
  EXPECT_EQ(copy->SocketCount(), 64);
  EXPECT_TRUE(copy->HasSocket(5));
}

class TRecordingSocketList : public TNetSocketListWindows {
  TK_CLASS(TRecordingSocketList)
  TRecordingSocketList() { ++Made; }
  static inline int Made = 0;
};
TK_IMPLEMENT_CLASS(TRecordingSocketList, TNetSocketListWindows)

TEST(NetSocketList, NewListsAreOfTheRegisteredClass) {
  EXPECT_TRUE(Is<TNetSocketListWindows>(TNetSocketList::NewSocketList().get()));
  TNetSocketList::SetSocketListClass(&TRecordingSocketList::ClassInfo);
  TNetSocketListWindows list;
  list.AddSocket(7);
  const auto copy = list.CopyList();
  TNetSocketList::SetSocketListClass(nullptr);
  EXPECT_TRUE(Is<TRecordingSocketList>(copy.get()));
  EXPECT_EQ(TRecordingSocketList::Made, 1);
  EXPECT_TRUE(Is<TNetSocketListWindows>(TNetSocketList::NewSocketList().get()));
  // No list to wait on: nothing is ready.
  EXPECT_FALSE(TNetSocketList::SelectOn(nullptr, nullptr, nullptr, 0));
}

}  // namespace
}  // namespace tk
