// The check-box and radio-button handler: its messages and its rendering.
#include "skins/controls/win32/CheckBoxWnd.h"

#include "skins/controls/win32/ButtonRules.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/SkinData.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/controls/Messages.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Draws a check box or radio button into the skin data's cache and copies the result to the
// window. PaintBox hands RenderToCache to PaintFromCache as a callback, so WM_PAINT and WM_PRINT
// share one rendering. Changes of state, text, hover or focus don't draw by themselves: WndProc
// sends the window a WM_PAINT, and the rendering reads the state afresh through BM_GETSTATE. An
// owner-drawn button gets only its parent's background, when it is erased.
TK_IMPLEMENT_CLASS(TskCheckBoxWnd, TskMainWnd)

TSize CheckGlyphSize(const TsMaskData* mask) {
  if (!mask) return {16, 16};
  // A bitmap item is a grid of three images across and two down, so a 48 by 32 bitmap gives 16 by
  // 16.
  if (mask->Bitmap) return {mask->Bitmap->Width() / 3, mask->Bitmap->Height() / 2};
  // A StateCount of 0 counts as one image, which also keeps the division below from dividing by
  // zero. A 39 by 26 SrcRect with StateCount 3 and MaskKind 1 gives 13 by 13.
  const int states = mask->StateCount == 0 ? 1 : mask->StateCount;
  return {RectWidth(mask->SrcRect) / states, RectHeight(mask->SrcRect) / (mask->MaskKind + 1)};
}

// BS_OWNERDRAW is a value of several bits that shares some with the check-box styles, so the
// masked style must equal it whole; a nonzero test would also take a BS_AUTOCHECKBOX for
// owner-drawn. The style is read once, here.
TskCheckBoxWnd::TskCheckBoxWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                               AnsiString Section, bool Repaint)
    : TskMainWnd(Wnd, SkinData, SkinManager, std::move(Section), Repaint),
      IsOwnerDrawn((GetWindowLongPtrW(Wnd, GWL_STYLE) & BS_OWNERDRAW) == BS_OWNERDRAW) {}

// Picks the item's name from the window's current style and the given check state, then looks it
// up in the skin's global section. Callers must expect null, also when the skin data has no
// manager.
const TsMaskData* TskCheckBoxWnd::GlyphMask(int checkState) const {
  TsSkinManager* manager = SkinData->GetSkinManager();
  if (!manager) return nullptr;
  const AnsiString name = CheckGlyphName(GetWindowLongPtrW(HandledWnd, GWL_STYLE), checkState);
  const TsSkinModel& model = manager->Model();
  return model.MaskOrNil(model.GetMaskIndexInherited(model.ConstIndexes.GlobalInfo, "GLOBALINFO", name));
}

void TskCheckBoxWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case CM_TEXTCHANGED:
      // A hidden button has nothing to repaint, so the message takes the ordinary way through the
      // base handler below.
      if (!IsWindowVisible(HandledWnd)) break;
      // Redraw is off while the button handles the change, so that its own drawing doesn't flash
      // up. Turning redraw on again paints nothing, hence the WM_PAINT sent after it.
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      TskMainWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      SendMessageW(HandledWnd, WM_PAINT, 0, 0);
      return;
    case WM_PAINT:
    case WM_PRINT:
      PaintBox(Message);
      return;
    // Swallowed because the cache pictures the whole window, edges included.
    case WM_NCPAINT:
      return;
    case WM_ERASEBKGND:
      if (IsOwnerDrawn) EraseOwnerDrawn(Message);
      Message.Result = 1;
      return;
    default:
      if (Message.Msg == SkinCommandMessage &&
          (HIWORD(Message.WParam) == CmdMouseEnter || HIWORD(Message.WParam) == CmdMouseLeave)) {
        SkinData->SetUpdating(false);
        SendMessageW(HandledWnd, WM_PAINT, 0, 0);
      }
      break;
  }
  // These messages reach the button first: the focus and pushed bits that the rendering reads
  // through BM_GETSTATE change only when the button has handled them.
  TskMainWnd::WndProc(Message);
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      SendMessageW(HandledWnd, WM_PAINT, 0, 0);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (Message.WParam == VK_SPACE) SendMessageW(HandledWnd, WM_PAINT, 0, 0);
      break;
    case WM_NCHITTEST:
      // Hit tests come with every mouse move, so the hot control is set only when it changes, and
      // not to a disabled window.
      if (IsWindowEnabled(HandledWnd) && DefaultManager && DefaultManager->HotControl != HandledWnd)
        if (auto setHot = SkinManagerServices().SetHotControl) setHot(DefaultManager, HandledWnd);
      break;
  }
}

