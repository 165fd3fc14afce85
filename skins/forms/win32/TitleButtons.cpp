// The user's title buttons.
#include "skins/forms/win32/TitleButtons.h"

#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

TK_IMPLEMENT_CLASS(TsTitleButton, TCollectionItem)
TK_PROPERTIES(TsTitleButton, TK_PROPERTY(Enabled, FEnabled, SetEnabled, TK_DEFAULT(true)),
              TK_PROPERTY(Glyph, Glyph, SetGlyph), TK_PROPERTY(Hint, FHint, SetHint),
              TK_PROPERTY(Name, FName, SetName),
              TK_PROPERTY(UseSkinData, FUseSkinData, SetUseSkinData, TK_DEFAULT(true)),
              TK_PROPERTY(Visible, FVisible, SetVisible, TK_DEFAULT(true)),
              TK_PROPERTY(OnMouseDown, OnMouseDown, OnMouseDown),
              TK_PROPERTY(OnMouseUp, OnMouseUp, OnMouseUp))

TsTitleButton::TsTitleButton(TCollection* collection)
    : TCollectionItem(collection), FGlyph(Create<TBitmap>()), FName("TsTitleButton") {}

TsTitleButton::~TsTitleButton() { delete HintWnd; }

void TsTitleButton::Assign(TPersistent* source) {
  if (auto* button = dynamic_cast<TsTitleButton*>(source)) {
    // Visible stays: a copied button shows where this one did.
    FEnabled = button->FEnabled;
    FGlyph->Assign(button->FGlyph.get());
    FHint = button->FHint;
    FName = button->FName;
    FUseSkinData = button->FUseSkinData;
    OnMouseDown = button->OnMouseDown;
    OnMouseUp = button->OnMouseUp;
    return;
  }
  TCollectionItem::Assign(source);
}

void TsTitleButton::SetGlyph(TBitmap* value) { FGlyph->Assign(value); }

TK_IMPLEMENT_CLASS(TsTitleButtons, TCollection)

TsTitleButtons::TsTitleButtons(TsSkinProvider* owner)
    : TCollection(&TsTitleButton::ClassInfo), Owner(owner) {}

TPersistent* TsTitleButtons::GetOwner() { return Owner; }

}  // namespace tk
