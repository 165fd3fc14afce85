// TRPScroller: the scrolling window under every rich-text viewer and editor. It keeps the scroll model
// (a horizontal position in pixels, a vertical one in units of VSmallStep pixels, the document's size),
// drives the window's two scroll bars, scrolls the contents and the hosted controls with them, turns keys
// and the wheel into scrolling, keeps a colour-cube palette for palette displays, draws a themed border
// and tracks the in-place editor of a table cell. It knows nothing of documents: the viewer reports the
// document's size and reacts to the scroll notifications.
#pragma once

#include "richtext/model/PaletteAction.h"
#include "richtext/model/TextStyle.h"
#include "richtext/model/win32/HostedControls.h"
#include "toolkit/controls/ComObject.h"
#include "toolkit/controls/GraphicControl.h"

namespace tk {

class TCustomRPData;
class TCustomRPItemInfo;

// The scroll-bar calls of the scroller, replaceable as a whole (a skin engine draws its own bars); set
// to the system's functions.
struct TRPScrollBarFunctions {
  BOOL(WINAPI* ShowScrollBar)(HWND, int, BOOL) = ::ShowScrollBar;
  BOOL(WINAPI* GetScrollInfo)(HWND, int, LPSCROLLINFO) = ::GetScrollInfo;
  int(WINAPI* GetScrollPos)(HWND, int) = ::GetScrollPos;
  int(WINAPI* SetScrollPos)(HWND, int, int, BOOL) = ::SetScrollPos;
  int(WINAPI* SetScrollInfo)(HWND, int, LPCSCROLLINFO, BOOL) = ::SetScrollInfo;
  BOOL(WINAPI* EnableScrollBar)(HWND, UINT, UINT) = ::EnableScrollBar;
  // Called with every new window of a scroller, unless the system locale is a Middle-East one; nil
  // by default.
  void (*InitWindow)(HWND) = nullptr;
};
extern TRPScrollBarFunctions RPScrollBarFunctions;

class TRPScroller : public TCustomControl {
  TK_CLASS(TRPScroller)
  TK_MESSAGE_MAP

  explicit TRPScroller(TComponent* owner);
  ~TRPScroller() override;

  // ---- the scroll model
  // Takes the document's size: docWidth pixels, docHeight units. The positions are kept inside the new
  // ranges, the bars get range, page and position (a bar that may not show is hidden with a range smaller
  // than its page), then OnResize fires. keepDisabled shows an unneeded vertical bar disabled when the
  // control keeps it (the editor). Nothing without a window or while a range update runs.
  void SetScrollRange(int docWidth, int docHeight, bool updateHorizontal, bool keepDisabled);
  // Scrolls to unit `pos` (the bar clamps it), moving the pixels and the hosted controls; without redraw
  // only the controls move. Then OnVScrolled.
  virtual void SetVScrollPos(int pos, bool redraw);
  void SetVScrollPosRedraw(int pos) { SetVScrollPos(pos, true); }
  void ScrollToPixelY(int y, bool redraw) { SetVScrollPos(y / FVSmallStep, redraw); }
  // Scrolls to pixel `pos`, always redrawing; then OnHScrolled.
  virtual void SetHScrollPos(int pos);
  int HScrollPos() const { return FHScrollPos; }
  int VScrollPos() const { return FVScrollPos; }
  int HScrollMax() const { return FHScrollMax; }
  int HScrollPage() const { return FHScrollPage; }
  int VScrollMax() const { return FVScrollMax; }
  int VScrollPage() const { return FVScrollPage; }
  int DocumentWidth() const { return FDocumentWidth; }
  int DocumentHeight() const { return FDocumentHeight; }
  // Moves every child control with the contents: its unclamped top lives in its Tag.
  void MoveControls(int dx, int dy);

  int VSmallStep() const { return FVSmallStep; }
  virtual void SetVSmallStep(int value);
  // Scrolling repaints the whole client area instead of moving pixels (a background fixed to the window).
  bool FullRedraw() const { return FFullRedraw; }
  void SetFullRedraw(bool value) { FFullRedraw = value; }
  // Units per arrow step.
  int LineStep() const { return FLineStep; }
  void SetLineStep(int value) { FLineStep = value; }
  // The navigation keys scroll (the editor's move the caret instead).
  bool KeyboardScroll() const { return FKeyboardScroll; }
  void SetKeyboardScroll(bool value) { FKeyboardScroll = value; }
  // An unneeded vertical bar is shown disabled rather than hidden.
  bool KeepVScrollBar() const { return FKeepVScrollBar; }
  void SetKeepVScrollBar(bool value) { FKeepVScrollBar = value; }

