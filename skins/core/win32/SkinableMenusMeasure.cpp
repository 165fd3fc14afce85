// The skinned menus' measures of popup items and popups, and the extra-line data they are asked for.
#include <algorithm>

#include "skins/core/win32/MenuItemData.h"
#include "skins/core/win32/MenuItemKinds.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// Measures single popup items and whole popups with the same helpers. MeasureItem finds the
// popup's background record, asks for extra-line data if that record has no first item yet,
// prepares the canvas font, and then takes the size from ItemWidth and GetItemHeight. GetMenuWidth
// and GetMenuHeight run those helpers over the visible siblings of an item. Text is measured in
// whatever font the canvas holds, so PrepareItemFont has to come before any measure.
// FAskingExtraLine keeps a measure made from inside the extra-line handler from asking the
// question again.
constexpr UINT kItemMeasureFlags = DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK;
// A column of a popup is wider than its widest item by the system's own margins.
constexpr int kColumnMargin = 12;
// Added once for each column already closed: columns of 100 and 80 make a popup of 100 + 4 + 80 =
// 184.
constexpr int kColumnGap = 4;

}  // namespace

// The item's own bitmap wins over the image list, and 16 x 16 is the fallback, so an item without
// a glyph still reserves room for one. With `ownOnly` the search stops after the bitmap and gives
// an empty size.
TSize TsSkinableMenus::GetItemGlyphSize(TMenuItem* item, bool ownOnly) const {
  if (item->HasBitmap()) return TSize{item->Bitmap()->Width(), item->Bitmap()->Height()};
  if (ownOnly) return TSize{};
  if (TCustomImageList* images = item->GetImageList()) return TSize{images->Width(), images->Height()};
  return TSize{16, 16};
}

// Assign replaces the whole font, which also drops the bold left by a default item measured
// before; charset and bold must therefore follow it.
void TsSkinableMenus::PrepareItemFont(TCanvas* canvas, TMenuItem* item, bool bold) const {
  TFont* font = canvas->Font();
  if (Screen) font->Assign(Screen->MenuFont());
  if (TCustomForm* form = MenuFormOf(item)) font->SetCharset(form->Font()->Charset());
  if (bold) font->SetStyle(font->Style().Include(fsBold));
}

WideString TsSkinableMenus::MeasuredText(TMenuItem* item) const {
  if (item->IsLine()) return WideString();
  if (IsCaptionItem(item)) return u"-" + ItemCaption(item) + u"-";
  return ItemCaption(item) + AnsiToWide(ShortCutToText(item->ShortCut()));
}

TSize TsSkinableMenus::MeasureItemText(TMenuItem* item, TCanvas* canvas) const {
  const WideString text = MeasuredText(item);
  // With DT_WORDBREAK the width given here is where lines wrap. Ordinary items wrap at 800 pixels;
  // a caption item starts from 1, so it breaks at each space and comes out as wide as its widest
  // word: "-My Title-" is measured as two lines.
  RECT r{0, 0, item->IsLine() || IsCaptionItem(item) ? 1 : 800, 0};
  // Measured on the raw context: the canvas's font is selected into it first.
  HDC dc = canvas->Handle();
  const HGDIOBJ old = SelectObject(dc, canvas->Font()->Handle());
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &r, kItemMeasureFlags);
  SelectObject(dc, old);
  return TSize{r.right - r.left, r.bottom - r.top};
}

// Separators have a fixed height and need no font. An ordinary item takes the larger of the bare
// text height and the glyph with its margins: text 13, glyph 16 and Margin 2 give max(13, 16 + 4 +
// 2) = 22.
int TsSkinableMenus::GetItemHeight(TMenuItem* item, TCanvas* canvas) {
  if (item->IsLine()) return 2;
  const int text = MeasureItemText(item, canvas).cy;
  if (IsCaptionItem(item)) return text + 2 * Margin + 3;
  return std::max(text, GetItemGlyphSize(item).cy + 2 * Margin + 2);
}

// The glyph width counts twice: glyph 16, text 100, Margin 2 and Spacing 4 give 32 + 100 + 6 + 4 =
// 142. Only items of the first column make room for the extra line, so a popup of several columns
// is widened by it once.
int TsSkinableMenus::ItemWidth(TMenuItem* item, TCanvas* canvas, const TsMenuBackground& record) {
  int width = 2 * GetItemGlyphSize(item).cx + MeasureItemText(item, canvas).cx + 3 * Margin + Spacing;
  if (InFirstMenuColumn(item)) width += ExtraLineWidthOf(record);
  return width;
}

