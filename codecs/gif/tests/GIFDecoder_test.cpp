// The LZW decoder on hand-made code streams: code widths, sub-block boundaries, early and missing end
// codes, and hostile tables that must end in an error instead of overrunning anything.
#include <gtest/gtest.h>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/tests/GIFTestSupport.h"

using namespace tk;
using namespace gif_test;

namespace {

// A 4-colour picture of one w x h frame with the given image data, then the trailer.
Bytes OneFrame(int w, int h, const Bytes& data, const Bytes& before = {}) {
  TBytes t = Header(w, h, 2);
  t.Add(before).Add(Descriptor(0, 0, w, h).b).Add(data);
  t << 0x3B;
  return t.b;
}

std::vector<int> Pixels(TGIFPictureCore& p, int frame = 0) {
  const auto& d = p.Frames->Frame(frame)->PixelData;
  return std::vector<int>(d.begin(), d.end());
}

}  // namespace

TEST(GIFDecoder, DecodesCodesAcrossWidthsAndSubBlocks) {
  // 0 0 0 0 1 1 (m = 2): clear, 0, 6 (= 0 0, the string being defined), 0, then 1 and 1 at 4 bits (the
  // table reached 8 entries), in sub-blocks of 1 and 2 bytes too, so that codes straddle them.
  const auto codes = {std::pair{4, 3}, {0, 3}, {6, 3}, {0, 3}, {1, 4}, {1, 4}, {5, 4}};
  for (int block : {255, 1, 2}) {
    TGIFPictureCore p;
    LoadBytes(p, OneFrame(3, 2, CodeStream(2, codes, block)));
    EXPECT_EQ(Pixels(p), (std::vector<int>{0, 0, 0, 0, 1, 1})) << "sub-blocks of " << block;
  }
}

TEST(GIFDecoder, MinimumCodeSizeAboveEightIsEight) {
  TGIFPictureCore p;
  LoadBytes(p, OneFrame(2, 1, CodeStream(9, {{256, 9}, {200, 9}, {7, 9}, {257, 9}})));
  EXPECT_EQ(Pixels(p), (std::vector<int>{200, 7}));
}

TEST(GIFDecoder, EarlyEndCodeKeepsTheFillAndTheNextFrame) {
  // A transparent frame (index 3) ends after two pixels; the second frame still loads.
  TBytes gce;
  gce << 0x21 << 0xF9 << 4 << 0x01 << 0 << 0 << 3 << 0;
  TBytes t = Header(2, 2, 2);
  t.Add(gce.b).Add(Descriptor(0, 0, 2, 2).b).Add(CodeStream(2, {{4, 3}, {1, 3}, {2, 3}, {5, 3}}));
  t.Add(Descriptor(0, 0, 1, 1).b).Add(CodeStream(2, {{4, 3}, {2, 3}, {5, 3}}));
  t << 0x3B;
  TGIFPictureCore p;
  LoadBytes(p, t.b);
  ASSERT_EQ(p.Frames->Count(), 2);
  EXPECT_EQ(Pixels(p, 0), (std::vector<int>{1, 2, 3, 3}));
  EXPECT_EQ(Pixels(p, 1), (std::vector<int>{2}));
}

TEST(GIFDecoder, MoreCodesThanPixelsSkipToTheTerminator) {
  // Three pixels of codes for a 1 x 1 frame, spread over several sub-blocks: the rest is skipped.
  TBytes t = Header(1, 1, 2);
  t.Add(Descriptor(0, 0, 1, 1).b)
      .Add(CodeStream(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 3}, {2, 3}, {5, 3}}, 1));
  t.Add(Descriptor(0, 0, 1, 1).b).Add(CodeStream(2, {{4, 3}, {3, 3}, {5, 3}}));
  t << 0x3B;
  TGIFPictureCore p;
  TWarnings w;
  w.Attach(p);
  LoadBytes(p, t.b);
  ASSERT_EQ(p.Frames->Count(), 2);
  EXPECT_EQ(Pixels(p, 0), std::vector<int>{1});
  EXPECT_EQ(Pixels(p, 1), std::vector<int>{3});
  EXPECT_TRUE(w.texts.empty());
}

