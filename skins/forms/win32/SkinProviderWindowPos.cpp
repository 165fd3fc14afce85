// A skinned form's size and place: the maximized bounds with the skin's title, snapping to the work area,
// the bounds the border window asked back, and what a new size repaints.
#include <algorithm>
#include <cstdlib>

#include "skins/core/SkinData.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

namespace {

// Moves `pos` onto `edge` when an edge `size` pixels away from it lies within `buffer` of the edge.
void SnapEdge(int& pos, int edge, int buffer, int size) {
  // With an edge at 1920, a size of 800 and a buffer of 10, position 1115 puts the far side at
  // 1915, 5 away, and becomes 1120. The comparison is strict, so a buffer of 0 never snaps.
  if (std::abs(size + pos - edge) < buffer) pos = edge - size;
}

// Invalidates the `w` x `h` rectangle at the bottom-right corner of `area`; erased only over a plain
// background, which nothing else repaints.
void InvalidateCorner(HWND wnd, const TRect& area, int w, int h, bool erase) {
  const RECT r{area.Right - w, area.Bottom - h, area.Right, area.Bottom};
  InvalidateRect(wnd, &r, erase);
}

}  // namespace

void TsSkinProvider::UpdateExtTitle() {
  // The title counts as extended only when it exceeds the system's caption by more than 4 pixels:
  // with a caption of 23 a title of 30 does, one of 27 does not.
  ExtTitle = ExtBorderForm && FormZoomed() && SysCaptionHeight() + 4 < SkinTitleHeight(Manager());
}

bool TsSkinProvider::CacheSizeWrong() {
  const TBitmap* cache = SkinData()->CacheBitmap.get();
  // A missing cache counts as wrong too, so the first size leads to a full repaint.
  return !cache || cache->Width() != ImageWidth() || cache->Height() != ImageHeight();
}

