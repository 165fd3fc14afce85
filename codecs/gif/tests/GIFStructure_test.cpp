// The block walk, the object tree and the extensions on hand-made streams: tolerated defects end with
// the warning texts, errors with theirs, and what is read is written back.
#include <gtest/gtest.h>

#include "codecs/gif/GIFPictureCore.h"
#include "codecs/gif/tests/GIFTestSupport.h"

using namespace tk;
using namespace gif_test;

namespace {

// A 1 x 1 image of pixel 1 at (left, top).
Bytes Pixel(int left = 0, int top = 0, int w = 1, int h = 1) {
  // With a minimum code size of 2, code 4 clears the table, 1 is the pixel and 5 ends the data,
  // each 3 bits wide. The data holds one pixel even when w or h asks for more.
  TBytes t = Descriptor(left, top, w, h);
  return t.Add(CodeStream(2, {{4, 3}, {1, 3}, {5, 3}})).b;
}

// Each block becomes one sub-block behind its length byte, so a block can hold at most 255 bytes;
// the closing 0 ends the extension.
Bytes Comment(std::initializer_list<Bytes> blocks) {
  TBytes t;
  t << 0x21 << 0xFE;
  for (const Bytes& b : blocks) t << static_cast<int>(b.size()) << "", t.Add(b);
  t << 0;
  return t.b;
}

// `idLength` is written as given and not taken from `identity`, so a caller must keep the two in
// step unless a mismatch is wanted.
Bytes AppExtension(int idLength, std::string_view identity, std::initializer_list<Bytes> blocks) {
  TBytes t;
  t << 0x21 << 0xFF << idLength << identity;
  for (const Bytes& b : blocks) t << static_cast<int>(b.size()), t.Add(b);
  t << 0;
  return t.b;
}

// Loads a stream and keeps the outcome: the picture as far as it was read, the warnings, and the
// text of a GIFException. Other exceptions pass through and fail the test.
struct Loaded {
  TGIFPictureCore picture;
  TWarnings warnings;
  std::string error;
  explicit Loaded(const Bytes& bytes) {
    // Attached before loading, or the warnings raised while reading would be lost.
    warnings.Attach(picture);
    try {
      LoadBytes(picture, bytes);
    } catch (const GIFException& e) {
      error = e.Message;
    }
  }
};

// Joins ready-made blocks behind a header with a 4-entry global table. Without `trailer` the
// stream simply stops after the last block.
Bytes Gif(std::initializer_list<Bytes> blocks, int w = 4, int h = 4, bool trailer = true) {
  TBytes t = Header(w, h, 2);
  for (const Bytes& b : blocks) t.Add(b);
  if (trailer) t << 0x3B;
  return t.b;
}

}  // namespace

