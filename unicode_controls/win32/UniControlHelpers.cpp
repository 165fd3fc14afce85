// Unicode windows, wide captions and hints, accelerators, wide list items and the WM_CHAR halves.
#include "unicode_controls/win32/UniControlHelpers.h"

#include "toolkit/classes/ComponentList.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/platform/win32/Interop.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"
#include "unicode_controls/UniExceptions.h"
#include "unicode_controls/UniSystem.h"
#include "unicode_controls/WideStreamProps.h"
#include "unicode_controls/win32/UniHintWindow.h"
#include "unicode_controls/win32/WideLocale.h"

namespace tk {

namespace {

// Gives toolkit controls wide windows, captions and hints, and carries UTF-16 characters through
// 8-bit WM_CHAR handling. A window goes through CreateUnicodeHandle, which registers the wide
// class, creates the window and hands it to SubClassUnicodeControl for its caption. Wide hints
// live in one shared list of helpers, looked up by control: reading a hint uses Find, and setting
// one uses For, which adds a missing helper. Where UnicodePlatform is false, captions and texts
// are narrowed to the 8-bit code page and back, and hints are kept only in the control's 8-bit
// property.
const char* const SNotUnicode = "Internal Error: SubClassUnicodeControl.Control is not Unicode.";
const char16_t kUnicodeClassSuffix[] = u".UnicodeClass";

UINT destroyWindowMessage = 0;
// The helpers of all controls, sorted by control; owns them.
std::unique_ptr<TComponentList> helpers;

// Made on first use and emptied by the unit's finalizer; a call after that would start a new list.
TComponentList* Helpers() {
  if (!helpers) helpers = std::make_unique<TComponentList>(true);
  return helpers.get();
}

// Text as the 8-bit path of a system without the wide calls sees it.
WideString Narrowed(const WideString& s) { return AnsiToWide(WideToAnsi(s)); }

const TUnitRegistration kUniControlsUnit({TUnitId::UniControls,
                                          [] {
                                            // The number is 0 until this runs. Windows gives the
                                            // same number to everyone who registers the same
                                            // string during a session.
                                            destroyWindowMessage =
                                                RegisterWindowMessageA("UniControls.DestroyWindow");
                                            RegisterClass(&TUniCustomHintWindow::ClassInfo);
                                          },
                                          [] { helpers.reset(); }});

}  // namespace

UINT UniControlsDestroyWindowMessage() { return destroyWindowMessage; }

// ---- TWideControlHelper

TK_IMPLEMENT_CLASS(TWideControlHelper, TWideComponentHelper)

TWideControlHelper::TWideControlHelper(TServing serving, TControl* control)
    : TWideComponentHelper(serving, control) {}

TWideControlHelper* TWideControlHelper::For(TControl* control) {
  // Looking first keeps it to one helper per control.
  if (TWideControlHelper* helper = Find(control)) return helper;
  auto* helper = Create<TWideControlHelper>(TServing{}, control);
  Adopt(helper, Helpers());
  return helper;
}

TWideControlHelper* TWideControlHelper::Find(TControl* control) {
  return static_cast<TWideControlHelper*>(FindWideComponentHelper(Helpers(), control));
}

TControl* TWideControlHelper::Control() const { return static_cast<TControl*>(Component()); }

// ---- windows

WideString RegisterUnicodeClass(const TCreateParams& params) {
  const WideString name = params.WinClassName + kUnicodeClassSuffix;
  // Starts from a copy, so styles, icon, cursor and extra bytes stay those of the toolkit's class;
  // only the fields set below differ. A class "TUniPanel" becomes "TUniPanel.UnicodeClass".
  WNDCLASSW cls = params.WindowClass;
  cls.lpfnWndProc = &ToolkitWndProc;
  cls.hInstance = MainInstance();
  cls.lpszMenuName = nullptr;
  cls.lpszClassName = platform::win32::WideArg(name);
  RegisterWindowClass(cls);
  return name;
}

void CreateUnicodeHandle(TWinControl* control, const TCreateParams& params, const wchar_t* subClass) {
  WideString className = params.WinClassName;
  WideString caption = params.Caption;
  if (UnicodePlatform) {
    // Without a subclass name the control keeps the default procedure it already has.
    if (subClass && *subClass) {
      WNDCLASSW cls{};
      // Looks among the classes of the given instance first, then among the system's; if neither
      // has the name, DefWindowProcW serves as the default procedure.
      const bool found = GetClassInfoW(params.WindowClass.hInstance, subClass, &cls) ||
                         GetClassInfoW(nullptr, subClass, &cls);
      control->SetDefWndProc(found ? cls.lpfnWndProc : &DefWindowProcW);
    }
    className = RegisterUnicodeClass(params);
  } else {
    caption = Narrowed(caption);
  }
  HWND wnd;
  {
    TCreationScope scope(control);
    wnd = CreateWindowExW(params.ExStyle, platform::win32::WideArg(className),
                          platform::win32::WideArg(caption), params.Style, params.X, params.Y, params.Width,
                          params.Height, params.WndParent, nullptr, MainInstance(), params.Param);
  }
  if (!wnd) RaiseLastOSError();
  if (UnicodePlatform) SubClassUnicodeControl(control, params.Caption);
}

void SubClassUnicodeControl(TWinControl* control, const WideString& caption) {
  // The allocation test comes first, so Handle() is reached only when a window exists.
  if (!control->HandleAllocated() || !IsWindowUnicode(control->Handle()))
    throw EUniInternalError(SNotUnicode);
  SetWideControlText(control, caption);
}

// ---- text and hints

WideString GetWideControlText(TControl* control) {
  if (!UnicodePlatform) return Narrowed(control->Text());
  return control->Text();
}

void SetWideControlText(TControl* control, const WideString& text) {
  // The toolkit's SetText leaves an equal text alone, without CM_TEXTCHANGED.
  control->SetText(UnicodePlatform ? text : Narrowed(text));
}

WideString GetWideControlHint(TControl* control) {
  if (!UnicodePlatform) return AnsiToWide(control->Hint());
  // Without a helper no wide hint was ever set through here, so the 8-bit one is widened instead.
  if (TWideControlHelper* helper = TWideControlHelper::Find(control))
    return GetSyncedWideString(helper->WideHint, control->Hint());
  return AnsiToWide(control->Hint());
}

void SetWideControlHint(TControl* control, const WideString& hint) {
  if (!UnicodePlatform) {
    control->SetHint(WideToAnsi(hint));
    return;
  }
  TWideControlHelper* helper = TWideControlHelper::For(control);
  // The callback reaches TControl's 8-bit SetHint, not the wide SetHint of the Unicode classes,
  // which would lead straight back here.
  SetSyncedWideString(hint, helper->WideHint, control->Hint(),
                      [control](const AnsiString& value) { control->SetHint(value); });
}

WideString GetWideHintFromParents(TControl* control) {
  // Starts with the control itself and stops at the first hint that is not empty; a null control
  // gives an empty text.
  for (TControl* c = control; c; c = c->Parent()) {
    WideString hint = GetWideControlHint(c);
    if (!hint.empty()) return hint;
  }
  return {};
}

WideString WideShortHint(const WideString& hint) {
  // "Save|Saves the file" gives "Save"; a text that starts with the bar gives an empty short hint.
  const size_t bar = hint.find(u'|');
  return bar == WideString::npos ? hint : hint.substr(0, bar);
}

WideString WideLongHint(const WideString& hint) {
  // Only the first bar splits, so "a|b|c" gives "b|c"; a bar at the very end gives an empty long
  // hint.
  const size_t bar = hint.find(u'|');
  return bar == WideString::npos ? hint : hint.substr(bar + 1);
}

bool IsWideCaptionStored(TControl* control) {
  return !control->ActionLink() || !control->ActionLink()->IsCaptionLinked();
}

bool IsWideHintStored(TControl* control) {
  return !control->ActionLink() || !control->ActionLink()->IsHintLinked();
}

bool IsWideCharAccel(WPARAM charCode, const WideString& caption) {
  const Word code = static_cast<Word>(charCode);
  // On a system without the wide calls a code below 256 is an 8-bit character and is converted
  // first; 0x0416 is already UTF-16 and is compared as it is.
  return IsAccel(UnicodePlatform || code >= 256 ? code : KeyCharToWide(code), caption);
}

void AddWideListItem(TControl* listControl, const WideString& item, TObject* object) {
  // The wide interface must be tried first: a Unicode combo box is also a TCustomComboBox, and the
  // next branch would narrow its item. A control of none of the three kinds gets nothing, without
  // an error.
  if (auto* wide = dynamic_cast<IWideListControl*>(listControl))
    wide->AddWideItem(item, object);
  else if (auto* combo = dynamic_cast<TCustomComboBox*>(listControl))
    combo->AddItem(WideToAnsi(item), object);
  else if (auto* list = dynamic_cast<TCustomListBox*>(listControl))
    list->AddItem(WideToAnsi(item), object);
}

void PrepareWideHintInfo(THintInfo* info) {
  if (!UnicodePlatform || !info) return;
  const THintWindowClass cls = info->HintWindowClass;
  // A hint window class of another kind, or none at all, leaves the record untouched.
  if (cls != &THintWindow::ClassInfo && !(cls && cls->InheritsFrom(&TUniCustomHintWindow::ClassInfo))) return;
  if (cls == &THintWindow::ClassInfo) info->HintWindowClass = &TUniCustomHintWindow::ClassInfo;
  info->HintData = info;
  // HintStr is 8-bit, so it gets only the narrowed short part; characters outside the code page
  // are lost in it.
  info->HintStr = WideToAnsi(WideShortHint(GetWideHintFromParents(info->HintControl)));
}

// ---- WM_CHAR halves

void MakeCharMessageAnsiSafe(TMessage& message) {
  if (message.Msg != WM_CHAR) return;
  const WPARAM low = LOWORD(message.WParam);
  // Characters up to 255 already fit. This also makes a second call harmless, since a moved
  // character has 255 in its low half. Example: 0x0416 becomes 0x041600FF.
  if (low <= 255) return;
  message.WParam = MAKEWPARAM(255, low);
}

Word RestoreCharMessage(TMessage& message) {
  const Word high = HIWORD(message.WParam);
  const Word low = LOWORD(message.WParam);
  // Both tests are needed. A real character 255 has a high half of 0 and stays, and if 8-bit code
  // replaced the placeholder, its character wins: 0x041600FF gives 0x0416, but 0x04160041 gives
  // 0x41.
  message.WParam = (high != 0 && low == 255) ? high : low;
  return high;
}

WideChar WideCharOfCharMessage(const TMessage& message) {
  const Word high = HIWORD(message.WParam);
  const Word low = LOWORD(message.WParam);
  // Same rule as in RestoreCharMessage, but the message stays as it is.
  return static_cast<WideChar>((low == 255 && high != 0) ? high : low);
}

void PrepareCharMessage(TMessage& message, WideChar ch) {
  // Overwrites both halves, so nothing of an earlier moved character remains. Msg must already be
  // WM_CHAR, or a character above 255 is left unmoved.
  message.WParam = static_cast<WPARAM>(ch);
  MakeCharMessageAnsiSafe(message);
}

}  // namespace tk
