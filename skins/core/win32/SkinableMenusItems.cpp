// The skinned menus' drawing of popup items: each over its popup's cached background, with the frame of
// the popup window completed beside it.
#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MenuItemData.h"
#include "skins/core/win32/MenuItemKinds.h"
#include "skins/core/win32/PostedMenuItems.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/SysInfo.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

namespace {

// The popup's client area lies inside the system's frame of the popup window.
constexpr int kClientOffset = 3;
// A disabled item shows this much of its own drawing over the background.
constexpr double kDisabledItemWeight = 0.6;
// The shortcut and the part of a caption after a tab keep this far from the item's right edge.
constexpr int kRightTextMargin = 8;

// Tells whether the item is the first, or the last, visible one of its parent. Hidden items are
// skipped, so a hidden first item leaves the role to the next visible one. An item without a
// parent counts as both.
bool VisibleEdgeItem(TMenuItem* item, bool first) {
  TMenuItem* parent = item->Parent();
  if (!parent) return true;
  const int n = parent->Count();
  for (int k = 0; k < n; ++k) {
    // Counts from the end when the last item is wanted: with five items, k = 0 reads index 4.
    TMenuItem* sub = parent->Items(first ? k : n - 1 - k);
    if (sub->Visible()) return sub == item;
  }
  return false;
}

}  // namespace

// Draws one popup item. It finds or builds the popup's background, completes the window frame
// beside the item, then hands over by kind: separator, caption or normal item. Without a
// background only the item's own handler draws.
void TsSkinableMenus::DrawMenuItem(TObject* Sender, TCanvas* Canvas, const TRect& R, TOwnerDrawState State) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !Canvas || !Manager || !Manager->Active()) return;
  const bool firstColumn = InFirstMenuColumn(item);
  TCanvasLock lock(*Canvas);
  const auto drawOwn = [&] {
    if (item->OnDrawItem) item->OnDrawItem(item, Canvas, R, State.Contains(odSelected));
  };
  try {
    // The lookup gives null when the canvas does not belong to a window, for example when it draws
    // into a memory bitmap; the popup's size then has to be measured below.
    HWND wnd = IsWinNT() ? WindowFromDC(Canvas->Handle()) : nullptr;
    int w = 0, h = 0;
    TsMenuBackground record;
    if (RECT bounds; wnd && GetWindowRect(wnd, &bounds)) {
      // The window's size includes its frame, so the background covers the whole window and not
      // just the client area where items are drawn.
      w = bounds.right - bounds.left;
      h = bounds.bottom - bounds.top;
      record = FindMenuBackground(item, w, h, wnd);
    } else {
      // Without the window the popup is measured, item by item, only when its background is built.
      wnd = nullptr;
      // A size of 0 only looks for a background already cached, whatever its size.
      record = FindMenuBackground(item, 0, 0, nullptr);
      if (!record.Bitmap) {
        w = GetMenuWidth(item, Canvas) + 2 * BorderWidth;
        h = GetMenuHeight(item, Canvas) + 2 * BorderWidth;
        record = FindMenuBackground(item, w, h, nullptr);
      }
    }
    // With the window known, its frame is completed directly. Otherwise a request is posted,
    // unless posted items are already waiting, so drawing several items in a row does not queue
    // one for each.
    if (wnd && record.Bitmap)
      CopyFrameParts(wnd, item, R, record, firstColumn);
    else if (!wnd && PostedMenuItemCount() == 0)
      PostMenuBackgroundRequest(item);
    if (!record.Bitmap) {
      drawOwn();
      return;
    }
    // Separators and captions return here, so the item's own OnDrawItem handler is not called
    // after them.
    if (item->IsLine()) return DrawSeparator(item, Canvas, R, record);
    if (IsCaptionItem(item)) return DrawCaptionItem(item, Canvas, R, record);
    DrawNormalItem(item, Canvas, R, State, record, firstColumn);
    // Runs last so that the item's own handler draws over the finished skin.
    drawOwn();
  } catch (...) {
    // The item's own drawing still has its say; the failure goes on to the window procedure's guard,
    // which reports it, and the canvas is unlocked on the way.
    drawOwn();
    throw;
  }
}