TEST(GIFStructure, BlockWalkWarningsAndErrors) {
  struct Case {
    const char* name;
    Bytes bytes;
    int frames;
    std::vector<std::string> warnings;
    std::string error;
  };
  TBytes shifted;
  shifted << "JUNK";
  shifted.Add(Gif({Pixel()}));
  TBytes lower = {Gif({Pixel()})};
  // The fourth letter replaces the first character of the version, so neither the case of the
  // signature nor the version may stop the reading.
  lower.b[0] = 'g', lower.b[1] = 'i', lower.b[2] = 'f', lower.b[3] = 'x';
  TBytes zeros = {Header(4, 4, 2)};
  // Zero bytes are put before the first image, between the two images and before the trailer.
  zeros << 0 << 0;
  zeros.Add(Pixel()) << 0 << 0 << 0;
  zeros.Add(Pixel(1, 1)) << 0 << 0x3B;
  // Damage ends in one of two ways. A cut graphic control record or an unknown block byte gives
  // warnings and keeps the frames begun so far, while a cut header, colour table or plain text
  // record ends the load with an error.
  const Case cases[] = {
      {"four bytes before the signature", shifted.b, 1, {}, ""},
      {"lower-case signature, any version", lower.b, 1, {}, ""},
      {"zero bytes between blocks", zeros.b, 2, {}, ""},
      {"unknown block byte",
       Gif({Pixel(), Bytes{0x42}}, 4, 4, false),
       1,
       {"Unknown GIF block type", "Invalid Image trailer"},
       ""},
      {"width 0 takes the screen",
       Gif({TBytes(Descriptor(0, 0, 0, 3)).Add(CodeStream(2, {{4, 3}, {5, 3}})).b}),
       1,
       {"Image exceeds Logical Screen size"},
       ""},
      {"no signature",
       Bytes{'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       0,
       {},
       "Invalid GIF signature"},
      {"header cut short", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0}, 0, {}, "Premature end of data"},
      {"colour table cut short",
       Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0, 1, 2},
       0,
       {},
       "Premature end of data"},
      {"unknown extension label", Gif({Bytes{0x21, 0x2A, 0}, Pixel()}), 0, {}, "Unknown extension type"},
      {"application block of 9 bytes",
       Gif({AppExtension(9, "NETSCAPE2", {}), Pixel()}),
       0,
       {},
       "Unsupported Application Extension block size"},
      {"loop sub-block too short",
       Gif({AppExtension(11, "NETSCAPE2.0", {Bytes{1}}), Pixel()}),
       0,
       {},
       "Invalid GIF data"},
      {"plain text record cut short",
       Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0x01, 12, 0},
       0,
       {},
       "Premature end of data"},
      {"graphic control record cut short",
       Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0xF9, 4, 1},
       1,
       {"Premature end of data"},
       ""},
  };
  for (const Case& c : cases) {
    Loaded l(c.bytes);
    EXPECT_EQ(l.error, c.error) << c.name;
    // After an error the frame count is not compared, so the 0 in those rows states no
    // expectation.
    if (c.error.empty()) {
      EXPECT_EQ(l.picture.Frames->Count(), c.frames) << c.name;
    }
    // The lists must match in number and order, so an extra warning fails the case as well.
    EXPECT_EQ(l.warnings.texts, c.warnings) << c.name;
  }
}

TEST(GIFStructure, FramesBeyondTheScreenGrowItWithoutAWarning) {
  Loaded l(Gif({Pixel(0, 0), Pixel(10, 3, 2, 1)}));
  EXPECT_TRUE(l.warnings.texts.empty());
  // The second frame ends at 10 + 2 = 12, beyond the screen's 4, so the width grows. Its bottom is
  // 3 + 1 = 4, which still fits, so the height stays.
  EXPECT_EQ(l.picture.ScreenWidth(), 12);
  EXPECT_EQ(l.picture.ScreenHeight(), 4);
}

TEST(GIFStructure, ExtensionsAfterTheLastImageFormAFrameAndAreWrittenBack) {
  TBytes gce;
  gce << 0x21 << 0xF9 << 4 << 0 << 7 << 0 << 0 << 0;
  // The comment and the graphic control extension have no image after them. They are held by a
  // second frame that is empty.
  const Bytes bytes = Gif({Pixel(), Comment({Bytes{'h', 'i'}}), gce.b});
  Loaded l(bytes);
  ASSERT_EQ(l.picture.Frames->Count(), 2);
  EXPECT_TRUE(l.picture.Frames->Frame(1)->IsEmpty());
  EXPECT_EQ(l.picture.Frames->Frame(1)->ExtensionList->Count(), 2);
  const Bytes saved = SaveBytes(l.picture);
  EXPECT_TRUE(std::search(saved.begin(), saved.end(), gce.b.begin(), gce.b.end()) != saved.end());
  // Reading the saved bytes again must give the empty frame back, so saving may not drop it for
  // having no image.
  Loaded again(saved);
  EXPECT_EQ(again.picture.Frames->Count(), 2);
}

