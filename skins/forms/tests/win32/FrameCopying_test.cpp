// The frame's copy from the provider's window image to the window: the four strips around the client area
// come from the image's same places, and the image is painted again first whenever it cannot be trusted
// (a changed background, a wrong size, a frame mask without an inactive look of its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "skins/core/SkinData.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/SkinProvider.h"
#include "tests/support/Table.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {
namespace {

using formtests::PatternAt;
using formtests::SkinnedForms;
using formtests::SwapRB;
using testsupport::ForEachRow;

using FrameCopying = formtests::ComposedForms;

TEST_P(FrameCopying, TheFrameStripsComeFromTheSamePlacesOfTheImage) {
  struct Row {
    const char* name;
    bool menu;
  };
  const Row rows[] = {{"without a menu line", false}, {"with a menu line", true}};
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({.menu = r.menu});
    PatternedCache();
    const int w = form_->Width(), h = form_->Height();
    TOwned<TBitmap> window = CreateBmp32(w, h);
    PatBlt(window->Canvas()->Handle(), 0, 0, w, h, WHITENESS);
    provider_->CopyCacheToWindow(window->Canvas()->Handle());
    const int title = provider_->TitleAreaHeight();
    const struct {
      const char* name;
      int x, y;
      bool copied;
    } spots[] = {
        {"title", w / 2, title / 2, true},
        {"menu line's last row", w / 3, title - 1, true},
        {"left strip", 1, h / 2, true},
        {"right strip", w - 2, h / 2, true},
        {"bottom strip", w / 2, h - 2, true},
        {"client area", w / 2, h / 2, false},
        {"client's top row", w / 2, title, false},
    };
    for (const auto& spot : spots) {
      SCOPED_TRACE(spot.name);
      const std::uint32_t painted = ReadPixel32(window.get(), spot.x, spot.y) & 0xFFFFFF;
      EXPECT_EQ(painted, spot.copied ? PatternAt(spot.x, spot.y) : 0xFFFFFFu);
    }
  });
}

// Painting the image again marks the controls for a repaint until the first full paint is done; that
// mark tells here whether CopyCacheToWindow painted the image again. A frame mask of one state has no
// inactive look to keep: its image is painted again on every copy.
TEST_P(FrameCopying, AnImageThatCannotBeTrustedIsPaintedAgainFirst) {
  struct Row {
    const char* name;
    const char* section;
    std::function<void(TsSkinProvider*)> spoil;
    int copies;
    bool repainted;
  };
  const auto nothing = [](TsSkinProvider*) {};
  const Row rows[] = {
      {"a fitting image of a two-state frame", "FORM", nothing, 2, false},
      {"a frame mask of one state", "SINGLEFORM", nothing, 2, true},
      {"a changed background", "FORM", [](TsSkinProvider* p) { p->SkinData()->BackgroundChanged = true; }, 1,
       true},
      {"a changed menu line", "FORM", [](TsSkinProvider* p) { p->MenuLineChanged = true; }, 1, true},
      {"an image of another size", "FORM",
       [](TsSkinProvider* p) { p->SkinData()->CacheBitmap->SetSize(10, 10); }, 1, true},
  };
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({});
    provider_->SkinData()->SetSkinSection(r.section);
    provider_->SkinData()->UpdateIndexes();
    ASSERT_NE(provider_->SkinData()->BorderMask(), nullptr);
    PatternedCache();
    r.spoil(provider_);
    for (int copy = 1; copy <= r.copies; ++copy) {
      SCOPED_TRACE(copy);
      provider_->FirstPaintDone = false;
      provider_->ControlsDirty = false;
      HDC dc = GetWindowDC(form_->Handle());
      provider_->CopyCacheToWindow(dc);
      ReleaseDC(form_->Handle(), dc);
      EXPECT_EQ(provider_->ControlsDirty, r.repainted);
    }
  });
}

