// TskCheckBoxWnd: the skin handler of check boxes and radio buttons (toolkit or foreign "BUTTON"
// windows): the section's background, the skin's check or radio glyph for the button's state, and the
// caption beside it, rendered into the cache and copied to the window.
//   Create<TskCheckBoxWnd>(box->Handle(), skinData, nullptr, AnsiString("CHECKBOX"), false);
#pragma once

#include "skins/controls/win32/MainWnd.h"

namespace tk {

struct TsMaskData;

class TskCheckBoxWnd : public TskMainWnd {
 public:
  TK_CLASS(TskCheckBoxWnd)
  TskCheckBoxWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                 bool Repaint);

  void WndProc(TMessage& Message) override;
  void RenderToCache();
  // The glyph item the button shows in its state; nil when the skin has none.
  const TsMaskData* GlyphMask(int checkState) const;

  // The button is BS_OWNERDRAW: its owner draws it, the handler only its background.
  bool IsOwnerDrawn = false;

 private:
  void PaintBox(TMessage& Message);
  void EraseOwnerDrawn(TMessage& Message);
};

// The size of one image of a check glyph item; 16 by 16 without one.
TSize CheckGlyphSize(const TsMaskData* mask);

}  // namespace tk
