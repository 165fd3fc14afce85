// The speed-button hook: the button's messages in front of its own WindowProc, and its rendering.
#include "skins/controls/win32/SpeedButtonWnd.h"

#include "skins/controls/win32/ButtonRules.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/PixelRoutines.h"
#include "skins/core/win32/SkinBorder.h"
#include "skins/core/win32/SkinButtonGlyph.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinControlMessages.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Puts a skin on a button by standing in front of its WindowProc: the constructor saves the old
// procedure and installs WndProc, which answers painting and skin commands and passes other
// messages on to the saved one. Painting composes the whole button in SkinData's cache bitmap,
// background first, then caption and glyph, and copies that to the given DC. Mouse and skin
// messages change the flags in SkinData and ask for a repaint. The hook ends on skin removal, on
// WM_DESTROY or with the handler, and a watcher component clears the handler's pointers when the
// button goes first.
TK_IMPLEMENT_CLASS(TskSpeedButtonHandler, TObject)

namespace {

// DT_WORDBREAK, DT_EXPANDTABS and DT_CENTER: the caption as the button writes it.
constexpr UINT kSpeedCaptionFlags = 0x51;
// DT_CALCRECT, DT_EXPANDTABS and DT_WORDBREAK in a rectangle this wide measure it.
constexpr UINT kSpeedMeasureFlags = 0x450;
constexpr int kSpeedMeasureWidth = 255;

// Hears of the button's destruction for its hook.
class TSpeedButtonWatcher : public TComponent {
 public:
  explicit TSpeedButtonWatcher(TskSpeedButtonHandler* handler) : TComponent(nullptr), handler_(handler) {}
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Removals of other components arrive here too, so only the hooked button's own clears the
    // pointers. After that the destructor neither restores a WindowProc nor removes a notification
    // on a dead object.
    if (operation != opRemove || component != handler_->Button) return;
    handler_->Button = nullptr;
    handler_->ControlAlive = nullptr;
  }

 private:
  TskSpeedButtonHandler* handler_;  // borrowed: the handler that owns the watcher
};

// The size of one image in the glyph strip, whose images lie side by side: a 32x16 bitmap with
// NumGlyphs 2 gives 16x16. No button, an empty bitmap or a count of zero gives 0x0, which also
// keeps the division from a zero divisor.
TSize SpeedGlyphSize(TSpeedButton* button) {
  TBitmap* glyph = button ? button->Glyph() : nullptr;
  if (!glyph || glyph->Empty() || button->NumGlyphs() <= 0) return {};
  return {glyph->Width() / button->NumGlyphs(), glyph->Height()};
}

