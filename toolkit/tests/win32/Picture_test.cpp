// TPicture and the picture-format registry: the newest registration wins, copies are made by class with
// the events connected afterwards, files open by extension, clipboard formats and the stored form.
#include "toolkit/graphics/Picture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/TempFolder.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace {

using namespace tk;
using graphicstest::EventCounter;
using graphicstest::Fixture;

// The static registers the name once, on the first call. Windows returns the same id for the same
// name and takes these ids from the range 0xC000 to 0xFFFF, so the cast to Word loses nothing.
Word TestClipboardFormat() {
  static const Word format = static_cast<Word>(RegisterClipboardFormatA("Zelmo Test Graphic"));
  return format;
}

// A graphic of plain bytes. Like some codecs, its Assign drops its own event handlers at the end, so the
// picture must connect them after assigning.
class TTestGraphic : public TGraphic {
  TK_CLASS(TTestGraphic)

  AnsiString Data;

  void Assign(TPersistent* source) override {
    if (!Is<TTestGraphic>(source)) return TGraphic::Assign(source);
    Data = static_cast<TTestGraphic*>(source)->Data;
    // Changed runs while the old handlers are still connected, and only then are they cleared. A
    // picture that connected its events before calling Assign would hear this one change and none
    // of the later ones, such as those from Touch.
    Changed(this);
    OnChange = nullptr;
    OnProgress = nullptr;
  }
  void Touch() {
    Data += "+";
    Changed(this);
  }
  void LoadFromStream(TStream* stream) override {
    // Reads from the current position to the end, not the whole stream, so bytes that the caller
    // has already consumed, such as a stored class name, do not end up in Data.
    Data.assign(static_cast<size_t>(stream->Size() - stream->Position()), '\0');
    stream->ReadBuffer(Data.data(), static_cast<Longint>(Data.size()));
  }
  void SaveToStream(TStream* stream) override {
    stream->WriteBuffer(Data.data(), static_cast<Longint>(Data.size()));
  }
  void LoadFromClipboardFormat(Word, HANDLE data, HPALETTE) override {
    // The block carries no length of its own, so GlobalSize decides how many bytes are taken. The
    // bytes are copied before the unlock, and the block itself is neither kept nor freed here.
    Data.assign(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
    GlobalUnlock(data);
  }
  void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override {
    format = TestClipboardFormat();
    // The clipboard requires a movable block, which is why the bytes are written through
    // GlobalLock. The caller receives the handle and with it the duty to free it or pass it on.
    data = GlobalAlloc(GMEM_MOVEABLE, Data.size());
    std::memcpy(GlobalLock(data), Data.data(), Data.size());
    GlobalUnlock(data);
    palette = nullptr;
  }

 protected:
  void Draw(TCanvas*, const TRect&) override {}
  bool GetEmpty() const override { return Data.empty(); }
  int GetWidth() const override { return static_cast<int>(Data.size()); }
  int GetHeight() const override { return 1; }
  void DoSetWidth(int) override {}
  void DoSetHeight(int) override {}
};
TK_IMPLEMENT_CLASS(TTestGraphic, TGraphic)

class TNewerTestGraphic : public TTestGraphic {
  TK_CLASS(TNewerTestGraphic)
};
TK_IMPLEMENT_CLASS(TNewerTestGraphic, TTestGraphic)

// Registers the two test classes for the scope of a test.
struct TestRegistrations {
  TestRegistrations() {
    // The order matters: the newer class comes last, so it must win the shared extension. One call
    // writes "zzt" and the other ".ZZT", so the test also depends on the dot and the case being
    // ignored. The clipboard format is registered for the older class alone.
    RegisterFileFormat("zzt", "Test graphics", &TTestGraphic::ClassInfo);
    RegisterClipboardFormat(TestClipboardFormat(), &TTestGraphic::ClassInfo);
    RegisterFileFormat(".ZZT", "Newer test graphics", &TNewerTestGraphic::ClassInfo);
  }
  ~TestRegistrations() {
    // The registry outlives the test, so both classes must be taken out again. A test may already
    // have unregistered them itself, as the first one below does, so unregistering a class twice
    // has to be harmless.
    UnregisterGraphicClass(&TNewerTestGraphic::ClassInfo);
    UnregisterGraphicClass(&TTestGraphic::ClassInfo);
  }
};

TEST(GraphicRegistry, NewestRegistrationWinsUntilItIsUnregistered) {
  TestRegistrations registrations;
  EXPECT_EQ(FindGraphicClassByExtension("zzt"), &TNewerTestGraphic::ClassInfo);
  EXPECT_EQ(FindGraphicClassByExtension(".Zzt"), &TNewerTestGraphic::ClassInfo);
  // Removing the newer class uncovers the older registration instead of leaving the extension
  // unknown. Removing the older one as well ends both its extension and its clipboard format.
  UnregisterGraphicClass(&TNewerTestGraphic::ClassInfo);
  EXPECT_EQ(FindGraphicClassByExtension("ZZT"), &TTestGraphic::ClassInfo);
  EXPECT_EQ(FindGraphicClassByClipboardFormat(TestClipboardFormat()), &TTestGraphic::ClassInfo);
  UnregisterGraphicClass(&TTestGraphic::ClassInfo);
  EXPECT_EQ(FindGraphicClassByExtension("zzt"), nullptr);
  EXPECT_EQ(FindGraphicClassByClipboardFormat(TestClipboardFormat()), nullptr);
}

TEST(GraphicRegistry, BuiltInFormatsAndLookupByName) {
  EXPECT_EQ(FindGraphicClassByExtension("BMP"), &TBitmap::ClassInfo);
  EXPECT_EQ(FindGraphicClassByClipboardFormat(CF_BITMAP), &TBitmap::ClassInfo);
  EXPECT_EQ(FindGraphicClassByName("tbitmap"), &TBitmap::ClassInfo);
  EXPECT_EQ(FindGraphicClassByName("TPicture"), nullptr);  // a class, but not a registered graphic
  bool listed = false;
  for (const auto& format : GraphicFileFormats()) listed |= format.Extension == "bmp";
  EXPECT_TRUE(listed);
}

TEST(Picture, AssignedGraphicIsADistinctCopyWhoseChangesReachThePicture) {
  TestRegistrations registrations;
  TTestGraphic original;
  original.Data = "abc";
  TPicture picture;
  EventCounter counter;
  picture.OnChange = TNotifyEvent(&counter, &EventCounter::Notify);
  picture.SetGraphic(&original);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), &original);
  EXPECT_EQ(picture.Graphic()->ClassType(), &TTestGraphic::ClassInfo);
  EXPECT_EQ(static_cast<TTestGraphic*>(picture.Graphic())->Data, "abc");
  // Setting a graphic counts as exactly one change, even though the copy's Assign calls Changed as
  // well.
  EXPECT_EQ(counter.Count, 1);

  // Touch is called on the picture's own copy. The event arrives only if the picture connected its
  // handlers after Assign had cleared them, and it names the picture as sender, not the graphic.
  static_cast<TTestGraphic*>(picture.Graphic())->Touch();
  EXPECT_EQ(counter.Count, 2);
  EXPECT_EQ(counter.LastSender, &picture);
  original.Touch();  // the original is not the picture's
  EXPECT_EQ(counter.Count, 2);

  // From another picture: again a copy, of the class of the graphic held.
  TPicture second;
  second.Assign(&picture);
  EXPECT_NE(second.Graphic(), picture.Graphic());
  EXPECT_EQ(second.Graphic()->ClassType(), &TTestGraphic::ClassInfo);

  // Clearing the graphic is a change too, the third after the assignment and the Touch.
  picture.SetGraphic(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(counter.Count, 3);
}

