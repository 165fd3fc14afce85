// The Unicode controls' common ground: their windows (wide, of classes named "<ClassName>.UnicodeClass"),
// their wide captions and hints, accelerators, wide list items and the WM_CHAR halves of 8-bit code.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/controls/Messages.h"
#include "unicode_controls/WideComponentHelper.h"
#include "unicode_controls/WideStreamProps.h"
#include "unicode_controls/win32/UniActionLinks.h"

namespace tk {

class TControl;
class TObject;
class TWinControl;
struct TCreateParams;
struct THintInfo;

// The registered message "UniControls.DestroyWindow": a Unicode window is about to go. A control that
// performs it on itself keeps its wide text for the next window.
UINT UniControlsDestroyWindowMessage();

// What a control keeps beside the toolkit's 8-bit properties: its wide hint. One per control that needed
// it, made on demand and freed with the control.
class TWideControlHelper : public TWideComponentHelper {
  TK_CLASS(TWideControlHelper)

  TWideControlHelper(TServing serving, TControl* control);
  // The helper of `control`, made when there is none yet.
  static TWideControlHelper* For(TControl* control);
  // The helper of `control`, or nil.
  static TWideControlHelper* Find(TControl* control);

  TControl* Control() const;
  WideString WideHint;
};

// ---- windows
// "<toolkit class name>.UnicodeClass", registered (once per name) as a copy of the parameters' class.
WideString RegisterUnicodeClass(const TCreateParams& params);
// Makes the control's window as a Unicode window of the class RegisterUnicodeClass gives. `subClass` names
// the system class ("EDIT", "BUTTON", "COMBOBOX") whose procedure is the control's default procedure;
// nil or empty for classes of the toolkit's own. The Unicode controls call it from CreateWindowHandle.
void CreateUnicodeHandle(TWinControl* control, const TCreateParams& params, const wchar_t* subClass);
// Gives a control whose window is Unicode its wide text: `caption` unless the window has it already.
// EUniInternalError when the window is not Unicode.
void SubClassUnicodeControl(TWinControl* control, const WideString& caption);

// ---- text and hints
WideString GetWideControlText(TControl* control);
// Windowed controls are told CM_TEXTCHANGED only when the text changes.
void SetWideControlText(TControl* control, const WideString& text);
WideString GetWideControlHint(TControl* control);
void SetWideControlHint(TControl* control, const WideString& hint);
// The control's wide hint or, when that is empty, the nearest parent's that is not; empty for none.
WideString GetWideHintFromParents(TControl* control);
// "short|long": the part before the first "|" (the whole text without one), and the part after it (also
// the whole text without one).
WideString WideShortHint(const WideString& hint);
WideString WideLongHint(const WideString& hint);
// Whether a Unicode control writes its wide caption (hint) to a definition: not when a linked action
// supplies it.
bool IsWideCaptionStored(TControl* control);
bool IsWideHintStored(TControl* control);

// True when the character of a CM_DIALOGCHAR is the accelerator of `caption` (the character after its last
// "&" that is not part of "&&"), ignoring case.
bool IsWideCharAccel(WPARAM charCode, const WideString& caption);

// A list control that takes wide items with objects (the Unicode combo box).
class IWideListControl {
 public:
  virtual void AddWideItem(const WideString& item, TObject* object) = 0;

 protected:
  ~IWideListControl() = default;
};
// Adds an item to a list control: wide when it takes wide items, else through its 8-bit AddItem.
void AddWideListItem(TControl* listControl, const WideString& item, TObject* object);

// Makes CM_HINTSHOW's record (LParam) show the control's wide hint: a plain hint window becomes the
// Unicode one and the record is marked as prepared (its HintData points at itself). The Unicode controls
// call it before the toolkit's handling.
void PrepareWideHintInfo(THintInfo* info);

// ---- WM_CHAR in two 16-bit halves, for code that handles characters as 8-bit
// A character above 255 moves to the high half and the low half becomes 255, a placeholder.
void MakeCharMessageAnsiSafe(TMessage& message);
// Puts a character moved by MakeCharMessageAnsiSafe back; returns the former high half.
Word RestoreCharMessage(TMessage& message);
// The character of the message, moved or not.
WideChar WideCharOfCharMessage(const TMessage& message);
// Gives the message `ch`, made safe for 8-bit code.
void PrepareCharMessage(TMessage& message, WideChar ch);

// What every Unicode control class declares: its wide Hint in place of the toolkit's 8-bit one, the
// companion properties of its wide texts in definitions, and the wide hint of CM_HINTSHOW. `Base` is the
// class it derives from; its source lists TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)) and
// TK_MESSAGE(CM_HINTSHOW, CMHintShow).
#define UNI_CONTROL_MEMBERS(Base)                                                        \
 public:                                                                                 \
  ::tk::WideString Hint() { return ::tk::GetWideControlHint(this); }                     \
  void SetHint(const ::tk::WideString& value) { ::tk::SetWideControlHint(this, value); } \
  void DefineProperties(::tk::TFiler* filer) override {                                  \
    Base::DefineProperties(filer);                                                       \
    ::tk::DefineWideStreamProperties(filer, this);                                       \
  }                                                                                      \
                                                                                         \
 protected:                                                                              \
  void CMHintShow(::tk::TMessage& message) {                                             \
    ::tk::PrepareWideHintInfo(reinterpret_cast<::tk::THintInfo*>(message.LParam));       \
    Inherited(&ClassInfo, message);                                                      \
  }                                                                                      \
                                                                                         \
 public:

// The action plumbing of a Unicode control class: the wide texts of its action applied after the
// toolkit's, and the Unicode link class. `Base` is the class it derives from.
#define UNI_ACTION_MEMBERS(Base)                                                       \
 protected:                                                                            \
  void ActionChange(::tk::TObject* sender, bool checkDefaults) override {              \
    ::tk::WideControlActionChange(this, sender, checkDefaults,                         \
                                  [&] { Base::ActionChange(sender, checkDefaults); }); \
  }                                                                                    \
  ::tk::TActionLinkClass GetActionLinkClass() override {                               \
    return ::tk::GetWideActionLinkClass(this, Base::GetActionLinkClass());             \
  }                                                                                    \
                                                                                       \
 public:

}  // namespace tk
