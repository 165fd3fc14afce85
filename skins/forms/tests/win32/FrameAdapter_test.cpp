// The frame adapter on real frames under the generated test skin: where it may be placed, what reaches the
// frame's own procedure at design time and at run time, the face of one colour with its border, the colour
// children see through it, a frame cut by its parent's edge, and the procedure it gives back when it goes.
#include "skins/forms/win32/FrameAdapter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "skins/controls/tests/win32/BarSteps.h"
#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/core/SkinCaptions.h"
#include "skins/core/SkinData.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "tools/samples/PrintedPixels.h"

namespace tk {
namespace {

using formtests::SwapRB;
using skintests::Printed;
using skintests::TWindowProcRecorder;
using testsupport::ForEachRow;

constexpr TColor kPlainColor = 0x00336699;
// The generator's colour of the form frame's border item (its 18th master item) in its first state.
constexpr TColor kFormBorderColor = RGB((17 * 37 + 50) % 200 + 30, 40, (17 * 91 + 20) % 180 + 60);

// Frames on a host form of the skin's manager that is no skinned form itself: a white parent that answers
// nothing of the skin.
class FrameAdapterTest : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    // Forms are left to the application; the frames' controls are the skin's.
    manager_->SetSkinningRules(TskSkinningRules{srStdDialogs, srThirdParty});
    AddSections();
    form_ = Own(Create<TForm>(nullptr, CreateNew));
    form_->SetColor(clWhite);
    form_->SetBounds(40, 40, 420, 320);
    form_->Show();
  }
  // A frame's faces: one colour with the form frame's border, black half see-through, a gradient.
  void AddSections() {
    const TRect border =
        manager_->Model().Mask(manager_->Model().GetMaskIndex("FORM", "BORDERSMASK")).SrcRect;
    char mask[96];
    std::snprintf(mask, sizeof mask, "BORDERSMASK=#(%d,%d,%d,%d) (2,0,6,1)", int(border.Left),
                  int(border.Top), int(border.Right), int(border.Bottom));
    TOwned<TStringList> sections(Create<TStringList>());
    for (const std::string& line :
         {std::string("[FRAMEPLAIN]"), "COLOR=" + std::to_string(kPlainColor), std::string("TRANSPARENCY=0"),
          std::string(mask), std::string("[FRAMEBLEND]"), std::string("COLOR=0"),
          std::string("TRANSPARENCY=50"), std::string("[FRAMEGRADIENT]"), std::string("COLOR=0x00808080"),
          std::string("GRADIENTPERCENT=100"),
          std::string("GRADIENTDATA=255;16711680;50;0;0;16711680;255;50;0;0")})
      sections->Add(AnsiString(line));
    manager_->SetCommonSections(sections.get());
    ASSERT_GE(manager_->Model().GetSectionIndex("FRAMEPLAIN"), 0);
  }
  // A frame on `parent` (the host when nil) with its window.
  TFrame* AddFrame(const TRect& bounds, TWinControl* parent = nullptr) {
    auto* frame = Create<TFrame>(form_.get());
    frame->SetParent(parent ? parent : form_.get());
    frame->SetBoundsRect(bounds);
    frame->HandleNeeded();
    return frame;
  }
  static TsFrameAdapter* AdaptFrame(TFrame* frame, const char* section) {
    auto* adapter = Create<TsFrameAdapter>(frame);
    adapter->SkinData()->SetSkinSection(section);
    return adapter;
  }
};

TEST_F(FrameAdapterTest, GoesOnAFrameOnly) {
  auto* panel = Create<TPanel>(form_.get());
  try {
    Create<TsFrameAdapter>(panel);
    ADD_FAILURE() << "an adapter was made on a panel";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "TsFrameAdapter adapter must be placed on the handled frame");
  }
  EXPECT_EQ(panel->ComponentCount(), 0) << "nothing stays behind on the panel";

  TFrame* frame = AddFrame(Bounds(10, 10, 120, 80));
  auto* adapter = Create<TsFrameAdapter>(frame);
  EXPECT_EQ(adapter->HandledFrame, frame);
  EXPECT_EQ(adapter->SkinData()->SkinSection(), "GROUPBOX");
  EXPECT_EQ(adapter->SkinData()->OwnerControl, frame);
}