// The client area shows the image's client part, or the form's colour where the skin paints it plain;
// a size grip sits in the lower right corner of the image, its frame width and a pixel in.
TEST_P(FrameCopying, TheClientAreaShowsTheImagesClientPartOrThePlainColour) {
  struct Row {
    const char* name;
    bool plain;
    bool grip;
  };
  const Row rows[] = {{"skinned", false, false}, {"plain", true, false}, {"with a size grip", false, true}};
  ForEachRow(rows, [&](const Row& r) {
    MakeForm({});
    provider_->SetGripMode(r.grip ? gmRightBottom : gmNone);
    PatternedCache();
    TsCommonData* data = provider_->SkinData();
    if (r.plain) data->StateFlags |= kStatePlainColor;
    RECT client{};
    GetClientRect(form_->Handle(), &client);
    TOwned<TBitmap> area = CreateBmp32(client.right, client.bottom);
    HDC dc = area->Canvas()->Handle();
    PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
    provider_->PaintClientArea(dc, /*notify=*/false);
    const int ox = provider_->ClientOffsetX(), oy = provider_->ClientOffsetY();
    const std::uint32_t plain = SwapRB(provider_->GetFormColor());
    for (const TPoint& p : {Point(0, 0), Point(client.right / 2, client.bottom / 2),
                            Point(client.right - 1, client.bottom - 1)}) {
      SCOPED_TRACE(std::to_string(p.X) + ", " + std::to_string(p.Y));
      const std::uint32_t painted = ReadPixel32(area.get(), p.X, p.Y) & 0xFFFFFF;
      EXPECT_EQ(painted, r.plain ? plain : PatternAt(p.X + ox, p.Y + oy));
    }
    EXPECT_FALSE(provider_->ControlsDirty);
    if (!r.grip) return;
    const TsMaskData* grip =
        provider_->Manager()->Model().MaskOrNil(provider_->Manager()->Model().ConstIndexes.GripImage);
    ASSERT_NE(grip, nullptr);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const TPoint at = provider_->GripPosition(*grip);
    EXPECT_EQ(at.X, form_->Width() - MaskStateWidth(*grip) - frame - 1);
    EXPECT_EQ(at.Y, form_->Height() - MaskStateHeight(*grip) - frame - 1);
    // The grip's glyph covers its middle; outside it the client part stands.
    TOwned<TBitmap> window = CreateBmp32(form_->Width(), form_->Height());
    PatBlt(window->Canvas()->Handle(), 0, 0, form_->Width(), form_->Height(), WHITENESS);
    provider_->PaintSizeGrip(window->Canvas()->Handle());
    const int gx = at.X + MaskStateWidth(*grip) / 2, gy = at.Y + MaskStateHeight(*grip) / 2;
    EXPECT_NE(ReadPixel32(window.get(), gx, gy) & 0xFFFFFF, 0xFFFFFFu) << "the grip is drawn";
    EXPECT_EQ(ReadPixel32(window.get(), at.X - 1, gy) & 0xFFFFFF, 0xFFFFFFu) << "and nothing left of it";
  });
}

// What the screen shows of `wnd`'s window, as painted so far, pixel by pixel (blue low, no alpha): the
// window's surface reaches the screen when the thread next looks at its queue.
std::vector<std::uint32_t> ScreenPixelsOf(HWND wnd) {
  MSG none{};
  PeekMessageW(&none, nullptr, WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE);
  RECT r{};
  GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  TOwned<TBitmap> shot = CreateBmp32(w, h);
  HDC screen = GetDC(nullptr);
  BitBlt(shot->Canvas()->Handle(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(ReadPixel32(shot.get(), x, y) & 0xFFFFFF);
  return pixels;
}

// The form at `width` x `height` where it stands, painted and everything queued done, as a drag of its
// corner leaves it.
void ResizeAndPaint(TForm* form, int width, int height) {
  form->SetBounds(form->Left(), form->Top(), width, height);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A drag that grows the form, shrinks it and grows it again within the memory its image took at the first
// step: the screen shows what an image made anew at the last size shows, menu line included.
TEST_P(FrameCopying, AFormDraggedLargerSmallerAndLargerShowsWhatAFreshImageShows) {
  MakeForm({.menu = true});
  ResizeAndPaint(form_.get(), 440, 380);
  TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
  const HBITMAP memory = cache->Handle();
  ResizeAndPaint(form_.get(), 400, 330);
  ResizeAndPaint(form_.get(), 444, 370);
  ASSERT_EQ(cache, provider_->SkinData()->CacheBitmap.get());
  EXPECT_EQ(cache->Handle(), memory) << "the drag kept the image's memory";
  EXPECT_EQ(cache->Width(), provider_->ImageWidth());
  const std::vector<std::uint32_t> dragged = ScreenPixelsOf(form_->Handle());

  cache->SetSize(0, 0);
  RedrawWindow(form_->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const std::vector<std::uint32_t> fresh = ScreenPixelsOf(form_->Handle());
  ASSERT_EQ(dragged.size(), fresh.size());
  const auto at = std::mismatch(dragged.begin(), dragged.end(), fresh.begin()).first - dragged.begin();
  EXPECT_EQ(at, std::ssize(dragged)) << "first difference at (" << at % form_->Width() << ", "
                                     << at / form_->Width() << ")";
}

INSTANTIATE_TEST_SUITE_P(Composition, FrameCopying, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
