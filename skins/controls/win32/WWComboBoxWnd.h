// TskWWComboBoxWnd: the skin handler of the combo box of another control library. It skins the box as
// the combo box handler does, but the box answers its list's colours itself, and its drop-down list is a
// control of its own (of `DropListClass`) that gets an edit handler when it is made.
//   TskWWComboBoxWnd::DropListClass = &TTheirDropList::ClassInfo;   // empty: no list is taken
//   auto* handler = TskWWComboBoxWnd::CreateForControl(box, true, AnsiString("COMBOBOX"), nullptr, data);
#pragma once

#include <memory>

#include "skins/controls/win32/ComboBoxWnd.h"
#include "toolkit/rtl/Object.h"

namespace tk {

class TControl;
class TWinControl;

class TskWWComboBoxWnd : public TskComboBoxWnd {
 public:
  TK_CLASS(TskWWComboBoxWnd)
  TskWWComboBoxWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                   bool Repaint);
  ~TskWWComboBoxWnd() override;
  // The handler of `Control`'s window.
  static TskWWComboBoxWnd* CreateForControl(TWinControl* Control, bool Repaint, AnsiString Section,
                                            TsSkinManager* SkinManager, TsCommonData* SkinData);

  void WndProc(TMessage& Message) override;
  // As the combo box's, but as wide as a scroll bar whenever the box has a button at all.
  void GetButtonRect(TRect& Rect) override;

  // The class of the library's drop-down list controls; that library is not part of the system, so it
  // stays empty unless the application names it.
  static TClass DropListClass;

  TControl* DropList = nullptr;                    // borrowed: the box's drop-down list control, once made
  std::unique_ptr<TsCommonData> DropListSkinData;  // the list handler's
  TOwned<TskEditWnd> DropListHandler;              // FreeDropListHandler detaches and frees it
  bool HasButton = true;

 private:
  // The owner's children of the list class take an edit handler.
  void TakeDropLists();
  void FreeDropListHandler();
};

}  // namespace tk
