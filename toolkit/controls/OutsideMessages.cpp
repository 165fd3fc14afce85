// The allow-lists of messages from another thread or process, sent and posted.
#include "toolkit/controls/OutsideMessages.h"

#include <vector>

namespace tk {

namespace {

// What the parameters of an admitted message may be.
enum class TParams {
  Any,         // values, window handles looked up, or a record the system copies and that holds no pointer
  NoLParam,    // lParam would be a callback (a timer's procedure)
  NoPointers,  // both would be addresses the control writes to, or handles of this process
  TopLevel,    // at a child window, it would destroy a control of a form (WM_CLOSE)
};

struct TAdmitted {
  UINT First;
  UINT Last;
  TParams Params;
};

constexpr UINT kSysTimer = 0x0118;  // WM_SYSTIMER: the caret's and the controls' own timers

// Sent by another thread or process. Each row says why it is safe.
constexpr TAdmitted kSent[] = {
    {WM_NULL, WM_NULL, TParams::Any},                        // is the program answering?
    {WM_MOVE, WM_MOVE, TParams::Any},                        // values
    {WM_SIZE, WM_KILLFOCUS, TParams::Any},                   // WM_SIZE, WM_ACTIVATE, focus: values, windows
    {WM_ENABLE, WM_ENABLE, TParams::Any},                    // a value
    {WM_SETTEXT, WM_GETTEXTLENGTH, TParams::Any},            // the system copies the text both ways
    {WM_PAINT, WM_PAINT, TParams::NoPointers},               // wParam would be a device context to paint
    {WM_CLOSE, WM_CLOSE, TParams::TopLevel},                 // none
    {WM_QUERYENDSESSION, WM_QUERYENDSESSION, TParams::Any},  // values
    {WM_QUERYOPEN, WM_QUERYOPEN, TParams::Any},              // none
    {WM_SYSCOLORCHANGE, WM_ENDSESSION, TParams::Any},        // values
    {WM_SHOWWINDOW, WM_SHOWWINDOW, TParams::Any},            // values
    {WM_SETTINGCHANGE, WM_TIMECHANGE, TParams::Any},         // the system copies the section's name
    {WM_CANCELMODE, WM_CHILDACTIVATE, TParams::Any},         // values, windows
    {WM_GETMINMAXINFO, WM_GETMINMAXINFO, TParams::Any},      // copied; the record holds no pointer
    {WM_GETFONT, WM_GETFONT, TParams::Any},                  // none
    {WM_GETOBJECT, WM_GETOBJECT, TParams::Any},              // accessibility: values
    {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, TParams::Any},      // copied; windows
    {WM_COPYDATA, WM_COPYDATA, TParams::Any},                       // copied, data and all
    {WM_INPUTLANGCHANGEREQUEST, WM_INPUTLANGCHANGE, TParams::Any},  // values, keyboard layouts
    {WM_STYLECHANGING, WM_DISPLAYCHANGE, TParams::Any},             // the style records copied; values
    {WM_GETICON, WM_GETICON, TParams::Any},                         // values
    {WM_NCCALCSIZE, WM_NCHITTEST, TParams::Any},         // copied with its position record; a point
    {WM_NCACTIVATE, WM_NCACTIVATE, TParams::Any},        // a value
    {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, TParams::Any},  // a hit code and a point
    {EM_GETSEL, EM_GETSEL, TParams::NoPointers},         // the edit would write the ends there
    {EM_SETSEL, EM_SETSEL, TParams::Any},
    {EM_SCROLL, EM_LINEINDEX, TParams::Any},       // EM_SCROLL up to EM_LINEINDEX: values
    {EM_LINELENGTH, EM_REPLACESEL, TParams::Any},  // the system copies the replacing text
    {EM_CANUNDO, EM_UNDO, TParams::Any},
    {EM_LINEFROMCHAR, EM_LINEFROMCHAR, TParams::Any},
    {EM_GETFIRSTVISIBLELINE, EM_GETFIRSTVISIBLELINE, TParams::Any},
    {EM_GETLIMITTEXT, EM_GETLIMITTEXT, TParams::Any},
    {BM_GETCHECK, BM_GETCHECK, TParams::Any},
    {BM_GETSTATE, BM_GETSTATE, TParams::Any},
    {BM_CLICK, BM_CLICK, TParams::Any},                   // a click, as the mouse would make it
    {CB_GETEDITSEL, CB_GETEDITSEL, TParams::NoPointers},  // the combo box would write the ends there
    {CB_SETEDITSEL, CB_SETEDITSEL, TParams::Any},
    {CB_GETCOUNT, CB_GETLBTEXTLEN, TParams::Any},  // the system copies an item's text out
    {CB_FINDSTRING, CB_FINDSTRING, TParams::Any},  // the system copies the text looked for
    {CB_SHOWDROPDOWN, CB_SHOWDROPDOWN, TParams::Any},
    {CB_GETITEMHEIGHT, CB_GETITEMHEIGHT, TParams::Any},
    {CB_GETEXTENDEDUI, CB_FINDSTRINGEXACT, TParams::Any},
    {CB_GETTOPINDEX, CB_GETTOPINDEX, TParams::Any},
    {CB_GETHORIZONTALEXTENT, CB_GETHORIZONTALEXTENT, TParams::Any},
    {CB_GETDROPPEDWIDTH, CB_GETDROPPEDWIDTH, TParams::Any},
    {LB_GETSEL, LB_GETCOUNT, TParams::Any},          // LB_GETSEL up to LB_GETCOUNT: values, a text copied out
    {LB_GETTOPINDEX, LB_GETSELCOUNT, TParams::Any},  // LB_FINDSTRING copied in
    {LB_GETCARETINDEX, LB_GETCARETINDEX, TParams::Any},
    {LB_GETITEMHEIGHT, LB_FINDSTRINGEXACT, TParams::Any},
    {WM_KEYFIRST, WM_KEYLAST, TParams::Any},                 // keys and characters
    {WM_COMMAND, WM_SYSCOMMAND, TParams::Any},               // a command and a window, looked up
    {WM_TIMER, WM_TIMER, TParams::NoLParam},                 // a procedure would be called
    {WM_HSCROLL, WM_VSCROLL, TParams::Any},                  // a position and a window, looked up
    {WM_CHANGEUISTATE, WM_QUERYUISTATE, TParams::Any},       // values
    {WM_MOUSEFIRST, WM_MOUSELAST, TParams::Any},             // keys and a point
    {WM_CAPTURECHANGED, WM_CAPTURECHANGED, TParams::Any},    // a window
    {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, TParams::Any},       // none
    {WM_NCMOUSEHOVER, WM_MOUSELEAVE, TParams::Any},          // a point
    {WM_CUT, WM_DRAWCLIPBOARD, TParams::Any},                // the clipboard's: none
    {WM_CHANGECBCHAIN, WM_CHANGECBCHAIN, TParams::Any},      // windows
    {WM_QUERYNEWPALETTE, WM_QUERYNEWPALETTE, TParams::Any},  // none
    {WM_PALETTECHANGED, WM_HOTKEY, TParams::Any},            // a window; a hot key's id
    {WM_THEMECHANGED, WM_THEMECHANGED, TParams::Any},        // none
    {WM_CLIPBOARDUPDATE, WM_CLIPBOARDUPDATE, TParams::Any},  // none
};

// Posted: the same rule, for what a queue carries. The program posts itself menu commands, characters
// and a few system messages; the mouse, the keyboard and the timers come this way.
constexpr TAdmitted kPosted[] = {
    {WM_NULL, WM_NULL, TParams::Any},                                  // a wake-up
    {WM_PAINT, WM_PAINT, TParams::NoPointers},                         // the same as sent
    {WM_CLOSE, WM_CLOSE, TParams::TopLevel},                           // none
    {WM_QUIT, WM_QUIT, TParams::Any},                                  // the loop ends
    {WM_CANCELMODE, WM_CANCELMODE, TParams::Any},                      // none
    {WM_INPUTLANGCHANGEREQUEST, WM_INPUTLANGCHANGE, TParams::Any},     // keyboard layouts
    {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK, TParams::Any},                // a hit code and a point
    {WM_KEYFIRST, WM_KEYLAST, TParams::Any},                           // keys and characters
    {WM_IME_STARTCOMPOSITION, WM_IME_STARTCOMPOSITION, TParams::Any},  // none
    {WM_COMMAND, WM_SYSCOMMAND, TParams::Any},               // a menu's command, posted by the system
    {BM_CLICK, BM_CLICK, TParams::Any},                      // a click, as the mouse would make it
    {LB_SETCURSEL, LB_SETCURSEL, TParams::NoLParam},         // an index, as a click would choose
    {CB_SETCURSEL, CB_SETCURSEL, TParams::NoLParam},         // the same
    {WM_TIMER, WM_TIMER, TParams::NoLParam},                 // the message loop would call lParam
    {kSysTimer, kSysTimer, TParams::NoLParam},               // the same
    {WM_MOUSEFIRST, WM_MOUSELAST, TParams::Any},             // keys and a point
    {WM_IME_CHAR, WM_IME_CHAR, TParams::Any},                // a character
    {WM_IME_KEYDOWN, WM_IME_KEYUP, TParams::Any},            // a key
    {WM_NCMOUSEHOVER, WM_MOUSELEAVE, TParams::Any},          // a point
    {WM_HOTKEY, WM_HOTKEY, TParams::Any},                    // a hot key's id
    {WM_CLIPBOARDUPDATE, WM_CLIPBOARDUPDATE, TParams::Any},  // none
};

bool Admits(const TAdmitted& row, HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg < row.First || msg > row.Last) return false;
  switch (row.Params) {
    case TParams::NoLParam:
      return lParam == 0;
    case TParams::NoPointers:
      return wParam == 0 && lParam == 0;
    case TParams::TopLevel:
      return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0;
    default:
      return true;
  }
}

template <std::size_t N>
bool Listed(const TAdmitted (&rows)[N], HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  for (const TAdmitted& row : rows)
    if (Admits(row, window, msg, wParam, lParam)) return true;
  return false;
}

struct TLibraryMessage {
  UINT Msg;
  bool (*Names)(HWND);
};

// Filled while the libraries start, read by every thread afterwards.
std::vector<TLibraryMessage>& LibraryMessages() {
  static auto& messages = *new std::vector<TLibraryMessage>;
  return messages;
}

bool LibraryAdmits(HWND window, UINT msg) {
  for (const TLibraryMessage& m : LibraryMessages())
    if (m.Msg == msg && (!m.Names || m.Names(window))) return true;
  return false;
}

}  // namespace

bool AdmittedFromOutside(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg < WM_USER) return Listed(kSent, window, msg, wParam, lParam);
  return LibraryAdmits(window, msg);
}

bool AdmittedPost(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, bool native) {
  if (msg < WM_USER) return Listed(kPosted, window, msg, wParam, lParam);
  if (msg < WM_APP) return !native;
  return true;
}

void AdmitFromOutside(UINT msg, bool (*names)(HWND window)) { LibraryMessages().push_back({msg, names}); }

}  // namespace tk
