// The items of a form's menu line, measured by the skinned menus and drawn over the form provider's
// background of the line.
#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/MenuItemKinds.h"
#include "skins/core/win32/NonClientHeights.h"
#include "skins/core/win32/ScratchBitmaps.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SectionText.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

namespace {

// Weight of the disabled item's own drawing over the line, of 256.
constexpr int kDisabledLineAlpha = 102;
constexpr int kLineGlyphGap = 3;

// The provider of the window the menu belongs to, else the main form's.
TObject* MenuLineProvider(TMenuItem* item) {
  // The menu's own window is asked first, then the form the menu is on, and the main form only if
  // there is no such form. A form whose handle is not allocated gives null, so nothing is asked.
  const TMenu* menu = item->GetParentMenu();
  HWND wnd = menu ? menu->WindowHandle() : nullptr;
  if (!wnd) {
    TCustomForm* form = MenuFormOf(item);
    if (!form && Application) form = Application->MainForm();
    wnd = form && form->HandleAllocated() ? form->Handle() : nullptr;
  }
  return wnd ? reinterpret_cast<TObject*>(SendSkinCommand(wnd, CmdGetProvider, 0)) : nullptr;
}

// Used for measuring only: the ampersand in "&File" marks the underlined letter and takes no width
// of its own. The painting passes the full caption, because the text output needs the mark.
WideString LineCaption(const TMenuItem* item) {
  WideString caption = ItemCaption(item);
  std::erase(caption, u'&');
  return caption;
}

}  // namespace

// True only if the item's handler is this object's DrawMenuLineItem; another object's handler of
// the same method does not compare equal.
bool TsSkinableMenus::PaintsMenuLineItem(const TMenuItem* item) {
  return item &&
         item->OnAdvancedDrawItem == TAdvancedMenuDrawItemEvent(this, &TsSkinableMenus::DrawMenuLineItem);
}

// Gives the size for an item of the menu line. The font has to be prepared before the caption is
// measured, or the width would be that of whatever font the canvas had.
void TsSkinableMenus::MeasureMenuLineItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  Height = SystemNonClientHeight(SM_CYMENU) - 1;
  PrepareItemFont(Canvas, item, item->Default());
  Width = Canvas->TextExtent(LineCaption(item)).cx;
  const TMenu* menu = item->GetParentMenu();
  // Same choice as in PaintMenuLineItem, image list before item bitmap; the two must stay in step,
  // or the caption won't fit the width. A caption of 30 with a 16 pixel image gives 52, and 92
  // with WideMenuLineItems.
  if (menu && menu->Images() && item->ImageIndex() >= 0)
    Width += menu->Images()->Width() + 6;
  else if (item->HasBitmap())
    Width += item->Bitmap()->Width() + 6;
  if (WideMenuLineItems) Width += 40;
}

void TsSkinableMenus::DrawMenuLineItem(TObject* Sender, TCanvas* Canvas, const TRect& R,
                                       TOwnerDrawState State) {
  if (auto* item = dynamic_cast<TMenuItem*>(Sender)) PaintMenuLineItem(item, Canvas, R, State);
}

