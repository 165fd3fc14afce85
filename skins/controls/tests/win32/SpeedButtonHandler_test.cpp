// The speed-button hook over a real toolkit speed button on a form, with the generated test skin: what
// it paints into the DC its parent hands over, and how the button's WindowProc comes back to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
#include "skins/controls/win32/SpeedButtonWnd.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "tests/support/Table.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::DifferingArea;
using skintests::PixelsOf;
using skintests::TPixels;
using testsupport::ForEachRow;

constexpr int kWidth = 90, kHeight = 28;
constexpr std::uint32_t kGlyphBlue = 0x0000FF;

class SpeedButtonHandler : public skintests::TButtonHandlersTest {
 public:
  void Ignore(TMessage&) {}

 protected:
  void SetUp() override {
    TButtonHandlersTest::SetUp();
    if (!SkinApplied()) return;
    button_ = new TSpeedButton(form_.get());
    button_->SetParent(form_.get());
    button_->SetBounds(20, 30, kWidth, kHeight);
    button_->SetGroupIndex(1);
    button_->SetAllowAllUp(true);
    originalProc_ = button_->WindowProc;
    data_ = std::make_unique<TsCommonData>(button_, true);
    hook_ = std::make_unique<TskSpeedButtonHandler>(button_, "BUTTON", nullptr, data_.get());
  }
  void TearDown() override {
    hook_.reset();
    data_.reset();
    TButtonHandlersTest::TearDown();
  }
  // What the hook paints into a DC handed over with WM_PAINT.
  TPixels Painted() {
    TOwned<TBitmap> bmp = CreateBmp32(kWidth, kHeight);
    PatBlt(bmp->Canvas()->Handle(), 0, 0, kWidth, kHeight, BLACKNESS);
    button_->Perform(WM_PAINT, WPARAM(bmp->Canvas()->Handle()), 0);
    GdiFlush();
    return PixelsOf(bmp.get(), 0, 0, kWidth, kHeight);
  }
  // The button's section item in `state` over what the form shows behind it.
  TPixels FaceIn(int state) {
    TsBackgroundInfo info;
    GetControlBackgroundInfo(info, form_.get(), false);
    TOwned<TBitmap> bmp = CreateBmp32(kWidth, kHeight);
    PaintSkinDataItem(data_.get(), BackgroundInfoToCache(info), true, bmp.get(),
                      TPoint{button_->Left(), button_->Top()}, Rect(0, 0, kWidth, kHeight), state);
    return PixelsOf(bmp.get(), 0, 0, kWidth, kHeight);
  }
  // A 12 x 12 glyph in blue, its bottom-left pixel (the transparent colour) white.
  void GiveGlyph() {
    TOwned<TBitmap> glyph = Own(Create<TBitmap>());
    glyph->SetPixelFormat(pf24bit);
    glyph->SetSize(12, 12);
    glyph->Canvas()->Brush()->SetColor(TColor(0xFF0000));
    glyph->Canvas()->FillRect(Rect(0, 0, 12, 12));
    glyph->Canvas()->SetPixel(0, 11, clWhite);
    button_->SetGlyph(glyph.get());
  }
  static TRect AreaOf(const TPixels& pixels, std::uint32_t colour) {
    TPixels mask(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) mask[i] = pixels[i] == colour;
    return DifferingArea(mask, TPixels(pixels.size()), kWidth);
  }

  TSpeedButton* button_ = nullptr;  // owned by the form
  TWndMethod originalProc_;
  std::unique_ptr<TsCommonData> data_;
  std::unique_ptr<TskSpeedButtonHandler> hook_;
};

TEST_F(SpeedButtonHandler, PaintsTheSectionInTheButtonsState) {
  ASSERT_GE(data_->SectionIndex, 0);
  struct Row {
    const char* name;
    bool down, mouseInside;
    int state;
  };
  const Row rows[] = {
      {"up", false, false, 0},
      {"under the mouse", false, true, 1},
      {"down", true, false, 2},
      {"down under the mouse", true, true, 2},
  };
  ForEachRow(rows, [&](const Row& r) {
    button_->SetDown(r.down);
    button_->Perform(r.mouseInside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(data_->MouseInside, r.mouseInside);
    EXPECT_EQ(hook_->ButtonState(), r.state);
    EXPECT_EQ(Painted(), FaceIn(r.state));
  });
}

TEST_F(SpeedButtonHandler, ADownButtonShiftsGlyphAndCaptionByOnePixel) {
  GiveGlyph();
  button_->SetCaption(u"Go");
  // The section's text glow would reach past the caption's own rectangle, and its hot contours, which a
  // down button's caption takes, one pixel further.
  TsGeneralData& section = manager_->Model().Section(data_->SectionIndex);
  const TsGeneralData saved = section;
  ScopeGuard restore([&] { section = saved; });
  for (auto& props : section.Props) props.GlowSize = 0;
  section.Props[1].FontColor = section.Props[0].FontColor;
  TRect glyph[2], caption[2];
  for (const bool down : {false, true}) {
    button_->SetDown(down);
    const TPixels painted = Painted();
    TPixels face = FaceIn(down ? 2 : 0);
    glyph[down] = AreaOf(painted, kGlyphBlue);
    ASSERT_EQ(RectWidth(glyph[down]), 12) << "the whole glyph shows";
    // The caption is what differs from the face, the glyph aside.
    for (int y = glyph[down].Top; y < glyph[down].Bottom; ++y)
      for (int x = glyph[down].Left; x < glyph[down].Right; ++x)
        face[y * kWidth + x] = painted[y * kWidth + x];
    caption[down] = DifferingArea(painted, face, kWidth);
    ASSERT_GT(RectWidth(caption[down]), 0) << "the caption is written";
  }
  TRect moved = glyph[0];
  OffsetRect(moved, 1, 1);
  EXPECT_EQ(glyph[1], moved);
  moved = caption[0];
  OffsetRect(moved, 1, 1);
  EXPECT_EQ(caption[1], moved);
  EXPECT_LT(glyph[0].Right, caption[0].Left) << "the glyph left of the caption";
}

// The skin's removal gives the button its WindowProc back, once: whatever the button's chain holds later
// stays, also when the hook hears the button's WM_DESTROY or is freed.
TEST_F(SpeedButtonHandler, TheWindowProcComesBackOnceWhenTheSkinGoes) {
  TMessage remove{SkinCommandMessage, SkinCommandParam(CmdRemoveSkin), LPARAM(manager_.get()), 0};
  button_->WindowProc(remove);
  EXPECT_TRUE(hook_->Detached);
  EXPECT_TRUE(button_->WindowProc == originalProc_);
  // Someone else's procedure takes the button over.
  TWndMethod later(this, &SpeedButtonHandler::Ignore);
  button_->WindowProc = later;
  TMessage destroy{WM_DESTROY, 0, 0, 0};
  hook_->WndProc(destroy);
  EXPECT_TRUE(button_->WindowProc == later);
  hook_.reset();
  EXPECT_TRUE(button_->WindowProc == later);
  button_->WindowProc = originalProc_;
}

// A control without a window may be freed with no WM_DESTROY: the hook hears of it and touches it no more.
TEST_F(SpeedButtonHandler, AButtonFreedBeforeItsHookIsLeftAlone) {
  EXPECT_NE(hook_->ControlAlive, nullptr);
  data_.reset();
  Free(button_);
  EXPECT_EQ(hook_->Button, nullptr);
  EXPECT_EQ(hook_->ControlAlive, nullptr);
  hook_.reset();
}

}  // namespace
}  // namespace tk
