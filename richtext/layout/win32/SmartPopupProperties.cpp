// Smart popup button settings.
#include "richtext/layout/win32/SmartPopupProperties.h"

#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/ImageList.h"

namespace tk {

// Holds the settings of a popup button and passes changes on to that button while one is set. The
// image and colour setters store the value and then ask for a repaint through InvalidateButton,
// SetHint hands the text to the button itself, and Assign writes the fields directly. The
// TK_DEFAULT values here equal the field initialisers in the header, and the two have to be
// changed together.
TK_IMPLEMENT_CLASS(TRPSmartPopupProperties, TPersistent)
TK_PROPERTIES(TRPSmartPopupProperties, TK_PROPERTY(ImageIndex, ImageIndex, SetImageIndex, TK_DEFAULT(0)),
              TK_PROPERTY(ImageList, ImageList, SetImageList),
              TK_PROPERTY(Color, Color, SetColor, TK_DEFAULT(clWindow), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(HoverColor, HoverColor, SetHoverColor, TK_DEFAULT(clInfoBk),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(LineColor, LineColor, SetLineColor, TK_DEFAULT(clHighlight),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(HoverLineColor, HoverLineColor, SetHoverLineColor, TK_DEFAULT(clInfoText),
                          TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Menu, Menu, SetMenu), TK_PROPERTY(Hint, Hint, SetHint, TK_STORED(IsHintStored)),
              TK_PROPERTY(ShortCut, ShortCut, SetShortCut, TK_DEFAULT(24616)),
              TK_PROPERTY(ButtonType, ButtonType, SetButtonType, TK_DEFAULT(rpsptDropDown)))

void TRPSmartPopupProperties::Assign(TPersistent* source) {
  // A source of another class is left to the base method, and none of the fields below is touched.
  if (!Is<TRPSmartPopupProperties>(source)) return TPersistent::Assign(source);
  const auto* other = static_cast<TRPSmartPopupProperties*>(source);
  // Image list and menu are copied as pointers, so both objects then refer to the same components.
  // FButton and FOwner are left out because they tie an object to its own control.
  FImageList = other->FImageList;
  FImageIndex = other->FImageIndex;
  FColor = other->FColor;
  FHoverColor = other->FHoverColor;
  FLineColor = other->FLineColor;
  FHoverLineColor = other->FHoverLineColor;
  FShortCut = other->FShortCut;
  FButtonType = other->FButtonType;
  FHint = other->FHint;
  FMenu = other->FMenu;
}

void TRPSmartPopupProperties::InvalidateButton() {
  if (FButton) FButton->Invalidate();
}

void TRPSmartPopupProperties::SetImageIndex(int value) {
  // The index is stored without a look at the image list, so index and list can be set in either
  // order.
  FImageIndex = value;
  InvalidateButton();
}

void TRPSmartPopupProperties::SetImageList(TCustomImageList* value) {
  FImageList = value;
  InvalidateButton();
}

void TRPSmartPopupProperties::SetColor(TColor value) {
  FColor = value;
  InvalidateButton();
}

void TRPSmartPopupProperties::SetHoverColor(TColor value) {
  FHoverColor = value;
  InvalidateButton();
}

void TRPSmartPopupProperties::SetLineColor(TColor value) {
  FLineColor = value;
  InvalidateButton();
}

void TRPSmartPopupProperties::SetHoverLineColor(TColor value) {
  FHoverLineColor = value;
  InvalidateButton();
}

void TRPSmartPopupProperties::SetHint(const AnsiString& value) {
  FHint = value;
  if (FButton) FButton->SetHint(value);
}

}  // namespace tk
