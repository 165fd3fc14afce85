// The provider's look of its title bar's items: each item's section (or the bar's own menu-button plate),
// then its image, caption with glow and drop-down arrow, painted into the window image or a fade's picture.
#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SectionText.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/TextGlow.h"
#include "skins/forms/win32/SkinProvider.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleBarPixels.h"
#include "skins/forms/win32/TitleFontData.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

namespace {

// The plate of a menu button without a section: 17-pixel frames, their rims kept whole when stretched.
constexpr int kPlateFrameWidth = 17;
// Left and right take 8 of the 17 pixels each, which leaves a single middle column to be
// stretched.
const TRect kPlateMargins{8, 2, 8, 4};
constexpr int kMenuItemMargin = 4;
// DT_NOPREFIX prints an ampersand in a caption as it stands instead of underlining the next
// letter.
constexpr UINT kItemTextFormat = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
// Disabled items are blended half way into what lies behind them.
constexpr int kDisabledWeight = 128;

// Section names by style: the title bar's own ones, then what a skin without them offers.
const char* OwnSectionOf(TskBtnStyle style) {
  switch (style) {
    case bsButton:
      return "TB_BTN";
    case bsMenu:
      return "TB_MENUBTN";
    case bsTab:
      return "TB_TAB";
    default:
      return "";
  }
}
const char* FallbackSectionOf(TskBtnStyle style) {
  return style == bsButton ? "TOOLBUTTON" : style == bsTab ? "TABTOP" : "";
}

// Disabled outranks hot and pressed. Where the picture for the state is missing, say a hot index
// of -1, the item's ordinary index is used; that one may be negative too, and the caller checks
// the range.
int ItemImageIndex(const TskTitleBarItem& item, int state) {
  int index = -1;
  if (!item.Enabled())
    index = item.GetImageIndex(TskTitleBarItem::iiDisabled);
  else if (state == 1)
    index = item.GetImageIndex(TskTitleBarItem::iiHot);
  else if (state == 2)
    index = item.GetImageIndex(TskTitleBarItem::iiPressed);
  return index >= 0 ? index : item.ImageIndex();
}

// The item's glyph at (x, y): a 32-bit one by its alpha, another keyed by its top-left pixel.
void DrawItemGlyph(TBitmap* target, TBitmap* glyph, int numGlyphs, int x, int y) {
  // Only the first glyph of the strip is drawn: 48 pixels with 3 glyphs give a width of 16. A
  // count of 0 is taken as 1, which avoids a division by zero.
  const int w = glyph->Width() / std::max(numGlyphs, 1), h = glyph->Height();
  if (glyph->PixelFormat() == pf32bit) {
    AlphaCompositeRect(TRect{x, y, x + w, y + h}, TRect{0, 0, w, h}, target, glyph, TsBackgroundCache{},
                       false);
    return;
  }
  TOwned<TBitmap> frame = CreateBmp32(w, h);
  BitBlt(frame->Canvas()->Handle(), 0, 0, w, h, glyph->Canvas()->Handle(), 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch, and the next line reads the pixels directly.
  GdiFlush();
  // A 32-bit pixel has red in its high colour byte, a TColor has blue there: 0xFF8000 becomes
  // 0x0080FF. The mask drops the alpha byte first.
  const TColor key = TColor(SwapRB(ReadPixel32(frame.get(), 0, 0) & 0xFFFFFF));
  CopyBitmapTransparent(target, frame.get(), x, y, key);
}

}  // namespace

// Ties each item to the provider: finds its section and border mask in the current skin and sets
// the paint and change callbacks. It must run again whenever the skin changes, since the indexes
// hold for one skin only; RefreshSkin sees to that.
void TsSkinProvider::PrepareTitleBarItems() {
  TsSkinManager* manager = Manager();
  if (!FTitleBar || !manager) return;
  const TsSkinModel& model = manager->Model();
  TskTitleItems* items = FTitleBar->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TskTitleBarItem* item = items->Items(i);
    if (!item->SkinInfo) item->SkinInfo = std::make_unique<TskItemSkinInfo>();
    // Three tries, each made only when the one before found nothing: the section named by the
    // item, the title bar's own for the style, then the general fallback. If all fail the index
    // stays negative and the painting code treats the item as having no section.
    int section = item->SkinSection().empty() ? -1 : model.GetSectionIndex(item->SkinSection());
    if (section < 0) section = model.GetSectionIndex(OwnSectionOf(item->Style()));
    if (section < 0) section = model.GetSectionIndex(FallbackSectionOf(item->Style()));
    item->SkinInfo->SkinIndex = section;
    item->SkinInfo->BorderIndex =
        section >= 0 ? model.GetMaskIndex(model.GeneralData()[size_t(section)].SectionName, "BORDERSMASK")
                     : -1;
    item->PaintProc = TskItemPaintProc(this, &TsSkinProvider::PaintTitleBarItem);
    item->OnSectionChange = TNotifyEvent(this, &TsSkinProvider::TitleItemSectionChanged);
  }
}