TEST(GIFDecoder, DataWithoutEndCodeDecodesEveryPixel) {
  TGIFPictureCore p;
  TWarnings w;
  w.Attach(p);
  LoadBytes(p, OneFrame(2, 1, CodeStream(2, {{4, 3}, {1, 3}, {3, 3}})));
  EXPECT_EQ(Pixels(p), (std::vector<int>{1, 3}));
  EXPECT_TRUE(w.texts.empty());
}

TEST(GIFDecoder, TruncatedDataWarnsAndKeepsTheFill) {
  struct Case {
    const char* name;
    int width;
    Bytes data;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      // Four pixels in exactly 16 bits: the fifth finds no bit left, and so does the read after the end.
      {"no bit left",
       5,
       CodeStream(2, {{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}}),
       {"Decoder bit buffer under-run", "Decoder bit buffer under-run"}},
      // Leftover bits short of a code end the data without a warning.
      {"bits short of a code", 3, CodeStream(2, {{4, 3}, {1, 3}}), {}},
      {"sub-block longer than the file", 3, Bytes{2, 9, 0x0C}, {"Premature end of data"}},
  };
  for (const Case& c : cases) {
    TGIFPictureCore p;
    TWarnings w;
    w.Attach(p);
    TBytes t = Header(c.width, 1, 2);
    t.Add(Descriptor(0, 0, c.width, 1).b).Add(c.data);
    LoadBytes(p, t.b);
    ASSERT_EQ(p.Frames->Count(), 1) << c.name;
    EXPECT_EQ(Pixels(p)[static_cast<size_t>(c.width - 1)], 0) << c.name;
    EXPECT_EQ(w.texts, c.warnings) << c.name;
  }
}

TEST(GIFDecoder, HostileTablesEndWithTheCircularEntryError) {
  struct Case {
    const char* name;
    Bytes data;
  };
  const Case cases[] = {
      // Entry 7 gets itself as its prefix, then code 7 is read.
      {"loop of one", CodeStream(2, {{4, 3}, {0, 3}, {7, 3}, {7, 3}, {7, 4}})},
      // Entries 6 and 7 name each other as prefixes, then code 6 is read.
      {"loop of two", CodeStream(2, {{4, 3}, {7, 3}, {6, 3}, {0, 3}, {6, 4}})},
  };
  for (const Case& c : cases) {
    TGIFPictureCore p;
    try {
      LoadBytes(p, OneFrame(8, 8, c.data));
      ADD_FAILURE() << c.name << ": no error";
    } catch (const GIFException& e) {
      EXPECT_EQ(e.Message, "Circular decoder table entry") << c.name;
    }
  }
}

TEST(GIFDecoder, TableKeepsTwelveBitCodesWhenFull) {
  // A 1 x 5000 frame of one colour from literal codes only: the table fills at 4096 entries and the
  // decoder goes on reading 12-bit codes without growing.
  std::vector<std::pair<int, int>> codes{{4, 3}};
  int next = 6, width = 3;
  for (int i = 0; i < 5000; ++i) {
    codes.push_back({1, width});
    if (i > 0 && next < 4096) {
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
  }
  codes.push_back({5, width});
  Bytes data;
  {
    unsigned acc = 0;
    int n = 0;
    Bytes raw;
    for (auto [code, w] : codes) {
      acc |= static_cast<unsigned>(code) << n;
      n += w;
      while (n >= 8) {
        raw.push_back(static_cast<unsigned char>(acc));
        acc >>= 8;
        n -= 8;
      }
    }
    if (n) raw.push_back(static_cast<unsigned char>(acc));
    data.push_back(2);
    for (size_t at = 0; at < raw.size(); at += 255) {
      const size_t len = std::min<size_t>(255, raw.size() - at);
      data.push_back(static_cast<unsigned char>(len));
      data.insert(data.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + len));
    }
    data.push_back(0);
  }
  TGIFPictureCore p;
  LoadBytes(p, OneFrame(5000, 1, data));
  const auto pixels = Pixels(p);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 1), 5000);
}
