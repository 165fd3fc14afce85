// The frame metrics a skinned form's geometry starts from: what the window's style and the system metrics
// give, widened by the skin's extended border and title while a border window draws them. The provider
// (SkinProviderTitleGeometry.cpp) and the border window both measure with these.
//   int f = GetFrameWidth(wnd, borderForm, /*withExt=*/true, manager);
//   int caption = SysCaptionHeight(form);
#pragma once

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCustomForm;
class TsSkinManager;
class TskBorderForm;

// "BORDERWIDTH" of `manager`'s skin while a border window exists, else 0.
int SkinExtBorderWidth(const TskBorderForm* borderForm, TsSkinManager* manager);
// "TITLEHEIGHT" of `manager`'s skin while a border window exists, else 0.
int SkinExtTitleHeight(const TskBorderForm* borderForm, TsSkinManager* manager);
// With `withExt` and a border window whose skin gives a border width: that width; otherwise the system's
// frame width of `wnd`'s style (SM_CXFRAME with a thick frame, SM_CXDLGFRAME with a border, else 0).
int GetFrameWidth(HWND wnd, const TskBorderForm* borderForm, bool withExt, TsSkinManager* manager);
// The frame the window itself keeps: none while a border window draws the frame.
int StdFrameWidth(HWND wnd, const TskBorderForm* borderForm, bool withExt, TsSkinManager* manager);
// A tool window's border style: its caption is the small one.
bool IsToolWindowForm(TCustomForm* form);
// The system caption's height for `form`: the small caption of a tool window that is not iconic, else the
// normal one. Each metric is read once and kept for the rest of the run, so that a title laid out
// earlier never disagrees with one laid out after a settings change.
int SysCaptionHeight(TCustomForm* form);
// The skin's title height: "MAXHEIGHT" when it is set, whatever the window's state, else "TITLEHEIGHT".
int SkinTitleHeight(TsSkinManager* manager);
// The size of a title icon for a title `h` pixels high.
int IconSizeFor(int h);
// Where `form` may be placed: its monitor's work area, or the whole monitor for a form that stays on top.
TRect FormWorkArea(TCustomForm* form);

}  // namespace tk
