// The skin library's own window message numbers, each once under one name. Those from 0xB000 up lie in
// the toolkit's private range: its message gate admits them only through SendPrivateMessage and the
// toolkit's token posts (PostPrivateMessage), and answers a plain send or post 0.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The command message every skinned window answers (SkinCommands.h). Start-up sets SkinCommandMessage to
// it; it holds the number before that too, for code that runs first.
inline constexpr UINT kSkinCommandMessageNumber = 0xA100;
// The external skin editor's message (SkinEditorLink.h): WParam 3 with the previewing window in LParam
// tells it the window; it answers 1.
inline constexpr UINT kSkinEditorMessage = 0xA400;
// The message the library's own controls post to themselves that a skinned frame must not see.
inline constexpr UINT SkinnedFrameSwallowedMessage = 0x2100;
// A skinned tool bar's message to itself when a button's drop-down menu has closed.
inline constexpr UINT kDropDownClosed = WM_USER + 0x1000;

// The menu painter's requests to the application window (PostedMenuItems.h): a menu item in lParam, and a
// popup menu's window in lParam. The token of PostPrivateMessageCarrying takes wParam.
inline constexpr UINT kMenuItemBackgroundMessage = 0xBCB3;
inline constexpr UINT kMenuWindowBackgroundMessage = 0xBCB4;

// Another component library owns a skinned window's region when the window answers this query with its
// argument: the skin then leaves the region alone. A skinned form answers it 0 itself.
inline constexpr UINT kRegionOwnerQuery = 0xBC4D;
inline constexpr WPARAM kRegionOwnerAnswer = 16802;
// Another component library's message that a skinned form answers 0 without passing on.
inline constexpr UINT kForeignLibraryMessage = 0xB04C;

}  // namespace tk
