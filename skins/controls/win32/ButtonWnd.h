// TskBtnWnd and TskBitBtnWnd: the skin handlers of push buttons, plain and with a glyph, toolkit
// buttons and foreign "BUTTON" windows alike. The whole button is rendered into the skin data's cache in
// its state (normal, hot or default, pressed) and copied to the window; the button keeps its behaviour.
//   Create<TskBtnWnd>(button->Handle(), skinData, nullptr, AnsiString("BUTTON"), false);
#pragma once

#include "skins/controls/win32/MainWnd.h"

namespace tk {

class TskBtnWnd : public TskMainWnd {
 public:
  TK_CLASS(TskBtnWnd)
  using TskMainWnd::TskMainWnd;

  void WndProc(TMessage& Message) override;

  // 2 pressed, 1 hot or default, 0 normal; during a render, the state it began with.
  int ButtonState();
  // Renders the whole button into the cache.
  virtual void RenderToCache();
  virtual void PaintCaption();
  virtual void PaintGlyph() {}
  virtual TSize GetGlyphSize() { return {}; }
  virtual void DrawCaptionText(const TRect& r, UINT flags);
  virtual TRect GetCaptionRect();
  virtual int GetMaxTextWidth();
  TSize GetCaptionSize();

 protected:
  bool Pushed() const;

 private:
  void PaintButton(TMessage& Message);
  // The message passed on with the window's redraw off, then the button repainted.
  void PassOnQuietly(TMessage& Message);
  void Redraw(UINT flags);

  // The state a render in progress draws, read once for it (-1: none in progress): its parts ask for it
  // several times, and under Wine each reading asks the server which window has the focus.
  int FRenderState = -1;
};

class TskBitBtnWnd : public TskBtnWnd {
 public:
  TK_CLASS(TskBitBtnWnd)
  using TskBtnWnd::TskBtnWnd;

  void PaintGlyph() override;
  TSize GetGlyphSize() override;
  TRect GetCaptionRect() override;
  int GetMaxTextWidth() override;
  // Where the glyph goes in the cache.
  TRect GlyphRect();
};

}  // namespace tk
