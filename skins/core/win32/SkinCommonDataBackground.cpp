// A skinned control's background as others see it: its colour, the answer to a child's background
// question, what lies behind the control itself, and its cache copied around the children that paint
// themselves.
#include <algorithm>

#include "skins/core/PublishedProps.h"
#include "skins/core/SkinColors.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinBorder.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinConstants.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// A missing manager yields the button face colour, so callers may pass the result of
// GetSkinManager() unchecked.
TColor ManagerGlobalColor(TsSkinManager* manager) {
  return manager ? manager->Model().GetGlobalColor() : TColor(clBtnFace);
}

bool IsEmpty(const TBitmap* bmp) { return bmp->Width() == 0 || bmp->Height() == 0; }

// Where window `wnd` lies in its parent's client area.
TPoint PositionInParent(HWND wnd) {
  // GetWindowRect answers in screen coordinates, so the corner is converted to the parent's client
  // area. Without a parent it stays a screen position.
  RECT r;
  GetWindowRect(wnd, &r);
  POINT p{r.left, r.top};
  if (HWND parent = GetParent(wnd)) ScreenToClient(parent, &p);
  return TPoint{p.x, p.y};
}

void ExcludeRect(HDC dc, const TRect& r) { ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom); }

}  // namespace

// An owner that is unskinned, disabled or marked PaintUrgently answers true at once. Otherwise
// only a see-through section puts the question to the parent, and with no parent to answer, the 0
// passed along makes the result false.
bool TsCommonData::DependsOnParentBackground() {
  if (PaintUrgently || !IsSkinned() || !OwnerControl || !OwnerControl->Enabled()) return true;
  if (Section()->Transparency <= 0) return false;
  return AskParent(CmdHasNonUniformBg, 0) != 0;
}

TColor TsCommonData::GetBackgroundColor(int state, HWND wnd) {
  if (!IsSkinned() || FCustomColor) {
    if (TCustomForm* form = ProviderForm()) return form->Color();
    return OwnerControl ? OwnerControl->Color() : clBtnFace;
  }
  // Read only after the IsSkinned() test above, because the section index has to be resolved
  // before its state can be dereferenced.
  const TsGenState& values = *SectionState(state);
  auto parentColor = [&] {
    if (OwnerControl && OwnerControl->Parent()) return GetControlBgColor(OwnerControl->Parent());
    if (HWND parent = wnd ? GetParent(wnd) : nullptr) return GetWindowBgColor(parent);
    return TColor(clBtnFace);
  };
  if (values.Transparency == 100) return parentColor();
  // The percentage is passed as a fraction, 30 becoming 0.3; dividing by 100.0 rather than 100
  // keeps it from truncating to 0.
  if (values.Transparency != 0) return MixColors(values.Color, parentColor(), values.Transparency / 100.0);
  return values.Color;
}

void TsCommonData::FillBackgroundInfo(TsBackgroundInfo& info, int state, HWND wnd) {
  if (!IsSkinned() || FCustomColor) {
    info.Kind = TsBackgroundKind::Color;
    TCustomForm* form = ProviderForm();
    info.Color = form ? form->Color() : OwnerControl ? OwnerControl->Color() : clBtnFace;
    return;
  }
  const TsGenState& values = *SectionState(state);
  // Answers with the owner's rendered image, or NotReady while that image is missing or has no
  // size. When asked to paint, it reads the cache at the area shifted by the offsets: Area.Left 10
  // with OffsetX 5 copies from column 15.
  auto fromOwnCache = [&] {
    if (!CacheBitmap || IsEmpty(CacheBitmap.get())) {
      info.Kind = TsBackgroundKind::NotReady;
      return;
    }
    info.Kind = TsBackgroundKind::Bitmap;
    info.Bitmap = CacheBitmap.get();
    if (info.PaintNow && info.DC)
      BitBlt(info.DC, info.Area.Left, info.Area.Top, RectWidth(info.Area), RectHeight(info.Area),
             CacheBitmap->Canvas()->Handle(), info.Area.Left + info.OffsetX, info.Area.Top + info.OffsetY,
             SRCCOPY);
  };
  if (values.Transparency == 0) {
    // With neither gradient nor image the background is one colour, so the answer doesn't need a
    // rendered cache; the Bitmap handed along may be null.
    if (values.GradientPercent == 0 && values.ImagePercent < 1) {
      info.Kind = TsBackgroundKind::Color;
      info.Bitmap = CacheBitmap.get();
      // No window is needed here: at transparency 0 the parent's colour is never looked up.
      info.Color = GetBackgroundColor(state, nullptr);
      if (info.PaintNow && info.DC) FillRectSolid(info.DC, info.Area, info.Color);
      return;
    }
    info.Color = ManagerGlobalColor(GetSkinManager());
    return fromOwnCache();
  }
  if (values.Transparency == 100) {
    // A fully transparent owner answers from its own cache only while that cache is current and
    // the owner isn't plain; otherwise the question passes on to whatever lies behind.
    if ((StateFlags & kStatePlainColor) || !CacheBitmap || BackgroundChanged)
      return FillParentBackgroundInfo(info, wnd);
    return fromOwnCache();
  }
  // A partly transparent look exists only as pixels blended into the cache, so no section colour
  // can stand in for it. Asking also has a side effect: an unsized cache marks the owner as
  // updating.
  if (!CacheBitmap) {
    info.Kind = TsBackgroundKind::Color;
    info.Color = clFuchsia;
  } else if (IsEmpty(CacheBitmap.get())) {
    IsUpdating = true;
    info.Kind = TsBackgroundKind::NotReady;
  } else {
    fromOwnCache();
  }
}

