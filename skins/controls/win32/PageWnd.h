// TskPageControlWnd and TskPageWnd: a tab control whose pages are windows of their own. The page control
// paints as a tab control and gives each page a handler; a page shows what its tab control shows behind
// it. Page handlers live in one library-wide list until the unit frees them or their page control's
// handler goes.
//   Create<TskPageControlWnd>(pageControl->Handle(), skinData, manager, AnsiString("PAGECONTROL"), false);
#pragma once

#include <vector>

#include "skins/controls/win32/TabWnd.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TTabSheet;

class TskPageControlWnd : public TskTabControlWnd {
 public:
  TK_CLASS(TskPageControlWnd)
  TskPageControlWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                    bool Repaint);

  void BeforeDestruction() override;
  void WndProc(TMessage& Message) override;
  // A handler for every page that has none: the sheets of a toolkit page control, else the control's
  // child windows.
  void PreparePages();
};

class TskPageWnd : public TskMainWnd {
 public:
  TK_CLASS(TskPageWnd)
  TskPageWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section, bool Repaint);

  void WndProc(TMessage& Message) override;
  // What the tab control shows behind the page into `dc` (client coordinates), then the sheet's graphic
  // children; the child windows are told the parent is painted.
  void PaintBackground(HDC dc);

  TTabSheet* Page = nullptr;  // borrowed: the sheet when the window is a toolkit page

 private:
  void AnswerBackground(TMessage& Message);
};

// The page handlers made by page controls. The list outlives the program's static objects: its handlers go
// with their page controls' handlers, or at the latest with the library's unit (FreePageHandlers), while
// their windows are still there to be given back.
std::vector<TOwned<TskPageWnd>>& PageHandlers();
// Frees every page handler, first entry first, and empties the list.
void FreePageHandlers();

}  // namespace tk
