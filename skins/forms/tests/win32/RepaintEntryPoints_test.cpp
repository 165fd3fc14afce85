// The ways other code gets a skinned form's picture onto the screen outside its own WM_NCPAINT: a frame
// repaint on request, the MDI parent's frame refreshed for its children, the client area on WM_PAINT and
// WM_ERASEBKGND, and the caption window over the title. Each copies the window image where it belongs, and
// holds back while the form cannot show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/SkinProvider.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using formtests::PatternAt;
using formtests::SkinnedForms;
using testsupport::ForEachRow;

// The pixel at (x, y) of what `dc` shows, read through a copy into a DIB.
std::uint32_t PixelOfDC(HDC dc, int x, int y) {
  TOwned<TBitmap> copy = CreateBmp32(1, 1);
  BitBlt(copy->Canvas()->Handle(), 0, 0, 1, 1, dc, x, y, SRCCOPY);
  GdiFlush();
  return ReadPixel32(copy.get(), 0, 0) & 0xFFFFFF;
}

class RepaintEntryPoints : public SkinnedForms, public formtests::CompositionOnAndOff {
 protected:
  void PatternTheImage() {
    Application->ProcessMessages();
    PatternedCache();
  }
  bool ImageStillPatterned() {
    TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
    const int x = cache->Width() / 2, y = provider_->TitleVCenter;
    return (ReadPixel32(cache, x, y) & 0xFFFFFF) == PatternAt(x, y);
  }
  // Fills the window (whole, or its client area) black on the screen.
  void Blacken(bool client) {
    HWND wnd = form_->Handle();
    HDC dc = client ? GetDC(wnd) : GetWindowDC(wnd);
    PatBlt(dc, 0, 0, 4000, 4000, BLACKNESS);
    ReleaseDC(wnd, dc);
  }
  std::uint32_t OnScreen(bool client, int x, int y) {
    HWND wnd = form_->Handle();
    HDC dc = client ? GetDC(wnd) : GetWindowDC(wnd);
    ScopeGuard release([&] { ReleaseDC(wnd, dc); });
    return PixelOfDC(dc, x, y);
  }
  std::uint32_t ImageAt(int x, int y) {
    return ReadPixel32(provider_->SkinData()->CacheBitmap.get(), x, y) & 0xFFFFFF;
  }
  TRect ClientRect() {
    RECT r{};
    GetClientRect(form_->Handle(), &r);
    return TRect{r.left, r.top, r.right, r.bottom};
  }
};

TEST_P(RepaintEntryPoints, ANonClientRepaintShowsAFreshImageOnlyOnAFormThatCanShowIt) {
  struct Row {
    const char* name;
    std::function<void(TsSkinProvider*, TForm*)> setUp;
    bool repainted;
  };
  const auto nothing = [](TsSkinProvider*, TForm*) {};
  const Row rows[] = {
      {"a shown form", nothing, true},
      {"a hidden form", [](TsSkinProvider*, TForm* f) { ShowWindow(f->Handle(), SW_HIDE); }, false},
      {"during a show animation", [](TsSkinProvider* p, TForm*) { p->ShowAnimRunning = true; }, false},
  };
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({});
    r.setUp(provider_, form_.get());
    ScopeGuard reset([&] { provider_->ShowAnimRunning = false; });
    PatternTheImage();
    Blacken(false);
    provider_->RepaintNonClient();
    EXPECT_EQ(ImageStillPatterned(), !r.repainted) << "the image was painted again";
    if (!r.repainted) {
      EXPECT_FALSE(provider_->SkinData()->BackgroundChanged);
      return;
    }
    const int x = provider_->ImageWidth() / 2, y = provider_->TitleVCenter;
    EXPECT_EQ(OnScreen(false, x, y), ImageAt(x, y)) << "the title on the screen is the fresh image's";
    EXPECT_EQ(OnScreen(false, 1, form_->Height() / 2), ImageAt(1, form_->Height() / 2)) << "left frame";
  });
}

TEST_P(RepaintEntryPoints, AChildsRefreshRebuildsTheMdiParentsFrameAndMenuLine) {
  struct Row {
    const char* name;
    bool drawNonClient;
  };
  const Row rows[] = {{"a skinned parent frame", true}, {"a parent frame left to the system", false}};
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({.menu = true});
    TsSkinProvider* parent = provider_;
    ScopeGuard unlink([] { MdiParentProvider = nullptr; });
    MdiParentProvider = parent;
    if (!r.drawNonClient) parent->SetDrawNonClientArea(false);
    TOwned<TForm> child = Own(Create<TForm>(nullptr, CreateNew));
    child->SetFormStyle(fsMDIChild);
    auto* childProvider = Create<TsSkinProvider>(child.get());
    Application->ProcessMessages();
    parent->SkinData()->BackgroundChanged = false;
    parent->MenuLineChanged = false;
    parent->MenuLineCount = 1;
    childProvider->RefreshMdiParentFrame(false);
    EXPECT_EQ(parent->SkinData()->BackgroundChanged, r.drawNonClient);
    EXPECT_EQ(parent->MenuLineChanged, r.drawNonClient);
    EXPECT_EQ(parent->MenuLineCount, r.drawNonClient ? -1 : 1);
    // The parent's frame is invalidated either way: its next WM_NCPAINT shows the rebuilt image.
    parent->SkinData()->BackgroundChanged = false;
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW);
    if (r.drawNonClient) {
      EXPECT_EQ(parent->MenuLineCount, 1) << "the menu line was counted again";
    }
    child.reset();
  });
}

