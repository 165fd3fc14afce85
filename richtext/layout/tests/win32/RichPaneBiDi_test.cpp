// Under Wine: a right-to-left run with part of it selected shows the selection where those characters
// are drawn (its right end for the first characters), and clicks find the characters there.
#include <gtest/gtest.h>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::ClientPixel;
using controlstest::Pump;

constexpr TColor kSelection = 0x00FF8000;

class RichPaneBiDiTest : public controlstest::TFormTest {
 protected:
  RichPaneBiDiTest() : TFormTest({100, 100, 500, 400}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = clWhite;
    style_->SelColor = style_->InactiveSelColor = kSelection;
    TFontInfo* font = style_->TextStyles()->GetItem(0);
    font->Unicode = true;
    font->FontName = "Arial";
    font->Size = 20;
    style_->ParaStyles()->GetItem(0)->BiDiMode = rpbdRightToLeft;
    form_->Show();
    pane_ = Add<TRichPane>({10, 10, 380, 200});
    pane_->SetStyle(style_.get());
    pane_->HandleNeeded();
    // Five Hebrew letters: the first is drawn rightmost.
    pane_->AddTextWTag(u"\u05D0\u05D1\u05D2\u05D3\u05D4", 0, 0, TRPTag(Longint{0}));
    pane_->Format();
  }

  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  int SelectionPixels(int left, int right, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += ClientPixel(pane_->Handle(), x, y) == kSelection;
    return n;
  }

  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
};

TEST_F(RichPaneBiDiTest, APartlySelectedRunShowsTheSelectionWhereItsCharactersAre) {
  TRichPaneRPData* data = pane_->RPData();
  ASSERT_EQ(data->DrawItems.Count(), 1);
  const TRPDrawLineInfo* d = data->DrawItems[0];
  const int left = d->Left - data->GetHOffs(), top = d->Top - data->GetVOffs();
  const int third = d->Width / 3;
  // The first two characters: the right part of the run.
  data->SelStartDrawItem = data->SelEndDrawItem = 0;
  data->SelStartOffs = 1;
  data->SelEndOffs = 3;
  pane_->Invalidate();
  pane_->Update();
  Pump(20);
  const int bottom = top + d->Height;
  EXPECT_GT(SelectionPixels(left + 2 * third, left + d->Width, top, bottom), 0);
  EXPECT_EQ(SelectionPixels(left, left + third, top, bottom), 0);

  // A click near the run's right edge lands before the first character, near its left edge after the last.
  int n;
  Longint offs;
  data->FindDrawItemAtPoint(d->Right() - 1, d->Top + 2, false, n, offs);
  EXPECT_EQ(offs, 1);
  data->FindDrawItemAtPoint(d->Left + 1, d->Top + 2, false, n, offs);
  EXPECT_EQ(offs, 6);
}

// The word under a point of a right-to-left run, with the system's own character placement: the first
// word is on the right, the second on the left, for Hebrew and for Arabic (whose letters join).
TEST_F(RichPaneBiDiTest, TheWordUnderAPointIsTheOneDrawnThere) {
  struct Case {
    const char* Name;
    std::u16string First, Second;
  };
  const Case cases[] = {
      {"Hebrew", u"\u05E9\u05DC\u05D5\u05DD", u"\u05E2\u05D5\u05DC\u05DD"},
      {"Arabic", u"\u0645\u0631\u062D\u0628\u0627", u"\u0628\u0643\u0645"},
  };
  for (const Case& c : cases) {
    pane_->Clear();
    pane_->AddTextWTag(c.First + u" " + c.Second, 0, 0, TRPTag(Longint{0}));
    pane_->Format();
    TRichPaneRPData* data = pane_->RPData();
    ASSERT_EQ(data->DrawItems.Count(), 1) << c.Name;
    const TRPDrawLineInfo* d = data->DrawItems[0];
    const Longint y = d->Top - data->GetVOffs() + d->Height / 2;
    const Longint left = d->Left - data->GetHOffs();
    struct Hit {
      Longint X;
      std::u16string Word;
      Longint Offs;
    };
    const Hit hits[] = {
        {left + d->Width - 3, c.First, 1},
        {left + 3, c.Second, static_cast<Longint>(c.First.size()) + 2},
    };
    for (const Hit& h : hits) {
      AnsiString word;
      TCustomRPFormattedData* found = nullptr;
      Longint offs = -1, styleNo = -1;
      int itemNo = -1;
      ASSERT_TRUE(data->GetWordAt(h.X, y, word, found, offs, itemNo, styleNo)) << c.Name;
      EXPECT_EQ(RawUnicodeToWide(word), h.Word) << c.Name << " at " << h.X - left;
      EXPECT_EQ(offs, h.Offs) << c.Name << " at " << h.X - left;
    }
  }
}

}  // namespace
}  // namespace tk