// Zero unless the manager has menu support, the support uses extra lines and this popup shows one,
// so callers add the result without testing. Measuring and painting both take the width from here
// and so agree.
int TsSkinableMenus::ExtraLineWidthOf(const TsMenuBackground& background) const {
  const TskMenuSupport* support = Manager ? Manager->MenuSupport() : nullptr;
  return support && support->UseExtraLine && background.ShowExtraLine ? support->ExtraLineWidth : 0;
}

void TsSkinableMenus::AskExtraLineData(TMenuItem* firstItem, TExtraLineData& data) {
  data = TExtraLineData{};
  // The popup that starts with this item never has an extra line, and the handler is not asked
  // about it.
  if (firstItem->Name() == "SkinSelectItem") {
    data.Show = false;
    return;
  }
  FAskingExtraLine = true;
  // Lowers the flag on every way out, an exception from the handler included; left up, it would
  // stop all later questions.
  ScopeGuard asked([&] { FAskingExtraLine = false; });
  data.ExtraLineSection = u"EXTRALINE";
  data.ExtraLineCaption = u"Use OnGetExtraLineData event";
  if (Manager && Manager->OnGetMenuExtraLineData) {
    TBitmap* graphic = nullptr;
    Manager->OnGetMenuExtraLineData(firstItem, data.ExtraLineSection, data.ExtraLineCaption, graphic,
                                    data.Show);
    // The graphic handed over is the menus' to free.
    if (graphic) data.ExtraLineGraphic = Own(graphic);
  }
  // Removes every ampersand, not only accelerator marks: "R&&D" becomes "RD".
  std::erase(data.ExtraLineCaption, u'&');
  if (!data.Show) data.ExtraLineGraphic.reset();
}

void TsSkinableMenus::MeasureItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || item->ComponentState().Contains(csDestroying)) return;
  SkinnedPopupOpen = true;
  // A local copy: the first item and the extra-line flag filled in below serve this one measure
  // and are not stored back from here.
  TsMenuBackground record = FindMenuBackground(item, 0, 0, nullptr);
  MenuDrawKind = item->IsLine()        ? TMenuDrawKind::separator
                 : IsCaptionItem(item) ? TMenuDrawKind::caption
                                       : TMenuDrawKind::item;
  if (!record.FirstItem) {
    record.FirstItem = FirstItemOfMenu(item);
    const bool designing = Manager && Manager->ComponentState().Contains(csDesigning);
    if (!FAskingExtraLine && !designing) {
      TExtraLineData data;
      AskExtraLineData(record.FirstItem, data);
      record.ShowExtraLine = data.Show;
    }
  }
  PrepareItemFont(Canvas, item, item->Default());
  // The handler is given the canvas font to work on, so it runs before the text is measured.
  if (Manager && Manager->OnGetPopupItemData) {
    TskMenuItemData data(Canvas->Font());
    Manager->OnGetPopupItemData(item, TOwnerDrawState{}, &data);
  }
  Width = ItemWidth(item, Canvas, record);
  Height = GetItemHeight(item, Canvas);
}

int TsSkinableMenus::GetMenuWidth(TMenuItem* item, TCanvas* canvas) {
  TMenuItem* parent = item->Parent();
  if (!parent) return 0;
  TsMenuBackground record = FindMenuBackground(item, 0, 0, nullptr);
  if (!record.FirstItem) {
    TExtraLineData data;
    if (!FAskingExtraLine) AskExtraLineData(FirstItemOfMenu(item), data);
    // During the question `data` still holds its defaults, so the extra line is counted as hidden
    // whatever they say.
    record.ShowExtraLine = data.Show && !FAskingExtraLine;
  }
  int total = 0, column = 0;
  bool any = false;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* sub = parent->Items(i);
    if (!sub->Visible()) continue;
    // A break on the first visible item closes nothing, since there is no column before it;
    // without `any` an empty column's gap would be added.
    if (sub->Break() != mbNone && any) {
      total += column + kColumnGap;
      column = 0;
    }
    any = true;
    PrepareItemFont(canvas, sub, sub->Default());
    column = std::max(column, ItemWidth(sub, canvas, record) + kColumnMargin);
  }
  return total + column;
}

// Height of the tallest column, hidden items left out. Items of 22 and 22, then a break and one of
// 22, give 44. The font is prepared for each item because a default item is measured in bold.
int TsSkinableMenus::GetMenuHeight(TMenuItem* item, TCanvas* canvas) {
  TMenuItem* parent = item->Parent();
  if (!parent) return 0;
  int tallest = 0, column = 0;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* sub = parent->Items(i);
    if (!sub->Visible()) continue;
    if (sub->Break() != mbNone) column = 0;
    PrepareItemFont(canvas, sub, sub->Default());
    column += GetItemHeight(sub, canvas);
    tallest = std::max(tallest, column);
  }
  return tallest;
}

}  // namespace tk
