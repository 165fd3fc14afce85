// The provider's menu line in its window image, and the copy of its background that the skinned menus
// paint single items over.
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {

int TsSkinProvider::MenuLineSectionIndex() const {
  const TsSkinModel& model = SkinData()->GetSkinManager()->Model();
  const int own = MenuLineSkin().empty() ? -1 : model.GetSectionIndex(MenuLineSkin());
  return own >= 0 ? own : model.GetSectionIndex("MENULINE");
}

void TsSkinProvider::PaintMenuLine(const TsBackgroundCache& behind) {
  TsSkinManager* manager = SkinData()->GetSkinManager();
  TBitmap* cache = SkinData()->CacheBitmap.get();
  const TRect shadow = GetShadowMargins();
  const int lines = GetMenuLineCount();
  const int top = StdFrameWidth(true) + CaptionHeight(true) + shadow.Top;
  const TRect line{shadow.Left, top, cache->Width() - shadow.Right, top + lines * MenuLineHeight() + 1};
  const int section = MenuLineSectionIndex();
  if (manager->Model().IsValidSectionIndex(section))
    PaintSectionItem(section, manager->Model().GeneralData()[size_t(section)].SectionName, behind, -1, -1,
                     manager, cache, TPoint{}, line, FormStateIndex(section));
  MenuLineCache->SetPixelFormat(pf32bit);
  MenuLineCache->SetSize(RectWidth(line), RectHeight(line));
  BitBlt(MenuLineCache->Canvas()->Handle(), 0, 0, RectWidth(line), RectHeight(line),
         cache->Canvas()->Handle(), ClientOffsetX() - OwnerForm->BorderWidth(),
         ClientOffsetY() - lines * MenuLineHeight() - OwnerForm->BorderWidth() - 1, SRCCOPY);
  // The items themselves, the frame's child icon and a maximised child's merged items are drawn by the
  // skinned menus, which paint over this background.
}

}  // namespace tk