void TsSkinProvider::TitleItemSectionChanged(TObject*) { PrepareTitleBarItems(); }

// Takes back what PrepareTitleBarItems set. The callbacks hold a pointer to this provider, so
// items that outlive it must not keep them.
void TsSkinProvider::UnlinkTitleBarItems() {
  if (!FTitleBar || !FTitleBar->Items()) return;
  for (int i = 0; i < FTitleBar->Items()->Count(); ++i) {
    TskTitleBarItem* item = FTitleBar->Items()->Items(i);
    item->PaintProc = nullptr;
    item->OnSectionChange = nullptr;
    item->SkinInfo.reset();
  }
}

// Paints the item's plate and returns the rectangle left for its content, which for tabs can be
// smaller than the one passed in. Colours is changed in place and keeps the caller's values when
// no section supplies any. The manager must exist, as PaintTitleBarItem has checked.
TRect TsSkinProvider::TitleItemBackground(TskTitleBarItem* item, TRect r, int state, TBitmap* target,
                                          TsContourColors& colours) {
  TsSkinManager* manager = Manager();
  const TsSkinModel& model = manager->Model();
  const int section = item->SkinInfo ? item->SkinInfo->SkinIndex : -1;
  const bool skinned = model.IsValidSectionIndex(section);
  if (item->Style() == bsTab) {
    // Tabs stand on the title's bottom; one that is not down stands a pixel lower and shorter.
    const int tallest = RectHeight(FTitleBar->ItemsArea) - 2;
    // The bottom edge stays and the top gives way: in an area 30 pixels high, a tab from 0 to 30
    // becomes 2 to 30.
    if (RectHeight(r) > tallest) r.Top = r.Bottom - tallest;
    if (!item->Down()) r.Top += 2;
  }
  if (item->Style() == bsSpacing) return r;
  if (item->Style() == bsMenu && !skinned) {
    // The glyph holds the frames side by side: state 2 takes the columns from 34 up to 51.
    const int frame = std::clamp(state, 0, 2) * kPlateFrameWidth;
    DrawNineSlice(target, FTitleBar->MenuGlyph.get(), r,
                  TRect{frame, 0, frame + kPlateFrameWidth, FTitleBar->MenuGlyph->Height()}, kPlateMargins);
    colours.Font = clWhite;
    return r;
  }
  int textSection = section;
  if (skinned) {
    const TsGeneralData& data = model.GeneralData()[size_t(section)];
    // The state is held to those the section has: a pressed item, state 2, in a section of two
    // states is painted with state 1.
    PaintSectionItem(section, data.SectionName, MakeBackgroundCache(target, 0, 0), -1, -1, manager, target,
                     TPoint{}, r, std::min(state, int(data.States) - 1));
  }
  // A button at rest shows as part of the title.
  if (item->Style() == bsButton && state == 0 && !item->Down()) textSection = TitleSectionIndex();
  if (model.IsValidSectionIndex(textSection)) {
    const TsGeneralData& data = model.GeneralData()[size_t(textSection)];
    // Text has at most two looks, so a pressed item with three states gives min(2, 2, 1, 1) = 1
    // and shares the hot colours. A section with no states would give -1, which the next line
    // raises to 0.
    const int textState =
        std::min({state, int(data.States) - 1, 1, textSection == section ? 1 : int(FormIsActive)});
    const auto& c = data.Props[size_t(std::max(textState, 0))].FontColor;
    colours = TsContourColors{TColor(c[0]), TColor(c[1]), TColor(c[2]), TColor(c[3]), TColor(c[4])};
  }
  return r;
}

// Builds the item in layers: what lies behind it, its plate, then the content. The target may be
// the form's cached image or a separate bitmap, and in the second case rect need not match the
// item's own bounds.
void TsSkinProvider::PaintTitleBarItem(TskTitleBarItem* item, const TRect& rect, int stateFlag,
                                       TBitmap* bmp) {
  if (!item || !bmp || !FTitleBar || !Manager() || IsRectEmpty(rect)) return;
  // A flag of 0 asks for the item at rest, whatever the mouse is doing to it.
  const int state = stateFlag != 0 ? item->GetState() : 0;
  // A picture of its own (a fade's) shows the item over the title as the image has it, and opaque.
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const bool picture = bmp != cache;
  if (picture && cache)
    BitBlt(bmp->Canvas()->Handle(), rect.Left, rect.Top, RectWidth(rect), RectHeight(rect),
           cache->Canvas()->Handle(), item->Bounds.Left, item->Bounds.Top, SRCCOPY);
  // A disabled item is painted into a copy that is blended back at half weight.
  TOwned<TBitmap> copy;
  TBitmap* target = bmp;
  if (!item->Enabled()) {
    // The copy starts with the background already in it, so blending it back weakens only what the
    // item adds.
    copy = CreateBmpLike(bmp);
    BitBlt(copy->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), bmp->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    target = copy.get();
  }
  TsContourColors colours;
  colours.Font = item->FontData()->Font()->Color();
  const TRect r = TitleItemBackground(item, rect, state, target, colours);
  // The section may have replaced the font colour just now. The item's own colour is put back
  // unless it asks for the system's; menu buttons keep what their plate chose. The remaining
  // contour colours stay as the section set them.
  if (!item->FontData()->UseSysColor() && item->Style() != bsMenu)
    colours.Font = item->FontData()->Font()->Color();
  PaintTitleItemContent(item, r, state, target, colours);
  // The blend and the alpha fill work on the pixels directly, so pending GDI drawing has to be
  // finished first.
  GdiFlush();
  if (copy) BlendRectConstAlpha(bmp, copy.get(), kDisabledWeight, rect, TPoint{rect.Left, rect.Top});
  // GDI drawing leaves the alpha byte at 0, which would make the item vanish from a picture shown
  // by its alpha.
  if (picture) SetAlphaInRect(bmp, rect, 255, false);
}