// Paints one item over the provider's picture of the line. Returns false, with nothing drawn, if
// the manager, the provider, its line or the item's size is missing, so the caller can tell that
// the item is still unpainted.
bool TsSkinableMenus::PaintMenuLineItem(TMenuItem* item, TCanvas* Canvas, const TRect& R,
                                        TOwnerDrawState State) {
  const auto lineOf = SkinManagerServices().ProviderMenuLine;
  if (!item || !Canvas || !Manager || !lineOf) return false;
  TMenuLineBackground line;
  TObject* provider = MenuLineProvider(item);
  if (!provider || !lineOf(provider, line) || !line.Line) return false;
  const int w = RectWidth(R), h = RectHeight(R);
  if (w <= 0 || h <= 0) return false;
  // The item's place within the line's bitmap: a left edge of 60 with the line's origin at 4 reads
  // from column 56.
  const TPoint at{R.Left - line.Origin.X, R.Top - line.Origin.Y};
  // Every item of the line is painted again at each step of a drag of the form's frame, at its own size.
  TScratchBmp32 bmp(w, h);
  HDC lineDC = line.Line->Canvas()->Handle();
  BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, lineDC, at.X, at.Y, SRCCOPY);
  const TsSkinModel& model = Manager->Model();
  const bool enabled = item->Enabled();
  const bool hot = enabled && (State.Contains(odSelected) || State.Contains(odHotLight));
  // The item's frame comes from the MENUITEM section, while its text below uses MENULINE.
  const int section = model.GetSectionIndex("MENUITEM");
  if (model.IsValidSectionIndex(section))
    PaintSectionItem(section, "MENUITEM", MakeBackgroundCache(line.Line, 0, 0), -1, -1, Manager, bmp.get(),
                     at, TRect{0, 0, w, h}, hot ? 1 : 0);
  // The reading direction is that of the line's form; without a form the item is laid out left to
  // right.
  const bool rtl = line.Form && line.Form->UseRightToLeftReading();
  int glyphWidth = 0;
  const TMenu* menu = item->GetParentMenu();
  if (TCustomImageList* images = menu ? menu->Images() : nullptr; images && item->ImageIndex() >= 0) {
    glyphWidth = images->Width();
    const int x = rtl ? w - kLineGlyphGap - glyphWidth : kLineGlyphGap;
    images->Draw(bmp->Canvas(), x, enabled ? (h - images->Height()) / 2 : 1, item->ImageIndex(), true);
  } else if (item->HasBitmap()) {
    glyphWidth = item->Bitmap()->Width();
    const int x = rtl ? w - kLineGlyphGap - glyphWidth : kLineGlyphGap;
    bmp->Canvas()->Draw(x, enabled ? (h - item->Bitmap()->Height()) / 2 : 1, item->Bitmap());
  }
  TCanvas* c = bmp->Canvas();
  PrepareItemFont(c, item, State.Contains(odDefault));
  c->Brush()->SetStyle(bsClear);
  TRect text{Margin, Margin, w - Margin, h - Margin};
  // Moves the edge on the glyph's side past it. For a width of 80, a Margin of 2 and a glyph of
  // 16, the text starts at 21, or right to left ends at 59.
  if (glyphWidth > 0) (rtl ? text.Right : text.Left) += rtl ? -(glyphWidth + 3) : glyphWidth + 3;
  static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  // DT_LEFT is 0 and adds nothing, so with left alignment the caption is centred by the DT_CENTER
  // already present.
  UINT flags =
      DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | DT_CENTER | kAlignments[size_t(Alignment)];
  if (rtl) flags |= DT_RTLREADING;
  if (State.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
  const int lineSection = model.GetSectionIndex("MENULINE");
  if (line.Contoured)
    DrawTextContoured(bmp.get(), ItemCaption(item), true, flags, Manager, lineSection, hot, text);
  else
    WriteSectionText(c, ItemCaption(item), enabled, text, flags, lineSection, hot, Manager);
  // Called before a disabled item is blended with the line, so the handler's drawing fades along
  // with it.
  if (OnDrawItem) OnDrawItem(item, c, TMenuDrawKind::menuLine, State, TRect{0, 0, w, h});
  if (!enabled)
    BlendRectConstAlpha(bmp.get(), line.Line, kDisabledLineAlpha, TRect{at.X, at.Y, at.X + w, at.Y + h},
                        TPoint{});
  // The canvas is touched only here, with the finished picture, so no half-drawn item shows.
  BitBlt(Canvas->Handle(), R.Left, R.Top, w, h, c->Handle(), 0, 0, SRCCOPY);
  return true;
}

}  // namespace tk
