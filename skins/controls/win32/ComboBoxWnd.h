// TskComboBoxWnd: the skin handler of combo boxes (toolkit or foreign "COMBOBOX" windows). The control
// paints its item; the handler paints the face, the frame and the drop-down button from the skin, and
// gives the list a handler of its own (TskComboListWnd) when the list first asks for its colours.
//   auto* combo = Create<TskComboBoxWnd>(box->Handle(), boxSkinData, nullptr, AnsiString("COMBOBOX"), true);
#pragma once

#include <memory>

#include "skins/controls/win32/EditWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SolidBrushCache.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TskComboListWnd;

class TskComboBoxWnd : public TskEditWnd {
 public:
  TK_CLASS(TskComboBoxWnd)
  TskComboBoxWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                 bool Repaint);
  ~TskComboBoxWnd() override;

  void WndProc(TMessage& Message) override;

  // The drop-down button in window coordinates: a scroll bar wide at the right (at the left for a window
  // that reads right to left), 2 pixels in from the edges; empty for a CBS_SIMPLE box.
  virtual void GetButtonRect(TRect& Rect);
  // The button, in its state, drawn over a copy of the face into `dc`.
  void PaintButton(HDC dc);
  void RepaintButton();
  void RepaintControl();
  // The selected item's text (or the window text) written into the cache beside the button.
  void PaintItemText();
  // The face of a CBS_SIMPLE box: its edit's height, no button.
  void PaintSimpleFace();
  int GetComboGlyphHeight();

  HWND ListWnd = nullptr;                      // the list, learnt from its first WM_CTLCOLORLISTBOX
  std::unique_ptr<TsCommonData> ListSkinData;  // the list handler's
  TOwned<TskComboListWnd> ListHandler;         // FreeListHandler detaches and frees it
  bool ListOpening = false;                    // a WM_CTLCOLORLISTBOX is being answered

 private:
  bool HandleComboCommand(TMessage& Message);
  void AnswerListColors(TMessage& Message);
  void FreeListHandler();
  void PaintCombo(TMessage& Message);
  void PrintCombo(TMessage& Message);
  void KillFocus(TMessage& Message);
  void MouseEnter(TMessage& Message);
  void MouseLeave(TMessage& Message);
  bool IsSimple() const;
  // The owner draws the item (CBS_OWNERDRAWFIXED or CBS_OWNERDRAWVARIABLE).
  bool IsOwnerDrawn() const;

  TskSolidBrushCache FListBrush;  // answered to the list's colour question
};

}  // namespace tk
