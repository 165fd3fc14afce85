// TClipboard against the system clipboard: text in the 8-bit and Unicode formats, registered formats and
// raw blocks, one emptying per open bracket, the error when another window holds the clipboard, blocks
// without an end, and pictures.
#include "toolkit/controls/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

bool Holds(const std::vector<Word>& formats, Word format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// The system clipboard is shared with every other program and outlives a single test, so each test
// starts by emptying it. The check afterwards catches a bracket left open, which would shut other
// programs out and carry over into the next test.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { Clipboard()->Clear(); }
  void TearDown() override { EXPECT_FALSE(Clipboard()->IsOpen()); }
};

TEST_F(ClipboardTest, EightBitTextRoundTripsAndReadsWide) {
  // "Grüße € 5", "Привет € 5" or "カフェ Ａ 5" in the ANSI code page.
  const testsupport::PerCodePage<testsupport::TCodePageText> texts = {
      {"Gr\xFC\xDF"
       "e \x80 5",
       u"Gr\u00FC\u00DFe \u20AC 5"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2 \x88 5", u"\u041F\u0440\u0438\u0432\u0435\u0442 \u20AC 5"},
      {"\x83\x4A\x83\x74\x83\x46 \x82\x60 5", u"\u30AB\u30D5\u30A7 \uFF21 5"},
  };
  // Picks the row for the code page the machine runs with. Both columns of a row spell the same
  // text: the euro sign is byte 80 hex in the first row and 88 hex in the second.
  const testsupport::TCodePageText& text = texts.Current();
  Clipboard()->SetAsText(text.ansi);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->AsText(), text.ansi);
  // Only 8-bit text was put, so a wide read has to go through a conversion by the ANSI code page.
  EXPECT_EQ(Clipboard()->AsWideText(), text.wide);
}

TEST_F(ClipboardTest, UnicodeTextRoundTripsAndGoesOnInBothFormatsAtOnce) {
  const WideString text = u"\u041F\u0440\u0438\u0432\u0435\u0442 \u20AC \u4E2D";
  Clipboard()->SetAsWideText(text);
  EXPECT_EQ(Clipboard()->AsWideText(), text);
  // The 8-bit form keeps what the ANSI code page has.
  const testsupport::PerCodePage<AnsiString> ansi = {
      "?????? \x80 ?",
      "\xCF\xF0\xE8\xE2\xE5\xF2 \x88 ?",
      "\x84\x50\x84\x82\x84\x79\x84\x72\x84\x75\x84\x84 ? \x92\x86",
  };
  // A character the code page lacks becomes one question mark. In the first row the six Cyrillic
  // letters give six of them, the euro sign survives as one byte, and the Chinese character gives
  // the last.
  EXPECT_EQ(Clipboard()->AsText(), ansi.Current());
  const std::vector<Word> formats = Clipboard()->Formats();
  EXPECT_TRUE(Holds(formats, CF_TEXT));
  EXPECT_TRUE(Holds(formats, CF_UNICODETEXT));
}

TEST_F(ClipboardTest, EmptyTextsRoundTrip) {
  // Both setters accept an empty text, and reading it back gives an empty text without an
  // exception.
  Clipboard()->SetAsWideText(u"");
  EXPECT_EQ(Clipboard()->AsWideText(), u"");
  Clipboard()->SetAsText("");
  EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST_F(ClipboardTest, RegisteredFormatsKeepTheirIdsAndCarryBlocks) {
  for (const char* name :
       {"RichPane Format", "Rich Text Format", "UniformResourceLocator", "HTML Format", "GIF Image"}) {
    const Word id = TClipboard::RegisterFormat(name);
    // Windows hands out ids for registered formats from C000 hex up, above the predefined ones,
    // and gives the same id for the same name.
    EXPECT_GE(id, 0xC000) << name;
    EXPECT_EQ(TClipboard::RegisterFormat(name), id) << name;
  }
  const Word rpf = TClipboard::RegisterFormat("RichPane Format");
  // The zero in the middle shows that the block is carried by its size: treated as text, it would
  // end after three bytes.
  const Byte data[] = {1, 2, 3, 0, 255, 7};
  Clipboard()->SetBuffer(rpf, data, sizeof(data));
  EXPECT_TRUE(Clipboard()->HasFormat(rpf));
  const std::vector<Byte> back = Clipboard()->GetBuffer(rpf);
  // The system may round a global block up, so what comes back can be longer than the six bytes
  // put; only those six are compared.
  ASSERT_GE(back.size(), sizeof(data));
  EXPECT_EQ(std::memcmp(back.data(), data, sizeof(data)), 0);
  // Registering a name puts nothing on the clipboard, and asking for a format that is absent gives
  // an empty vector, not an exception.
  EXPECT_TRUE(Clipboard()->GetBuffer(TClipboard::RegisterFormat("HTML Format")).empty());
}

TEST_F(ClipboardTest, OneBracketEmptiesTheClipboardOnce) {
  const Word rtf = TClipboard::RegisterFormat("Rich Text Format");
  const char rtfText[] = "{\\rtf1 x}";
  {
    Clipboard()->Open();
    Clipboard()->Open();  // brackets nest
    Clipboard()->SetAsText("plain");
    // Emptying again for this second put would lose the plain text, so within one bracket only the
    // first put may do it. The size counts the closing NUL: 9 characters and 1 make 10 bytes.
    Clipboard()->SetBuffer(rtf, rtfText, sizeof(rtfText));
    Clipboard()->Close();
    // The inner Close only undoes the inner Open; the clipboard stays open until the outer one is
    // closed.
    EXPECT_TRUE(Clipboard()->IsOpen());
    Clipboard()->Close();
  }
  EXPECT_EQ(Clipboard()->AsText(), "plain");
  EXPECT_TRUE(Clipboard()->HasFormat(rtf));

  // Without a bracket each put starts afresh.
  Clipboard()->SetAsText("plain");
  Clipboard()->SetBuffer(rtf, rtfText, sizeof(rtfText));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_TRUE(Clipboard()->HasFormat(rtf));
}

TEST_F(ClipboardTest, ClosingMoreOftenThanOpeningDoesNothing) {
  // No Open came before this. If the count dropped to -1, the next Open would only bring it back
  // to 0, so the put and read below check that the brackets still balance.
  Clipboard()->Close();
  EXPECT_FALSE(Clipboard()->IsOpen());
  Clipboard()->SetAsText("still works");
  EXPECT_EQ(Clipboard()->AsText(), "still works");
}

TEST_F(ClipboardTest, AClipboardHeldElsewhereCannotBeOpened) {
  // Two manual-reset events order the threads: the first says that the other thread has tried to
  // take the clipboard, the second tells it to let go.
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    HWND wnd =
        CreateWindowExA(0, "STATIC", "holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const BOOL opened = OpenClipboard(wnd);
    // Set even if the opening failed, so the test does not sit out its ten seconds for nothing.
    SetEvent(held);
    WaitForSingleObject(release, 10000);
    if (opened) CloseClipboard();
    // A window can only be destroyed by the thread that created it, so this happens here and not
    // after the join.
    DestroyWindow(wnd);
  });
  WaitForSingleObject(held, 10000);
  try {
    Clipboard()->AsText();
    // Records the failure and goes on. FAIL would return at once, and destroying a thread object
    // that was not joined ends the whole program.
    ADD_FAILURE() << "no exception";
  } catch (const EClipboardException& e) {
    EXPECT_EQ(e.Message, "Cannot open clipboard");
  }
  // The failed attempt must not count as an open bracket, or later calls would take the clipboard
  // for open.
  EXPECT_FALSE(Clipboard()->IsOpen());
  // Comes before the join, which would otherwise last until the holder's wait of ten seconds runs
  // out.
  SetEvent(release);
  holder.join();
  CloseHandle(held);
  CloseHandle(release);
  Clipboard()->SetAsText("free again");
  EXPECT_EQ(Clipboard()->AsText(), "free again");
}

