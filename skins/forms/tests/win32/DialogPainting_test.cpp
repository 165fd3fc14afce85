// The skinned dialog's painting: its image, its region, its background under the children and the
// brush it answers for its background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "skins/core/SkinColors.h"
#include "skins/forms/tests/win32/GdiObjectCount.h"
#include "skins/forms/tests/win32/SkinnedDialogs.h"
#include "skins/forms/win32/BorderForm.h"
#include "toolkit/graphics/Canvas.h"
#include "tools/samples/PrintedPixels.h"

namespace tk {
namespace {

using dialogtests::Centre;
using dialogtests::kFirstChildId;
using dialogtests::PixelColor;
using dialogtests::SkinnedDialogs;
using dialogtests::TDialogChild;
using dialogtests::TDialogSpec;

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr TColor kMarker = TColor(0x123456);

class DialogPainting : public SkinnedDialogs {
 protected:
  TColor SectionColor(int section) {
    const TsGeneralData& data = manager_->Model().GeneralData()[size_t(section)];
    return TColor(handler_->DialogActive ? data.Props[1].Color : data.Props[0].Color);
  }
  // The columns of the title band's row `y` that differ from the title section's colour, between the
  // title's text rectangle ends.
  std::pair<int, int> MarkedColumns(TBitmap* cache, int y, int left, int right) {
    const TColor title = SectionColor(handler_->TitleSkinIndex);
    int first = -1, last = -1;
    for (int x = left; x < right; ++x)
      if (PixelColor(cache, x, y) != title) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
  bool RegionHolds(int x, int y) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool inside = GetWindowRgn(dialog_, region) != ERROR && PtInRegion(region, x, y);
    DeleteObject(region);
    return inside;
  }
};

TEST_P(DialogPainting, CaptionAlignsByReadingOrder) {
  struct Case {
    const char* name;
    DWORD exStyle;
    bool right;
  } const cases[] = {{"left to right", 0, false}, {"right to left", WS_EX_RTLREADING, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MakeDialog({kModal, c.exStyle, u"Caption"}));
    TBitmap* cache = Repainted();
    const int left = handler_->IconRect().Right + 2, right = handler_->CloseButton.Rect.Left - 6;
    const auto [first, last] = MarkedColumns(cache, handler_->TitleStripHeight() / 2, left, right);
    ASSERT_GE(first, 0) << "no caption drawn";
    const int middle = (left + right) / 2;
    if (c.right) {
      EXPECT_GT(first, middle);
    } else {
      EXPECT_LT(last, middle);
    }
  }
}

// A mirrored dialog (WS_EX_LAYOUTRTL) shows its caption on the screen beside its icon at the right, and
// reading forwards: cut to what differs from the title's face, the same picture as a left-to-right
// dialog's caption, not that picture turned over.
TEST_P(DialogPainting, MirroredCaptionReadsForwards) {
  struct TShown {
    int width = 0, height = 0, left = 0;
    std::vector<std::uint32_t> pixels;  // the caption cut to its extent, row by row
  };
  const auto shownCaption = [&](DWORD exStyle) {
    EXPECT_TRUE(MakeDialog({kModal, exStyle, u"Wave of Text"}));
    RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RECT window{};
    GetWindowRect(dialog_, &window);
    const int w = window.right - window.left, h = handler_->TitleStripHeight();
    const bool mirrored = exStyle & WS_EX_LAYOUTRTL;
    // The half the caption starts in, inside the frame, away from the buttons at the other end.
    const int left = mirrored ? w / 2 : 6, right = mirrored ? w - 6 : w / 2;
    const skintests::TPixels screen =
        skintests::ScreenArea(TRect{window.left, window.top, window.left + w, window.top + h});
    const std::uint32_t face = screen[size_t(h / 2 * w + (mirrored ? left + 1 : right - 2))];
    TRect extent{right, h, left, 0};
    for (int y = 0; y < h; ++y)
      for (int x = left; x < right; ++x)
        if (screen[size_t(y * w + x)] != face)
          extent = TRect{std::min<int>(extent.Left, x), std::min<int>(extent.Top, y),
                         std::max<int>(extent.Right, x + 1), std::max<int>(extent.Bottom, y + 1)};
    TShown shown{RectWidth(extent), RectHeight(extent), extent.Left - left, {}};
    for (int y = extent.Top; y < extent.Bottom; ++y)
      for (int x = extent.Left; x < extent.Right; ++x) shown.pixels.push_back(screen[size_t(y * w + x)]);
    return shown;
  };
  const TShown forwards = shownCaption(0);
  const TShown mirrored = shownCaption(WS_EX_LAYOUTRTL);
  ASSERT_GT(forwards.width, 20) << "a caption shown";
  ASSERT_EQ(mirrored.width, forwards.width);
  ASSERT_EQ(mirrored.height, forwards.height);
  // The plate's edges may fall a pixel apart; the letters count.
  int apart = 0, apartTurned = 0;
  for (int y = 0; y < forwards.height; ++y)
    for (int x = 0; x < forwards.width; ++x) {
      const std::uint32_t mine = mirrored.pixels[size_t(y * forwards.width + x)];
      apart += mine != forwards.pixels[size_t(y * forwards.width + x)];
      apartTurned += mine != forwards.pixels[size_t(y * forwards.width + forwards.width - 1 - x)];
    }
  EXPECT_LT(apart * 20, int(forwards.pixels.size())) << "the caption reads forwards";
  EXPECT_LT(apart * 3, apartTurned) << "not turned over";
  EXPECT_LT(forwards.left, 8) << "at the start";
  EXPECT_GT(mirrored.left, forwards.left + 40) << "at the start, on the right";
}

// The title band, its plate and text and the face are painted in one state, the one the face is painted
// in: the active dialog's or the inactive one's, never a mix of the two.
TEST_P(DialogPainting, TitleAndFaceArePaintedInOneState) {
  struct Case {
    const char* name;
    bool active;
  } const cases[] = {{"active", true}, {"inactive", false}};
  const TsSkinModel& model = manager_->Model();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MakeDialog({kModal, 0, u"Caption"}));
    handler_->DialogActive = c.active;
    TBitmap* cache = Repainted();
    const int state = handler_->FaceState(), other = 1 - state;
    const TsGeneralData& title = model.GeneralData()[size_t(handler_->TitleSkinIndex)];
    const TsGeneralData& face = model.GeneralData()[size_t(handler_->SkinData->SectionIndex)];
    ASSERT_NE(title.Props[state].Color, title.Props[other].Color) << "the skin gives the title one colour";
    int ofState = 0, ofOther = 0;
    for (int y = 0; y < handler_->TitleStripHeight(); ++y)
      for (int x = 0; x < cache->Width(); ++x) {
        ofState += PixelColor(cache, x, y) == TColor(title.Props[state].Color);
        ofOther += PixelColor(cache, x, y) == TColor(title.Props[other].Color);
      }
    EXPECT_GT(ofState, cache->Width()) << "the title band in the face's state";
    EXPECT_EQ(ofOther, 0) << "pixels of the title band in the other state";
    const TPoint middle{handler_->ClientOffsetX() + 20, handler_->ClientOffsetY() + 20};
    EXPECT_EQ(PixelColor(cache, middle.X, middle.Y), TColor(face.Props[state].Color));
  }
}

