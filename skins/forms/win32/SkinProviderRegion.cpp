// The provider's window region: the form cut to the skin's outline, the fuchsia corners of its frame
// and title masks taken out, or to its work area while maximized.
#include "skins/core/win32/BorderHoleRects.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/RegionWithHoles.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/MessageGate.h"

namespace tk {

namespace {

// `wnd`'s region is `region` already.
bool HasRegion(HWND wnd, HRGN region) {
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  const bool same = GetWindowRgn(wnd, current) != ERROR && EqualRgn(current, region);
  DeleteObject(current);
  return same;
}

}  // namespace

int TsSkinProvider::TitleSectionIndex() {
  TsSkinManager* manager = Manager();
  if (!manager) return -1;
  if (manager->Model().IsValidSectionIndex(TitleSkinIdx)) return TitleSkinIdx;
  return manager->Model().GetSectionIndex(TitleSkin().empty() ? AnsiString("FORMTITLE") : TitleSkin());
}

TSize TsSkinProvider::RegionSize() {
  RECT r{};
  GetWindowRect(FormWnd(), &r);
  return Size(r.right - r.left + ImageWidth() - OwnerForm->Width(), r.bottom - r.top);
}

void TsSkinProvider::BuildRegionRects() {
  RegionRects.assign(1, TRect{});
  TsSkinManager* manager = Manager();
  if (!manager) return;
  const TSize size = RegionSize();
  if (const TsMaskData* border = SkinData()->BorderMask()) {
    AddBorderHoleRects(RegionRects, size.cx, *border, /*bottom=*/false, 0);
    AddBorderHoleRects(RegionRects, size.cx, *border, /*bottom=*/true, size.cy - border->BorderBottom);
  }
  const int title = TitleSectionIndex();
  if (title < 0) return;
  const TsMaskData* titleMask = manager->Model().MaskOrNil(
      manager->Model().GetMaskIndex(manager->Model().Section(title).SectionName, "BORDERSMASK"));
  if (titleMask) AddBorderHoleRects(RegionRects, size.cx, *titleMask, /*bottom=*/false, 0);
}

HRGN TsSkinProvider::MakeCornerRegion(int x, int y) {
  const TSize size = RegionSize();
  return RegionWithHoles(x, y, size.cx, size.cy, RegionRects);
}

bool TsSkinProvider::RegionOwnedElsewhere() {
  return !FirstPaintDone && SendPrivateMessage(FormWnd(), kRegionOwnerQuery, kRegionOwnerAnswer, 0) ==
                                LRESULT(kRegionOwnerAnswer);
}

HRGN TsSkinProvider::MakeFormRegion() {
  RECT r{};
  GetWindowRect(FormWnd(), &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (ExtBorderForm) {
    // The border window draws the frame and the title.
    const int f = GetFrameWidth(false);
    return CreateRectRgn(f, f + SysCaptionHeight(), width - f, height - f);
  }
  TSizeConstraints* limits = OwnerForm->Constraints();
  const bool unconstrained = limits->MaxWidth() == 0 && limits->MaxHeight() == 0;
  if (FormZoomed() && unconstrained && OwnerForm->FormStyle() != fsMDIChild) {
    // Only the work area shows: the frame Windows puts beyond it is cut off.
    const int fx = GetFrameWidth(false), fy = StdFrameWidth(false);
    return CreateRectRgn(fx, fy, width - fx, height - fy);
  }
  // The holes follow the skin's masks at the window's present width.
  BuildRegionRects();
  return MakeCornerRegion(0, 0);
}

void TsSkinProvider::UpdateFormRegion(bool redraw) {
  HWND wnd = FormWnd();
  if (!DrawNonClientArea() || !wnd || MenuTracking) return;
  if (!HasBorder() && !FormIconic() && !HasThickFrame()) return;
  if (RegionOwnedElsewhere()) return;
  if (OwnerForm->Parent() && OwnerForm->DragKind() == dkDock) {
    SetWindowRgn(wnd, nullptr, FALSE);
    return;
  }
  RegionUpdating = true;
  HRGN region = MakeFormRegion();
  RegionDirty = false;
  // Every full paint of the image asks for the region again; setting an equal one would only move the
  // window's frame through another position change and repaint.
  if (HasRegion(wnd, region))
    DeleteObject(region);
  else
    SetWindowRgn(wnd, region, redraw);  // the window owns the region from here on
  RegionUpdating = false;
}

}  // namespace tk