// At design time the frame's own procedure gets every message; at run time the adapter answers the
// question whether the frame is served, whatever the skin's state.
TEST_F(FrameAdapterTest, AnswersWhetherTheFrameIsServedExceptAtDesignTime) {
  struct Row {
    const char* name;
    bool designing;
    const char* section;
    bool skinOff;
  };
  const Row rows[] = {
      {"designed", true, "FRAMEPLAIN", false},
      {"skinned", false, "FRAMEPLAIN", false},
      {"its section missing from the skin", false, "NOSUCHSECTION", false},
      {"the skin off", false, "FRAMEPLAIN", true},
  };
  ForEachRow(rows, [&](const Row& r) {
    TFrame* frame = AddFrame(Bounds(10, 10, 160, 100));
    frame->SetDesigning(r.designing);
    TWindowProcRecorder own(frame);
    ScopeGuard freeFrame([&] { Free(frame); });
    AdaptFrame(frame, r.section);
    if (r.skinOff) manager_->SetActive(false);
    ScopeGuard skinOn([&] { manager_->SetActive(true); });
    own.Clear();

    EXPECT_EQ(frame->Perform(SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0), r.designing ? 0 : 1);
    EXPECT_EQ(own.Seen(SkinCommandMessage).size(), r.designing ? 1u : 0u);
    if (!r.designing) return;
    TOwned<TBitmap> picture = CreateBmp32(160, 100);
    const UINT others[] = {WM_ERASEBKGND, WM_NCPAINT, WM_PRINT, CM_VISIBLECHANGED};
    for (UINT msg : others) frame->Perform(msg, WPARAM(picture->Canvas()->Handle()), 0);
    for (UINT msg : others) EXPECT_EQ(own.Seen(msg).size(), 1u) << "message " << msg;
  });
}

TEST_F(FrameAdapterTest, AFaceOfOneColourShowsTheBorderStripsAroundTheSectionColourAndKeepsNoCache) {
  TFrame* frame = AddFrame(Bounds(20, 20, 160, 100));
  TsFrameAdapter* adapter = AdaptFrame(frame, "FRAMEPLAIN");
  TsCommonData* data = adapter->SkinData();
  ASSERT_TRUE(data->IsSkinned());
  ASSERT_FALSE(data->HasComplexBackground());
  ASSERT_EQ(data->GetMaxBorderWidth(), 6);

  struct Row {
    const char* name;
    bool onScreen;  // painted by the window's own paint, else printed into a bitmap
  };
  const Row rows[] = {{"printed", false}, {"painted on the screen", true}};
  ForEachRow(rows, [&](const Row& r) {
    const int w = frame->Width(), h = frame->Height();
    std::function<TColor(int, int)> at;
    skintests::TPixels printed;
    if (r.onScreen) {
      RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      at = [&](int x, int y) { return controlstest::ClientPixel(frame->Handle(), x, y); };
    } else {
      printed = Printed(frame->Handle());
      at = [&](int x, int y) { return SwapRB(printed[size_t(y * w + x)]); };
    }
    EXPECT_EQ(at(w / 2, h / 2), kPlainColor) << "inside";
    EXPECT_EQ(at(6, h / 2), kPlainColor) << "just inside the border";
    for (const TPoint p : {Point(2, h / 2), Point(w - 3, h / 2), Point(w / 2, 2), Point(w / 2, h - 3)})
      EXPECT_EQ(at(p.X, p.Y), kFormBorderColor) << "border at " << p.X << "," << p.Y;
    EXPECT_EQ(data->CacheBitmap.get(), nullptr) << "the cache went after painting";
  });
}

// A see-through face over a parent of one colour shows one colour, mixed by the section's transparency;
// a face that is not one colour has none to answer.
TEST_F(FrameAdapterTest, TheColourChildrenSeeThroughMixesTheFaceWithItsParent) {
  struct Row {
    const char* name;
    const char* section;
    TColor answer;
  };
  const Row rows[] = {
      {"black half see-through over white", "FRAMEBLEND", TColor(0x313131)},
      {"opaque", "FRAMEPLAIN", kPlainColor},
      {"a gradient", "FRAMEGRADIENT", clFuchsia},
  };
  ForEachRow(rows, [&](const Row& r) {
    TFrame* frame = AddFrame(Bounds(10, 10, 120, 80));
    ScopeGuard freeFrame([&] { Free(frame); });
    AdaptFrame(frame, r.section);
    EXPECT_EQ(SendSkinCommand(frame->Handle(), CmdGetBgColor, clFuchsia), LRESULT(r.answer));
  });
}

