// The container and small-window handlers over real windows with the generated test skin active: size
// grips, spin buttons and panels, their pixels read through WM_PRINT and erase messages into DIBs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "skins/controls/tests/win32/ButtonTestWindows.h"
// clang-format off: the system header needs the Windows types first
#include <commctrl.h>
// clang-format on
#include "skins/controls/win32/PanelWnd.h"
#include "skins/controls/win32/SizeGripWnd.h"
#include "skins/controls/win32/SpinWnd.h"
#include "skins/controls/win32/ToolBarWnd.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/MaskPainting.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::PixelsOf;
using skintests::Printed;
using skintests::TPixels;
using testsupport::ForEachRow;

constexpr std::uint32_t kPrintedWhite = 0xFFFFFF;

class ContainerHandlers : public skintests::TButtonHandlersTest {
 protected:
  void TearDown() override {
    handlers_.clear();
    panelData_.clear();
    TButtonHandlersTest::TearDown();
  }
  // An 80 x 40 panel without caption on the form, which frees it.
  TPanel* NewPanel() {
    auto* panel = new TPanel(form_.get());
    panel->SetParent(form_.get());
    panel->SetBounds(10, 10, 80, 40);
    panel->SetText(u"");
    return panel;
  }
  // The panel's handler of `section` (none: the panel's own), over skin data of the panel's.
  TskPanelWnd* HandlePanel(TPanel* panel, const char* section) {
    panelData_.push_back(std::make_unique<TsCommonData>(panel, true));
    return Handle<TskPanelWnd>(panel->Handle(), panelData_.back().get(), section);
  }

  std::vector<std::unique_ptr<TsCommonData>> panelData_;
};

// An enabled size box sizes its form from the corner; a disabled one answers as the scroll bar does.
TEST_F(ContainerHandlers, SizeBoxAnswersBottomRightWhileEnabled) {
  HWND wnd = Foreign(L"SCROLLBAR", L"", SBS_SIZEBOX, nullptr, 20, 20);
  Handle<TskSizerWnd>(wnd, nullptr, "CHECKBOX");
  RECT r{};
  GetWindowRect(wnd, &r);
  const LPARAM inside = MAKELPARAM(r.left + 2, r.top + 2);
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, inside), HTBOTTOMRIGHT);
  EnableWindow(wnd, FALSE);
  EXPECT_NE(SendMessageW(wnd, WM_NCHITTEST, 0, inside), HTBOTTOMRIGHT);
}

// The skin's grip glyph sits in the bottom-right corner over the parent's background; a grip item whose
// counts leave no image paints nothing at all.
TEST_F(ContainerHandlers, SizeBoxPaintsTheGripGlyphInItsCorner) {
  TsSkinModel& model = manager_->Model();
  TsMaskData& grip = model.Mask(model.ConstIndexes.GripImage);
  const TsMaskData saved = grip;
  ScopeGuard restore([&] { grip = saved; });
  const int w = MaskStateWidth(grip), h = MaskStateHeight(grip);
  ASSERT_GT(w, 2);
  const std::uint32_t glyphMiddle =
      ReadPixel32(manager_->MasterBitmap(), grip.SrcRect.Left + w / 2, grip.SrcRect.Top + h / 2) & 0xFFFFFF;
  struct Row {
    const char* name;
    std::int16_t stateCount, maskKind;
    bool painted;
  };
  const Row rows[] = {
      {"a grip glyph", saved.StateCount, saved.MaskKind, true},
      {"no state image", 0, saved.MaskKind, false},
      {"no height", saved.StateCount, -1, false},
  };
  ForEachRow(rows, [&](const Row& r) {
    grip.StateCount = r.stateCount;
    grip.MaskKind = r.maskKind;
    HWND wnd = Foreign(L"SCROLLBAR", L"", SBS_SIZEBOX, nullptr, 30, 24);
    auto* handler = Handle<TskSizerWnd>(wnd, nullptr, "CHECKBOX");
    const TPixels printed = Printed(wnd);
    if (!r.painted) {
      EXPECT_EQ(printed, TPixels(printed.size(), kPrintedWhite)) << "the window keeps what was there";
      return;
    }
    EXPECT_EQ(printed[(24 - h + h / 2) * 30 + 30 - w + w / 2], glyphMiddle) << "the glyph at the corner";
    TsBackgroundCache behind;
    handler->SkinData->GetWndParentBackgroundCache(wnd, behind);
    const std::uint32_t c = std::uint32_t(ColorToRGB(behind.Color));
    EXPECT_EQ(printed[0], ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF))
        << "the parent's background elsewhere";
  });
}

