// The glow windows and the list that numbers them.
#include "skins/core/win32/GlowEffects.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/LibraryWindowTag.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/Application.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

constexpr LONG kGlowExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;

// A glow's number is its slot plus the number of the list's first slot. Numbers are never given twice:
// a skin link may still hold the number of a glow freed with all the others, and must not hide a later
// glow by it. Emptying the list once no glow is shown keeps it from growing for as long as the mouse
// moves.
TskGlowEffects glows;
int firstNumber = 0;

TskGlowEffect* Slot(int glowId) {
  if (glowId < firstNumber) return nullptr;
  const size_t slot = static_cast<size_t>(glowId - firstNumber);
  return slot < glows.size() ? glows[slot].get() : nullptr;
}

void EmptyList() {
  const size_t used = glows.size();
  glows.clear();
  firstNumber = used < static_cast<size_t>(INT_MAX - firstNumber) ? firstNumber + static_cast<int>(used) : 0;
}

void EmptyListWhenNoneShown() {
  for (const auto& glow : glows)
    if (glow) return;
  EmptyList();
}

// The part of a glow image that a partly hidden control shows, in the image's coordinates.
TRect VisibleGlowPart(int width, int height, const TsSkinModel& model, int mask, int margin,
                      const TRect& controlRect, const TRect& visibleRect) {
  const int left = int(model.GetMaskWidthLeft(mask)), top = int(model.GetMaskWidthTop(mask));
  const int right = int(model.GetMaskWidthRight(mask)), bottom = int(model.GetMaskWidthBottom(mask));
  const int cw = int(RectWidth(controlRect)), ch = int(RectHeight(controlRect));
  // The visible part in the control's coordinates.
  TRect v = visibleRect;
  OffsetRect(v, -controlRect.Left, -controlRect.Top);
  if (v.Left == 0 && v.Top == 0 && v.Right == cw && v.Bottom == ch) return {0, 0, width, height};
  const int x0 = v.Left != 0 ? left + v.Left - margin : 0;
  const int y0 = v.Top != 0 ? top + v.Top - margin : 0;
  const int vw = int(RectWidth(v)), vh = int(RectHeight(v));
  const int cutRight = v.Right == cw ? 0 : x0 != 0 ? width - x0 - vw : cw + right - vw - margin;
  const int cutBottom = v.Bottom == ch ? 0 : y0 != 0 ? height - y0 - vh : ch + bottom - vh - margin;
  return {x0, y0, width - cutRight, height - cutBottom};
}

// Where the glow window goes in the Z order: just above `controlWnd`, or among the topmost windows above
// a topmost one.
HWND GlowInsertAfter(HWND controlWnd) {
  if (GetWindowLongPtrW(controlWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) return HWND_TOPMOST;
  const HWND above = GetWindow(controlWnd, GW_HWNDPREV);
  // With none above, after controlWnd itself would hide the glow behind the window it surrounds.
  return above ? above : HWND_TOP;
}

}  // namespace

TskGlowEffect::TskGlowEffect(TsSkinManager* manager) : Manager(manager ? manager : DefaultManager) {}

TskGlowEffect::~TskGlowEffect() { FreeWindow(MustFreeAtOnce()); }

bool TskGlowEffect::MustFreeAtOnce() const {
  return (Manager && Manager->ComponentState().Contains(csDestroying)) ||
         (Application && Application->Terminated());
}

void TskGlowEffect::FreeWindow(bool atOnce) {
  if (!GlowWindow) return;
  TOwned<TForm> window = std::move(GlowWindow);
  // The window may outlive this object until its release message comes: it must not call back here.
  window->WindowProc = SavedWndProc;
  if (atOnce) {
    // A handler freed by the dialog hook's sweep may be what freed the glow: no sweep inside this one.
    const bool saved = std::exchange(DestroyingGlowWindows, true);
    ScopeGuard restore([saved] { DestroyingGlowWindows = saved; });
    window.reset();
  } else {
    // Release frees the window itself once its queued messages are handled.
    window.release()->Release();
  }
}

void TskGlowEffect::GlowWndProc(TMessage& message) {
  if (message.Msg == WM_NCHITTEST) {
    message.Result = HTTRANSPARENT;
    return;
  }
  SavedWndProc(message);
}

void TskGlowEffect::PrepareGlowBitmap(int width, int height) {
  GlowBitmap = CreateBmp32(width, height);
  for (int y = 0; y < height; ++y) std::memset(GlowBitmap->ScanLine(y), 0, size_t(width) * 4);
  if (Manager && Manager->Model().IsValidMaskIndex(MaskIndex))
    DrawSkinMask(GlowBitmap.get(), TRect{0, 0, width, height}, EmptyBackgroundCache,
                 Manager->Model().Mask(MaskIndex), 0, false);
}