// A block another program put without a terminating NUL: reading stops at the block's end. (The
// system may end such a block itself, over its last character; what is read is never more than the block.)
TEST_F(ClipboardTest, TextBlocksWithoutAnEndAreReadWithinTheirSize) {
  struct Row {
    const char* name;
    Word format;
    std::vector<Byte> bytes;
    AnsiString text;
  };
  const Row rows[] = {
      {"8-bit", CF_TEXT, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdefgh"},
      {"wide", CF_UNICODETEXT, {'w', 0, 'i', 0, 'd', 0, 'e', 0}, "wide"},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    // The clipboard takes movable global memory. The size asked for is exactly that of the
    // characters, with no room for a terminator.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, r.bytes.size());
    std::memcpy(GlobalLock(block), r.bytes.data(), r.bytes.size());
    GlobalUnlock(block);
    // From here the block belongs to the clipboard, so the test does not free it.
    Clipboard()->SetAsHandle(r.format, block);
    const AnsiString read =
        r.format == CF_TEXT ? Clipboard()->AsText() : WideToAnsi(Clipboard()->AsWideText());
    // Allows for one lost character: 7 or 8 of the 8-bit text, 3 or 4 of the wide one, whose 8
    // bytes hold 4 characters. What was read must also be the beginning of the original.
    EXPECT_GE(read.size(), r.text.size() - 1);
    EXPECT_LE(read.size(), r.text.size());
    EXPECT_EQ(r.text.substr(0, read.size()), read);
  });
}

TEST_F(ClipboardTest, ABitmapGoesOnAndComesBackIntoAPicture) {
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetWidth(5);
  bitmap->SetHeight(4);
  bitmap->Canvas()->Brush()->SetColor(clRed);
  bitmap->Canvas()->FillRect(Rect(0, 0, 5, 4));
  // One pixel off the middle row shows the orientation: in a picture 4 rows high, an upside-down
  // copy would have it at (2, 2).
  bitmap->Canvas()->SetPixel(2, 1, clBlue);
  Clipboard()->Assign(bitmap.get());
  // Either format will do, since Windows offers each of the two converted from the other.
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP) || Clipboard()->HasFormat(CF_DIB));

  TOwned<TPicture> picture(Create<TPicture>());
  picture->Assign(Clipboard());
  ASSERT_TRUE(Is<TBitmap>(picture->Graphic()));
  // The cast holds only because the assertion above ends the test for any other class of graphic.
  auto* back = static_cast<TBitmap*>(picture->Graphic());
  EXPECT_EQ(back->Width(), 5);
  EXPECT_EQ(back->Height(), 4);
  EXPECT_EQ(back->Canvas()->Pixel(0, 0), clRed);
  EXPECT_EQ(back->Canvas()->Pixel(2, 1), clBlue);

  // A bitmap can also take the clipboard's picture itself, without a TPicture between them, and
  // the earlier read has not used it up.
  TOwned<TBitmap> direct(Create<TBitmap>());
  direct->Assign(Clipboard());
  EXPECT_EQ(direct->Canvas()->Pixel(2, 1), clBlue);
}

TEST_F(ClipboardTest, APictureFromAClipboardWithoutPicturesFails) {
  Clipboard()->SetAsText("no picture here");
  TOwned<TPicture> picture(Create<TPicture>());
  try {
    // Only text formats are present, so no graphic class can be chosen and the assignment has to
    // raise.
    picture->Assign(Clipboard());
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, "Invalid clipboard format");
  }
}

}  // namespace
}  // namespace tk