// An up-down is split in two halves which overlap by a pixel where its size is odd; each is painted in
// its own state, the one under the mouse hot.
TEST_F(ContainerHandlers, SpinSplitsIntoTwoHalves) {
  struct Row {
    const char* name;
    DWORD style;
    int w, h, leftOffset;
    TRect first, second;
  };
  const Row rows[] = {
      {"vertical, 21 high", 0, 16, 21, 0, Rect(0, 0, 16, 11), Rect(0, 10, 16, 21)},
      {"vertical, 20 high", 0, 16, 20, 0, Rect(0, 0, 16, 10), Rect(0, 10, 16, 20)},
      {"vertical, dialog offset", 0, 16, 21, 2, Rect(2, 0, 16, 11), Rect(2, 10, 16, 21)},
      {"horizontal, 31 wide", UDS_HORZ, 31, 16, 2, Rect(0, 0, 16, 16), Rect(15, 0, 31, 16)},
  };
  ForEachRow(rows, [&](const Row& r) {
    HWND wnd = Foreign(L"msctls_updown32", L"", r.style, nullptr, r.w, r.h);
    auto* spin = Handle<TskSpinWnd>(wnd, nullptr, "BUTTON");
    spin->LeftOffset = r.leftOffset;
    UpdateWndGeometry(spin);
    EXPECT_EQ(spin->FirstPartRect(), r.first);
    EXPECT_EQ(spin->SecondPartRect(), r.second);
    // The mouse over the second half's last pixel: that half is hot, the first normal.
    RECT screen{};
    GetWindowRect(wnd, &screen);
    SetCursorPos(screen.right - 1, screen.bottom - 1);
    const TPixels printed = Printed(wnd);
    EXPECT_EQ(spin->FirstArrowState, 0);
    EXPECT_EQ(spin->SecondArrowState, 1);
    TOwned<TBitmap> expected = CreateBmp32(r.w, r.h);
    PatBlt(expected->Canvas()->Handle(), 0, 0, r.w, r.h, WHITENESS);
    BitBlt(expected->Canvas()->Handle(), 0, 0, r.w, r.h, spin->SkinData->CacheBitmap->Canvas()->Handle(), 0,
           0, SRCCOPY);
    TsBackgroundCache behind;
    spin->SkinData->GetWndParentBackgroundCache(wnd, behind);
    TOwned<TBitmap> face = CreateBmp32(r.w, r.h);
    PaintSkinDataItem(spin->SkinData, behind, true, face.get(), spin->PosInParent, r.first, 0);
    PaintSkinDataItem(spin->SkinData, behind, true, face.get(), spin->PosInParent, r.second, 1);
    // Away from the glyphs: the first half's top row and the second half's bottom row.
    const int left = r.style & UDS_HORZ ? 0 : r.leftOffset;
    EXPECT_EQ(PixelsOf(face.get(), left, 0, 1, 1), TPixels{printed[left]}) << "the first half, normal";
    EXPECT_EQ(PixelsOf(face.get(), r.w - 1, r.h - 1, 1, 1), TPixels{printed[r.h * r.w - 1]})
        << "the second half, hot";
    if (left) {
      EXPECT_EQ(printed[0], kPrintedWhite) << "the offset columns are left to the buddy";
    }
  });
}

