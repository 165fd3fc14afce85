// The caption look of a title-bar item.
#include "skins/forms/win32/TitleFontData.h"

#include "skins/core/win32/SkinCommands.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Font.h"

namespace tk {

// Stores the caption look of a title-bar item and reports changes to a window. The setters for
// glow and UseSys flags return early on an equal value; otherwise they store it and call
// NotifyChange. SetFont stores without a message.
TK_IMPLEMENT_CLASS(TskFontData, TPersistent)
TK_PROPERTIES(TskFontData, TK_PROPERTY(Font, Font, SetFont),
              TK_PROPERTY(GlowColor, FGlowColor, SetGlowColor, TK_DEFAULT(0x808080)),
              TK_PROPERTY(GlowSize, FGlowSize, SetGlowSize, TK_DEFAULT(0)),
              TK_PROPERTY(UseSysColor, GetUseSys, SetUseSys, TK_INDEX(usColor), TK_DEFAULT(true)),
              TK_PROPERTY(UseSysFontName, GetUseSys, SetUseSys, TK_INDEX(usFontName), TK_DEFAULT(true)),
              TK_PROPERTY(UseSysGlowing, GetUseSys, SetUseSys, TK_INDEX(usGlowing), TK_DEFAULT(true)),
              TK_PROPERTY(UseSysSize, GetUseSys, SetUseSys, TK_INDEX(usSize), TK_DEFAULT(true)),
              TK_PROPERTY(UseSysStyle, GetUseSys, SetUseSys, TK_INDEX(usStyle), TK_DEFAULT(true)))

TskFontData::TskFontData(HWND notifyWnd)
    : EffectiveFont(Create<TFont>()), NotifyWnd(notifyWnd), FFont(Create<TFont>()) {}

// Defined here because the header only forward-declares TFont and TBitmap, which the owning
// members must destroy.
TskFontData::~TskFontData() = default;

void TskFontData::SetFont(TFont* value) { FFont->Assign(value); }

void TskFontData::SetGlowColor(TColor value) {
  if (FGlowColor == value) return;
  FGlowColor = value;
  NotifyChange();
}

void TskFontData::SetGlowSize(int value) {
  if (FGlowSize == value) return;
  FGlowSize = value;
  NotifyChange();
}

void TskFontData::SetUseSys(int index, bool value) {
  // `index` is not checked: it must be a TskUseSys value, 0 to 4.
  if (FUseSys[index] == value) return;
  FUseSys[index] = value;
  NotifyChange();
}

void TskFontData::NotifyChange() {
  // SendMessageW returns after the window has handled the message, so setters must store the new
  // value before calling this.
  if (NotifyWnd) SendMessageW(NotifyWnd, SkinCommandMessage, SkinCommandParam(CmdTitleBarChanged), 1);
}

}  // namespace tk
