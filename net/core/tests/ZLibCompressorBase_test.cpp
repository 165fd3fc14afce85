// The content-coding base: gzip members with every optional header field, several members in one body,
// trailers that do not match, and bodies that end inside a header or trailer; a real inflater (zlib)
// does the inflation and zlib writes the members.
#include "net/core/ZLibCompressorBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "net/core/Exceptions.h"
#include "net/core/tests/BytesText.h"
#include "net/core/tests/ZLibInflater.h"
#include "tests/support/AllocatedBytes.h"
#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

using nettest::Contents;
using nettest::GzipMember;
using nettest::GzipOfZeros;
using nettest::TZLibInflater;

std::string Header(Byte flags, char id1 = '\x1f', char id2 = '\x8b') {
  return std::string{id1, id2, 8, char(flags), 1, 2, 3, 4, 0, 3};
}

void Load(TMemoryStream& s, const std::string& bytes, Int64 position = 0) {
  s.WriteBuffer(bytes.data(), Longint(bytes.size()));
  s.SetPosition(position);
}

std::string Gunzip(const std::string& body, Int64 start = 0) {
  TMemoryStream in, out;
  Load(in, body, start);
  TZLibInflater c(nullptr);
  c.DecompressGzip(&in, &out);
  return Contents(out);
}

TEST(NetZLibCompressorBase, GzipMembersDecodeWithEveryHeaderField) {
  const std::string text = "The quick brown fox jumps over the lazy dog. " + std::string(300, 'z');
  const std::string member = GzipMember(text);
  // zlib's member with its plain header replaced by one with optional fields.
  const std::string rest = member.substr(10);
  struct Row {
    const char* name;
    std::string body;
    Int64 start;
  } rows[] = {
      {"as zlib wrote it", member, 0},
      {"extra, name, comment, checksum in order",
       Header(4 | 8 | 16 | 2) + std::string("\x03\x00xyz", 5) + std::string("a.txt\0", 6) +
           std::string("c\0", 2) + "HC" + rest,
       0},
      {"an extra length of 65535", Header(4) + "\xff\xff" + std::string(65535, 'E') + rest, 0},
      {"no gzip identification is still read as gzip", Header(0, 'P', 'K') + rest, 0},
      {"from the current position", "skip!" + Header(8) + std::string("n\0", 2) + rest, 5},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) { EXPECT_EQ(Gunzip(r.body, r.start), text); });
}

TEST(NetZLibCompressorBase, EveryMemberIsDecodedAndChecked) {
  EXPECT_EQ(Gunzip(GzipMember("first, ") + GzipMember("") + GzipMember("third")), "first, third");
  const std::string good = GzipMember("checked data");
  const size_t crcAt = good.size() - 8, lengthAt = good.size() - 4;
  struct Row {
    const char* name;
    std::string body;
    const char* message;
  } rows[] = {
      {"a wrong CRC-32", good.substr(0, crcAt) + char(good[crcAt] ^ 1) + good.substr(crcAt + 1),
       SNetGzipBadTrailer},
      {"a wrong length", good.substr(0, lengthAt) + char(good[lengthAt] + 1) + good.substr(lengthAt + 1),
       SNetGzipBadTrailer},
      {"a wrong trailer in the second member", good + good.substr(0, crcAt) + "XXXXXXXX", SNetGzipBadTrailer},
      {"a trailer cut short", good.substr(0, good.size() - 3), SNetGzipTruncated},
      {"a second member cut in its header", good + good.substr(0, 6), SNetGzipTruncated},
      {"bytes after the last member", good + "garbage!!", SNetGzipTrailingData},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    try {
      Gunzip(r.body);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, r.message);
    }
  });
}

