// TCustomForm's multiple-document side: a frame's client window and the child forms in it, the window
// list under the frame's window menu, and the merging of a form's menu into another form's menu bar.
#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MenuItem.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/List.h"

namespace tk {

const char* const SNoMDIForm = "Cannot create form. No MDI forms are currently active";
const char* const SMDIChildNotVisible = "Cannot hide an MDI Child Form";

namespace {

// The default procedure of a frame: the system's frame procedure with the frame's client window, except
// for WM_SIZE, where it would stretch the client window over the frame's aligned controls.
LRESULT CALLBACK FrameDefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* form = dynamic_cast<TCustomForm*>(FindControl(wnd));
  HWND client = form ? form->ClientHandle() : nullptr;
  if (!client || msg == WM_SIZE) return DefWindowProcW(wnd, msg, wParam, lParam);
  return DefFrameProcW(wnd, client, msg, wParam, lParam);
}

}  // namespace

void TCustomForm::MDICreateParams(TCreateParams& params) {
  if (ComponentState().Contains(csDesigning)) return;
  if (FFormStyle == fsMDIForm)
    params.WindowClass.lpfnWndProc = &FrameDefWindowProc;
  else if (FFormStyle == fsMDIChild)
    params.WindowClass.lpfnWndProc = &DefMDIChildProcW;
}

void TCustomForm::CreateWindowHandle(const TCreateParams& params) {
  if (FFormStyle != fsMDIChild || ComponentState().Contains(csDesigning)) {
    TScrollingWinControl::CreateWindowHandle(params);
    return;
  }
  TCustomForm* frame = Application ? Application->MainForm() : nullptr;
  if (!frame || !frame->FClientHandle) throw EInvalidOperation(SNoMDIForm);
  const DWORD style = (params.Style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
  TCreationScope scope(this);
  HWND wnd = CreateMDIWindowW(platform::win32::WideArg(params.WinClassName),
                              platform::win32::WideArg(params.Caption), style, params.X, params.Y,
                              params.Width, params.Height, frame->FClientHandle, MainInstance(),
                              reinterpret_cast<LPARAM>(params.Param));
  if (!wnd) RaiseLastOSError();
  FHandle = wnd;
  FFormState.Include(fsCreatedMDIChild);
}

void TCustomForm::CreateClientWindow() {
  // The client window numbers its children's entries in the window menu from here on; menu items take
  // their commands below.
  CLIENTCREATESTRUCT create{nullptr, cFirstMDIChildCommand};
  if (auto* item = dynamic_cast<TMenuItem*>(FWindowMenu)) create.hWindowMenu = item->Handle();
  RECT r;
  ::GetClientRect(FHandle, &r);
  FClientHandle = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_CLIPCHILDREN |
                                      WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES,
                                  0, 0, r.right, r.bottom, FHandle, nullptr, MainInstance(), &create);
  if (!FClientHandle) RaiseLastOSError();
  Realign();
}

void TCustomForm::AlignControls(TControl* control, TRect& rect) {
  TScrollingWinControl::AlignControls(control, rect);
  if (FClientHandle)
    SetWindowPos(FClientHandle, HWND_BOTTOM, rect.Left, rect.Top, std::max(RectWidth(rect), 0),
                 std::max(RectHeight(rect), 0), SWP_NOACTIVATE);
}

// ---- the child forms

std::vector<TCustomForm*> TCustomForm::MDIChildList() const {
  std::vector<TCustomForm*> list;
  if (!FClientHandle) return list;
  // The client's children in z order: the active child on top.
  for (HWND wnd = GetWindow(FClientHandle, GW_CHILD); wnd; wnd = GetWindow(wnd, GW_HWNDNEXT))
    if (auto* form = dynamic_cast<TCustomForm*>(FindControl(wnd))) list.push_back(form);
  return list;
}

int TCustomForm::MDIChildCount() const { return static_cast<int>(MDIChildList().size()); }

