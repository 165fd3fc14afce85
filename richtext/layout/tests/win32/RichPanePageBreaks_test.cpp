// Under Wine: the viewer draws the automatic page breaks it was given, and tells items what lies under
// them (their paragraph's colour, or the view's colour and background picture).
#include <gtest/gtest.h>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/PrintComponent.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/ParaStyle.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/controls/BitmapPrinterOutput.h"
#include "toolkit/controls/Printer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using controlstest::ClientPixel;
using controlstest::Pump;

constexpr TColor kPaper = 0x00F0F0F0;

class RichPanePageBreaksTest : public controlstest::TFormTest {
 protected:
  RichPanePageBreaksTest() : TFormTest({100, 100, 500, 400}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    style_->Color = kPaper;
    style_->SoftPageBreakColor = clRed;
    form_->Show();
    pane_ = Add<TRichPane>({10, 10, 300, 250});
    pane_->SetStyle(style_.get());
    pane_->HandleNeeded();
    for (const char* line : {"first line", "second line", "third line"}) pane_->AddText(line, 0, 0);
    pane_->Format();
  }

  void TearDown() override {
    form_.reset();
    style_.reset();
  }

  void Paint() {
    pane_->Invalidate();
    pane_->Update();
    Pump(30);
    pane_->Update();
  }

  int RedPixelsInRow(int y) {
    int n = 0;
    // Left of the mark at the line's right end, which reaches 8 pixels down.
    for (int x = 0; x < pane_->ClientWidth() - 10; ++x) n += ClientPixel(pane_->Handle(), x, y) == clRed;
    return n;
  }

  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
};

TEST_F(RichPanePageBreaksTest, SoftPageBreaksShowAboveTheirLineWithTheOptionAndGoWhenCleared) {
  TRichPaneRPData* data = pane_->RPData();
  const Longint top = data->DrawItems[2]->Top - data->GetVOffs();
  data->SoftPageBreaks = {{2, 2, 1, -1}};
  auto showBreaks = [&](bool show) {
    TRPOptions o = pane_->Options();
    if (show)
      o.Include(rpoShowPageBreaks);
    else
      o.Exclude(rpoShowPageBreaks);
    pane_->SetOptions(o);
  };
  showBreaks(true);
  Paint();
  EXPECT_GT(RedPixelsInRow(top - 1), pane_->ClientWidth() / 2);
  EXPECT_EQ(RedPixelsInRow(top + 1), 0);
  showBreaks(false);
  Paint();
  EXPECT_EQ(RedPixelsInRow(top - 1), 0);
  showBreaks(true);
  pane_->ClearSoftPageBreaks();
  Paint();
  EXPECT_EQ(RedPixelsInRow(top - 1), 0);
}

TEST_F(RichPanePageBreaksTest, PrintingTheViewerShowsWhereItsPagesBegin) {
  TRichPaneRPData* data = pane_->RPData();
  // A page without margins with room for two lines and a half between the viewer's own margins.
  const Longint line = data->DrawItems[1]->Top - data->DrawItems[0]->Top;
  const int height = pane_->TopMargin() + pane_->BottomMargin() + 2 * line + line / 2;
  TPrinter* old = SetPrinter(Create<TPrinter>(std::make_unique<TBitmapPrinterOutput>(400, height, 0, 0)));
  ScopeGuard restore([&] { Free(SetPrinter(old)); });
  TOwned<TRPPrint> print(Create<TRPPrint>(nullptr));
  print->SetTopMarginMM(0);
  print->SetBottomMarginMM(0);
  TRPOptions o = pane_->Options();
  o.Include(rpoShowPageBreaks);
  pane_->SetOptions(o);
  print->AssignSource(pane_);
  ASSERT_EQ(print->FormatPages(), 2);
  ASSERT_EQ(data->SoftPageBreaks.size(), 1u);
  EXPECT_EQ(data->SoftPageBreaks[0].ItemNo, 2);
  const Longint top = data->DrawItems[2]->Top - data->GetVOffs();
  Paint();
  EXPECT_GT(RedPixelsInRow(top - 1), pane_->ClientWidth() / 2);
  // An edit of the document drops them.
  pane_->Clear();
  EXPECT_TRUE(data->SoftPageBreaks.empty());
}

TEST_F(RichPanePageBreaksTest, ItemsLearnWhatLiesUnderThem) {
  TRichPaneRPData* data = pane_->RPData();
  TRect rect{};
  TColor color = clNone;
  TOwned<TBitmap> bitmap;
  bool useBitmap = true;
  // Without a picture: the view's colour, no bitmap.
  data->PrepareItemBackground(1, rect, false, color, bitmap, useBitmap);
  EXPECT_EQ(color, kPaper);
  EXPECT_FALSE(useBitmap);
  EXPECT_FALSE(bitmap);

  // With a tiled picture: the tiles under the item's draw item, as the view shows them there.
  TOwned<TBitmap> tile(Create<TBitmap>());
  tile->SetPixelFormat(pf24bit);
  tile->SetSize(8, 8);
  tile->Canvas()->Brush()->SetColor(clLime);
  tile->Canvas()->FillRect({0, 0, 8, 8});
  tile->Canvas()->SetPixel(0, 0, clFuchsia);
  pane_->SetBackgroundBitmap(tile.get());
  pane_->SetBackgroundStyle(bsTiled);
  const TRPDrawLineInfo* d = data->DrawItems[1];
  // The whole draw item, then a part of it that starts inside it: the caller's area is the one painted.
  for (const TPoint inset : {TPoint{0, 0}, TPoint{3, 2}}) {
    SCOPED_TRACE(inset.X);
    const TRect asked{d->Left + inset.X, d->Top + inset.Y, d->Right(), d->Bottom()};
    rect = asked;
    data->PrepareItemBackground(1, rect, false, color, bitmap, useBitmap);
    ASSERT_TRUE(useBitmap);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(rect, asked);
    EXPECT_EQ(bitmap->Width(), d->Width - inset.X);
    EXPECT_EQ(bitmap->Height(), d->Height - inset.Y);
    // Tiles start at the client area's corner, every 8 pixels.
    const int cx = rect.Left - data->GetHOffs(), cy = rect.Top - data->GetVOffs();
    const int bx = (8 - cx % 8) % 8, by = (8 - cy % 8) % 8;
    EXPECT_EQ(bitmap->Canvas()->Pixel(bx, by), clFuchsia);
    EXPECT_EQ(bitmap->Canvas()->Pixel(bx + 1, by), clLime);
  }

  // A paragraph with a colour of its own: that colour, and no picture.
  style_->ParaStyles()->GetItem(0)->Background.Color = clYellow;
  data->PrepareItemBackground(1, rect, false, color, bitmap, useBitmap);
  EXPECT_EQ(color, clYellow);
  EXPECT_FALSE(useBitmap);
}

}  // namespace
}  // namespace tk
