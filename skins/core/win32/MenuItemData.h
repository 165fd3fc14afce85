// TskMenuItemData: what the manager's OnGetPopupItemData may change about a popup item before the skinned
// menus measure or draw it.
//   void TForm1::ItemData(TMenuItem* item, TOwnerDrawState, TskMenuItemData* data) {
//     if (item->Tag() == 1) data->Font->SetColor(clRed);    // written in red, not the skin's colour
//   }
#pragma once

namespace tk {

class TFont;

class TskMenuItemData {
 public:
  explicit TskMenuItemData(TFont* font) : Font(font) {}
  TFont* const Font;  // borrowed: the font the item is written in
};

}  // namespace tk
