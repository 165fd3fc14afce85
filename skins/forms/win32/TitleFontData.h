// TskFontData: how a title-bar item writes its caption: its own font or the system's caption font (each
// part chosen by a UseSys flag), and the glow around the text. A change of look tells the form it serves,
// which paints its title again.
//   item->FontData()->SetGlowSize(2);            // the form repaints its title
//   item->FontData()->SetUseSysStyle(false);     // Font's style from now on
#pragma once

#include "toolkit/base/ColorValues.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TBitmap;
class TFont;

// The parts of the system's caption font an item takes (indexes of the UseSys flags).
enum TskUseSys : int {
  usColor = 0,     // the section's text colour
  usFontName = 1,  // the caption font's face
  usGlowing = 2,   // the section's glow
  usSize = 3,      // the caption font's height
  usStyle = 4,     // the caption font's style
};

class TskFontData : public TPersistent {
  TK_CLASS(TskFontData)
  TK_PUBLISHED_PROPERTIES

  // `notifyWnd` (may be nil) is told of every change of look.
  explicit TskFontData(HWND notifyWnd);
  ~TskFontData() override;

  // Assigned without telling anyone: the item measures again when it is next sized.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value);
  TColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(TColor value);
  int GlowSize() const { return FGlowSize; }
  void SetGlowSize(int value);
  bool GetUseSys(int index) const { return FUseSys[index]; }
  void SetUseSys(int index, bool value);
  bool UseSysColor() const { return FUseSys[usColor]; }
  void SetUseSysColor(bool value) { SetUseSys(usColor, value); }
  bool UseSysFontName() const { return FUseSys[usFontName]; }
  void SetUseSysFontName(bool value) { SetUseSys(usFontName, value); }
  bool UseSysGlowing() const { return FUseSys[usGlowing]; }
  void SetUseSysGlowing(bool value) { SetUseSys(usGlowing, value); }
  bool UseSysSize() const { return FUseSys[usSize]; }
  void SetUseSysSize(bool value) { SetUseSys(usSize, value); }
  bool UseSysStyle() const { return FUseSys[usStyle]; }
  void SetUseSysStyle(bool value) { SetUseSys(usStyle, value); }

  // Sends the form the title bar's change (background changed too).
  void NotifyChange();

  TOwned<TFont> EffectiveFont;  // the font the caption is measured and drawn with
  TOwned<TBitmap> GlowImage;    // kept while the caption looks the same
  HWND NotifyWnd = nullptr;

 private:
  TOwned<TFont> FFont;
  TColor FGlowColor = TColor(0x808080);
  int FGlowSize = 0;
  bool FUseSys[5] = {true, true, true, true, true};
};

}  // namespace tk