void TskCheckBoxWnd::PaintBox(TMessage& Message) {
  // A hidden window is painted only when the message brings a DC in WParam, as a print does; an
  // owner-drawn one is not painted here.
  PaintFromCache(this, Message, !IsOwnerDrawn && (IsWindowVisible(HandledWnd) || Message.WParam),
                 [this] { RenderToCache(); });
}

void TskCheckBoxWnd::RenderToCache() {
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  TBitmap* cache = SkinData->CacheBitmap.get();
  const bool hot = SkinData->IsHot();
  const TRect whole = Rect(0, 0, WindowSize.X, WindowSize.Y);
  // The parent's picture goes down first, to show wherever the section's own background lets it
  // through.
  FillFromParent(cache->Canvas()->Handle(), this, behind, whole);
  PaintSkinDataItem(SkinData, behind, true, cache, PosInParent, whole, hot ? 1 : 0);
  const LONG_PTR style = GetWindowLongPtrW(HandledWnd, GWL_STYLE);
  const LRESULT buttonState = SendMessageW(HandledWnd, BM_GETSTATE, 0, 0);
  // The cache is the screen's picture: a mirrored layout has the glyph and text where a left-to-right one
  // has them, counted from the right.
  const bool mirrored = MirroredLayout(HandledWnd);
  if (!CaptionText.empty()) {
    // Measured with check state 1 whatever the real state, so the caption stays put when the box
    // is toggled even if the glyphs differ in size.
    const int glyphWidth = CheckGlyphSize(GlyphMask(1)).cx;
    const UINT lines = style & BS_MULTILINE ? DT_WORDBREAK : DT_SINGLELINE;
    const TSize text = MeasureCaption(this, WindowSize.X - glyphWidth - 2, lines);
    TCheckTextPlace place =
        CheckTextPlace(WindowSize, text, glyphWidth, style, GetWindowLongPtrW(HandledWnd, GWL_EXSTYLE));
    if (mirrored) place.Rect = MirroredRect(place.Rect, WindowSize.X);
    WriteCaption(this, place.Rect, place.Flags, hot ? 1 : 0, CaptionText, /*enabled=*/true);  // faded below
    if (buttonState & BST_FOCUS) {
      InflateRect(place.Rect, 1, 0);
      DrawCacheFocusRect(this, place.Rect);
    }
  }
  const TsMaskData* mask = GlyphMask(CheckStateOf(buttonState));
  if (cache->Width() >= 1 && mask) {
    const TSize glyph = CheckGlyphSize(mask);
    TPoint at = CheckGlyphPos(WindowSize, glyph, style);
    // With a window 120 wide and a 16 wide glyph at 2, the mirrored glyph starts at 120 - 2 - 16 =
    // 102.
    if (mirrored) at.X = WindowSize.X - at.X - glyph.cx;
    // The glyph is blended over what the cache already holds, so the cache serves as its own
    // background.
    TsBackgroundCache self;
    self.Bitmap = cache;
    self.Ready = true;
    const bool isHot = DefaultManager && DefaultManager->HotControl == HandledWnd;
    DrawMaskGlyph(cache, at, CheckGlyphImageState(buttonState, isHot), self, *mask, 1);
  }
  // Fading comes last so that it takes in background, caption and glyph alike; this is why the
  // caption is written as enabled.
  if (!IsWindowEnabled(HandledWnd)) FadeDisabledCache(this, behind);
  SkinData->BackgroundChanged = false;
}

// Uses the DC the message brings, or borrows the window's own and releases just that one.
void TskCheckBoxWnd::EraseOwnerDrawn(TMessage& Message) {
  UpdateWndGeometry(this);
  TsBackgroundCache behind;
  SkinData->GetWndParentBackgroundCache(HandledWnd, behind);
  HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : GetDC(HandledWnd);
  FillFromParent(dc, this, behind, Rect(0, 0, WindowSize.X, WindowSize.Y));
  if (!Message.WParam) ReleaseDC(HandledWnd, dc);
}

}  // namespace tk
