// What the skinned menus tell apart about a menu item: its kind, its place among its siblings, the form
// its menu belongs to, and its caption read wide.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

class TCustomForm;
class TMenuItem;

// "-Title-": a caption that begins and ends with a dash (not "-" alone, a separator), drawn as a title.
bool IsCaptionItem(const TMenuItem* item);
// An item of a form's menu line.
bool IsMainMenuTopItem(const TMenuItem* item);
// An item of the skinned system menu (its menu's name begins with "skSysMenu").
bool IsSystemMenuItem(const TMenuItem* item);
// No item of its parent up to this one (itself included) starts a new column.
bool InFirstMenuColumn(const TMenuItem* item);
// The first form among the owners of the item's menu (else of the item); nil when none.
TCustomForm* MenuFormOf(const TMenuItem* item);
// The first item of the item's parent menu; the item itself without a parent.
TMenuItem* FirstItemOfMenu(TMenuItem* item);
// The system reads right to left and the item's menu does not read left to right.
bool MenuReadsRightToLeft(const TMenuItem* item);
// The item shows an image of its image list.
bool HasItemImage(const TMenuItem* item);
WideString ItemCaption(const TMenuItem* item);
// The text of a caption item: what lies between its first two dashes.
WideString CaptionItemTitle(const TMenuItem* item);

}  // namespace tk