TEST(Picture, BitmapCopyKeepsPixels) {
  TBitmap bitmap;
  bitmap.LoadFromFile(Fixture("pattern24.bmp"));
  TPicture picture;
  picture.Assign(&bitmap);
  EXPECT_EQ(picture.Width(), bitmap.Width());
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixel(1, 0), graphicstest::PatternPixel(8, 1, 0));
  TBitmap back;
  back.Assign(&picture);  // a graphic assigned from a picture takes the picture's graphic
  EXPECT_EQ(back.Canvas()->Pixel(1, 0), graphicstest::PatternPixel(8, 1, 0));
}

TEST(Picture, LoadsFilesByExtensionWhateverTheCase) {
  testsupport::TempFolder folder;
  TBitmap bitmap;
  bitmap.LoadFromFile(Fixture("pattern8.bmp"));
  // The upper-case extension is deliberate: loading has to find the bitmap class for ".BMP" just
  // as it does for ".bmp".
  bitmap.SaveToFile(folder.Path("Copy.BMP"));
  TPicture picture;
  picture.LoadFromFile(folder.Path("Copy.BMP"));
  ASSERT_TRUE(Is<TBitmap>(picture.Graphic()));
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixel(6, 4), graphicstest::PatternPixel(24, 6, 4));

  TestRegistrations registrations;
  {
    TTestGraphic data;
    data.Data = "stored";
    data.SaveToFile(folder.Path("data.zzt"));
  }
  // The file was written by a TTestGraphic but comes back as a TNewerTestGraphic, because the
  // extension alone picks the class and the newest registration wins. The cast to TTestGraphic
  // below still holds since the newer class derives from it.
  picture.LoadFromFile(folder.WidePath(u"data.zzt"));
  EXPECT_EQ(picture.Graphic()->ClassType(), &TNewerTestGraphic::ClassInfo);
  EXPECT_EQ(static_cast<TTestGraphic*>(picture.Graphic())->Data, "stored");
}

