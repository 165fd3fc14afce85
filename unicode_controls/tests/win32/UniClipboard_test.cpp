// TUniClipboard against the system clipboard: 8-bit text read wide, wide text put in both formats in one
// emptying, the fall-back from an empty CF_UNICODETEXT, and the one process-wide object.
#include "unicode_controls/win32/UniClipboard.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/rtl/WideConvert.h"

namespace tk {
namespace {

bool Holds(Word format) {
  const std::vector<Word> formats = GetUniClipboard()->Formats();
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

class UniClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { GetUniClipboard()->Clear(); }
  void TearDown() override { EXPECT_FALSE(GetUniClipboard()->IsOpen()); }
};

TEST_F(UniClipboardTest, IsTheProcesssOneClipboard) {
  TUniClipboard* clipboard = GetUniClipboard();
  EXPECT_EQ(GetUniClipboard(), clipboard);
  EXPECT_EQ(Clipboard(), clipboard);
}

TEST_F(UniClipboardTest, OnlyEightBitTextIsReadWidened) {
  const AnsiString ansi = "Caf\xE9 \x80 5";
  GetUniClipboard()->SetAsText(ansi);
  EXPECT_EQ(GetUniClipboard()->AsWideText(), AnsiToWide(ansi));
}

TEST_F(UniClipboardTest, WideTextGoesOnInBothFormatsInOneEmptying) {
  TUniClipboard* clipboard = GetUniClipboard();
  const Word marker = TClipboard::RegisterFormat("Zelmo.UniClipboardTest");
  const char data[] = "marker";
  // Something else on the clipboard first: the text's first format empties it, its second must not.
  clipboard->SetBuffer(marker, data, sizeof data);
  ASSERT_TRUE(Holds(marker));
  const WideString text = u"\u0416\u4E2D\u20AC \U0001D11E";
  clipboard->SetWideText(text);
  EXPECT_FALSE(Holds(marker));
  EXPECT_TRUE(Holds(CF_TEXT));
  EXPECT_TRUE(Holds(CF_UNICODETEXT));
  EXPECT_EQ(clipboard->GetWideText(), text);  // the characters outside the code page survive
  EXPECT_EQ(clipboard->AsText(), WideToAnsi(text));
  // The wide block holds the NUL too.
  const std::vector<Byte> block = clipboard->GetBuffer(CF_UNICODETEXT);
  ASSERT_GE(block.size(), (text.size() + 1) * 2);
  EXPECT_EQ(block[text.size() * 2], 0);
  EXPECT_EQ(block[text.size() * 2 + 1], 0);

  // Inside a bracket of the caller's, what the caller put first stays beside the text.
  clipboard->Open();
  clipboard->SetBuffer(marker, data, sizeof data);
  clipboard->SetWideText(u"x");
  clipboard->Close();
  EXPECT_TRUE(Holds(marker));
  EXPECT_EQ(clipboard->GetWideText(), u"x");
}

TEST_F(UniClipboardTest, AnEmptyUnicodeTextFallsBackToTheEightBitText) {
  TUniClipboard* clipboard = GetUniClipboard();
  clipboard->Open();
  clipboard->SetAsText("plain");
  const char16_t empty = 0;
  clipboard->SetBuffer(CF_UNICODETEXT, &empty, sizeof empty);
  clipboard->Close();
  EXPECT_EQ(clipboard->GetWideText(), u"plain");
}

}  // namespace
}  // namespace tk