// Measures with the font selected in the canvas, so the button's font must be assigned before the
// call. The height starts at 0 and DrawTextW grows the rectangle to fit the wrapped lines; nothing
// is drawn.
TSize SpeedCaptionSize(TCanvas* canvas, const WideString& caption) {
  if (caption.empty()) return {};
  RECT r{0, 0, kSpeedMeasureWidth, 0};
  DrawTextW(canvas->Handle(), reinterpret_cast<const wchar_t*>(caption.c_str()), int(caption.size()), &r,
            kSpeedMeasureFlags);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

TskSpeedButtonHandler::TskSpeedButtonHandler(TControl* control, const AnsiString& section,
                                             TsSkinManager* skinManager, TsCommonData* skinData)
    : Button(control), SkinManager(skinManager), SkinData(skinData) {
  if (!SkinManager && SkinData) SkinManager = SkinData->GetSkinManager();
  // A section already set on the skin data wins over the one passed in.
  if (SkinData && SkinData->SkinSection().empty()) SkinData->SetSkinSection(section);
  FWatcher = std::make_unique<TSpeedButtonWatcher>(this);
  ControlAlive = FWatcher.get();
  Button->FreeNotification(FWatcher.get());
  // The old procedure must be saved before the next line replaces it, or PassOn would call back
  // into this handler.
  ToolkitWindowProc = Button->WindowProc;
  Button->WindowProc = TWndMethod(this, &TskSpeedButtonHandler::WndProc);
}

TskSpeedButtonHandler::~TskSpeedButtonHandler() {
  if (!Detached && Button && ControlAlive) GiveWindowProcBack();
  if (Button && ControlAlive) Button->RemoveFreeNotification(FWatcher.get());
  SkinManager = nullptr;
}

// Detached is set even when the button is gone, so a later message goes straight to PassOn and the
// destructor does not restore a second time.
void TskSpeedButtonHandler::GiveWindowProcBack() {
  Detached = true;
  if (Button && ControlAlive) Button->WindowProc = ToolkitWindowProc;
}

// 2 while the button is down or held down in its group, else 1 under the mouse, else 0. A control
// that is not a TSpeedButton never reaches 2.
int TskSpeedButtonHandler::ButtonState() const {
  if (auto* speed = dynamic_cast<TSpeedButton*>(Button);
      speed && (speed->State() == bsDown || speed->State() == bsExclusive))
    return 2;
  return SkinData && SkinData->IsHot() ? 1 : 0;
}

void TskSpeedButtonHandler::PassOn(TMessage& Message) {
  if (ToolkitWindowProc)
    ToolkitWindowProc(Message);
  else
    Message.Result = 0;
}

void TskSpeedButtonHandler::Repaint() {
  if (Button && ControlAlive && Button->Visible()) Button->Repaint();
}

// True ends the message here; false lets WndProc hand it to the button's own procedure. The set,
// remove and refresh commands count only when LParam carries this handler's manager.
bool TskSpeedButtonHandler::HandleCommand(TMessage& Message) {
  const bool ours = Message.LParam == LPARAM(SkinManager);
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      if (!ours) return false;
      HandleSkinControlMessage(Message, SkinData);
      return true;
    case CmdRemoveSkin:
      if (!ours || !Button || Button->ComponentState().Contains(csDestroying)) return false;
      HandleSkinControlMessage(Message, SkinData);
      Repaint();
      // Comes last: from here on WndProc only forwards, and the repaint requested above is for the
      // button without this skin.
      GiveWindowProcBack();
      return true;
    case CmdRefresh:
      if (!ours) return false;
      HandleSkinControlMessage(Message, SkinData);
      Repaint();
      return true;
    case CmdParentUpdated:
      // Repaints only when an update was pending, so a parent's notice costs nothing otherwise.
      if (SkinData->CheckUpdating()) {
        SkinData->IsUpdating = false;
        Repaint();
      }
      return true;
    case CmdIsHandled:
      Message.Result = 1;
      return true;
    case CmdRepaintFrame:
      SkinData->IsUpdating = false;
      SkinData->BackgroundChanged = true;
      Repaint();
      return false;
    case CmdGetApplication:
      Message.Result = reinterpret_cast<LRESULT>(Application);
      return true;
  }
  return false;
}

