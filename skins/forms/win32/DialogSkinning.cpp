// The dialog hook's events and the rules by which a new or activated window is skinned.
#include "skins/forms/win32/DialogSkinning.h"

#include <algorithm>
#include <string_view>

#include "skins/controls/win32/MainWnd.h"
#include "skins/controls/win32/MdiClientWnd.h"
#include "skins/controls/win32/MnuWnd.h"
#include "skins/core/win32/DialogHook.h"
#include "skins/core/win32/ExcludedFormClasses.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/DialogProvider.h"
#include "skins/forms/win32/DialogWnd.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/rtl/WideStrings.h"

namespace tk {

namespace {

// The system's atoms of the window classes the hook knows.
constexpr ULONG_PTR kPopupMenuAtom = 0x8000;
constexpr ULONG_PTR kDialogAtom = 0x8002;
// Tags that keep a form out of the hook's hands: -98 and every value differing from it only in bits 0, 5, 6.
constexpr Longint kUnskinnedTagMask = -98;

bool ApplicationGoing() { return Application && Application->ComponentState().Contains(csDestroying); }

bool AnswersSkinCommands(HWND wnd) { return QueryWindowSkinCommand(wnd, CmdIsHandled); }

// A window lying inside another one (a child), as opposed to a top-level one, which may have an owner.
bool HasParentWindow(HWND wnd) { return GetAncestor(wnd, GA_PARENT) != GetDesktopWindow(); }

void SkinPopupMenuWindow(HWND wnd) {
  TsSkinManager* manager = DefaultManager;
  if (!manager || !manager->SkinnedPopups() || AnswersSkinCommands(wnd)) return;
  PopupMenuHandlers().push_back(Create<TskMnuWnd>(wnd, nullptr, manager, AnsiString("MAINMENU"), false));
}

// A window made with a class name: a top-level form of the program, not its hidden utility windows.
void SkinCreatedWindow(HWND wnd, const CREATESTRUCTW& cs) {
  if (GetWindowClassName(wnd) == u"TPUtilWindow") return;
  if (cs.dwExStyle == 0 || cs.style == 0) return;
  TForm* mainForm = Application ? Application->MainForm() : nullptr;
  if (mainForm && (!mainForm->HandleAllocated() || mainForm->Handle() == wnd)) return;
  if (GetParent(wnd)) return;
  AttachSkinToWindow(wnd, nullptr);
}

void HookWindowCreated(HWND wnd, LPARAM lParam) {
  const auto* cbt = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
  if (!cbt || !cbt->lpcs) return;
  // An atom is a value below 0x10000 in the pointer's place, whatever the pointer's width.
  const auto classValue = reinterpret_cast<ULONG_PTR>(cbt->lpcs->lpszClass);
  if (classValue == kDialogAtom)
    AttachSkinToWindow(wnd, nullptr);
  else if (classValue == kPopupMenuAtom)
    SkinPopupMenuWindow(wnd);
  else if (classValue >= 0x10000)
    SkinCreatedWindow(wnd, *cbt->lpcs);
}

bool IsExcludedFormClass(const WideString& className) {
  if (!ExcludedFormClasses) return false;
  for (int i = 0; i < ExcludedFormClasses->Count(); ++i)
    if (AnsiToWide(ExcludedFormClasses->Strings(i)) == className) return true;
  return false;
}

void AttachFormProvider(TCustomForm* form) {
  auto provider = Own(Create<TskProvider>(form));
  TskProvider* made = provider.get();
  DialogProviders()->push_back(Own<TObject>(provider.release()));
  made->InitForm(form);
}

bool AttachToDialog(HWND wnd, const WideString& className, TsSkinManager* manager) {
  if (className != u"#32770" || HasParentWindow(wnd) || !manager->SkinningRules().Contains(srStdDialogs))
    return false;
  // Past the limit only a dialog with a toolbar is skinned: the file dialogs, which the system draws worst.
  if (CountVisibleDialogs() >= MaxSkinnedDialogs && !HasChildOfClass(wnd, u"toolbarwindow32")) return false;
  bool allowSkinning = true;
  if (manager->OnSysDlgInit) {
    TskSysDlgData data;
    data.WindowHandle = wnd;
    manager->OnSysDlgInit(&data, allowSkinning);
  }
  if (!allowSkinning) return true;
  auto provider = Own(Create<TskProvider>(nullptr));
  if (provider->InitDialog(wnd) && DialogProviders())
    DialogProviders()->push_back(Own<TObject>(provider.release()));
  return true;
}

bool AttachToForm(TCustomForm* form, const WideString& className, TsSkinManager* manager) {
  if ((form->Tag() & kUnskinnedTagMask) == kUnskinnedTagMask) return false;
  if (form->ComponentState().Contains(csLoading) && form->FormStyle() != fsMDIChild) return true;
  if (IsExcludedFormClass(className)) return false;
  const TskSkinningRule rule = className == u"TMessageForm" ? srStdDialogs : srStdForms;
  if (!manager->SkinningRules().Contains(rule) || !DialogProviders()) return false;
  AttachFormProvider(form);
  if (form->FormStyle() == fsMDIForm)
    for (int i = 0; i < form->MDIChildCount(); ++i) {
      TCustomForm* child = form->MDIChildren(i);
      if (!AnswersSkinCommands(child->Handle())) AttachFormProvider(child);
    }
  return true;
}

// A form provider's keeper is its form: the list's slot only lets go. A dialog's provider is swept once
// its handler let the destroyed window go, or once the window is gone without its handler seeing it go
// (one without a handler, or a window whose creation a later hook refused).
bool DialogGone(const TskProvider* provider) {
  if (provider->Owner()) return false;
  return (provider->DialogHandler && provider->DialogHandler->Detached) || !IsWindow(provider->DialogHandle);
}

bool sweeping = false;

HWND DialogWindowOf(TObject* provider) {
  auto* dialog = dynamic_cast<TskProvider*>(provider);
  TskMainWnd* handler = dialog ? dialog->DialogHandler.get() : nullptr;
  return handler && !handler->Detached ? handler->HandledWnd : nullptr;
}

void AttachNewMdiChild(HWND wnd) { AttachSkinToWindow(wnd, nullptr); }

}  // namespace

void DialogHookEvent(int code, WPARAM wParam, LPARAM lParam) {
  if (ApplicationGoing()) return;
  const auto wnd = reinterpret_cast<HWND>(wParam);
  switch (code) {
    case HCBT_CREATEWND:
      if (wnd) HookWindowCreated(wnd, lParam);
      return;
    case HCBT_DESTROYWND:
      if (!DestroyingGlowWindows) SweepDetachedProviders();
      return;
    case HCBT_ACTIVATE:
      AttachSkinToWindow(wnd, nullptr);
      return;
  }
}

bool AttachSkinToWindow(HWND wnd, const CREATESTRUCTW* createStruct) {
  TsSkinManager* manager = DefaultManager;
  if (!manager || ApplicationGoing() || !wnd || AnswersSkinCommands(wnd)) return false;
  WideString className;
  if (createStruct && reinterpret_cast<ULONG_PTR>(createStruct->lpszClass) >= 0x10000)
    className = reinterpret_cast<const char16_t*>(createStruct->lpszClass);
  if (className.empty()) className = GetWindowClassName(wnd);
  const LONG style = GetWindowLongW(wnd, GWL_STYLE);
  // A borderless popup is a menu, a tip or a drop-down of some control, never a dialog or a form.
  if ((style & WS_POPUP) && !(style & WS_BORDER)) return false;
  if (FindDialogProvider(wnd)) return false;
  TCustomForm* form = FindFormByHandle(wnd);
  return form ? AttachToForm(form, className, manager) : AttachToDialog(wnd, className, manager);
}

WideString GetWindowClassName(HWND wnd) {
  wchar_t name[128] = {};
  const int length = GetClassNameW(wnd, name, 128);
  return WideString(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(std::max(length, 0)));
}

void BroadcastToChildWindows(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, msg, wParam, lParam);
}

