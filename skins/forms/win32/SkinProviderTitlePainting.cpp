// The provider's title in its window image: the title section, the icon, the mask behind the buttons and
// the caption with its plate, glow and added text.
#include <algorithm>

#include "skins/core/SkinColors.h"
#include "skins/core/win32/ApplicationIcons.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SectionText.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "skins/core/win32/TextGlow.h"
#include "skins/core/win32/TextGlowMask.h"
#include "skins/forms/win32/AddedTitle.h"
#include "skins/forms/win32/CaptionFont.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleIcon.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Icon.h"

namespace tk {

namespace {

// Skins up to this version get the old look where a newer one differs (no caption glow).
constexpr double kLastOldSkinVersion = 7.5;

// The rectangle DrawText fills with `text` from r's top-left.
TRect MeasuredTextRect(HDC dc, const WideString& text, const TRect& r, UINT flags) {
  // DT_CALCRECT draws nothing and only changes the rectangle. For a single line the right edge
  // follows the text's full width and may pass r.Right, so the caller has to cut it back.
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &rect, flags | DT_CALCRECT);
  return TRect{rect.left, rect.top, rect.right, rect.bottom};
}

// State 0 takes the section's normal colours, a state above 0 the second set.
TColor StateFontColor(const TsGeneralData& section, int state) {
  return TColor(state > 0 ? section.Props[1].FontColor[0] : section.Props[0].FontColor[0]);
}

}  // namespace

// Paints in layers: the title section, the icon on it, then the mask behind the buttons. The icon
// uses the rectangle LayoutTitle left, so the layout must be current.
void TsSkinProvider::PaintTitleArea(const TsBackgroundCache& behind, int state) {
  if (CaptionHeight(true) == 0 || !DrawNonClientArea()) return;
  TsSkinManager* manager = SkinData()->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const TRect shadow = GetShadowMargins();
  const int title = TitleSectionIndex();
  if (model.IsValidSectionIndex(title)) {
    // A minimized MDI child is all title, so its section fills the image down to the lower shadow.
    const int bottom = IconicChild() ? cache->Height() - shadow.Bottom
                                     : StdFrameWidth(true) + CaptionHeight(true) + shadow.Top;
    const TsGeneralData& section = model.GeneralData()[size_t(title)];
    PaintSectionItem(title, section.SectionName, behind, -1, -1, manager, cache, TPoint{},
                     TRect{shadow.Left, shadow.Top, ImageWidth() - shadow.Right, bottom}, state);
  }
  PaintTitleIcon();
  if (SysButtonCount() == 0 || !model.IsValidSectionIndex(title)) return;
  const TsMaskData* bar =
      model.MaskOrNil(model.GetMaskIndex(model.GeneralData()[size_t(title)].SectionName, "TITLEBAR"));
  if (!bar) return;
  // The mask reaches two state widths further left than the buttons. With an image 500 wide, a
  // state width of 20 and buttons taking 100, it starts at 500 - 140 = 360.
  const int left = ImageWidth() - (2 * MaskStateWidth(*bar) + ButtonsWidth());
  DrawSkinMask(cache, TRect{left, 0, cache->Width(), CaptionHeight(true) + StdFrameWidth(true)}, behind, *bar,
               1, false);
}