// Copies the parts of the window frame that adjoin this item from the background. The first
// visible item brings the top strip and the left strip at full height, the last visible one the
// bottom strip, and any item the piece of the right edge at its own height.
void TsSkinableMenus::CopyFrameParts(HWND wnd, TMenuItem* item, const TRect& r,
                                     const TsMenuBackground& record, bool firstColumn) {
  HDC dc = GetWindowDC(wnd);
  HDC src = record.Bitmap->Canvas()->Handle();
  const int w = record.Bitmap->Width(), h = record.Bitmap->Height();
  if (VisibleEdgeItem(item, true)) {
    BitBlt(dc, 0, 0, w, BorderWidth, src, 0, 0, SRCCOPY);
    // The bool works as a factor of 0 or 1: the extra line widens the left strip only for an item
    // in the first column.
    const int left = ExtraLineWidthOf(record) * firstColumn + std::max(GetSkinBorderWidth(), BorderWidth);
    BitBlt(dc, 0, 0, left, h, src, 0, 0, SRCCOPY);
  }
  if (VisibleEdgeItem(item, false))
    BitBlt(dc, 0, h - BorderWidth, w, BorderWidth, src, 0, h - BorderWidth, SRCCOPY);
  // The item's rectangle is in client coordinates, while the device context and the background
  // start at the window's corner. With a BorderWidth of 3, an item at top 40 copies from and to
  // row 43.
  BitBlt(dc, w - BorderWidth, r.Top + BorderWidth, BorderWidth, RectHeight(r), src, w - BorderWidth,
         r.Top + BorderWidth, SRCCOPY);
  ReleaseDC(wnd, dc);
}

// Fills areas that no item covers: the rest of a column that ends above the popup's bottom, and
// the gap to the left of a new column. An item without a parent has no column to finish.
void TsSkinableMenus::FillBelowItem(TMenuItem* item, TCanvas* canvas, const TRect& r, TBitmap* bg) {
  TMenuItem* parent = item->Parent();
  if (!parent) return;
  const int index = parent->IndexOf(item);
  // The item ends its column if the next one begins another, or if it is the last of its parent.
  const bool nextStartsColumn = index + 1 < parent->Count() && parent->Items(index + 1)->Break() != mbNone;
  // The height of the client area: a background 300 high gives 294. An item in it that ends its
  // column at 200 has 94 rows filled below it, read from background row 203 onwards.
  const int bottom = bg->Height() - 2 * kClientOffset;
  const bool last = index + 1 == parent->Count();
  HDC dc = canvas->Handle(), src = bg->Canvas()->Handle();
  if ((nextStartsColumn || last) && r.Bottom < bottom)
    BitBlt(dc, r.Left, r.Bottom, RectWidth(r), bottom - r.Bottom, src, r.Left + kClientOffset,
           r.Bottom + kClientOffset, SRCCOPY);
  // The gap between this column and the one before it.
  if (item->Break() != mbNone && r.Left >= 4)
    BitBlt(dc, r.Left - 4, 0, 4, bottom, src, r.Left - 4 + kClientOffset, kClientOffset, SRCCOPY);
}

// Composes the item in a bitmap of its own and copies it to the canvas in one step. It starts from
// the matching piece of the popup's background, then adds the item section, the check mark, the
// picture and the texts, in that order, so later layers lie on top.
void TsSkinableMenus::DrawNormalItem(TMenuItem* item, TCanvas* canvas, const TRect& r, TOwnerDrawState state,
                                     const TsMenuBackground& record, bool firstColumn) {
  MenuDrawKind = TMenuDrawKind::item;
  TBitmap* bg = record.Bitmap;
  // Comes before the size check below, so the area under the item is filled even if the item
  // itself has no room.
  FillBelowItem(item, canvas, r, bg);
  const int extra = ExtraLineWidthOf(record) * firstColumn;
  // In the first column the extra line takes its width from the item's left; the max keeps the
  // result from going negative when the item is narrower than the line.
  const int w = std::max(0, RectWidth(r) - extra), h = RectHeight(r);
  if (w == 0 || h <= 0) return;
  const bool rtl = MenuReadsRightToLeft(item);
  // The item's place in the background, which also covers the frame: an item at (0, 40) beside an
  // extra line of 20 reads from (23, 43).
  const TPoint at{r.Left + extra + kClientOffset, r.Top + kClientOffset};
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, bg->Canvas()->Handle(), at.X, at.Y, SRCCOPY);
  const TsSkinModel& model = Manager->Model();
  const int section = model.GetSectionIndex("MENUITEM");
  if (model.IsValidSectionIndex(section))
    PaintSectionItem(section, "MENUITEM", MakeBackgroundCache(bg, 0, 0), -1, -1, Manager, bmp.get(), at,
                     TRect{0, 0, w, h}, item->Enabled() && state.Contains(odSelected) ? 1 : 0);
  DrawCheckGlyph(item, bmp.get(), state, rtl);
  DrawItemGlyph(item, bmp.get(), state, rtl, extra);
  DrawItemTexts(item, bmp.get(), state, rtl);
  // The handler draws into the item's bitmap, so its coordinates start at 0, 0. It runs before the
  // blend below, and what it draws on a disabled item is faded with the rest.
  if (OnDrawItem) OnDrawItem(item, bmp->Canvas(), MenuDrawKind, state, TRect{0, 0, w, h});
  if (!item->Enabled())
    BlendBitmapRect(bmp.get(), 0, 0, bg, TRect{at.X, at.Y, at.X + w - 1, at.Y + h - 1}, kDisabledItemWeight,
                    clFuchsia);
  BitBlt(canvas->Handle(), r.Left + extra, r.Top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
  // Systems that draw no frame of their own under the items lose the extra line beside the first item.
  if (extra > 0 && item->MenuIndex() == 0 && (!IsWinNT() || IsWinVistaOrLater()))
    BitBlt(canvas->Handle(), 0, 0, extra, bg->Height() - 2 * kClientOffset, bg->Canvas()->Handle(),
           kClientOffset, kClientOffset, SRCCOPY);
}