// The half under the mouse shows the press while the button is down; a double click, which the system
// answers without a press of its own, shows it for one paint.
TEST_F(ContainerHandlers, SpinShowsThePressUnderTheMouse) {
  ShowWindow(form_->Handle(), SW_SHOWNA);  // a hidden window is never repainted
  HWND wnd = Foreign(UPDOWN_CLASSW, L"", 0, nullptr, 16, 30);
  auto* spin = Handle<TskSpinWnd>(wnd, nullptr, "BUTTON");
  RECT screen{};
  GetWindowRect(wnd, &screen);
  SetCursorPos(screen.left + 4, screen.top + 4);
  struct Row {
    const char* name;
    UINT msg;
    int first;
  };
  const Row rows[] = {
      {"pressed", WM_LBUTTONDOWN, 2},
      {"released", WM_LBUTTONUP, 1},
      {"double click", WM_LBUTTONDBLCLK, 2},
  };
  ForEachRow(rows, [&](const Row& r) {
    // What the paint the message brings shows.
    spin->FirstArrowState = -1;
    SendMessageW(wnd, r.msg, MK_LBUTTON * (r.msg != WM_LBUTTONUP), MAKELPARAM(4, 4));
    EXPECT_EQ(spin->FirstArrowState, r.first);
    EXPECT_EQ(spin->SecondArrowState, 0);
    if (r.msg != WM_LBUTTONUP) ReleaseCapture();
  });
  Printed(wnd);
  EXPECT_EQ(spin->FirstArrowState, 1) << "after the double click the half is only hot";
}

// Without a section of its own a panel's look follows its bevels and border.
TEST_F(ContainerHandlers, PanelSectionFollowsItsBevels) {
  struct Row {
    const char* name;
    TBevelCut outer, inner;
    TBorderStyle border;
    const char* section;
  };
  const Row rows[] = {
      {"raised outside, lowered inside", bvRaised, bvLowered, bsNone, "GROUPBOX"},
      {"lowered outside, raised inside", bvLowered, bvRaised, bsNone, "GROUPBOX"},
      {"raised", bvRaised, bvNone, bsNone, "PANEL"},
      {"lowered", bvLowered, bvNone, bsSingle, "PANEL_LOW"},
      {"no bevels, a border", bvNone, bvNone, bsSingle, "PANEL_LOW"},
      {"no bevels, no border", bvNone, bvNone, bsNone, "CHECKBOX"},
  };
  ForEachRow(rows, [&](const Row& r) {
    TPanel* panel = NewPanel();
    panel->SetBevelOuter(r.outer);
    panel->SetBevelInner(r.inner);
    panel->SetBorderStyle(r.border);
    TskPanelWnd* handler = HandlePanel(panel, "");
    EXPECT_EQ(handler->PanelCtrl, panel);
    EXPECT_EQ(handler->SkinData->SkinSection(), r.section);
  });
}

// A panel whose look depends on what lies behind it renders its cache again on every paint while the DC
// shows only part of it; painted whole, it copies the cache it has.
TEST_F(ContainerHandlers, PartlyVisiblePanelRendersOnEveryPaint) {
  TPanel* panel = NewPanel();
  panel->SetEnabled(false);  // a disabled panel fades into its parent: its look depends on it
  TsCommonData& data = *HandlePanel(panel, "PANEL")->SkinData;
  ASSERT_TRUE(data.IsSkinned());
  ASSERT_TRUE(data.DependsOnParentBackground());
  TOwned<TBitmap> target = CreateBmp32(80, 40);
  HDC dc = target->Canvas()->Handle();
  // Paints with the cache blackened first, answering whether the paint rendered it again.
  const auto rendersAgain = [&](bool partly) {
    FillRectSolid(data.CacheBitmap->Canvas()->Handle(), Rect(0, 0, 80, 40), clBlack);
    if (partly) IntersectClipRect(dc, 0, 0, 40, 40);
    SendMessageW(panel->Handle(), WM_ERASEBKGND, WPARAM(dc), 0);
    SelectClipRgn(dc, nullptr);
    return ReadPixel32(target.get(), 5, 20) & 0xFFFFFF;
  };
  SendMessageW(panel->Handle(), WM_ERASEBKGND, WPARAM(dc), 0);
  EXPECT_EQ(rendersAgain(false), 0u) << "whole: the cache is copied";
  EXPECT_EQ(rendersAgain(true), 0u) << "the first partial paint learns it";
  EXPECT_NE(rendersAgain(true), 0u) << "then every paint renders";
  EXPECT_NE(rendersAgain(true), 0u);
  EXPECT_NE(rendersAgain(false), 0u) << "the first whole paint still renders...";
  EXPECT_EQ(rendersAgain(false), 0u) << "...and learns it is whole again";
}

