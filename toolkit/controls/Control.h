// TControl: the visual component, windowed or not: its place and size in its parent, alignment,
// anchors and constraints, text, font and colour, its WindowProc chain with per-class message handlers,
// mouse input and click logic, hints, context menus and the link to an action.
#pragma once

#include <memory>

#include "toolkit/classes/Component.h"
#include "toolkit/controls/ActionLink.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/MessageTable.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBasicAction;
class TControlActionLink;
class TControl;
class TCustomForm;
class TWinControl;

// Minimum and maximum sizes of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
  TK_CLASS(TSizeConstraints)
  TK_PUBLISHED_PROPERTIES

  explicit TSizeConstraints(TControl* control) : FControl(control) {}

  int MaxHeight() const { return FMaxHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MinHeight() const { return FMinHeight; }
  int MinWidth() const { return FMinWidth; }
  void SetMaxHeight(int value);
  void SetMaxWidth(int value);
  void SetMinHeight(int value);
  void SetMinWidth(int value);
  void Assign(TPersistent* source) override;

  TNotifyEvent OnChange;

 private:
  void Change();

  TControl* FControl;  // borrowed: the control that owns this object
  int FMaxHeight = 0;
  int FMaxWidth = 0;
  int FMinHeight = 0;
  int FMinWidth = 0;
};

// What a control needs of its context menu. The menus unit's TPopupMenu implements it; a control's
// PopupMenu property takes any component that does.
class IControlPopupMenu {
 public:
  // Pops up when the control asks for its context menu (right click, Shift+F10, the menu key).
  virtual bool AutoPopup() const = 0;
  // Shows the menu at screen coordinates for `control` (its PopupComponent) and returns once the user
  // has chosen or dismissed; the chosen item's OnClick has run by then.
  virtual void PopupFor(TControl* control, int x, int y) = 0;
  // Runs the item of the menu whose shortcut a key message (WM_KEYDOWN or WM_SYSKEYDOWN form) is; true
  // when one ran.
  virtual bool IsShortCut(TMessage& message) = 0;

 protected:
  ~IControlPopupMenu() = default;
};

class TControl : public TComponent {
  TK_CLASS(TControl)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TControl(TComponent* owner);
  ~TControl() override;
  void BeforeDestruction() override;