void TskGlowEffect::Show(const TRect& controlRect, const TRect& visibleRect, HWND controlWnd) {
  if (GlowWindow || !Manager) return;
  const TsSkinModel& model = Manager->Model();
  const int left = int(model.GetMaskWidthLeft(MaskIndex)), top = int(model.GetMaskWidthTop(MaskIndex));
  const int width = int(RectWidth(controlRect)) + left + int(model.GetMaskWidthRight(MaskIndex)) - 2 * Margin;
  const int height =
      int(RectHeight(controlRect)) + top + int(model.GetMaskWidthBottom(MaskIndex)) - 2 * Margin;
  const TRect part = VisibleGlowPart(width, height, model, MaskIndex, Margin, controlRect, visibleRect);
  const int shownWidth = int(RectWidth(part)), shownHeight = int(RectHeight(part));
  if (width <= 0 || height <= 0 || shownWidth <= 0 || shownHeight <= 0) return;
  GlowBlend.SourceConstantAlpha = 255;
  PrepareGlowBitmap(width, height);
  ScopeGuard bitmapGone([&] { GlowBitmap.reset(); });
  if (part.Left != 0 || part.Top != 0) {
    TOwned<TBitmap> cropped = CreateBmp32(shownWidth, shownHeight);
    BitBlt(cropped->Canvas()->Handle(), 0, 0, shownWidth, shownHeight, GlowBitmap->Canvas()->Handle(),
           part.Left, part.Top, SRCCOPY);
    GlowBitmap = std::move(cropped);
  }

  GlowWindow = Own(Create<TForm>(nullptr, CreateNew));
  GlowWindow->SetTag(kLibraryWindowTag);
  SavedWndProc = GlowWindow->WindowProc;
  GlowWindow->WindowProc = TWndMethod(this, &TskGlowEffect::GlowWndProc);
  TControlStyle style = GlowWindow->ControlStyle();
  style.Exclude(csCaptureMouse);
  GlowWindow->SetControlStyle(style);
  GlowWindow->SetBorderStyle(bsNone);
  GlowWindow->SetVisible(false);
  GlowWindow->SetBounds(GlowWindow->Left(), GlowWindow->Top(), shownWidth, shownHeight);
  const HWND insertAfter = GlowInsertAfter(controlWnd);

  const HWND wnd = GlowWindow->Handle();
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, GetWindowLongPtrW(wnd, GWL_EXSTYLE) | kGlowExStyle);
  const int x = controlRect.Left + Margin + part.Left - left, y = controlRect.Top + Margin + part.Top - top;
  SetWindowPos(wnd, insertAfter, x, y, 0, 0,
               SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  GlowWindow->SetBounds(x, y, shownWidth, shownHeight);

  const HDC screen = GetDC(nullptr);
  ScopeGuard screenGone([&] { ReleaseDC(nullptr, screen); });
  SIZE size{shownWidth, shownHeight};
  POINT origin{0, 0};
  if (auto update = UpdateLayeredWindowBinding())
    update(wnd, screen, nullptr, &size, GlowBitmap->Canvas()->Handle(), &origin, 0, &GlowBlend, ULW_ALPHA);
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

int ShowGlowEffect(const TRect& controlRect, const TRect& visibleRect, const AnsiString& section,
                   TsSkinManager* manager, HWND controlWnd, [[maybe_unused]] int state, int margin,
                   const AnsiString& item) {
  if (!LayeredWindowsAvailable()) return -1;
  auto glow = Own(new TskGlowEffect(manager));
  if (!glow->Manager) return -1;
  glow->MaskIndex = glow->Manager->Model().GetMaskIndex(section, item + "0");
  if (glow->MaskIndex < 0) return -1;
  // A margin trims the glow inward; a negative one grew it past the screen (an image of 8102 x 8032 pixels
  // from -4000) at every hover.
  glow->Margin = std::max(0, margin);
  TskGlowEffect* shown = glow.get();
  glows.push_back(std::move(glow));
  const int number = firstNumber + static_cast<int>(glows.size()) - 1;
  shown->Show(controlRect, visibleRect, controlWnd);
  return number;
}

void HideGlowEffect(int& glowId) {
  TskGlowEffect* glow = Slot(glowId);
  if (!glow) return;
  glows[static_cast<size_t>(glowId - firstNumber)].reset();
  glowId = -1;
  EmptyListWhenNoneShown();
}

void FreeAllGlowEffects(bool freeWindows) {
  for (auto& glow : glows)
    if (glow && freeWindows) glow->FreeWindow(true);
  EmptyList();
}

int GlowListSize() { return static_cast<int>(glows.size()); }

TskGlowEffect* GlowEffect(int glowId) { return Slot(glowId); }

void RegisterGlowEffects() {
  TSkinManagerServices& services = SkinManagerServices();
  services.ShowGlowEffect = &ShowGlowEffect;
  services.HideGlowEffect = &HideGlowEffect;
  services.FreeAllGlowEffects = &FreeAllGlowEffects;
}

void FreeGlowEffects() { FreeAllGlowEffects(true); }

}  // namespace tk
