// TControl: geometry, anchors and constraints, text, font and colour, the message chain and mouse input.
#include "toolkit/controls/Control.h"

#include <algorithm>

#include "toolkit/classes/BasicAction.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/DragObject.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Implements the common behaviour of a toolkit control: where it sits, how it takes looks from its
// parent, and how messages become events. Changes of place run through SetBounds, which applies
// the limits in TSizeConstraints, repaints, and asks the parent to align again. State changes and
// input travel as messages: Perform calls WindowProc, WndProc filters, Dispatch finds a handler by
// class, and DefaultHandler takes what is left. Handlers can free the control, so code that goes
// on afterwards first tests a TAlive guard. During loading much of this work is held back, and
// ReadState and Loaded catch up on it.
const char* const SControlParentSetToSelf = "A control cannot have itself as its parent";
const char* const SHintWithShortCut = "%s (%s)";

// Scans the whole caption and keeps the last marked letter, so "&Open &File" answers to F. A
// doubled ampersand is stepped over as a pair and marks nothing: "Q&&A" has no accelerator and
// returns false for every key.
bool IsAccel(WPARAM charCode, const WideString& caption) {
  WideChar accel = 0;
  for (size_t i = 0; i < caption.size(); ++i) {
    // An ampersand that ends the caption has no letter after it and is ignored.
    if (caption[i] != u'&' || i + 1 >= caption.size()) continue;
    if (caption[i + 1] != u'&') accel = caption[i + 1];
    ++i;  // "&&" is a plain "&"
  }
  if (accel == 0) return false;
  auto upper = [](WideChar c) {
    // CharUpperW treats a pointer whose high part is zero as a single character and returns the
    // converted character the same way, hence the casts in both directions.
    return static_cast<WideChar>(
        reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
  };
  return upper(accel) == upper(static_cast<WideChar>(charCode));
}

// In all four limits 0 means "no limit", and negative input is stored as 0. The setters keep each
// minimum at or below its maximum by moving the opposite limit, so the value set last wins.
TK_IMPLEMENT_CLASS(TSizeConstraints, TPersistent)
TK_PROPERTIES(TSizeConstraints, TK_PROPERTY(MaxHeight, MaxHeight, SetMaxHeight, TK_DEFAULT(0)),
              TK_PROPERTY(MaxWidth, MaxWidth, SetMaxWidth, TK_DEFAULT(0)),
              TK_PROPERTY(MinHeight, MinHeight, SetMinHeight, TK_DEFAULT(0)),
              TK_PROPERTY(MinWidth, MinWidth, SetMinWidth, TK_DEFAULT(0)))

void TSizeConstraints::SetMaxHeight(int value) {
  if (value == FMaxHeight) return;
  FMaxHeight = std::max(value, 0);
  // With a minimum of 50, setting the maximum to 30 pulls the minimum down to 30. A maximum of 0
  // is no limit, so it leaves the minimum alone.
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
  Change();
}

void TSizeConstraints::SetMaxWidth(int value) {
  if (value == FMaxWidth) return;
  FMaxWidth = std::max(value, 0);
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
  Change();
}

void TSizeConstraints::SetMinHeight(int value) {
  if (value == FMinHeight) return;
  FMinHeight = std::max(value, 0);
  // The mirror case: with a maximum of 100, a minimum of 120 lifts the maximum to 120. An unset
  // maximum stays 0.
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Change();
}

void TSizeConstraints::SetMinWidth(int value) {
  if (value == FMinWidth) return;
  FMinWidth = std::max(value, 0);
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Change();
}

// Copies the fields directly instead of calling the setters, so OnChange fires once for the whole
// set and no half-copied pair is adjusted against an old limit. Other source types go to the base
// class.
void TSizeConstraints::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TSizeConstraints*>(source)) {
    FMinHeight = other->FMinHeight;
    FMaxHeight = other->FMaxHeight;
    FMinWidth = other->FMinWidth;
    FMaxWidth = other->FMaxWidth;
    Change();
    return;
  }
  TPersistent::Assign(source);
}

// The owning control hooks OnChange to ConstraintsChanged, so a new limit takes effect on its size
// at once.
void TSizeConstraints::Change() {
  if (OnChange) OnChange(this);
}

// ---- TControl

