// The kinds of menu items the skinned menus tell apart.
#include "skins/core/win32/MenuItemKinds.h"

#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menu.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Answers questions about one menu item from its caption, its parent, and the menu and owners it
// hangs from; nothing is kept between calls. The item is dereferenced unchecked, so callers pass a
// live one, while a missing parent, menu or image list has an answer of its own. The title is cut
// from the same caption that the caption test looks at, but the cutting does not repeat that test.
bool IsCaptionItem(const TMenuItem* item) {
  const AnsiString& caption = item->Caption();
  return caption.size() > 1 && caption.front() == '-' && caption.back() == '-';
}

bool IsMainMenuTopItem(const TMenuItem* item) { return item->IsTopLevel(); }

bool IsSystemMenuItem(const TMenuItem* item) {
  const TMenu* menu = item->GetParentMenu();
  return menu && menu->Name().starts_with("skSysMenu");
}

bool InFirstMenuColumn(const TMenuItem* item) {
  const TMenuItem* parent = item->Parent();
  // Without a parent there are no siblings to look through, so the item's own break decides.
  if (!parent) return item->Break() == mbNone;
  for (int i = 0; i <= parent->IndexOf(item); ++i)
    if (parent->Items(i)->Break() != mbNone) return false;
  return true;
}

TCustomForm* MenuFormOf(const TMenuItem* item) {
  const TComponent* start = item->GetParentMenu();
  for (const TComponent* c = start ? start : item; c; c = c->Owner())
    if (auto* form = dynamic_cast<TCustomForm*>(const_cast<TComponent*>(c))) return form;
  return nullptr;
}

TMenuItem* FirstItemOfMenu(TMenuItem* item) {
  TMenuItem* parent = item->Parent();
  return parent && parent->Count() > 0 ? parent->Items(0) : item;
}

bool MenuReadsRightToLeft(const TMenuItem* item) {
  const TMenu* menu = item->GetParentMenu();
  return SysLocale().MiddleEast && menu && menu->BiDiMode() != bdLeftToRight;
}

bool HasItemImage(const TMenuItem* item) {
  TCustomImageList* images = item->GetImageList();
  // An index at or past the list's count is treated like a negative one: no image.
  return images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count();
}

WideString ItemCaption(const TMenuItem* item) { return AnsiToWide(item->Caption()); }

WideString CaptionItemTitle(const TMenuItem* item) {
  const WideString caption = ItemCaption(item);
  const size_t first = caption.find(u'-');
  if (first == WideString::npos) return caption;
  // For "-File-" the dashes are at 0 and 5, so substr(1, 4) gives "File"; "--" gives an empty
  // title, and with a single dash everything after it is taken.
  const size_t second = caption.find(u'-', first + 1);
  return caption.substr(first + 1, second == WideString::npos ? WideString::npos : second - first - 1);
}

}  // namespace tk
