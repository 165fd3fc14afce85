// The title's elements as the provider and a skinned dialog hit-test them, and the record of one title
// button both lay out and paint: small enough for the title buttons and their fades to share without the
// whole provider.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TskSBAnimation;

// The title elements, as HotElement, CaptionBtnRec::HitCode and the title's hit test name them. The system
// buttons carry the system's hit-test codes.
enum TTitleElement : Longint {
  teNoneUntilMoved = -1,  // nothing, until the mouse moves again
  teNone = 0,
  teMinimize = HTMINBUTTON,
  teMaximize = HTMAXBUTTON,  // maximize or restore
  teClose = HTCLOSE,
  teHelp = HTHELP,
  teMdiClose = 101,  // the buttons of a maximized MDI child in its parent's menu line
  teMdiRestore = 102,
  teMdiMinimize = 103,
  teUserButton = 1000,    // + the index of a user title button
  teTitleBarItem = 2000,  // + the index of a title-bar item
};
inline Longint UserButtonElement(int index) { return teUserButton + index; }
inline Longint TitleBarItemElement(int index) { return teTitleBarItem + index; }

// One title button: the system buttons of a provider or a skinned dialog, and the record every user title
// button embeds.
struct CaptionBtnRec {
  Longint State = 0;            // -1 hidden, 0 normal, 1 hot, 2 pressed
  Longint GlyphMaskIndex = -1;  // the glyph's mask index; -1 none
  TRect Rect{};                 // in window-image coordinates
  bool Large = false;           // the glyph is of the large set ("BICONMIN", "BICONMAX", ...)
  Longint GlowId = -1;          // the glow shown around it; -1 none
  TskSBAnimation* Animation =
      nullptr;  // borrowed: its fade, a component of the provider (or the application)
  Longint HitCode = teNone;
};

}  // namespace tk
