// TskTabControlWnd: the skin handler of tab controls ("SysTabControl32" windows and the toolkit's tab
// and page controls). The page frame is the section of the tab position over what lies behind the
// control; the tabs are the position's tab section, inactive ones row by row from the page outward, the
// selected one last over the frame; a control whose tabs do not fit gets its scroll arrows skinned.
//   Create<TskTabControlWnd>(tabs, nullptr, manager, AnsiString("PAGECONTROL"), false);
#pragma once

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/SpinWnd.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;

class TskTabControlWnd : public TskMainWnd {
 public:
  TK_CLASS(TskTabControlWnd)
  using TskMainWnd::TskMainWnd;
  ~TskTabControlWnd() override;

  void WndProc(TMessage& Message) override;
  // The display area of the pages (window coordinates).
  virtual void GetPageRect(TRect& Rect);
  // The rectangle the page frame is painted in: the window, its tab side moved to the pages.
  virtual void GetPageFrameRect(TRect& Rect);
  // The band the tabs stand in: the window, its page side moved to the pages.
  TRect TabStripRect();
  // Tab `index` as the skin draws it; empty for an index that names no tab.
  TRect TabRect(int index, bool active);
  // The row of tab `index`: 1 farthest from the pages, later rows nearer.
  int TabRowOf(int index);
  // A handler for the scroll arrows the control shows now, none when it shows none.
  void RefreshArrows();
  void FreeArrowsHandler();

  TOwned<TskSpinWnd> ArrowsHandler;  // FreeArrowsHandler detaches it from its window and frees it

 protected:
  // The frame, the tabs and the graphic children into wParam's DC, else the window's.
  void PaintTabControl(TMessage& Message);
  // Tab `index` in `state` (0 normal, 1 hot, 2 active) into `target`, whose top-left lies at `origin` in
  // the window.
  virtual void DrawTab(int index, int state, TBitmap* target, TPoint origin);

 private:
  bool HandleTabCommand(TMessage& Message);
  void RenderTabsAndFrame();
  void DrawTabText(int index, int state, TBitmap* target, const TRect& r);
  void DrawSideTabText(const WideString& text, int image, int state, TBitmap* target, TRect r);
  int TabCount();
};

}  // namespace tk
