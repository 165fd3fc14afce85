// The packed skin reader: entries, names and the hostile headers and streams, each ending in an exception
// with no partial skin and the lent stream untouched.
#include "skins/core/SkinPack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "skins/core/SkinLoadError.h"
#include "skins/core/ZlibStream.h"
#include "skins/core/tests/PackedSkinBytes.h"
#include "tests/support/AllocatedBytes.h"
#include "tests/support/Table.h"

namespace tk {

namespace {

using namespace packed_skin_bytes;

// The members' order matters: they are destroyed in reverse, so the convertor goes before the
// stream it was lent. Original is a separate copy, so a reader that wrote into the stream would
// show up in StreamIntact.
struct LentPack {
  explicit LentPack(const Bytes& b) : Original(b) {
    Stream.WriteBuffer(b.data(), static_cast<Longint>(b.size()));
    Convertor = std::make_unique<TskSkinConvertor>();
    Convertor->LendPackStream(&Stream);
  }
  // The sizes are compared first, so memcmp never runs past either buffer, and an empty pack skips
  // memcmp because its Memory() may be null. The position is not compared: reading may move it.
  bool StreamIntact() {
    return Stream.Size() == static_cast<Int64>(Original.size()) &&
           (Original.empty() || std::memcmp(Stream.Memory(), Original.data(), Original.size()) == 0);
  }
  Bytes Original;
  TMemoryStream Stream;
  std::unique_ptr<TskSkinConvertor> Convertor;
};

// Copies from the start of the memory whatever the position is, and does not move it, so a
// position checked afterwards is still the one the reader left.
Bytes Contents(TMemoryStream& s) {
  return Bytes(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// Feeds one zeroed 1 MiB buffer to deflate over and over, so the plain data is never held whole: a
// count of 1 << 30 takes 1024 rounds.
Bytes ZerosDeflated(Int64 count) {
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  std::vector<Byte> zeros(1 << 20), out(1 << 16);
  Bytes result;
  // The test is >= 0, not > 0, so a count of 0 still makes one round with Z_FINISH and gives a
  // complete empty stream. Otherwise the loop ends at the break on Z_STREAM_END.
  for (Int64 left = count; left >= 0;) {
    const uInt n = static_cast<uInt>(std::min<Int64>(left, static_cast<Int64>(zeros.size())));
    z.next_in = zeros.data();
    z.avail_in = n;
    left -= n;
    // Chosen after n is subtracted, so the round that feeds the last piece is also the one that
    // finishes the stream.
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int r;
    // A full output buffer means deflate may hold more, so it is called again with the same flush
    // until it leaves room. Only then has it taken all of next_in, which the next round
    // overwrites.
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      r = deflate(&z, flush);
      result.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (r == Z_STREAM_END) break;
  }
  deflateEnd(&z);
  return result;
}

}  // namespace

TEST(SkinPack, ReadsTheTextAndTheImagesInFileOrder) {
  const Bytes big(150000, 'b');  // longer than one input block
  // Five entries give four images: the text is recognised whatever its case, goes to Options and
  // leaves no gap in ImageData. The extensions mix cases too, since IsBitmap must hold for both
  // .bmp and .BMP.
  LentPack p(Pack({{"picture.png", "PNG bytes"},
                   {"options.DAT", "[GLOBALINFO]\r\nVERSION=8\r\n"},
                   {"Master.bmp", big},
                   {"Pattern.JPG", "jpeg"},
                   {"empty.BMP", ""}}));
  ReadSkinPack(p.Convertor);
  ASSERT_TRUE(p.Convertor);
  TskSkinConvertor& c = *p.Convertor;
  EXPECT_EQ(c.ImageCount, 4);
  ASSERT_TRUE(c.Options);
  EXPECT_EQ(Contents(*c.Options), "[GLOBALINFO]\r\nVERSION=8\r\n");
  ASSERT_EQ(c.ImageData.size(), 4u);
  const struct {
    const char* Name;
    bool IsBitmap;
    Bytes Data;
  } expected[] = {{"picture.png", false, "PNG bytes"},
                  {"Master.bmp", true, big},
                  {"Pattern.JPG", false, "jpeg"},
                  {"empty.BMP", true, ""}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(c.ImageData[i].FileName, expected[i].Name);
    EXPECT_EQ(c.ImageData[i].IsBitmap, expected[i].IsBitmap);
    EXPECT_EQ(Contents(*c.ImageData[i].Stream), expected[i].Data);
    // Each stream must be handed over rewound, or a consumer that reads from the current position
    // would get nothing.
    EXPECT_EQ(c.ImageData[i].Stream->Position(), 0);
  }
  EXPECT_TRUE(p.StreamIntact());
  c.LendPackStream(nullptr);
}

TEST(SkinPack, HostilePacksEndTheLoadWithNoPartialSkin) {
  const Bytes text = "[GLOBALINFO]\r\n";
  const Bytes good = Deflate("0123456789");
  Bytes badCheck = good;
  // A zlib stream ends in its Adler-32 checksum, so flipping one bit of the last byte leaves the
  // deflated data valid and only the check wrong.
  badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
  const Bytes zerosGiB = ZerosDeflated(Int64{1} << 30);
  struct Case {
    const char* Name;
    Bytes Data;
    const char* Message;  // what the exception says; nullptr: any ESkinLoadError or stream error
  };
  // An entry's third value is the size it claims and its fourth replaces the deflated stream. Each
  // limit is passed by one byte while the others hold: 6 MiB + 6 MiB + 4 MiB + 1 breaks only the
  // 16 MiB total, as no entry reaches 13 MiB. The cases joined by hand spell out the layout:
  // magic, count, then name length, name, size and stream for an entry.
  const Case cases[] = {
      {"empty data", "", SNotPackedSkin},
      {"the magic in another case", Pack({{"Options.dat", text}}).replace(0, 4, "ASZF"), SNotPackedSkin},
      {"a negative count", Pack({}, -1).replace(4, 4, Int32(-1)),
       "The packed skin file has an invalid entry count"},
      {"a huge count", Pack({{"Options.dat", text}}, 0x7FFFFFFF),
       "The packed skin file has an invalid entry count"},
      {"a count beyond the entries", Pack({{"Options.dat", text}}, 2), "The packed skin file is truncated"},
      {"an empty name", "ASzf" + Int32(1) + Int32(0) + Int32(10) + good,
       "The packed skin file has an invalid entry name"},
      {"a negative name length", "ASzf" + Int32(1) + Int32(-5) + "abcde" + Int32(10) + good,
       "The packed skin file has an invalid entry name"},
      {"a name of 261 bytes", Pack({{Bytes(261, 'n'), "0123456789"}}),
       "The packed skin file has an invalid entry name"},
      {"a name beyond the data", "ASzf" + Int32(1) + Int32(200) + "short" + Bytes(20, 'x'),
       "The packed skin file is truncated"},
      {"a negative size", Pack({{"a.png", "0123456789", -1}}),
       "The packed skin file has an invalid entry size"},
      {"a size above 13 MiB", Pack({{"a.png", "0123456789", (13 << 20) + 1}}),
       "The packed skin file has an invalid entry size"},
      {"a text above 8 MiB", Pack({{"Options.dat", "x", (8 << 20) + 1}}),
       "The skin's text is larger than 8 MiB"},
      {"entries above 16 MiB in all",
       Pack(
           {{"a.png", Bytes(6 << 20, '\0')}, {"b.png", Bytes(6 << 20, '\0')}, {"c.png", "x", (4 << 20) + 1}}),
       "The packed skin file has an invalid entry size"},
      {"a size above the data", Pack({{"a.png", "0123456789", 11}}), "Stream read error"},
      {"a stream longer than its size", Pack({{"a.png", "0123456789", 9}}), "data error"},
      {"a bad Adler checksum", Pack({{"a.png", "0123456789", 10, badCheck}}), "data error"},
      {"1 GiB of zeros behind a size of 1", Pack({{"a.png", "", 1, zerosGiB}}), "data error"},
      {"1 GiB of zeros behind its own size", Pack({{"a.png", "", 1 << 30, zerosGiB}}),
       "The packed skin file has an invalid entry size"},
      {"a size-0 entry whose stream is not empty", Pack({{"a.png", "0123456789", 0}}), "data error"},
      {"a stream cut short", Pack({{"a.png", "0123456789", 10, good.substr(0, 6)}}), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LentPack p(c.Data);
    try {
      ReadSkinPack(p.Convertor);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      if (c.Message) {
        EXPECT_STREQ(e.what(), c.Message);
      }
    }
    // ReadSkinPack takes the unique_ptr by reference and empties it when it fails, so a caller
    // tests the pointer and never meets a half-filled convertor.
    EXPECT_FALSE(p.Convertor);
    EXPECT_TRUE(p.StreamIntact());
  }
}

TEST(SkinPack, EveryTruncationEndsTheLoad) {
  const Bytes whole = Pack({{"Options.dat", "[GLOBALINFO]\r\nVERSION=8\r\n"}, {"a.png", Bytes(3000, 'p')}});
  // Cuts at every length from 0 to one byte short of the whole. The last cut loses only the final
  // checksum byte, and even that must fail although all the contents could be inflated.
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    LentPack p(whole.substr(0, n));
    EXPECT_THROW(ReadSkinPack(p.Convertor), Exception);
    EXPECT_FALSE(p.Convertor);
    EXPECT_TRUE(p.StreamIntact());
  }
  // The uncut pack must load, which shows that the failures above came from the cuts and not from
  // the pack itself.
  LentPack p(whole);
  ReadSkinPack(p.Convertor);
  EXPECT_EQ(p.Convertor->ImageData.size(), 1u);
  p.Convertor->LendPackStream(nullptr);
}

TEST(SkinPack, EntriesAreFoundByNameCaseAsideTheFirstOfANameWinning) {
  LentPack p(Pack({{"Options.dat", "[A]"}, {"Glyph.png", "first"}, {"GLYPH.PNG", "second"}, {"b.bmp", "b"}}));
  ReadSkinPack(p.Convertor);
  // The lookup is built from a convertor that has already been read, as its entries come from
  // ImageData.
  const TskPackedEntries entries(*p.Convertor);
  struct Row {
    const char* name;
    const char* wanted;
    const char* contents;  // nil: none
  };
  const Row rows[] = {{"as stored", "Glyph.png", "first"},
                      {"upper case finds the first", "GLYPH.PNG", "first"},
                      {"lower case", "b.bmp", "b"},
                      {"another case", "B.BMP", "b"},
                      {"the text is no image", "Options.dat", nullptr},
                      {"none", "c.bmp", nullptr}};
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TMemoryStream* entry = entries.Find(r.wanted);
    // A null result is turned into "(none)", so an entry missing or found by mistake shows as a
    // plain text difference instead of a null being dereferenced.
    EXPECT_EQ(entry ? Contents(*entry) : "(none)", r.contents ? r.contents : "(none)");
  });
}

#ifdef ZELMO_COUNTS_ALLOCATIONS
// A pack stream that notes the most memory the process held while its bytes were read.
class TWatchedPack : public TMemoryStream {
 public:
  // The sample is taken on entry to a read, so it sees what the reader has built up from the
  // blocks before. Memory taken after the last read is not seen.
  Longint Read(void* buffer, Longint count) override {
    Most = std::max(Most, __sanitizer_get_current_allocated_bytes());
    return TMemoryStream::Read(buffer, count);
  }
  size_t Most = 0;
};

// A few bytes may claim 13 MiB: the entry grows with what inflates, never to the claim before it.
TEST(SkinPack, AnEntryGrowsAsItInflatesNotToTheSizeItClaims) {
  // Ten bytes inflate from an entry that claims the largest size allowed, so the load passes the
  // size check, starts inflating and fails only when the data runs out.
  const Bytes bytes = Pack({{"a.png", "0123456789", MaxPackedEntrySize}});
  TWatchedPack pack;
  pack.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  auto convertor = std::make_unique<TskSkinConvertor>();
  convertor->LendPackStream(&pack);
  // Taken once the pack and the convertor exist, so that only the load's own memory counts. Both
  // numbers are unsigned: if no read were noted, Most would be 0, the difference would wrap to a
  // huge value and the check below would fail.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  EXPECT_THROW(ReadSkinPack(convertor), Exception);
  EXPECT_LT(pack.Most - before, size_t{1} << 20) << "memory held while the entry inflated";
}
#endif

// A pack stream that counts the bytes taken from it.
class TCountedPack : public TMemoryStream {
 public:
  Longint Read(void* buffer, Longint count) override {
    const Longint got = TMemoryStream::Read(buffer, count);
    // Adds what was delivered, not what was asked for, so a short read at the end counts right.
    // Bytes read again after a seek back count again, which is how repeated input blocks show up.
    Taken += got;
    return got;
  }
  Int64 Taken = 0;
};

#ifdef ZELMO_COUNTS_ALLOCATIONS
// The bytes the process allocates while `Counting`, whatever it frees again.
std::atomic<bool> Counting{false};
std::atomic<size_t> AllocatedWhileCounting{0};
// Runs inside the allocator, on whichever thread allocates, so it must not allocate itself; it
// only touches two atomics.
void CountAllocation(const volatile void*, size_t size) {
  if (Counting) AllocatedWhileCounting += size;
}
// Frees are not subtracted: a buffer taken and released for each entry would otherwise vanish from
// the total.
void IgnoreFree(const volatile void*) {}
#endif

// A skin may hold thousands of tiny or empty entries: each costs what it holds, not a block of input and
// an inflate state of its own.
TEST(SkinPack, ManyTinyEntriesCostWhatTheyHold) {
  constexpr int kEntries = 2000;
  // Entries with an even number hold "png" and those with an odd number are empty, so both kinds
  // alternate through the pack.
  std::vector<Entry> entries = {{"Options.dat", "[A]"}};
  for (int i = 0; i < kEntries; ++i)
    entries.push_back({"E" + std::to_string(i) + ".PNG", i % 2 ? "" : "png"});
  const Bytes bytes = Pack(entries);
  TCountedPack pack;
  pack.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  auto convertor = std::make_unique<TskSkinConvertor>();
  convertor->LendPackStream(&pack);
#ifdef ZELMO_COUNTS_ALLOCATIONS
  // Static, so that a repeated run of the test in one process installs the hooks only once. They
  // stay installed afterwards, and Counting keeps them idle outside the measured load.
  static const int hooked = __sanitizer_install_malloc_and_free_hooks(&CountAllocation, &IgnoreFree);
  ASSERT_GT(hooked, 0);
  AllocatedWhileCounting = 0;
  Counting = true;
#endif
  ReadSkinPack(convertor);
#ifdef ZELMO_COUNTS_ALLOCATIONS
  // Switched off before the checks, whose own allocations would count. The bound is 2000 * 1024 =
  // 2,048,000 bytes, while 7 KiB for each entry would come to over 14 million.
  Counting = false;
  // The entries' own records take some 200 bytes each; a zlib set-up alone takes 7 KiB.
  EXPECT_LT(AllocatedWhileCounting, size_t{kEntries} * 1024) << "bytes allocated for the entries";
#endif
  ASSERT_EQ(convertor->ImageData.size(), size_t{kEntries});
  EXPECT_EQ(Contents(*convertor->ImageData[0].Stream), "png");
  EXPECT_EQ(convertor->ImageData[1].Stream->Size(), 0);
  // Reading may go over some bytes twice, but fetching a whole input block afresh for each tiny
  // entry would pass twice the pack's size many times over.
  EXPECT_LT(pack.Taken, 2 * Int64(bytes.size())) << "bytes read from a pack of " << bytes.size();
}

TEST(SkinPack, ASizeZeroEntryIsEmpty) {
  // The text comes second on purpose: it reads right only if the reader stops at the exact end of
  // the empty entry's stream.
  LentPack p(Pack({{"a.png", ""}, {"Options.dat", "text"}}));
  ReadSkinPack(p.Convertor);
  ASSERT_EQ(p.Convertor->ImageData.size(), 1u);
  EXPECT_EQ(p.Convertor->ImageData[0].Stream->Size(), 0);
  EXPECT_EQ(Contents(*p.Convertor->Options), "text");
}

TEST(SkinPack, AnOwnedPackStreamIsFreedWithTheConvertor) {
  auto convertor = std::make_unique<TskSkinConvertor>();
  auto stream = std::make_unique<TMemoryStream>();
  // Four bytes with the wrong case in the magic make the load fail at its first check, while the
  // convertor already owns the stream.
  stream->WriteBuffer("ASZF", 4);
  convertor->SetPackStream(std::move(stream));
  EXPECT_THROW(ReadSkinPack(convertor), Exception);
  EXPECT_FALSE(convertor);  // and the owned stream went with it (the sanitizer sees a leak otherwise)
}

TEST(SkinPack, AMissingFileLeavesTheConvertorAsItWas) {
  std::unique_ptr<TskSkinConvertor> convertor;
  // Starting from a null pointer shows that a missing file neither creates a convertor nor lets an
  // exception out of the call.
  LoadSkinPackFile(u"no such folder/no such skin.asz", convertor, true);
  EXPECT_FALSE(convertor);
}

}  // namespace tk
