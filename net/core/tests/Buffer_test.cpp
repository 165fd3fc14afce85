// The byte queue: taking from the front, removal notifications, compaction and the search for terminators.
#include "net/core/Buffer.h"

#include <gtest/gtest.h>

#include "net/core/Exceptions.h"
#include "net/core/Stack.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

// Drives the byte queue through its public calls and checks returned bytes, unread counts,
// capacity, exception texts and the stack usage that each buffer holds.
TNetBytes Text(std::string_view s) { return RawTextToByteArray(s); }

// A buffer that records what its removal notification reports.
struct NotedBuffer {
  std::vector<int> removed;
  // The callback captures this, so a NotedBuffer must stay where it was built.
  TNetBuffer buffer{[this](TNetBuffer*, int n) { removed.push_back(n); }};
};

TEST(NetBuffer, TakesFromTheFrontAndNotifies) {
  NotedBuffer b;
  b.buffer.AppendToBuffer(Text("abc"));
  TNetBytes out = Text("x");
  // Without a third argument the bytes are appended to what the array already holds.
  b.buffer.TakeBytes(out, 2);
  EXPECT_EQ(out, Text("xab"));
  EXPECT_EQ(b.buffer.UnreadCount(), 1);
  EXPECT_EQ(b.removed, std::vector<int>{2});
  b.buffer.TakeBytes(out, 1, false);
  EXPECT_EQ(out, Text("cab"));  // written from the start, never shrunk
  // The last byte is gone, and the storage with it.
  EXPECT_EQ(b.buffer.BufferCapacity(), 0);
}

TEST(NetBuffer, TakingTooMuchLeavesTheBytes) {
  TNetBuffer buffer;
  buffer.AppendToBuffer(Text("abc"));
  TNetBytes out;
  try {
    buffer.TakeBytes(out, 5);
    FAIL() << "no exception";
  } catch (const ENetNotEnoughDataInBuffer& e) {
    EXPECT_EQ(e.Message, "Not enough data in buffer. (5/3)");
  }
  EXPECT_EQ(buffer.UnreadCount(), 3);
  EXPECT_EQ(buffer.TakeText(), "abc");
}

TEST(NetBuffer, CompactsAndShrinksAfterConsumption) {
  TNetBuffer buffer;
  buffer.AppendToBuffer(TNetBytes(5000, 'x'));
  buffer.DiscardBytes(3000);
  EXPECT_EQ(buffer.HeadIndex(), 0);
  // 5000 - 3000 leaves 2000 unread bytes; up to 2048 bytes of slack are accepted.
  EXPECT_LE(buffer.BufferCapacity(), 2000 + 2048);
  EXPECT_EQ(buffer.UnreadCount(), 2000);
  // Appending to a buffer with a consumed front moves the unread bytes first.
  buffer.DiscardBytes(10);
  buffer.AppendToBuffer(Text("yz"));
  EXPECT_EQ(buffer.HeadIndex(), 0);
  // 2000 - 10 bytes precede the match, as positions count from the first unread byte.
  EXPECT_EQ(buffer.FindBytes(Text("yz")), 1990);
}

TEST(NetBuffer, FindBytes) {
  TNetBuffer buffer;
  EXPECT_EQ(buffer.FindBytes(TNetBytes()), -1);  // empty buffer answers before checking the pattern
  buffer.AppendToBuffer(Text("ab\r\n"));
  EXPECT_EQ(buffer.FindBytes(Text("\r\n")), 2);
  // Only the line feed is left from index 3, so the pair cannot match.
  EXPECT_EQ(buffer.FindBytes(Text("\r\n"), 3), -1);
  try {
    // Index 4 equals the unread count, one past the last valid start.
    buffer.FindBytes(Text("\r\n"), 4);
    FAIL() << "no exception";
  } catch (const ENetException& e) {
    EXPECT_EQ(e.Message, "Buffer start position is invalid.");
  }
  // Now that the buffer holds data, the empty pattern is rejected.
  EXPECT_THROW(buffer.FindBytes(TNetBytes()), ENetException);
}

TEST(NetBuffer, TextAndStreams) {
  TNetBuffer buffer;
  buffer.AppendToBuffer(Text("\xC3\xBC"));
  // Two non-ASCII bytes give one question mark each, although together they encode a single UTF-8
  // character.
  EXPECT_EQ(buffer.TakeText(), "??");
  buffer.AppendToBuffer(Text("hello world"));
  buffer.DiscardBytes(6);
  TMemoryStream stream;
  buffer.TakeToStream(&stream, 3);
  EXPECT_EQ(stream.Size(), 3);
  // Discarding 6 leaves "world"; the stream takes "wor".
  EXPECT_EQ(buffer.TakeText(), "ld");
}

TEST(NetBuffer, HoldsAStackUsageForItsLifetime) {
  // Usages may already be held elsewhere, so counts are compared with this one.
  const int before = TNetStack::StackUsageCount();
  {
    TNetBuffer a, b;
    EXPECT_EQ(TNetStack::StackUsageCount(), before + 2);
    EXPECT_NE(GlobalStack(), nullptr);
  }
  EXPECT_EQ(TNetStack::StackUsageCount(), before);
  // The global stack goes away with the last usage, which shows only if none was held before.
  if (before == 0) {
    EXPECT_EQ(GlobalStack(), nullptr);
  }
}

}  // namespace
}  // namespace tk
