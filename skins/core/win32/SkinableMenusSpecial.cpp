// The two popup items that are no commands: separators and caption items "-Title-".
#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/MenuItemKinds.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"

namespace tk {

namespace {

// Where the popup's client area lies in its background.
constexpr int kSpecialItemOffset = 3;

}  // namespace

// Covers the whole item rectangle with the popup's background, then draws the divider over it: the
// skin's DIVIDERV mask if there is one, else a plain line in the border colour.
void TsSkinableMenus::DrawSeparator(TMenuItem* item, TCanvas* canvas, const TRect& r,
                                    const TsMenuBackground& record) {
  (void)item;
  MenuDrawKind = TMenuDrawKind::separator;
  const int extra = ExtraLineWidthOf(record);
  TRect line = r;
  // The line starts clear of both the margins and the icon column, whichever reaches further: with
  // no extra line, Margin 2, Spacing 4 and an icon column of 24, max(6, 26) = 26.
  line.Left += std::max(extra + Margin + Spacing, extra + FIconColumnWidth + 2);
  line.Right -= extra + 2 * Margin + Spacing;
  const int w = RectWidth(r), h = RectHeight(r);
  if (w <= 0 || h <= 0) return;
  TBitmap* bg = record.Bitmap;
  // The background bitmap includes the popup's frame, so an item at (0, 40) copies its background
  // from (3, 43).
  const TPoint at{r.Left + kSpecialItemOffset, r.Top + kSpecialItemOffset};
  const TsSkinModel& model = Manager->Model();
  const TsMaskData* mask = model.MaskOrNil(model.GetMaskIndex("DIVIDERV", "BORDERSMASK"));
  if (!mask) {
    BitBlt(canvas->Handle(), r.Left, r.Top, w, h, bg->Canvas()->Handle(), at.X, at.Y, SRCCOPY);
    TColor colour = TColor(Manager->CommonSkinData().BorderColor);
    // Fuchsia counts as no border colour set; the system's shadow colour takes its place.
    if (colour == clFuchsia) colour = clBtnShadow;
    if (line.Right <= line.Left) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(colour);
    canvas->FillRect(TRect{line.Left, r.Top, line.Right, r.Top + 1});
    return;
  }
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, bg->Canvas()->Handle(), at.X, at.Y, SRCCOPY);
  // From popup coordinates into those of the bitmap, whose origin is the item's corner.
  OffsetRect(line, -r.Left, -r.Top);
  DrawSkinMask(bmp.get(), line, MakeBackgroundCache(bg, at.X, at.Y), *mask, 0, true);
  BitBlt(canvas->Handle(), r.Left, r.Top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// Composes the caption on a bitmap of its own and copies it out once at the end, so background,
// section, text and the handler's additions appear together. Without a background bitmap nothing
// is drawn.
void TsSkinableMenus::DrawCaptionItem(TMenuItem* item, TCanvas* canvas, const TRect& r,
                                      const TsMenuBackground& record) {
  MenuDrawKind = TMenuDrawKind::caption;
  const int w = RectWidth(r), h = RectHeight(r);
  if (w <= 0 || h <= 0 || !record.Bitmap) return;
  const int extra = ExtraLineWidthOf(record);
  const TPoint at{r.Left + kSpecialItemOffset, r.Top + kSpecialItemOffset};
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, record.Bitmap->Canvas()->Handle(), at.X, at.Y, SRCCOPY);
  const TsSkinModel& model = Manager->Model();
  AnsiString name = "MENUCAPTION";
  int section = model.GetSectionIndex(name);
  // The assignment inside the call keeps `name` in step with `section`, since PaintSectionItem is
  // given both. If TOOLBAR is missing too, no section is painted and the text falls back to the
  // canvas font's colour.
  if (!model.IsValidSectionIndex(section)) section = model.GetSectionIndex(name = "TOOLBAR");
  // Ensures that the rectangle painted, inset by one pixel and starting right of the extra line,
  // is at least one pixel wide and high.
  if (model.IsValidSectionIndex(section) && w - 1 > extra + 1 && h > 2)
    PaintSectionItem(section, name, MakeBackgroundCache(record.Bitmap, 0, 0), -1, -1, Manager, bmp.get(), at,
                     TRect{extra + 1, 1, w - 1, h - 1}, 0);
  TCanvas* c = bmp->Canvas();
  c->SetFont(CaptionFont());
  c->Brush()->SetStyle(bsClear);
  const TRect text{extra, Margin + 2, w, h - Margin - 2};
  WriteSectionText(c, CaptionItemTitle(item), true, text,
                   DT_HIDEPREFIX | DT_WORDBREAK | DT_VCENTER | DT_CENTER, section, false, Manager);
  // The handler draws on the bitmap, so its rectangle starts at (0, 0) and not at the item's place
  // in the popup; it must run before the final copy.
  if (OnDrawItem) OnDrawItem(item, c, MenuDrawKind, TOwnerDrawState{}, TRect{0, 0, w, h});
  BitBlt(canvas->Handle(), r.Left, r.Top, w, h, c->Handle(), 0, 0, SRCCOPY);
}

}  // namespace tk
