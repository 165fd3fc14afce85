// The skinned dialog's handler: its creation and end, the frame it reads from the dialog, its title
// buttons' images, its border window and the brush of its background.
#include "skins/forms/win32/DialogWnd.h"

#include "skins/controls/win32/WindowText.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/GlowEffects.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinableMenus.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DesktopComposition.h"
#include "skins/forms/win32/DialogProvider.h"
#include "skins/forms/win32/MoveTimer.h"
#include "skins/forms/win32/SBAnimation.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/rtl/SysInfo.h"

namespace tk {

// Holds what the dialog's painting and mouse code relies on: the saved window styles, the title
// icon and font, the image indexes of the title buttons and the border window. The constructor
// prepares the menu and a first set of buttons, InitFrame then reads the real window, and
// CmdSetNewSkin runs InitTitleButtons again when a skin arrives. SavedStyle links the parts:
// border kind, button choice, menu items and the way back to the native look all go by it, not by
// the live style. Code that makes the cached picture stale sets SkinData->BackgroundChanged before
// it asks for a repaint.
bool DialogBtnPressed = false;
bool DialogRegionUpdating = false;

TK_IMPLEMENT_CLASS(TskDialogWnd, TskScrollWnd)

TskDialogWnd::TskDialogWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                           bool Repaint)
    : TskScrollWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint) {
  // Since version 6 the dialog's own WM_PAINT would paint over the skin's background.
  PaintSuppressed = Win32MajorVersion() > 5;
  PopupSysMenu = Own(Create<TskSystemMenu>(nullptr));
  // The menu asks its dialog which commands apply, so the link has to be there before UpdateItems.
  // SavedStyle is still 0 at this point, which is why InitFrame updates the items again.
  PopupSysMenu->DialogWnd = this;
  PopupSysMenu->UpdateItems();
  if (DefaultManager && DefaultManager->SkinnedPopups())
    DefaultManager->SkinableMenus()->HookMenuComponent(PopupSysMenu.get(), true);
  // The parameter hides the inherited member and may be null, hence `this->`. The updating state
  // set here is cleared by a CmdSetUpdating whose low word is not 1.
  this->SkinData->SetUpdating(true);
  if (IsDwmCompositionOn()) DisableDwmTransitions(Wnd, true);
  InitTitleButtons();
}

TskDialogWnd::~TskDialogWnd() {
  BlendTimer.reset();
  CoverWindow.reset();
  FreeButtonAnimations();
  FreeAllGlowEffects(true);
  UpdateExtendedBorders(false);
  // The icon copy is a plain handle that no TOwned member releases.
  FreeTitleIconCopy();
}

void TskDialogWnd::InitFrame() {
  // Both styles are saved before WS_SYSMENU is taken off below. HasSysMenu and RestoreNativeLook
  // depend on the saved value, so reading it again after the strip would lose the system menu for
  // good.
  SavedStyle = LONG(GetWindowLongW(HandledWnd, GWL_STYLE));
  SavedExStyle = LONG(GetWindowLongW(HandledWnd, GWL_EXSTYLE));
  using enum DialogBorderKind;
  FBorderKind = dbkSizeable;
  // WS_CAPTION consists of two bits, so it is compared as a whole: a popup that has only
  // WS_BORDER, one of the two, still counts as having no caption.
  if ((SavedStyle & WS_POPUP) && (SavedStyle & WS_CAPTION) != WS_CAPTION)
    FBorderKind = dbkNone;
  else if (SavedStyle & WS_THICKFRAME)
    FBorderKind = dbkSizeable;
  else if (SavedStyle & DS_MODALFRAME)
    FBorderKind = dbkDialog;
  ReadTitleIcon();
  // Repeated from the constructor because the border kind and the minimize and maximize styles are
  // known only now, and they decide which images are used.
  InitTitleButtons();
  ReadCaptionFont();
  FTitleText = ReadWindowText(HandledWnd);
  // The system would draw its own caption buttons over the skinned ones.
  SetWindowLongW(HandledWnd, GWL_STYLE, SavedStyle & ~WS_SYSMENU);
  PopupSysMenu->UpdateItems();
}

