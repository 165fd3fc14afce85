// A manager's effect switches (its Effects): glowing title buttons and controls, and the blurred glass
// behind extended borders.
#pragma once

#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TsSkinManager;

class TskSkinEffects : public TPersistent {
  TK_CLASS(TskSkinEffects)
  TK_PUBLISHED_PROPERTIES

  void Assign(TPersistent* source) override;

  // The stored switch, where glowing can be shown: with layered windows (or while the manager is
  // designed) and not in a 32-bit process on 64-bit Windows without composition.
  bool AllowGlowing() const;
  void SetAllowGlowing(bool value) { FAllowGlowing = value; }
  bool AllowAeroBluring = true;

  TsSkinManager* Manager = nullptr;  // borrowed: set by the manager

 private:
  bool FAllowGlowing = true;
};

}  // namespace tk
