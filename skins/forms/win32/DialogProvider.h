// TskProvider: what the dialog hook gives a window it skins on its own. For a toolkit form that carries no
// provider it attaches a run-time form provider; for a system dialog ("#32770") it puts a handler on the
// dialog window and one on every child whose class the dialog's class table names.
//   auto provider = Own(Create<TskProvider>(nullptr));
//   if (provider->InitDialog(dialogWnd)) DialogProviders()->push_back(std::move(provider));
#pragma once

#include <vector>

#include "toolkit/classes/Component.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TCustomForm;
class TsSkinProvider;
class TskMainWnd;

class TskProvider : public TComponent {
  TK_CLASS(TskProvider)

  // Owned by the form it skins, or by nobody (the hook's list) for a dialog.
  explicit TskProvider(TComponent* owner);
  // Frees the handlers it made, and takes itself out of the hook's list.
  ~TskProvider() override;

  // Skins the system dialog `wnd`: its window handler, the message box's asked position, its children.
  // False when a child could not be skinned (the provider is then out of the hook's list).
  bool InitDialog(HWND wnd);
  // Attaches a run-time form provider to `form` and repaints the form in the skin.
  void InitForm(TCustomForm* form);
  // Every descendant of `wnd`, deepest first, that is a child window gets its handler (InitControl).
  bool InitChildControls(HWND wnd);
  // The handler the class table names for `wnd`, when it has none yet; false only for a nil window.
  bool InitControl(HWND wnd);
  // Prints every visible child of `wnd`, and theirs, into `dc` (in `wnd`'s window coordinates).
  void PrintChildren(HWND wnd, HDC dc);

  HWND DialogHandle = nullptr;
  TsSkinProvider* FormProvider = nullptr;           // borrowed: owned by the form; nil for a dialog
  TOwned<TskMainWnd> DialogHandler;                 // the handler of the dialog's own window, nil without
  std::vector<TOwned<TskMainWnd>> ControlHandlers;  // one per skinned child, in creation order

 private:
  // The panel handler's toolkit control shows the skin: its labels in the skin's font colour, its windowed
  // children dispatched; a silent panel loses its caption instead.
  void TakeOverToolkitPanel(TskMainWnd* handler, bool silent);
};

}  // namespace tk