void TskDialogWnd::RestoreNativeLook() {
  // The bit is added to the live style, so other style changes made while the dialog was skinned
  // survive. A dialog that never had a system menu does not gain one.
  if (SavedStyle & WS_SYSMENU)
    SetWindowLongW(HandledWnd, GWL_STYLE, GetWindowLongW(HandledWnd, GWL_STYLE) | WS_SYSMENU);
  // A null region gives the window back its full rectangle. RegionDirty then records that the
  // skin's region is no longer on the window.
  SetWindowRgn(HandledWnd, nullptr, IsWindowVisible(HandledWnd));
  RegionDirty = true;
  UpdateExtendedBorders(false);
  TskScrollWnd::RestoreNativeLook();
}

void TskDialogWnd::ReadTitleIcon() {
  // The small icon is preferred and the big one is the fallback. WM_GETICON hands out the dialog's
  // own handle, so only the copy made by TitleIconCopy may be destroyed.
  DialogIcon = reinterpret_cast<HICON>(SendMessageW(HandledWnd, WM_GETICON, ICON_SMALL, 0));
  if (!DialogIcon) DialogIcon = reinterpret_cast<HICON>(SendMessageW(HandledWnd, WM_GETICON, ICON_BIG, 0));
  IconBitmap.reset();
  HICON copy = TitleIconCopy();
  if (!copy) return;
  const int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
  IconBitmap = Own(Create<TBitmap>());
  IconBitmap->SetSize(w, h);
  // The background is filled first, so that the transparent pixels of the icon keep fuchsia
  // instead of undefined content.
  IconBitmap->Canvas()->Brush()->SetColor(clFuchsia);
  IconBitmap->Canvas()->FillRect(TRect{0, 0, w, h});
  DrawIconEx(IconBitmap->Canvas()->Handle(), 0, 0, copy, w, h, 0, nullptr, DI_NORMAL);
}

HICON TskDialogWnd::TitleIconCopy() {
  // One copy per icon: painting the title must not make a new one every time.
  if (FTitleIconCopy && FTitleIconSource == DialogIcon) return FTitleIconCopy;
  // The old copy goes before the null test, so a dialog that has lost its icon does not keep a
  // stale one.
  FreeTitleIconCopy();
  if (!DialogIcon) return nullptr;
  // LR_COPYFROMRESOURCE lets the system load the size that fits best from the icon's resource
  // instead of stretching the current one. If the copy fails, the null handle makes the next call
  // try again.
  FTitleIconCopy = static_cast<HICON>(CopyImage(DialogIcon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_COPYFROMRESOURCE));
  FTitleIconSource = DialogIcon;
  return FTitleIconCopy;
}

void TskDialogWnd::FreeTitleIconCopy() {
  if (FTitleIconCopy) DestroyIcon(FTitleIconCopy);
  // Clearing both handles makes a second call harmless and forces TitleIconCopy to build a new
  // copy.
  FTitleIconCopy = nullptr;
  FTitleIconSource = nullptr;
}

void TskDialogWnd::ReadCaptionFont() {
  // The wide record, whatever size the system's headers give it: the caption font lies in its first part.
  NONCLIENTMETRICSW metrics{};
  // The system checks this size and rejects the call if it is not set. On that or any later
  // failure the previous TitleTextFont stays as it was.
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return;
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  if (!font) return;
  if (!TitleTextFont) TitleTextFont = Own(Create<TFont>());
  TitleTextFont->SetHandle(font);
}

