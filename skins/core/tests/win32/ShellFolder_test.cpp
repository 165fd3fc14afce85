// Item identifier lists as the shell folder objects make and join them, on hand-made lists.
#include "skins/core/win32/ShellFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

// A list of one item of `size` bytes (its size field included) whose bytes after the field are `fill`.
LPITEMIDLIST OneItem(int size, Byte fill) {
  // The two extra bytes are for the terminator, a zero size field. Nothing here writes it, so the
  // list ends properly only if AllocIdList returns zeroed memory.
  LPITEMIDLIST list = AllocIdList(size + 2);
  list->mkid.cb = static_cast<USHORT>(size);
  // `size` must be at least 2, as a smaller one would turn into a huge count in the cast.
  std::memset(list->mkid.abID, fill, static_cast<size_t>(size - 2));
  return list;
}

TEST(ShellFolder, IdListSizesCountTheTerminator) {
  EXPECT_EQ(IdListSize(nullptr), 0);
  LPITEMIDLIST one = OneItem(20, 0xAB);
  EXPECT_EQ(IdListSize(one), 22);
  EXPECT_EQ(NextItemId(one)->mkid.cb, 0) << "the terminator follows the item";
  FreeIdList(one);
}

TEST(ShellFolder, JoiningDropsTheFirstListsTerminator) {
  LPITEMIDLIST a = OneItem(20, 0xAA), b = OneItem(6, 0xBB);
  LPITEMIDLIST joined = JoinIdLists(a, b);
  // One terminator is dropped: lists of 22 and 8 bytes join into 28, not 30. The assertion stops
  // the test before the reads below walk a list of the wrong length.
  ASSERT_EQ(IdListSize(joined), 20 + 6 + 2);
  EXPECT_EQ(joined->mkid.cb, 20);
  EXPECT_EQ(joined->mkid.abID[0], 0xAA);
  LPITEMIDLIST second = NextItemId(joined);
  EXPECT_EQ(second->mkid.cb, 6);
  // Index 3 is the item's last byte, since 6 less the 2-byte size field leaves 4.
  EXPECT_EQ(second->mkid.abID[3], 0xBB);
  EXPECT_EQ(NextItemId(second)->mkid.cb, 0);

  LPITEMIDLIST copy = CopyIdList(b);
  EXPECT_EQ(IdListSize(copy), 8);
  EXPECT_NE(copy, b);
  EXPECT_EQ(std::memcmp(copy, b, 8), 0);
  LPITEMIDLIST fromNothing = JoinIdLists(nullptr, b);
  EXPECT_EQ(std::memcmp(fromNothing, b, 8), 0);
  // Joining and copying leave their inputs with the caller, so all five lists are freed
  // separately.
  for (LPITEMIDLIST p : {a, b, joined, copy, fromNothing}) FreeIdList(p);
}

TEST(ShellFolder, AFolderBelowAnotherCountsItsLevelAndJoinsItsPath) {
  LPITEMIDLIST item = OneItem(10, 0x11), sub = OneItem(12, 0x22);
  auto top = Own(Create<TskShellFolder>(nullptr, nullptr, item));
  EXPECT_EQ(top->Level(), 0);
  EXPECT_EQ(IdListSize(top->RelativeIdList()), 12);
  EXPECT_EQ(IdListSize(top->AbsoluteIdList()), 12) << "the desktop's own list is empty";
  auto child = Own(Create<TskShellFolder>(top.get(), nullptr, sub));
  auto grandchild = Own(Create<TskShellFolder>(child.get(), nullptr, sub));
  EXPECT_EQ(child->Parent(), top.get());
  EXPECT_EQ(child->Level(), top->Parent() ? 1 : 0) << "a child of the desktop is at level 0";
  EXPECT_EQ(grandchild->Level(), child->Level() + 1);
  // Each level adds its item and the whole path keeps one terminator, 36 bytes in all.
  EXPECT_EQ(IdListSize(grandchild->AbsoluteIdList()), 10 + 12 + 12 + 2);
  EXPECT_NE(child->Names(), nullptr);
  // The folders outlive these lists, being released at the end of the scope, so they must not rely
  // on the memory passed to them.
  FreeIdList(item);
  FreeIdList(sub);
}

}  // namespace
}  // namespace tk
