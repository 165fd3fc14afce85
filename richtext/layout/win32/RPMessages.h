// The rich-text library's own window message numbers, each once under one name: a viewer's, an editor's
// and a table cell editor's posts to themselves. Each is acted on only when the window posted it itself.
#pragma once

#include "toolkit/platform/win32/Win32.h"

namespace tk {

// The cell editor's moves to another cell (a TRPGetOutDirection in wParam, or kRPCellMoveNext and
// kRPCellMovePrevious), and its undo and redo replays.
constexpr unsigned kRPCellMoveMessage = WM_USER + 10;
constexpr unsigned kRPCellUndoReplayMessage = WM_USER + 11;
constexpr unsigned kRPCellRedoReplayMessage = WM_USER + 12;
// Posted by Undo (Redo) when an in-place editor must go before the outer editor undoes (redoes).
constexpr unsigned kRPUndoAfterInplaceMessage = WM_USER + 13;
constexpr unsigned kRPRedoAfterInplaceMessage = WM_USER + 14;
// An event record posted to a viewer control (RPMessageData.h).
constexpr unsigned kRPPostedEventMessage = WM_USER + 15;
// Posted by the document on a press inside the selection; its handling starts the drag.
constexpr unsigned kRPDragStartMessage = WM_USER + 16;

}  // namespace tk