TEST_P(DialogPainting, IconicDialogPaintsOnlyItsTitleStrip) {
  ASSERT_TRUE(MakeDialog({kModal | WS_MINIMIZEBOX}));
  ShowWindow(dialog_, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(dialog_));
  TBitmap* cache = Repainted();
  cache->Canvas()->Brush()->SetColor(kMarker);
  cache->Canvas()->FillRect(TRect{0, 0, cache->Width(), cache->Height()});
  cache = Repainted();
  const int titleBottom = handler_->StdFrameWidth(false) + handler_->CaptionHeight(true);
  const int x = cache->Width() / 2;
  EXPECT_NE(PixelColor(cache, x, titleBottom - 2), kMarker);
  for (int y = titleBottom + 1; y < cache->Height(); ++y) EXPECT_EQ(PixelColor(cache, x, y), kMarker) << y;
}

TEST_P(DialogPainting, RegionCutsCornersOrLeavesFrameToBorderWindow) {
  ASSERT_TRUE(MakeDialog({kModal}));
  handler_->RegionDirty = true;
  SendMessageW(dialog_, WM_NCPAINT, 1, 0);
  RECT r{};
  GetWindowRect(dialog_, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The form's border item cuts its corners (the dialog's section borrows it).
  EXPECT_FALSE(RegionHolds(0, 0));
  EXPECT_TRUE(RegionHolds(w / 2, 1));
  EXPECT_TRUE(RegionHolds(w / 2, h / 2));

  manager_->SetExtendedBorders(true);
  if (!manager_->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
  SendSkinCommand(dialog_, CmdSetNewSkin, LPARAM(manager_.get()));
  ASSERT_NE(handler_->BorderWindow, nullptr);
  handler_->ApplyRegion(false);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dialog_, region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  DeleteObject(region);
  const int f = GetSystemMetrics(SM_CXDLGFRAME);
  EXPECT_EQ(box.left, f);
  EXPECT_EQ(box.top, f + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(box.right, w - f);
  EXPECT_EQ(box.bottom, h - f);
}

TEST_P(DialogPainting, BorderWindowShowsTheImageAroundTheDialogAndAnswersItsTitle) {
  manager_->SetExtendedBorders(true);
  if (!manager_->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
  ASSERT_TRUE(MakeDialog({kModal}));
  TskBorderForm* border = handler_->BorderWindow.get();
  ASSERT_NE(border, nullptr);
  ASSERT_NE(border->BorderWnd, nullptr);
  const HWND borderWnd = border->BorderWnd->Handle();
  EXPECT_TRUE(IsWindowVisible(borderWnd));
  EXPECT_EQ(GetWindow(borderWnd, GW_OWNER), dialog_);
  RECT b{}, d{};
  GetWindowRect(borderWnd, &b);
  GetWindowRect(dialog_, &d);
  TBitmap* cache = handler_->SkinData->CacheBitmap.get();
  EXPECT_EQ(b.right - b.left, cache->Width());
  EXPECT_EQ(b.bottom - b.top, cache->Height());
  const TPoint offset = border->OwnerOffset();
  EXPECT_EQ(d.left - b.left, offset.X);
  EXPECT_EQ(d.top - b.top, offset.Y);
  // The image is wider than the dialog by the shadow and the skin's border on both sides.
  const TRect shadow = manager_->ShadowMargins;
  EXPECT_EQ(cache->Width(), d.right - d.left + shadow.Left + shadow.Right + 2 * handler_->ExtraBorderWidth());

  auto hitAt = [&](TPoint p) {
    TMessage hit{WM_NCHITTEST, 0, MAKELPARAM(b.left + p.X, b.top + p.Y), 0};
    return border->HitTest(hit);
  };
  EXPECT_EQ(hitAt(Centre(handler_->CloseButton.Rect)), HTCLOSE);
  EXPECT_EQ(hitAt({handler_->CloseButton.Rect.Left - 30, Centre(handler_->CloseButton.Rect).Y}), HTCAPTION);
  EXPECT_EQ(hitAt(Centre(handler_->IconRect())), HTSYSMENU);

  // A click on the border window's close button reaches the dialog, which hit-tests it through the
  // border window and in the image's coordinates.
  const TPoint close = Centre(handler_->CloseButton.Rect);
  const LPARAM onClose = MAKELPARAM(b.left + close.X, b.top + close.Y);
  SendMessageW(dialog_, WM_NCLBUTTONDOWN, WPARAM(-1), onClose);
  EXPECT_EQ(handler_->CloseButton.State, 2);
  SendMessageW(dialog_, WM_NCLBUTTONUP, WPARAM(-1), onClose);
  EXPECT_EQ(dialogtests::RecordedCommands(), std::vector<WPARAM>{SC_CLOSE});
}

TEST_P(DialogPainting, ClientOffsetIsWhereTheClientLiesInTheImage) {
  for (bool border : {false, true}) {
    SCOPED_TRACE(border ? "border window" : "no border window");
    manager_->SetExtendedBorders(border);
    if (border && !manager_->ExtendedBorders()) GTEST_SKIP() << "no layered windows";
    ASSERT_TRUE(MakeDialog({kModal | WS_THICKFRAME}));
    ASSERT_EQ(handler_->BorderWindow != nullptr, border);
    RECT image{};
    GetWindowRect(border ? handler_->BorderWindow->BorderWnd->Handle() : dialog_, &image);
    POINT client{0, 0};
    ClientToScreen(dialog_, &client);
    const LRESULT offset = SendSkinCommand(dialog_, CmdGetClientOffset, 0);
    EXPECT_EQ(LOWORD(offset), client.x - image.left);
    EXPECT_EQ(HIWORD(offset), client.y - image.top);
  }
}

// The face goes under the children left to the system (here no handler serves them), which may paint only
// part of their rectangle, and over group boxes; the children a handler serves are clipped out of it.
TEST_P(DialogPainting, BackgroundPaintsUnderChildrenLeftToTheSystem) {
  TDialogSpec spec{kModal};
  spec.Children = {TDialogChild{L"Button", BS_GROUPBOX | WS_VISIBLE, 0, 10, 10, 80, 60},
                   TDialogChild{L"Button", BS_PUSHBUTTON | WS_VISIBLE, 0, 110, 20, 50, 14}};
  ASSERT_TRUE(MakeDialog(spec));
  HWND group = GetDlgItem(dialog_, 100), button = GetDlgItem(dialog_, 101);
  ASSERT_TRUE(group && button);
  RECT client{};
  GetClientRect(dialog_, &client);
  TOwned<TBitmap> canvas = CreateBmp32(client.right, client.bottom);
  canvas->Canvas()->Brush()->SetColor(kMarker);
  canvas->Canvas()->FillRect(TRect{0, 0, client.right, client.bottom});
  handler_->SkinData->BackgroundChanged = true;
  SendMessageW(dialog_, WM_ERASEBKGND, WPARAM(canvas->Canvas()->Handle()), 0);
  GdiFlush();
  auto centreOf = [&](HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
    return Centre(TRect{r.left, r.top, r.right, r.bottom});
  };
  const TPoint inGroup = centreOf(group), inButton = centreOf(button);
  const TColor dialogColor = SectionColor(handler_->SkinData->SectionIndex);
  EXPECT_EQ(PixelColor(canvas.get(), inGroup.X, inGroup.Y), dialogColor);
  EXPECT_EQ(PixelColor(canvas.get(), inButton.X, inButton.Y), dialogColor);
}

TEST_P(DialogPainting, BackgroundBrushIsOnePerHandlerAndGoesWithIt) {
  ASSERT_TRUE(MakeDialog({kModal}));
  const auto first = HBRUSH(SendMessageW(dialog_, WM_CTLCOLORDLG, 0, 0));
  const auto second = HBRUSH(SendMessageW(dialog_, WM_CTLCOLORDLG, 0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  LOGBRUSH brush{};
  ASSERT_EQ(GetObjectW(first, sizeof brush, &brush), int(sizeof brush));
  EXPECT_EQ(TColor(brush.lbColor), manager_->Model().GetGlobalColor());

  // A new skin colour replaces the brush; the old one is deleted.
  TsGeneralData& global = manager_->Model().Section(manager_->Model().ConstIndexes.GlobalInfo);
  global.Color = 0x00204080;
  const auto recoloured = HBRUSH(SendMessageW(dialog_, WM_CTLCOLORDLG, 0, 0));
  EXPECT_EQ(GetObjectType(first), 0u);
  ASSERT_EQ(GetObjectW(recoloured, sizeof brush, &brush), int(sizeof brush));
  EXPECT_EQ(brush.lbColor, COLORREF(0x00204080));

  CloseDialog();
  EXPECT_EQ(GetObjectType(recoloured), 0u);
}

// A child the system paints (here a static no handler serves) asks the dialog what to paint its background
// with: it stands on the face the dialog paints, and both questions of that kind get one brush, which goes
// with the handler.
TEST_P(DialogPainting, ChildrenTheSystemPaintsStandOnTheFace) {
  TDialogSpec spec{kModal};
  spec.Children = {TDialogChild{L"Static", SS_LEFT | WS_VISIBLE, 0, 10, 10, 80, 20}};
  ASSERT_TRUE(MakeDialog(spec));
  HWND text = GetDlgItem(dialog_, kFirstChildId);
  ASSERT_TRUE(text);
  RECT r{};
  GetWindowRect(text, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const TColor face = SectionColor(handler_->SkinData->SectionIndex);
  EXPECT_EQ(skintests::Printed(text)[size_t(h / 2 * w + w / 2)], SwapRB(Cardinal(ColorToRGB(face))));

  HDC dc = GetDC(text);
  const auto forStatic = HBRUSH(SendMessageW(dialog_, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(text)));
  const auto forButton = HBRUSH(SendMessageW(dialog_, WM_CTLCOLORBTN, WPARAM(dc), LPARAM(text)));
  ReleaseDC(text, dc);
  EXPECT_EQ(forStatic, forButton);
  LOGBRUSH brush{};
  ASSERT_EQ(GetObjectW(forStatic, sizeof brush, &brush), int(sizeof brush));
  EXPECT_EQ(brush.lbColor, COLORREF(ColorToRGB(face)));
  CloseDialog();
  EXPECT_EQ(GetObjectType(forStatic), 0u);
}

TEST_P(DialogPainting, TitleIconIsCopiedOncePerIcon) {
  ASSERT_TRUE(MakeDialog({kModal}));
  // An icon of the test's own, so that its copy is a new object.
  TOwned<TBitmap> colour = CreateBmp32(16, 16);
  colour->Canvas()->Brush()->SetColor(kMarker);
  colour->Canvas()->FillRect(TRect{0, 0, 16, 16});
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, colour->Handle()};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  SendMessageW(dialog_, WM_SETICON, ICON_SMALL, LPARAM(icon));
  handler_->InitFrame();
  ASSERT_EQ(handler_->DialogIcon, icon);
  ASSERT_TRUE(handler_->IconBitmap);
  Repainted();
  const DWORD objects = formtests::GdiObjectCount();
  for (int i = 0; i < 5; ++i) Repainted();
  EXPECT_EQ(formtests::GdiObjectCount(), objects);
  CloseDialog();
  DestroyIcon(icon);
  DeleteObject(mask);
}

INSTANTIATE_TEST_SUITE_P(Composition, DialogPainting, testing::Bool(), dialogtests::CompositionName);

}  // namespace
}  // namespace tk