void TsCommonData::FillParentBackgroundInfo(TsBackgroundInfo& info, HWND wnd) {
  // Only a bitmap answer needs moving, since a colour is the same everywhere. Positions add up
  // through nested see-through parents: a control at 8 in a panel at 20 ends with an offset of 28
  // into the form's image.
  auto shifted = [&](bool answered, TPoint position) {
    if (answered && info.Kind == TsBackgroundKind::Bitmap) {
      info.OffsetX += position.X;
      info.OffsetY += position.Y;
    }
  };
  TCustomForm* form = ProviderForm();
  // For a form provider the form takes the owner's place, both for finding the parent and for the
  // position added.
  TControl* asker = form ? form : OwnerControl;
  if (asker && asker->Parent()) {
    shifted(GetControlBackgroundInfo(info, asker->Parent(), info.PaintNow),
            TPoint{asker->Left(), asker->Top()});
  } else if (HWND parent = wnd ? GetParent(wnd) : nullptr) {
    shifted(GetWndBackgroundInfo(info, parent, info.PaintNow), PositionInParent(wnd));
  } else {
    info.Kind = TsBackgroundKind::Color;
    info.Color = DefaultManagerGlobalColor();
  }
}

void TsCommonData::GetParentBackgroundCache(TsBackgroundCache& cache) {
  if (IsSkinned() && OwnerControl) {
    TsBackgroundInfo info;
    bool asked = false;
    if (TWinControl* parent = OwnerControl->Parent()) {
      GetControlBackgroundInfo(info, parent, false);
      // An owner without a parent control may still sit in a native window, which is then asked by
      // handle. The handle is read only once it has been allocated.
      asked = true;
    } else if (TWinControl* windowed = OwnerWindowed(); windowed && windowed->HandleAllocated()) {
      if (HWND parentWnd = GetParent(windowed->Handle())) {
        GetWndBackgroundInfo(info, parentWnd, false);
        asked = true;
      }
    }
    if (asked) {
      if (info.Kind == TsBackgroundKind::NotReady) {
        cache = TsBackgroundCache{};
        cache.Color = clFuchsia;
      } else {
        cache = BackgroundInfoToCache(info);
      }
      return;
    }
  }
  // Reached when the owner is unskinned, isn't a control or has no parent to ask; its own colour
  // in state 0 then stands for what lies behind.
  cache = TsBackgroundCache{};
  cache.Color = GetBackgroundColor(0, nullptr);
}

void TsCommonData::GetWndParentBackgroundCache(HWND wnd, TsBackgroundCache& cache) {
  HWND parent = wnd ? GetParent(wnd) : nullptr;
  if (!parent) {
    cache = EmptyBackgroundCache;
    return;
  }
  TsBackgroundInfo info;
  GetWndBackgroundInfo(info, parent, false);
  cache = BackgroundInfoToCache(info);
}

void TsCommonData::CopyCacheExcludingChildren(TControl* control, const TRect& srcPos, int offsetY,
                                              int offsetX, bool fillCorners, HDC dc, const TRect& dstRect) {
  if (!CacheBitmap) return;
  // Runs before the copy, so that corners changed in the cache reach `dc` as well.
  if (fillCorners) PaintCornersFromParent(this, 0, kAllCorners);
  // The clipping below belongs to the caller's DC, so its state is saved first and restored on
  // return, after the final copy.
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, dstRect.Left, dstRect.Top, dstRect.Right, dstRect.Bottom);
  if (auto* parent = dynamic_cast<TWinControl*>(control)) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* child = parent->Controls(i);
      if (!child->Visible()) continue;
      const TRect placed =
          Bounds(child->Left() + offsetX, child->Top() + offsetY, child->Width(), child->Height());
      TRect overlap;
      if (!IntersectRect(overlap, placed, dstRect)) continue;
      // Graphic children, opaque windowed ones and any child being designed are cut out of the
      // copy. A windowed child that isn't opaque stays in, so the cache shows beneath it.
      auto* windowed = dynamic_cast<TWinControl*>(child);
      if (!windowed || windowed->ControlStyle().Contains(csOpaque) ||
          child->ComponentState().Contains(csDesigning))
        ExcludeRect(dc, placed);
    }
  }
  // Only the top-left of `srcPos` counts; the size comes from `dstRect`. The excluded rectangles
  // are skipped because BitBlt respects the clip region.
  BitBlt(dc, dstRect.Left, dstRect.Top, RectWidth(dstRect), RectHeight(dstRect),
         CacheBitmap->Canvas()->Handle(), srcPos.Left, srcPos.Top, SRCCOPY);
}