// WM_PAINT copies the image's client part into the DC it carries, or the one BeginPaint gives; an
// animation paints the window itself, so that while one runs, only a DC handed over is painted and the
// update region stays for the animation's end.
TEST_P(RepaintEntryPoints, WMPaintCopiesTheClientImageUnlessAnAnimationOwnsTheWindow) {
  struct Row {
    const char* name;
    bool animBusy, animating, dcGiven;
    bool painted, validated;
  };
  const Row rows[] = {
      {"a DC handed over", false, false, true, true, true},
      {"the paint's own DC", false, false, false, true, true},
      {"a busy form animation", true, false, true, false, true},
      {"an animation without a DC", false, true, false, false, true},
      {"an animation with a DC", false, true, true, true, false},
  };
  MakeForm({});
  ForEachRow(rows, [&](const Row& r) {
    PatternTheImage();
    const TRect client = ClientRect();
    const int ox = provider_->ClientOffsetX(), oy = provider_->ClientOffsetY();
    const TPoint spot{client.Right / 2, client.Bottom / 3};
    TOwned<TBitmap> given = CreateBmp32(client.Right, client.Bottom);
    PatBlt(given->Canvas()->Handle(), 0, 0, client.Right, client.Bottom, BLACKNESS);
    Blacken(true);
    InvalidateRect(form_->Handle(), nullptr, FALSE);
    provider_->AnimBusy = r.animBusy;
    SetAnimationRunning(r.animating);
    ScopeGuard reset([&] {
      provider_->AnimBusy = false;
      SetAnimationRunning(false);
      ValidateRect(form_->Handle(), nullptr);
    });
    TMessage paint{WM_PAINT, r.dcGiven ? WPARAM(given->Canvas()->Handle()) : 0, 0, 0};
    provider_->PaintClient(paint);
    const std::uint32_t expected = PatternAt(spot.X + ox, spot.Y + oy);
    const std::uint32_t shown = r.dcGiven ? (GdiFlush(), ReadPixel32(given.get(), spot.X, spot.Y) & 0xFFFFFF)
                                          : OnScreen(true, spot.X, spot.Y);
    EXPECT_EQ(shown == expected, r.painted);
    if (!r.painted) {
      EXPECT_EQ(shown, 0u);
    }
    EXPECT_EQ(GetUpdateRect(form_->Handle(), nullptr, FALSE) == FALSE, r.validated);
  });
}

// WM_ERASEBKGND paints into the DC only while the form is being printed into it; the system's paint DC is
// clipped to the update region, so the background goes through a DC of the whole client area.
TEST_P(RepaintEntryPoints, EraseBackgroundPaintsThePrintTargetOrTheWholeClientArea) {
  struct Row {
    const char* name;
    bool printTarget, emptyClip, composition;
    bool intoGiven;
  };
  const Row rows[] = {
      {"the print target", true, false, false, true},
      {"another DC", false, false, false, false},
      {"the print target clipped away under composition", true, true, true, false},
      {"the print target clipped away without composition", true, true, false, true},
  };
  MakeForm({});
  ForEachRow(rows, [&](const Row& r) {
    PatternTheImage();
    const TRect client = ClientRect();
    const int ox = provider_->ClientOffsetX(), oy = provider_->ClientOffsetY();
    const TPoint spot{client.Right / 3, client.Bottom / 2};
    TOwned<TBitmap> given = CreateBmp32(client.Right, client.Bottom);
    HDC dc = given->Canvas()->Handle();
    PatBlt(dc, 0, 0, client.Right, client.Bottom, BLACKNESS);
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    if (r.emptyClip) SelectClipRgn(dc, none);
    DeleteObject(none);
    Blacken(true);
    TsCommonData* data = provider_->SkinData();
    data->PrintTarget = r.printTarget ? dc : nullptr;
    provider_->CompositionOn = r.composition;
    ScopeGuard reset([&] {
      data->PrintTarget = nullptr;
      provider_->CompositionOn = false;
    });
    provider_->EraseClientBackground(dc);
    SelectClipRgn(dc, nullptr);
    GdiFlush();
    const std::uint32_t expected = PatternAt(spot.X + ox, spot.Y + oy);
    const std::uint32_t inGiven = ReadPixel32(given.get(), spot.X, spot.Y) & 0xFFFFFF;
    if (r.emptyClip) {
      EXPECT_EQ(inGiven, 0u) << "nothing shows through an empty clip";
    } else {
      EXPECT_EQ(inGiven, r.intoGiven ? expected : 0u);
    }
    EXPECT_EQ(OnScreen(true, spot.X, spot.Y), r.intoGiven ? 0u : expected);
  });
}

