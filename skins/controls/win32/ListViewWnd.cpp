// The list-view handler: the list's colours, its thumb scrolling and its hooked header.
#include "skins/controls/win32/ListViewWnd.h"

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/platform/win32/Win32.h"

// After the system header it needs.
#include <commctrl.h>

namespace tk {

namespace {

constexpr int kListViewControlKind = 10;

// The header's handler: the library's window procedure finds it through the header's property like any
// foreign window's, and it hands every message to the list view's handler.
class TskListHeaderLink : public TskMainWnd {
 public:
  TK_CLASS(TskListHeaderLink)
  TskListHeaderLink(HWND header, TskListViewWnd* list)
      : TskMainWnd(header, nullptr, nullptr, AnsiString(), false), List(list) {}
  void WndProc(TMessage& Message) override { List->HeaderWndProc(Message); }

  TskListViewWnd* List;  // borrowed: it frees this link before it goes
};

TsCommonData* MarkedAsListView(TsCommonData* skinData) {
  // Set before the edit part is built: it keeps a list view's visual style on later systems.
  if (skinData) skinData->ControlKind = kListViewControlKind;
  return skinData;
}

bool IsHeaderClass(HWND wnd) {
  wchar_t name[96] = {};
  GetClassNameW(wnd, name, 96);
  return lstrcmpiW(name, L"SysHeader32") == 0;
}

}  // namespace

TK_IMPLEMENT_CLASS(TskListHeaderLink, TskMainWnd)
TK_IMPLEMENT_CLASS(TskListViewWnd, TskEditWnd)

TskListViewWnd::TskListViewWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                               AnsiString Section, bool Repaint)
    : TskEditWnd(Wnd, MarkedAsListView(SkinData), SkinManager, std::move(Section), Repaint) {}

void TskListViewWnd::AfterConstruction() {
  TskEditWnd::AfterConstruction();
  HookOwnHeader();
}

void TskListViewWnd::HookOwnHeader() {
  if (HeaderWnd || Detached) return;
  if (HWND header = FindWindowExW(HandledWnd, nullptr, L"SysHeader32", nullptr)) HookHeader(header);
}

void TskListViewWnd::HookHeader(HWND header) {
  HeaderWnd = header;
  auto* link = new TskListHeaderLink(header, this);
  HeaderStub.reset(link);
  AttachWndHandler(link, header);
  HeaderOrigProc = {link->OrigWndProc, link->OrigWndProcUnicode};
}

void TskListViewWnd::UnhookHeader() {
  DetachWndHandler(HeaderWnd, /*freeIt=*/true, /*frameChanged=*/false, HeaderStub);
  HeaderWnd = nullptr;
  HeaderOrigProc = {};
  HotColumn = PressedColumn = -1;
}

LRESULT TskListViewWnd::PassToHeader(const TMessage& Message) {
  return CallForeignProc(HeaderOrigProc, HeaderWnd, Message.Msg, Message.WParam, Message.LParam);
}

void TskListViewWnd::SaveNativeLook() {
  TskEditWnd::SaveNativeLook();
  // A toolkit list view keeps its Color and font colour (the edit part puts them back); a foreign one
  // has only the colours the control answers.
  if (SkinData->OwnerControl) return;
  SavedColor = TColor(SendMessageW(HandledWnd, LVM_GETBKCOLOR, 0, 0));
  SavedFontColor = TColor(SendMessageW(HandledWnd, LVM_GETTEXTCOLOR, 0, 0));
}

void TskListViewWnd::RestoreNativeLook() {
  if (SkinData->OwnerControl) {
    SendMessageW(HandledWnd, LVM_SETTEXTCOLOR, 0, ColorToRGB(clWindowText));
  } else {
    SendMessageW(HandledWnd, LVM_SETBKCOLOR, 0, LPARAM(SavedColor));
    SendMessageW(HandledWnd, LVM_SETTEXTBKCOLOR, 0, LPARAM(SavedColor));
    SendMessageW(HandledWnd, LVM_SETTEXTCOLOR, 0, LPARAM(SavedFontColor));
  }
  UnhookHeader();
  TskEditWnd::RestoreNativeLook();
}

void TskListViewWnd::ApplySkinLook() {
  TskEditWnd::ApplySkinLook();
  // The header was given back with the last skin's native look.
  HookOwnHeader();
  if (InDialogMode) {
    SendMessageW(HandledWnd, LVM_SETBKCOLOR, 0, ColorToRGB(clWindow));
    SendMessageW(HandledWnd, LVM_SETTEXTBKCOLOR, 0, ColorToRGB(clWindow));
    SendMessageW(HandledWnd, LVM_SETTEXTCOLOR, 0, ColorToRGB(clWindowText));
    return;
  }
  const TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager || !manager->Model().IsValidSectionIndex(SkinData->SectionIndex)) return;
  const TsGeneralData& section = manager->Model().GeneralData()[size_t(SkinData->SectionIndex)];
  SendMessageW(HandledWnd, LVM_SETBKCOLOR, 0, ColorToRGB(section.Props[0].Color));
  SendMessageW(HandledWnd, LVM_SETTEXTBKCOLOR, 0, ColorToRGB(section.Props[0].Color));
  SendMessageW(HandledWnd, LVM_SETTEXTCOLOR, 0, ColorToRGB(section.Props[0].FontColor[0]));
}

