// The face of a handled window painted into its skin data's cache.
#include "skins/controls/win32/WindowFace.h"

#include "skins/controls/win32/CornerRepair.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

namespace {

// The face is the window colour framed in the skin's border colour, when the skin has one.
bool PaintBorderColourFace(TBitmap* bmp) {
  if (!DefaultManager) return false;
  const TColor border = TColor(DefaultManager->CommonSkinData().BorderColor);
  // Fuchsia means that the skin names no border colour; returning false lets PaintWindowToCache
  // paint the skin's own face instead.
  if (border == clFuchsia) return false;
  const TRect whole{0, 0, bmp->Width(), bmp->Height()};
  HDC dc = bmp->Canvas()->Handle();
  FillRectSolid(dc, whole, clWindow);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(border));
  const RECT r{0, 0, whole.Right, whole.Bottom};
  FrameRect(dc, &r, brush);
  // The brush belongs to this function and would leak a GDI handle on each repaint if it were
  // kept.
  DeleteObject(brush);
  return true;
}

// A disabled edit's text, where the edit's own painting would put it, written by the skin.
void WriteDisabledEditText(TsCommonData* skinData, TCustomEdit* edit) {
  WideString text = edit->Text();
  if (text.empty()) return;
  // The real characters are replaced before anything is drawn, one for one: "abc" with the
  // character * is written as "***".
  if (edit->PasswordChar()) text.assign(text.size(), edit->PasswordChar());
  int border = 0;
  if (edit->BorderStyle() != bsNone) {
    const int bevels = (edit->BevelOuter() != bvNone) + (edit->BevelInner() != bvNone);
    // With Ctl3D on, one bevel and a bevel kind set, this is 1 + 1 + 1 = 3. Without a border style
    // the inset stays 0.
    border = edit->Ctl3D() + 1 + bevels * (edit->BevelKind() != bkNone);
  }
  const int single = edit->BorderStyle() == bsSingle ? 1 : 0;
  // For a border of 3 and bsSingle, the text starts at 4, 4 and ends 4 pixels before the right
  // edge, but 3 before the bottom.
  TRect r{border + single, border + single, edit->Width() - border - single, edit->Height() - border};
  UINT format = DT_NOPREFIX | DT_SINGLELINE;
  if (edit->UseRightToLeftReading()) {
    format |= DT_RTLREADING | DT_RIGHT;
    --r.Right;
  }
  TCanvas* canvas = skinData->CacheBitmap->Canvas();
  canvas->SetFont(edit->Font());
  WriteSkinDataText(canvas, text, edit->Enabled(), skinData->IsHot(), skinData, format, r);
}

// The disabled look: the face faded towards what lies behind the control, as far as the window asks.
void FadeDisabledFace(TsCommonData* skinData, HWND wnd) {
  TControl* control = skinData->OwnerControl;
  // The default that stands when the window does not answer the message below, which hands it the
  // address of this variable.
  Byte kind = 1;
  SendMessageW(wnd, SkinCommandMessage, SkinCommandParam(CmdGetEditState), LPARAM(&kind));
  TsBackgroundCache behind;
  skinData->GetParentBackgroundCache(behind);
  FadeToParentBackground(skinData->CacheBitmap.get(), kind, behind, TPoint{control->Left(), control->Top()},
                         GetControlBgColor(control->Parent()));
}

}  // namespace

void PaintWindowToCache(TsCommonData* skinData, HWND wnd, bool borderOnly) {
  // Does nothing while the cached face is still current, so callers may call it without testing
  // the flag.
  if (!skinData || !skinData->BackgroundChanged || !wnd) return;
  RECT screen{};
  GetWindowRect(wnd, &screen);
  skinData->PrepareCacheBmp();

  const HWND parent = GetParent(wnd);
  TsBackgroundCache behind = EmptyBackgroundCache;
  if (parent) {
    TsBackgroundInfo info;
    GetWndBackgroundInfo(info, parent, false);
    // The parent has no background to show through yet. BackgroundChanged stays set, so a later
    // paint tries again, and IsUpdating tells the callers to wait.
    if (info.Kind == TsBackgroundKind::NotReady) {
      skinData->IsUpdating = true;
      return;
    }
    behind = BackgroundInfoToCache(info);
  }
  TBitmap* bmp = skinData->CacheBitmap.get();
  bmp->SetSize(screen.right - screen.left, screen.bottom - screen.top);

  // A border-only face in the border colour needs neither the parent's background nor a section.
  // When the skin names no such colour, the section is painted after all.
  if (!(borderOnly && PaintBorderColourFace(bmp))) {
    POINT pos{screen.left, screen.top};
    // The skin painting needs the place within the parent, so a window without one leaves here
    // with BackgroundChanged still set.
    if (!parent || !ScreenToClient(parent, &pos)) return;
    if (skinData->GetSkinManager() && skinData->SectionIndex >= 0) {
      // Focus counts as hot just like the mouse, but a section without hot states stays at 0.
      const int state = (skinData->HasFocus || skinData->MouseInside) && HasHotStates(skinData) ? 1 : 0;
      const TRect whole{0, 0, bmp->Width(), bmp->Height()};
      auto* listBox = dynamic_cast<TCustomListBox*>(skinData->OwnerControl);
      // A list box without a border gets the section's background alone, without the frame
      // PaintSkinDataItem could add.
      if (listBox && listBox->BorderStyle() == bsNone)
        PaintSkinDataBackground(skinData, behind, state, bmp, TPoint{pos.x, pos.y}, whole);
      else
        PaintSkinDataItem(skinData, behind, !borderOnly, bmp, TPoint{pos.x, pos.y}, whole, state);
    }
  }

  if (auto* edit = dynamic_cast<TCustomEdit*>(skinData->OwnerControl); edit && !IsWindowEnabled(wnd))
    WriteDisabledEditText(skinData, edit);
  // Comes after the text so that the text fades along with the face.
  if (skinData->OwnerControl && !skinData->OwnerControl->Enabled()) FadeDisabledFace(skinData, wnd);
  // Cleared last, so the early exits above leave the face marked as still to be painted.
  skinData->BackgroundChanged = false;
}

}  // namespace tk
