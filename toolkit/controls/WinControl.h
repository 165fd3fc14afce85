// TWinControl: a control with a window of its own. Its window is made on demand (parents first), is
// always a wide window, and reaches the control from its first message; it holds child controls, lays
// them out, takes the focus and the keyboard, and reflects the notifications of its child windows to
// their controls.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Brush.h"

struct IDropTarget;

namespace tk {

class TDockZoneRow;
class TDragDockObject;
struct TDockOrigin;

// What CreateWnd hands to CreateWindowExW; CreateParams fills it in.
struct TCreateParams {
  WideString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  // The class record; its procedure is the control's default procedure (DefWindowProcW, or a system
  // class's after CreateSubClass).
  WNDCLASSW WindowClass{};
  // The registered class name: the control's class name unless CreateParams names another.
  WideString WinClassName;
};

// "New style controls": the 3-D look with client edges (on by default).
extern bool NewStyleControls;

class TWinControl : public TControl {
  TK_CLASS(TWinControl)
  TK_PUBLISHED_PROPERTIES
  TK_MESSAGE_MAP

  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  // Destroys the window and the child controls while the whole object still exists.
  void BeforeDestruction() override;

  // ---- the window
  // The window, made on demand (with the parents' windows first). EInvalidOperation "Control '%s' has
  // no parent window" for a child control without a parent.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys the window and makes a new one with the same text, children and state (CM_RECREATEWND).
  void RecreateWnd();
  // A window of another program or toolkit to be the parent of this control's window.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND value);
  // The procedure messages without a handler go to (through DefaultHandler).
  WNDPROC DefWndProc() const { return FDefWndProc; }
  void SetDefWndProc(WNDPROC value) { FDefWndProc = value; }
  // Every message of the window enters here: WindowProc, and any exception to the application's
  // handler.
  void MainWndProc(TMessage& message);

  // ---- children
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(TControl* control) const;
  // The child control (graphic controls first, then windowed ones when asked) at `pos` in client
  // coordinates; nil when none.
  TControl* ControlAtPos(const TPoint& pos, bool allowDisabled, bool allowWinControls = false);
  // Sends the message to every child control until one sets a non-zero result.
  void Broadcast(TMessage& message);
  // Sends the message to every child control whose Parent property follows this one (ParentFont...).
  void NotifyControls(UINT msg);
  // Orders the stream's children as read.
  void SetChildOrder(TComponent* child, int order) override;
  void Notification(TComponent* component, TOperation operation) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  // ---- layout
  void DisableAlign();
  void EnableAlign();
  bool AligningDisabled() const { return FAlignLevel > 0; }
  // Lays the children out again.
  void Realign();
  void ReAlign() { Realign(); }
  void SetBounds(int left, int top, int width, int height) override;
  TRect GetClientRect() override;
  TPoint ClientOrigin() override;
  void SetClientSize(int width, int height) override;

  // ---- showing
  // The window exists and is shown as far as this control is concerned (its parents may hide it).
  bool Showing() const { return FShowing; }
  // Makes the window and shows it when this control and all its parents are visible.
  void UpdateControlState();

  // ---- focus and keyboard
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  int TabOrder() const;
  void SetTabOrder(int value);
  // The windowed children in tab order, depth first.
  virtual void GetTabOrderList(std::vector<TWinControl*>& list);
  virtual bool CanFocus();
  virtual void SetFocus();
  virtual bool Focused();
  // Focuses the first child in tab order that can take it.
  void SelectFirst();
  // Focuses the child after (before) `current` in tab order.
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent);
  // The application's shortcuts: a key that the control's popup menu (or a parent's) takes.
  virtual bool IsMenuKey(TMessage& message);

