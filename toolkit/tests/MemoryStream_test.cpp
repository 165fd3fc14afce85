// TMemoryStream and TStringStream: size, position, growth, loading and saving real files.
#include "toolkit/rtl/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/support/Table.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/TempFolder.h"

namespace tk {
namespace {

// Copies Size() bytes from the start of Memory(), so the result doesn't depend on the position and
// zero bytes inside the content survive.
std::string Content(TCustomMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

TEST(MemoryStream, SetSizeKeepsOrClampsThePositionAndZeroFills) {
  struct Row {
    const char* name;
    Int64 position;
    Int64 newSize;
    Int64 expectedPosition;
  };
  // The position ends up as the smaller of itself and the new size: 4 with a new size of 2 becomes
  // 2, while 1 with 3 stays 1.
  const Row rows[] = {
      {"growing keeps the position", 2, 6, 2},
      {"shrinking above the position keeps it", 1, 3, 1},
      {"shrinking below the position moves it to the end", 4, 2, 2},
      {"emptying", 4, 0, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TMemoryStream s;
    s.WriteBuffer("abcd", 4);
    s.SetPosition(r.position);
    s.SetSize(r.newSize);
    EXPECT_EQ(s.Size(), r.newSize);
    EXPECT_EQ(s.Position(), r.expectedPosition);
    // The explicit length 6 keeps the two zeros, which a plain literal would lose at its first
    // terminator. The prefix of newSize bytes then serves both directions: 2 gives "ab", 6 gives
    // "abcd" and two zeros.
    EXPECT_EQ(Content(s), std::string("abcd\0\0", 6).substr(0, static_cast<size_t>(r.newSize)));
  });
}

TEST(MemoryStream, WritesGrowExactlyAndFillGapsWithZeros) {
  TMemoryStream s;
  EXPECT_EQ(s.Size(), 0);
  s.WriteBuffer("ab", 2);
  EXPECT_EQ(s.Size(), 2);
  s.SetPosition(5);  // beyond the end: reads give nothing, the size stays
  char c;
  EXPECT_EQ(s.Read(&c, 1), 0);
  EXPECT_EQ(s.Size(), 2);
  // Writing one byte at position 5 makes the size 6, and the gap at offsets 2 to 4 must read as
  // zeros.
  s.WriteBuffer("z", 1);
  EXPECT_EQ(Content(s), std::string("ab\0\0\0z", 6));
  s.SetPosition(1);
  s.WriteBuffer("XY", 2);  // overwrites within, no growth
  EXPECT_EQ(Content(s), std::string("aXY\0\0z", 6));
  EXPECT_EQ(s.Position(), 3);
}

TEST(MemoryStream, SeekBeforeTheBeginningRaisesAndKeepsThePosition) {
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  s.SetPosition(1);
  // From position 1 this would land on -1; the next seek counts from the size, 3 - 4 = -1.
  EXPECT_THROW(s.Seek(Int64{-2}, soCurrent), EStreamError);
  EXPECT_THROW(s.Seek(Int64{-4}, soEnd), EStreamError);
  EXPECT_EQ(s.Position(), 1);
  // Seek returns the new position, 3 - 1 = 2. It moves the stream, so it has to follow the check
  // that the failed seeks left it at 1.
  EXPECT_EQ(s.Seek(Int64{-1}, soEnd), 2);
}

TEST(MemoryStream, SaveToFileAndLoadFromFileRoundTrip) {
  testsupport::TempFolder temp;
  std::string data;
  // 251 has no common factor with a power of two, so blocks of such a size that were swapped or
  // repeated would change the content.
  for (int i = 0; i < 70000; ++i) data += static_cast<char>(i % 251);

  TMemoryStream out;
  out.WriteBuffer(data.data(), static_cast<Longint>(data.size()));
  out.SaveToFile(temp.Path("saved.bin"));
  // Binary mode matters: the data holds bytes 10, 13 and 26, which a text-mode read may translate
  // or stop at.
  std::ifstream check(temp.Dir() / "saved.bin", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(check), {}), data);

  TMemoryStream in;
  // Leaves both content and a position of 32 behind, so the load must replace the content and
  // rewind.
  in.WriteBuffer("old content, longer than nothing", 32);
  in.LoadFromFile(temp.WidePath(u"saved.bin"));
  EXPECT_EQ(in.Size(), 70000);
  EXPECT_EQ(in.Position(), 0);
  EXPECT_EQ(Content(in), data);

  EXPECT_THROW(in.LoadFromFile(temp.Path("missing.bin")), EFOpenError);
}

TEST(MemoryStream, LoadFromStreamTakesTheWholeSourceAndClearFrees) {
  TStringStream source("0123456789");
  // A load that began at the current position would give "6789".
  source.SetPosition(6);
  TMemoryStream s;
  s.LoadFromStream(&source);
  EXPECT_EQ(Content(s), "0123456789");
  EXPECT_EQ(s.Position(), 0);

  TMemoryStream copy;
  s.SaveToStream(&copy);
  EXPECT_EQ(Content(copy), "0123456789");

  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Memory(), nullptr);
}

TEST(StringStream, ReadWriteAndDataString) {
  TStringStream s("Hello world");
  EXPECT_EQ(s.Size(), 11);
  EXPECT_EQ(s.ReadString(5), "Hello");
  EXPECT_EQ(s.ReadString(100), " world");  // only what is left
  EXPECT_EQ(s.ReadString(1), "");

  s.WriteString("!");  // at the end: appends
  s.SetPosition(0);
  s.WriteString("J");  // within: overwrites, the rest stays
  EXPECT_EQ(s.DataString(), "Jello world!");
  EXPECT_EQ(s.Position(), 1);

  TStringStream empty;
  empty.WriteString("first ");
  // The length 8 carries the embedded zero into the string; 6 bytes from the first write plus 8
  // make the expected 14.
  empty.WriteString(std::string("nul\0byte", 8));
  EXPECT_EQ(empty.DataString(), std::string("first nul\0byte", 14));
}

TEST(StringStream, SeeksStayWithinTheTextAndSetSizeCuts) {
  TStringStream s("abcdef");
  // Unlike TMemoryStream, out-of-range seeks are clamped here: 10 becomes the size 6, 6 - 10
  // becomes 0, and 6 - 2 gives 4.
  EXPECT_EQ(s.Seek(Int64{10}, soBeginning), 6);
  EXPECT_EQ(s.Seek(Int64{-10}, soCurrent), 0);
  EXPECT_EQ(s.Seek(Int64{-2}, soEnd), 4);
  s.SetSize(3);
  EXPECT_EQ(s.DataString(), "abc");
  // The position was 4, past the new end, so the cut brings it back to 3.
  EXPECT_EQ(s.Position(), 3);
}

}  // namespace
}  // namespace tk