void TskDialogWnd::InitTitleButtons() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  // Without a manager or a global section nothing changes, hit codes and title section included.
  if (!manager || manager->Model().ConstIndexes.GlobalInfo < 0) return;
  const TsSkinModel& model = manager->Model();
  const int global = manager->Model().ConstIndexes.GlobalInfo;
  auto image = [&](const char* item) { return model.GetMaskIndexInherited(global, "GLOBALINFO", item); };
  MinButton.HitCode = HTMINBUTTON;
  MaxButton.HitCode = HTMAXBUTTON;
  CloseButton.HitCode = HTCLOSE;
  TitleSkinIndex = -1;
  auto useBigSet = [&] {
    // A close button without neighbours may have an image of its own. With neither box style set
    // and BICLOSEALONE at index 12, 12 is used; at -1, or with either box present, it is
    // BICONCLOSE.
    const int alone = image("BICLOSEALONE");
    CloseButton.GlyphMaskIndex =
        !HasMaxButton() && !HasMinButton() && alone >= 0 ? alone : image("BICONCLOSE");
    MinButton.GlyphMaskIndex = image("BICONMIN");
    MaxButton.GlyphMaskIndex = image("BICONMAX");
    HelpButton.GlyphMaskIndex = image("BICONHELP");
    for (CaptionBtnRec* button : {&CloseButton, &MinButton, &MaxButton, &HelpButton}) button->Large = true;
  };
  using enum DialogBorderKind;
  if (FBorderKind == dbkSingle || FBorderKind == dbkSizeable) {
    useBigSet();
  } else {
    CloseButton.GlyphMaskIndex = image("SICONCLOSE");
    MinButton.GlyphMaskIndex = image("SICONMIN");
    MaxButton.GlyphMaskIndex = image("SICONMAX");
    HelpButton.GlyphMaskIndex = image("SICONHELP");
    // A skin may have small buttons but no small help image. The big image then stands in, while
    // the button still counts as small.
    if (HelpButton.GlyphMaskIndex < 0) HelpButton.GlyphMaskIndex = image("BICONHELP");
    for (CaptionBtnRec* button : {&CloseButton, &MinButton, &MaxButton, &HelpButton}) button->Large = false;
    // Without a small close image the whole set switches to the big one, so that the sizes are not
    // mixed. The title section is still looked up as a dialog's.
    if (CloseButton.GlyphMaskIndex < 0) useBigSet();
    TitleSkinSection = "DIALOGTITLE";
    TitleSkinIndex = model.GetSectionIndex(TitleSkinSection);
  }
  // Reached with -1 by the big-button kinds, which never looked up a section, and by skins that
  // have no DIALOGTITLE.
  if (TitleSkinIndex < 0) {
    TitleSkinSection = "FORMTITLE";
    TitleSkinIndex = model.GetSectionIndex(TitleSkinSection);
  }
}

void TskDialogWnd::UpdateExtendedBorders(bool Enable) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  // Turning the border off, having no manager and design time all end the same way: any existing
  // border window is destroyed.
  if (!Enable || !manager || manager->ComponentState().Contains(csDesigning)) {
    BorderWindow.reset();
    return;
  }
  // An existing border window is kept, so the skin commands can call this repeatedly.
  if (BorderWindow) return;
  BorderWindow = Own(new TskBorderForm(this));
  // The new border changes the frame's dimensions, so the cached picture must be marked stale
  // before RepositionBorder paints it.
  SkinData->BackgroundChanged = true;
  if (IsWindowVisible(HandledWnd)) RepositionBorder(true);
}

void TskDialogWnd::RepositionBorder(bool Repaint) {
  if (!BorderWindow) return;
  // The cache is painted first because the border window is brought up to date after it.
  if (Repaint) PaintAll();
  BorderWindow->UpdatePosition(Repaint, 255);
}

void TskDialogWnd::FreeButtonAnimations() {
  for (CaptionBtnRec* button : {&MinButton, &MaxButton, &CloseButton, &HelpButton})
    FreeButtonAnimation(*button);
}

void TskDialogWnd::RepaintAll() {
  SkinData->BackgroundChanged = true;
  InvalidateRect(HandledWnd, nullptr, FALSE);
  // RDW_UPDATENOW is absent, so the dialog and its children repaint when their paint messages
  // arrive. The border window is updated straight away below.
  RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  if (IsWindowVisible(HandledWnd)) RepositionBorder(true);
}

void TskDialogWnd::InitChildControls() {
  // Until the provider has set its pointer, this does nothing.
  if (DialogProvider) DialogProvider->InitChildControls(HandledWnd);
}

HBRUSH TskDialogWnd::DialogBrush() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  return FDialogBrush.Of(manager ? manager->Model().GetGlobalColor() : clBtnFace);
}

HBRUSH TskDialogWnd::FaceBrush() {
  return FFaceBrush.Of(SkinData->GetBackgroundColor(FaceState(), HandledWnd));
}

}  // namespace tk