int TskListViewWnd::GetViewStyle() {
  if (auto* list = dynamic_cast<TCustomListView*>(SkinData->OwnerControl)) return int(list->ViewStyle());
  switch (SendMessageW(HandledWnd, LVM_GETVIEW, 0, 0)) {
    case LV_VIEW_ICON:
      return 0;
    case LV_VIEW_DETAILS:
      return 3;
    case LV_VIEW_SMALLICON:
      return 1;
    default:
      return 2;
  }
}

void TskListViewWnd::RepaintHeader() {
  if (HeaderWnd) InvalidateRect(HeaderWnd, nullptr, FALSE);
}

void TskListViewWnd::WndProc(TMessage& Message) {
  if (Message.Msg == SkinCommandMessage && !Detached) {
    const bool ofOurManager = Message.LParam == LPARAM(SkinData->GetSkinManager());
    switch (HIWORD(Message.WParam)) {
      case CmdRefresh:
        TskEditWnd::WndProc(Message);
        if (ofOurManager && HeaderWnd) {
          TMessage paint{WM_PAINT, 0, 0, 0};
          HeaderWndProc(paint);
        }
        return;
      case CmdScrollBefore:
        // The thumb's position then travels in lParam and the list keeps its own scroll information.
        Message.Result = 1;
        return;
    }
  }
  if (Detached || !SkinData->IsSkinned(true)) {
    TskEditWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      if (!SkinLookApplied) ApplySkinLook();
      break;
    case WM_NCHITTEST:
      if (HotColumn >= 0 || PressedColumn >= 0) {
        HotColumn = PressedColumn = -1;
        RepaintHeader();
      }
      break;
    case WM_NCPAINT:
      Message.Result = 0;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (LOWORD(Message.WParam) == SB_THUMBTRACK) {
        ScrollToThumb(Message);
        return;
      }
      if (Message.Msg == WM_VSCROLL) Message.LParam = 0;
      break;
  }
  TskEditWnd::WndProc(Message);
  HandleAfterBase(Message);
}

void TskListViewWnd::ScrollToThumb(TMessage& Message) {
  const int pos = ScrollMessagePosition(Message.WParam, Message.LParam);
  if (pos == ScrollLastTrackPos) return;
  const int delta = pos - ScrollLastTrackPos;
  RECT item{LVIR_BOUNDS, 0, 0, 0};
  const int style = GetViewStyle();
  if (Message.Msg == WM_HSCROLL) {
    // A list-style view scrolls by columns as wide as its items.
    int unit = 1;
    if (style == 2 && SendMessageW(HandledWnd, LVM_GETITEMRECT, 0, LPARAM(&item)))
      unit = item.right - item.left;
    SendMessageW(HandledWnd, LVM_SCROLL, WPARAM(delta * unit), 0);
  } else {
    // A report scrolls by rows, the other views by pixels.
    int unit = 1;
    if (style == 3 && SendMessageW(HandledWnd, LVM_GETITEMRECT, 0, LPARAM(&item)))
      unit = item.bottom - item.top;
    SendMessageW(HandledWnd, LVM_SCROLL, 0, LPARAM(delta * unit));
  }
  Message.Result = 0;
}

void TskListViewWnd::HandleAfterBase(TMessage& Message) {
  switch (Message.Msg) {
    case WM_STYLECHANGED:
    case LVM_ARRANGE:
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
      if (!SkinData->IsUpdating) RefreshScrollInfo(true);
      return;
    case WM_PAINT:
      // A list lays its items out on its first paint and sets its scroll bars then, where the system draws
      // its own bars over ours whether or not the information changed.
      RefreshScrollInfo(true);
      return;
    case WM_LBUTTONUP:
      ReleaseCapture();
      return;
    case WM_PARENTNOTIFY:
      if (LOWORD(Message.WParam) != WM_CREATE || !IsHeaderClass(HWND(Message.LParam))) return;
      // A second header makes the first one's hook meaningless; the new one is left alone.
      if (HeaderWnd)
        UnhookHeader();
      else
        HookHeader(HWND(Message.LParam));
      return;
    case WM_PRINT:
      if (GetViewStyle() == 3 && HeaderWnd) PrintHeader(HDC(Message.WParam));
      return;
  }
}

void TskListViewWnd::PrintHeader(HDC DC) {
  TClientPrintScope client(DC, HandledWnd, EdgeLeft);
  RECT header{};
  GetWindowRect(HeaderWnd, &header);
  MapWindowPoints(nullptr, HandledWnd, reinterpret_cast<POINT*>(&header), 2);
  POINT origin{};
  GetWindowOrgEx(DC, &origin);
  SetWindowOrgEx(DC, origin.x - header.left, origin.y - header.top, nullptr);
  PaintHeader(DC);
}

}  // namespace tk