  // The units one wheel notch scrolls: a page when the system scrolls pages (lines < 0), otherwise
  // wheelStep units per three lines, rounded to the nearest unit.
  static int WheelScrollUnits(int wheelStep, int lines, int pageUnits);

  // ---- properties the viewer controls publish
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool value) { FTracking = value; }
  bool VScrollVisible() const { return FVScrollVisible; }
  void SetVScrollVisible(bool value);
  bool HScrollVisible() const { return FHScrollVisible; }
  void SetHScrollVisible(bool value);
  TRPPaletteAction DoInPaletteMode() const { return FDoInPaletteMode; }
  void SetDoInPaletteMode(TRPPaletteAction value);
  // The document's direction; hides the control's own (the viewer publishes this one).
  TRPBiDiMode BiDiMode() const { return FBiDiMode; }
  virtual void SetBiDiMode(TRPBiDiMode value);
  bool UseXPThemes() const { return FUseXPThemes; }
  void SetUseXPThemes(bool value);
  // Units per three wheel lines.
  int WheelStep() const { return FWheelStep; }
  void SetWheelStep(int value) { FWheelStep = value; }
  TNotifyEvent OnVScrolled;
  TNotifyEvent OnHScrolled;

  // ---- palette
  HPALETTE GetPalette() const { return FPalette; }
  const LOGPALETTE* GetLogPalette() const { return FLogPalette; }

  // ---- in-place editing of a table cell (tables call these)
  // Ends the editing of another document first (its editor destroyed), then records `document` and
  // `item`; an existing editor keeps its top in its Tag from then on.
  void SetInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item);
  // Records the document (nil also forgets the item).
  void AssignInplaceDocument(TCustomRPData* document);
  // For the current document (or its content document) only: deselects it unless the control is going,
  // forgets it and tells the item that the mouse left it.
  void ClearInplaceEditing(TCustomRPData* document);
  void DestroyInplaceEditor();
  // Frees this control as the in-place editor of another; an editor that may be inside one of its own
  // message handlers closes at once and goes when that handler has returned.
  virtual void ReleaseAsInplaceEditor() { Free(this); }
  // The current document's editor control; nil when none.
  TWinControl* GetInplaceEditor();
  // The current document's content document; nil when none.
  TCustomRPData* GetActiveInplaceData();
  TCustomRPItemInfo* GetActiveInplaceItem() const { return FInplaceItem; }
  // This control, or the in-place editor inside it (at any depth), has the focus.
  bool IsFocusedInChain();

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void KeyDown(Word& key, TShiftState shift) override;
  bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
  bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;

  virtual void OpenTheme();
  virtual void CloseTheme();
  virtual void DoVScrolled();
  virtual void DoHScrolled();
  virtual void ResetScrollPositions();
  virtual void UpdateScrollBarsToClient();
  virtual int GetDefaultVSmallStep() { return 10; }
  // The 216-colour cube in movable global memory that the palette is made of; freed by the control.
  virtual LOGPALETTE* CreateLogPalette();
  virtual void UpdatePaletteInfo();

  // What the scroller asks of an in-place edited document, answered by the viewer, which knows the
  // formatted documents: its editor control, and deselecting its content.
  virtual TWinControl* InplaceEditorOf(TCustomRPData* document) { return nullptr; }
  virtual void DeselectInplaceContent(TCustomRPData* document) {}

  // The control's side of OLE drag and drop (the drop target and source forward here); refusing here,
  // the editor accepts drops.
  virtual bool OleCanAcceptAtPos(const TPoint& pos) { return false; }
  virtual void OleDragEnter(IDataObject* data, DWORD keyState, DWORD& effect, DWORD allowedEffects,
                            const TPoint& pos) {}
  virtual void OleDragLeave() {}
  virtual bool OleCanDropAtPos(const TPoint& pos) { return false; }
  virtual void OleDragOver(DWORD keyState, const TPoint& pos, DWORD& effect) {}
  virtual void ReleaseOleDropTarget() {}
  virtual DWORD OleDrop(IDataObject* data, bool move, DWORD keyState, const TPoint& pos,
                        DWORD allowedEffects) {
    return DROPEFFECT_NONE;
  }
  virtual bool OleCanAcceptFormat(Word format) { return false; }

  void WMHScroll(TMessage& message);
  void WMVScroll(TMessage& message);
  void WMGetDlgCode(TMessage& message);
  void WMSetFocusScroller(TMessage& message);
  void WMPaletteMessage(TMessage& message);
  void WMThemeChanged(TMessage& message);
  void WMNCPaintScroller(TMessage& message);
  void CMCtl3DChangedScroller(TMessage& message);

 private:
  template <class... Is>
  friend class TRPScrollerInternalIfcObject;
  // Close and reopen the theme, then have the frame measured and drawn again.
  void ThemeChanged();
  void HideScrollBar(int bar);
  void ScrollContents(int dx, int dy);
  void FreePalette();
  bool InDestroyingScroller();

  TBorderStyle FBorderStyle = bsNone;
  int FVSmallStep = 1;
  bool FTracking = true;
  bool FFullRedraw = false;
  bool FVScrollVisible = true;
  bool FHScrollVisible = true;
  bool FUpdatingRange = false;
  int FVScrollMax = 0;
  int FVScrollPage = 0;
  int FHScrollMax = 0;
  int FHScrollPage = 0;
  TRPPaletteAction FDoInPaletteMode = rppaCreateCopies;
  TRPBiDiMode FBiDiMode = rpbdUnspecified;
  bool FUseXPThemes = true;
  bool FKeepVScrollBar = false;
  int FHScrollPos = 0;
  int FVScrollPos = 0;
  int FDocumentWidth = 0;   // pixels
  int FDocumentHeight = 0;  // units
  bool FKeyboardScroll = true;
  TCustomRPItemInfo* FInplaceItem = nullptr;  // borrowed: the item edited in place (a table)
  TCustomRPData* FInplaceData = nullptr;      // borrowed: its document being edited (a cell)
  HANDLE FTheme = nullptr;
  int FLineStep = 1;
  int FWheelStep = 2;
  HPALETTE FPalette = nullptr;
  LOGPALETTE* FLogPalette = nullptr;  // global memory, owned
};