// Finds the strip free for text, measures the caption and the added text, aligns the two as one
// block, then draws the caption and puts the added text behind it. It reads IconRect, TitleVCenter
// and the bar's ItemsArea, so LayoutTitle has to run first.
void TsSkinProvider::PaintTitleText(int state) {
  if (CaptionHeight(true) == 0 || !DrawNonClientArea()) return;
  TsSkinManager* manager = SkinData()->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  const TsSkinData& values = manager->CommonSkinData();
  TBitmap* cache = SkinData()->CacheBitmap.get();
  TCanvas* canvas = cache->Canvas();
  const TRect shadow = GetShadowMargins();
  const bool border = ExtBorderForm != nullptr;
  const bool zoomed = FormZoomed();
  const int plate = model.IsValidSectionIndex(CaptionSkinIdx) ? CaptionSkinIdx : -1;

  TRect r;
  if (FTitleBar) {
    // The caption runs between the bar's left and right items.
    r.Left = FTitleBar->ItemsArea.Left + FTitleBar->AlignWidths[tbaLeft] + 8;
    r.Right = FTitleBar->ItemsArea.Right - FTitleBar->AlignWidths[tbaRight] - 8;
  } else {
    r.Left =
        GetFrameWidth(true) + RectWidth(IconRect) + values.BILeft + shadow.Left + (plate >= 0 ? 2 : 0) + 4;
    r.Right = cache->Width() - ButtonsWidth() - shadow.Right - 12;
  }
  // This top serves only the test for an empty strip; it is set again from the title's centre once
  // the text height is known. The bottom edge, with the shifts below, stays in force.
  r.Top = shadow.Top + (zoomed ? (border ? 1 : 3) : 2);
  r.Bottom = StdFrameWidth(true) + CaptionHeight(true) + shadow.Top;
  if (border) OffsetRect(r, 0, values.CenterOffset);
  if (zoomed && values.MaxHeight != 0 && values.MaxHeight != values.TitleHeight)
    OffsetRect(r, 0, (values.TitleHeight - values.MaxHeight) / 2);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;

  const bool showCaption = FTitleBar ? FTitleBar->ShowCaption() : AddedTitle()->ShowMainCaption();
  const WideString& added = AddedTitle()->Text();
  int addedWidth = 0;
  if (!added.empty()) {
    // Measured before the caption, since both use the same canvas font and the caption's must be
    // the one left selected when it is shown.
    canvas->Font()->Assign(AddedTitle()->Font());
    addedWidth = canvas->TextExtent(added).cx;
  }
  WideString caption;
  int captionWidth = 0;
  if (showCaption) {
    SetCanvasCaptionFont(canvas, UseDefaultCharset ? DEFAULT_CHARSET : OwnerForm->Font()->Charset());
    caption = OwnerForm->Caption();
    captionWidth = canvas->TextExtent(caption).cx;
  }
  // Measured in the font selected last: the caption's if it is shown, else that of the added text
  // if there is one. With a centre of 20 and a height of 15 the text starts at 20 - 7 = 13.
  const int textHeight = canvas->TextExtent(WideString(u"Wg")).cy;
  r.Top = (FTitleBar ? FTitleBar->AreaCenterY : TitleVCenter) - textHeight / 2;

  const bool rtl = OwnerForm->UseRightToLeftAlignment();
  TAlignment alignment = CaptionAlignment();
  // Right-to-left forms mirror left and right; a centred caption stays centred.
  if (rtl && alignment != taCenter) alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  const int wanted = captionWidth + addedWidth + 4;
  if (alignment == taRightJustify) {
    // A block too wide for the strip keeps the left edge, and the caption is then shortened with
    // an ellipsis.
    if (wanted < RectWidth(r)) r.Left = r.Right - wanted;
  } else if (alignment == taCenter) {
    // With a strip from 100 to 500 and a block of 204 the text starts at 100 + 98 = 198. The
    // maximum stops a block wider than the strip from starting left of it.
    r.Left = std::max(r.Left, r.Left + (RectWidth(r) - wanted) / 2);
    r.Right = std::min(r.Left + captionWidth, r.Right);
  }
  // DT_NOPREFIX shows an ampersand in the caption as it is instead of underlining the next letter.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  if (OwnerForm->UseRightToLeftReading()) flags |= DT_RTLREADING;

  if (showCaption) {
    TRect text = MeasuredTextRect(canvas->Handle(), caption, r, flags);
    // The measured width is that of the whole caption; only the cut to the strip makes
    // DT_END_ELLIPSIS take effect.
    text.Right = std::min(text.Right, r.Right);
    // With a plate, the caption's font and glow colours come from the plate's section, as the text
    // lies on it and not directly on the title.
    const int colours = plate >= 0 ? plate : TitleSectionIndex();
    if (plate >= 0) {
      const TRect plateRect{text.Left - 4, text.Top - 2, text.Right + 4, text.Bottom + 2};
      // The image itself serves as the background, so the plate is laid over the title already
      // painted there.
      PaintSectionItem(plate, model.GeneralData()[size_t(plate)].SectionName,
                       MakeBackgroundCache(cache, 0, 0), -1, -1, manager, cache, TPoint{}, plateRect, state);
    }
    if (!(OldSkinCompat && values.Version <= kLastOldSkinVersion) && model.IsValidSectionIndex(colours)) {
      const TsGeneralData& section = model.GeneralData()[size_t(colours)];
      const int glowSize = state > 0 ? section.HotGlowSize : section.GlowSize;
      if (glowSize != 0) {
        // Each state has a glow mask of its own, as size and colour differ between them; WMSize
        // clears both.
        TsTextGlowMask& glow = state > 0 ? TitleGlowActive : TitleGlowInactive;
        glow.Draw(cache, caption, text, TColor(state > 0 ? section.HotGlowColor : section.GlowColor),
                  glowSize, kGlowAllSides, flags);
      }
    }
    if (border)
      DrawTextContoured(cache, caption, true, flags, manager, colours, state > 0, text);
    else
      WriteSectionText(canvas, caption, true, text, flags, colours, state > 0, manager);
    // The added text starts where the caption really ended, after any shortening.
    r.Left = text.Right;
  }
  if (added.empty()) return;
  r.Left += 4;
  // The right edge is set anew from the measured width, because centring has cut r.Right to the
  // caption's end.
  r.Right = r.Left + addedWidth + 4;
  if (RectWidth(r) <= 4) return;
  canvas->Font()->Assign(AddedTitle()->Font());
  // Set after Assign, which brings the added title's own colour along.
  canvas->Font()->SetColor(AddedTitleColor(state));
  if (border) {
    TsContourColors colors;
    colors.Font = canvas->Font()->Color();
    DrawTextContoured(cache, added, false, flags, colors, r);
  } else {
    canvas->Brush()->SetStyle(bsClear);
    HDC dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(canvas->Font()->Color()));
    DrawPlainText(dc, added, r, flags);
  }
}