TEST(NetZLibCompressorBase, GzipBodiesEndingEarlyRaiseBeforeAnythingChanges) {
  struct Row {
    const char* name;
    std::string body;
  } rows[] = {
      {"shorter than the fixed header", Header(0).substr(0, 9)},
      {"header without a trailer", Header(0) + "DATA1"},
      {"extra field beyond the end", Header(4) + std::string("\x10\x00", 2) + "short"},
      {"extra length cut", Header(4) + "\x10"},
      {"name without its zero", Header(8) + "name-that-never-ends"},
      {"comment without its zero", Header(16) + "comment"},
      {"header checksum leaves no trailer", Header(2) + "HC" + "1234567"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TMemoryStream in;
    Load(in, r.body);
    TZLibInflater c(nullptr);
    try {
      c.DecompressGzip(&in, nullptr);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, SNetGzipTruncated);
    }
    EXPECT_EQ(Contents(in), r.body);
  });
  TZLibInflater c(nullptr);
  EXPECT_THROW(c.DecompressGzip(nullptr, nullptr), EAssertionFailed);
}

TEST(NetZLibCompressorBase, DeflateBodiesGoToInflationAsTheyArrived) {
  const std::string member = GzipMember("deflate-data");
  // The same deflate data behind a zlib header, with an Adler-32 that the inflation leaves unread.
  TMemoryStream in, out;
  Load(in, std::string("\x78\x9c") + member.substr(10, member.size() - 18) + "ADLR");
  TZLibInflater c(nullptr);
  EXPECT_TRUE(c.IsReady());
  c.DecompressDeflate(&in, &out);
  EXPECT_EQ(Contents(out), "deflate-data");
  EXPECT_EQ(in.Position(), in.Size() - 4);
}

#ifdef ZELMO_COUNTS_ALLOCATIONS
// The most bytes the process held at once while `Watching`, a block and its successor both counted while
// a growing stream moves its bytes.
std::atomic<bool> Watching{false};
std::atomic<size_t> MostHeld{0};
void NoteHeld(const volatile void*, size_t) {
  if (!Watching) return;
  const size_t now = __sanitizer_get_current_allocated_bytes();
  for (size_t most = MostHeld; now > most && !MostHeld.compare_exchange_weak(most, now);) {
  }
}
void IgnoreFree(const volatile void*) {}

// A body inflating into a memory stream takes room as it inflates: a body under the limit is held about
// once, and needs no block of the limit's size; a bomb stops at the limit with the error it has always
// had. Measured natively, where the allocator tells what the process holds.
TEST(NetZLibCompressorBase, AMemoryStreamGrowsWithTheBodyUpToTheLimit) {
  constexpr Int64 MiB = Int64{1} << 20;
  static const int hooked = __sanitizer_install_malloc_and_free_hooks(&NoteHeld, &IgnoreFree);
  ASSERT_GT(hooked, 0);
  struct Row {
    const char* name;
    Int64 size;
    Int64 kept;
    const char* error;
  } rows[] = {
      {"an honest 40 MiB body inflates whole", 40 * MiB, 40 * MiB, ""},
      {"a 300 MiB bomb stops at the limit", 300 * MiB, 256 * MiB,
       "The decoded body exceeds the limit of 268435456 bytes."},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TMemoryStream in, out;
    Load(in, GzipOfZeros(r.size));
    TZLibInflater c(nullptr);
    std::string error;
    const size_t before = __sanitizer_get_current_allocated_bytes();
    MostHeld = before;
    Watching = true;
    try {
      c.DecompressGzip(&in, &out);
    } catch (const ENetException& e) {
      error = e.Message;
    }
    Watching = false;
    EXPECT_EQ(error, r.error);
    EXPECT_EQ(out.Size(), r.kept);
    // A block and the one it grows into are held together for a moment: twice and a half of what the
    // body holds at most, never the limit for a body far below it.
    const Int64 most = static_cast<Int64>(MostHeld - before);
    EXPECT_LT(most, r.kept * 5 / 2) << "held at most " << most / MiB << " MiB for " << r.kept / MiB << " MiB";
  });
}
#endif

}  // namespace
}  // namespace tk