int CountVisibleDialogs() {
  int count = 0;
  if (const TDialogProviderList* list = DialogProviders())
    for (const TOwned<TObject>& slot : *list) {
      auto* provider = dynamic_cast<TskProvider*>(slot.get());
      if (provider && provider->DialogHandler && IsWindowVisible(provider->DialogHandler->HandledWnd))
        ++count;
    }
  return count;
}

bool HasChildOfClass(HWND wnd, std::u16string_view lowerName) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (WideLowerCase(GetWindowClassName(child)) == lowerName || HasChildOfClass(child, lowerName))
      return true;
  return false;
}

TskProvider* FindDialogProvider(HWND wnd) {
  const TDialogProviderList* list = DialogProviders();
  if (!list || (Application && Application->Terminated())) return nullptr;
  for (const TOwned<TObject>& slot : *list)
    if (auto* provider = dynamic_cast<TskProvider*>(slot.get()); provider && provider->DialogHandle == wnd)
      return provider;
  return nullptr;
}

TCustomForm* FindFormByHandle(HWND wnd) {
  if (!Screen) return nullptr;
  const auto matches = [wnd](TCustomForm* form) {
    return form && !form->ComponentState().Contains(csDestroying) && form->HandleAllocated() &&
           form->Handle() == wnd;
  };
  for (int i = Screen->CustomFormCount() - 1; i >= 0; --i) {
    TCustomForm* form = Screen->CustomForms(i);
    if (!form || form->ComponentState().Contains(csDestroying)) continue;
    if (matches(form)) return form;
    if (form->FormStyle() == fsMDIForm)
      for (int c = 0; c < form->MDIChildCount(); ++c)
        if (matches(form->MDIChildren(c))) return form->MDIChildren(c);
  }
  return nullptr;
}

void AttachDialogHandler(HWND wnd, TOwned<TskMainWnd>& handler, TskProvider* provider) {
  const TSkinBindings& bindings = FlatScrollBarBindings();
  if (DefaultManager && DefaultManager->Active()) {
    if (bindings.UninitializeFlatSB) bindings.UninitializeFlatSB(wnd);
    if (handler && handler->Detached) handler.reset();
    if (!handler) {
      auto* dialog = Create<TskDialogWnd>(wnd, nullptr, DefaultManager, AnsiString("DIALOG"), false);
      dialog->DialogProvider = provider;
      handler.reset(dialog);
    }
    return;
  }
  handler.reset();
  if (bindings.InitializeFlatSB) bindings.InitializeFlatSB(wnd);
}

void SweepDetachedProviders() {
  TDialogProviderList* list = DialogProviders();
  // A provider freed here may destroy windows and so come back: the outer sweep finishes the list.
  if (!list || sweeping) return;
  sweeping = true;
  ScopeGuard done([] { sweeping = false; });
  for (size_t i = 0; i < list->size(); ++i) {
    auto* provider = dynamic_cast<TskProvider*>((*list)[i].get());
    if (provider && DialogGone(provider)) TOwned<TObject> gone = std::move((*list)[i]);
  }
  // Slots left empty by providers that went are closed up, so that a long session does not grow the list.
  std::erase(*list, nullptr);
}

void RegisterDialogSkinning() {
  SkinManagerServices().DialogHookEvent = &DialogHookEvent;
  SkinManagerServices().DialogWindow = &DialogWindowOf;
  MdiProviderServices().AttachSkinToWindow = &AttachNewMdiChild;
}

}  // namespace tk
