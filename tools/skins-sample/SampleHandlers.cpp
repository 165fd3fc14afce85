// The sample forms' handlers: made, kept, relayed the manager's commands and given back.
#include "tools/skins-sample/SampleHandlers.h"

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/win32/CtrlAdapter.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/WinControl.h"

namespace sample {

using namespace tk;

// Does for the foreign windows what the form's control adapter does for its items: the manager tells a skin
// change to a form's toolkit controls only, and this control without a window, told as one of them, passes
// the manager's commands on to the foreign windows, whose handlers take or drop the skin by them, and gives
// the handlers back when the skin goes, as the adapter frees its items.
class TSampleHandlers::TRelay : public TGraphicControl {
 public:
  TRelay(TWinControl* parent, TsSkinManager* manager, TSampleHandlers* handlers)
      : TGraphicControl(parent), FManager(manager), FHandlers(handlers) {
    SetVisible(false);
    SetParent(parent);
  }
  void WndProc(TMessage& message) override {
    if (message.Msg != SkinCommandMessage || message.LParam != LPARAM(FManager) || !FHandlers) {
      TGraphicControl::WndProc(message);
      return;
    }
    const int command = HIWORD(message.WParam);
    if (command == CmdSetNewSkin) FHandlers->ServeAgain();
    for (HWND wnd : FHandlers->ForeignWindows())
      if (IsWindow(wnd)) SendMessageW(wnd, message.Msg, message.WParam, message.LParam);
    if (command == CmdRemoveSkin) FHandlers->GiveBack();
  }
  // A form frees its controls before its own destructor gives the handlers back: the handlers learn that
  // the relay went, and write nothing into it after.
  ~TRelay() override {
    if (FHandlers) FHandlers->FRelay = nullptr;
  }
  void Forget() { FHandlers = nullptr; }

 private:
  TsSkinManager* FManager;     // borrowed: the form's
  TSampleHandlers* FHandlers;  // nil once they went
};

bool AdapterHolds(TsSkinProvider* provider, const TskMainWnd* handler) {
  if (!provider || !provider->CtrlAdapter) return false;
  for (const auto& item : provider->CtrlAdapter->AdapterItems)
    if (item && item->SkinHandler.get() == handler) return true;
  return false;
}

TSampleHandlers::~TSampleHandlers() {
  if (FRelay) FRelay->Forget();
  Release();
}

void TSampleHandlers::Serve(HWND wnd, TsCommonData* data, const char* section, TSampleHandlerMaker make) {
  if (!Serves()) return;
  FServed.push_back({wnd, make(wnd, data, FManager, AnsiString(section), false), data, section, make});
}

void TSampleHandlers::ServeControl(TWinControl* control, const char* section, TSampleHandlerMaker make) {
  if (!Serves()) return;
  FSkinData.push_back(Own(new TsCommonData(control, /*createCacheBmp=*/true)));
  FSkinData.back()->SetSkinSection(section);
  Serve(control->Handle(), FSkinData.back().get(), section, make);
}

void TSampleHandlers::RelayCommands(TWinControl* parent) {
  if (Serves()) FRelay = new TRelay(parent, FManager, this);
}

std::vector<HWND> TSampleHandlers::ForeignWindows() const {
  std::vector<HWND> wnds;
  for (const TServed& s : FServed)
    if (!s.Data) wnds.push_back(s.Wnd);
  return wnds;
}

TskMainWnd* TSampleHandlers::HandlerOf(HWND wnd) const {
  for (const TServed& s : FServed)
    if (s.Wnd == wnd) return s.Handler;
  return nullptr;
}

void TSampleHandlers::Moved(HWND from, HWND to) {
  for (TServed& s : FServed)
    if (s.Wnd == from) s.Wnd = to;
}

void TSampleHandlers::RefreshFrames() {
  for (const TServed& s : FServed)
    if (s.Handler && IsWindowVisible(s.Wnd)) RefreshWindowFrame(s.Wnd, /*frameChanged=*/true);
}

void TSampleHandlers::GiveBack() {
  for (auto it = FServed.rbegin(); it != FServed.rend(); ++it) {
    if (!it->Handler) continue;
    // A handler whose window went let it go then and waits here to be freed.
    if (IsWindow(it->Wnd))
      DetachWndHandler(it->Wnd, /*freeIt=*/true, /*frameChanged=*/true, it->Handler);
    else
      Free(it->Handler);
    it->Handler = nullptr;
  }
}

void TSampleHandlers::ServeAgain() {
  for (TServed& s : FServed)
    if (!s.Handler && IsWindow(s.Wnd))
      s.Handler = s.Make(s.Wnd, s.Data, FManager, AnsiString(s.Section), true);
}

void TSampleHandlers::Release() {
  GiveBack();
  FServed.clear();
  FSkinData.clear();
}

}  // namespace sample
