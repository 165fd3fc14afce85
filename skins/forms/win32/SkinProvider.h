// TsSkinProvider: the component that skins one form. Dropped on a form (or made for it by the dialog
// hook), it takes over the form's WindowProc, draws the whole frame (borders, title, icon, title buttons,
// menu line) from the skin into a cached bitmap, cuts the window region to the skin's shape and attaches
// skin handlers to the form's controls. Its state is shared by the parts that paint, lay out and run it,
// each in files of its own; tests set the state fields directly where a later part would.
//   auto* manager = Create<TsSkinManager>(form);     // the skin
//   auto* provider = Create<TsSkinProvider>(form);   // the form's frame follows it from now on
//   provider->SetTitleSkin("MYTITLE");              // a section of its own for the title
#pragma once

#include <cstdint>
#include <memory>

#include "skins/controls/win32/WindowProcLink.h"
#include "skins/core/BorderHoles.h"
#include "skins/core/win32/TextGlowMask.h"
#include "skins/forms/win32/TitleElements.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/classes/Component.h"
#include "toolkit/controls/ControlTypes.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/controls/Window.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TBitmap;
class TCustomForm;
class TForm;
class TMenuItem;
class TsCommonData;
struct TsBackgroundInfo;
class TsSkinManager;
class TskThreadedTimer;
// Made by parts of their own.
class TskAddedTitle;
class TsTitleIcon;
class TsTitleButtons;
class TsTitleButton;
class TskSysSubMenu;
class TsSystemMenu;
class TsTitleBar;
class TskCtrlAdapter;
class TWinControl;
class TskBorderForm;
class TsMDIForm;
class TskScrollWnd;
class TskMinTimer;
struct TsBackgroundCache;
struct TsContourColors;
struct TsMaskData;
class TskTitleBarItem;

TK_ENUM(TsGripMode, gmNone, gmRightBottom)
TK_ENUM(TsResizeMode, rmStandard, rmBorder)
TK_ENUM(TskAnimEvent, aeShowing, aeHiding, aeSkinChanging)

// The window image and the menu line's copy follow the form's size while its frame is dragged: their
// memory grows by steps of this many pixels and is kept while the form fits in it.
constexpr int kFormImageSizeStep = 64;

// Raised when the form's show or hide animation ends.
using TskAfterAnimation = TMethodPtr<void(TskAnimEvent AnimType)>;
// Asked first by the border window's hit test with the WM_NCHITTEST record's Result preset to 0; a non-zero
// Result is the answer.
using TskNCHitTest = TMethodPtr<void(TMessage& Msg)>;
// Asked for each child control before a handler is attached: clear CanBeAdded to leave it alone, or name
// the section it takes.
using TAddItemEvent = TMethodPtr<void(TComponent* Item, bool& CanBeAdded, AnsiString& SkinSection)>;

class TsSkinProvider : public TComponent {
  TK_CLASS(TsSkinProvider)
  TK_PUBLISHED_PROPERTIES
  // The border window measures and hit-tests the frame the provider lays out.
  friend class TskBorderForm;

  // ---- made and freed (SkinProvider.cpp); loaded, and the control adapter (SkinProviderAttachment.cpp)
  // `owner` must be a form (EAbort otherwise, and at design time when the form has a provider already).
  // At run time the provider serves the form at once, unless another provider does already: that one is
  // freed when it never started (CreateAuto), else this one stays dormant.
  explicit TsSkinProvider(TComponent* owner);
  ~TsSkinProvider() override;
  // For forms the dialog hook skins: the provider waits for the form's first non-client message to start.
  static TsSkinProvider* CreateAuto(TForm* form);
  void AfterConstruction() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

  // Gives every control of the form its skin handler (through the control adapter).
  virtual void AttachControlHandlers();
  void DetachControlHandlers();
  // Passes `message` to the control adapter's handler, when there is one.
  void ForwardToAdapter(TMessage& message);
  // A windowed control joined the form: it gets its handler when the adapter skins it.
  void AddToAdapter(TWinControl* control);
  // The adapter told the skin is gone from its controls, and freed.
  void FreeCtrlAdapter();

