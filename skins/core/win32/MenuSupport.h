// TskMenuSupport: a manager's options for the skinned menus (its MenuSupport): the section of the icon
// column, the extra line at the left of popups, and the opacity of popup-menu windows.
//   manager->MenuSupport()->SetAlphaBlend(220);   // popups show what lies behind them a little
#pragma once

#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TFont;

class TskMenuSupport : public TPersistent {
  TK_CLASS(TskMenuSupport)
  TK_PUBLISHED_PROPERTIES

  TskMenuSupport();
  ~TskMenuSupport() override;
  void Assign(TPersistent* source) override;

  // The section painted as the icon column of popups; none when empty or not in the skin.
  AnsiString IcoLineSkin;
  bool UseExtraLine = false;
  Longint ExtraLineWidth = 32;
  TFont* ExtraLineFont() const { return FExtraLineFont.get(); }
  void SetExtraLineFont(TFont* value);
  // The opacity of popup-menu windows; 255 leaves them opaque and not layered.
  Byte AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(Byte value) { FAlphaBlend = value; }

 private:
  TOwned<TFont> FExtraLineFont;
  Byte FAlphaBlend = 255;
};

}  // namespace tk
