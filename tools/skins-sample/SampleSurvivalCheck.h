// Each served window of a form destroyed and made again under its handler (a toolkit control's
// RecreateWnd, a system window destroyed and created anew), then painted and printed. One line a window:
//   survives NAME serves        a handler serves the new window: the one it had, or the new one the form's
//                               control adapter gave it in place of the one it freed
//   survives NAME lets-go       the handler let the destroyed window go and serves nothing
//   survives NAME stuck         the handler neither serves the new window nor let the old one go
// A window without a handler or without a way to make it again is left out.
#pragma once

#include <string>
#include <vector>

#include "tools/skins-sample/SampleWindow.h"

namespace tk {
class TsSkinProvider;
}

namespace sample {

class TSampleHandlers;

// Makes each window of `windows` again (their handles updated, and `handlers` told) and reports; the
// windows are served by `handlers` or by the control adapter of `provider` (nil for none).
std::string SurvivalReport(TSampleHandlers& handlers, tk::TsSkinProvider* provider,
                           std::vector<TSampleWindow>& windows);

}  // namespace sample
