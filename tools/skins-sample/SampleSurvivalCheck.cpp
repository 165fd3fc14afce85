// Windows destroyed and made again under their handlers.
#include "tools/skins-sample/SampleSurvivalCheck.h"

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "toolkit/controls/Application.h"
#include "tools/samples/PrintedPixels.h"
#include "tools/skins-sample/SampleHandlers.h"

namespace sample {

using namespace tk;

std::string SurvivalReport(TSampleHandlers& handlers, TsSkinProvider* provider,
                           std::vector<TSampleWindow>& windows) {
  std::string text;
  for (TSampleWindow& w : windows) {
    // The sample's own record first: a window made again with its parent is no longer the one named.
    TskMainWnd* handler = handlers.HandlerOf(w.Wnd);
    if (!handler) handler = GetWndHandler(w.Wnd);
    if (!handler || !w.Remake) continue;
    const HWND before = w.Wnd;
    w.Wnd = w.Remake();
    handlers.Moved(before, w.Wnd);
    Application->ProcessMessages();
    RedrawWindow(w.Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    skintests::Printed(w.Wnd);
    const bool held = handlers.HandlerOf(w.Wnd) == handler || AdapterHolds(provider, handler);
    const TskMainWnd* now = GetWndHandler(w.Wnd);
    const bool serves = now && now->HandledWnd == w.Wnd && !now->Detached;
    const bool stuck = (held && !handler->Detached && handler->HandledWnd != w.Wnd) || (now && !serves);
    text += "survives " + w.Name + (stuck ? " stuck\n" : serves ? " serves\n" : " lets-go\n");
  }
  return text;
}

}  // namespace sample
