// Where the skinned buttons, check boxes, group boxes and links put their parts, and which state and
// glyph they paint: the arithmetic of their handlers, apart from any window so that it reads as a table.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/controls/ButtonGlyph.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

// What a push button's look depends on, read from its window.
struct TPushButtonFacts {
  bool Pushed = false;  // BM_GETSTATE has BST_PUSHED
  bool Enabled = true;
  bool Hot = false;      // it has the keyboard focus or is the default manager's hot control
  bool Default = false;  // the default push button of its dialog or form
};
// 2 pressed, 1 hot (or default), 0 normal; a disabled button is never hot.
int PushButtonState(const TPushButtonFacts& facts);
// A default button: with an owner control its button type is BS_DEFPUSHBUTTON; a foreign one has the
// BS_DEFPUSHBUTTON bit set.
bool IsDefaultPushButton(LONG_PTR style, bool hasOwnerControl);

// 2 indeterminate, 1 checked, 0 unchecked, from BM_GETSTATE.
int CheckStateOf(LRESULT buttonState);
// The GLOBALINFO glyph item of a check box or radio button of window style `style` in `checkState`; both
// kinds draw "BOXGRAYED" when indeterminate.
AnsiString CheckGlyphName(LONG_PTR style, int checkState);
// The glyph's image: 2 pushed, 1 focused or hot, 0 otherwise.
int CheckGlyphImageState(LRESULT buttonState, bool hot);
// Where the glyph goes: vertically centred, at the left edge, or the right one with BS_LEFTTEXT.
TPoint CheckGlyphPos(TPoint windowSize, TSize glyph, LONG_PTR style);
// The text rectangle of a check box whose text measured `text` (glyph width `glyphWidth`) and the
// DrawText flags to write it with: beside the glyph, or from x = 2 with BS_LEFTTEXT.
struct TCheckTextPlace {
  TRect Rect;
  UINT Flags = 0;
};
TCheckTextPlace CheckTextPlace(TPoint windowSize, TSize text, int glyphWidth, LONG_PTR style,
                               LONG_PTR exStyle);

// `r` of a window `width` pixels wide where a mirrored layout shows it: as far from the right edge as it
// was from the left.
TRect MirroredRect(const TRect& r, int width);

// The widest a push button's caption may be: 0 for none, the window's width + 1 beside no glyph.
int ButtonMaxTextWidth(bool emptyCaption, int windowWidth, int glyphWidth);
// A push button's caption rectangle, centred, one pixel right and down while pushed.
TRect ButtonCaptionRect(TPoint windowSize, TSize caption, bool pushed);
// The glyph rectangle of a button with a glyph laid out as `layout` (the caption `caption`, `spacing`
// between them when both show); one pixel right and down while pushed.
TRect BitBtnGlyphRect(TButtonLayout layout, TPoint windowSize, TSize glyph, TSize caption, int spacing,
                      bool hasCaption, bool pushed);

// Where a speed button's glyph and caption go for `layout` with the button's `margin` (-1: centred) and
// `spacing`; both one pixel right and down while `pressed`. A size of 0 by 0 stands for no glyph or no
// caption.
struct TSpeedButtonPlaces {
  TRect Glyph;
  TRect Caption;
};
TSpeedButtonPlaces SpeedButtonPlaces(TButtonLayout layout, TPoint windowSize, TSize glyph, TSize caption,
                                     int margin, int spacing, bool pressed);

// A group box's caption band for a caption measured `text`: from x = 6, or right-aligned 14 pixels plus
// its width from the right edge with WS_EX_RTLREADING, never past width - 1; empty without caption.
TRect GroupBoxCaptionRect(int windowWidth, TSize text, bool rightToLeft, bool hasCaption);

// A link's text as shown: every "<A>" and "</A>" removed; tags in other cases stand.
WideString LinkDisplayText(const WideString& text);

}  // namespace tk
