// Images in definitions: a picture, button glyphs and a menu item's bitmap stored as "Data" blocks read
// pixel for pixel, written forms read back the same images, every graphic class round trips inside a
// picture, inherited forms write only the images they changed, and bad stored data is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/Table.h"
#include "tests/support/TestData.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/controls/BitBtn.h"
#include "toolkit/controls/FieldTable.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/StringStream.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/GraphicsFixtures.h"

namespace tk {
namespace {

using controlstest::WrittenText;

using graphicstest::Fixture;
using graphicstest::kPatternHeight;
using graphicstest::kPatternWidth;
using graphicstest::PatternPixel;

// Checks how images travel through form definitions and component streams, from stored text to
// live graphics and back. The fixture registers this form class and its definition, so creating
// the form fills the fields below with loaded components. Tests then compare pixels with a known
// pattern, write the form and read the result into another one. ReadText, BinaryToText and
// ExpectPattern do the shared loading, converting and comparing. The last test needs no form and
// feeds raw bytes straight to a bitmap.
class TPicturesForm : public TForm {
  TK_CLASS(TPicturesForm)
  TK_PUBLISHED_FIELDS

  explicit TPicturesForm(TComponent* owner) : TForm(owner) {}

  TImage* imgPicture = nullptr;
  TSpeedButton* sbtGlyph = nullptr;
  TBitBtn* bbtGlyph = nullptr;
  TMainMenu* mnuMain = nullptr;
  TMenuItem* miFile = nullptr;
};
// The field table ties component names to the pointers above. The tests reach the loaded
// components through those pointers, so a new component needs both a field and an entry.
TK_IMPLEMENT_CLASS(TPicturesForm, TForm)
TK_FIELDS(TPicturesForm, TK_FIELD(imgPicture), TK_FIELD(sbtGlyph), TK_FIELD(bbtGlyph), TK_FIELD(mnuMain),
          TK_FIELD(miFile))

std::string ReadText(const std::string& name) {
  // Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty string
  // and no error here.
  std::ifstream in(testsupport::DataPath("controls/" + name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

AnsiString BinaryToText(TMemoryStream& binary) {
  // Writing leaves the position at the end of the stream, so it is rewound first. Converting reads
  // it through again, and a caller that wants the data afterwards must rewind once more.
  binary.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(&binary, &text);
  return text.DataString();
}

// The colors argument picks which variant of the pattern to expect. A failed ASSERT leaves only
// this helper, at the first wrong pixel, and the calling test goes on.
void ExpectPattern(TBitmap* bitmap, int colors) {
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), kPatternWidth);
  ASSERT_EQ(bitmap->Height(), kPatternHeight);
  for (int y = 0; y < kPatternHeight; ++y)
    for (int x = 0; x < kPatternWidth; ++x)
      ASSERT_EQ(bitmap->Canvas()->Pixel(x, y), PatternPixel(colors, x, y)) << "pixel " << x << "," << y;
}

class StoredGraphics : public testing::Test {
 protected:
  void SetUp() override {
    // The class and its definition must both be in place before a test creates the form.
    RegisterClass(&TPicturesForm::ClassInfo);
    definitions_.Add("TPicturesForm", ReadText("PicturesForm.txt"));
  }

  controlstest::TDefinitions definitions_;
};

TEST_F(StoredGraphics, DefinitionsReadPixelIdenticalImages) {
  TOwned<TPicturesForm> form(Create<TPicturesForm>(nullptr));
  // The type is asserted before the cast below, because a picture can hold other graphic classes
  // as well.
  ASSERT_TRUE(Is<TBitmap>(form->imgPicture->Picture()->Graphic()));
  ExpectPattern(static_cast<TBitmap*>(form->imgPicture->Picture()->Graphic()), 8);
  ExpectPattern(form->sbtGlyph->Glyph(), 8);
  ExpectPattern(form->bbtGlyph->Glyph(), 2);
  ExpectPattern(form->miFile->Bitmap(), 8);
}

TEST_F(StoredGraphics, WrittenFormsReadBackTheSameImages) {
  TOwned<TPicturesForm> form(Create<TPicturesForm>(nullptr));
  TMemoryStream binary;
  WriteComponent(&binary, form.get());
  const AnsiString text = BinaryToText(binary);
  for (const char* name : {"Picture.Data = {", "Glyph.Data = {"})
    EXPECT_NE(text.find(name), AnsiString::npos) << name;
  // The converter turns the text's binary blocks back into the very bytes written.
  TStringStream source(text);
  TMemoryStream again;
  ObjectTextToBinary(&source, &again);
  // Equal sizes are asserted first, so the byte comparison cannot run past the end of the shorter
  // stream.
  ASSERT_EQ(again.Size(), binary.Size());
  EXPECT_EQ(std::memcmp(again.Memory(), binary.Memory(), static_cast<size_t>(binary.Size())), 0);

  // Added under the same class name, the written text now serves as the definition from which the
  // next form is created.
  definitions_.Add("TPicturesForm", text);
  TOwned<TPicturesForm> back(Create<TPicturesForm>(nullptr));
  EXPECT_TRUE(back->imgPicture->Picture()->Graphic()->Equals(form->imgPicture->Picture()->Graphic()));
  EXPECT_TRUE(back->sbtGlyph->Glyph()->Equals(form->sbtGlyph->Glyph()));
  EXPECT_TRUE(back->bbtGlyph->Glyph()->Equals(form->bbtGlyph->Glyph()));
}

TEST_F(StoredGraphics, MenuItemRecordsCarryTheirBitmaps) {
  TOwned<TPicturesForm> form(Create<TPicturesForm>(nullptr));
  TMemoryStream record;
  {
    TWriter writer(&record);
    writer.SetRoot(form.get());
    writer.WriteComponent(form->miFile);
  }
  // This form has no definition and no components of its own, so the item and its bitmap can only
  // come from the record.
  TOwned<TForm> other(Create<TForm>(nullptr, CreateNew));
  record.SetPosition(0);
  TReader reader(&record);
  reader.SetRoot(other.get());
  reader.SetOwner(other.get());
  // No existing component is handed in, so the reader creates the item itself, with the other form
  // as its owner.
  auto* item = static_cast<TMenuItem*>(reader.ReadComponent(nullptr));
  ASSERT_TRUE(Is<TMenuItem>(item));
  EXPECT_EQ(item->Caption(), "&File");
  ExpectPattern(item->Bitmap(), 8);
  // An item without a bitmap stores none.
  item->Bitmap()->Assign(nullptr);
  TMemoryStream plain;
  TWriter writer(&plain);
  writer.SetRoot(other.get());
  writer.WriteComponent(item);
  // The length is passed explicitly because the binary form may contain zero bytes, which would
  // end a plain C string early.
  const std::string bytes(static_cast<const char*>(plain.Memory()), static_cast<size_t>(plain.Size()));
  // Finding "Caption" shows that the item's properties were written, so the missing "Bitmap" is
  // not just the result of an empty record.
  EXPECT_NE(bytes.find("Caption"), std::string::npos);
  EXPECT_EQ(bytes.find("Bitmap"), std::string::npos);
}

TEST_F(StoredGraphics, EveryGraphicClassRoundTripsInAPicture) {
  struct Row {
    const char* name;
    TGraphicClass cls;
    const char* file;  // nil: an empty picture
  };
  const Row rows[] = {
      {"bitmap, run-length encoded", &TBitmap::ClassInfo, "pattern8rle.bmp"},
      {"32-bit bitmap", &TBitmap::ClassInfo, "pattern32.bmp"},
      {"icon", &TIcon::ClassInfo, "square.ico"},
      {"JPEG image", &TJPEGImage::ClassInfo, "quadrants.jpg"},
      {"no graphic", nullptr, nullptr},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
    auto* image = new TImage(form.get());
    // The name goes into the stream with the image and is how FindComponent locates its
    // counterpart in the second form.
    image->SetName("imgStored");
    image->SetParent(form.get());
    if (r.file) image->Picture()->LoadFromFile(AnsiString(Fixture(r.file)));
    TMemoryStream binary;
    WriteComponent(&binary, form.get());
    // The data block has to be there exactly when a file was loaded: an empty picture writes none.
    EXPECT_EQ(BinaryToText(binary).find("Picture.Data") != AnsiString::npos, r.file != nullptr);

    TOwned<TForm> back(Create<TForm>(nullptr, CreateNew));
    binary.SetPosition(0);
    ReadComponent(&binary, back.get());
    auto* read = static_cast<TImage*>(back->FindComponent("imgStored"));
    ASSERT_NE(read, nullptr);
    TGraphic* graphic = read->Picture()->Graphic();
    if (!r.file) {
      EXPECT_EQ(graphic, nullptr);
      return;
    }
    ASSERT_NE(graphic, nullptr);
    // The stored data must bring back the graphic's class too, so an icon returns as an icon and
    // not as a bitmap of the same picture.
    EXPECT_EQ(graphic->ClassType(), r.cls);
    EXPECT_TRUE(graphic->Equals(image->Picture()->Graphic()));
    EXPECT_EQ(graphic->Width(), image->Picture()->Width());
  });
}

TEST_F(StoredGraphics, InheritedFormsWriteOnlyTheImagesTheyChanged) {
  TOwned<TPicturesForm> ancestor(Create<TPicturesForm>(nullptr));
  TOwned<TPicturesForm> form(Create<TPicturesForm>(nullptr));
  // Both forms come from the same definition, so nothing differs yet and no image may be written.
  EXPECT_EQ(WrittenText(form.get(), ancestor.get()).find(".Data"), AnsiString::npos);

  form->sbtGlyph->Glyph()->LoadFromFile(AnsiString(Fixture("pattern8.bmp")));
  form->imgPicture->Picture()->SetGraphic(nullptr);
  const AnsiString text = WrittenText(form.get(), ancestor.get());
  // The speed button's glyph, not the bit button's; the cleared picture as empty data.
  const size_t glyph = text.find("Glyph.Data = {");
  EXPECT_NE(glyph, AnsiString::npos);
  // A second match would mean that the bit button's unchanged glyph was written too. The order
  // check after it ties the single match to the speed button.
  EXPECT_EQ(text.find("Glyph.Data", glyph + 1), AnsiString::npos);
  EXPECT_LT(text.find("sbtGlyph"), glyph);
  EXPECT_NE(text.find("Picture.Data = {}"), AnsiString::npos);

  // Read over a form made from the definition, the changes land and the rest stays.
  TOwned<TPicturesForm> changed(Create<TPicturesForm>(nullptr));
  ReadComponentDefinition(text, changed.get());
  // The definition had filled this picture, so null here shows that the empty data block cleared
  // it and was not passed over.
  EXPECT_EQ(changed->imgPicture->Picture()->Graphic(), nullptr);
  EXPECT_TRUE(changed->sbtGlyph->Glyph()->Equals(form->sbtGlyph->Glyph()));
  ExpectPattern(changed->bbtGlyph->Glyph(), 2);
}

TEST(StoredGraphicsData, BadStoredBitmapsAreRefused) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  std::ifstream in(Fixture("pattern4.bmp"), std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The sizes in the rows are built on this length: 138 is 0x8A, stored low byte first. A missing
  // fixture would give length 0 and stop the test here.
  ASSERT_EQ(file.size(), 138u);
  // Stored data is a four-byte size followed by a bitmap file. 0x8B announces 139 bytes where 138
  // follow, and 0x40 matches its 64 bytes although the file inside is incomplete. The explicit
  // string lengths keep the zero bytes, at which a plain literal would end.
  const Row rows[] = {
      {"no size", std::string("\x8A\x00", 2)},
      {"a size beyond the data", std::string("\x8B\x00\x00\x00", 4) + file},
      {"a size past every byte", std::string("\xFF\xFF\xFF\xFF", 4) + file},
      {"a file cut short", std::string("\x40\x00\x00\x00", 4) + file.substr(0, 64)},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TMemoryStream stream;
    stream.WriteBuffer(r.bytes.data(), static_cast<Longint>(r.bytes.size()));
    stream.SetPosition(0);
    TBitmap bitmap;
    EXPECT_THROW(bitmap.ReadData(&stream), EInvalidGraphic);
  });
  // The size covers the file and no more: what follows is left for the next reader.
  TMemoryStream stream;
  const std::string data = std::string("\x8A\x00\x00\x00", 4) + file + "next";
  stream.WriteBuffer(data.data(), static_cast<Longint>(data.size()));
  stream.SetPosition(0);
  TBitmap bitmap;
  bitmap.ReadData(&stream);
  ExpectPattern(&bitmap, 8);
  // Four bytes of size and 138 of file make 142, which leaves the stream at the "n" of "next".
  EXPECT_EQ(stream.Position(), 142);
}

}  // namespace
}  // namespace tk