  // ---- appearance
  TBrush* Brush() const { return FBrush.get(); }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool value);
  // Ctl3D is written only when it is the control's own: read back, it clears ParentCtl3D.
  bool IsCtl3DStored() const { return !FParentCtl3D; }
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges value);
  // With a BevelKind, the bevels take that much room of the window's frame at each of BevelEdges.
  int BevelEdgeSize() const;
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  // Draws the control and its children into `dc` at (x, y) as they would show (WM_PRINT and the paint
  // of graphic children).
  void PaintTo(HDC dc, int x, int y);
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void SetZOrder(bool topMost) override;
  bool IsControlVisible() override;

  // ---- OLE drops
  // The object that takes OLE drops on the window: registered whenever the window is made (again after
  // RecreateWnd), revoked before it is destroyed; never at design time. The control holds a reference
  // while it is set; nil revokes it.
  IDropTarget* DropTarget() const { return FDropTarget; }
  void SetDropTarget(IDropTarget* value);

  // ---- docking (WinControlDock.cpp)
  // Other controls may dock into this one (ManualDock, or dragged there with DragKind dkDock).
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool value);
  // A dock site with a docking manager lays its clients out side by side, each under a grabber.
  bool UseDockManager() const { return FUseDockManager; }
  void SetUseDockManager(bool value);
  // The docking manager; nil unless the control is a dock site that uses one.
  TDockZoneRow* DockManager() const { return FDockManager.get(); }
  int DockClientCount() const { return static_cast<int>(FDockClients.size()); }
  // EListError outside 0..DockClientCount-1.
  TControl* DockClients(int index) const;
  // Asks the site whether a dragged client may dock here (OnGetSiteInfo): `influenceRect`, in screen
  // coordinates, is where the mouse must be, the whole window by default.
  virtual void GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock);
  // The site under a dragging client: OnDockOver decides (yes without a handler); `source->DockRect`
  // may be changed to the outline it wants.
  virtual void DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept);
  // Takes the client dropped at (x, y) of the client area (CM_DOCKCLIENT), then OnDockDrop.
  virtual void DockDrop(TDragDockObject* source, int x, int y);
  // Lets `client` go to `newTarget` (nil: floating): OnUnDock may refuse, then CM_UNDOCKCLIENT.
  virtual bool DoUnDock(TWinControl* newTarget, TControl* client);

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TDockOverEvent OnDockOver;
  TDockDropEvent OnDockDrop;
  TUnDockEvent OnUnDock;
  TGetSiteInfoEvent OnGetSiteInfo;
  // ---- end of docking
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

 protected:
  friend class TControl;
  friend class TCustomForm;
  friend LRESULT CALLBACK ToolkitWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

  virtual void CreateParams(TCreateParams& params);
  // ---- docking (WinControlDock.cpp)
  // The docking manager of a dock site that uses one; forms of other libraries make their window first.
  virtual std::unique_ptr<TDockZoneRow> CreateDockManager();
  // Puts a docking client into this site at `screenRect` (its parent and bounds).
  virtual void DoAddDockClient(TControl* client, const TRect& screenRect);
  // `client` has left the site's list of clients; what the site made for it goes.
  virtual void DoRemoveDockClient(TControl* client);
  // Adds `client` to the list, then DoAddDockClient and the docking manager.
  void AddDockClient(TControl* client, const TRect& screenRect);
  // Takes `client` out of the list, the docking manager and DoRemoveDockClient.
  void RemoveDockClient(TControl* client);
  void CMDockClient(TMessage& message);
  // A dock into this site failed midway: the client leaves it and goes back where it stood.
  void UndoDock(const TDockOrigin& origin);
  void CMUnDockClient(TMessage& message) {}
  // A docked client showed or hid: the docking manager lays the zones out again.
  void CMDockNotification(TMessage& message);
  // ---- end of docking
  // Takes the class record of the system class `className` ("EDIT", "BUTTON", ...), whose procedure
  // becomes the default procedure of the control's window.
  void CreateSubClass(TCreateParams& params, const wchar_t* className);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void CreateHandle();
  virtual void DestroyHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // The window exists: the state the control keeps apart from it is applied to it.
  virtual void InitializeWindow() {}
  // The window is about to go: what it holds (text, items, selection) is saved for the next one.
  virtual void SaveWindowState() {}
  void ReadState(TReader* reader) override;
  void Loaded() override;

  virtual void AlignControls(TControl* control, TRect& rect);
  virtual void AdjustClientRect(TRect& rect);
  virtual void AlignControl(TControl* control);
  virtual void UpdateShowing();
  // The control's window may wait until the window of the top of its parents shows, which then makes it
  // before the first paint, so that paint is the same: for a window that takes no focus and holds no
  // controls, dear to make the first time (a status bar's loads the common controls).
  virtual bool WindowMayWaitForShow() const { return false; }
  virtual void ShowControl(TControl* control);
  void RequestAlign() override;

  virtual void KeyDown(Word& key, TShiftState shift);
  virtual void KeyUp(Word& key, TShiftState shift);
  virtual void KeyPress(WideChar& key);
  // True when the key was consumed (by the form's KeyPreview or the control's handlers).
  bool DoKeyDown(TMessage& message);
  bool DoKeyUp(TMessage& message);
  bool DoKeyPress(TMessage& message);
  virtual void DoEnter();
  virtual void DoExit();

  // Draws the window's own content into `dc` (the default procedure's WM_PAINT).
  virtual void PaintWindow(HDC dc);
  // Draws the graphic children into `dc`, from `first` on (nil: all).
  void PaintControls(HDC dc, TControl* first);
  void PaintHandler(TMessage& message);
  bool HasVisibleGraphicChildren() const;

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void ActionChange(TObject* sender, bool checkDefaults) override;
  TActionLinkClass GetActionLinkClass() override;

  // The reflected notifications of child windows go to their controls; true when a control took one.
  bool DoControlMsg(HWND child, TMessage& message);

  void WMPaint(TMessage& message);
  void WMEraseBkgnd(TMessage& message);
  void WMCommand(TMessage& message);
  void WMNotify(TMessage& message);
  void WMDrawItem(TMessage& message);
  void WMMeasureItem(TMessage& message);
  void WMDeleteItem(TMessage& message);
  void WMCompareItem(TMessage& message);
  void WMScroll(TMessage& message);
  void WMCtlColor(TMessage& message);
  void WMSize(TMessage& message);
  void WMMove(TMessage& message);
  void WMWindowPosChanging(TMessage& message);
  void WMWindowPosChanged(TMessage& message);
  void WMSetFocus(TMessage& message);
  void WMKillFocus(TMessage& message);
  void WMKeyDown(TMessage& message);
  void WMKeyUp(TMessage& message);
  void WMChar(TMessage& message);
  void WMSysKeyDown(TMessage& message);
  void WMSysKeyUp(TMessage& message);
  void WMSetCursor(TMessage& message);
  void WMContextMenu(TMessage& message);
  void WMMouseLeave(TMessage& message);
  void WMNCDestroy(TMessage& message);
  void WMDestroy(TMessage& message);
  void WMMouseWheel(TMessage& message);
  void WMPrintClient(TMessage& message);
  void WMNCCalcSize(TMessage& message);
  void WMNCPaint(TMessage& message);
  void CNKeyDown(TMessage& message);
  void CNKeyUp(TMessage& message);
  void CNChar(TMessage& message);
  void CNSysKeyDown(TMessage& message);
  void CNSysChar(TMessage& message);
  void CNCtlColor(TMessage& message);
  void CMDialogKey(TMessage& message);
  void CMDialogChar(TMessage& message);
  void CMEnter(TMessage& message);
  void CMExit(TMessage& message);
  void CMFocusChanged(TMessage& message);
  void CMShowingChanged(TMessage& message);
  void CMVisibleChanged(TMessage& message);
  void CMEnabledChanged(TMessage& message);
  void CMColorChanged(TMessage& message);
  void CMFontChanged(TMessage& message);
  void CMTextChanged(TMessage& message);
  void CMCtl3DChanged(TMessage& message);
  void CMParentCtl3DChanged(TMessage& message);
  void CMRecreateWnd(TMessage& message);
  void CMShowHintChanged(TMessage& message);
  void CMBiDiModeChanged(TMessage& message);
  void CMSysColorChange(TMessage& message);
  void CMChildKey(TMessage& message) {}
  void CMWantSpecialKey(TMessage& message) {}

  HWND FHandle = nullptr;
  WNDPROC FDefWndProc = nullptr;
  bool FShowing = false;

 private:
  void InsertWinControl(TControl* control);
  void DoAlign(TAlign align, TControl* control, TRect& rect, std::vector<TControl*>& aligned);
  void AnchorControls(TRect& rect);
  void UpdateBounds();
  void SetWindowBounds();
  // The sibling window this control's window goes after (in the parent's order of children).
  HWND PrecedingWindow(TWinControl* control);
  // Makes or frees the docking manager as DockSite and UseDockManager now ask.
  void UpdateDockManager();
  // The site goes: its clients (those not freed with it) are docked nowhere.
  void ForgetDockClients();
  void UpdateTabOrder(int value);
  void FixupTabList();
  void RemoveFocus(bool removing);
  void ApplyFont();
  // The window measures and draws its frame again after a bevel changed.
  void BevelChanged();
  void TrackMouse();
  void RegisterWindowDropTarget();
  void RevokeWindowDropTarget(HWND wnd);
  // UpdateShowing leaves this control's window for after the top parent shows (WindowMayWaitForShow).
  bool WindowWaitsForShow() const;
  // The control at the top of the parent chain: this one when it has no parent.
  TWinControl* TopParent() const;

  std::vector<TControl*> FControls;    // every child, in z order (back first); borrowed
  std::vector<TWinControl*> FTabList;  // windowed children in tab order; borrowed
  HWND FParentWindow = nullptr;
  bool FWindowsWaitForShow = false;  // a top control: a child's window waits for this one to show
  std::unique_ptr<TBrush> FBrush;
  int FAlignLevel = 0;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
  TBevelKind FBevelKind = bkNone;
  int FBevelWidth = 1;
  TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
  int FBorderWidth = 0;
  bool FTrackingMouse = false;
  IDropTarget* FDropTarget = nullptr;  // one reference held
  bool FDockSite = false;
  bool FUseDockManager = false;
  std::vector<TControl*> FDockClients;  // borrowed: each names this control its HostDockSite
  std::unique_ptr<TDockZoneRow> FDockManager;
  int FReadTabOrder = -1;  // the TabOrder read from a definition, applied once the siblings are there
};

// The toolkit control that owns `wnd` (a window of this process); nil for any other window.
TWinControl* FindControl(HWND wnd);
// True when `wnd` belongs to a toolkit control.
inline bool IsToolkitWindow(HWND wnd) { return FindControl(wnd) != nullptr; }
// The control whose window CreateWindowExW is making on this thread right now (for creation hooks);
// nil outside that time.
TWinControl* CreationControl();
// Names the control whose window the next CreateWindowExW of this thread makes, for the scope's
// lifetime: the window's first message binds window and control. CreateWindowHandle uses it; an override
// that makes the window itself does the same.
class TCreationScope {
 public:
  explicit TCreationScope(TWinControl* control);
  ~TCreationScope();
  TCreationScope(const TCreationScope&) = delete;
  TCreationScope& operator=(const TCreationScope&) = delete;

 private:
  TWinControl* FSaved;
};

// The control under the screen point `pos`, graphic controls included; nil when none.
TControl* FindDragTarget(const TPoint& pos, bool allowDisabled);
// The procedure of every toolkit window class.
LRESULT CALLBACK ToolkitWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The control holding the mouse capture, graphic or windowed; nil when none of ours does.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);

extern const char* const SParentRequired;  // "Control '%s' has no parent window"

}  // namespace tk
