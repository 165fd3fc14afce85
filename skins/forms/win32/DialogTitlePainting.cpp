// The skinned dialog's title in its window image: the title section, the icon and the caption text with
// its plate and glow.
#include <algorithm>

#include "skins/core/SkinData.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SectionText.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "skins/core/win32/SystemSettings.h"
#include "skins/core/win32/TextGlow.h"
#include "skins/forms/win32/CaptionFont.h"
#include "skins/forms/win32/DialogWnd.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// `r` of `bmp` turned over from left to right.
void TurnOver(TBitmap* bmp, const TRect& r) {
  // Swaps pixels in pairs from both ends, Right being exclusive. For columns 0 to 5 these are 0
  // with 4 and 1 with 3, and column 2 stays. A second call restores the band, which PaintTitleText
  // relies on.
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int left = r.Left, right = r.Right - 1; left < right; ++left, --right) {
      const Cardinal l = ReadPixel32(bmp, left, y);
      WritePixel32(bmp, left, y, ReadPixel32(bmp, right, y));
      WritePixel32(bmp, right, y, l);
    }
}

}  // namespace

// Paints from back to front into the window image: title section, then icon, then text. Each layer
// covers the one before, so the order matters.
void TskDialogWnd::PaintTitle(const TRect& PaintRect, int TitleBottomY) {
  if (CaptionHeight(true) <= 0) return;
  TsSkinManager* manager = SkinData->GetSkinManager();
  TBitmap* cache = SkinData->CacheBitmap.get();
  const TRect shadow = ShadowMargins();
  // Only the section depends on this test; the icon and the text are painted either way.
  if (!ExtDraw() && manager->Model().IsValidSectionIndex(TitleSkinIndex)) {
    // A minimised dialog is all title, so the section fills the full height of PaintRect.
    const TRect title{PaintRect.Left, PaintRect.Top, PaintRect.Right,
                      IsIconic(HandledWnd) ? PaintRect.Bottom : TitleBottomY};
    PaintSectionItem(TitleSkinIndex, TitleSkinSection, MakeBackgroundCache(cache, 0, 0), -1, -1, manager,
                     cache, TPoint{}, title, FaceState());
  }
  DrawTitleIcon(FrameWidth(true) + manager->CommonSkinData().BILeft + shadow.Left,
                (StdFrameWidth(true) + CaptionHeight(true) - GetSystemMetrics(SM_CYSMICON)) / 2 + shadow.Top);
  PaintTitleText(cache->Width(), TitleBottomY);
}

void TskDialogWnd::DrawTitleIcon(int X, int Y) {
  if (!DialogIcon) return;
  HICON icon = TitleIconCopy();
  // TitleTextRect leaves room for an icon whenever DialogIcon is set, so a failed copy is replaced
  // by the system's standard icon and leaves no gap.
  if (!icon) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  const int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
  DrawIconEx(SkinData->CacheBitmap->Canvas()->Handle(), X, Y, icon, w, h, 0, nullptr, DI_NORMAL);
}

UINT TskDialogWnd::TitleTextFlags() const {
  // DT_NOPREFIX shows an ampersand in the title as it is, and DT_VCENTER works only together with
  // DT_SINGLELINE.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  if (GetWindowLongW(HandledWnd, GWL_EXSTYLE) & (WS_EX_RTLREADING | WS_EX_LAYOUTRTL))
    flags |= DT_RIGHT | DT_RTLREADING;
  return flags;
}

TRect TskDialogWnd::TitleTextRect(int W, int TitleBottomY) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TRect shadow = ShadowMargins();
  TRect r;
  // With frame 8, icon 16, BILeft 4 and shadow 10 the text starts at 8 + 16 + 4 + 10 + 4 = 42.
  r.Left = FrameWidth(true) + (DialogIcon ? GetSystemMetrics(SM_CXSMICON) : 0) +
           manager->CommonSkinData().BILeft + shadow.Left + 4;
  r.Top = shadow.Top + 2;
  // Stops short of the buttons: W 420, buttons 90 and shadow 10 give 420 - 90 - 10 - 6 = 314.
  r.Right = W - TitleButtonsWidth() - shadow.Right - 6;
  r.Bottom = TitleBottomY;
  if (ExtDraw()) OffsetRect(r, 0, manager->CommonSkinData().CenterOffset);
  return r;
}

