// The stream protocol: Size by three seeks, seek forwarding between the two forms, exact-count reads
// and writes, CopyFrom.
#include "toolkit/rtl/Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/StringStream.h"

namespace tk {
namespace {

// The defaulted comparison lets a test compare a whole vector of recorded calls at once, in order
// and with both fields.
struct SeekCall {
  Int64 Offset;
  TSeekOrigin Origin;
  bool operator==(const SeekCall&) const = default;
};

// Records every 64-bit seek. Like the XML library's codec stream, a seek to the beginning answers 0
// without moving, so only the exact sequence of Size's seeks gives the right size and position.
class TSeekRecorder : public TStream {
 public:
  explicit TSeekRecorder(Int64 size, Int64 pos) : size_(size), pos_(pos) {}
  using TStream::Seek;
  Longint Read(void*, Longint) override { return 0; }
  Longint Write(const void*, Longint) override { return 0; }
  // The call is logged before the early return, so seeks to the beginning are recorded even though
  // they leave pos_ alone. The other two origins move pos_ and answer the new position.
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    Calls.push_back({offset, origin});
    if (origin == soBeginning) return 0;
    pos_ = (origin == soEnd ? size_ : pos_) + offset;
    return pos_;
  }
  std::vector<SeekCall> Calls;

 private:
  Int64 size_, pos_;
};

// Size asks for the current position (40), seeks to the end (100, the answer) and seeks back to
// 40. The recorder ignores that last seek, so pos_ stays at 100, which the Position check below
// relies on.
TEST(Stream, SizeIsThreeSeeksAndLeavesThePosition) {
  TSeekRecorder s(100, 40);
  EXPECT_EQ(s.Size(), 100);
  const std::vector<SeekCall> expected = {{0, soCurrent}, {0, soEnd}, {40, soBeginning}};
  EXPECT_EQ(s.Calls, expected);

  // Clearing the log keeps Size's seeks out of the second comparison, which then covers just
  // Position and SetPosition.
  s.Calls.clear();
  EXPECT_EQ(s.Position(), 100);  // the codec stream's beginning-seek did not move it back
  s.SetPosition(7);
  const std::vector<SeekCall> positionCalls = {{0, soCurrent}, {7, soBeginning}};
  EXPECT_EQ(s.Calls, positionCalls);
}

// Descendants that implement only one of the Seek forms, over a 10-byte stream.
class TSeek32Only : public TStream {
 public:
  using TStream::Seek;
  Longint Read(void*, Longint) override { return 0; }
  Longint Write(const void*, Longint) override { return 0; }
  // Overriding one Seek overload hides the other by C++ name lookup, so the using-declaration is
  // needed for the tests to call the 64-bit form on this class.
  Longint Seek(Longint offset, Word origin) override {
    pos_ = (origin == soFromBeginning ? 0 : origin == soFromCurrent ? pos_ : 10) + offset;
    return pos_;
  }

 private:
  Longint pos_ = 0;
};

class TSeek64Only : public TStream {
 public:
  using TStream::Seek;
  Longint Read(void*, Longint) override { return 0; }
  Longint Write(const void*, Longint) override { return 0; }
  Int64 Seek(Int64 offset, TSeekOrigin origin) override {
    // The end lies at 4294967296, which does not fit a Longint, so a seek to the end gives a
    // result that only the 64-bit form can return.
    pos_ = (origin == soBeginning ? 0 : origin == soCurrent ? pos_ : Int64{0x100000000}) + offset;
    return pos_;
  }