void TskSpeedButtonHandler::WndProc(TMessage& Message) {
  if (Detached) {
    PassOn(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_DESTROY:
      // The button's window procedure goes back first: what follows the destruction is the button's own.
      GiveWindowProcBack();
      // Cleared only after the procedure went back, since that step needs both pointers. PassOn
      // still works, as it calls the saved copy.
      Button = nullptr;
      ControlAlive = nullptr;
      PassOn(Message);
      return;
    case WM_PAINT:
      Paint(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 0;
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      SkinData->MouseInside = Message.Msg == CM_MOUSEENTER;
      // A stale mark makes the next paint compose the button again in its hot or normal look.
      SkinData->BackgroundChanged = true;
      PassOn(Message);
      Repaint();
      return;
  }
  if (Message.Msg == SkinCommandMessage && HandleCommand(Message)) return;
  PassOn(Message);
}

void TskSpeedButtonHandler::Paint(HDC dc) {
  if (!dc || !Button) return;
  const int saved = SaveDC(dc);
  ScopeGuard restore([&] { RestoreDC(dc, saved); });
  // The result is not checked: when rendering stops early, the cache still holds the last picture
  // and that is copied.
  RenderToCache();
  PaintCornersFromParent(SkinData, ButtonState(), kAllCorners);
  if (TBitmap* cache = SkinData->CacheBitmap.get())
    BitBlt(dc, 0, 0, Button->Width(), Button->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

bool TskSpeedButtonHandler::RenderToCache() {
  SkinData->PrepareCacheBmp();
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (!cache) return false;
  // Needed before the caption is measured and written below, as both use this canvas's font.
  cache->Canvas()->Font()->Assign(Button->Font());
  TsBackgroundInfo info;
  if (TWinControl* parent = Button->Parent()) GetControlBackgroundInfo(info, parent, false);
  // A parent with nothing to show yet: the button keeps its last picture.
  if (info.Kind == TsBackgroundKind::Bitmap && (!info.Bitmap || info.Bitmap->Width() == 0)) return false;
  const TsBackgroundCache behind = BackgroundInfoToCache(info);
  const int state = ButtonState();
  const TPoint at{Button->Left(), Button->Top()};
  const TRect whole = Rect(0, 0, Button->Width(), Button->Height());
  PaintSkinDataItem(SkinData, behind, true, cache, at, whole, state);
  PaintCornersFromParent(SkinData, state, kAllCorners);
  auto* speed = dynamic_cast<TSpeedButton*>(Button);
  const WideString caption = Button->Caption();
  // A control that is not a TSpeedButton is laid out with the glyph on the left, margin -1 and
  // spacing 4, and its glyph size is 0x0.
  const TSpeedButtonPlaces places =
      SpeedButtonPlaces(speed ? speed->Layout() : blGlyphLeft, TPoint{Button->Width(), Button->Height()},
                        SpeedGlyphSize(speed), SpeedCaptionSize(cache->Canvas(), caption),
                        speed ? speed->Margin() : -1, speed ? speed->Spacing() : 4, state == 2);
  PaintCaption(places.Caption, state);
  if (speed) PaintGlyph(speed, places.Glyph, state);
  // Runs after caption and glyph so that the fade covers them together with the background.
  if (!Button->Enabled()) FadeToParentBackground(cache, 1, behind, at, behind.Color);
  SkinData->BackgroundChanged = false;
  return true;
}

void TskSpeedButtonHandler::PaintCaption(const TRect& r, int state) {
  const WideString caption = Button->Caption();
  if (caption.empty()) return;
  TCanvas* canvas = SkinData->CacheBitmap->Canvas();
  canvas->Brush()->SetStyle(bsClear);
  // DT_SINGLELINE would cancel the word breaks the caption was measured with, so it is masked out
  // whatever the bidi call returns.
  const UINT flags = UINT(Button->DrawTextBiDiModeFlags(kSpeedCaptionFlags)) & ~UINT(DT_SINGLELINE);
  WriteSkinDataText(canvas, caption, Button->Enabled(), state != 0, SkinData, flags, r);
}

void TskSpeedButtonHandler::PaintGlyph(TSpeedButton* button, const TRect& r, int state) {
  TBitmap* glyph = button->Glyph();
  if (!glyph || glyph->Empty() || RectWidth(r) <= 0) return;
  // Changes the button's own bitmap, and before the test below, which reads the pixel format
  // again.
  if (glyph->PixelFormat() == pfDevice) glyph->SetHandleType(bmDIB);
  TBitmap* cache = SkinData->CacheBitmap.get();
  if (button->NumGlyphs() != 1 || glyph->PixelFormat() != pf32bit) {
    // ButtonState gives 2 for both down and exclusive; a glyph strip tells them apart, so a button
    // held down in its group asks for state 3.
    const int glyphState = button->State() == bsExclusive ? 3 : state;
    DrawButtonGlyph(glyph, cache, r, button->Down(), 0, glyphState, 0, button->Enabled(),
                    button->NumGlyphs());
    return;
  }
  // A single 32-bit image blends by its alpha channel.
  DrawPicture(cache, glyph, r);
}

}  // namespace tk