  // ---- place and size
  TWinControl* Parent() const { return FParent; }
  // Moves the control into `value`'s list of controls (nil: out of any). EInvalidOperation "A control
  // cannot have itself as its parent" for itself, or for one of its own children.
  virtual void SetParent(TWinControl* value);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  // Moves and sizes the control; the size passes the constraints and CanResize first.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, RectWidth(r), RectHeight(r)); }
  // The area children and drawing use, from (0, 0); a windowed control's comes from its window.
  virtual TRect GetClientRect();
  TRect ClientRect() { return GetClientRect(); }
  int ClientWidth() { return RectWidth(GetClientRect()); }
  int ClientHeight() { return RectHeight(GetClientRect()); }
  // Sizes the control so that its client area gets the size.
  virtual void SetClientSize(int width, int height);
  void SetClientWidth(int value) { SetClientSize(value, ClientHeight()); }
  void SetClientHeight(int value) { SetClientSize(ClientWidth(), value); }
  // The screen position of the client area's origin.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(const TPoint& p);
  TPoint ScreenToClient(const TPoint& p);
  // The point in `parent`'s client coordinates (the parent must contain this control).
  TPoint ClientToParent(const TPoint& p, TWinControl* parent = nullptr);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* value) { FConstraints->Assign(value); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool value);

  // ---- state
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  void Show();
  void Hide();
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  // The control's text through WM_GETTEXT (its window's, or its own without one).
  WideString Caption() { return GetText(); }
  void SetCaption(const WideString& value) { SetText(value); }
  WideString Text() { return GetText(); }
  void SetText(const WideString& value);
  // The text through the ANSI code page.
  int GetTextLen();
  // Copies at most size - 1 bytes of the 8-bit text and a NUL; returns the bytes copied.
  int GetTextBuf(char* buffer, int size);
  void SetTextBuf(const char* buffer);
  AnsiString AnsiText() { return WideToAnsiText(GetText()); }

  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode value) { FDragMode = value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind value) { FDragKind = value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }
  // A component implementing IControlPopupMenu, or nil; EInvalidCast for any other.
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* value);
  // This control's popup menu or, without one, its nearest parent's.
  IControlPopupMenu* GetPopupMenu();

  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool value);
  bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
  bool UseRightToLeftScrollBar() const {
    return FBiDiMode != bdLeftToRight && FBiDiMode != bdRightToLeftNoAlign;
  }
  // DrawText flags for the mode: DT_RIGHT swapped with DT_LEFT when aligned right to left, and
  // DT_RTLREADING when reading right to left.
  int DrawTextBiDiModeFlags(int flags) const;
  int DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? DT_RTLREADING : 0; }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }

  // The mouse is over this control (CM_MOUSEENTER came, CM_MOUSELEAVE has not).
  bool MouseInControl() const { return FMouseInControl; }
  // The control holding the mouse capture (SetCaptureControl), nil when none of ours does.
  bool MouseCapture();
  void SetMouseCapture(bool value);

  // ---- messages
  // The first stage every message of the control passes. Callers that replace it keep the value they
  // replace and call it for what they leave alone, and put it back when they are done.
  TWndMethod WindowProc;
  // Sends a message straight to WindowProc and returns its result.
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
  // The control's own message processing behind WindowProc: input bookkeeping, then Dispatch.
  virtual void WndProc(TMessage& message);
  // Runs the most derived message handler of the message's id, or DefaultHandler.
  void Dispatch(TMessage& message);
  // Passes the message on to the handler of `cls`'s ancestors (the "inherited" call of a handler
  // declared by `cls`), or to DefaultHandler.
  void Inherited(TClass cls, TMessage& message);
  // What a message without handler gets: text messages use the control's own text; the rest is left.
  virtual void DefaultHandler(TMessage& message);

  // ---- painting and order
  virtual void Invalidate();
  // Paints what is invalid now.
  virtual void Update();
  virtual void Refresh() { Repaint(); }
  virtual void Repaint();
  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }
  virtual void SetZOrder(bool topMost);
  // True when the control and its parents are visible and its parent window shows.
  virtual bool IsControlVisible();

  // ---- actions
  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);
  TControlActionLink* ActionLink() const { return FActionLink.get(); }
  // Asks the linked action to update itself (through the idle processing).
  virtual void InitiateAction();
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateAction(TBasicAction* action) override;

  // ---- dragging
  // Starts dragging this control: at once, or once the mouse moved `threshold` pixels (-1: the
  // system's drag distance) with the left button down.
  void BeginDrag(bool immediate, int threshold = -1);
  void EndDrag(bool drop);
  bool Dragging() const;
  virtual void DragDrop(TObject* source, int x, int y);

  // ---- docking (ControlDock.cpp)
  // The dock site the control is docked in (a floating control's is its floating host form); nil for
  // none.
  TWinControl* HostDockSite() const { return FHostDockSite; }
  // Docks the control into `site` (nil: floats it where it is), beside `dropControl` on `controlSide`
  // when the site lays its clients out. False when the site it leaves refuses (OnUnDock).
  bool ManualDock(TWinControl* site, TControl* dropControl = nullptr, TAlign controlSide = alNone);
  // Floats the control at `screenPos`: a form as itself, another control on a floating host form of its
  // own. False when the site it leaves refuses (OnUnDock).
  bool ManualFloat(const TRect& screenPos);
  // Moves the control into `site` (nil: out of any) at `screenRect`, without asking anyone.
  virtual void Dock(TWinControl* site, const TRect& screenRect);
  // The control floats: a form without a parent, or a control alone on its floating host form.
  bool Floating() const;
  // The size the control takes when it floats again: its size when it was last docked from floating.
  int UndockWidth() const { return FUndockWidth > 0 ? FUndockWidth : FWidth; }
  int UndockHeight() const { return FUndockHeight > 0 ? FUndockHeight : FHeight; }
  void SetUndockWidth(int value) { FUndockWidth = value; }
  void SetUndockHeight(int value) { FUndockHeight = value; }
  // ---- end of docking

  // Streaming: controls stream as children of their parents.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader* reader) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

  // The form (or the topmost parent) the control is on; nil when it is on none.
  TCustomForm* GetParentForm() const;

  // The control's own text without the window's round trip; kept for controls without a window and
  // for a window being made.
  const WideString& StoredText() const { return FText; }

  // ---- events
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TContextPopupEvent OnContextPopup;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;
  TCanResizeEvent OnCanResize;
  TStartDockEvent OnStartDock;
  TEndDragEvent OnEndDock;
  TConstrainedResizeEvent OnConstrainedResize;

 protected:
  friend class TWinControl;
  friend class TControlActionLink;
  friend class TDragTracker;
  friend class TDockDrag;

  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // Wheel turns: OnMouseWheel first, then DoMouseWheelDown/Up; true when handled.
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  virtual bool DoMouseWheelDown(TShiftState shift, TPoint mousePos);
  virtual bool DoMouseWheelUp(TShiftState shift, TPoint mousePos);
  virtual void DoContextPopup(TPoint mousePos, bool& handled);
  virtual void Resize();
  // Lets the control and OnCanResize refuse or change a new size.
  virtual bool CanResize(int& newWidth, int& newHeight);
  // Applies constraints and CanResize; false when the size must not change.
  bool CheckNewSize(int& newWidth, int& newHeight);
  virtual void ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight);
  // The size AutoSize wants; false when the control has none.
  virtual bool CanAutoSize(int& newWidth, int& newHeight) { return false; }
  // Resizes the control to what CanAutoSize wants.
  virtual void AdjustSize();
  // Tells the parent to lay out its children again.
  virtual void RequestAlign();
  virtual void VisibleChanging() {}
  virtual void Changed();
  void SetTextValue(const WideString& value) { FText = value; }
  // Remembers the distances to the parent's edges that anchors keep.
  void UpdateAnchorRules();
  // The text through the window procedure (WM_GETTEXTLENGTH, WM_GETTEXT).
  WideString GetText();
  static AnsiString WideToAnsiText(const WideString& s);

  virtual void ActionChange(TObject* sender, bool checkDefaults);
  // The class of the control's action link; descendants with links of their own override it.
  virtual TActionLinkClass GetActionLinkClass();
  void DoActionChange(TObject* sender);
  bool IsCaptionStored();
  bool IsEnabledStored();
  bool IsHintStored();
  bool IsVisibleStored();
  bool IsColorStored() { return !FParentColor; }
  bool IsFontStored() { return !FParentFont; }
  bool IsShowHintStored() { return !FParentShowHint; }
  bool IsBiDiModeStored() { return !FParentBiDiMode; }

  virtual void DoDragOver(TObject* source, int x, int y, TDragState state, bool& accept);
  virtual void DoEndDrag(TObject* target, int x, int y);
  virtual void DoStartDrag();
  virtual void DoStartDock(TDragObject*& dragObject);
  virtual void DoEndDock(TObject* target, int x, int y);
  // The client's own messages its host hears of (CM_DOCKNOTIFICATION): text, visibility, its window going.
  void SendDockNotification(const TMessage& message);
  void CMFloat(TMessage& message);

  // The font changed (from code or from the parent).
  void FontChanged(TObject* sender);
  void ConstraintsChanged(TObject* sender);

  // Message handlers.
  void WMLButtonDown(TMessage& message);
  void WMLButtonDblClk(TMessage& message);
  void WMLButtonUp(TMessage& message);
  void WMRButtonDown(TMessage& message);
  void WMRButtonDblClk(TMessage& message);
  void WMRButtonUp(TMessage& message);
  void WMMButtonDown(TMessage& message);
  void WMMButtonDblClk(TMessage& message);
  void WMMButtonUp(TMessage& message);
  void WMMouseMove(TMessage& message);
  void WMContextMenu(TMessage& message);
  void WMCancelMode(TMessage& message);
  void CMMouseWheel(TMessage& message);
  void CMEnabledChanged(TMessage& message);
  void CMVisibleChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMColorChanged(TMessage& message);
  void CMParentFontChanged(TMessage& message);
  void CMParentColorChanged(TMessage& message);
  void CMParentShowHintChanged(TMessage& message);
  void CMParentBiDiModeChanged(TMessage& message);
  void CMHitTest(TMessage& message);
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);
  void CMHintShow(TMessage& message);
  void CMTextChanged(TMessage& message) {}

  TWinControl* FParent = nullptr;        // borrowed
  TWinControl* FHostDockSite = nullptr;  // borrowed: the site lists this control among its clients
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState FControlState;
  bool FVisible = true;
  bool FEnabled = true;

 private:
  void DoMouseDown(TMessage& message, TMouseButton button, TShiftState shift);
  void DoMouseUp(TMessage& message, TMouseButton button);
  void UpdateBoundsAfterAlign();
  // Moves the control to the new bounds without any check.
  void ApplyBounds(int left, int top, int width, int height);

  WideString FText;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  // The anchors' distances, measured against the parent's client size at the time.
  TPoint FAnchorOrigin;
  TPoint FOriginalParentSize;
  bool FAnchorMove = false;
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FAutoSize = false;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  AnsiString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  int FHelpContext = 0;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TCursor FDragCursor = crDrag;
  int FUndockWidth = 0;
  int FUndockHeight = 0;
  TComponent* FPopupMenu = nullptr;  // borrowed, free notification
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  bool FMouseInControl = false;
  std::unique_ptr<TControlActionLink> FActionLink;

  friend class TSizeConstraints;
};

using TControlClass = const TControl::MetaClass*;

// True when `charCode` (a WM_CHAR character) is the accelerator of `caption`: the character after its
// last "&" that is not part of "&&", compared without regard to case.
bool IsAccel(WPARAM charCode, const WideString& caption);

extern const char* const SControlParentSetToSelf;  // "A control cannot have itself as its parent"
extern const char* const SHintWithShortCut;        // "%s (%s)"

}  // namespace tk
