// TskDialogWnd: the handler of a top-level system dialog ("#32770") that the dialog provider skins. It
// paints the dialog's frame, caption, title buttons and background from its skin data's cache, hit-tests
// and runs its own title buttons, pops up the skinned system menu, keeps an optional border window in
// step, and leaves everything else to the dialog's own window procedure.
//   auto* handler = Create<TskDialogWnd>(dialog, nullptr, manager, AnsiString("DIALOG"), false);
//   handler->InitFrame();                                   // reads the dialog's frame and icon
//   SendSkinCommand(dialog, CmdSetNewSkin, LPARAM(manager)); // painting starts
#pragma once

#include <cstdint>

#include "skins/controls/win32/ScrollWnd.h"
#include "skins/core/BorderHoles.h"
#include "skins/core/win32/SolidBrushCache.h"
#include "skins/forms/win32/DialogSystemMenu.h"
#include "skins/forms/win32/TitleElements.h"
#include "toolkit/rtl/Owned.h"

namespace tk {

class TBitmap;
class TFont;
class TForm;
class TskBorderForm;
class TskMoveTimer;
class TskProvider;
class TsCommonData;
class TsSkinManager;
struct TsBackgroundInfo;

// A title button of a skinned dialog was pressed and not yet released (one mouse, one press at a time).
extern bool DialogBtnPressed;
// A dialog's window region is being replaced: the WM_NCPAINT that SetWindowRgn causes leaves it alone.
extern bool DialogRegionUpdating;

class TskDialogWnd : public TskScrollWnd, public ISysMenuDialog {
 public:
  TK_CLASS(TskDialogWnd)

  // ---- made and freed (DialogWnd.cpp; the window procedure in DialogWndProc.cpp)
  // The dialog provider makes it with no skin data, the default manager, "DIALOG" and no repaint.
  TskDialogWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
               bool Repaint);
  ~TskDialogWnd() override;

  void WndProc(TMessage& Message) override;  // DialogWndProc.cpp
  // The skin taken off: the dialog's system menu, whole window and system frame come back.
  void RestoreNativeLook() override;

  // ---- set-up (DialogWnd.cpp)
  // Reads the dialog's styles, border kind, title icon and caption font; takes WS_SYSMENU off the window.
  void InitFrame();
  void InitTitleButtons();
  void UpdateExtendedBorders(bool Enable);
  void FreeButtonAnimations();
  void RepaintAll();
  // The dialog provider's dispatch of the children that have no handler yet.
  void InitChildControls();

  // ---- geometry, in window coordinates of the cache (DialogGeometry.cpp)
  int CaptionHeight(bool WithExtended);
  int StdFrameWidth(bool WithExtended);
  int FrameWidth(bool WithExtended);  // GetFrameWidth of the window with this handler's border window
  int TitleStripHeight();
  // What a border window adds to the system's frame and caption (0 without one).
  int ExtraBorderWidth();
  int ExtraTitleHeight();
  int ClientOffsetX();
  int ClientOffsetY();
  TRect ShadowMargins();
  TRect IconRect();
  int TitleButtonWidth(const CaptionBtnRec& Button);
  int TitleButtonHeight(int ImageIndex);
  int TitleButtonsWidth();

  // ---- button rules, which the system menu asks too (DialogGeometry.cpp)
  HWND DialogHandle() const override { return HandledWnd; }
  DialogBorderKind BorderKind() const override { return FBorderKind; }
  bool HasSysMenu() const override { return SavedStyle & WS_SYSMENU; }
  bool HasMaxButton() const override { return SavedStyle & WS_MAXIMIZEBOX; }
  bool HasMinButton() const override { return SavedStyle & WS_MINIMIZEBOX; }
  bool HasHelpButton() const { return SavedExStyle & WS_EX_CONTEXTHELP; }
  bool CloseEnabled() const;
  bool MaxEnabled() const override;
  bool MinEnabled() const override;
  bool RestoreEnabled() const override;
  bool RestoreVisible() const override;

  // ---- mouse (DialogMouse.cpp)
  int HitTest(TMessage& Message);
  void SetHotButton(int HitCode, bool Repaint);
  void SetPressedButton(int HitCode);
  void PopupSystemMenu(int X, int Y);
  // The title button record of a hit code (8, 9, 20, 21); nil for another.
  CaptionBtnRec* ButtonOf(int HitCode);

  // ---- painting (DialogPainting.cpp)
  void PaintAll();
  void PaintBackground(TMessage& Message);
  void PaintFrame();
  void PaintTitleButtons();              // DialogTitleButtons.cpp
  void RepaintTitleButton(int HitCode);  // DialogTitleButtons.cpp
  // ---- the region (DialogRegion.cpp)
  void BuildRegionParts();
  void ApplyRegion(bool Redraw);
  HRGN MakeRegion(int X, int Y);
  void ExcludeChildRects(HDC DC, HWND Wnd, int OffsetX, int OffsetY);
  // ---- printing (DialogPainting.cpp)
  void SaveTitleBackground();
  // WM_PRINT: the frame and the face from the window image and the children over them, as the flags ask.
  void PrintWindow(TMessage& Message);
  // WM_PRINTCLIENT: the face from the window image. The client area is the handler's: the system would
  // print nothing there.
  void PrintClient(HDC DC);
  // The visible children, each printed with `Flags` into a picture of its own and copied to its place in
  // `DC`, whose origin is the client area's: a control's printing need not follow an origin moved under it.
  // With PRF_CHILDREN their own children follow, down the tree.
  void PrintChildren(HDC DC, LPARAM Flags);