// ClampedControlTop and ApplyControlTop: the hosted controls' positioning, with the control items.
// Makes the control the active control of its form when it can take the focus.
void FocusViaParentForm(TWinControl* control);

// The base of the scroller's OLE objects (drop target, drop source): holds the control and keeps OLE
// initialised for its lifetime.
template <class... Is>
class TRPScrollerInternalIfcObject : public TComObject<Is...> {
 public:
  explicit TRPScrollerInternalIfcObject(TRPScroller* owner) : FOwner(owner) { OleInitialize(nullptr); }

 protected:
  ~TRPScrollerInternalIfcObject() override { OleUninitialize(); }

  // The control's drag-and-drop hooks, for the objects made on this base.
  bool OwnerCanAcceptAtPos(const TPoint& pos) { return FOwner->OleCanAcceptAtPos(pos); }
  void OwnerDragEnter(IDataObject* data, DWORD keyState, DWORD& effect, DWORD allowedEffects,
                      const TPoint& pos) {
    FOwner->OleDragEnter(data, keyState, effect, allowedEffects, pos);
  }
  void OwnerDragLeave() { FOwner->OleDragLeave(); }
  bool OwnerCanDropAtPos(const TPoint& pos) { return FOwner->OleCanDropAtPos(pos); }
  void OwnerDragOver(DWORD keyState, const TPoint& pos, DWORD& effect) {
    FOwner->OleDragOver(keyState, pos, effect);
  }
  void OwnerReleaseDropTarget() { FOwner->ReleaseOleDropTarget(); }
  DWORD OwnerDrop(IDataObject* data, bool move, DWORD keyState, const TPoint& pos, DWORD allowedEffects) {
    return FOwner->OleDrop(data, move, keyState, pos, allowedEffects);
  }
  bool OwnerCanAcceptFormat(Word format) { return FOwner->OleCanAcceptFormat(format); }

  TRPScroller* FOwner;  // borrowed: the control this object serves
};

}  // namespace tk
