// The provider's menu line in its window image, and the copy of its background that the skinned menus
// paint single items over.
#include "skins/controls/win32/SystemFonts.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "skins/forms/win32/CacheCopy.h"
#include "skins/forms/win32/MenuLineServices.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// The entry of the window's menu bar that shows `item`: its submenu or its command.
int MenuBarEntryOf(HMENU bar, TMenuItem* item) {
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(bar, UINT(i), TRUE, &info)) continue;
    if (info.hSubMenu ? item->Count() > 0 && info.hSubMenu == item->Handle() : info.wID == item->Command())
      return i;
  }
  return -1;
}

// The item of the form's menu bar that entry `index` of the window's bar shows; nil when none.
TMenuItem* MenuBarItemAt(TCustomForm* form, HMENU bar, int index) {
  auto* menu = dynamic_cast<TMainMenu*>(form->Menu());
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_SUBMENU;
  if (!menu || !GetMenuItemInfoW(bar, UINT(index), TRUE, &info)) return nullptr;
  return info.hSubMenu ? menu->FindItem(reinterpret_cast<UINT_PTR>(info.hSubMenu), fkHandle)
                       : menu->FindItem(info.wID, fkCommand);
}

// The provider's menu line as its items are painted over it: the clean copy of the line, placed where
// PaintMenuLine took it from the window image.
bool ProviderMenuLineOf(TObject* owner, TMenuLineBackground& line) {
  auto* provider = dynamic_cast<TsSkinProvider*>(owner);
  if (!provider || !provider->OwnerForm || !provider->MenuLineCache || provider->MenuLineCache->Width() == 0)
    return false;
  line.Line = provider->MenuLineCache.get();
  const int band = provider->OwnerForm->BorderWidth();
  line.Origin = TPoint{
      provider->ClientOffsetX() - band,
      provider->ClientOffsetY() - provider->GetMenuLineCount() * provider->MenuLineHeight() - band - 1};
  line.Contoured = provider->ExtBorderForm != nullptr;
  line.Form = provider->OwnerForm;
  return true;
}

}  // namespace

void RegisterProviderMenuLine() { SkinManagerServices().ProviderMenuLine = &ProviderMenuLineOf; }

int TsSkinProvider::MenuLineSectionIndex() const {
  const TsSkinModel& model = SkinData()->GetSkinManager()->Model();
  const int own = MenuLineSkin().empty() ? -1 : model.GetSectionIndex(MenuLineSkin());
  return own >= 0 ? own : model.GetSectionIndex("MENULINE");
}

void TsSkinProvider::PaintMenuLine(const TsBackgroundCache& behind) {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const TRect shadow = GetShadowMargins();
  const int lines = GetMenuLineCount();
  const int top = StdFrameWidth(true) + CaptionHeight(true) + shadow.Top;
  const TRect line{shadow.Left, top, cache->Width() - shadow.Right, top + lines * MenuLineHeight() + 1};
  const int section = MenuLineSectionIndex();
  if (manager->Model().IsValidSectionIndex(section))
    PaintSectionItem(section, manager->Model().GeneralData()[size_t(section)].SectionName, behind, -1, -1,
                     manager, cache, TPoint{}, line, FormStateIndex(section));
  MenuLineCache->SetPixelFormat(pf32bit);
  MenuLineCache->SetSize(RectWidth(line), RectHeight(line));
  BitBlt(MenuLineCache->Canvas()->Handle(), 0, 0, RectWidth(line), RectHeight(line),
         cache->Canvas()->Handle(), ClientOffsetX() - OwnerForm->BorderWidth(),
         ClientOffsetY() - lines * MenuLineHeight() - OwnerForm->BorderWidth() - 1, SRCCOPY);
  PaintMenuLineItems(section);
}