// clNone and clWindowText count as no colour chosen, and the title section's font colour is used.
// A chosen colour is kept in the active state and mixed half and half with the section's normal
// colour in the inactive one, so the added text fades with the title.
TColor TsSkinProvider::AddedTitleColor(int state) {
  const TColor own = AddedTitle()->Font()->Color();
  const TsSkinModel& model = SkinData()->GetSkinManager()->Model();
  const int title = TitleSectionIndex();
  if (!model.IsValidSectionIndex(title)) return own;
  const TsGeneralData& section = model.GeneralData()[size_t(title)];
  if (own == clNone || own == clWindowText) return StateFontColor(section, state);
  if (state > 0) return own;
  return MixColors(ColorToRGB(own), StateFontColor(section, 0), 0.5);
}

// Draws one of three things: the window's icon if the user gave no glyph, a 32-bit glyph by its
// alpha at its own size, or another glyph stretched to the icon size with fuchsia left out.
void TsSkinProvider::PaintTitleIcon() {
  if (!TitleIconShown()) return;
  TBitmap* cache = SkinData()->CacheBitmap.get();
  TBitmap* glyph = TitleIcon()->Glyph();
  if (!glyph || glyph->Empty()) return DrawTitleIconHandle(cache);
  // The user's glyph stays as it was given: a copy is made 32-bit, its fuchsia transparent.
  const bool withAlpha = glyph->PixelFormat() == pf32bit;
  TOwned<TBitmap> image = CreateBmp32(glyph->Width(), glyph->Height());
  BitBlt(image->Canvas()->Handle(), 0, 0, glyph->Width(), glyph->Height(), glyph->Canvas()->Handle(), 0, 0,
         SRCCOPY);
  if (withAlpha) {
    AlphaCompositeRect(
        TRect{IconRect.Left, IconRect.Top, IconRect.Left + glyph->Width(), IconRect.Top + glyph->Height()},
        TRect{0, 0, glyph->Width(), glyph->Height()}, cache, image.get(), TsBackgroundCache{}, false);
    return;
  }
  const int size = IconSizeFor(TitleAreaHeight() - 2);
  // A width or height of 0 means the size derived from the title's height; each is decided
  // separately.
  const int width = TitleIcon()->Width() != 0 ? TitleIcon()->Width() : size;
  const int height = TitleIcon()->Height() != 0 ? TitleIcon()->Height() : size;
  TOwned<TBitmap> stretched = CreateBmp32(width, height);
  // COLORONCOLOR drops or repeats pixels without blending. A blending mode would mix fuchsia into
  // its neighbours, and the exact comparison below would miss those pixels.
  SetStretchBltMode(stretched->Canvas()->Handle(), COLORONCOLOR);
  StretchBlt(stretched->Canvas()->Handle(), 0, 0, width, height, image->Canvas()->Handle(), 0, 0,
             glyph->Width(), glyph->Height(), SRCCOPY);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The high byte is masked off because GDI copies give it no dependable alpha; what is kept
      // is written opaque.
      const Cardinal p = ReadPixel32(stretched.get(), x, y) & 0xFFFFFF;
      if (p != 0xFF00FF) WritePixel32(cache, IconRect.Left + x, IconRect.Top + y, p | 0xFF000000u);
    }
}