TK_IMPLEMENT_CLASS(TControl, TComponent)
TK_PROPERTIES(
    TControl, TK_PROPERTY(Left, Left, SetLeft), TK_PROPERTY(Top, Top, SetTop),
    TK_PROPERTY(Width, Width, SetWidth), TK_PROPERTY(Height, Height, SetHeight),
    TK_PROPERTY(Action, Action, SetAction), TK_PROPERTY(Align, Align, SetAlign, TK_DEFAULT(alNone)),
    TK_PROPERTY(Anchors, Anchors, SetAnchors, TK_DEFAULT((TAnchors{akLeft, akTop}))),
    TK_PROPERTY(AutoSize, AutoSize, SetAutoSize, TK_DEFAULT(false)),
    TK_PROPERTY(BiDiMode, BiDiMode, SetBiDiMode, TK_STORED(IsBiDiModeStored)),
    TK_PROPERTY(ParentBiDiMode, ParentBiDiMode, SetParentBiDiMode, TK_DEFAULT(true)),
    TK_PROPERTY(Color, Color, SetColor, TK_STORED(IsColorStored), TK_TYPE(&ColorTypeInfo)),
    TK_READONLY_PROPERTY(Constraints, Constraints),
    TK_PROPERTY(Cursor, Cursor, SetCursor, TK_DEFAULT(crDefault), TK_TYPE(&CursorTypeInfo)),
    TK_PROPERTY(DragCursor, DragCursor, SetDragCursor, TK_DEFAULT(crDrag), TK_TYPE(&CursorTypeInfo)),
    TK_PROPERTY(DragKind, DragKind, SetDragKind, TK_DEFAULT(dkDrag)),
    TK_PROPERTY(DragMode, DragMode, SetDragMode, TK_DEFAULT(dmManual)),
    TK_PROPERTY(Enabled, Enabled, SetEnabled, TK_STORED(IsEnabledStored), TK_DEFAULT(true)),
    TK_READONLY_PROPERTY(Font, Font, TK_STORED(IsFontStored)),
    TK_PROPERTY(ParentColor, ParentColor, SetParentColor),
    TK_PROPERTY(ParentFont, ParentFont, SetParentFont, TK_DEFAULT(true)),
    TK_PROPERTY(ParentShowHint, ParentShowHint, SetParentShowHint, TK_DEFAULT(true)),
    TK_PROPERTY(HelpContext, HelpContext, SetHelpContext, TK_DEFAULT(0)),
    TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)),
    TK_PROPERTY(PopupMenu, PopupMenu, SetPopupMenu),
    TK_PROPERTY(ShowHint, ShowHint, SetShowHint, TK_STORED(IsShowHintStored)),
    TK_PROPERTY(Visible, Visible, SetVisible, TK_STORED(IsVisibleStored), TK_DEFAULT(true)),
    TK_PROPERTY(OnCanResize, OnCanResize, OnCanResize), TK_PROPERTY(OnClick, OnClick, OnClick),
    TK_PROPERTY(OnConstrainedResize, OnConstrainedResize, OnConstrainedResize),
    TK_PROPERTY(OnContextPopup, OnContextPopup, OnContextPopup),
    TK_PROPERTY(OnDblClick, OnDblClick, OnDblClick), TK_PROPERTY(OnDragDrop, OnDragDrop, OnDragDrop),
    TK_PROPERTY(OnEndDock, OnEndDock, OnEndDock), TK_PROPERTY(OnStartDock, OnStartDock, OnStartDock),
    TK_PROPERTY(OnDragOver, OnDragOver, OnDragOver), TK_PROPERTY(OnEndDrag, OnEndDrag, OnEndDrag),
    TK_PROPERTY(OnMouseDown, OnMouseDown, OnMouseDown), TK_PROPERTY(OnMouseEnter, OnMouseEnter, OnMouseEnter),
    TK_PROPERTY(OnMouseLeave, OnMouseLeave, OnMouseLeave), TK_PROPERTY(OnMouseMove, OnMouseMove, OnMouseMove),
    TK_PROPERTY(OnMouseUp, OnMouseUp, OnMouseUp), TK_PROPERTY(OnMouseWheel, OnMouseWheel, OnMouseWheel),
    TK_PROPERTY(OnMouseWheelDown, OnMouseWheelDown, OnMouseWheelDown),
    TK_PROPERTY(OnMouseWheelUp, OnMouseWheelUp, OnMouseWheelUp), TK_PROPERTY(OnResize, OnResize, OnResize),
    TK_PROPERTY(OnStartDrag, OnStartDrag, OnStartDrag))

TK_MESSAGES(TControl, TK_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown),
            TK_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClk), TK_MESSAGE(WM_LBUTTONUP, WMLButtonUp),
            TK_MESSAGE(WM_RBUTTONDOWN, WMRButtonDown), TK_MESSAGE(WM_RBUTTONDBLCLK, WMRButtonDblClk),
            TK_MESSAGE(WM_RBUTTONUP, WMRButtonUp), TK_MESSAGE(WM_MBUTTONDOWN, WMMButtonDown),
            TK_MESSAGE(WM_MBUTTONDBLCLK, WMMButtonDblClk), TK_MESSAGE(WM_MBUTTONUP, WMMButtonUp),
            TK_MESSAGE(WM_MOUSEMOVE, WMMouseMove), TK_MESSAGE(WM_CONTEXTMENU, WMContextMenu),
            TK_MESSAGE(WM_CANCELMODE, WMCancelMode), TK_MESSAGE(CM_MOUSEWHEEL, CMMouseWheel),
            TK_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged), TK_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged),
            TK_MESSAGE(CM_FONTCHANGED, CMFontChanged), TK_MESSAGE(CM_COLORCHANGED, CMColorChanged),
            TK_MESSAGE(CM_PARENTFONTCHANGED, CMParentFontChanged),
            TK_MESSAGE(CM_PARENTCOLORCHANGED, CMParentColorChanged),
            TK_MESSAGE(CM_PARENTSHOWHINTCHANGED, CMParentShowHintChanged),
            TK_MESSAGE(CM_PARENTBIDIMODECHANGED, CMParentBiDiModeChanged), TK_MESSAGE(CM_HITTEST, CMHitTest),
            TK_MESSAGE(CM_MOUSEENTER, CMMouseEnter), TK_MESSAGE(CM_MOUSELEAVE, CMMouseLeave),
            TK_MESSAGE(CM_HINTSHOW, CMHintShow), TK_MESSAGE(CM_TEXTCHANGED, CMTextChanged),
            TK_MESSAGE(CM_FLOAT, CMFloat))

