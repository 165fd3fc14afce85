// The small types an editor and its editing document share: the editor's options, the formats it accepts
// from drops, where the caret tried to leave the document, what a dropped file becomes, and when live
// spelling starts.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/classes/TypeInfo.h"

namespace tk {

// The editor's options (bit 0 first).
enum TRPEditorOption {
  rpoClearTagOnStyleApp,     // applying a text style drops the tags of the text
  rpoCtrlJumps,              // links react while Ctrl is held
  rpoDoNotWantReturns,       // Enter inserts nothing
  rpoDoNotWantShiftReturns,  // Shift+Enter inserts nothing
  rpoWantTabs,               // Tab is typed, not a focus move
  rpoAutoSwitchLang,         // a new keyboard language switches the current text style's charset
  rpoHideReadOnlyCaret,      // no caret while read-only
  rpoNoImageResize,          // pictures show no resize handles
  rpoNoCaretHighlightJumps,  // a link at the caret is not highlighted
};
TK_ENUM_INFO(TRPEditorOption, rpoClearTagOnStyleApp, rpoCtrlJumps, rpoDoNotWantReturns,
             rpoDoNotWantShiftReturns, rpoWantTabs, rpoAutoSwitchLang, rpoHideReadOnlyCaret, rpoNoImageResize,
             rpoNoCaretHighlightJumps)
using TRPEditorOptions = TSet<TRPEditorOption>;

// The formats the editor takes from OLE drops.
enum TRPDragDropFormat {
  rpddRPF,
  rpddRTF,
  rpddText,
  rpddUnicodeText,
  rpddBitmap,
  rpddMetafile,
  rpddURL,
  rpddFiles
};
TK_ENUM_INFO(TRPDragDropFormat, rpddRPF, rpddRTF, rpddText, rpddUnicodeText, rpddBitmap, rpddMetafile,
             rpddURL, rpddFiles)
using TRPDragDropFormats = TSet<TRPDragDropFormat>;

// Where a caret key tried to move the caret out of the document (OnCaretGetOut).
enum TRPGetOutDirection : Byte { rpdLeft, rpdUp, rpdRight, rpdDown, rpdTop, rpdBottom };
TK_ENUM_INFO(TRPGetOutDirection, rpdLeft, rpdUp, rpdRight, rpdDown, rpdTop, rpdBottom)

// What a dropped file becomes (OnDropFiles).
enum TRPDropFileAction : Byte { rpdfNone, rpdfInsert, rpdfLink };
TK_ENUM_INFO(TRPDropFileAction, rpdfNone, rpdfInsert, rpdfLink)

// The effects of an OLE drag, as a set (the OLE values 1, 2 and 4).
enum TRPDropEffect : Byte { rpdeCopy, rpdeMove, rpdeLink };
TK_ENUM_INFO(TRPDropEffect, rpdeCopy, rpdeMove, rpdeLink)
using TRPDropEffects = TSet<TRPDropEffect>;

// When live spelling starts: by a call, or with the first change.
enum TRPLiveSpellingMode : Byte { rplspManualStart, rplspOnChange };
TK_ENUM_INFO(TRPLiveSpellingMode, rplspManualStart, rplspOnChange)

}  // namespace tk