// Lays the parts out from left to right with x as the running position: image or glyph, caption,
// arrow. Each part starts where the one before ended, so a missing one leaves no gap of its own
// width.
void TsSkinProvider::PaintTitleItemContent(TskTitleBarItem* item, const TRect& r, int state, TBitmap* target,
                                           const TsContourColors& colours) {
  TsSkinManager* manager = Manager();
  const TskBtnStyle style = item->Style();
  const int margin = FTitleBar->ItemsMargin() + (style == bsMenu ? kMenuItemMargin : 0);
  // A tab centres its content: a width of 100 with content of 60 starts 20 pixels in.
  int x = style == bsTab ? r.Left + (item->Width() - item->ContentWidth) / 2 : r.Left + margin;
  TCustomImageList* images = FTitleBar->Images();
  const int image = ItemImageIndex(*item, state);
  TBitmap* glyph = item->Glyph();
  // The image list comes first; an index outside it falls through to the item's own glyph.
  if (images && image >= 0 && image < images->Count()) {
    images->Draw(target->Canvas(), x, r.Top + (RectHeight(r) - images->Height()) / 2, image, item->Enabled());
    x += images->Width();
  } else if (glyph && !glyph->Empty()) {
    DrawItemGlyph(target, glyph, item->NumGlyphs(), x, r.Top + (RectHeight(r) - glyph->Height()) / 2);
    x += glyph->Width() / std::max(item->NumGlyphs(), 1);
  }
  TCanvas* canvas = target->Canvas();
  if (!item->Caption().empty()) {
    if (x > r.Left + margin) x += item->Spacing();
    item->UpdateFont();
    canvas->Font()->Assign(item->FontData()->EffectiveFont.get());
    canvas->Font()->SetCharset(UseDefaultCharset ? DEFAULT_CHARSET : OwnerForm->Font()->Charset());
    // Measured after font and charset are set, because both change the width.
    const int width = canvas->TextExtent(item->Caption()).cx;
    // The caption ends at the item's edge: from x = 30 with a width of 80 and a right edge of 100,
    // the rectangle stops at 100, not 110.
    const TRect text{x, r.Top, std::min(x + width, r.Right), r.Bottom};
    const TskFontData* font = item->FontData();
    const int section = item->SkinInfo ? item->SkinInfo->SkinIndex : -1;
    const TsSkinModel& model = manager->Model();
    int glowSize = font->GlowSize();
    TColor glowColor = font->GlowColor();
    if (font->UseSysGlowing() && model.IsValidSectionIndex(section)) {
      // The section's glow has two looks here: state 0 takes the first, hot and pressed share the
      // second.
      const TsGenState& s = model.GeneralData()[size_t(section)].Props[state > 0 ? 1 : 0];
      glowSize = s.GlowSize, glowColor = TColor(s.GlowColor);
    }
    // The glow goes down before the text, which would otherwise be covered by it.
    if (glowSize > 0)
      DrawTextGlow(target, item->Caption(), text, item->FontData()->GlowImage, glowColor, glowSize,
                   kGlowAllSides, kItemTextFormat);
    DrawTextContoured(target, item->Caption(), true, kItemTextFormat, colours, text);
    x = text.Right;
  }
  if ((style == bsButton || style == bsMenu) && item->DropdownMenu()) {
    // In Marlett the letter u is a triangle pointing down. It is a symbol font, so the charset has
    // to be changed with the name, and the arrow's width is measured only after both.
    canvas->Font()->SetName("Marlett");
    canvas->Font()->SetCharset(SYMBOL_CHARSET);
    x += style == bsMenu ? 4 : 1;
    const WideString arrow = u"u";
    const TRect at{x, r.Top, x + canvas->TextExtent(arrow).cx, r.Bottom};
    DrawTextContoured(target, arrow, false, kItemTextFormat, colours, at);
  }
}

}  // namespace tk