TControl::TControl(TComponent* owner)
    : TComponent(owner),
      FConstraints(std::make_unique<TSizeConstraints>(this)),
      FFont(std::make_unique<TFont>()) {
  // Perform sends through this field and not straight to WndProc, so code that replaces WindowProc
  // sees those messages first.
  WindowProc = TWndMethod(this, &TControl::WndProc);
  FConstraints->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
  // From here on a change to the font object reaches FontChanged, which also ends the use of the
  // parent's font.
  FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
}

// Repeats the detaching done in BeforeDestruction for controls deleted without it. After a normal
// teardown the parent and dock site tests find nothing left to do.
TControl::~TControl() {
  DragManager::ControlDestroyed(this);
  if (Application) Application->ControlDestroyed(this);
  if (Screen) Screen->ControlDestroyed(this);
  // Deleted without BeforeDestruction: the site finds what it made for this client (a page control its
  // sheet) by the parent, so it goes first, as in TWinControl's destructor.
  if (FHostDockSite) FHostDockSite->RemoveDockClient(this);
  if (FParent) FParent->RemoveControl(this);
  // The link was created with this control as its argument, so it is dropped here while the
  // control's other members still exist.
  FActionLink.reset();
}

// Detaches the control while it is still a complete object, so virtual calls made by the parent or
// the dock site still reach the derived class.
void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  DragManager::ControlDestroyed(this);
  if (Application) Application->ControlDestroyed(this);
  if (Screen) Screen->ControlDestroyed(this);
  // The site frees what it made for the client (a page control its sheet) while both are whole.
  if (FHostDockSite) FHostDockSite->RemoveDockClient(this);
  SetParent(nullptr);
}

// ---- place and size

void TControl::SetParent(TWinControl* value) {
  if (FParent == value) return;
  // Climbs from the new parent to the root. Meeting this control on the way would make a cycle,
  // and loops that follow FParent, such as GetParentForm, would never end. The check comes before
  // anything is changed, so a throw leaves the old parent in place.
  for (TWinControl* p = value; p; p = p->Parent())
    if (p == this) throw EInvalidOperation(SControlParentSetToSelf);
  if (FParent) FParent->RemoveControl(this);
  if (value) {
    value->InsertControl(this);
    // Anchors are measured against the parent's client size, so they are recorded again once the
    // control is in the new parent.
    UpdateAnchorRules();
  }
  // Taken out of its host by hand, a client is docked no more: its site would go on laying it out
  // where it no longer stands, and drawing a grabber over nothing.
  if (FHostDockSite && !FHostDockSite->ContainsControl(this)) FHostDockSite->RemoveDockClient(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// Drops references to components that are being destroyed. SetPopupMenu and SetAction ask for this
// call through FreeNotification.
void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FPopupMenu) FPopupMenu = nullptr;
  // Action() is null when there is no link, so the test of component keeps a null from matching
  // it.
  if (component && component == Action()) SetAction(nullptr);
}

// A value that is not a TWinControl, null included, is ignored and the present parent stays.
void TControl::SetParentComponent(TComponent* value) {
  if (auto* parent = dynamic_cast<TWinControl*>(value)) SetParent(parent);
}

// The handler may both change the proposed size and refuse it. Without a handler every size is
// accepted.
bool TControl::CanResize(int& newWidth, int& newHeight) {
  bool result = true;
  if (OnCanResize) OnCanResize(this, newWidth, newHeight, result);
  return result;
}

void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
  if (OnConstrainedResize) OnConstrainedResize(this, minWidth, minHeight, maxWidth, maxHeight);
}

// Returns false if the size is refused. The work is done on copies, so the caller's values change
// only on success.
bool TControl::CheckNewSize(int& newWidth, int& newHeight) {
  int w = newWidth, h = newHeight;
  if (!CanResize(w, h)) return false;
  int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
  int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
  // A handler may replace the limits for this one check; the stored constraints are not touched.
  ConstrainedResize(minW, minH, maxW, maxH);
  // The maximum is applied before the minimum, so the minimum wins if a handler supplies limits
  // that cross: width 60 with maximum 50 and minimum 80 becomes 50 and then 80.
  if (maxW > 0 && w > maxW) w = maxW;
  if (minW > 0 && w < minW) w = minW;
  if (maxH > 0 && h > maxH) h = maxH;
  if (minH > 0 && h < minH) h = minH;
  newWidth = w;
  newHeight = h;
  return true;
}

// Only stores the numbers. Limits, repainting, anchors and alignment are the business of
// SetBounds.
void TControl::ApplyBounds(int left, int top, int width, int height) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
}

// The size is checked first, so a request that the limits turn back into the present bounds ends
// without repainting or events. A refused size also cancels the move that came with it.
void TControl::SetBounds(int left, int top, int width, int height) {
  if (!CheckNewSize(width, height)) return;
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  // Invalidate marks the area given by the current bounds, so it is needed twice: here for the
  // place being left, and after ApplyBounds for the new one.
  Invalidate();
  ApplyBounds(left, top, width, height);
  UpdateAnchorRules();
  Invalidate();
  RequestAlign();
  // A plain move does not raise OnResize, and neither does a size set during loading.
  if (resized && !ComponentState().Contains(csLoading)) Resize();
}