void TsSkinProvider::PaintMenuLineItems(int section) {
  HWND wnd = FormWnd();
  HMENU menu = wnd ? GetMenu(wnd) : nullptr;
  if (!menu) return;
  SetCanvasSystemFont(SkinData()->CacheBitmap->Canvas(), TSystemFontKind::Menu);
  // Entries the skinned menus paint are drawn by them over the line's background; others are written in
  // the line's colours at the places the system gives them.
  RECT window{};
  GetWindowRect(wnd, &window);
  const TRect shadow = GetShadowMargins();
  const int dx = ExtraBorderWidth() + shadow.Left - window.left;
  const int dy = ExtraTitleHeight() + shadow.Top - window.top + (ExtTitle ? 4 : 0);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    RECT item{};
    if (!GetMenuItemRect(wnd, menu, UINT(i), &item)) continue;
    const TRect r{item.left + dx, item.top + dy, item.right + dx, item.bottom + dy};
    if (!DrawSkinnedMenuLineItem(MenuBarItemAt(OwnerForm, menu, i), r, TOwnerDrawState{odNoAccel}))
      DrawMenuLineEntry(menu, i, r, section, false);
  }
}

void TsSkinProvider::DrawMenuLineEntry(HMENU menu, int index, const TRect& r, int section, bool hot) {
  wchar_t text[256];
  const int length = GetMenuStringW(menu, UINT(index), text, 256, MF_BYPOSITION);
  if (length <= 0) return;
  const bool enabled = !(GetMenuState(menu, UINT(index), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
  WriteSectionText(SkinData()->CacheBitmap->Canvas(),
                   WideString(reinterpret_cast<const char16_t*>(text), size_t(length)), enabled, r,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_HIDEPREFIX, section, hot,
                   SkinData()->GetSkinManager());
}

bool TsSkinProvider::DrawSkinnedMenuLineItem(TMenuItem* item, const TRect& r, TOwnerDrawState state) {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  TsSkinableMenus* menus = manager ? manager->SkinableMenus() : nullptr;
  return menus && menus->PaintsMenuLineItem(item) &&
         menus->PaintMenuLineItem(item, SkinData()->CacheBitmap->Canvas(), r, state);
}

void TsSkinProvider::RepaintMenuLineItem(TMenuItem* item, const TRect& r, int state) {
  HWND wnd = FormWnd();
  TBitmap* cache = SkinData()->CacheBitmap.get();
  HMENU bar = wnd ? GetMenu(wnd) : nullptr;
  if (!item || !bar || !cache || !MenuLineVisible() || MenuLineHeight() <= 0) return;
  const int entry = MenuBarEntryOf(bar, item);
  if (entry < 0) return;
  // The line's clean background lies in MenuLineCache, taken from where PaintMenuLine took it.
  const int band = OwnerForm->BorderWidth();
  const int ox = ClientOffsetX() - band,
            oy = ClientOffsetY() - GetMenuLineCount() * MenuLineHeight() - band - 1;
  BitBlt(cache->Canvas()->Handle(), r.Left, r.Top, RectWidth(r), RectHeight(r),
         MenuLineCache->Canvas()->Handle(), r.Left - ox, r.Top - oy, SRCCOPY);
  SetCanvasSystemFont(cache->Canvas(), TSystemFontKind::Menu);
  const TOwnerDrawState drawState =
      state > 0 ? TOwnerDrawState{odNoAccel, odHotLight} : TOwnerDrawState{odNoAccel};
  if (!DrawSkinnedMenuLineItem(item, r, drawState))
    DrawMenuLineEntry(bar, entry, r, MenuLineSectionIndex(), state > 0);
  // The image is wider than the window by the border window's shadow and extra border.
  const TRect shadow = GetShadowMargins();
  const int dx = ExtraBorderWidth() + shadow.Left, dy = ExtraTitleHeight() + shadow.Top;
  HDC dc = GetWindowDC(wnd);
  CopyFromCache(dc, r.Left - dx, r.Top - dy, RectWidth(r), RectHeight(r), cache, r.Left, r.Top);
  ReleaseDC(wnd, dc);
}

}  // namespace tk
