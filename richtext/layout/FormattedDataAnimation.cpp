// The formatted document's part in animation: the absolute root's animator list and its say on whether
// pictures animate.
#include "richtext/layout/Animation.h"
#include "richtext/layout/FormattedData.h"

namespace tk {

TRPAnimatorList* TCustomRPFormattedData::GetAnimatorList() {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteRootData());
  return root && root != this ? root->GetAnimatorList() : nullptr;
}

void TCustomRPFormattedData::InsertAnimator(TRPAnimator*& animator) {
  if (TRPAnimatorList* list = GetAnimatorList()) list->Add(animator);
}

bool TCustomRPFormattedData::AllowAnimation() {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteRootData());
  return root && root != this && root->AllowAnimation();
}

void TCustomRPFormattedData::NotifyAnimatorsViewChanged() {
  auto* root = dynamic_cast<TCustomRPFormattedData*>(GetAbsoluteRootData());
  if (root && root != this) root->NotifyAnimatorsViewChanged();
}

}  // namespace tk