// Tries the form's own icon, the application's, the program's and last the system's default. The
// wanted height matters only for the program's icon, where more than 16 takes the large one. The
// caller only draws with the handle and must not destroy it.
HICON TsSkinProvider::TitleIconHandle(int wantedHeight) const {
  if (HICON own = OwnerForm->IconHandle()) return own;
  if (Application->Icon()) {
    return reinterpret_cast<HICON>(SendMessageW(Application->Handle(), WM_GETICON, ICON_SMALL2, 0));
  }
  if (TIcon* program = wantedHeight > 16 ? AppLargeIcon() : AppSmallIcon()) return program->Handle();
  return LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION;
}

void TsSkinProvider::DrawTitleIconHandle(TBitmap* cache) {
  const TRect r{IconRect.Left, IconRect.Top, IconRect.Left + TitleIconWidth(),
                IconRect.Top + TitleIconHeight()};
  // This height only chooses between icon sizes; the drawn size is that of the rectangle.
  const int wanted = TitleIcon()->Height() != 0 ? TitleIcon()->Height() : TitleAreaHeight() - IconRect.Top;
  HICON icon = TitleIconHandle(wanted);
  if (!icon || RectWidth(r) <= 0 || RectHeight(r) <= 0) return;
  // DrawIconEx knows no alpha of the destination: pixels it left alone get theirs back, the icon's own
  // pixels become opaque.
  TOwned<TBitmap> saved = CreateBmp32(RectWidth(r), RectHeight(r));
  BitBlt(saved->Canvas()->Handle(), 0, 0, RectWidth(r), RectHeight(r), cache->Canvas()->Handle(), r.Left,
         r.Top, SRCCOPY);
  DrawIconEx(cache->Canvas()->Handle(), r.Left, r.Top, icon, RectWidth(r), RectHeight(r), 0, nullptr,
             DI_NORMAL);
  // GDI may still hold the drawing in its batch, and the loop below reads the pixels directly from
  // memory.
  GdiFlush();
  for (int y = 0; y < RectHeight(r); ++y)
    for (int x = 0; x < RectWidth(r); ++x) {
      const Cardinal before = ReadPixel32(saved.get(), x, y), now = ReadPixel32(cache, r.Left + x, r.Top + y);
      // Only the colour bits are compared. A pixel 0x80102030 that reads 0x00102030 afterwards
      // gets its old value back, while one that became 0x00FF0000 is stored as 0xFFFF0000.
      WritePixel32(cache, r.Left + x, r.Top + y,
                   (now & 0xFFFFFF) == (before & 0xFFFFFF) ? before : now | 0xFF000000u);
    }
}

}  // namespace tk
