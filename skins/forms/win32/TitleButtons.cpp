// The user's title buttons.
#include "skins/forms/win32/TitleButtons.h"

#include "skins/forms/win32/SBAnimation.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Keeps the user's title buttons as collection items with published properties, and passes their
// mouse events on to the user's handlers. A button finds its provider through the collection that
// holds it, and asks it to repaint the frame when Visible changes. A glyph change goes through
// GlyphChanged, which frees the fade held in BtnData.
TK_IMPLEMENT_CLASS(TsTitleButton, TCollectionItem)
TK_PROPERTIES(TsTitleButton, TK_PROPERTY(Enabled, FEnabled, SetEnabled, TK_DEFAULT(true)),
              TK_PROPERTY(Glyph, Glyph, SetGlyph), TK_PROPERTY(Hint, FHint, SetHint),
              TK_PROPERTY(Name, FName, SetName),
              TK_PROPERTY(UseSkinData, FUseSkinData, SetUseSkinData, TK_DEFAULT(true)),
              TK_PROPERTY(Visible, FVisible, SetVisible, TK_DEFAULT(true)),
              TK_PROPERTY(OnMouseDown, OnMouseDown, OnMouseDown),
              TK_PROPERTY(OnMouseUp, OnMouseUp, OnMouseUp))

TsTitleButton::TsTitleButton(TCollection* collection)
    : TCollectionItem(collection), FGlyph(Create<TBitmap>()), FName("TsTitleButton") {
  // Hooked to the bitmap itself, so edits made through Glyph() are noticed as well as those made
  // by SetGlyph.
  FGlyph->OnChange = TNotifyEvent(this, &TsTitleButton::GlyphChanged);
}

TsTitleButton::~TsTitleButton() {
  FreeButtonAnimation(BtnData);
  // Unhooked before the members are destroyed, so the bitmap cannot call back into a button that
  // is going away.
  FGlyph->OnChange = nullptr;
}

// BtnData and HintWindow are not copied either: they belong to the button on screen. A source of
// another class, or null, goes to the base class.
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

void TsTitleButton::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TsTitleButton::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TsTitleButton::SetGlyph(TBitmap* value) { FGlyph->Assign(value); }

void TsTitleButton::GlyphChanged(TObject*) { FreeButtonAnimation(BtnData); }

void TsTitleButton::SetVisible(bool value) {
  // Setting the same value again costs no repaint.
  if (FVisible == value) return;
  FVisible = value;
  if (TsSkinProvider* provider = Provider()) provider->RepaintNonClient();
}

// Null when the button is in no TsTitleButtons collection, so callers must check the result.
TsSkinProvider* TsTitleButton::Provider() const {
  auto* buttons = dynamic_cast<TsTitleButtons*>(Collection());
  return buttons ? buttons->Owner : nullptr;
}

TK_IMPLEMENT_CLASS(TsTitleButtons, TCollection)

TsTitleButtons::TsTitleButtons(TsSkinProvider* owner)
    : TCollection(&TsTitleButton::ClassInfo), Owner(owner) {}

TPersistent* TsTitleButtons::GetOwner() { return Owner; }

}  // namespace tk
