// The provider's whole window image in SkinData's cache: frame and background, title, menu line, the MDI
// area and the extended border, in the order each covers the one before.
#include <algorithm>

#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SectionBackgrounds.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinBorder.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Picks the section state for the form: 1 while it is active and the section has at least two
// states, else 0. A section with one state gives min(1, 0) = 0, and one with none would give -1,
// which the outer max lifts to 0. An invalid section index also gives 0.
int TsSkinProvider::FormStateIndex(int sectionIndex) const {
  const TsSkinModel& model = SkinData()->GetSkinManager()->Model();
  if (!model.IsValidSectionIndex(sectionIndex)) return 0;
  return std::max(0,
                  std::min<int>(FormIsActive ? 1 : 0, model.GeneralData()[size_t(sectionIndex)].States - 1));
}

bool TsSkinProvider::IconicChild() { return FormIconic() && OwnerForm != Application->MainForm(); }

// Brings the cached window image up to date. It returns false only when the parent's background
// was not ready; BackgroundChanged then stays set, so the next call tries again. True also covers
// the calls that had nothing to paint, so it does not prove that a cache exists.
bool TsSkinProvider::PaintFormCache() {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  if (OwnerForm->FormState().Contains(fsCreating) || (FormStateFlags & (BlendMoving | HideImage)) ||
      !manager || !manager->Model().IsValidSectionIndex(SkinData()->SectionIndex))
    return true;
  const int width = ImageWidth(), height = ImageHeight();
  const int state = FormStateIndex(SkinData()->SectionIndex);
  const bool borderOnly = ExtBorderForm && manager->CommonSkinData().BorderMode == 1;
  TOwned<TBitmap>& cache = SkinData()->CacheBitmap;
  if (!cache) cache = CreateBmp32(0, 0);
  // The image follows the form through a drag of its frame: its memory grows in steps and is kept.
  cache->SetSizeStep(kFormImageSizeStep);
  // A form made again makes its image at the size it freed it; under Wine the first write to new memory
  // costs more than painting the image.
  cache->SetKeepsMemory(true);
  if (cache->Empty()) {
    cache->SetPixelFormat(pf32bit);
    cache->SetSize(width, height);
    // A new image holds nothing yet.
    SkinData()->BackgroundChanged = true;
    SkinData()->UpdatePlainState(false);
    // The form's controls are told of the plain state only once loading is over.
    if (!OwnerForm->ComponentState().Contains(csLoading)) {
      TMessage message;
      MakeMessage(SkinCommandMessage, SkinCommandParam(CmdPlainState), 1, 0, message);
      BroadcastToControls(OwnerForm, message);
    }
  }
  if (SkinData()->BackgroundChanged && !ChildMaximizedInFrame()) {
    if (!PaintFormImage(width, height, state, borderOnly)) return false;
  }
  // Cleared only after ChildMaximizedInFrame has read it above; cleared earlier, that test could
  // not succeed.
  MenuLineChanged = false;
  SkinData()->BackgroundChanged = false;
  // Runs on each call that gets this far, even when the image itself was still valid and not
  // painted again.
  RunFormOnPaint();
  FirstPaintDone = true;
  // A parent whose background was not ready left the link updating: it paints again once it is.
  SkinData()->SetUpdating(false);
  return true;
}

// True only while the menu line of an MDI frame has changed and its active child is maximised and
// showing. PaintFormCache then keeps the old image for that one pass.
bool TsSkinProvider::ChildMaximizedInFrame() const {
  if (OwnerForm->FormStyle() != fsMDIForm || !MenuLineChanged) return false;
  TCustomForm* child = OwnerForm->ActiveMDIChild();
  return child && child->WindowState() == wsMaximized && child->Showing();
}

// Paints the layers from the back to the front, so the order of the calls decides what covers
// what. It gives up before painting anything if the parent cannot supply its background yet.
bool TsSkinProvider::PaintFormImage(int width, int height, int state, bool borderOnly) {
  LayoutTitle();
  RegionDirty = true;
  TBitmap* cache = SkinData()->CacheBitmap.get();
  cache->SetSize(width, height);
  TsBackgroundCache behind;
  // A form placed inside another control takes the parent's background under its own bounds; a
  // top-level form goes on with an empty one.
  if (TWinControl* parent = OwnerForm->Parent()) {
    TsBackgroundInfo info;
    info.Area = OwnerForm->BoundsRect();
    GetControlBackgroundInfo(info, parent, false);
    if (info.Kind == TsBackgroundKind::NotReady) {
      SkinData()->SetUpdating(true);
      return false;
    }
    behind = BackgroundInfoToCache(info);
  }
  const TRect shadow = GetShadowMargins();
  // The shadow margins stay outside the frame: with an image 400 wide and margins of 8 on both
  // sides, the content runs from 8 to 392.
  const TRect content{shadow.Left, shadow.Top, width - shadow.Right, height - shadow.Bottom};
  PaintFormFrame(behind, content, state, borderOnly);
  if (GripShown() && !(SkinData()->StateFlags & kStatePlainColor)) {
    SkinData()->BackgroundChanged = false;
    PaintSizeGrip(cache->Canvas()->Handle());
  }
  // What the following items lie over is the image painted so far.
  const TsBackgroundCache image = MakeBackgroundCache(cache, 0, 0);
  if (!borderOnly) PaintTitleArea(image, state);
  if (HasOwnMenuLine() && MenuLineVisible() && MenuLineHeight() > 0 && DrawNonClientArea() &&
      SkinData()->GetSkinManager()->SkinnedPopups())
    PaintMenuLine(image);
  // With a border window the text goes in before the MDI area and the extended border; without one
  // it follows them. When only the border is skinned, neither call runs.
  if (ExtBorderForm && !borderOnly) PaintTitleText(state);
  if (OwnerForm->FormStyle() == fsMDIForm && MDIHelper) PaintMdiArea(image);
  if (ExtBorderForm) PaintExtendedBorder(state);
  if (!ExtBorderForm) PaintTitleText(state);
  if (CaptionHeight(true) > 0 && DrawNonClientArea() && WorkBmp) {
    // The strip must be saved while it holds no buttons, because PaintCaptionButtons starts by
    // copying it back.
    SaveButtonArea(true);
    PaintCaptionButtons();
  }
  return true;
}