TEST(GIFStructure, ExtensionsRoundTrip) {
  struct Case {
    const char* name;
    Bytes extension;
    std::string_view className;
  };
  TBytes text;
  text << 0x21 << 0x01 << 12;
  // The 12 bytes are four words for the text grid's left, top, width and height, then the cell's
  // width and height and the two colour indices. The text follows as a sub-block of 3.
  text.Word(1).Word(2).Word(30).Word(40) << 6 << 8 << 1 << 0 << 3 << "abc" << 0;
  TBytes gce;
  // Flags 0x0D are transparency in bit 0 and disposal method 3 in bits 2 to 4. The delay is
  // 0x1234, low byte first, and the transparent index is 2.
  gce << 0x21 << 0xF9 << 4 << 0x0D << 0x34 << 0x12 << 2 << 0;
  const Case cases[] = {
      {"comment", Comment({Bytes{'o', 'n', 'e'}, Bytes{'t', 'w', 'o'}}), "TGIFCommentExtension"},
      {"plain text", text.b, "TGIFTextExtension"},
      {"graphic control", gce.b, "TGIFGraphicControlExtension"},
      {"unknown application", AppExtension(11, "ZELMOAPP1.0", {Bytes{1, 2, 3}, Bytes{4}}),
       "TGIFUnknownAppExtension"},
      {"loop", AppExtension(11, "NETSCAPE2.0", {Bytes{1, 5, 0}}), "TGIFAppExtNSLoop"},
      {"loop under its other identity", AppExtension(11, "ANIMEXTS1.0", {Bytes{1, 5, 0}}),
       "TGIFAppExtNSLoop"},
      {"loop with buffering size", AppExtension(11, "NETSCAPE2.0", {Bytes{1, 0, 0}, Bytes{2, 1, 2, 3, 4}}),
       "TGIFAppExtNSLoop"},
  };
  for (const Case& c : cases) {
    // The extension stands before the image, so it must end up in the list of that image's frame
    // and not form a frame of its own.
    Loaded l(Gif({c.extension, Pixel()}));
    ASSERT_EQ(l.error, "") << c.name;
    ASSERT_EQ(l.picture.Frames->Count(), 1) << c.name;
    TGIFExtensionList* list = l.picture.Frames->Frame(0)->ExtensionList.get();
    ASSERT_EQ(list->Count(), 1) << c.name;
    EXPECT_EQ(list->Extension(0)->ClassName(), c.className) << c.name;
    const Bytes saved = SaveBytes(l.picture);
    EXPECT_TRUE(std::search(saved.begin(), saved.end(), c.extension.begin(), c.extension.end()) !=
                saved.end())
        << c.name << " is written back byte for byte";
  }
}

TEST(GIFStructure, OddApplicationBlocks) {
  // A 13-byte identification block: read as unknown application data, the two extra bytes skipped,
  // the data blocks kept.
  TBytes big;
  // The 13 bytes are the 11 of the identity and "XY". The identity names the loop extension, but
  // with this block size it must not be read as one.
  big << 0x21 << 0xFF << 13 << "NETSCAPE2.0XY" << 3 << 1 << 9 << 0 << 0;
  Loaded l(Gif({big.b, Pixel()}));
  ASSERT_EQ(l.error, "");
  auto* ext = dynamic_cast<TGIFUnknownAppExtension*>(l.picture.Frames->Frame(0)->ExtensionList->Extension(0));
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(std::string(ext->AppIdentity.begin(), ext->AppIdentity.end()), "NETSCAPE2.0");
  ASSERT_EQ(ext->RawBlocks.size(), 1u);
  EXPECT_EQ(ext->RawBlocks[0].DataBytes, (std::vector<Byte>{1, 9, 0}));
  // A 10-byte block: the identity's last byte holds the next sub-block's length, read again as such.
  Loaded ten(Gif({AppExtension(10, "SHORTAPP10", {Bytes{7, 7}}), Pixel()}));
  ASSERT_EQ(ten.error, "");
  auto* t = dynamic_cast<TGIFUnknownAppExtension*>(ten.picture.Frames->Frame(0)->ExtensionList->Extension(0));
  ASSERT_NE(t, nullptr);
  // The sub-block is stored as 2, 7, 7. Its length byte 2 is taken as the eleventh identity byte
  // and is then read once more as a length, which is why the data block is still found.
  EXPECT_EQ(t->AppIdentity[10], 2);
  ASSERT_EQ(t->RawBlocks.size(), 1u);
}

