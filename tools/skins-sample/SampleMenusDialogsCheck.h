// The skins sample's check of its menus and dialogs, once the MDI frame shows under the skin: each menu is
// opened with TrackPopupMenu, and each dialog from its button; a timer finds the popup or dialog window,
// notes how it is skinned and ends it (EndMenu, or the dialog's cancel). One line each:
//   menu NAME HANDLER_CLASS region cut|whole items N coloured N text N
//       (HANDLER_CLASS "none" without a handler; of the popup's N plain items, how many show the skin's
//       item colour and their text on the screen before the mouse has been over the popup)
//   dialog NAME WINDOW_CLASS served 1|0 toolbar 1|0 answer N
//   menus owner-drawn 1|0
//   mdi children N client HANDLER_CLASS window-menu-lists 1|0
//   frame served 1|0
//   title items N placed N
#pragma once

#include <string>

namespace sample {

class TSampleMdiFrame;

std::string MenusAndDialogsReport(TSampleMdiFrame* frame);

}  // namespace sample
