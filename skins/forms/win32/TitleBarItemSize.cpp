// A title-bar item's size: its image, its caption in its own font and the drop-down arrow, with the bar's
// margin around them.
#include <algorithm>

#include "skins/core/win32/SystemSettings.h"
#include "skins/forms/win32/TitleBar.h"
#include "skins/forms/win32/TitleBarPixels.h"
#include "skins/forms/win32/TitleFontData.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

namespace {

constexpr int kSmallestItem = 16;
// The drop-down arrow: "u" in the symbol font the system draws its own arrows with.
const char16_t kArrowChar[] = u"u";
const char kArrowFont[] = "Marlett";

}  // namespace

void TskTitleBarItem::UpdateFont() {
  TFont* font = FFontData->EffectiveFont.get();
  TFont* own = FFontData->Font();
  if (HFONT caption = CreateCaptionFont()) font->SetHandle(caption);
  if (!FFontData->UseSysStyle()) font->SetStyle(own->Style());
  if (!FFontData->UseSysFontName()) font->SetName(own->Name());
  font->SetHeight(FFontData->UseSysSize() ? GetCaptionFontHeight() : own->Height());
}

void TskTitleBarItem::CalcSize(bool keepSize) {
  if (!FVisible) return;
  TsTitleBar* bar = TitleBar();
  TCustomImageList* images = bar ? bar->Images() : nullptr;
  int w = 0, h = 0;
  if (images && ImageIndex() >= 0 && ImageIndex() < images->Count()) {
    w = images->Width(), h = images->Height();
  } else if (!FGlyph->Empty()) {
    w = FGlyph->Width() / std::max(FNumGlyphs, 1), h = FGlyph->Height();
  }
  TFont* font = FFontData->EffectiveFont.get();
  if (!FCaption.empty()) {
    UpdateFont();
    const TSize text = GetTextSize(font->Handle(), FCaption);
    if (w != 0) w += FSpacing;
    w += (FStyle == bsTab ? 4 : 0) + text.cx;
    h = std::max(h, int(text.cy));
  }
  if ((FStyle == bsButton || FStyle == bsMenu) && FDropdownMenu) {
    // The arrow is measured in its symbol font, which the font keeps until it is next made again.
    font->SetName(kArrowFont);
    font->SetCharset(DEFAULT_CHARSET);
    w += (FStyle == bsMenu ? 4 : 1) + GetTextSize(font->Handle(), kArrowChar).cx;
  }
  if (FStyle == bsMenu || FStyle == bsTab) ++h;
  ContentWidth = w, ContentHeight = h;
  if (keepSize || FStyle == bsSpacing) return;
  const int margin = bar ? bar->ItemsMargin() : 0;
  FWidth = std::max(kSmallestItem, 2 * (margin + (FStyle == bsMenu ? 4 : 0)) + w);
  FHeight = std::max(kSmallestItem, 2 * margin + h);
}

}  // namespace tk
