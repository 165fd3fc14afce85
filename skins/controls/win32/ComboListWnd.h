// TskComboListWnd: the skin handler of a combo box's list, the drop-down one or the one a CBS_SIMPLE
// combo box shows under its edit. Its combo box's handler makes it when the list first asks for its
// colours. The items are the list's own; the handler gives the list the skin's colour, a one-colour frame
// and skinned scroll bars.
//   auto* list = TskComboListWnd::CreateList(listWnd, nullptr, manager, AnsiString("EDIT"), true, false);
#pragma once

#include "skins/controls/win32/EditWnd.h"

namespace tk {

class TskComboListWnd : public TskEditWnd {
 public:
  TK_CLASS(TskComboListWnd)
  TskComboListWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                  bool Repaint);
  TskComboListWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                  bool Repaint, bool SimpleList);
  // The list handler of a combo box; `simpleList` for the list of a CBS_SIMPLE one. A drop-down list is
  // made one pixel wider, so that the system computes its frame again, now through the handler.
  static TskComboListWnd* CreateList(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                     AnsiString Section, bool Repaint, bool SimpleList);

  bool KeepsVisualStyle() const override;
  void WndProc(TMessage& Message) override;

  // The list's face in the cache: the skin's colour in its border colour's frame (a simple list: the
  // edit's face).
  void PaintComboListCache();

  bool Tracking = false;    // the list tracks the mouse (a drop-down list while open)
  bool SimpleList = false;  // the list of a CBS_SIMPLE combo box

 private:
  void PaintListFrame();
  void FillUnderSimpleList(HDC comboDC);
  void PressOnFrame(TMessage& Message);
  void ReleaseButton(TMessage& Message);
  void PrintList(TMessage& Message);
  void PassStraightOn(TMessage& Message);

  bool FRepaint;
};

// A combo box list's own messages: it starts and ends tracking the mouse.
inline constexpr UINT ComboListStartTrack = 0x1AE;
inline constexpr UINT ComboListEndTrack = 0x1AF;

}  // namespace tk