// Fills in the maximized bounds for top-level skinned forms and then passes the message on in
// every case, so the form's own procedure sees these values and may change them.
void TsSkinProvider::HandleGetMinMaxInfo(TMessage& Message) {
  auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  if (info && DrawNonClientArea() && OwnerForm->BorderStyle() != bsNone &&
      OwnerForm->FormStyle() != fsMDIChild && !OwnerForm->Parent() && FormWnd()) {
    const TRect area = FormWorkArea(OwnerForm);
    const int a = GetFrameWidth(false);
    int b = 0;
    if (ExtBorderForm && (GetWindowLongPtrW(FormWnd(), GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
      UpdateExtTitle();
      b = TitleOverflow();
    }
    // The system's caption is shorter than the skin's title: the title's overflow stays on the screen.
    info->ptMaxPosition = POINT{-a, b - a};
    // The frame lies outside the work area on every side. With an area of 1920 x 1040 at the
    // origin, a = 8 and b = 7, the window starts at -8, -1 and measures 1936 x 1049; its bottom is
    // at 1048, just where it would be with b = 0.
    info->ptMaxSize = POINT{RectWidth(area) + 2 * a, RectHeight(area) + 2 * a - b};
    Message.Result = 0;
  }
  PassOn(Message);
}

void TsSkinProvider::WMWindowPosChanging(TMessage& Message) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
  HWND wnd = FormWnd();
  if (!pos || !wnd || RegionUpdating || ComponentState().Contains(csLoading)) {
    PassOn(Message);
    return;
  }
  // Snapping and the pending restore apply only to a real move of a form that isn't maximized; a
  // move to exactly 0, 0 is left out.
  if (!FormZoomed() && !(pos->flags & SWP_NOMOVE) && (pos->x != 0 || pos->y != 0)) {
    if (NoExtBorderWhenMaximized && OwnerForm->WindowState() == wsNormal && !ExtBorderForm &&
        ExtBordersWanted() && OwnerForm->Visible())
      UpdateExtBorder(true);
    if (ScreenSnap() && FormShowing()) SnapToWorkArea(*pos);
    if (HasFormState(RestoreTopPending | RestoreBoundsPending)) {
      // The corrected bounds are final: the message ends here, without the animation check or the
      // form's own procedure.
      TakeRestoreBounds(*pos);
      Message.Result = 0;
      return;
    }
  }
  if (MinimizeAnimated(Message)) return;
  TakeHideImage(*pos);
  PassOn(Message);
}

// Snaps the outline the user sees, which with a border window is larger than the form. h widens it
// at the sides and the bottom, v is negative and raises its top. With h = 6 and the area's left
// edge at 0, the form itself stops at x = 6.
void TsSkinProvider::SnapToWorkArea(WINDOWPOS& pos) {
  const TRect area = FormWorkArea(OwnerForm);
  TsSkinManager* manager = Manager();
  const int alignOffset = ExtBorderForm && manager ? manager->CommonSkinData().AlignOffset : 0;
  const int h = ExtBorderForm ? ExtraBorderWidth() + alignOffset : 0;
  const int v = ExtBorderForm ? -ExtraTitleHeight() - alignOffset : 0;
  const int buffer = SnapBuffer();
  SnapEdge(pos.x, area.Right, buffer, h + OwnerForm->Width());
  SnapEdge(pos.y, area.Bottom, buffer, h + OwnerForm->Height());
  // Left and top come last, so they win when a window about as large as the work area is near both
  // opposite edges.
  SnapEdge(pos.x, area.Left, buffer, -h);
  SnapEdge(pos.y, area.Top, buffer, v);
}

void TsSkinProvider::TakeRestoreBounds(WINDOWPOS& pos) {
  // SavedNormalBounds holds left, top, width and height in its four members.
  const int savedTop = SavedNormalBounds.Top, savedHeight = SavedNormalBounds.Bottom;
  if (HasFormState(RestoreTopPending)) {
    if (pos.y == OwnerForm->Top()) {
      pos.y = savedTop;
      // The height gives up what the top moves down, so the bottom edge stays. With the form at
      // 20, a saved top of 50 and a height of 600, the result is 50 and 570, both ending at 620.
      pos.cy -= savedTop - OwnerForm->Top();
    } else {
      pos.cy = savedTop + savedHeight;
    }
  }
  // Both flags go together, so the saved bounds act on one move only.
  FormStateFlags &= ~(RestoreTopPending | RestoreBoundsPending);
}

void TsSkinProvider::WMWindowPosChanged(TMessage& Message) {
  if (Manager() && DrawNonClientArea()) UpdateExtTitle();
  if (Manager() && DrawNonClientArea() && HideAnimated(Message)) return;
  PassOn(Message);
  // The border window follows after the form has handled its new position.
  if (ExtBorderForm) ExtBorderForm->UpdatePosition(false, 255);
}

// Marks what the new size made stale, lets the form lay itself out, and only then repaints.
// PrevClientRect has to keep the old size until the end, because both the invalidation and
// RepaintResized compare with it.
void TsSkinProvider::WMSize(TMessage& Message) {
  TsCommonData& data = *SkinData();
  if (data.IsUpdating) {
    // While updates are held nothing is painted; the marks leave the work to a later repaint.
    data.BackgroundChanged = true;
    RegionDirty = true;
    PassOn(Message);
    return;
  }
  const TRect client = Rect(0, 0, LOWORD(Message.LParam), HIWORD(Message.LParam));
  InvalidateGripAndCorners(client);
  TitleGlowActive.Clear();
  TitleGlowInactive.Clear();
  MenuLineCount = -1;
  if (HasFormState(BlendMoving)) StopBlendOnMoving();
  {
    // The form's own layout after the new size must not paint from a cache of the old one.
    const bool wasUpdating = data.IsUpdating;
    // A form placed inside another control is not held, nor is one whose client area the provider
    // doesn't draw.
    const bool hold = !OwnerForm->Parent() && DrawClientArea();
    if (hold) data.IsUpdating = true;
    ScopeGuard restore([&] {
      if (hold) data.IsUpdating = wasUpdating;
    });
    PassOn(Message);
  }
  // A running animation gets no repaint in between.
  if (!AnimationRunning()) {
    if (FormShowing())
      RepaintResized();
    else
      data.BackgroundChanged = true;
  }
  PrevClientRect = client;
}

void TsSkinProvider::InvalidateGripAndCorners(const TRect& client) {
  HWND wnd = FormWnd();
  TsSkinManager* manager = Manager();
  if (!wnd || !manager) return;
  const TsMaskArray& masks = manager->Model().Masks();
  auto maskAt = [&](Longint index) -> const TsMaskData* {
    return index >= 0 && index < Longint(masks.size()) ? &masks[size_t(index)] : nullptr;
  };
  const bool plain = PlainBackground();
  // Both can be true at once: from 400 x 300 to 500 x 200 the window grew in width and shrank in
  // height.
  const bool grew =
      RectWidth(client) > RectWidth(PrevClientRect) || RectHeight(client) > RectHeight(PrevClientRect);
  const bool shrank =
      RectWidth(client) < RectWidth(PrevClientRect) || RectHeight(client) < RectHeight(PrevClientRect);
  const bool noPrevious = IsRectEmpty(PrevClientRect);
  const TsMaskData* grip = GripShown() ? maskAt(manager->Model().ConstIndexes.GripImage) : nullptr;
  if (grip && grip->StateCount == 1) {
    const int w = MaskStateWidth(*grip), h = MaskStateHeight(*grip);
    // After growing, the old corner lies inside the client area and would still show the grip
    // there.
    if (grew && plain && !noPrevious) InvalidateCorner(wnd, PrevClientRect, w, h, plain);
    if (shrank) InvalidateCorner(wnd, client, w, h, plain);
  }
  const TsGeneralData* section = SkinData()->Section();
  if (!section || !(shrank || noPrevious)) return;
  for (Longint index : {section->ImgTopRight, section->ImgBottomRight})
    if (const TsMaskData* corner = maskAt(index))
      InvalidateCorner(wnd, PrevClientRect, MaskStateWidth(*corner), MaskStateHeight(*corner), plain);
}

void TsSkinProvider::RepaintResized() {
  TsCommonData& data = *SkinData();
  HWND wnd = FormWnd();
  const bool mdiParent = OwnerForm->FormStyle() == fsMDIForm, mdiChild = OwnerForm->FormStyle() == fsMDIChild;
  // With a cache that already fits there is nothing to rebuild; only MDI children, and MDI parents
  // with a background that isn't plain, get their frame repainted.
  if (!CacheSizeWrong() || (FormIconic() && CompositionOn)) {
    if ((mdiParent && !PlainBackground()) || mdiChild) SendToSelf(WM_NCPAINT, 0, 0);
    return;
  }
  RegionDirty = true;
  data.BackgroundChanged = true;
  const TBitmap* cache = data.CacheBitmap.get();
  // Taken before WM_NCPAINT is sent, while the cache still has the old size: it tells whether the
  // form became smaller than its image.
  const bool clientInvalid = cache && !PlainBackground() &&
                             (cache->Width() > OwnerForm->Width() || cache->Height() > OwnerForm->Height());
  if (!DrawNonClientArea()) {
    if (clientInvalid) InvalidateRect(wnd, nullptr, FALSE);
    return;
  }
  SendToSelf(WM_NCPAINT, 0, 0);
  if (data.IsUpdating) return;
  // A background that depends on height or width looks different everywhere after such a change,
  // so the controls on it must drop their own images as well.
  const bool byHeight =
      (data.BackgroundKind & kBackgroundByHeight) && RectHeight(PrevClientRect) != OwnerForm->ClientHeight();
  const bool byWidth =
      (data.BackgroundKind & kBackgroundByWidth) && RectWidth(PrevClientRect) != OwnerForm->ClientWidth();
  if (byHeight || byWidth) {
    TMessage invalidate{SkinCommandMessage, SkinCommandParam(CmdInvalidate, 1), 0, 0};
    BroadcastToControls(OwnerForm, invalidate);
  }
  // RDW_UPDATENOW has the form painted before the call returns, so the children are repainted over
  // a finished background.
  RedrawWindow(wnd, nullptr, nullptr, RDW_NOFRAME | RDW_UPDATENOW | RDW_NOERASE | RDW_INVALIDATE);
  RepaintChildrenAfterUpdate(OwnerForm);
}

}  // namespace tk