// A see-through frame cut by its parent's edge shows a part of the parent's picture that changes as either
// moves: its picture is rendered again at every paint, where a frame wholly inside keeps its own.
TEST_F(FrameAdapterTest, AFramePartlyOutsideItsParentRendersItsCacheAgainAtEveryPaint) {
  TFrame* outer = AddFrame(Bounds(10, 10, 240, 180));
  AdaptFrame(outer, "FRAMEGRADIENT");
  struct Row {
    const char* name;
    TRect bounds;
    bool partly;
  };
  const Row rows[] = {
      {"inside its parent", Bounds(20, 20, 100, 80), false},
      {"past its parent's right edge", Bounds(180, 20, 100, 80), true},
      {"past its parent's top edge", Bounds(20, -30, 100, 80), true},
  };
  ForEachRow(rows, [&](const Row& r) {
    TFrame* frame = AddFrame(r.bounds, outer);
    ScopeGuard freeFrame([&] { Free(frame); });
    TsCommonData* data = AdaptFrame(frame, "FRAMEBLEND")->SkinData();
    ASSERT_TRUE(data->DependsOnParentBackground());
    Printed(frame->Handle());
    EXPECT_EQ(data->PartlyVisible, r.partly);
    ASSERT_NE(data->CacheBitmap.get(), nullptr);
    ASSERT_FALSE(data->BackgroundChanged);

    constexpr TColor kMark = 0x00123456;
    TBitmap* cache = data->CacheBitmap.get();
    FillRectSolid(cache->Canvas()->Handle(), Rect(0, 0, cache->Width(), cache->Height()), kMark);
    const skintests::TPixels printed = Printed(frame->Handle());
    const std::uint32_t middle = printed[size_t(frame->Height() / 2 * frame->Width() + frame->Width() / 2)];
    EXPECT_EQ(SwapRB(middle) != kMark, r.partly) << "the picture was rendered again";
  });
}

// The frame gets its own procedure back when the adapter goes, unless another party put its procedure on
// top of the adapter's: that one goes on reaching the frame's own.
TEST_F(FrameAdapterTest, GoingItGivesTheFrameItsProcedureBackOnlyWhereItsOwnIsOnTop) {
  struct Row {
    const char* name;
    bool chainedOnTop;
  };
  const Row rows[] = {{"nothing on top", false}, {"another procedure on top", true}};
  ForEachRow(rows, [&](const Row& r) {
    TFrame* frame = AddFrame(Bounds(10, 10, 120, 80));
    TWindowProcRecorder own(frame);
    std::optional<TWindowProcRecorder> over;
    // The frame goes while the recorders in its chain still live.
    ScopeGuard freeFrame([&] { Free(frame); });
    const TWndMethod ownProc = frame->WindowProc;
    TsFrameAdapter* adapter = AdaptFrame(frame, "FRAMEPLAIN");
    if (r.chainedOnTop) over.emplace(frame);
    const TWndMethod topProc = frame->WindowProc;
    Free(adapter);

    EXPECT_EQ(frame->WindowProc == ownProc, !r.chainedOnTop);
    EXPECT_EQ(frame->WindowProc == topProc, r.chainedOnTop);
    own.Clear();
    EXPECT_EQ(frame->Perform(SkinCommandMessage, SkinCommandParam(CmdIsHandled), 0), 0)
        << "no adapter answers";
    EXPECT_EQ(own.Seen(SkinCommandMessage).size(), 1u) << "the frame's own procedure got it";
    RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_FALSE(own.Seen(WM_PAINT).empty());
  });
}

// A frame whose controls reach past its bottom shows a vertical bar, the skin's from the first paint
// through every step a user takes (BarSteps.h), as the served controls' bars.
TEST_F(FrameAdapterTest, AnAutoScrollFramesBarIsTheSkinsThroughEveryStep) {
  SetWindowPos(form_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TFrame* frame = AddFrame(Bounds(10, 10, 150, 120));
  auto* below = Create<TPanel>(frame);
  below->SetParent(frame);
  below->SetBounds(10, 400, 60, 40);
  AdaptFrame(frame, "GROUPBOX");
  frame->Perform(CM_SHOWINGCHANGED, 0, 0);
  const HWND wnd = frame->Handle();
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  ASSERT_TRUE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_VSCROLL) << "the frame scrolls";
  for (const skintests::TBarStep& step : skintests::kBarSteps) {
    SCOPED_TRACE(step.name);
    step.take(wnd);
    skintests::ExpectTheSkinsBar(wnd);
  }
}

}  // namespace
}  // namespace tk
