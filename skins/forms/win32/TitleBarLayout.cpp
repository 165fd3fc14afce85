// Where a title bar's items lie in the title: each alignment makes a run of items from its own start.
#include "skins/forms/win32/TitleBar.h"

namespace tk {

void TsTitleBar::ArrangeItems() {
  for (int& sum : AlignWidths) sum = 0;
  for (int i = 0; i < FItems->Count(); ++i)
    if (TskTitleBarItem* item = FItems->Items(i); item->Visible())
      AlignWidths[item->Align()] += item->Width();
  const int left = AlignWidths[tbaLeft], right = AlignWidths[tbaRight];
  int cursors[4];
  cursors[tbaLeft] = ItemsArea.Left;
  cursors[tbaRight] = ItemsArea.Right - right;
  cursors[tbaCenter] = ItemsArea.Left + (CaptionRight - ItemsArea.Left - AlignWidths[tbaCenter]) / 2;
  cursors[tbaCenterInSpace] =
      ItemsArea.Left + left + (RectWidth(ItemsArea) - right - left - AlignWidths[tbaCenterInSpace]) / 2;
  for (int i = 0; i < FItems->Count(); ++i)
    if (TskTitleBarItem* item = FItems->Items(i); item->Visible()) PlaceItem(item, cursors[item->Align()]);
}

void TsTitleBar::PlaceItem(TskTitleBarItem* item, int& cursor) {
  TRect& r = item->Bounds;
  switch (item->Style()) {
    case bsMenu:  // hangs from the title's top
      r.Top = ItemsArea.Top;
      break;
    case bsTab:  // stands on the title's bottom
      r.Top = ItemsArea.Bottom - item->Height();
      break;
    default:
      r.Top = AreaCenterY - item->Height() / 2;
      break;
  }
  r.Bottom = r.Top + item->Height();
  r.Left = cursor;
  r.Right = cursor + item->Width();
  cursor = r.Right;
}

}  // namespace tk
