// The virtual-tree handler's header columns, painted from the skin when the tree asks through its
// header-draw events.
#include "skins/controls/win32/ControlProps.h"
#include "skins/controls/win32/VirtualTreeWnd.h"
#include "skins/core/PublishedProps.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Font.h"

namespace tk {

namespace {

// Paints one header column at a time when the tree raises its header-draw events. The query
// handler names the elements the skin draws, and the paint handler then builds the column in a
// bitmap of its own and copies it to the tree's canvas in one step. A call with the background bit
// draws the face; a call without it starts from the pixels already on the target and lets
// PaintVTColumn add caption, sort glyph and text. Coordinates inside the bitmap are therefore
// relative to the column's rectangle.
constexpr UINT kWrappedCaption = DT_END_ELLIPSIS | DT_WORDBREAK | DT_VCENTER;
constexpr UINT kSingleLineCaption = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;

WideString ColumnText(TObject* column) {
  const TPropInfo* prop = column ? GetPropInfo(column, "Text") : nullptr;
  // No column, or one without a Text property, gives an empty caption.
  return prop ? GetWideStrProp(column, prop) : WideString();
}

}  // namespace

void TskVirtualTreeViewWnd::QueryVTHeaderElements(TObject*, TskVTHeaderPaintInfo&, Cardinal& Elements) {
  // Replaces whatever the tree passed in. The value 27 is 1 + 2 + 8 + 16, the four element bits
  // declared beside it.
  Elements = kVTHeaderElementsDrawn;
}

void TskVirtualTreeViewWnd::PaintVTHeader(TObject*, TskVTHeaderPaintInfo& PaintInfo, Cardinal Elements) {
  if (InScrollNotify || Detached || !SkinData->IsSkinned() || !PaintInfo.TargetCanvas) return;
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TRect& r = PaintInfo.PaintRectangle;
  if (!manager || IsRectEmpty(r)) return;
  const HDC target = PaintInfo.TargetCanvas->Handle();
  const TsSkinModel& model = manager->Model();
  // The area without a column gets a flat fill in the section's normal colour, or nothing when the
  // section is not valid.
  if (!PaintInfo.Column) {
    if (model.IsValidSectionIndex(SkinData->SectionIndex))
      FillRectSolid(target, r, model.GeneralData()[size_t(SkinData->SectionIndex)].Props[0].Color);
    return;
  }
  // Pressed wins over hovered: a column with both flags set gets state 2.
  const int state = PaintInfo.IsDownIndex ? 2 : PaintInfo.IsHoverIndex ? 1 : 0;
  const int w = RectWidth(r), h = RectHeight(r);
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  // The target's pixels stand behind the column: the tree's own background, or what it painted so far.
  const int section = PaintNamedSectionItem(Elements & kVTHeaderBackground ? bmp.get() : nullptr, "COLHEADER",
                                            "BUTTON", target, SkinData->OwnerControl, r, manager, state);
  // Without the background bit the call above got no bitmap and served just to find the section
  // for the text colours. Elements of 0x1 thus paints the face, while 0x2 copies the target and
  // writes the text over it.
  if (!(Elements & kVTHeaderBackground)) {
    BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, target, r.Left, r.Top, SRCCOPY);
    PaintVTColumn(bmp.get(), PaintInfo, Elements, section, state);
  }
  BitBlt(target, r.Left, r.Top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TskVirtualTreeViewWnd::PaintVTColumn(TBitmap* bmp, TskVTHeaderPaintInfo& PaintInfo, Cardinal Elements,
                                          int Section, int State) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  TControl* tree = SkinData->OwnerControl;
  TCanvas* canvas = bmp->Canvas();
  if (auto* font = dynamic_cast<TFont*>(GetObjectPropByName(GetObjectPropByName(tree, "Header"), "Font"))) {
    canvas->Font()->Assign(font);
    SelectObject(canvas->Handle(), canvas->Font()->Handle());
  }
  // Keeps the face copied into the bitmap visible between the letters.
  SetBkMode(canvas->Handle(), TRANSPARENT);
  const WideString text = ColumnText(PaintInfo.Column);
  const TRect whole = Rect(0, 0, bmp->Width(), bmp->Height());
  // A pressed column, state 2, takes the hot text colours too.
  const bool hot = State != 0;
  // The text branch at the end writes the same string, so the caption is written here just when
  // that branch will not run: 0x10 draws here, 0x12 draws once below.
  if ((Elements & kVTHeaderCaption) && !(Elements & kVTHeaderText))
    WriteSectionText(canvas, text, true, whole, kSingleLineCaption, Section, hot, manager);
  if ((Elements & kVTHeaderSortGlyph) && PaintInfo.ShowSortGlyph) {
    const bool down = GetOrdPropAtPath(tree, "Header.SortDirection") > 0;
    const TsMaskData* glyph = manager->Model().MaskOrNil(
        manager->Model().GetMaskIndex(down ? "SCROLLBTNBOTTOM" : "SCROLLBTNTOP", "GLYPHMASK"));
    if (glyph) {
      // The glyph position arrives in the target's coordinates: with Left 100 and X 180 it lands
      // at 80 in the bitmap. Its Y is not used; a 10 pixel glyph in a 24 pixel column is centred
      // at 7.
      const TPoint at = Point(PaintInfo.SortGlyphPos.X - PaintInfo.PaintRectangle.Left,
                              (bmp->Height() - MaskStateHeight(*glyph)) / 2);
      DrawMaskGlyph(bmp, at, State, TsBackgroundCache{}, *glyph, 1);
    }
  }
  if (!(Elements & kVTHeaderText)) return;
  std::string_view name;
  TObject* options = PropOwnerAtPath(PaintInfo.Column, "Options", name);
  // A column without options falls back to a single line.
  const bool wrap = options && SetPropHasElement(options, name, "coWrapCaption");
  WriteSectionText(canvas, text, true, whole, wrap ? kWrappedCaption : kSingleLineCaption, Section, hot,
                   manager);
}

}  // namespace tk
