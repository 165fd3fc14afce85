// The skinned dialog's window region, cut from its skin's border items.
#include "skins/core/SkinData.h"
#include "skins/core/win32/BorderHoleRects.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/DialogWnd.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/RegionWithHoles.h"

namespace tk {

namespace {

// Another component library owns the region when the dialog answers this query with its argument.
constexpr UINT kDialogRegionOwnerQuery = 0xBC4D;
constexpr WPARAM kDialogRegionOwnerAnswer = 0x41A2;
}  // namespace

void TskDialogWnd::BuildRegionParts() {
  RegionParts.clear();
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager) return;
  RECT wr{};
  GetWindowRect(HandledWnd, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  if (const TsMaskData* border = SkinData->BorderMask()) {
    AddBorderHoleRects(RegionParts, w, *border, /*bottom=*/false, 0);
    AddBorderHoleRects(RegionParts, w, *border, /*bottom=*/true, h - border->BorderBottom);
  }
  const TsSkinModel& model = manager->Model();
  if (!model.IsValidSectionIndex(TitleSkinIndex)) return;
  const int titleMask = model.GetMaskIndexInherited(TitleSkinIndex, TitleSkinSection, "BORDERSMASK");
  if (const TsMaskData* mask = model.MaskOrNil(titleMask))
    AddBorderHoleRects(RegionParts, w, *mask, /*bottom=*/false, 0);
}

void TskDialogWnd::ApplyRegion(bool Redraw) {
  if (FBorderKind == DialogBorderKind::dbkNone && !IsIconic(HandledWnd)) return;
  if (SendMessageW(HandledWnd, kDialogRegionOwnerQuery, kDialogRegionOwnerAnswer, 0) ==
      LRESULT(kDialogRegionOwnerAnswer))
    return;
  DialogRegionUpdating = true;
  HRGN region;
  if (BorderWindow) {
    // The border window draws the frame and the caption.
    RECT wr{};
    GetWindowRect(HandledWnd, &wr);
    const int f = GetFrameWidth(HandledWnd, BorderWindow.get(), false, SkinData->GetSkinManager());
    region = CreateRectRgn(f, f + CaptionHeight(false), wr.right - wr.left - f, wr.bottom - wr.top - f);
  } else {
    region = MakeRegion(0, 0);
  }
  SetWindowRgn(HandledWnd, region, Redraw);
}

HRGN TskDialogWnd::MakeRegion(int X, int Y) {
  RECT wr{};
  GetWindowRect(HandledWnd, &wr);
  return RegionWithHoles(X, Y, wr.right - wr.left, wr.bottom - wr.top, RegionParts);
}

}  // namespace tk
