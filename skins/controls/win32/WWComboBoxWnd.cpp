// The other library's combo box handler: its own list colours and its drop-down list control.
#include "skins/controls/win32/WWComboBoxWnd.h"

#include <utility>

#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskWWComboBoxWnd, TskComboBoxWnd)

TClass TskWWComboBoxWnd::DropListClass = nullptr;

namespace {

// Only the toolkit's own simple combo box has no button; the other library's boxes always drop down.
bool WWComboHasButton(const TControl* control) {
  const auto* box = dynamic_cast<const TComboBox*>(control);
  return !box || box->Style() == csDropDown || box->Style() == csDropDownList;
}

}  // namespace

TskWWComboBoxWnd::TskWWComboBoxWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                   AnsiString Section, bool Repaint)
    : TskComboBoxWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint),
      HasButton(WWComboHasButton(this->SkinData->OwnerControl)) {}

TskWWComboBoxWnd::~TskWWComboBoxWnd() {
  // The list's handler borrows DropListSkinData: it goes first.
  FreeDropListHandler();
}

TskWWComboBoxWnd* TskWWComboBoxWnd::CreateForControl(TWinControl* Control, bool Repaint, AnsiString Section,
                                                     TsSkinManager* SkinManager, TsCommonData* SkinData) {
  return Create<TskWWComboBoxWnd>(Control->Handle(), SkinData, SkinManager, std::move(Section), Repaint);
}

void TskWWComboBoxWnd::FreeDropListHandler() {
  if (!DropListHandler) return;
  DetachScrollHandler(DropListHandler->HandledWnd, /*freeIt=*/true, /*frameChanged=*/false, DropListHandler);
}

void TskWWComboBoxWnd::GetButtonRect(TRect& Rect) {
  RECT window{};
  GetWindowRect(HandledWnd, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  const int width = HasButton ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int left = (GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) ? 2 : w - width - 2;
  Rect = tk::Rect(left, 2, left + width, h - 2);
}

void TskWWComboBoxWnd::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CTLCOLORLISTBOX) {
    // The box colours its list itself; a handler of the system's list would paint over it.
    Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TskComboBoxWnd::WndProc(Message);
  if (Message.Msg == WM_PARENTNOTIFY && LOWORD(Message.WParam) == WM_CREATE && !Detached) TakeDropLists();
}

void TskWWComboBoxWnd::TakeDropLists() {
  auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  if (!owner || !DropListClass) return;
  for (int i = 0; i < owner->ControlCount(); ++i) {
    TControl* child = owner->Controls(i);
    if (!child->InheritsFrom(DropListClass)) continue;
    // A list already served keeps its handler; the skin data a handler borrows never goes before it.
    if (child == DropList && DropListHandler && !DropListHandler->Detached) continue;
    FreeDropListHandler();
    DropList = child;
    DropListSkinData = std::make_unique<TsCommonData>(child, /*createCacheBmp=*/true);
    DropListSkinData->SetSkinManager(SkinManager);
    DropListSkinData->SetSkinSection("EDIT");
    UpdateEditHandler(DropListSkinData.get(), DropListHandler);
  }
}

}  // namespace tk