void TskDialogWnd::PaintTitleText(int W, int TitleBottomY) {
  TRect r = TitleTextRect(W, TitleBottomY);
  // A dialog too narrow for its buttons and icon leaves no room for text, and the title is left
  // without any.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  TBitmap* cache = SkinData->CacheBitmap.get();
  TCanvas* canvas = cache->Canvas();
  // The font must be set before TextExtent below, which measures with it.
  SetCanvasCaptionFont(canvas, DEFAULT_CHARSET);
  canvas->Font()->SetHeight(GetCaptionFontHeight());
  const WideString& text = FTitleText;
  // An empty title is measured by sample letters, so the height is still that of a line.
  const int textHeight = canvas->TextExtent(text.empty() ? WideString(u"Wg") : text).cy;
  // Centres the line; Bottom must still be the old one here. From 12 to 40 with a text height of
  // 16, Top becomes 12 + 6 = 18 and Bottom then 34.
  r.Top += (RectHeight(r) - textHeight) / 2;
  r.Bottom = r.Top + textHeight;
  const UINT flags = TitleTextFlags();
  // A mirrored dialog's DC turns the window image over as it copies it: the text is written into a
  // turned-over band, at its right as it will show, and the band turned back, so that it shows readable
  // where the layout puts it, beside the icon.
  const TRect band{std::max(0, r.Left - 4), std::max(0, r.Top - 2),
                   std::min<int>(cache->Width(), r.Right + 4), std::min<int>(cache->Height(), r.Bottom + 2)};
  const bool mirrored = (GetWindowLongW(HandledWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) && !IsRectEmpty(band);
  if (mirrored) TurnOver(cache, band);
  // Runs when the function is left, after the text is written, so each turn of the band is matched
  // by a turn back even if a return is added below.
  ScopeGuard turnBack([&] {
    if (mirrored) TurnOver(cache, band);
  });
  // The title's colours are those of the state the face is painted in.
  const int state = FaceState();
  const bool hot = state == 1;
  int colours = TitleSkinIndex;
  // A negative CaptionMaskIndex means no plate, and the text then keeps the title section's
  // colours.
  if (CaptionMaskIndex >= 0) {
    RECT measured{r.Left, r.Top, r.Right, r.Bottom};
    DrawTextW(canvas->Handle(), reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &measured,
              flags | DT_CALCRECT);
    // Moves the measured rectangle to where right-aligned text will stand: with r.Right 314 and a
    // measured right edge of 200 it shifts by 114.
    if (flags & DT_RIGHT) OffsetRect(&measured, r.Right - measured.right, 0);
    const TRect plate{measured.left - 4, measured.top - 2, measured.right + 4, measured.bottom + 2};
    // The plate is painted into the cache, so its background is read from this copy of the title
    // and not from the bitmap being changed.
    TOwned<TBitmap> strip = CreateBmp32(cache->Width(), TitleBottomY);
    BitBlt(strip->Canvas()->Handle(), 0, 0, cache->Width(), TitleBottomY, canvas->Handle(), 0, 0, SRCCOPY);
    PaintSectionItem(CaptionMaskIndex, model.GeneralData()[size_t(CaptionMaskIndex)].SectionName,
                     MakeBackgroundCache(strip.get(), 0, 0), -1, -1, manager, cache, TPoint{}, plate, state);
    colours = CaptionMaskIndex;
  }
  // The glow has to be drawn before the text, which then lies on top of it. Its size and colour
  // come from the plate's section if there is one; a size of 0 draws none.
  if (!Wow64NoComposition && model.IsValidSectionIndex(colours)) {
    const TsGeneralData& section = model.GeneralData()[size_t(colours)];
    const int glowSize = section.Props[state].GlowSize;
    if (glowSize > 0)
      SkinData->TextGlow.Draw(cache, text, r, TColor(section.Props[state].GlowColor), glowSize, kGlowAllSides,
                              flags);
  }
  if (BorderWindow)
    DrawTextContoured(cache, text, true, flags, manager, colours, hot, r);
  else
    WriteSectionText(canvas, text, true, r, flags, colours, hot, manager);
}

}  // namespace tk