TEST(Picture, UnknownExtensionRaises) {
  TPicture picture;
  try {
    // The folder name contains a dot too. The message must quote only what follows the last dot of
    // the file name.
    picture.LoadFromFile(AnsiString("C:\\pictures.d\\image.xyz"));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Unknown picture file extension (.xyz)");
  }
  // Here the only dot is in the folder name. Although "bmp" is a registered extension, the file
  // has none, so the load must fail before the missing file matters.
  EXPECT_THROW(picture.LoadFromFile(AnsiString("C:\\pictures.bmp\\noextension")), EInvalidGraphic);
}

TEST(Picture, RegisteredClipboardFormatSurvivesAClipboardRoundTrip) {
  TestRegistrations registrations;
  TTestGraphic original;
  original.Data = "clipboard bytes";
  TPicture picture;
  picture.SetGraphic(&original);
  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  picture.SaveToClipboardFormat(format, data, palette);
  EXPECT_EQ(format, TestClipboardFormat());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Once this call succeeds the system owns the block, so the test must not free it. Had it
  // failed, the block would still belong to the test.
  ASSERT_NE(SetClipboardData(format, data), nullptr);
  CloseClipboard();

  EXPECT_TRUE(TPicture::SupportsClipboardFormat(format));
  ASSERT_TRUE(IsClipboardFormatAvailable(format));
  ASSERT_TRUE(OpenClipboard(nullptr));
  TPicture pasted;
  // The handle from GetClipboardData stays the clipboard's property and is only good while the
  // clipboard is open, so the picture has to take its copy before CloseClipboard.
  pasted.LoadFromClipboardFormat(format, GetClipboardData(format), nullptr);
  CloseClipboard();
  ASSERT_EQ(pasted.Graphic()->ClassType(), &TTestGraphic::ClassInfo);
  EXPECT_EQ(static_cast<TTestGraphic*>(pasted.Graphic())->Data, "clipboard bytes");

  // No graphic class is registered for plain text, so the format is refused with the same
  // exception as an unknown file extension.
  EXPECT_THROW(pasted.LoadFromClipboardFormat(CF_TEXT, nullptr, nullptr), EInvalidGraphic);
}

TEST(Picture, StoredFormNamesTheClassAndReadsBack) {
  TBitmap bitmap;
  bitmap.LoadFromFile(Fixture("pattern4.bmp"));
  TPicture picture;
  picture.Assign(&bitmap);
  TMemoryStream stream;
  picture.WriteData(&stream);
  const auto* bytes = static_cast<const char*>(stream.Memory());
  // The stored form opens with a length byte and the class name without a terminator: 7, then the
  // seven letters of "TBitmap". The graphic's own data follows.
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(AnsiString(bytes + 1, 7), "TBitmap");

  stream.SetPosition(0);
  TPicture read;
  read.ReadData(&stream);
  ASSERT_TRUE(Is<TBitmap>(read.Graphic()));
  EXPECT_TRUE(read.Graphic()->Equals(picture.Graphic()));
}

TEST(Picture, StoredFormOfUnknownOrBadDataIsRefused) {
  struct Row {
    const char* name;
    const char* bytes;
    size_t size;
    bool raises;
  };
  // Sizes are given explicitly because the data may contain zero bytes, where a C string would
  // end. The first row is 1 length byte, 8 letters of "TMissing" and 4 of "rest", 13 in all. In
  // the third the length byte claims 48 characters (0x30) while only 7 follow.
  const Row rows[] = {
      {"an unknown class is skipped", "\x08TMissingrest", 13, false},
      {"an unregistered class is skipped", "\x08TPicture", 9, false},
      {"a name longer than the data", "\x30TBitmap", 8, true},
      {"an empty name", "\x00", 1, true},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TMemoryStream stream;
    stream.WriteBuffer(r.bytes, static_cast<Longint>(r.size));
    stream.SetPosition(0);
    TPicture picture;
    // Gives the picture a bitmap before the read, so that a null graphic afterwards shows that
    // reading an unknown class clears what was held.
    picture.Bitmap();
    if (r.raises) {
      EXPECT_THROW(picture.ReadData(&stream), EReadError);
    } else {
      picture.ReadData(&stream);
      EXPECT_EQ(picture.Graphic(), nullptr);
      // Skipping means consuming: the stream must stand at the end of the data, with the bytes
      // after the unknown name read past.
      EXPECT_EQ(stream.Position(), static_cast<Int64>(r.size));
    }
  });
}

}  // namespace