TEST(GIFStructure, TextSubBlocks) {
  TGIFPictureCore picture;
  auto* frame = Create<TGIFSubImage>(&picture);
  picture.Frames->Add(frame);
  auto* comment = Create<TGIFCommentExtension>(frame);
  frame->ExtensionList->Add(comment);
  comment->Lines->Add(AnsiString(300, 'x'));
  TMemoryStream s;
  comment->SaveToStream(&s);
  const auto* p = static_cast<const Byte*>(s.Memory());
  // Two bytes of introducer and label, a length byte with 255 characters, a length byte with the
  // other 45, and the closing 0: 305 bytes.
  EXPECT_EQ(s.Size(), 2 + 1 + 255 + 1 + 45 + 1);
  EXPECT_EQ(p[2], 255);
  // The second length byte follows the first one, at offset 2, and its 255 characters.
  EXPECT_EQ(p[2 + 256], 45);
  s.SetPosition(0);
  comment->LoadFromStream(&s);
  // Loading replaces the single line of 300 characters with one line per sub-block; the pieces are
  // not joined again.
  ASSERT_EQ(comment->Lines->Count(), 2);
  EXPECT_EQ(comment->Lines->Strings(1).size(), 45u);
  // A sub-block with a zero byte ends its string there.
  Loaded l(Gif({Comment({Bytes{'a', 'b', 0, 'c', 'd'}}), Pixel()}));
  auto* read = dynamic_cast<TGIFCommentExtension*>(l.picture.Frames->Frame(0)->ExtensionList->Extension(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Lines->Strings(0), "ab");
}

TEST(GIFStructure, GraphicControlFields) {
  TBytes gce;
  gce << 0x21 << 0xF9 << 4 << 0x01 << 0 << 0 << 3 << 0;
  Loaded l(Gif({gce.b, Pixel()}));
  TGIFSubImage* frame = l.picture.Frames->Frame(0);
  ASSERT_TRUE(frame->HasTransparency);
  TGIFGraphicControlExtension* g = frame->GraphicControlExtension;
  g->SetDisposalMethod(9);
  // The disposal method has three bits, so 9 is cut to 9 & 7 = 1 and cannot spill into the
  // neighbouring flags.
  EXPECT_EQ(g->DisposalMethod(), 1);
  g->SetTransparentIndex(200);  // beyond the 4-entry global table
  // An index outside the table falls back to 0 with a warning and raises no error. The frame has
  // no local table, so the global one sets the limit.
  EXPECT_EQ(g->TransparentIndex(), 0);
  EXPECT_EQ(l.warnings.texts, std::vector<std::string>{"Invalid color index"});
  // Removing the extension must also reset what the frame remembers of it, or the frame would go
  // on pointing to an extension it no longer has.
  frame->ExtensionList->Delete(0);
  EXPECT_FALSE(frame->HasTransparency);
  EXPECT_EQ(frame->GraphicControlExtension, nullptr);
}

TEST(GIFStructure, ColorTables) {
  TGIFPictureCore picture;
  TGIFColorMap* map = picture.GlobalColorTable();
  for (int i = 0; i < 17; ++i) map->Add(static_cast<Cardinal>(i));
  // The capacity is the next power of two that holds the entries, as the format can only store
  // such table sizes: 17 colours need 32.
  EXPECT_EQ(map->Capacity(), 32);
  for (int i = 17; i < 256; ++i) map->Add(static_cast<Cardinal>(i));
  try {
    map->Add(0);
    ADD_FAILURE() << "a 257th colour";
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message, "Color table overflow");
  }
  map->Clear();
  map->Add(0x0000FF);
  map->Add(0x00FF00);
  map->Add(0x0000FF);
  // The colour stands at 0 and 2, and the later index is returned.
  EXPECT_EQ(map->IndexOf(0x0000FF), 2);
  // One frame using indices 2, 2 and 1: sorting by use puts 2 first and drops unused colour 0.
  auto* frame = Create<TGIFSubImage>(&picture);
  picture.Frames->Add(frame);
  frame->SetFrameBounds(0, 0, 3, 1);
  // The frame has no colours of its own, so its pixels count as uses of the global table: index 2
  // twice, 1 once, 0 never.
  frame->PixelData = {2, 2, 1};
  EXPECT_TRUE(map->SortByUse());
  EXPECT_EQ(map->Count, 2);
  // Old index 2 became 0 and old 1 stayed 1. The pixels are renumbered along with the table, so
  // the frame shows the same colours.
  EXPECT_EQ(frame->PixelData, (std::vector<Byte>{0, 0, 1}));
  EXPECT_EQ(map->IndexOf(0x0000FF), 0);
  // The picture holds no extension, so the older version is enough.
  EXPECT_EQ(picture.Version(), vn87a);
}

