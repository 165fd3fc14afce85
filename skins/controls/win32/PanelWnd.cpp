// The panel handler and the transparent panel handler: their messages and their painting.
#include "skins/controls/win32/PanelWnd.h"

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDataPainting.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Paints skinned panels from a cached picture. For an ordinary panel the section's face and the
// caption are rendered into the cache over the parent's background; the inner part is then copied
// to the client area and the border strips to the window's frame. Messages that alter the look set
// BackgroundChanged, and rendering clears it, so painting can reuse the cache in between. The
// transparent panel instead renders afresh for each erase or print and copies the whole window in
// one go. Both leave their messages to the base while no skin is active.
TK_IMPLEMENT_CLASS(TskPanelWnd, TskMainWnd)
TK_IMPLEMENT_CLASS(TskTransPanelWnd, TskMainWnd)

AnsiString PanelSectionFromBevels(TWinControl* control) {
  // The outer bevel decides first, then the inner one: lowered outside and raised inside, or the
  // reverse, makes a group box edge. Without an outer bevel the inner one is not looked at, and a
  // panel with a border style counts as lowered.
  switch (control->BevelOuter()) {
    case bvLowered:
      return control->BevelInner() == bvRaised ? "GROUPBOX" : "PANEL_LOW";
    case bvRaised:
      return control->BevelInner() == bvLowered ? "GROUPBOX" : "PANEL";
    default: {
      auto* panel = dynamic_cast<TCustomPanel*>(control);
      return panel && panel->BorderStyle() != bsNone ? "PANEL_LOW" : "CHECKBOX";
    }
  }
}

TskPanelWnd::TskPanelWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                         bool Repaint)
    : TskMainWnd(Wnd, SkinData, SkinManager, Section, Repaint) {
  // The constructor's parameter hides the field of the same name, so the field is reached through
  // this.
  TControl* owner = this->SkinData->OwnerControl;
  if (!owner) return;
  // The section changes quietly: the handler is not attached yet to answer the owner's repaint.
  const bool updating = std::exchange(this->SkinData->IsUpdating, true);
  // Puts back the earlier value rather than false, so an update begun by the caller stays in
  // force.
  ScopeGuard restore([&] { this->SkinData->IsUpdating = updating; });
  PanelCtrl = dynamic_cast<TCustomPanel*>(owner);
  // A section given by the caller is kept; bevels are consulted only when none was given.
  if (auto* windowed = dynamic_cast<TWinControl*>(owner); windowed && Section.empty())
    this->SkinData->SetSkinSection(PanelSectionFromBevels(windowed));
}

TWinControl* TskPanelWnd::Owner() const { return SkinData->OwnerWindowed(); }

