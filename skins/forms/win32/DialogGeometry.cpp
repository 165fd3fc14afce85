// Where the skinned dialog's frame, caption, icon and title buttons lie in its window image, and which
// of its title buttons its styles and state allow.
#include "skins/core/SkinData.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/FrameMetrics.h"

namespace tk {

namespace {

// A title button's size when the skin gives it no image.
constexpr int kDefaultTitleButtonSize = 21;

}  // namespace

int TskDialogWnd::FrameWidth(bool WithExtended) {
  return GetFrameWidth(HandledWnd, BorderWindow.get(), WithExtended, SkinData->GetSkinManager());
}

int TskDialogWnd::StdFrameWidth(bool WithExtended) {
  // The tk:: is needed: inside the class the member of the same name hides the free function.
  return tk::StdFrameWidth(HandledWnd, BorderWindow.get(), WithExtended, SkinData->GetSkinManager());
}

// Zero for a window without a caption, unless it is minimised. WS_CAPTION is two bits and both
// must be set, so WS_BORDER alone does not count. The skin's title height is used only with a
// border window, and a 0 there falls back to the system's metric.
int TskDialogWnd::CaptionHeight(bool WithExtended) {
  const LONG style = LONG(GetWindowLongW(HandledWnd, GWL_STYLE));
  if ((style & WS_CAPTION) != WS_CAPTION && !IsIconic(HandledWnd)) return 0;
  if (WithExtended && BorderWindow) {
    const int skinTitle = SkinExtTitleHeight(BorderWindow.get(), SkinData->GetSkinManager());
    if (skinTitle != 0) return skinTitle;
  }
  using enum DialogBorderKind;
  const bool tool = FBorderKind == dbkToolWindow || FBorderKind == dbkSizeToolWin;
  return GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int TskDialogWnd::TitleStripHeight() { return CaptionHeight(true) + StdFrameWidth(false); }

int TskDialogWnd::ExtraBorderWidth() { return BorderWindow ? FrameWidth(true) - FrameWidth(false) : 0; }

int TskDialogWnd::ExtraTitleHeight() {
  // The frame comes off because the skin's extended title already holds the dialog's top frame: a
  // title of 34 over a system caption of 22 and a frame of 4 leaves 8.
  return BorderWindow ? CaptionHeight(true) - CaptionHeight(false) - StdFrameWidth(false) : 0;
}

// All zero without a border window or a manager, so callers add the margins without a check.
TRect TskDialogWnd::ShadowMargins() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  return BorderWindow && manager ? manager->ShadowMargins : TRect{};
}

// With a border window the client lies in the image where the dialog's own client lies in the dialog,
// moved by where the border window places the dialog in the image: its extended title holds the
// dialog's top frame, which the dialog's own measure counts as well.
int TskDialogWnd::ClientOffsetX() {
  // Both side frames are taken as equally wide: a window of 400 with a client of 384 gives 8,
  // before the border window's offset.
  const int x = (WindowSizeOf(HandledWnd).cx - ClientSizeOf(HandledWnd).cx) / 2;
  return BorderWindow ? x + BorderWindow->OwnerOffset().X : x;
}

int TskDialogWnd::ClientOffsetY() {
  // The difference holds the caption and both frames, so with a caption the bottom frame is taken
  // off again: window 300, client 254 and frame 8 give 46 - 8 = 38.
  int y = WindowSizeOf(HandledWnd).cy - ClientSizeOf(HandledWnd).cy;
  if (CaptionHeight(true) != 0)
    y -= GetFrameWidth(HandledWnd, BorderWindow.get(), false, SkinData->GetSkinManager());
  return BorderWindow ? y + BorderWindow->OwnerOffset().Y : y;
}

TRect TskDialogWnd::IconRect() {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TRect shadow = ShadowMargins();
  const int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
  TRect r;
  r.Left = FrameWidth(true) + (manager ? manager->CommonSkinData().BILeft : 0) + shadow.Left;
  // Centred in the frame and caption together: with a frame of 4, a caption of 30 and an icon of
  // 16 this is (34 - 16) / 2 = 9, plus the shadow's top.
  r.Top = (StdFrameWidth(true) + CaptionHeight(true) - h) / 2 + shadow.Top;
  if (BorderWindow && manager && manager->CommonSkinData().BorderMode == 1)
    r.Top += manager->CommonSkinData().CenterOffset;
  r.Right = r.Left + w;
  r.Bottom = r.Top + h;
  return r;
}

int TskDialogWnd::TitleButtonWidth(const CaptionBtnRec& Button) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsMaskData* image = manager ? manager->Model().MaskOrNil(Button.GlyphMaskIndex) : nullptr;
  if (!image) return kDefaultTitleButtonSize;
  // Also keeps a state count of 0 away from the division below.
  if (!image->Bitmap || image->StateCount <= 0) return MaskStateWidth(*image);
  // The states lie side by side, so a bitmap 63 wide with 3 states gives a button of 21.
  return image->Bitmap->Width() / image->StateCount;
}

int TskDialogWnd::TitleButtonHeight(int ImageIndex) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsMaskData* image = manager ? manager->Model().MaskOrNil(ImageIndex) : nullptr;
  if (!image) return kDefaultTitleButtonSize;
  if (!image->Bitmap) return MaskStateHeight(*image);
  // Half the bitmap's height whatever the state count: 42 gives 21.
  return image->Bitmap->Height() / 2;
}

int TskDialogWnd::TitleButtonsWidth() {
  // Without a system menu no button takes room; with one the close button's width counts even
  // while CloseEnabled is false.
  if (!HasSysMenu()) return 0;
  int w = TitleButtonWidth(CloseButton);
  if (HasMaxButton()) w += TitleButtonWidth(MaxButton);
  if (HasMinButton()) w += TitleButtonWidth(MinButton);
  if (HasHelpButton()) w += TitleButtonWidth(HelpButton);
  return w;
}

bool TskDialogWnd::CloseEnabled() const {
  // CS_NOCLOSE belongs to the window class, so it holds for every window of that class.
  return HasSysMenu() && !(GetClassLongPtrW(HandledWnd, GCL_STYLE) & CS_NOCLOSE);
}

// A maximised dialog can only be restored, while a minimised one may have both this and
// RestoreEnabled true. A maximise button on any other border kind stays disabled.
bool TskDialogWnd::MaxEnabled() const {
  using enum DialogBorderKind;
  return HasMaxButton() && !IsZoomed(HandledWnd) &&
         (FBorderKind == dbkSingle || FBorderKind == dbkSizeable || FBorderKind == dbkSizeToolWin);
}

bool TskDialogWnd::MinEnabled() const { return HasMinButton() && !IsIconic(HandledWnd); }

bool TskDialogWnd::RestoreEnabled() const {
  return HasMaxButton() && (IsIconic(HandledWnd) || IsZoomed(HandledWnd));
}

// Goes by the border kind and the system menu, not by the window's state, so this can be true
// while RestoreEnabled is false.
bool TskDialogWnd::RestoreVisible() const {
  using enum DialogBorderKind;
  return FBorderKind != dbkDialog && FBorderKind != dbkNone && FBorderKind != dbkToolWindow &&
         FBorderKind != dbkSizeToolWin && HasSysMenu();
}

}  // namespace tk