// Printed, a panel with a frame shows its cache as it is: the frame from its border, the client part
// inside the frame.
TEST_F(ContainerHandlers, FramedPanelPrintsItsCacheInPlace) {
  TPanel* panel = NewPanel();
  panel->SetBorderStyle(bsSingle);
  TsCommonData& data = *HandlePanel(panel, "BUTTON")->SkinData;
  RECT client{};
  GetClientRect(panel->Handle(), &client);
  ASSERT_LT(client.right, 80) << "the panel has a frame";
  const TPixels printed = Printed(panel->Handle());
  EXPECT_EQ(printed, PixelsOf(data.CacheBitmap.get(), 0, 0, 80, 40));
}

// A child dialog shows its section over the parent's background, around its child windows, which paint
// themselves; it has no frame of its own to paint.
TEST_F(ContainerHandlers, ChildDialogPaintsAroundItsChildren) {
  ShowWindow(form_->Handle(), SW_SHOWNA);  // children of a hidden window are never visible
  HWND dialog = Foreign(L"#32770", L"", WS_CHILD | DS_CONTROL, nullptr, 100, 60);
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 10, 30, 20, dialog, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  auto* handler = Handle<TskTransPanelWnd>(dialog, nullptr, "BUTTON");
  TOwned<TBitmap> target = CreateBmp32(100, 60);
  HDC dc = target->Canvas()->Handle();
  PatBlt(dc, 0, 0, 100, 60, WHITENESS);
  EXPECT_EQ(SendMessageW(dialog, WM_ERASEBKGND, WPARAM(dc), 0), 1);
  const TPixels erased = PixelsOf(target.get(), 0, 0, 100, 60);
  const TPixels face = PixelsOf(handler->SkinData->CacheBitmap.get(), 0, 0, 100, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool overChild = x >= 20 && x < 50 && y >= 10 && y < 30;
      ASSERT_EQ(erased[y * 100 + x], overChild ? kPrintedWhite : face[y * 100 + x]) << x << ", " << y;
    }
  EXPECT_NE(face, TPixels(face.size(), kPrintedWhite)) << "the face is painted";
  EXPECT_EQ(SendMessageW(dialog, WM_NCPAINT, 1, 0), 0);
}

// With the skin taken off, each window prints as a twin that was never skinned.
TEST_F(ContainerHandlers, NativeLookWithoutTheSkin) {
  struct Row {
    const char* name;
    const wchar_t* cls;
    DWORD style;
    std::function<void(HWND)> handle;
  };
  const Row rows[] = {
      {"size box", L"SCROLLBAR", SBS_SIZEBOX, [&](HWND w) { Handle<TskSizerWnd>(w, nullptr, "CHECKBOX"); }},
      {"up-down", UPDOWN_CLASSW, 0, [&](HWND w) { Handle<TskSpinWnd>(w, nullptr, "BUTTON"); }},
      {"tool bar", TOOLBARCLASSNAMEW, CCS_NORESIZE,
       [&](HWND w) { Handle<TskToolBarWnd>(w, nullptr, "BUTTON"); }},
      {"child dialog", L"#32770", DS_CONTROL,
       [&](HWND w) { Handle<TskTransPanelWnd>(w, nullptr, "BUTTON"); }},
  };
  ForEachRow(rows, [&](const Row& r) {
    manager_->SetActive(true);
    HWND skinned = Foreign(r.cls, L"", r.style, nullptr, 40, 30);
    HWND twin = Foreign(r.cls, L"", r.style, nullptr, 40, 30);
    r.handle(skinned);
    const TPixels native = Printed(twin);
    EXPECT_NE(Printed(skinned), native) << "skinned, the window looks its skin's";
    manager_->SetActive(false);
    EXPECT_EQ(Printed(skinned), native);
  });
}

}  // namespace
}  // namespace tk
