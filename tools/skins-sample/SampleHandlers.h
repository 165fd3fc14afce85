// TSampleHandlers: the skin handlers a sample form gives its windows itself, where no control adapter does:
// the windows made outside the toolkit, and toolkit controls that the manager's ThirdParty lists leave out.
// It makes each window's handler with the form's manager, keeps it, and gives it back before the windows
// go; a form without a manager (the never-skinned twin) serves nothing. Handlers whose window was destroyed
// under them (they let it go themselves) are freed with the rest. As the adapter does, it gives every
// handler back when the manager removes its skin, and serves the same windows again at its next skin.
//   TSampleHandlers handlers(manager);
//   handlers.ServeControl(edit, "EDIT", &MakeSampleHandler<TskEditWnd>);
//   handlers.Serve(foreignWnd, nullptr, "EDIT", &MakeSampleHandler<TskEditWnd>);
//   handlers.RelayCommands(form);        // the manager's skin changes reach the foreign windows too
#pragma once

#include <memory>
#include <vector>

#include "skins/controls/win32/MainWnd.h"
#include "skins/core/win32/SkinCommonData.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
class TsSkinManager;
class TsSkinProvider;
class TWinControl;
}  // namespace tk

namespace sample {

using TSampleHandlerMaker = tk::TskMainWnd* (*)(HWND, tk::TsCommonData*, tk::TsSkinManager*, tk::AnsiString,
                                                bool);

template <class T>
tk::TskMainWnd* MakeSampleHandler(HWND wnd, tk::TsCommonData* data, tk::TsSkinManager* manager,
                                  tk::AnsiString section, bool repaint) {
  return tk::Create<T>(wnd, data, manager, section, repaint);
}

// Whether one of the items of `provider`'s control adapter (nil: none) owns `handler`. Only compared, never
// followed: a handler the adapter freed may be asked about.
bool AdapterHolds(tk::TsSkinProvider* provider, const tk::TskMainWnd* handler);

class TSampleHandlers {
 public:
  explicit TSampleHandlers(tk::TsSkinManager* manager) : FManager(manager) {}
  TSampleHandlers(const TSampleHandlers&) = delete;
  TSampleHandlers& operator=(const TSampleHandlers&) = delete;
  ~TSampleHandlers();

  bool Serves() const { return FManager != nullptr; }
  // Gives `wnd` the handler `make` makes with `data` (nil: the handler makes its own) and `section`; a
  // window made outside the toolkit also hears of the manager's skin changes once RelayCommands ran.
  void Serve(HWND wnd, tk::TsCommonData* data, const char* section, TSampleHandlerMaker make);
  // The same for a toolkit control, with skin data of its own in `section`.
  void ServeControl(tk::TWinControl* control, const char* section, TSampleHandlerMaker make);
  // Makes `parent` pass the manager's skin commands on to the foreign windows served so far, and the
  // removal of the skin and the next skin to the handlers here.
  void RelayCommands(tk::TWinControl* parent);
  // The handler made for `wnd`, nil when none was.
  tk::TskMainWnd* HandlerOf(HWND wnd) const;
  // Records that the window a handler served is now `wnd` (its old window was destroyed).
  void Moved(HWND from, HWND to);
  // The windows made outside the toolkit, served now or before.
  std::vector<HWND> ForeignWindows() const;
  // Each visible served window recomputes its frame through its handler once a skin is applied: a handler
  // made before the skin learns where its window's bars are only then. (The adapter makes its handlers
  // only while a skin is applied.)
  void RefreshFrames();
  // Every window handler given back (from windows that still live) and freed; ServeAgain makes them anew.
  void GiveBack();
  void ServeAgain();
  // Every handler given back and forgotten.
  void Release();

 private:
  struct TServed {
    HWND Wnd = nullptr;
    tk::TskMainWnd* Handler = nullptr;  // nil while given back
    tk::TsCommonData* Data = nullptr;   // nil for a foreign window
    const char* Section = "";
    TSampleHandlerMaker Make = nullptr;
  };
  tk::TsSkinManager* FManager;  // borrowed: the form's
  std::vector<TServed> FServed;
  std::vector<tk::TOwned<tk::TsCommonData>> FSkinData;  // of the toolkit controls
  class TRelay;
  TRelay* FRelay = nullptr;  // owned by the parent it relays for
};

}  // namespace sample