  // ---- published (SkinProviderProperties.cpp)
  TskAddedTitle* AddedTitle() const { return FAddedTitle.get(); }
  void SetAddedTitle(TskAddedTitle* value);
  bool AllowAnimation() const { return FAllowAnimation; }
  void SetAllowAnimation(bool value) { FAllowAnimation = value; }
  bool AllowExtBorders() const { return FAllowExtBorders; }
  void SetAllowExtBorders(bool value);
  bool AllowBlendOnMoving() const { return FAllowBlendOnMoving; }
  void SetAllowBlendOnMoving(bool value) { FAllowBlendOnMoving = value; }
  TAlignment CaptionAlignment() const { return FCaptionAlignment; }
  void SetCaptionAlignment(TAlignment value);
  // False leaves the system's frame.
  bool DrawNonClientArea() const { return FDrawNonClientArea; }
  void SetDrawNonClientArea(bool value);
  bool DrawClientArea() const { return FDrawClientArea; }
  void SetDrawClientArea(bool value) { FDrawClientArea = value; }
  // Section "FORM".
  TsCommonData* SkinData() const { return FSkinData.get(); }
  TsGripMode GripMode() const { return FGripMode; }
  void SetGripMode(TsGripMode value) { FGripMode = value; }
  // The skin selection submenu in the system menu.
  bool MakeSkinMenu() const { return FMakeSkinMenu; }
  void SetMakeSkinMenu(bool value) { FMakeSkinMenu = value; }
  // The menu line's section in place of "MENULINE"; empty for that.
  const AnsiString& MenuLineSkin() const { return FMenuLineSkin; }
  void SetMenuLineSkin(const AnsiString& value);
  // rmBorder: the form is moved and sized by dragging an outline.
  TsResizeMode ResizeMode() const { return FResizeMode; }
  void SetResizeMode(TsResizeMode value) { FResizeMode = value; }
  // Moving, the form snaps to the work area's edges within SnapBuffer pixels.
  bool ScreenSnap() const { return FScreenSnap; }
  void SetScreenSnap(bool value) { FScreenSnap = value; }
  Longint SnapBuffer() const { return FSnapBuffer; }
  void SetSnapBuffer(Longint value) { FSnapBuffer = value; }
  bool ShowAppIcon() const { return FShowAppIcon; }
  void SetShowAppIcon(bool value);
  TskSysSubMenu* SysSubMenu() const { return FSysSubMenu.get(); }
  void SetSysSubMenu(TskSysSubMenu* value);
  // Borrowed: a title-bar component whose items are drawn in the title.
  TsTitleBar* TitleBar() const { return FTitleBar; }
  void SetTitleBar(TsTitleBar* value);
  TsTitleButtons* TitleButtons() const { return FTitleButtons.get(); }
  void SetTitleButtons(TsTitleButtons* value);
  TsTitleIcon* TitleIcon() const { return FTitleIcon.get(); }
  void SetTitleIcon(TsTitleIcon* value);
  // The title's section in place of "FORMTITLE"; empty for that.
  const AnsiString& TitleSkin() const { return FTitleSkin; }
  void SetTitleSkin(const AnsiString& value);
  // The form's Color follows the skin's global colour.
  bool UseGlobalColor() const { return FUseGlobalColor; }
  void SetUseGlobalColor(bool value);

  TskAfterAnimation OnAfterAnimation;
  TskNCHitTest OnExtHitTest;
  TAddItemEvent OnSkinItem;

  // ---- preparing for a skin (SkinProviderPreparation.cpp; RefreshFrame and SendToSelf in
  // SkinProviderAttachment.cpp, GetFormColor in SkinProviderProperties.cpp, PrepareTitleBarItems in
  // SkinProviderTitleBarItems.cpp)
  // Run once at run time when the form is loaded (or on its first non-client message after CreateAuto).
  void InitRuntime();
  // Everything the current skin needs before the form is painted: caches, the system menu, the indexes.
  void PrepareSkinning();
  void PrepareMenus();
  // True when the main menu was refreshed.
  bool RefreshMenus();
  // Switches the form's menus to skinned drawing, or back.
  void SkinFormMenus(bool skin);
  void SetMdiParentMode(bool on);
  // Makes, repaints or frees the border window; `allow` is the manager's wish.
  void UpdateExtBorder(bool allow);
  bool ExtBordersWanted() const;
  // The system's caption buttons off while the provider draws the frame (`apply`), or back.
  void SetSysMenuStyle(bool apply);
  void UpdateFormScrollHandler();
  void PrepareTitleBarItems();
  // The frame repainted from a fresh cache, the menu line rebuilt.
  void RefreshFrame();
  // Runs the provider's window procedure on a message built from the three values.
  LRESULT SendToSelf(UINT msg, WPARAM wParam, LPARAM lParam);
  // The form's background colour as painted now.
  TColor GetFormColor();