// Lays down the bottom layer in one of three ways: a flat colour with the skin's border around it,
// the whole skin item with its border, or the section's background alone for a form without a
// border.
void TsSkinProvider::PaintFormFrame(const TsBackgroundCache& behind, const TRect& content, int state,
                                    bool borderOnly) {
  TBitmap* cache = SkinData()->CacheBitmap.get();
  HDC dc = cache->Canvas()->Handle();
  if (SkinData()->StateFlags & kStatePlainColor) {
    TRect inner = content;
    if (ExtBorderForm) {
      FillRectSolid(dc, content, GetFormColor());
      // Only the content becomes opaque; the margins around it keep the alpha they have.
      SetRectAlpha(cache, content, 255, clNone);
      if (!borderOnly && SkinData()->BorderMask())
        PaintSkinBorder(dc, content, BorderWidthFull(true), SkinData(), state, inner);
    } else {
      // Only the rows behind the title and menu are filled: a caption of 26, a border of 4 and one
      // menu line of 20 give 26 + 4 + 20 + 1 = 51 rows.
      const int band =
          CaptionHeight(true) + BorderWidthFull(true) + GetMenuLineCount() * MenuLineHeight() + 1;
      FillRectSolid(dc, TRect{0, 0, cache->Width(), band}, GetFormColor());
      PaintSkinBorder(dc, content, BorderWidthFull(true), SkinData(), state, inner);
    }
  } else if (HasBorder() || (OwnerForm->Parent() && !borderOnly)) {
    PaintSkinDataItem(SkinData(), behind, true, cache, TPoint{}, content, state);
  } else {
    PaintSectionBackground(SkinData()->SectionIndex, SkinData()->SkinSection(), behind, clFuchsia, -1, -1,
                           SkinData()->GetSkinManager(), cache, TPoint{}, content, state);
  }
}

// Paints the part of an MDI frame that its aligned controls leave free. A skin without an MDIAREA
// section leaves the form's own background there.
void TsSkinProvider::PaintMdiArea(const TsBackgroundCache& behind) {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  const int section = manager->Model().GetSectionIndex("MDIAREA");
  if (section < 0) return;
  const TRect shadow = GetShadowMargins();
  const int lines = GetMenuLineCount();
  const bool menuLine = MenuLineVisible() && MenuLineHeight() > 0;
  TRect r;
  r.Left = SumAlignedSizes(OwnerForm, alLeft, false) + BorderWidthFull(true) + shadow.Left;
  // For example, a toolbar of 30, one menu line of 20, a frame of 4, a caption of 26, a shadow of
  // 8, no BorderWidth and the extra pixel under the menu put the top at 89.
  r.Top = SumAlignedSizes(OwnerForm, alTop, false) + (menuLine ? lines * MenuLineHeight() : 0) +
          StdFrameWidth(true) + CaptionHeight(true) + shadow.Top + OwnerForm->BorderWidth() +
          (menuLine ? 1 : 0);
  r.Right = ImageWidth() - BorderWidthFull(true) - SumAlignedSizes(OwnerForm, alRight, false) - shadow.Right;
  r.Bottom = SkinData()->CacheBitmap->Height() - BorderWidthFull(true) -
             SumAlignedSizes(OwnerForm, alBottom, false) - shadow.Bottom;
  // Aligned controls can take up all the room, which leaves nothing to paint.
  if (IsRectEmpty(r)) return;
  PaintSectionItemToDC(section, "MDIAREA", behind, manager, SkinData()->CacheBitmap->Canvas()->Handle(),
                       TPoint{r.Left, r.Top}, r, 0);
}

// Lets the form's own OnPaint draw into the image by lending the cache's device context to the
// form's canvas for the length of the call.
void TsSkinProvider::RunFormOnPaint() {
  if (!OwnerForm->OnPaint || (SkinData()->StateFlags & kStatePlainColor)) return;
  TCanvas* canvas = OwnerForm->Canvas();
  HDC dc = SkinData()->CacheBitmap->Canvas()->Handle();
  TCanvasLock lock(*canvas);
  const int saved = SaveDC(dc);
  // Moves the origin so that the handler can use client coordinates: with a client offset of (8,
  // 30), its point (0, 0) lands on (8, 30) in the image.
  SetWindowOrgEx(dc, -ClientOffsetX(), -ClientOffsetY(), nullptr);
  // Asked for only if it exists, so that no handle is made just to be put back.
  HDC own = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
  // Set up before the handle is swapped, so that the canvas gets its own handle back even if the
  // handler throws. RestoreDC also undoes the origin and whatever else the handler changed in the
  // context. The lock was taken earlier and is therefore released after this.
  ScopeGuard restore([&] {
    canvas->SetHandle(own);
    RestoreDC(dc, saved);
  });
  canvas->SetHandle(dc);
  OwnerForm->OnPaint(OwnerForm);
}

}  // namespace tk