void TskPanelWnd::WndProc(TMessage& Message) {
  TWinControl* owner = Owner();
  // An owner that cannot hold controls is not treated as a panel, and neither is a window without
  // a windowed owner; the base handles both.
  if (!owner || !owner->ControlStyle().Contains(csAcceptsControls)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  // Commands are taken before the skinned test, so that an unskinned panel can still be given a
  // skin.
  if (Message.Msg == SkinCommandMessage) {
    HandlePanelCommand(Message);
    return;
  }
  if (!SkinData->IsSkinned()) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SETTEXT:
      if (!IsWindowVisible(HandledWnd)) break;
      // Redrawing is off while the text is set, so the window's own procedure cannot draw the new
      // caption unskinned. The cache is then marked stale and the panel painted once with the new
      // text.
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      TskMainWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      SkinData->BackgroundChanged = true;
      SendMessageW(HandledWnd, WM_PAINT, 0, 0);
      return;
    case WM_PAINT:
      // The panel is drawn on the erase BeginPaint sends.
      PaintByErasing(HandledWnd, true);
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      PaintToDC(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      // A see-through section contains part of the parent's picture, which no longer fits once the
      // panel moves. An opaque one keeps its cache.
      if (SkinData->Section()->Transparency != 0) SkinData->BackgroundChanged = true;
      TskMainWnd::WndProc(Message);
      if (Message.Msg == WM_WINDOWPOSCHANGING) SendMessageW(HandledWnd, WM_NCPAINT, 0, 0);
      return;
    case WM_NCPAINT:
      PaintFrame(nullptr);
      Message.Result = 0;
      return;
    case WM_UPDATEUISTATE:
      // Ends here without reaching the base, so a change of the keyboard cues causes no drawing by
      // the window's own procedure.
      Message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      TskMainWnd::WndProc(Message);
      if (LOWORD(Message.WParam) == WM_CREATE) RequestSkinHandler(owner);
      return;
    case WM_PRINT: {
      auto dc = reinterpret_cast<HDC>(Message.WParam);
      {
        // The inner block closes the client scope before the frame is painted, because PaintFrame
        // places its strips from the window's corner and not from the client's.
        TClientPrintScope client(dc, HandledWnd);
        PaintToDC(dc);
      }
      PaintFrame(dc);
      Message.Result = 0;
      return;
    }
    case CM_TEXTCHANGED:
      SkinData->BackgroundChanged = true;
      break;
    case CM_SHOWINGCHANGED:
      if (owner->Visible()) {
        // On showing, the owner's handler is requested first; the children then get the new skin,
        // and after that the refresh, which relies on the skin being set.
        RequestSkinHandler(owner);
        const LPARAM manager = LPARAM(SkinData->GetSkinManager());
        BroadcastSkinCommand(owner, HandledWnd,
                             {SkinCommandMessage, SkinCommandParam(CmdSetNewSkin), manager, 0});
        BroadcastSkinCommand(owner, HandledWnd,
                             {SkinCommandMessage, SkinCommandParam(CmdRefresh), manager, 0});
      }
      break;
  }
  TskMainWnd::WndProc(Message);
}

void TskPanelWnd::HandlePanelCommand(TMessage& Message) {
  switch (HIWORD(Message.WParam)) {
    case CmdRemoveSkin:
      // The section is dropped and the owner no longer claims to be opaque, so what lies behind it
      // is to be painted again. The base still gets the command afterwards.
      SkinData->SectionIndex = -1;
      if (TControl* owner = SkinData->OwnerControl) {
        TControlStyle style = owner->ControlStyle();
        style.Exclude(csOpaque);
        owner->SetControlStyle(style);
      }
      break;
    case CmdBorderToCache:
      // The panel renders its face with its caption itself; the base's face would lack the caption.
      Message.Result = 0;
      return;
  }
  // The base answers the rest, passing the new skin and the refresh on to the children.
  TskMainWnd::WndProc(Message);
}

void TskPanelWnd::PaintToDC(HDC DC) {
  TWinControl* owner = Owner();
  // Nothing is painted without an owner, during its destruction, while its parent is still being
  // created, or during an update.
  if (!owner || SkinData->OwnerIsDestroying() ||
      (owner->Parent() && owner->Parent()->ControlState().Contains(csCreating)) || SkinData->CheckUpdating())
    return;
  UpdateWndGeometry(this);
  const bool taken = !DC;
  if (taken) DC = GetDC(HandledWnd);
  const int saved = SaveDC(DC);
  // The saved state is restored before a DC taken here is released; a DC handed in by the caller
  // is given back as it came but not released.
  ScopeGuard restore([&] {
    RestoreDC(DC, saved);
    if (taken) ReleaseDC(HandledWnd, DC);
  });
  if (CacheWantsRender(SkinData, DC, owner->Width(), owner->Height())) RenderToCache();
  RECT window{}, client{};
  GetWindowRect(HandledWnd, &window);
  GetClientRect(HandledWnd, &client);
  // The frame's width on one side, taken as equal on all four. A window 200 wide with a client 196
  // wide gives 2, so the cache is read from (2, 2) and 196 columns land at the client's origin.
  const int f = ((window.right - window.left) - client.right) / 2;
  SkinData->CopyCacheExcludingChildren(owner, Rect(f, f, WindowSize.X - f, WindowSize.Y - f), 0, 0, false, DC,
                                       Rect(0, 0, WindowSize.X - 2 * f, WindowSize.Y - 2 * f));
  // Windowless children go on top of the copied face, so they follow the copy.
  PaintGraphicControls(DC, owner, true, TPoint{0, 0});
  RepaintChildrenAfterUpdate(owner);
}

void TskPanelWnd::RenderToCache() {
  TWinControl* owner = Owner();
  SkinData->PrepareCacheBmp();
  TsBackgroundCache behind;
  // The parent's picture is fetched first, as the section is painted over it at the panel's place
  // in the parent.
  SkinData->GetParentBackgroundCache(behind);
  TBitmap* cache = SkinData->CacheBitmap.get();
  PaintSkinDataItem(SkinData, behind, true, cache, TPoint{owner->Left(), owner->Top()},
                    Rect(0, 0, owner->Width(), owner->Height()), 0);
  // Each bevel present takes its width from the text area, and the border is added once: two
  // bevels of width 1 and a border of 3 inset the caption by 5 on each side.
  const int bevels = (owner->BevelOuter() != bvNone) + (owner->BevelInner() != bvNone);
  TRect r = owner->ClientRect();
  InflateRect(r, -(owner->BevelWidth() * bevels + owner->BorderWidth()),
              -(owner->BevelWidth() * bevels + owner->BorderWidth()));
  TCanvas* canvas = cache->Canvas();
  canvas->SetFont(owner->Font());
  SetBkMode(canvas->Handle(), TRANSPARENT);
  // DT_VCENTER centres one line only: the caption's first line is centred by hand.
  const int line = canvas->TextHeight("W");
  // In an area 40 high with a line of 16, the top moves down by 12 and the bottom is set 16 below
  // it. A line taller than the area gives a negative shift and sticks out at both ends.
  r.Top += (RectHeight(r) - line) / 2;
  r.Bottom = r.Top + line;
  // An owner that is not a custom panel has no alignment to ask for, so its caption is centred on
  // one line.
  const UINT flags =
      PanelCtrl ? UINT(AlignmentToTextFlags(owner, PanelCtrl->Alignment())) | DT_VCENTER | DT_WORDBREAK
                : DT_CENTER | DT_VCENTER;
  if (!CaptionText.empty())
    WriteSkinDataText(canvas, CaptionText, owner->Enabled(), false, SkinData, flags, r);
  // Cleared once the face and caption are both in the cache, so the next paint can copy without
  // rendering.
  SkinData->BackgroundChanged = false;
}

void TskPanelWnd::PaintFrame(HDC dc) {
  if (SkinData->CheckUpdating()) return;
  RECT window{}, client{};
  GetWindowRect(HandledWnd, &window);
  GetClientRect(HandledWnd, &client);
  const int w = window.right - window.left, h = window.bottom - window.top;
  const int f = (w - client.right) / 2;
  // Without a frame the client painting covers the whole window and there are no strips to copy.
  if (f <= 0) return;
  // The frame may be asked for before the client was ever painted, so the cache can be missing
  // here as well as stale.
  if (SkinData->BackgroundChanged || !SkinData->CacheBitmap) RenderToCache();
  const bool taken = !dc;
  // A window DC is needed because a client DC cannot reach the frame.
  if (taken) dc = GetWindowDC(HandledWnd);
  CopyBorderStrips(dc, 0, 0, w, h, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0, f);
  if (taken) ReleaseDC(HandledWnd, dc);
}

void TskTransPanelWnd::WndProc(TMessage& Message) {
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      PaintWindow(Message);
      Message.Result = 1;
      return;
    case WM_PRINT:
      // The whole window, as a print wants it: the dialog's own painting adds nothing to it.
      PaintWindow(Message);
      Message.Result = 0;
      return;
    case WM_NCPAINT:
      // Nothing is drawn for the frame alone, and the system's own frame is kept away; PaintWindow
      // copies the edge along with the rest.
      Message.Result = 0;
      return;
  }
  TskMainWnd::WndProc(Message);
}

void TskTransPanelWnd::PaintWindow(TMessage& Message) {
  UpdateWndGeometry(this);
  HDC dc = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : GetWindowDC(HandledWnd);
  // Marked stale each time, so the command below renders again and the panel follows whatever its
  // parent now shows.
  SkinData->BackgroundChanged = true;
  // The base paints the section over the parent's background into the cache.
  SendSkinCommand(HandledWnd, CmdBorderToCache, 0);
  const TRect whole = Rect(0, 0, WindowSize.X, WindowSize.Y);
  // Source and target are the same rectangle, as the cache holds the entire window with its edge.
  // Child windows are left out of the copy and keep what they have drawn.
  SkinData->CopyCacheExcludingChildWindows(HandledWnd, whole, 0, 0, false, dc, whole);
  if (!Message.WParam) ReleaseDC(HandledWnd, dc);
}

}  // namespace tk