  // ---- state shared by the provider's parts (its window procedure, painters and geometry) and tests
  TForm* OwnerForm = nullptr;           // borrowed: the skinned form
  TWndMethod SavedFormProc;             // the form's WindowProc before ours
  bool Dormant = false;                 // another provider serves the form; this one never subclasses it
  bool InitPending = false;             // made by CreateAuto and not started yet
  TOwned<TskCtrlAdapter> CtrlAdapter;   // nil until attached
  TsSystemMenu* SysMenu = nullptr;      // borrowed: one of the provider's components, freed with them
  TOwned<TskBorderForm> ExtBorderForm;  // nil when not used
  TOwned<TsMDIForm> MDIHelper;          // the MDI parent's companion
  // The form's own scroll bars while AutoScroll: the window's handler.
  TOwned<TskScrollWnd> ScrollHandler;
  TskThreadedTimer* AnimTimer = nullptr;  // borrowed: the move or minimize timer, a provider's component
  TOwned<TBitmap> WorkBmp;                // the title's button area; its canvas stays locked
  TOwned<TBitmap> MenuLineCache;          // 32-bit background of the menu line
  TOwned<TForm> CaptionWindow;            // shows the cached title while the caption changes
  TWndMethod SavedCaptionWindowProc;
  TOwned<TForm> CoverWindow;  // the snapshot shown while the form hides
  CaptionBtnRec MinBtn, MaxBtn, CloseBtn, HelpBtn;
  CaptionBtnRec MdiMinBtn, MdiMaxBtn, MdiCloseBtn;  // of a maximized MDI child, in the parent's menu line
  Longint HotElement = teNone;                      // a TTitleElement, under the mouse or pressed
  TRect IconRect{};                                 // in window-image coordinates
  Longint TitleVCenter = 0, TitleBottom = 0;
  Longint TitleSkinIdx = -1, CaptionSkinIdx = -1;  // -1: not looked up, or absent
  Longint UserBtnSkinIndex = -1;                   // GLOBALINFO's "TITLEBUTTON"
  bool LargeTitleButtons = false;                  // BorderStyle bsSingle or bsSizeable
  bool ExtTitle = false;                           // maximized, the skin's title taller than the system's + 4
  Longint MenuLineCount = -1;                      // -1: to be recomputed
  bool MenuLineChanged = true;
  bool MenusReady = false, MenuOwnerDrawn = false;
  TAOR RegionRects;  // cut out of the window region
  bool RegionDirty = true, RegionUpdating = false;
  bool FormIsActive = true;
  Longint UpdateLock = 0;  // WM_SETREDRAW nesting; > 0: redrawing is off
  bool FirstPaintDone = false, ControlsDirty = false;
  bool FirstPreparePending = false;
  TsTextGlowMask TitleGlowActive,
      TitleGlowInactive;  // the caption's glow, kept while the caption is the same
  bool MenuTracking = false;
  bool ShowAnimRunning = false;
  Byte PendingShowAction = 0;
  bool NoShowAnimation = false, AnimBusy = false;
  bool CompositionOn = false;  // desktop composition was on at creation
  std::uint32_t FormStateFlags = 0;
  TRect SavedNormalBounds{};  // left, top, width, height, saved by the border window
  TRect PrevClientRect{};     // after the last WM_SIZE

  // FormStateFlags bits.
  enum : std::uint32_t {
    BorderSync = 0x1,  // form and border window are being moved together
    BlendMoving = 0x80,
    Minimizing = 0x100,
    HideImage = 0x200,  // the hide animation's image was taken
    Restoring = 0x400,
    MakingThumbnail = 0x800,
    RestoreTopPending = 0x2000,     // set by the border window
    RestoreBoundsPending = 0x4000,  // set by the border window
    InNcActivate = 0x8000,
    ScrollHandlerUpdate = 0x20000,
  };
  bool HasFormState(std::uint32_t bits) const { return (FormStateFlags & bits) != 0; }

  // One block per file of the provider; each block opens with its own access, so that a file's private
  // declarations leave the next block alone.

 public:
  // ---- the form's window procedure: each message's way through the states (SkinProviderWindowProc.cpp)
  // The form's messages, in front of SavedFormProc.
  void FormWndProc(TMessage& Message);

