// The glyph column of skinned popup items: check and radio marks, images and bitmaps on a pressed frame
// when checked, and the system menu's glyphs from the symbol font.
#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/MenuItemKinds.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The pressed look of a speed button around a checked item's picture.
constexpr int kPressedState = 2;
constexpr int kSystemGlyphSize = 10;
const char16_t kSystemGlyphFont[] = u"Webdings";

// Called only if a font matches; returning 0 ends the enumeration after the first.
int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// The symbol font is not on every system: without it the items keep an empty glyph column.
bool SystemGlyphFontInstalled() {
  // The fonts are enumerated on the first call only, and the answer holds for the life of the
  // process.
  static const bool installed = [] {
    LOGFONTW lf{};
    // Matches the face in whatever character set it has; another value here would limit the search
    // to that set.
    lf.lfCharSet = DEFAULT_CHARSET;
    // std::end of the array lies past its terminating zero, so the terminator is copied as well.
    std::copy(std::begin(kSystemGlyphFont), std::end(kSystemGlyphFont), lf.lfFaceName);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
  }();
  return installed;
}

// The glyph of a window command in the symbol font; empty for other commands.
WideString SystemGlyphOf(Longint command) {
  // The system uses the low four bits of a command itself, so they are masked off before
  // comparing: 0xF122 becomes 0xF120, which is SC_RESTORE.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      return u"0";
    case SC_MAXIMIZE:
      return u"1";
    case SC_CLOSE:
      return u"r";
    case SC_RESTORE:
      return u"2";
    default:
      return WideString();
  }
}

}  // namespace

// Draws the mark of a checked item that has no picture. Items with a picture are left to
// DrawItemGlyph, which shows the checked state as a pressed frame around it.
void TsSkinableMenus::DrawCheckGlyph(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl) {
  if (!state.Contains(odChecked) || item->HasBitmap() || HasItemImage(item)) return;
  const TsSkinModel& model = Manager->Model();
  int index = model.GetMaskIndex("GLOBALINFO", item->RadioItem() ? "RADIOCHECKED" : "CHECK");
  // A skin without the specific radio or check mark falls back to its check box picture; if that
  // is missing too, no mark is drawn.
  if (!model.IsValidMaskIndex(index)) index = model.GetMaskIndex("GLOBALINFO", "BOXCHECKED");
  const TsMaskData* mask = model.MaskOrNil(index);
  if (!mask) return;
  const int gw = MaskStateWidth(*mask), gh = MaskStateHeight(*mask);
  // The inset is the same on both sides. With a width of 100, a Margin of 2 and a mark 13 wide, x
  // is 4 left to right and 83 right to left.
  const int x = rtl ? bmp->Width() - 2 - Margin - gw : 2 + Margin;
  const int glyphState = item->Enabled() && state.Contains(odSelected) ? 1 : 0;
  DrawMaskGlyph(bmp, TPoint{x, (bmp->Height() - gh) / 2}, glyphState, MakeBackgroundCache(bmp, 0, 0), *mask,
                1);
}

// Draws the frame one pixel outside the picture, cut to the bitmap: a picture at (3, 3, 19, 19)
// gets a frame at (2, 2, 20, 20). It has to be drawn before the picture, which it would otherwise
// cover.
void TsSkinableMenus::DrawPressedFrame(TBitmap* bmp, const TRect& glyph) {
  const int section = Manager->Model().GetSectionIndex("SPEEDBUTTON_SMALL");
  if (!Manager->Model().IsValidSectionIndex(section)) return;
  TRect frame{glyph.Left - 1, glyph.Top - 1, glyph.Right + 1, glyph.Bottom + 1};
  frame.Left = std::max(frame.Left, 0);
  frame.Top = std::max(frame.Top, 0);
  frame.Right = std::min(frame.Right, bmp->Width());
  frame.Bottom = std::min(frame.Bottom, bmp->Height());
  PaintSectionItem(section, "SPEEDBUTTON_SMALL", MakeBackgroundCache(bmp, 0, 0), -1, -1, Manager, bmp,
                   TPoint{}, frame, kPressedState);
}

// Draws at most one picture, in a fixed order of preference: the image list's image, the system
// menu glyph, the item's own bitmap. It paints over the background and item section already in
// bmp.
void TsSkinableMenus::DrawItemGlyph(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl,
                                    int extra) {
  const int w = bmp->Width(), h = bmp->Height();
  const bool checked = state.Contains(odChecked);
  const auto place = [&](int gw, int gh) {
    const int top = (h - gh) / 2;
    // In an item 22 high a 16 by 16 picture gets top 3 and left 3. At a height of 30 top becomes
    // 7, but left stays capped at 3. Right to left the inset is top itself, without that cap. A
    // picture taller than the item gives negative offsets, which DrawPressedFrame clamps for its
    // frame.
    const int left = rtl ? w - top - gw : std::min(3, top);
    return TRect{left, top, left + gw, top + gh};
  };
  if (HasItemImage(item)) {
    TCustomImageList* images = item->GetImageList();
    const TRect r = place(images->Width(), images->Height());
    if (checked) DrawPressedFrame(bmp, r);
    images->Draw(bmp->Canvas(), r.Left, r.Top, item->ImageIndex(), true);
  } else if (IsSystemMenuItem(item)) {
    DrawSystemMenuGlyph(item, bmp, state, rtl);
  } else if (item->HasBitmap()) {
    TBitmap* picture = item->Bitmap();
    TRect r = place(picture->Width(), picture->Height());
    // The item bitmap starts after the extra line; a right-to-left one ends before it.
    if (rtl) OffsetRect(r, -extra, 0);
    if (checked) DrawPressedFrame(bmp, r);
    // Only a 32-bit bitmap is blended by its alpha; other formats are drawn by the canvas.
    if (picture->PixelFormat() == pf32bit)
      AlphaCompositeRect(r, TRect{0, 0, picture->Width(), picture->Height()}, bmp, picture,
                         EmptyBackgroundCache, false);
    else
      bmp->Canvas()->Draw(r.Left, r.Top, picture);
  }
}

// The item's Tag carries the system command that selects the glyph. The symbol font is set on the
// item bitmap's own canvas, and DrawItemTexts prepares that canvas's font again before it writes
// the caption.
void TsSkinableMenus::DrawSystemMenuGlyph(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl) {
  const WideString glyph = SystemGlyphOf(item->Tag());
  if (glyph.empty() || !SystemGlyphFontInstalled()) return;
  TCanvas* canvas = bmp->Canvas();
  TFont* font = canvas->Font();
  font->SetName(WideToAnsi(kSystemGlyphFont));
  font->SetCharset(SYMBOL_CHARSET);
  font->SetSize(kSystemGlyphSize);
  // The glyph's height also sets the width of its box, th + 10: for a height of 13 the box runs
  // from 4 to 27, or right to left from w - 27 to w - 4.
  const int th = canvas->TextExtent(glyph).cy;
  const int w = bmp->Width();
  const TRect r =
      rtl ? TRect{w - 4 - (th + 10), 0, w - 4, bmp->Height()} : TRect{4, 0, th + 14, bmp->Height()};
  const bool enabled = item->Enabled();
  // A disabled item is not drawn as hot, even when it is selected.
  const bool hot = enabled && (state.Contains(odSelected) || state.Contains(odHotLight));
  canvas->Brush()->SetStyle(bsClear);
  WriteSectionText(canvas, glyph, enabled, r, DT_SINGLELINE | DT_VCENTER | (rtl ? DT_RIGHT : DT_CENTER),
                   Manager->Model().GetSectionIndex("MENUITEM"), hot, Manager);
}

}  // namespace tk