void TsCommonData::CopyCacheExcludingChildWindows(HWND wnd, const TRect& srcPos, int offsetY, int offsetX,
                                                  bool fillCorners, HDC dc, const TRect& dstRect) {
  if (!CacheBitmap) return;
  if (fillCorners) PaintCornersFromParent(this, 0, kAllCorners);
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, dstRect.Left, dstRect.Top, dstRect.Right, dstRect.Bottom);
  RECT origin;
  GetWindowRect(wnd, &origin);
  // A group box paints only its caption band and its border; its inside shows this control's cache.
  const TsSkinModel* groupModel = DefaultManager ? &DefaultManager->Model() : nullptr;
  const int groupMask = groupModel ? groupModel->GetMaskIndexInherited(
                                         groupModel->GetSectionIndex("GROUPBOX"), "GROUPBOX", "BORDERSMASK")
                                   : -1;
  // Visits direct children only, not their descendants.
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRect(child, &r);
    // Positions are measured from the outer corner of `wnd`, not its client area: with `wnd` at
    // 100, a child at 120 and offsetX 2, the child is placed at 22.
    const TRect placed{r.left - origin.left + offsetX, r.top - origin.top + offsetY,
                       r.right - origin.left + offsetX, r.bottom - origin.top + offsetY};
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // The low four bits of a button's style hold its type, so they are compared as a whole rather
    // than tested as flags. Without a default manager no child counts as a group box, and each
    // visible one is left out entirely.
    const bool groupBox = groupModel && lstrcmpiW(className, L"BUTTON") == 0 &&
                          (style & 0xF) == BS_GROUPBOX &&
                          !(GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    if (!groupBox) {
      ExcludeRect(dc, placed);
      continue;
    }
    const int caption = int(SendSkinCommand(child, CmdGetCaptionHeight, 0));
    const int left = int(groupModel->GetMaskWidthLeft(groupMask));
    const int right = int(groupModel->GetMaskWidthRight(groupMask));
    const int bottom = int(groupModel->GetMaskWidthBottom(groupMask));
    // Four bands cut out the frame and leave the inside to the copy. For a 200 by 100 box at the
    // origin with caption 16 and borders of 3, the area from (3,16) to (197,97) still receives the
    // cache. Overlaps at the bottom corners do no harm, as excluding twice changes nothing.
    ExcludeRect(dc, TRect{placed.Left, placed.Top, placed.Right, placed.Top + caption});
    ExcludeRect(dc, TRect{placed.Left, placed.Top + caption, placed.Left + left, placed.Bottom});
    ExcludeRect(dc, TRect{placed.Right - right, placed.Top + caption, placed.Right, placed.Bottom});
    ExcludeRect(dc, TRect{placed.Left, placed.Bottom - bottom, placed.Right, placed.Bottom});
  }
  BitBlt(dc, dstRect.Left, dstRect.Top, RectWidth(dstRect), RectHeight(dstRect),
         CacheBitmap->Canvas()->Handle(), srcPos.Left, srcPos.Top, SRCCOPY);
}

int FindFontSection(TControl* control, int defaultSection, TsSkinManager* manager, int state) {
  if (!manager) manager = DefaultManager;
  if (!control || !manager) return defaultSection;
  const TsSkinModel& model = manager->Model();
  for (TWinControl* parent = control->Parent(); parent; parent = parent->Parent()) {
    int index = -1;
    // A parent's SkinData is read directly when it has one; otherwise its window is asked by
    // message. The index stays -1 if neither answers, which ends the walk with the default
    // section.
    if (auto* data = dynamic_cast<TsCommonData*>(GetObjectPropByName(parent, "SkinData"))) {
      index = data->SectionIndex;
    } else if (parent->HandleAllocated()) {
      TskSectionInfo info;
      if (SendSkinCommand(parent->Handle(), CmdGetSkinIndex, LPARAM(&info)) == 1) index = info.SectionIndex;
    }
    if (!model.IsValidSectionIndex(index)) return defaultSection;
    const TsGeneralData& section = model.GeneralData()[size_t(index)];
    const TsGenState& values = section.Props[state > 0 && section.States > 1 ? 1 : 0];
    // Exactly 50 still counts as opaque enough to decide; 51 moves on to the next parent.
    if (values.Transparency > 50) continue;
    return section.GiveOwnFont ? index : defaultSection;
  }
  return defaultSection;
}

}  // namespace tk
