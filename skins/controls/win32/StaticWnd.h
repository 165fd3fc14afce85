// TskStaticWnd, TskLinkWnd and TskIconWnd: the skin handlers of static texts, link controls and static
// icons or bitmaps (toolkit or foreign windows). Each paints its section over the parent's background
// into the cache, its content over that, and copies the cache to the window.
//   Create<TskStaticWnd>(label, nullptr, nullptr, AnsiString(), false);
#pragma once

#include <memory>

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TBitmap;

class TskStaticWnd : public TskMainWnd {
 public:
  TK_CLASS(TskStaticWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;
  // Paints into wParam's DC, else the window DC.
  virtual void PaintWindow(TMessage& Message);
  // Draws the content over the cache; false leaves the window as it is.
  virtual bool PaintContent();

 protected:
  // A static with a frame of its own or one that takes the focus is the system's to draw.
  bool LeftToSystem() const;
  // The text re-read and the window repainted at once, as the messages changing the look need.
  void RepaintAfter(TMessage& Message, bool setText);
};

class TskLinkWnd : public TskStaticWnd {
 public:
  TK_CLASS(TskLinkWnd)
  using TskStaticWnd::TskStaticWnd;

  void WndProc(TMessage& Message) override;
  bool PaintContent() override;
};

class TskIconWnd : public TskStaticWnd {
 public:
  TK_CLASS(TskIconWnd)
  TskIconWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section, bool Repaint);
  ~TskIconWnd() override;

  // A new picture is shown at once.
  void WndProc(TMessage& Message) override;
  bool PaintContent() override;

  // The static shows a bitmap, not an icon.
  bool IsBitmap = false;
  // A copy of the static's bitmap, made on the first paint: the static keeps its own.
  std::unique_ptr<TBitmap> Picture;
};

}  // namespace tk