 private:
  Int64 pos_ = 0;
};

// With no Seek override there is no name hiding, so no using-declaration is needed. Neither
// inherited form has an implementation to forward to, and both must raise instead of calling each
// other forever.
class TSeekNeither : public TStream {
 public:
  Longint Read(void*, Longint) override { return 0; }
  Longint Write(const void*, Longint) override { return 0; }
};

TEST(Stream, EachSeekFormForwardsToTheOther) {
  TSeek32Only s32;
  EXPECT_EQ(s32.Size(), 10);
  s32.SetPosition(4);
  EXPECT_EQ(s32.Seek(Int64{2}, soCurrent), 6);
  // 0x80000000 is 2147483648, one more than the largest Longint, so the offset must be refused
  // before it reaches the 32-bit override, where a narrowed value would be negative.
  EXPECT_THROW(s32.Seek(Int64{0x80000000}, soBeginning), ERangeError);

  TSeek64Only s64;
  EXPECT_EQ(s64.Seek(Longint{5}, soFromBeginning), 5);
  EXPECT_EQ(s64.Seek(Longint{-1}, soFromCurrent), 4);
  // Size restores the position after measuring, and the 64-bit result arrives whole because no
  // 32-bit call is involved.
  EXPECT_EQ(s64.Size(), 0x100000000);
  // The 32-bit form cannot report a position past 2 GB.
  EXPECT_THROW(s64.Seek(Longint{0}, soFromEnd), ERangeError);

  TSeekNeither none;
  EXPECT_THROW(none.Position(), EStreamError);
  EXPECT_THROW(none.Seek(Longint{0}, soFromCurrent), EStreamError);
}

// Accepts at most `room` bytes.
class TLimitedStream : public TMemoryStream {
 public:
  explicit TLimitedStream(Longint room) : room_(room) {}
  // With room for 2, a write of 3 stores 2 bytes and returns 2. Later writes store nothing and
  // return 0. It reports a short count and never raises, so the exception in the test must come
  // from WriteBuffer.
  Longint Write(const void* buffer, Longint count) override {
    const Longint n = std::min(count, room_);
    room_ -= n;
    return TMemoryStream::Write(buffer, n);
  }

 private:
  Longint room_;
};

TEST(Stream, ShortReadBufferAndWriteBufferRaise) {
  TStringStream in("abc");
  char buf[8] = {};
  try {
    in.ReadBuffer(buf, 4);
    // FAIL returns from the test without throwing, so the catch below sees only what the stream
    // raised.
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream read error");
  }
  // Rewinding makes the next read independent of how far the failed one advanced.
  in.SetPosition(0);
  in.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "abc");
  EXPECT_NO_THROW(in.ReadBuffer(buf, 0));  // at the end, nothing asked

  TLimitedStream out(2);
  try {
    out.WriteBuffer("xyz", 3);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message, "Stream write error");
  }
}

TEST(Stream, CopyFrom) {
  struct Row {
    const char* name;
    Int64 sourcePosition;
    Int64 count;
    Int64 copied;  // -1: raises EReadError
    std::string result;
  };
  const Row rows[] = {
      {"count 0 copies the whole source from its beginning", 3, 0, 6, "abcdef"},
      {"a count copies from the source's position", 2, 3, 3, "cde"},
      {"a count beyond the source's end raises", 4, 3, -1, ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TStringStream source("abcdef");
    TStringStream dest;
    source.SetPosition(r.sourcePosition);
    // For a raising row only the exception is checked. From position 4 of "abcdef" just 2 bytes
    // remain, fewer than the 3 requested.
    if (r.copied < 0) {
      EXPECT_THROW(dest.CopyFrom(&source, r.count), EReadError);
      return;
    }
    EXPECT_EQ(dest.CopyFrom(&source, r.count), r.copied);
    EXPECT_EQ(dest.DataString(), r.result);
  });
}

// WriteBuffer leaves the source at its end, so the copy succeeds only because a count of 0 rewinds
// it first. The odd length means that no even buffer size divides it, which leaves a partial last
// block.
TEST(Stream, CopyFromMovesMoreThanOneBufferFull) {
  TMemoryStream source;
  std::vector<Byte> data(200001);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<Byte>(i * 7);
  source.WriteBuffer(data.data(), static_cast<Longint>(data.size()));
  TMemoryStream dest;
  EXPECT_EQ(dest.CopyFrom(&source, 0), 200001);
  // This must be an ASSERT: if dest were shorter, the memcmp below would read past its memory.
  ASSERT_EQ(dest.Size(), 200001);
  EXPECT_EQ(std::memcmp(dest.Memory(), data.data(), data.size()), 0);
}

}  // namespace
}  // namespace tk
