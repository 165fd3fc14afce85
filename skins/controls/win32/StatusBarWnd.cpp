// The status-bar handler: its messages, its face, its panels and their texts.
#include "skins/controls/win32/StatusBarWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/MaskPainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Draws a status bar whole into the skin data's cache and copies it from there to the DC a message
// brings. Erase and print requests render anew, while the frame does so when the cache is missing
// or marked as changed. The system bar tells where its parts lie and what the simple text is; the
// toolkit control, when there is one, supplies font, alignment and the panels' texts. The cache is
// laid out in window coordinates, so the client offset matters when part rectangles are read and
// when the cache goes to a client DC.
TK_IMPLEMENT_CLASS(TskStatusBarWnd, TskMainWnd)

namespace {
// The text of one part of the bar; the length first: the message has no buffer size.
WideString StatusPartText(HWND wnd, WPARAM part) {
  // The low word is the length; the high word holds the part's drawing type and must not be
  // counted.
  const int length = LOWORD(SendMessageW(wnd, SB_GETTEXTLENGTHW, part, 0));
  if (length <= 0) return WideString();
  // One unit more for the terminator the message writes: a length of 5 needs 6. The zero fill
  // makes the result empty if nothing is written, and the resize below drops whatever follows the
  // first terminator.
  WideString text(std::size_t(length) + 1, u'\0');
  SendMessageW(wnd, SB_GETTEXTW, part, LPARAM(text.data()));
  text.resize(std::min(std::char_traits<char16_t>::length(text.c_str()), std::size_t(length)));
  return text;
}

TPoint ClientOrigin(HWND wnd) {
  const TRect client = GetClientRectInWindow(wnd);
  return TPoint{client.Left, client.Top};
}
}  // namespace

TskStatusBarWnd::TskStatusBarWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                 AnsiString Section, bool Repaint)
    : TskMainWnd(Wnd, SkinData, SkinManager, Section, Repaint) {
  // The constructor's parameter hides the member of the same name, so this-> reaches the skin data
  // the base class holds. A section that is already set stays.
  if (this->SkinData->SkinSection().empty()) this->SkinData->SetSkinSection("STATUSBAR");
  StatusBarCtrl = dynamic_cast<TCustomStatusBar*>(this->SkinData->OwnerControl);
}

void TskStatusBarWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this) || Message.Msg == SkinCommandMessage) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      // The bar is drawn on the erase BeginPaint sends.
      PaintByErasing(HandledWnd, true);
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      // The erase DC starts at the client area, so the cache is shifted back by the client's
      // offset; the WM_PRINT case below draws from the window's corner and passes 0, 0.
      Paint(reinterpret_cast<HDC>(Message.WParam), ClientOrigin(HandledWnd));
      Message.Result = 1;
      return;
    case WM_PRINT:
      Paint(reinterpret_cast<HDC>(Message.WParam), TPoint{0, 0});
      Message.Result = 0;
      return;
    case WM_NCPAINT:
      if (!AnimationRunning()) PaintFrame(nullptr);
      Message.Result = 0;
      return;
  }
  TskMainWnd::WndProc(Message);
  // After the base handler, so that the bar has laid out its parts for the new size. RDW_ERASE is
  // needed because the bar is drawn on the erase.
  if (Message.Msg == WM_SIZE) RedrawWindow(HandledWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void TskStatusBarWnd::Paint(HDC dc, TPoint origin) {
  UpdateWndGeometry(this);
  if (SkinData->CheckUpdating()) return;
  const bool taken = !dc;
  if (taken) {
    dc = GetWindowDC(HandledWnd);
    // A window DC starts at the window's corner, so the client offset the caller passed no longer
    // applies.
    origin = TPoint{0, 0};
  }
  Render();
  // With an origin of 2, 2 the cache's pixel 2, 2 lands on 0, 0 of the client DC, and the border
  // outside it is clipped away.
  BitBlt(dc, -origin.X, -origin.Y, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0,
         0, SRCCOPY);
  if (taken) ReleaseDC(HandledWnd, dc);
}

void TskStatusBarWnd::PaintFrame(HDC dc) {
  // Without a toolkit bar that has a border width there are no strips to paint.
  if (!StatusBarCtrl || StatusBarCtrl->BorderWidth() <= 0 || SkinData->CheckUpdating()) return;
  UpdateWndGeometry(this);
  if (SkinData->BackgroundChanged || !SkinData->CacheBitmap) Render();
  const bool taken = !dc;
  if (taken) dc = GetWindowDC(HandledWnd);
  CopyBorderStrips(dc, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0,
                   StatusBarCtrl->BorderWidth());
  if (taken) ReleaseDC(HandledWnd, dc);
}

std::vector<TRect> TskStatusBarWnd::PanelRects() {
  UpdateWndGeometry(this);
  if (SendMessageW(HandledWnd, SB_ISSIMPLE, 0, 0)) return {TRect{0, 1, WindowSize.X - 1, WindowSize.Y - 1}};
  const TPoint origin = ClientOrigin(HandledWnd);
  const int parts = std::max(0, int(SendMessageW(HandledWnd, SB_GETPARTS, 0, 0)));
  std::vector<TRect> rects;
  for (int i = 0; i < parts; ++i) {
    RECT r{};
    if (!SendMessageW(HandledWnd, SB_GETRECT, i, LPARAM(&r))) continue;
    // SB_GETRECT answers in client coordinates. With the client at 2, 2, a part from 0, 2 to 100,
    // 22 becomes 2, 4 to 102, 24, and shrunk by one 3, 5 to 101, 23.
    TRect panel{r.left + origin.X, r.top + origin.Y, r.right + origin.X, r.bottom + origin.Y};
    InflateRect(panel, -1, -1);
    rects.push_back(panel);
  }
  return rects;
}

// Paints the bar's face first and the panels over it, as DrawPanel takes the cache's present
// pixels for its background. Clearing BackgroundChanged at the end lets PaintFrame reuse the
// result. Simple mode passes index -1, which stands for no panel.
void TskStatusBarWnd::Render() {
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  PaintSkinDataItem(SkinData, behind, true, SkinData->CacheBitmap.get(), PosInParent,
                    TRect{0, 0, WindowSize.X, WindowSize.Y}, 0);
  const bool simple = SendMessageW(HandledWnd, SB_ISSIMPLE, 0, 0) != 0;
  const std::vector<TRect> panels = PanelRects();
  for (std::size_t i = 0; i < panels.size(); ++i)
    DrawPanel(simple ? -1 : int(i), panels[i], i + 1 == panels.size(), simple);
  SkinData->BackgroundChanged = false;
}

void TskStatusBarWnd::DrawPanel(int index, const TRect& r, bool last, bool simple) {
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  TBitmap* cache = SkinData->CacheBitmap.get();
  const int panelMask =
      model.IsValidSectionIndex(SkinData->SectionIndex)
          ? model.GetMaskIndexInherited(SkinData->SectionIndex, SkinData->SkinSection(), "STATUSPANELMASK")
          : -1;
  // A panel mask replaces the dividers altogether; in simple mode it spans the whole bar instead
  // of the one rectangle.
  if (const TsMaskData* mask = model.MaskOrNil(panelMask)) {
    DrawSkinMask(cache, simple ? TRect{0, 0, WindowSize.X, WindowSize.Y} : r,
                 MakeBackgroundCache(cache, 0, 0), *mask, 0, true);
  } else if (!last) {
    const int divider = model.GetSectionIndex("DIVIDER");
    const TsMaskData* border =
        model.MaskOrNil(model.GetMaskIndexInherited(divider, "DIVIDER", "BORDERSMASK"));
    // The divider is as wide as the two borders of its mask, 3 + 3 giving 6, but at least 2. It
    // ends at the panel's right edge and leaves one row free above and below: a bar 23 high gets
    // 21 rows.
    const int w = std::max(2, border ? border->BorderLeft + border->BorderRight : 0);
    const int h = WindowSize.Y - 2;
    if (divider >= 0 && h > 0) {
      TOwned<TBitmap> bmp = CreateBmp32(w, h);
      // The divider is painted over a copy of the bar's pixels and then put back, so its
      // see-through parts show the bar.
      BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), r.Right - w, 1, SRCCOPY);
      PaintSectionItem(divider, "DIVIDER", MakeBackgroundCache(cache, 0, 0), -1, -1, manager, bmp.get(),
                       TPoint{r.Right - w, 1}, TRect{0, 0, w, h}, 0);
      BitBlt(cache->Canvas()->Handle(), r.Right - w, 1, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
  }
  DrawPanelText(index, r, simple);
}

// An empty text counts as no answer, and the next source is asked.
WideString TskStatusBarWnd::SimplePanelText() {
  // The text the simple part shows is not the window text: the system answers WM_GETTEXT with the first
  // part's, and some systems keep the simple part's text as part 0 while simple. The window text last,
  // for a bar that was given one.
  for (WPARAM part : {WPARAM(SB_SIMPLEID), WPARAM(0)})
    if (WideString text = StatusPartText(HandledWnd, part); !text.empty()) return text;
  return CaptionText;
}

void TskStatusBarWnd::DrawPanelText(int index, const TRect& r, bool simple) {
  if (!StatusBarCtrl) return;
  TCanvas* canvas = SkinData->CacheBitmap->Canvas();
  // The index counts the system's parts, which may outnumber the toolkit's panels; such a part,
  // like simple mode's -1, has no panel.
  TStatusPanel* panel = index >= 0 && index < StatusBarCtrl->Panels()->Count()
                            ? StatusBarCtrl->Panels()->Items(index)
                            : nullptr;
  if (panel && panel->Style() == psOwnerDraw && StatusBarCtrl->OnDrawPanel) {
    auto* own = static_cast<TControlCanvas*>(StatusBarCtrl->Canvas());
    TCanvasLock lock(*own);
    // The bar's own canvas is lent the cache's DC, so what the handler draws lands in the cache,
    // in window coordinates. The guard takes the DC back even if the handler throws, and does so
    // before the lock is released, as it was declared later.
    own->SetHandle(canvas->Handle());
    ScopeGuard back([&] { own->SetHandle(nullptr); });
    StatusBarCtrl->OnDrawPanel(StatusBarCtrl, panel, r);
    return;
  }
  WideString text = simple  ? SimplePanelText()
                    : panel ? AnsiToWide(panel->Text())
                            : AnsiToWide(StatusBarCtrl->SimpleText());
  TRect area = r;
  // The text keeps clear of the panel's edges: a panel from 3, 5 to 101, 23 leaves 6, 6 to 96, 21,
  // a width of 90. A panel too small for that gets no text.
  InflateRect(area, -1, -1);
  area.Left += 2;
  area.Right -= 4;
  area.Bottom -= 1;
  if (text.empty() || IsRectEmpty(area)) return;
  // The font has to be set before the text is cut, as the cut depends on the width the canvas
  // measures.
  canvas->SetFont(StatusBarCtrl->Font());
  SetBkMode(canvas->Handle(), TRANSPARENT);
  text = CutTextToWidth(canvas, text, RectWidth(area));
  const UINT align = panel ? UINT(AlignmentToTextFlags(StatusBarCtrl, panel->Alignment())) : UINT(DT_LEFT);
  WriteSkinDataText(canvas, text, StatusBarCtrl->Enabled(), false, SkinData,
                    align | DT_VCENTER | DT_SINGLELINE, area);
}

}  // namespace tk
