// Windows destroyed and made again under their handlers.
#include "tools/skins-sample/SampleSurvivalCheck.h"

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MainWnd.h"
#include "toolkit/controls/Application.h"
#include "tools/samples/PrintedPixels.h"
#include "tools/skins-sample/SampleHandlers.h"

namespace sample {

using namespace tk;

std::string SurvivalReport(TSampleHandlers& handlers, std::vector<TSampleWindow>& windows) {
  std::string text;
  for (TSampleWindow& w : windows) {
    TskMainWnd* handler = handlers.HandlerOf(w.Wnd);
    if (!handler || !w.Remake) continue;
    const HWND before = w.Wnd;
    w.Wnd = w.Remake();
    handlers.Moved(before, w.Wnd);
    Application->ProcessMessages();
    RedrawWindow(w.Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    skintests::Printed(w.Wnd);
    const bool serves = GetWndHandler(w.Wnd) == handler && handler->HandledWnd == w.Wnd && !handler->Detached;
    const bool letGo = handler->Detached && GetWndHandler(w.Wnd) != handler;
    text += "survives " + w.Name + (serves ? " serves\n" : letGo ? " lets-go\n" : " stuck\n");
  }
  return text;
}

}  // namespace sample
