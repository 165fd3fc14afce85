// The provider's menu line in its window image, and the copy of its background that the skinned menus
// paint single items over.
#include "skins/controls/win32/SystemFonts.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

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
  // The skinned menus draw each item over the line's background; until they do, the bar's own entries
  // are written in the line's colours at the places the system gives them.
  TCanvas* canvas = SkinData()->CacheBitmap->Canvas();
  SetCanvasSystemFont(canvas, TSystemFontKind::Menu);
  RECT window{};
  GetWindowRect(wnd, &window);
  const TRect shadow = GetShadowMargins();
  const int dx = ExtraBorderWidth() + shadow.Left - window.left;
  const int dy = ExtraTitleHeight() + shadow.Top - window.top + (ExtTitle ? 4 : 0);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_HIDEPREFIX;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    RECT item{};
    if (!GetMenuItemRect(wnd, menu, UINT(i), &item)) continue;
    wchar_t text[256];
    const int length = GetMenuStringW(menu, UINT(i), text, 256, MF_BYPOSITION);
    if (length <= 0) continue;
    const bool enabled = !(GetMenuState(menu, UINT(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
    const TRect r{item.left + dx, item.top + dy, item.right + dx, item.bottom + dy};
    WriteSectionText(canvas, WideString(reinterpret_cast<const char16_t*>(text), size_t(length)), enabled, r,
                     format, section, false, SkinData()->GetSkinManager());
  }
}

}  // namespace tk
