// TskListViewWnd: the skin handler of list views (toolkit or foreign "SysListView32" windows). The control
// paints its items itself in the skin's colours; in report style the handler takes over its header
// control ("SysHeader32"), whose columns it paints from the skin and tracks hot and pressed.
//   Create<TskListViewWnd>(list->Handle(), skinData, nullptr, AnsiString("EDIT"), false);
//   ...                                 // the header's messages now reach HeaderWndProc
//   DetachWndHandler(wnd, /*freeIt=*/true, /*frameChanged=*/false, handler);   // the header is given back
#pragma once

#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/HandlerWindowProc.h"

namespace tk {

class TBitmap;

class TskListViewWnd : public TskEditWnd {
 public:
  TK_CLASS(TskListViewWnd)
  TskListViewWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                 bool Repaint);
  void AfterConstruction() override;

  void SaveNativeLook() override;
  void RestoreNativeLook() override;
  void ApplySkinLook() override;
  void WndProc(TMessage& Message) override;

  // Every message of the header while it is hooked.
  void HeaderWndProc(TMessage& Message);
  // The header's columns from the skin into `DC` (in the header's coordinates); 0 paints the header
  // window between BeginPaint and EndPaint. Report style only.
  void PaintHeader(HDC DC);
  // One column (`Column` -2: the area right of the last one) at `R` of the header into `DC`, 0: the
  // header's own DC.
  void PaintHeaderSection(const TRect& R, int Column, HDC DC);
  // The rectangle of the column shown at display position `Position`, in the header's coordinates.
  TRect GetHeaderItemRect(int Position);
  // The display position whose rectangle holds the screen point; -2 for none.
  int HeaderColumnAt(TPoint ScreenPoint);
  int GetColumnsWidth();
  // 0 icon, 1 small icon, 2 list, 3 report.
  int GetViewStyle();

  HWND HeaderWnd = nullptr;
  // The header's own handler in the library's window procedure: it hands the header's messages here.
  TOwned<TskMainWnd> HeaderStub;
  TForeignProc HeaderOrigProc;  // the procedure the header had before
  int PressedColumn = -1;
  int HotColumn = -1;

 private:
  void HookHeader(HWND header);
  // The list's first header, unless one is hooked.
  void HookOwnHeader();
  void UnhookHeader();
  LRESULT PassToHeader(const TMessage& Message);
  void RepaintHeader();
  // The column index shown at display position `Position`.
  int HeaderIndexAt(int Position);
  void ScrollToThumb(TMessage& Message);
  void HeaderHitTest(TMessage& Message);
  void HeaderButtonDown(TMessage& Message);
  void PrintHeader(HDC DC);
  // The text, sort glyph and image of `Column` into the column's bitmap, in the section's `State`.
  void PaintHeaderColumn(TBitmap* bmp, int Column, int Section, int State);
  void HandleAfterBase(TMessage& Message);
};

}  // namespace tk
