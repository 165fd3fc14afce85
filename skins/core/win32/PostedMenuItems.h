// The menu items the menu painter has asked the application window to paint a popup's background for. The
// request travels as a posted message with the item in lParam; a posted pointer can come from any process,
// and even one of ours may be stale by the time it arrives, so the application window's hook takes only
// an item that was posted here and still exists.
//   PostMenuBackgroundRequest(item);          // the painter: registers the item, then posts
//   if (TMenuItem* item = TakePostedMenuItem(message.LParam)) ...   // the hook: nil for anything else
#pragma once

#include "skins/core/win32/SkinMessages.h"
#include "toolkit/platform/win32/Win32.h"

namespace tk {

class TMenuItem;

// Registers `item` (borrowed) and posts its request to the application window; nothing without one.
void PostMenuBackgroundRequest(TMenuItem* item);
// The item `lParam` names when it was posted and has not gone since: one request taken per post. Nil for
// any other value, which is never dereferenced.
TMenuItem* TakePostedMenuItem(LPARAM lParam);
// The number of requests waiting.
size_t PostedMenuItemCount();
// Forgets every request (the library's shut-down).
void ClearPostedMenuItems();

}  // namespace tk