TEST_P(RepaintEntryPoints, TheCaptionWindowShowsTheImagesTitle) {
  MakeForm({});
  PatternTheImage();
  provider_->ShowCaptionWindow();
  ASSERT_NE(provider_->CaptionWindow, nullptr);
  ScopeGuard free([&] { provider_->FreeCaptionWindow(); });
  HWND wnd = provider_->CaptionWindow->Handle();
  RECT r{};
  GetClientRect(wnd, &r);
  EXPECT_EQ(r.bottom, provider_->TitleAreaHeight());
  const std::vector<TPoint> spots = {{r.right / 2, r.bottom / 2}, {2, 2}, {r.right - 3, r.bottom - 1}};
  const auto shown = [&](TPoint p) {
    HDC dc = GetDC(wnd);
    ScopeGuard release([&] { ReleaseDC(wnd, dc); });
    return PixelOfDC(dc, p.X, p.Y);
  };
  // Painted when the window asks for it, and again on request.
  for (const bool onRequest : {false, true}) {
    SCOPED_TRACE(onRequest ? "on request" : "on WM_PAINT");
    HDC dc = GetDC(wnd);
    PatBlt(dc, 0, 0, r.right, r.bottom, BLACKNESS);
    ReleaseDC(wnd, dc);
    if (onRequest)
      provider_->PaintCaptionWindow();
    else
      RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    for (const TPoint& p : spots) EXPECT_EQ(shown(p), PatternAt(p.X, p.Y)) << p.X << ", " << p.Y;
  }
}

// Passing over the menu line repaints one entry at a time: its place gets the line's clean background
// back and the entry, and the screen changes nowhere else.
TEST_P(RepaintEntryPoints, AMenuLineEntryRepaintsOnlyItsOwnPlace) {
  struct Row {
    const char* name;
    bool formsOwn;
  };
  const Row rows[] = {{"an entry of the form's menu", true}, {"an item of another menu", false}};
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({.menu = true});
    Application->ProcessMessages();
    provider_->SkinData()->BackgroundChanged = true;
    provider_->PaintFormCache();
    HWND wnd = form_->Handle();
    RECT window{}, entry{};
    GetWindowRect(wnd, &window);
    ASSERT_TRUE(GetMenuItemRect(wnd, GetMenu(wnd), 1, &entry));
    const TRect place{entry.left - window.left, entry.top - window.top, entry.right - window.left,
                      entry.bottom - window.top};
    TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
    const TPoint corner{place.Left + 1, place.Top + 1};
    const std::uint32_t clean = ImageAt(corner.X, corner.Y);
    FillRectSolid(cache->Canvas()->Handle(), place, clFuchsia);
    TOwned<TMainMenu> other = Own(Create<TMainMenu>(nullptr));
    other->Items()->Add(Create<TMenuItem>(other.get()));
    TMenuItem* item =
        r.formsOwn ? static_cast<TMainMenu*>(form_->Menu())->Items()->Items(1) : other->Items()->Items(0);
    Blacken(false);
    provider_->RepaintMenuLineItem(item, place, 1);
    EXPECT_EQ(ImageAt(corner.X, corner.Y), r.formsOwn ? clean : 0xFF00FFu) << "the line's background";
    const int w = window.right - window.left, h = window.bottom - window.top;
    TOwned<TBitmap> screen = CreateBmp32(w, h);
    HDC dc = GetWindowDC(wnd);
    BitBlt(screen->Canvas()->Handle(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    ReleaseDC(wnd, dc);
    GdiFlush();
    // The corners the window's region cuts away show what lies behind the window.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool cut = GetWindowRgn(wnd, region) != ERROR;
    ScopeGuard freeRegion([&] { DeleteObject(region); });
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (cut && !PtInRegion(region, x, y)) continue;
        const std::uint32_t p = ReadPixel32(screen.get(), x, y) & 0xFFFFFF;
        if (PtInRect(place, TPoint{x, y}))
          inside += p == ImageAt(x, y);
        else
          outside += p != 0;
      }
    EXPECT_EQ(outside, 0) << "pixels outside the entry changed";
    EXPECT_EQ(inside, r.formsOwn ? RectWidth(place) * RectHeight(place) : 0);
  });
}

INSTANTIATE_TEST_SUITE_P(Composition, RepaintEntryPoints, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
