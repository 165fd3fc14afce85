// A second text after the form's caption.
#include "skins/forms/win32/AddedTitle.h"

#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/graphics/Font.h"

namespace tk {

TK_IMPLEMENT_CLASS(TskAddedTitle, TPersistent)
TK_PROPERTIES(TskAddedTitle,
              TK_PROPERTY(ShowMainCaption, FShowMainCaption, SetShowMainCaption, TK_DEFAULT(true)),
              TK_PROPERTY(Text, FText, SetText), TK_READONLY_PROPERTY(Font, Font))

TskAddedTitle::TskAddedTitle(TsSkinProvider* owner) : Owner(owner), FFont(Create<TFont>()) {
  FFont->SetColor(clNone);
}

TskAddedTitle::~TskAddedTitle() = default;

void TskAddedTitle::Assign(TPersistent* source) {
  if (auto* title = dynamic_cast<TskAddedTitle*>(source)) {
    FShowMainCaption = title->FShowMainCaption;
    FText = title->FText;
    FFont->Assign(title->FFont.get());
    return;
  }
  TPersistent::Assign(source);
}

TPersistent* TskAddedTitle::GetOwner() { return Owner; }

void TskAddedTitle::SetFont(TFont* value) {
  FFont->Assign(value);
  RepaintOwner();
}

void TskAddedTitle::SetText(const WideString& value) {
  if (FText == value) return;
  FText = value;
  RepaintOwner();
}

void TskAddedTitle::SetShowMainCaption(bool value) {
  if (FShowMainCaption == value) return;
  FShowMainCaption = value;
  RepaintOwner();
}

void TskAddedTitle::RepaintOwner() {
  if (Owner && !Owner->ComponentState().Contains(csLoading)) Owner->RepaintNonClient();
}

}  // namespace tk