TCustomForm* TCustomForm::MDIChildren(int index) const {
  const std::vector<TCustomForm*> list = MDIChildList();
  if (index < 0 || index >= static_cast<int>(list.size())) throw EListError(SListIndexError, {index});
  return list[static_cast<size_t>(index)];
}

TCustomForm* TCustomForm::ActiveMDIChild() const {
  if (!FClientHandle) return nullptr;
  auto* active = reinterpret_cast<HWND>(SendMessageW(FClientHandle, WM_MDIGETACTIVE, 0, 0));
  return dynamic_cast<TCustomForm*>(FindControl(active));
}

void TCustomForm::Cascade() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::Tile() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDITILE, MDITILE_HORIZONTAL, 0);
}

void TCustomForm::ArrangeIcons() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDIICONARRANGE, 0, 0);
}

void TCustomForm::Next() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous() {
  if (FClientHandle) SendMessageW(FClientHandle, WM_MDINEXT, 0, 1);
}

void TCustomForm::WMMDIActivate(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (FFormStyle != fsMDIChild) return;
  const bool active = reinterpret_cast<HWND>(message.LParam) == FHandle;
  SetActive(active);
  // The frame shows the menu of its active child only.
  if (!active) MergeMenu(false);
}

// ---- menus

void TCustomForm::SetWindowMenu(TComponent* value) {
  if (value == FWindowMenu) return;
  if (value && !Is<TMenuItem>(value)) RaiseInvalidCast(value, &TMenuItem::ClassInfo);
  if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
  FWindowMenu = value;
  if (value) value->FreeNotification(this);
  MenuChanged();
}

HMENU TCustomForm::OwnMenuBar() {
  auto* menu = dynamic_cast<IFormMenu*>(FMenu);
  if (!menu || FFormStyle == fsMDIChild) return nullptr;
  TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
  if (menu->IsAutoMerge() && mainForm && mainForm != this) return nullptr;
  return menu->MenuHandle();
}

void TCustomForm::ApplyMenuBar() {
  if (FFormStyle == fsMDIChild) return;
  HMENU bar = OwnMenuBar();
  // A window without a menu bar that is to have none has nothing to change, and each call below would
  // make the system lay out and draw its frame again.
  if (!bar && !::GetMenu(FHandle) && !FClientHandle) return;
  ::SetMenu(FHandle, bar);
  if (FClientHandle) {
    // The client window lists the children under the window menu, which a rebuild of the menu emptied.
    auto* item = dynamic_cast<TMenuItem*>(FWindowMenu);
    SendMessageW(FClientHandle, WM_MDISETMENU, reinterpret_cast<WPARAM>(bar),
                 reinterpret_cast<LPARAM>(item ? item->Handle() : nullptr));
    SendMessageW(FClientHandle, WM_MDIREFRESHMENU, 0, 0);
  }
  DrawMenuBar(FHandle);
}

TCustomForm* TCustomForm::MergeHost() {
  if (ComponentState().Contains(csDesigning)) return nullptr;
  TCustomForm* host = nullptr;
  if (FFormStyle == fsMDIChild) {
    if (FHandle && FFormState.Contains(fsCreatedMDIChild))
      host = dynamic_cast<TCustomForm*>(FindControl(GetParent(GetParent(FHandle))));
  } else if (Application) {
    host = Application->MainForm();
    // A frame's bar takes in the menus of its children only.
    if (host && host->FFormStyle == fsMDIForm) host = nullptr;
  }
  if (!host || host == this || host->ComponentState().Contains(csDestroying)) return nullptr;
  return host;
}

void TCustomForm::MergeMenu(bool mergeState) {
  // A modal form's menu would merge into a bar that cannot be used meanwhile.
  if (FFormState.Contains(fsModal)) return;
  TCustomForm* host = MergeHost();
  auto* hostMenu = host ? dynamic_cast<IFormMenu*>(host->FMenu) : nullptr;
  auto* menu = dynamic_cast<IFormMenu*>(FMenu);
  if (!hostMenu || !menu) return;
  if (FFormStyle != fsMDIChild && !menu->IsAutoMerge()) return;
  hostMenu->MergeMenu(menu, mergeState);
}

}  // namespace tk
