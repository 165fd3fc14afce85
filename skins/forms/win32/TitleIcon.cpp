// The picture in place of the form's icon.
#include "skins/forms/win32/TitleIcon.h"

#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Keeps a bitmap of its own, a size and a visibility flag, and publishes them as properties. Of
// the setters here, only the one for visibility asks the owning provider to repaint.
TK_IMPLEMENT_CLASS(TsTitleIcon, TPersistent)
TK_PROPERTIES(TsTitleIcon, TK_PROPERTY(Glyph, Glyph, SetGlyph),
              TK_PROPERTY(Height, FHeight, SetHeight, TK_DEFAULT(0)),
              TK_PROPERTY(Width, FWidth, SetWidth, TK_DEFAULT(0)),
              TK_PROPERTY(Visible, FVisible, SetVisible, TK_DEFAULT(true)))

TsTitleIcon::TsTitleIcon(TsSkinProvider* owner) : Owner(owner), FGlyph(Create<TBitmap>()) {}

TsTitleIcon::~TsTitleIcon() = default;

// Writes the fields directly, past SetVisible, so copying from another icon requests no repaint;
// any other source goes to the base class.
void TsTitleIcon::Assign(TPersistent* source) {
  if (auto* icon = dynamic_cast<TsTitleIcon*>(source)) {
    FGlyph->Assign(icon->FGlyph.get());
    FHeight = icon->FHeight;
    FWidth = icon->FWidth;
    FVisible = icon->FVisible;
    return;
  }
  TPersistent::Assign(source);
}

TPersistent* TsTitleIcon::GetOwner() { return Owner; }

// Assigns into the bitmap made by the constructor; the caller's pointer is not kept.
void TsTitleIcon::SetGlyph(TBitmap* value) { FGlyph->Assign(value); }

void TsTitleIcon::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  // No repaint while the owner is loading or being designed.
  if (Owner && !Owner->ComponentState().Contains(csLoading) && !Owner->ComponentState().Contains(csDesigning))
    Owner->RepaintNonClient();
}

}  // namespace tk