TRect TControl::GetClientRect() { return Rect(0, 0, FWidth, FHeight); }

// Keeps the difference between outer and client size. With a width of 200 and a client width of
// 196, asking for 300 gives 200 - 196 + 300 = 304.
void TControl::SetClientSize(int width, int height) {
  const TRect client = GetClientRect();
  SetBounds(FLeft, FTop, FWidth - RectWidth(client) + width, FHeight - RectHeight(client) + height);
}

// Adds this control's offset to the parent's origin, which is found the same way up the chain.
// Without a parent there is no screen position, so it throws, and so do the two conversions below.
TPoint TControl::ClientOrigin() {
  if (!FParent) throw EInvalidOperation(SParentRequired, {Name()});
  TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& p) {
  const TPoint origin = ClientOrigin();
  return {p.X + origin.X, p.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) {
  const TPoint origin = ClientOrigin();
  return {p.X - origin.X, p.Y - origin.Y};
}

// Null stands for the direct parent. Each step adds one control's offset: for a control at (10, 5)
// in a panel at (100, 50), the point (3, 4) becomes (113, 59) in the panel's parent. If the given
// parent is not an ancestor, the climb runs out of parents and throws.
TPoint TControl::ClientToParent(const TPoint& p, TWinControl* parent) {
  if (!parent) parent = FParent;
  TPoint result = p;
  for (TControl* c = this; c != parent; c = c->FParent) {
    if (!c->FParent) throw EInvalidOperation(SParentRequired, {Name()});
    result.X += c->FLeft;
    result.Y += c->FTop;
  }
  return result;
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  const TAlign old = FAlign;
  FAlign = value;
  // A control aligned at the top keeps no right anchor from its old place; align and anchors go together.
  switch (value) {
    case alTop:
      FAnchors = {akLeft, akTop, akRight};
      break;
    case alBottom:
      FAnchors = {akLeft, akRight, akBottom};
      break;
    case alLeft:
      FAnchors = {akLeft, akTop, akBottom};
      break;
    case alRight:
      FAnchors = {akRight, akTop, akBottom};
      break;
    case alClient:
      FAnchors = {akLeft, akTop, akRight, akBottom};
      break;
    default:
      // Leaving an alignment restores the default anchors. If there was no alignment before, the
      // anchors may have been chosen by hand and are kept.
      if (old != alNone) FAnchors = {akLeft, akTop};
      break;
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
  if (value == FAnchors) return;
  FAnchors = value;
  // During loading the parent may not have its final size yet; Loaded records the anchors
  // afterwards.
  if (ComponentState().Contains(csLoading)) return;
  UpdateAnchorRules();
  // What counts towards a scrolling parent's range may have changed.
  RequestAlign();
}

void TControl::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

// CanAutoSize receives the present size and may replace it. The result still passes through
// SetBounds, so the constraints limit an automatic size too.
void TControl::AdjustSize() {
  if (ComponentState().Contains(csLoading)) return;
  int w = FWidth, h = FHeight;
  if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// Setting the present bounds again sends them through CheckNewSize, which brings the size inside
// the new limits. If it already fits, SetBounds changes nothing.
void TControl::ConstraintsChanged(TObject*) {
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Records the reference values for anchoring: a position or size of the control, and the client
// size of the parent at that moment. While FAnchorMove is set the recorded values stay as they
// are.
void TControl::UpdateAnchorRules() {
  if (FAnchorMove || ComponentState().Contains(csLoading)) return;
  if (FAnchors == TAnchors{akLeft, akTop} || !FParent) {
    // Left and top anchors alone need no reference, as the control simply keeps its position. The
    // parent size is then cleared.
    FOriginalParentSize = {};
    return;
  }
  // What is kept depends on the anchors. For Left 10 and Width 80, both sides anchored keep the
  // width 80, right alone keeps the left edge 10, and no right anchor keeps the centre, 10 + 80 /
  // 2 = 50. The vertical axis works the same way.
  if (FAnchors.Contains(akRight))
    FAnchorOrigin.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
  else
    FAnchorOrigin.X = FLeft + FWidth / 2;
  if (FAnchors.Contains(akBottom))
    FAnchorOrigin.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
  else
    FAnchorOrigin.Y = FTop + FHeight / 2;
  // Before the parent has a window, the TControl version is called explicitly because it uses only
  // the stored width and height.
  const TRect client =
      FParent->HandleAllocated() ? FParent->GetClientRect() : FParent->TControl::GetClientRect();
  FOriginalParentSize = {RectWidth(client), RectHeight(client)};
}

// ---- state

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  VisibleChanging();
  FVisible = value;
  const TAlive alive(this);  // a form's OnShow or OnHide may free it
  Perform(CM_VISIBLECHANGED, value, 0);
  if (alive) RequestAlign();
}

// In the designer a control without a parent is not made visible.
void TControl::Show() {
  if (FParent) FParent->ShowControl(this);
  if (!ComponentState().Contains(csDesigning) || FParent) SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Asks for the text by message and does not read FText, so a class that keeps its text elsewhere
// can answer. For "Open" the length is 4, the buffer holds 5 to fit the terminator, and the result
// is cut back to 4.
WideString TControl::GetText() {
  const LRESULT length = Perform(WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  WideString buffer(static_cast<size_t>(length) + 1, u'\0');
  const LRESULT copied = Perform(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  // The two messages are answered separately, so the count copied may differ from the length
  // announced. The clamp keeps it between 0 and that length.
  buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return buffer;
}

// Equal text sends nothing. Otherwise CM_TEXTCHANGED follows WM_SETTEXT, so its handlers already
// read the new text.
void TControl::SetText(const WideString& value) {
  if (GetText() == value) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

AnsiString TControl::WideToAnsiText(const WideString& s) { return WideToAnsi(s); }

// Counts bytes of the converted ANSI text, which can differ from the number of wide characters.
int TControl::GetTextLen() { return static_cast<int>(WideToAnsi(GetText()).size()); }

// The size includes the terminator: "Hello" into a buffer of 4 stores "Hel" and returns 3. A null
// buffer or a size below 1 writes nothing and returns 0.
int TControl::GetTextBuf(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const AnsiString text = WideToAnsi(GetText());
  const int n = std::min(static_cast<int>(text.size()), size - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = '\0';
  return n;
}

void TControl::SetTextBuf(const char* buffer) { SetText(AnsiToWide(buffer ? buffer : "")); }

// Setting the value directly ends inheritance from the parent. For that reason an equal value
// returns early only if it was not inherited. SetColor and SetBiDiMode follow the same rule.
void TControl::SetShowHint(bool value) {
  if (value == FShowHint && !FParentShowHint) return;
  FShowHint = value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value) {
  if (value == FParentShowHint) return;
  FParentShowHint = value;
  // Switching inheritance on fetches the parent's value at once through the message. While the
  // control is being read this is skipped, and ReadState sends the message at the end. The other
  // setters for parent values do the same.
  if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor value) {
  if (value == FColor && !FParentColor) return;
  FColor = value;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* value) {
  if (value == FPopupMenu) return;
  // The field is typed as a plain component, so the interface is checked here. This is what lets
  // GetPopupMenu cast it later.
  if (value && !dynamic_cast<IControlPopupMenu*>(value)) RaiseInvalidCast(value, &TComponent::ClassInfo);
  // The notification from the old menu is cancelled before the field changes; the new menu then
  // reports its own destruction to Notification.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  if (value) value->FreeNotification(this);
}

// Returns the nearest menu on the way up, so a control without its own uses its parent's. Null
// means no control up to the root has one.
IControlPopupMenu* TControl::GetPopupMenu() {
  for (TControl* c = this; c; c = c->FParent)
    if (c->FPopupMenu) return dynamic_cast<IControlPopupMenu*>(c->FPopupMenu);
  return nullptr;
}

void TControl::SetBiDiMode(TBiDiMode value) {
  if (value == FBiDiMode && !FParentBiDiMode) return;
  FBiDiMode = value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool value) {
  if (value == FParentBiDiMode) return;
  FParentBiDiMode = value;
  if (value && FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// Mirrors the alignment for right-to-left text: flags with DT_RIGHT become left, flags with
// neither bit become right, and centred text stays centred. The reading order flags are added in
// every case.
int TControl::DrawTextBiDiModeFlags(int flags) const {
  int result = flags;
  // DT_LEFT is 0: a flag set without DT_RIGHT or DT_CENTER aligns left.
  if (UseRightToLeftAlignment()) {
    if ((flags & (DT_RIGHT | DT_CENTER)) == DT_RIGHT)
      result &= ~DT_RIGHT;
    else if (!(flags & DT_CENTER))
      result |= DT_RIGHT;
  }
  return result | DrawTextBiDiModeFlagsReadingOnly();
}

bool TControl::MouseCapture() { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool value) {
  // Asking to release a capture that another control holds changes nothing, so that control keeps
  // the mouse.
  if (value == MouseCapture()) return;
  SetCaptureControl(value ? this : nullptr);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

// These four tell the streaming whether to write a property. A value supplied by the linked action
// is not written, as it comes back from the action.
bool TControl::IsCaptionStored() { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TControl::IsEnabledStored() { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TControl::IsHintStored() { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TControl::IsVisibleStored() { return !FActionLink || !FActionLink->IsVisibleLinked(); }

// ---- messages

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WindowProc(message);
  return message.Result;
}

// Filters each message before dispatch. The parent form sees keys first and may consume them, and
// mouse messages update the button state or start a drag.
void TControl::WndProc(TMessage& message) {
  const UINT msg = message.Msg;
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
    TCustomForm* form = GetParentForm();
    if (form && form->WantChildKey(this, message)) return;
  } else if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK)
        message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    switch (message.Msg) {
      case WM_MOUSEMOVE:
        if (Application) Application->HintMouseMessage(this, message);
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
          // With automatic dragging the press belongs to the drag. It is not dispatched, so
          // neither OnMouseDown nor the click state is touched.
          BeginDrag(false);
          return;
        }
        // Remembers that the button went down here; WMCancelMode needs it to decide whether a
        // release has to be made up.
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        break;
      default:
        break;
    }
  }
  // The handler may free the control (a form's release, a handler of the user's).
  const TAlive alive(this);
  Dispatch(message);
  if (alive && FHostDockSite) SendDockNotification(message);
}

// The search begins at the object's actual class, so a handler in a derived class comes before the
// ones here.
void TControl::Dispatch(TMessage& message) {
  if (!DispatchToHandler(this, ClassType(), message)) DefaultHandler(message);
}

// A handler passes its own class, and the search goes on from that class's parent. Passing the
// actual class of the object instead could find the same handler again and recurse.
void TControl::Inherited(TClass cls, TMessage& message) {
  if (!DispatchToHandler(this, cls->Parent, message)) DefaultHandler(message);
}

// The end of the chain: keeps the text of a control in FText and answers the text messages from
// it. Other messages pass with their result unchanged.
void TControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<WideChar*>(message.LParam);
      const size_t size = static_cast<size_t>(message.WParam);
      if (!buffer || size == 0) {
        message.Result = 0;
        break;
      }
      // The given size counts the terminator, so at most size - 1 characters are copied, and the
      // result leaves the terminator out.
      const size_t n = std::min(FText.size(), size - 1);
      std::copy_n(FText.data(), n, buffer);
      buffer[n] = u'\0';
      message.Result = static_cast<LRESULT>(n);
      break;
    }
    case WM_GETTEXTLENGTH:
      message.Result = static_cast<LRESULT>(FText.size());
      break;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const WideChar*>(message.LParam);
      FText = text ? WideString(text) : WideString();
      message.Result = TRUE;
      break;
    }
    default:
      break;
  }
}

// ---- painting and order

void TControl::Invalidate() {
  if (!FParent || !FParent->HandleAllocated() || !IsControlVisible()) return;
  const TRect r = BoundsRect();
  InvalidateRect(FParent->Handle(), AsRECT(r), !FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  if (!FParent || !FParent->HandleAllocated() || !IsControlVisible()) return;
  Invalidate();
  FParent->Update();
}

// The end of the parent's list is the top and the start is the bottom. The control is taken out
// first, so it appears in the list once.
void TControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  Invalidate();
}

// True only if this control and all its ancestors are visible.
bool TControl::IsControlVisible() {
  if (!FVisible) return false;
  return !FParent || FParent->IsControlVisible();
}

// ---- actions

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

TActionLinkClass TControl::GetActionLinkClass() { return &TControlActionLink::ClassInfo; }

// Links the control to an action, or unlinks it if the value is null. The link object is created
// once and then reused for later actions.
void TControl::SetAction(TBasicAction* value) {
  if (value == Action()) return;
  if (!value) {
    // The old action is read through the link, so its notification must be cancelled before the
    // link is destroyed or given another action.
    if (TBasicAction* old = Action()) old->RemoveFreeNotification(this);
    FActionLink.reset();
    FControlStyle.Exclude(csActionClient);
    return;
  }
  if (!FActionLink) {
    FActionLink.reset(As<TControlActionLink>(GetActionLinkClass()->Create(this)));
    FActionLink->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
  } else if (TBasicAction* old = Action()) {
    old->RemoveFreeNotification(this);
  }
  FActionLink->SetAction(value);
  // During loading, values already read for the control win over those of the action; otherwise
  // the action's values are taken over.
  ActionChange(value, ComponentState().Contains(csLoading));
  value->FreeNotification(this);
  FControlStyle.Include(csActionClient);
}

// Follows later changes of the action, and ignores a sender that is no longer the linked one.
void TControl::DoActionChange(TObject* sender) {
  if (sender == Action()) ActionChange(sender, false);
}

// Copies the properties the action has into the control. With checkDefaults a value is taken only
// where the control still has its default: a control captioned "Open file" keeps that caption, and
// one with Enabled set to false stays disabled.
void TControl::ActionChange(TObject* sender, bool checkDefaults) {
  auto* action = dynamic_cast<TBasicAction*>(sender);
  if (!action) return;
  if (ActionHasProp(action, "Caption") && (!checkDefaults || GetText().empty()))
    SetCaption(AnsiToWide(ActionStrProp(action, "Caption")));
  if (ActionHasProp(action, "Enabled") && (!checkDefaults || FEnabled))
    SetEnabled(ActionOrdProp(action, "Enabled", 1) != 0);
  if (ActionHasProp(action, "Hint") && (!checkDefaults || FHint.empty()))
    SetHint(ActionStrProp(action, "Hint"));
  if (ActionHasProp(action, "Visible") && (!checkDefaults || FVisible))
    SetVisible(ActionOrdProp(action, "Visible", 1) != 0);
  // Copying OnExecute makes OnClick equal to the action's handler. Click compares the two to tell
  // a handler of the control's own from this copy.
  if (!checkDefaults || !OnClick) OnClick = action->OnExecute;
}

void TControl::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

bool TControl::ExecuteAction(TBasicAction* action) { return TComponent::ExecuteAction(action); }
bool TControl::UpdateAction(TBasicAction* action) { return TComponent::UpdateAction(action); }

// ---- streaming

void TControl::ReadState(TReader* reader) {
  FControlState.Include(csReadingState);
  // Clears the flag if reading throws. On the normal path it is cleared explicitly below, before
  // the messages go out, so their handlers do not see the control as still reading.
  ScopeGuard clear([&] { FControlState.Exclude(csReadingState); });
  if (auto* parent = dynamic_cast<TWinControl*>(reader->Parent())) SetParent(parent);
  TComponent::ReadState(reader);
  FControlState.Exclude(csReadingState);
  if (FParent) {
    // The setters for parent values send nothing while the control is being read, so the values
    // are fetched here. Each handler returns at once if its property is not inherited.
    Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    Perform(CM_PARENTCOLORCHANGED, 0, 0);
    Perform(CM_PARENTFONTCHANGED, 0, 0);
    Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  }
}

void TControl::Loaded() {
  TComponent::Loaded();
  // The properties are in place by now, so checkDefaults keeps what was stored for the control and
  // fills only the defaults from the action.
  if (TBasicAction* action = Action()) ActionChange(action, true);
  UpdateAnchorRules();
}

// Climbs to the topmost control, so inside nested forms the outermost one is returned. The result
// is null if the root is not a form.
TCustomForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// ---- input

void TControl::Click() {
  // A handler of its own (not the action's) wins; else the action runs through the link.
  if (OnClick && Action() && !(OnClick == Action()->OnExecute)) {
    OnClick(this);
  } else if (FActionLink && !ComponentState().Contains(csDesigning)) {
    FActionLink->Execute(this);
  } else if (OnClick) {
    OnClick(this);
  }
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// OnMouseWheel is asked first. Only if it leaves the event unhandled is the event for the
// direction tried: negative is down, positive is up, and zero calls neither.
bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  if (!handled) {
    if (wheelDelta < 0)
      handled = DoMouseWheelDown(shift, mousePos);
    else if (wheelDelta > 0)
      handled = DoMouseWheelUp(shift, mousePos);
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, shift, mousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, shift, mousePos, handled);
  return handled;
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}

// Turns a button message into MouseDown, with the position taken from LParam and the key state
// from WParam. The extra shift state carries what the message does not say, such as ssDouble.
void TControl::DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  const TPoint p = SmallPointToPoint(message.LParam);
  MouseDown(button, KeysToShiftState(message.WParam) + shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& message, TMouseButton button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  const TPoint p = SmallPointToPoint(message.LParam);
  MouseUp(button, KeysToShiftState(message.WParam), p.X, p.Y);
}

namespace {
// Any open menu or drag of the toolkit ends when another control is pressed.
void SendCancelMode(TControl* sender) {
  if (TControl* capture = GetCaptureControl(); capture && capture != sender)
    capture->Perform(WM_CANCELMODE, 0, 0);
}
}  // namespace

// The default procedure's handling of a button may free the control: the focus it gives (OnEnter), the
// right button's WM_CONTEXTMENU (OnContextPopup).
void TControl::WMLButtonDown(TMessage& message) {
  // The old holder of the mouse must let go before this control handles the press and takes the
  // capture itself.
  SendCancelMode(this);
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (!alive) return;
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // Only marks a possible click; WMLButtonUp decides. Capture and mark are both set before
  // OnMouseDown runs.
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& message) {
  SendCancelMode(this);
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (!alive) return;
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // The click mark is not set here, so the release that follows causes no second Click. A control
  // without csDoubleClicks gets a plain press from WndProc instead, and therefore a Click for each
  // press.
  if (FControlStyle.Contains(csClickEvents)) {
    DblClick();
    if (!alive) return;
  }
  DoMouseDown(message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& message) {
  // A click's handler may free the control: the system's button clicks from its own handling of the
  // release, a graphic control below.
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (!alive) return;
  // The capture is released before any handler runs, so a click handler that opens a window or a
  // menu does not find the mouse still held.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    // The mark is cleared before Click, so messages handled inside the click handler cannot
    // trigger it again.
    FControlState.Exclude(csClicked);
    // Releasing outside cancels the click: on a control 75 wide, letting go at x = 80 gives
    // OnMouseUp but no OnClick. Inside, OnClick comes before OnMouseUp.
    if (PtInRect(GetClientRect(), SmallPointToPoint(message.LParam))) Click();
    if (!alive) return;
  }
  DoMouseUp(message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& message) {
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (alive) DoMouseDown(message, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& message) {
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (alive) DoMouseDown(message, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TMessage& message) {
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (alive) DoMouseUp(message, mbRight);
}

void TControl::WMMButtonDown(TMessage& message) {
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (alive) DoMouseDown(message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TMessage& message) {
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (alive) DoMouseDown(message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TMessage& message) {
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (alive) DoMouseUp(message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& message) {
  // The control entered hears of it first (OnMouseEnter), and may be freed by that.
  const TAlive alive(this);
  Inherited(&ClassInfo, message);
  if (alive && Application) Application->SetMouseControl(this);
  if (!alive || FControlStyle.Contains(csNoStdEvents)) return;
  const TPoint p = SmallPointToPoint(message.LParam);
  MouseMove(KeysToShiftState(message.WParam), p.X, p.Y);
}

void TControl::WMCancelMode(TMessage& message) {
  Inherited(&ClassInfo, message);
  if (MouseCapture()) {
    SetMouseCapture(false);
    // Ends the press with a made-up release, so the control leaves its pressed state. The point
    // (-1, -1) lies outside a client area that starts at (0, 0), so no click results.
    if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, PointToLParam({-1, -1}));
  }
  FControlState.Exclude(csLButtonDown);
  FControlState.Exclude(csClicked);
}

// Offers the request to OnContextPopup, then to the nearest popup menu, and finally to the
// inherited handling. A result that is already set means it was dealt with, and nothing more is
// done.
void TControl::WMContextMenu(TMessage& message) {
  if (message.Result != 0 || ComponentState().Contains(csDesigning)) return;
  TPoint screen = SmallPointToPoint(message.LParam);
  // (-1, -1) comes from the keyboard (Shift+F10, the menu key).
  const bool fromKeyboard = screen.X == -1 && screen.Y == -1;
  TPoint local = fromKeyboard ? TPoint{-1, -1} : ScreenToClient(screen);
  bool handled = false;
  const TAlive alive(this);  // the handler may free the control
  DoContextPopup(local, handled);
  message.Result = handled ? 1 : 0;
  if (handled || !alive) return;
  IControlPopupMenu* menu = GetPopupMenu();
  if (menu && menu->AutoPopup()) {
    // Whatever holds the mouse (a drag, a pressed button) lets go before the menu takes over.
    SendCancelMode(nullptr);
    // The keyboard gives no position, so the menu opens at the control's top left corner.
    if (fromKeyboard) screen = ClientToScreen({0, 0});
    menu->PopupFor(this, screen.X, screen.Y);
    message.Result = 1;
  }
  if (message.Result == 0) Inherited(&ClassInfo, message);
}

void TControl::CMMouseWheel(TMessage& message) {
  const TShiftState shift = KeysToShiftState(LOWORD(message.WParam));
  // The high word is signed. A WParam of 0xFF880000 has the high word 0xFF88, which reads as -120
  // through short and as 65416 without the cast.
  const int delta = static_cast<short>(HIWORD(message.WParam));
  message.Result = DoMouseWheel(shift, delta, SmallPointToPoint(message.LParam)) ? 1 : 0;
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) { Invalidate(); }

// A change made to the font object is taken as the control's own choice and ends inheritance.
// CMParentFontChanged puts the flag back after its copy.
void TControl::FontChanged(TObject*) {
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::CMFontChanged(TMessage&) {
  // The new font may need another size, so the control is resized before it is marked for
  // painting.
  if (FAutoSize) AdjustSize();
  Invalidate();
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& message) {
  if (!FParentFont) return;
  // A sender may pass the font in LParam and say so with a non-zero WParam; otherwise the parent's
  // font is used. The colour message below works the same way.
  TFont* source =
      message.WParam ? reinterpret_cast<TFont*>(message.LParam) : (FParent ? FParent->Font() : nullptr);
  if (source) FFont->Assign(source);
  // Assigning can run FontChanged, which clears the flag, so it is set again here. The handlers
  // for colour, hint and reading direction restore theirs after the setter for the same reason.
  FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& message) {
  if (!FParentColor) return;
  // Without a passed colour or a parent, the control keeps the colour it has.
  TColor color = message.WParam ? static_cast<TColor>(message.LParam) : (FParent ? FParent->Color() : FColor);
  SetColor(color);
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  SetBiDiMode(FParent->BiDiMode());
  FParentBiDiMode = true;
}

void TControl::CMHitTest(TMessage& message) { message.Result = HTCLIENT; }

// LParam names the control that was entered, and the message climbs through the parents unchanged.
// Only the named control sets its flag and fires the event, but the classes above it can see the
// message too.
void TControl::CMMouseEnter(TMessage& message) {
  const TAlive alive(this);  // the handler may free the control
  if (message.LParam == reinterpret_cast<LPARAM>(this)) {
    FMouseInControl = true;
    if (OnMouseEnter) OnMouseEnter(this);
  }
  if (alive && FParent) FParent->Perform(CM_MOUSEENTER, 0, message.LParam);
}

void TControl::CMMouseLeave(TMessage& message) {
  const TAlive alive(this);  // the handler may free the control
  if (message.LParam == reinterpret_cast<LPARAM>(this)) {
    FMouseInControl = false;
    if (OnMouseLeave) OnMouseLeave(this);
  }
  if (alive && FParent) FParent->Perform(CM_MOUSELEAVE, 0, message.LParam);
}

void TControl::CMHintShow(TMessage& message) {
  // A linked action's shortcut follows its hint: "Open (Ctrl+O)".
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  TBasicAction* action = Action();
  // An empty hint stays empty, so a shortcut is not shown alone.
  if (!info || !action || !Application || !Application->HintShortCuts() || info->HintStr.empty()) return;
  // An action without a ShortCut property yields scNone here, and the hint is left as it is.
  const auto shortCut = static_cast<TShortCut>(ActionOrdProp(action, "ShortCut", scNone));
  if (shortCut != scNone)
    info->HintStr = Format(SHintWithShortCut, {info->HintStr, ShortCutToText(shortCut)});
}

// ---- dragging

void TControl::BeginDrag(bool immediate, int threshold) { DragManager::Begin(this, immediate, threshold); }

// Ends the current drag of the manager, whichever control started it.
void TControl::EndDrag(bool drop) { DragManager::End(drop); }

bool TControl::Dragging() const { return DragManager::Source() == this; }

void TControl::DragDrop(TObject* source, int x, int y) {
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

// The accept value set by the caller stands if there is no handler.
void TControl::DoDragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::DoStartDrag() {
  TDragObject* object = nullptr;
  if (OnStartDrag) OnStartDrag(this, object);
}

}  // namespace tk