 private:
  void PassOn(TMessage& Message) { SavedFormProc(Message); }
  // PassOn, for the messages after which the provider still has work: false when passing the message on
  // freed the provider with its form (the form's release, or a handler that frees it), after which
  // nothing of the provider may be read.
  [[nodiscard]] bool PassOnAndSurvive(TMessage& Message);
  bool FormBeingDestroyed() const;
  // The form is showing and its window exists.
  bool FormShowing() const;
  bool PlainBackground() const;
  // Looks up the title's section and "CAPTION" again.
  void LookUpTitleSections();
  // The form's Color follows the skin's global colour, unless it keeps its own.
  void ApplyGlobalColor();
  // The command message in every state; true when it answered and nothing more is done.
  bool CommandInEveryState(TMessage& Message);
  void RemoveSkinFromForm(TMessage& Message);
  void AnswerBackground(TsBackgroundInfo& info);
  // The form while it is not skinned: everything passes on, but for a new skin of our manager.
  void UnskinnedMessage(TMessage& Message);
  void TakeFirstSkin();

 private:
  // ---- the messages answered around the form's own procedure (SkinProviderMessages.cpp)
  // Every other message while skinned.
  void SkinnedMessage(TMessage& Message);
  // Answers the messages that only follow what the form's own procedure did; false for others.
  bool AfterPassingOn(TMessage& Message);
  void WMActivate(TMessage& Message);
  void WMSetRedraw(TMessage& Message);
  void WMSetIcon(TMessage& Message);
  void WMParentNotify(TMessage& Message);
  void WMMdiActivate(TMessage& Message);
  void EditorMessage(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMControlListChange(TMessage& Message);

 private:
  // ---- the skin command message while skinned (SkinProviderSkinnedCommands.cpp)
  // The command message while skinned: never passed on.
  void SkinnedCommand(TMessage& Message);
  void TakeNewSkin();
  void RefreshSkin(TMessage& Message);

 private:
  // ---- the painting messages (SkinProviderPaintMessages.cpp)
  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMPrint(TMessage& Message);

 private:
  // ---- showing, caption text, activation and system commands (SkinProviderShowMessages.cpp)
  void WMSetText(TMessage& Message);
  void WMShowWindow(TMessage& Message);
  void WMNCActivate(TMessage& Message);
  void NCActivateShowing(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  // A minimise or restore that the provider animates itself; true when handled.
  bool AnimatedSysCommand(TMessage& Message);
  void CMShowingChanged(TMessage& Message);

 public:
  // ---- size and position (SkinProviderWindowPos.cpp)
  // WM_GETMINMAXINFO: a maximized form covers its work area with the skin's title inside it.
  void HandleGetMinMaxInfo(TMessage& Message);

 private:
  void WMSize(TMessage& Message);
  void InvalidateGripAndCorners(const TRect& client);
  void RepaintResized();
  void WMWindowPosChanging(TMessage& Message);
  void TakeRestoreBounds(WINDOWPOS& pos);
  void SnapToWorkArea(WINDOWPOS& pos);
  void WMWindowPosChanged(TMessage& Message);
  void UpdateExtTitle();
  // The cache is missing or not of the window image's size.
  bool CacheSizeWrong();

 public:
  // ---- the caption window (SkinProviderCaptionWindow.cpp)
  // Shows the cached title over the system's caption while the caption text changes (`whole`: over the
  // whole form), and takes it away again.
  void ShowCaptionWindow(bool whole = false);
  void FreeCaptionWindow();

 private:
  void CaptionWindowProc(TMessage& Message);
  void CaptionWindowPaint(TObject* Sender);
  bool CanShowCaptionWindow() const;

 public:
  // ---- title geometry (SkinProviderTitleGeometry.cpp)
  // All in window-image coordinates (window coordinates, widened by the shadow and the extra border while
  // a border window draws the frame); "withExt" measures with the border window's extended border and title.
  TsSkinManager* Manager();  // the manager SkinData follows; nil without one
  HWND FormWnd();            // the form's window; nil before it has one
  bool FormZoomed();
  bool FormIconic();
  TRect GetShadowMargins();  // the border window's shadow on each side; none without one
  int GetFrameWidth(bool withExt);
  int StdFrameWidth(bool withExt);
  int ExtraBorderWidth();
  int ExtraTitleHeight();
  int BorderWidthStd(bool withExt);
  int BorderWidthFull(bool withExt);
  int SysCaptionHeight();
  int TitleOverflow();
  int CaptionHeight(bool withExt);
  int TitleAreaHeight();
  int MenuLineHeight();
  bool HasOwnMenuLine();
  bool MenuLineVisible();
  int GetMenuLineCount();  // cached in MenuLineCount until that is set to -1
  int ClientOffsetX();
  int ClientOffsetY();
  int ImageWidth();
  int ImageHeight();
  int TitleTop();
  bool HasBorder();
  bool HasThickFrame();
  bool HasSystemMenu();
  bool MaximizeShown();  // the system menu offers maximize (or restore), so the title shows its button
  bool MinimizeShown();
  int SysButtonCount();
  int CaptionBtnWidth(const CaptionBtnRec& btn);
  int CaptionBtnHeight();
  int UserButtonWidth(TsTitleButton* button);
  int ButtonsWidth();  // everything right of the caption text
  int MdiButtonWidth();
  int MdiButtonHeight();
  bool MdiButtonsShown();  // a maximized MDI child's buttons sit in this MDI parent's menu line
  bool TitleIconShown();
  int TitleIconWidth();
  int TitleIconHeight();
  TPoint FormOrigin();  // the image's origin on the screen
  TPoint ScreenToFormPoint(int x, int y);
  bool GripShown();
  TPoint GripPosition(const TsMaskData& mask);

 private:
  const TsMaskData* MaskAt(int index);   // nil for an index that names no item
  int ScrollBarExtent(bool horizontal);  // of the skinned scroll bar showing; 0 for none
  int CountMenuLines();

 public:
  // ---- the title's layout (SkinProviderTitleLayout.cpp)
  void UpdateCaptionButtonSkins();
  void LayoutTitle();

 private:
  void PlaceTitleButton(CaptionBtnRec& btn, int& x, int width);
  void LayoutTitleCentre();
  void LayoutSystemButtons(int& x);
  void LayoutUserButtons(int& x);

 public:
  // ---- hit testing (SkinProviderTitleHitTest.cpp)
  // The element code (TTitleElement), sizing edge or zone (HT...) under `cursor`, on the screen.
  Longint HitTestTitle(const TPoint& cursor);

 private:
  Longint HitTestTitleButtons(const TPoint& p);  // HTNOWHERE: none, or a disabled one
  Longint HitTestSizingEdge(const TPoint& p);
  bool InSizeGrip(const TPoint& p);

 public:
  // ---- the window region (SkinProviderRegion.cpp)
  void BuildRegionRects();
  HRGN MakeCornerRegion(int x, int y);  // the caller owns the region
  void UpdateFormRegion(bool redraw);

 private:
  int TitleSectionIndex();  // TitleSkin's section, else "FORMTITLE"; -1 for none
  // The window's size as Windows has it (the form's bounds may not have caught up yet), widened as the
  // image is.
  TSize RegionSize();
  bool RegionOwnedElsewhere();
  HRGN MakeFormRegion();

 public:
  // ---- the window image to the screen (SkinProviderFrameCopying.cpp)
  void PaintNonClient();  // WM_NCPAINT's work
  void CopyCacheToWindow(HDC dc);
  void RepaintNonClient();
  void RefreshMdiParentFrame(bool full);

 private:
  TCustomForm* MdiParentForm();  // an MDI child's parent; nil for other forms
  bool HiddenBehindMaximizedChild();
  bool CacheNeedsRepaint();
  bool UpdateRegionForPaint();  // true: WM_NCPAINT has nothing more to do
  void CopyBorderFormBands(HDC dc);

 public:
  // ---- the client area and the caption window's picture (SkinProviderClientBackground.cpp)
  void PaintClient(TMessage& message);  // WM_PAINT
  void EraseClientBackground(HDC dc);
  void PaintClientArea(HDC dc, bool notify);
  void PaintSizeGrip(HDC dc);
  void PaintCaptionWindow();

 private:
  void PaintPlainClient(HDC dc, const TRect& r);

 public:
  // ---- the window image (SkinProviderCachePainting.cpp)
  // The whole window image into SkinData's cache when its background changed; false while the parent's
  // background is not ready yet.
  bool PaintFormCache();

 private:
  bool PaintFormImage(int width, int height, int state, bool borderOnly);
  void PaintFormFrame(const TsBackgroundCache& behind, const TRect& content, int state, bool borderOnly);
  void PaintMdiArea(const TsBackgroundCache& behind);
  void RunFormOnPaint();
  // min(FormIsActive, the section's state count - 1).
  int FormStateIndex(int sectionIndex) const;
  // Minimised, and not the application's main form.
  bool IconicChild();
  // An MDI frame whose maximised child shows while its menu line is rebuilt paints nothing.
  bool ChildMaximizedInFrame() const;

 public:
  // ---- the title, its text and its icon (SkinProviderTitlePainting.cpp)
  void PaintTitleIcon();

 private:
  void PaintTitleArea(const TsBackgroundCache& behind, int state);
  void PaintTitleText(int state);
  void DrawTitleIconHandle(TBitmap* cache);
  HICON TitleIconHandle(int wantedHeight) const;
  TColor AddedTitleColor(int state);

 public:
  // ---- the title buttons (SkinProviderCaptionButtons.cpp)
  // Title element `code` (a TTitleElement) painted again in the image and copied to the window alone.
  void PaintCaptionButton(int code);
  // A title button's change is faded in a window of its own (glowing allowed or a border window, the form
  // at rest, neither a child nor an MDI child) instead of being painted into the title.
  bool FadesCaptionButtons();
  // Every title button's fade ended and freed.
  void StopCaptionAnimations();
  // Every title button into the image, over the clean background SaveButtonArea kept.
  void PaintCaptionButtons();
  // WorkBmp takes the title's right end from the image: with `full` down to the menu line's end.
  void SaveButtonArea(bool full);
  void RestoreButtonArea();

 private:
  void DrawCaptionBtn(const CaptionBtnRec& btn, bool enabled, int glyphMask);
  void DrawUserButton(const TsTitleButton& button, int index);
  // The glyph a single repaint draws for system button `code`, and whether the button is enabled.
  int RepaintGlyphMask(int code, bool& enabled);
  CaptionBtnRec* ButtonOf(int code, bool& enabled, int& userIndex);
  void CopyCacheRectToWindow(const TRect& r);
  void UpdateButtonGlow(int code, CaptionBtnRec& btn);
  int ButtonAreaLeft();
  int GlyphLook(const CaptionBtnRec& btn, bool enabled) const;

 public:
  // ---- the menu line (SkinProviderMenuLine.cpp)
  // One entry of the form's main menu painted again in `state` (0 normal, 1 hot, 2 pressed) at `r` of the
  // image, over the line's own background, and copied to the window alone; nothing for an item of another
  // menu or while the line is hidden.
  void RepaintMenuLineItem(TMenuItem* item, const TRect& r, int state);
  // The item drawn at `r` of the window image by the skinned menus; false when they do not paint it.
  bool DrawSkinnedMenuLineItem(TMenuItem* item, const TRect& r, TOwnerDrawState state);

 private:
  void PaintMenuLine(const TsBackgroundCache& behind);
  void PaintMenuLineItems(int section);
  // Entry `index` of the window's menu bar written at `r` of the image in the line's colours.
  void DrawMenuLineEntry(HMENU menu, int index, const TRect& r, int section, bool hot);
  int MenuLineSectionIndex() const;

 public:
  // ---- the title-bar items' look (SkinProviderTitleBarItems.cpp)
  // Every title-bar item's painter: `item` in its state (`stateFlag` 1) or normal into `r` of `bmp`.
  void PaintTitleBarItem(TskTitleBarItem* item, const TRect& r, int stateFlag, TBitmap* bmp);

 private:
  void TitleItemSectionChanged(TObject* Sender);
  // The items of the title bar forget this provider's painter and sections.
  void UnlinkTitleBarItems();
  // The item's background (its section, or the bar's menu plate) and its text colours; answers the
  // rectangle its content goes into.
  TRect TitleItemBackground(TskTitleBarItem* item, TRect r, int state, TBitmap* target,
                            TsContourColors& colours);
  void PaintTitleItemContent(TskTitleBarItem* item, const TRect& r, int state, TBitmap* target,
                             const TsContourColors& colours);

 private:
  // ---- the border window's shadowed border (SkinProviderExtendedBorder.cpp)
  void PaintExtendedBorder(int state);
  void CutFrameCorners(TBitmap* border);

 public:
  // ---- the picture of the whole form (SkinProviderFormImage.cpp)
  // The whole form painted with its controls into a new 32-bit bitmap the caller owns; nil without a
  // cache. `freeCache` drops the old cache (the caller usually installs the image in its place).
  TBitmap* MakeFormImage(bool freeCache);

 public:
  // ---- move blending, the minimise and restore animations (SkinProviderMoveAndMinimize.cpp)
  // The form fades toward the manager's blend value while the system's move loop drags it; returns when
  // the drag ends.
  void StartBlendOnMoving();
  void StopBlendOnMoving();
  void StartMinimizeAnimation();
  // False when the form was not minimised through the animation: the system restores it alone.
  bool StartRestoreAnimation();
  // A form shown again is pictured afresh: the minimise timer and its saved picture go, and an animation
  // cut short leaves the form at its own alpha.
  void FreeMinimizeTimer();

 private:
  // The blended move with a border window: the system drags the border window while the form waits
  // behind it, and the form joins it where it was let go.
  void BlendMoveOnBorder(HWND wnd);
  void EndBlendOnBorder(HWND wnd);
  // The border window holds still, topmost and whole, while the timer animates its picture.
  void FreezeBorderForAnimation(TskMinTimer* timer);
  // A border window made again for the restore's frames, empty until the first one.
  void ShowBorderForRestore(TskMinTimer* timer);

 public:
  // ---- show and hide animations (SkinProviderShowHideAnimations.cpp)
  // The show animation runs, from the showing-changed handler until the form stands visible.
  bool IsShowAnimating() const { return ShowAnimRunning; }

 private:
  // What the form looked like before the show animation made it invisible, to be put back.
  struct TShowAnimationStart {
    bool LayeredHere = false;  // made layered for the animation, not by the form's own AlphaBlend
    Byte MaxAlpha = 255;       // the alpha the form comes in to
  };
  bool ShowAnimationWanted();
  TShowAnimationStart BeginShowAnimation();
  void RunShowAnimation(const TShowAnimationStart& start);
  // Skinning stopped while the form was being shown: the form shows itself, unanimated.
  void AbandonShowAnimation(const TShowAnimationStart& start);
  void SetChildrenRedraw(bool redraw);
  // The form shows at its own alpha again: not layered, or layered at its AlphaBlendValue.
  void RestoreFormAlpha(const TShowAnimationStart& start);
  // WM_WINDOWPOSCHANGING of a form about to hide: its picture kept, with its controls, for the hide.
  void TakeHideImage(const WINDOWPOS& pos);
  // WM_WINDOWPOSCHANGING of a form the system minimises: true when it was passed on and animated here.
  bool MinimizeAnimated(TMessage& Message);
  // WM_CLOSE: the picture of the form with its controls, taken while they all stand, for its hide.
  void WMClose(TMessage& Message);
  // WM_WINDOWPOSCHANGED: a form that hid fades out; true when the message was handled here.
  bool HideAnimated(TMessage& Message);
  // WM_WINDOWPOSCHANGED, passed on, of a form without a skin of its own now or being destroyed (freed by
  // its close, say): the picture it last showed fades out.
  void HideUnskinnedAnimated(const TMessage& Message);

 public:
  // ---- which title element is hot or pressed (SkinProviderTitleElements.cpp)
  // Makes `code` (a TTitleElement) the element under the mouse, the one before normal again.
  void SetHotElement(Longint code, bool repaint);
  // Makes `code` the pressed element, where that element may be pressed now.
  void PressElement(Longint code);
  Longint PressedElement = teNone;  // the element the left button went down on, while CaptionBtnPressed

 private:
  CaptionBtnRec* ElementRecord(Longint code);           // nil for codes without a record
  TskTitleBarItem* TitleBarItemOf(Longint code) const;  // nil for codes of no title-bar item
  void LeaveElement(Longint code);
  // The left button went down on `code` and is still down.
  bool ElementPressed(Longint code) const;

 public:
  // ---- the title's mouse messages (SkinProviderTitleMouse.cpp)
  // WM_NCMOUSEMOVE's work; true when the title answered and the message goes no further.
  bool HandleNcMouseMove(TMessage& Message);
  // The title's mouse, menu and wheel messages; false for every other message.
  bool TitleMessage(TMessage& Message);

 private:
  void WMNCHitTest(TMessage& Message);
  void WMNCRButtonUp(TMessage& Message);

 private:
  // ---- the left button on the title (SkinProviderTitleClicks.cpp)
  // A press or release the border window handed on (WParam -1) carries, from here on, the element the
  // border window finds under it.
  void TakeBorderWindowHit(TMessage& Message);
  void WMNCLButtonDown(TMessage& Message);
  bool NcButtonDownOnElement(TMessage& Message, Longint code);
  void NcButtonDownElsewhere(TMessage& Message, Longint code);
  void WMNCLButtonUp(TMessage& Message);
  bool NcButtonUpOnSystemButton(TMessage& Message, Longint code);
  void MdiButtonUp(Longint code);
  void NcButtonUpOnTitleItem(TMessage& Message, Longint code, TskTitleBarItem* item);
  void NcButtonUpElsewhere(TMessage& Message);
  void WMNCLButtonDblClk(TMessage& Message);
  // Where a click on the icon opens the system menu, on the screen.
  TPoint SystemMenuPoint();

 public:
  // ---- the system menu at a point (SkinProviderSystemMenuPopup.cpp)
  // The system menu at a screen point: the skinned one, or the window's own with its items enabled alike.
  void ShowSystemMenu(int x, int y);

 private:
  void ShowNativeSystemMenu(int x, int y);

 public:
  // ---- user title buttons' hints (SkinProviderTitleButtonHint.cpp)
  void ShowTitleButtonHint(TsTitleButton* button);
  void HideTitleButtonHint(TsTitleButton* button);

 public:
  // ---- the rmBorder outline (SkinProviderFrameDragging.cpp)
  // The rmBorder outline, from the cursor at (x, y) on the screen.
  void BeginFrameDrag(int x, int y);
  void DrawDragFrame(int x, int y);
  void EndFrameDrag();

 private:
  // The mouse position a mouse message carries, on the screen (client messages carry client coordinates).
  TPoint ScreenPointOfMouse(const TMessage& Message);
  // WM_SYSCOMMAND's SC_MOVE and SC_SIZE while rmBorder; true when the outline takes the command.
  bool FrameDragCommand(TMessage& Message);
  void FrameDragMouseMove(TMessage& Message);
  void CancelFrameDrag();

 public:
  // ---- the mouse wheel (SkinProviderMouseWheel.cpp)
  // Hands a wheel turn the form left unanswered to the deepest enabled windowed control under the cursor.
  void RouteMouseWheel(TMessage& Message);

 public:
  // ---- an MDI frame's window menu (SkinProviderMdiWindowMenu.cpp)
  // WM_INITMENUPOPUP of an MDI frame's window menu: one item per child in place of the MDI client's
  // entries; false when the popup is another, which the form's own procedure prepares.
  bool BuildWindowMenu(TMessage& Message);
  // Brings the child the item stands for to the front.
  void MdiWindowItemClick(TObject* Sender);

 public:
  // ---- a maximized MDI child's buttons during a menu loop (SkinProviderMdiIcons.cpp)
  // The skinned buttons of a maximized MDI child shown over the menu line while a menu loop runs.
  void PaintMdiIcons(TObject* Sender);
  void EnterMenuLoop();
  void ExitMenuLoop();

 private:
  // ---- whether the border window fits the form (SkinProviderPreparation.cpp)
  bool ExtBorderFits() const;

 private:
  // ---- the form's hook (SkinProvider.cpp)
  // Installed as the form's WindowProc; ours from construction to destruction.
  void HookForm();
  // Gives the form its WindowProc back where it is still ours, after any skin handler on top of it.
  void UnhookForm();
  void RepaintMdiParentFrame();
  // Another provider already serving the form answers the skin command; nil for none.
  static TsSkinProvider* ServingProvider(TForm* form);
  bool IsRunning() const;  // not designing, not dormant

  // ---- the published properties' fields
  TOwned<TsCommonData> FSkinData;
  TOwned<TskAddedTitle> FAddedTitle;
  TOwned<TsTitleIcon> FTitleIcon;
  TOwned<TsTitleButtons> FTitleButtons;
  TOwned<TskSysSubMenu> FSysSubMenu;
  TsTitleBar* FTitleBar = nullptr;  // borrowed
  // The form's WindowProc while ours: the form's component, which Unhook frees or leaves to the form.
  THeldWindowProcLink FFormProcLink;  // our procedure on the form, while the form is hooked
  bool FAllowAnimation = true;
  bool FAllowExtBorders = true;
  bool FAllowBlendOnMoving = true;
  TAlignment FCaptionAlignment = taLeftJustify;
  bool FDrawNonClientArea = true;
  bool FDrawClientArea = true;
  TsGripMode FGripMode = gmNone;
  bool FMakeSkinMenu = false;
  AnsiString FMenuLineSkin;
  TsResizeMode FResizeMode = rmStandard;
  bool FScreenSnap = false;
  Longint FSnapBuffer = 10;
  bool FShowAppIcon = true;
  AnsiString FTitleSkin;
  bool FUseGlobalColor = true;
};

// ---- shared by all providers
extern TsSkinProvider* MdiParentProvider;    // the MDI parent form's
extern TsSkinProvider* MaxMdiChildProvider;  // the maximized MDI child's whose buttons sit in the menu line
extern bool CaptionBtnPressed;               // a title element was pressed and not released
extern bool FrameDragging;                   // an rmBorder outline is being dragged
extern TForm* MdiIconsWindow;                // the MDI buttons while a menu loop runs over a maximized child
extern bool MdiChildMaxPending;
extern bool PreviewMode;               // started with "/skpreview" by the skin editor
extern HWND EditorNotifiedWnd;         // the window the skin editor was told of
extern bool IconicPreviewOn;           // answer taskbar thumbnail requests (false)
extern bool NoExtBorderWhenMaximized;  // drop the border window while maximized (false)
extern bool UseDefaultCharset;         // title fonts in DEFAULT_CHARSET, not the form font's (false)
extern bool OldSkinCompat;             // skins older than 7.51 get the compatibility treatment (true)

}  // namespace tk