  // ---- blended move (DialogBlendMove.cpp)
  void StartDialogBlendOnMoving();
  void StopDialogBlendOnMoving();

  // ---- brushes (DialogWnd.cpp)
  // The brush answered to WM_CTLCOLORDLG: one per handler, made again when the skin's colour changes.
  HBRUSH DialogBrush();
  // The brush of the face's colour, answered to the children that ask what to paint their background with
  // (WM_CTLCOLORSTATIC, WM_CTLCOLORBTN): one per handler, made again when the colour changes.
  HBRUSH FaceBrush();
  // The state (1 hot) the face is painted in: the active dialog's, else the inactive one's. What lies
  // behind a child is answered in the same state.
  int FaceState() const { return DialogActive ? 1 : 0; }

  // Bits of DialogFlags, named as the provider's.
  static constexpr std::uint32_t BorderSync = 0x1;
  static constexpr std::uint32_t BlendMoving = 0x80;

  TAOR RegionParts;
  int MouseHitCode = 0;
  bool DialogActive = true;
  bool PaintSuppressed = false;
  int CaptionMaskIndex = -1;
  TOwned<TskMoveTimer> BlendTimer;
  bool FirstEraseDone = false;
  TOwned<TForm> CoverWindow;
  TOwned<TskBorderForm> BorderWindow;
  CaptionBtnRec MinButton, MaxButton, CloseButton, HelpButton;
  TRect PrevClientRect{};
  TOwned<TBitmap> IconBitmap;
  HICON DialogIcon = nullptr;  // the dialog's: never destroyed here
  TOwned<TFont> TitleTextFont;
  std::uint32_t DialogFlags = 0;
  LONG SavedStyle = 0;
  LONG SavedExStyle = 0;
  bool RegionDirty = true;
  TRect DialogRect{};
  TPoint DialogSize{};
  TOwned<TBitmap> TitleBackground;
  TOwned<TskSystemMenu> PopupSysMenu;
  TskProvider* DialogProvider = nullptr;  // borrowed: set by the provider
  int TitleSkinIndex = -1;
  AnsiString TitleSkinSection;

 private:
  DialogBorderKind FBorderKind = DialogBorderKind::dbkSingle;
  TskSolidBrushCache FDialogBrush;
  TskSolidBrushCache FFaceBrush;
  // The title icon at the small-icon size, made when the icon changes; drawn at every title paint.
  HICON FTitleIconCopy = nullptr;
  HICON FTitleIconSource = nullptr;
  WideString FTitleText;  // the caption, read wide

  // ---- the title's icon and font, and the border window (DialogWnd.cpp)
  void ReadTitleIcon();
  HICON TitleIconCopy();
  void FreeTitleIconCopy();
  void ReadCaptionFont();
  // The dialog's own procedure for the message; the result goes into Message.Result (DialogWndProc.cpp).
  void CallOwn(TMessage& Message);
  void Inherited(TMessage& Message);  // DialogWndProc.cpp
  void RefreshGeometry();             // DialogWndProc.cpp
  void RepositionBorder(bool Repaint);

  // ---- window procedure parts, each true when it handled the message (DialogWndProc.cpp)
  void HandleSkinCommand(TMessage& Message);
  bool HandlePaintMessage(TMessage& Message);
  bool HandleMouseMessage(TMessage& Message);  // DialogMouse.cpp
  bool HandleWindowMessage(TMessage& Message);
  void AfterInherited(const TMessage& Message);
  // ---- sizing (DialogSizing.cpp)
  void SizeChanged(TMessage& Message);
  void InvalidateRightCorners(const TRect& client);
  void ResizedImage(const TRect& newClient);
  // ---- window procedure parts (DialogWndProc.cpp)
  void ShowWindowChanged(TMessage& Message);
  void WindowPosChanged(TMessage& Message);
  void AnswerBackground(TsBackgroundInfo& info, TMessage& Message);
  void CommandMessage(TMessage& Message);
  // The children are served once, at the first paint or erase, whichever comes first.
  void ServeChildrenOnce();
  // The manager hides dialogs with an animation.
  bool HideAnimated();

  // ---- mouse message parts (DialogMouse.cpp)
  int BorderHitCode(TMessage& Message);
  // The screen position of the window image's top-left corner.
  TPoint ImageOrigin();
  int ButtonHitCode(int Index);
  int ButtonIndexAt(int X);
  void NcLButtonDown(TMessage& Message);
  void ButtonUp(TMessage& Message);
  void NcDoubleClick(TMessage& Message);
  void NcRButtonUp(TMessage& Message);

  // ---- painting parts (DialogPainting.cpp; the title in DialogTitlePainting.cpp, its buttons in
  // DialogTitleButtons.cpp)
  // A border window draws the extended border, over which the title goes (the skin's BORDERMODE 1).
  bool ExtDraw();
  void PaintShadow(int W, int H, int TitleBottomY, const TRect& PaintRect);
  void PaintTitle(const TRect& PaintRect, int TitleBottomY);
  void PaintTitleText(int W, int TitleBottomY);
  UINT TitleTextFlags() const;
  TRect TitleTextRect(int W, int TitleBottomY);
  void DrawTitleIcon(int X, int Y);
  void DrawTitleButton(CaptionBtnRec& Button, int ImageIndex, bool Enabled, int& X, int Spacing);
  int RestoreImageIndex();
  void CopyFrameToWindow();
};

}  // namespace tk