TEST(GIFStructure, SavingRules) {
  // A picture without frames cannot be saved, and the error is about the version.
  TGIFPictureCore empty;
  try {
    SaveBytes(empty);
    ADD_FAILURE() << "saved a picture without frames";
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message, "Unsupported GIF version");
  }
  // A 3-colour local table is written with 4 entries, the last black, and size bits 1.
  TGIFPictureCore p;
  auto* frame = Create<TGIFSubImage>(&p);
  p.Frames->Add(frame);
  frame->SetFrameBounds(0, 0, 2, 1);
  for (Cardinal c : {0x112233u, 0x445566u, 0x778899u}) frame->ColorTable->Add(c);
  frame->PixelData = {0, 2};
  const Bytes saved = SaveBytes(p);
  // The signature takes 6 bytes and the screen descriptor 7. There is no global table, so the
  // image descriptor follows at once.
  const size_t descriptor = 13;
  EXPECT_EQ(std::string(saved.begin(), saved.begin() + 6), "GIF87a");
  // Bit 7 says that a local table follows, and size bits 1 mean 2 to the power 1 + 1 = 4 entries.
  EXPECT_EQ(saved[descriptor + 9], 0x81);
  // Past the 10 descriptor bytes and 3 colours of 3 bytes comes the fourth entry, which pads the
  // table.
  EXPECT_EQ(Bytes(saved.begin() + descriptor + 10 + 9, saved.begin() + descriptor + 10 + 12),
            (Bytes{0, 0, 0}));
  Loaded again(saved);
  EXPECT_EQ(again.picture.Frames->Frame(0)->PixelData, (std::vector<Byte>{0, 2}));
}

// Hostile input: each case ends with an error or a clamped result, fast, within the allocation limits.
TEST(GIFStructure, HostileInputTable) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string error;
  };
  TBytes huge = Header(1, 1, 1);
  // The frame declares over 4 billion pixels while its code stream holds only a clear and an end
  // code, so a few bytes ask for a huge buffer.
  huge.Add(Descriptor(0, 0, 65535, 65535).b).Add(CodeStream(2, {{4, 3}, {5, 3}})) << 0x3B;
  TBytes many = Header(1, 1, 1);
  // Six frames of 64 million pixels come to 384 million, so the limit has to count the whole
  // picture.
  for (int i = 0; i < 6; ++i) many.Add(Descriptor(0, 0, 8000, 8000).b).Add(CodeStream(2, {{4, 3}, {5, 3}}));
  many << 0x3B;
  TBytes wideZero = Header(65535, 65535, 1);
  // Size 0 takes the screen's size, so the limit must be applied after that replacement; a check
  // of the stated 0 x 0 would let it pass.
  wideZero.Add(Descriptor(0, 0, 0, 0).b).Add(CodeStream(2, {{4, 3}, {5, 3}})) << 0x3B;
  const Case cases[] = {
      {"one frame of 65535 x 65535", huge.b, "Image is too large"},
      {"frames beyond the picture budget", many.b, "Image is too large"},
      {"a frame of size 0 on a 65535 x 65535 screen", wideZero.b, "Image is too large"},
      {"a table loop",
       Gif({TBytes(Descriptor(0, 0, 4, 4)).Add(CodeStream(2, {{4, 3}, {7, 3}, {6, 3}, {0, 3}, {6, 4}})).b}),
       "Circular decoder table entry"},
  };
  for (const Case& c : cases) {
    Loaded l(c.bytes);
    EXPECT_EQ(l.error, c.error) << c.name;
    // Checked after failed loads too: the count of allocated pixels must stay within the limit
    // even when reading stops midway.
    EXPECT_LE(l.picture.AllocatedPixels, MaxPicturePixels) << c.name;
  }
  // Frames may reach beyond 65535 on the screen: kept in memory, refused when saved.
  TGIFPictureCore wide;
  LoadBytes(wide, Gif({Pixel(65535, 0, 10, 1)}));
  // The frame starts at 65535 and is 10 wide, so the screen grows to 65545. The file stores the
  // width in 16 bits, so saving must refuse it instead of writing a wrapped value.
  EXPECT_EQ(wide.ScreenWidth(), 65545);
  try {
    SaveBytes(wide);
    ADD_FAILURE() << "saved a screen wider than 65535";
  } catch (const GIFException& e) {
    EXPECT_EQ(e.Message, "Logical Screen size exceeds the GIF format");
  }
}