// Writes up to three texts: the caption, the part of it after a tab, and the shortcut. They share
// one font, which the application's OnGetPopupItemData handler may change first.
void TsSkinableMenus::DrawItemTexts(TMenuItem* item, TBitmap* bmp, TOwnerDrawState state, bool rtl) {
  TCanvas* canvas = bmp->Canvas();
  PrepareItemFont(canvas, item, state.Contains(odDefault));
  // Kept to detect a change by the handler, which is given this canvas's font. If the colour
  // differs afterwards, the texts are written with section -1 instead of the skin's.
  const TColor before = canvas->Font()->Color();
  if (Manager->OnGetPopupItemData) {
    TskMenuItemData data(canvas->Font());
    Manager->OnGetPopupItemData(item, state, &data);
  }
  // A colour of the application's own wins over the skin's.
  const int section = canvas->Font()->Color() != before ? -1 : Manager->Model().GetSectionIndex("MENUITEM");
  const bool enabled = item->Enabled();
  const bool hot = enabled && (state.Contains(odSelected) || state.Contains(odHotLight));
  const int w = bmp->Width(), h = bmp->Height();
  // The caption starts after the glyph column: a glyph 16 wide with a Margin of 2 and a Spacing of
  // 3 gives 23. Right to left, the same distance is kept free on the right.
  const int indent = GetItemGlyphSize(item).cx + 2 * Margin + Spacing;
  TRect text{rtl ? 0 : indent, 1 + Margin, rtl ? w - indent : w, h - Margin};
  WideString caption = ItemCaption(item), after;
  if (const size_t tab = caption.find(u'\t'); tab != WideString::npos) {
    // "Open\tCtrl+O" is split into the caption "Open" and the right-aligned "Ctrl+O"; the tab
    // itself is dropped.
    after = caption.substr(tab + 1);
    caption.resize(tab);
  }
  static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT align = kAlignments[size_t(Alignment)];
  // A leading backspace character marks a right-aligned caption. It is removed, and the spaces
  // added at the end keep the text off the edge.
  if (!caption.empty() && caption.front() == u'\b') {
    caption = caption.substr(1) + u"      ";
    align = DT_RIGHT;
  }
  const UINT prefix = state.Contains(odNoAccel) ? DT_HIDEPREFIX : 0;
  // A caption with a carriage return is broken into lines. DT_VCENTER works only with
  // DT_SINGLELINE, so such a caption starts at the top of its rectangle.
  UINT flags = DT_NOCLIP | DT_EXPANDTABS | DT_VCENTER | align | prefix |
               (caption.find(u'\r') != WideString::npos ? DT_WORDBREAK : DT_SINGLELINE);
  if (rtl) flags |= DT_RIGHT | DT_RTLREADING;
  canvas->Brush()->SetStyle(bsClear);
  WriteSectionText(canvas, caption, enabled, text, flags, section, hot, Manager);
  const TRect right{text.Left, text.Top, w - kRightTextMargin, text.Bottom};
  if (!after.empty())
    WriteSectionText(canvas, after, enabled, right, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | prefix, section,
                     hot, Manager);
  const WideString shortCut = AnsiToWide(ShortCutToText(item->ShortCut()));
  if (shortCut.empty()) return;
  // The shortcut is measured and placed by hand. In an item 200 wide, a text of 40 runs from 152
  // to 192; right to left it starts at 6.
  const int sw = canvas->TextExtent(shortCut).cx;
  const int left = rtl ? 6 : w - sw - kRightTextMargin;
  WriteSectionText(canvas, shortCut, enabled, TRect{left, text.Top, left + sw, text.Bottom},
                   DT_SINGLELINE | DT_VCENTER, section, hot, Manager);
}

}  // namespace tk
