// The tab-control handler: its messages, its frame and its tabs.
#include "skins/controls/win32/TabWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/SpinWnd.h"
#include "skins/controls/win32/SystemFonts.h"
#include "skins/controls/win32/TabGeometry.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/AnimationRunning.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SectionItems.h"
#include "skins/core/win32/SkinCommandHandler.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/core/win32/SkinnedText.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Paints a tab control from the skin and keeps a second handler on its scroll arrows. WndProc
// routes erase and print messages to PaintTabControl, which has RenderTabsAndFrame build the
// parent's background, the inactive tabs and the page frame in SkinData's cache bitmap, copies
// that to the DC and adds the selected tab last. DrawTab serves both passes, with `origin` telling
// it where its target lies in the window. WindowSize must be current before a rectangle is
// computed, which is why the painting and page rectangle methods begin with UpdateWndGeometry.
TK_IMPLEMENT_CLASS(TskTabControlWnd, TskMainWnd)

namespace {
// DT_SINGLELINE, DT_VCENTER and DT_CENTER.
constexpr UINT kTabTextFlags = 0x25;
// A tab's text is read into a buffer of this many characters.
constexpr int kTabTextLength = 4096;

// An empty rectangle stands for failure; SkinnedTabRect passes it through unchanged and DrawTab
// then draws nothing.
TRect SystemTabRect(HWND wnd, int index) {
  RECT r{};
  if (!SendMessageW(wnd, TCM_GETITEMRECT, index, LPARAM(&r))) return TRect{};
  return TRect{r.left, r.top, r.right, r.bottom};
}
}  // namespace

// The arrows get their frame painted again as the skin leaves them.
TskTabControlWnd::~TskTabControlWnd() { FreeArrowsHandler(); }

void TskTabControlWnd::FreeArrowsHandler() {
  if (ArrowsHandler) DetachWndHandler(ArrowsHandler->HandledWnd, true, false, ArrowsHandler);
}

int TskTabControlWnd::TabCount() { return int(SendMessageW(HandledWnd, TCM_GETITEMCOUNT, 0, 0)); }

// Skin commands come before the check for an active skin, so a handler without one can still be
// given one. Cases that return have replaced the base's handling; those that break, and all other
// messages, go to the base first and are followed up afterwards.
void TskTabControlWnd::WndProc(TMessage& Message) {
  if (Message.Msg == SkinCommandMessage && HandleTabCommand(Message)) return;
  if (!HandlerSkinActive(this)) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT:
      // The control is drawn on the erase BeginPaint sends.
      PaintByErasing(HandledWnd, true);
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      // A hidden control leaves the switch here and gets the base's handling.
      if (!IsWindowVisible(HandledWnd)) break;
      // During an animation nothing is painted, yet the result is still 1, so the system does not
      // erase the background either.
      if (!AnimationRunning()) PaintTabControl(Message);
      RefreshArrows();
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      // Answered without the base, so no system border is drawn over the skin.
      Message.Result = 0;
      return;
    case WM_PRINT:
      RefreshArrows();
      PaintTabControl(Message);
      Message.Result = 0;
      return;
    case TCM_SETCURSEL:
      // The system's own repaint of the tabs would show between its change and the skin's.
      SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
      // The base's answer stays in Message.Result; the two WM_SETREDRAW calls around it are
      // separate messages and do not touch it.
      TskMainWnd::WndProc(Message);
      SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
      // Turning redraw back on does not repaint by itself, so the whole control is invalidated.
      InvalidateRect(HandledWnd, nullptr, TRUE);
      return;
  }
  // Copied before the base runs, so that WM_SIZE can compare the new window rectangle with the
  // size recorded until then.
  const TPoint sizeBefore = WindowSize;
  TskMainWnd::WndProc(Message);
  if (Message.Msg == WM_SIZE) {
    RefreshArrows();
    RECT r{};
    GetWindowRect(HandledWnd, &r);
    // Shrinking in one direction is enough: going from 300 x 200 to 280 x 220 invalidates the
    // window and its frame. The flags hold no RDW_UPDATENOW, so the painting itself comes later.
    if (r.right - r.left < sizeBefore.X || r.bottom - r.top < sizeBefore.Y)
      RedrawWindow(HandledWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
  } else if (Message.Msg == CM_CONTROLLISTCHANGE) {
    RefreshArrows();
  }
}

// Returns true when the command is finished, which makes WndProc return at once. On false the
// message is untouched and goes the normal way. `ours` tells whether the command names the manager
// this handler is skinned by; commands for another manager are still broadcast to the children.
bool TskTabControlWnd::HandleTabCommand(TMessage& Message) {
  const bool ours = Message.LParam == LPARAM(SkinData->GetSkinManager());
  const auto broadcast = [&] { BroadcastSkinCommand(SkinData->OwnerControl, HandledWnd, Message); };
  switch (HIWORD(Message.WParam)) {
    case CmdSetNewSkin:
      // The base passes a skin of its own manager on to the children.
      TskMainWnd::WndProc(Message);
      if (!ours) broadcast();
      return true;
    case CmdRemoveSkin:
      TskMainWnd::WndProc(Message);
      // The arrows' handler goes only when the own manager's skin is removed; another manager's
      // removal leaves it in place.
      if (ours) FreeArrowsHandler();
      broadcast();
      if (ours) {
        InvalidateRect(HandledWnd, nullptr, TRUE);
        RedrawWindow(HandledWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
      }
      return true;
    case CmdRefresh:
      TskMainWnd::WndProc(Message);
      if (ours) RefreshArrows();
      // With the own manager and a visible control the broadcast is left out.
      if (!ours || !IsWindowVisible(HandledWnd)) broadcast();
      return true;
    case CmdGetCaptionHeight:
      // A page control asks which manager skins the foreign tab control it lies in.
      Message.Result = LRESULT(SkinData->GetSkinManager());
      return true;
  }
  return false;
}

// Called on each erase, print and resize, so it returns early while the handler still sits on the
// current arrow window. Otherwise the old handler goes first, whether the arrows were recreated,
// have vanished or the handler was detached, and a new one is made only if there is an arrow
// window.
void TskTabControlWnd::RefreshArrows() {
  if (!HandlerSkinActive(this)) return;
  HWND arrows = FindWindowExW(HandledWnd, nullptr, UPDOWN_CLASSW, nullptr);
  if (ArrowsHandler && ArrowsHandler->HandledWnd == arrows && !ArrowsHandler->Detached) return;
  FreeArrowsHandler();
  if (arrows)
    ArrowsHandler.reset(
        Create<TskSpinWnd>(arrows, nullptr, SkinData->GetSkinManager(), AnsiString("UPDOWNBTN"), false));
}

void TskTabControlWnd::GetPageRect(TRect& Rect) {
  UpdateWndGeometry(this);
  RECT r{0, 0, WindowSize.X, WindowSize.Y};
  // With FALSE the message turns a window rectangle into the display area left for the pages.
  SendMessageW(HandledWnd, TCM_ADJUSTRECT, FALSE, LPARAM(&r));
  // The top moves down by 2 and SplitAtTabs later takes off 4. With top tabs and a display area
  // starting at 24, the page starts at 26 and the frame at 22.
  Rect = TRect{r.left, r.top + 2, r.right, r.bottom};
}

void TskTabControlWnd::GetPageFrameRect(TRect& Rect) {
  UpdateWndGeometry(this);
  Rect = TRect{0, 0, WindowSize.X, WindowSize.Y};
  // Without tabs there is no strip to cut off, so the frame fills the whole window.
  if (TabCount() <= 0) return;
  TRect page;
  GetPageRect(page);
  Rect = SplitAtTabs(Rect, page, TabPositionOf(DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE)))).Frame;
}

// WindowSize is read only after GetPageRect, which has just refreshed it.
TRect TskTabControlWnd::TabStripRect() {
  TRect page;
  GetPageRect(page);
  return SplitAtTabs(TRect{0, 0, WindowSize.X, WindowSize.Y}, page,
                     TabPositionOf(DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE))))
      .Strip;
}

TRect TskTabControlWnd::TabRect(int index, bool active) {
  // TCM_GETCURSEL gives -1 when no tab is selected; that index ends here as an empty rectangle,
  // which the painting code skips.
  if (index < 0 || index >= TabCount()) return TRect{};
  return SkinnedTabRect(SystemTabRect(HandledWnd, index), DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE)),
                        active);
}

// The tab's own size serves as the tab size. That holds for tabs of unequal width too, since
// TabRow uses only the extent across the rows: the height for top and bottom tabs, the width for
// side tabs.
int TskTabControlWnd::TabRowOf(int index) {
  const TRect tab = SystemTabRect(HandledWnd, index);
  const int rows = int(SendMessageW(HandledWnd, TCM_GETROWCOUNT, 0, 0));
  return TabRow(tab, TabPositionOf(DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE))),
                TSize{RectWidth(tab), RectHeight(tab)}, TabStripRect(), rows);
}

void TskTabControlWnd::PaintTabControl(TMessage& Message) {
  UpdateWndGeometry(this);
  // While an update is running nothing is painted, and the flag stays set in SkinData.
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  // A message without a DC in wParam paints into the window's own DC, which the guard then has to
  // release.
  const bool taken = !Message.WParam;
  HDC dc = taken ? GetDC(HandledWnd) : reinterpret_cast<HDC>(Message.WParam);
  const int saved = SaveDC(dc);
  ScopeGuard release([&] {
    RestoreDC(dc, saved);
    if (taken) ReleaseDC(HandledWnd, dc);
  });
  RenderTabsAndFrame();
  TBitmap* cache = SkinData->CacheBitmap.get();
  const int selected = TabCount() > 0 ? int(SendMessageW(HandledWnd, TCM_GETCURSEL, 0, 0)) : -1;
  const TRect active = TabRect(selected, true);
  const int clip = SaveDC(dc);
  // The selected tab's area is left out of the large copy and filled once from its own bitmap
  // below, so the state without that tab does not flash up.
  if (!IsRectEmpty(active)) ExcludeClipRect(dc, active.Left, active.Top, active.Right, active.Bottom);
  BitBlt(dc, 0, 0, WindowSize.X, WindowSize.Y, cache->Canvas()->Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, clip);
  if (!IsRectEmpty(active)) {
    // The selected tab last, over the page frame it opens into.
    TOwned<TBitmap> tab = CreateBmp32(RectWidth(active), RectHeight(active));
    tab->Canvas()->Font()->Assign(cache->Canvas()->Font());
    BitBlt(tab->Canvas()->Handle(), 0, 0, tab->Width(), tab->Height(), cache->Canvas()->Handle(), active.Left,
           active.Top, SRCCOPY);
    // The bitmap starts at the tab's top-left corner; passing that corner as origin makes DrawTab
    // draw at {0, 0}.
    DrawTab(selected, 2, tab.get(), TPoint{active.Left, active.Top});
    BitBlt(dc, active.Left, active.Top, tab->Width(), tab->Height(), tab->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  // Graphic controls have no window to repaint them, so they are drawn after the copies that would
  // cover them.
  if (TWinControl* owner = SkinData->OwnerWindowed()) PaintGraphicControls(dc, owner, true, TPoint{0, 0});
}

// Draws everything except the selected tab into the cache. The order matters: background, inactive
// tabs, then the frame over their inner edges.
void TskTabControlWnd::RenderTabsAndFrame() {
  SkinData->BackgroundChanged = true;
  const DWORD style = DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE));
  const int count = TabCount();
  TsSkinManager* manager = SkinData->GetSkinManager();
  const AnsiString frame = TabFrameSection(style, count > 0, SkinData->SkinSection());
  const int frameIndex = manager->Model().GetSectionIndex(frame);
  // The section is chosen anew on each render, since it depends on the style and on whether there
  // are tabs. If the skin lacks it, the previous index stays.
  if (frameIndex >= 0) SkinData->SectionIndex = frameIndex;
  const TsBackgroundCache behind = PrepareHandlerCache(this);
  TBitmap* cache = SkinData->CacheBitmap.get();
  FillFromParent(cache->Canvas()->Handle(), this, behind, TRect{0, 0, WindowSize.X, WindowSize.Y});
  if (count > 0) {
    const int selected = int(SendMessageW(HandledWnd, TCM_GETCURSEL, 0, 0));
    const int rows = std::max(1, int(SendMessageW(HandledWnd, TCM_GETROWCOUNT, 0, 0)));
    // The rows are looked up once per tab before the nested loops, because TabRowOf sends several
    // messages. With a single row the preset 1 already fits.
    std::vector<int> rowOf(std::size_t(count), 1);
    if (rows > 1)
      for (int i = 0; i < count; ++i) rowOf[std::size_t(i)] = TabRowOf(i);
    // Row by row from the farthest: a nearer row's tabs overlap the farther row's.
    for (int row = 1; row <= rows; ++row)
      for (int i = 0; i < count; ++i)
        if (i != selected && rowOf[std::size_t(i)] == row) DrawTab(i, 0, cache, TPoint{0, 0});
  }
  TRect frameRect;
  GetPageFrameRect(frameRect);
  PaintSectionItem(frameIndex, frame, behind, -1, -1, manager, cache, PosInParent, frameRect, 0);
  SkinData->BackgroundChanged = false;
}

// State 2 picks the active rectangle, larger than the inactive one for real tabs. `r` stays in
// window coordinates for reading the cache, while `local` is the same rectangle in the target:
// with r.Left 100 and origin.X 100, local.Left is 0.
void TskTabControlWnd::DrawTab(int index, int state, TBitmap* target, TPoint origin) {
  const TRect r = TabRect(index, state == 2);
  if (IsRectEmpty(r) || (state == 1 && r.Left < 0)) return;
  const DWORD style = DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE));
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  const AnsiString name = TabSection(style);
  const int section = model.GetSectionIndex(name);
  TRect local = r;
  OffsetRect(local, -origin.X, -origin.Y);
  TBitmap* cache = SkinData->CacheBitmap.get();
  // If the skin has no border mask for the tabs, the face is skipped and only the text is drawn
  // over what the target already holds.
  if (model.ConstIndexes.TabTop >= 0 && section >= 0 &&
      model.GetMaskIndexInherited(section, name, "BORDERSMASK") >= 0) {
    TOwned<TBitmap> face = CreateBmp32(RectWidth(r), RectHeight(r));
    BitBlt(face->Canvas()->Handle(), 0, 0, face->Width(), face->Height(), cache->Canvas()->Handle(), r.Left,
           r.Top, SRCCOPY);
    PaintSectionItem(section, name, MakeBackgroundCache(cache, 0, 0), -1, -1, manager, face.get(),
                     TPoint{r.Left, r.Top}, TRect{0, 0, face->Width(), face->Height()}, state);
    TRect shown = local;
    if (state != 2) {
      // The frame of top and left tabs stays whole over their inner edge.
      TRect frame;
      GetPageFrameRect(frame);
      const TTabPosition position = TabPositionOf(style);
      // An inactive top tab ending at 24 over a frame starting at 22 is copied only down to 22.
      // Subtracting the origin brings the frame's edge into target coordinates.
      if (position == TTabPosition::Top) shown.Bottom = std::min(shown.Bottom, frame.Top - origin.Y);
      if (position == TTabPosition::Left) shown.Right = std::min(shown.Right, frame.Left - origin.X);
    }
    if (!IsRectEmpty(shown))
      BitBlt(target->Canvas()->Handle(), shown.Left, shown.Top, RectWidth(shown), RectHeight(shown),
             face->Canvas()->Handle(), shown.Left - local.Left, shown.Top - local.Top, SRCCOPY);
  }
  DrawTabText(index, state, target, local);
}

void TskTabControlWnd::DrawTabText(int index, int state, TBitmap* target, const TRect& r) {
  TCanvas* canvas = target->Canvas();
  // Needs both the owner-draw setting and an assigned event; otherwise the handler writes the text
  // itself.
  if (auto* tabs = dynamic_cast<TCustomTabControl*>(SkinData->OwnerControl);
      tabs && tabs->OwnerDraw() && tabs->OnDrawTab) {
    auto* own = static_cast<TControlCanvas*>(tabs->Canvas());
    TCanvasLock lock(*own);
    own->SetHandle(canvas->Handle());
    // Unbinds the control's canvas from the target's DC even if the event throws, and does so
    // before the lock is released.
    ScopeGuard back([&] { own->SetHandle(nullptr); });
    tabs->OnDrawTab(tabs, index, r, state == 2);
    return;
  }
  std::vector<wchar_t> buffer(kTabTextLength, L'\0');
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = buffer.data();
  item.cchTextMax = kTabTextLength;
  if (!SendMessageW(HandledWnd, TCM_GETITEMW, index, LPARAM(&item))) return;
  buffer.back() = L'\0';
  // The control may answer with a pointer to its own text instead of filling the buffer, so the
  // returned pointer is used.
  const WideString text(reinterpret_cast<const char16_t*>(item.pszText ? item.pszText : buffer.data()));
  TRect area = r;
  InflateRect(area, -3, -3);
  const DWORD style = DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE));
  const TTabPosition position = TabPositionOf(style);
  if (position == TTabPosition::Left || position == TTabPosition::Right) {
    DrawSideTabText(text, item.iImage, state, target, area);
    return;
  }
  canvas->Font()->Assign(SkinData->CacheBitmap->Canvas()->Font());
  SetBkMode(canvas->Handle(), TRANSPARENT);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(HandledWnd, TCM_GETIMAGELIST, 0, 0));
  int iw = 0, ih = 0;
  if (images && item.iImage >= 0 && ImageList_GetIconSize(images, &iw, &ih)) {
    const int textWidth = canvas->TextExtent(text).cx;
    // Image and text are centred as one block with 8 pixels of spacing. In a tab 100 wide starting
    // at 0, a 16 pixel image and 40 pixel text give x = 18, and the text area runs from 38 to 82.
    const int x = r.Left + (RectWidth(r) - (textWidth + iw + 8)) / 2;
    ImageList_Draw(images, item.iImage, canvas->Handle(), x, area.Top + (RectHeight(area) - ih) / 2,
                   ILD_TRANSPARENT);
    area.Left = x + iw + 4;
    area.Right = area.Left + textWidth + 4;
  }
  TsSkinManager* manager = SkinData->GetSkinManager();
  const int section = manager->Model().GetSectionIndex(TabSection(style));
  // Hot and active tabs share one text look, and without a tab section the frame's section
  // supplies it.
  WriteSectionText(canvas, text, IsWindowEnabled(HandledWnd), area, kTabTextFlags,
                   section >= 0 ? section : SkinData->SectionIndex, state != 0, manager);
}

// Draws with GDI directly because the font has to be turned. The area `r` is already inset by 3 on
// each side.
void TskTabControlWnd::DrawSideTabText(const WideString& text, int image, int state, TBitmap* target,
                                       TRect r) {
  const DWORD style = DWORD(GetWindowLongPtrW(HandledWnd, GWL_STYLE));
  const TTabPosition position = TabPositionOf(style);
  HDC dc = target->Canvas()->Handle();
  LOGFONTW own{};
  GetObjectW(SkinData->CacheBitmap->Canvas()->Font()->Handle(), sizeof own, &own);
  const LOGFONTW turnedFont = TurnedTabFont(own, TabTextEscapement(position));
  HFONT turned = CreateFontIndirectW(&turnedFont);
  HGDIOBJ before = SelectObject(dc, turned);
  ScopeGuard restore([&] {
    // The old font goes back first, since a font must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, before);
    DeleteObject(turned);
  });
  TsSkinManager* manager = SkinData->GetSkinManager();
  const TsSkinModel& model = manager->Model();
  const int section = model.GetSectionIndex(TabSection(style));
  // A section with only one state keeps its normal colour even when hot or active; without a
  // section the DC's text colour stays as it is.
  if (section >= 0) {
    const TsGeneralData& data = model.GeneralData()[std::size_t(section)];
    SetTextColor(
        dc, ColorToRGB(TColor(state != 0 && data.States > 1 ? data.HotFontColor[0] : data.FontColor[0])));
  }
  SetBkMode(dc, TRANSPARENT);
  SIZE extent{};
  // The extent is measured as if the text were horizontal: cx is the length along the tab, cy the
  // thickness across it.
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()), &extent);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(HandledWnd, TCM_GETIMAGELIST, 0, 0));
  int iw = 0, ih = 0;
  const bool withImage = images && image >= 0 && ImageList_GetIconSize(images, &iw, &ih);
  // Image first, then the text, the two centred along the tab.
  const int along = extent.cx + (withImage ? ih + 4 : 0);
  // In an area 100 high starting at 0, a text 50 long and an image 16 high take 70, so the image
  // starts at 15 and the text at 35.
  int y = r.Top + (RectHeight(r) - along) / 2;
  // The selected tab's content moves 2 pixels away from the pages.
  const int outward = state == 2 ? (position == TTabPosition::Left ? -2 : 2) : 0;
  const int middle = r.Left + RectWidth(r) / 2 + outward;
  if (withImage) {
    ImageList_Draw(images, image, dc, middle - iw / 2, y, ILD_TRANSPARENT);
    y += ih + 4;
  }
  // A text turned clockwise starts at its top right corner, one turned the other way at its bottom left.
  if (position == TTabPosition::Right)
    TextOutW(dc, middle + extent.cy / 2, y, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()));
  else
    TextOutW(dc, middle - extent.cy / 2, y + extent.cx, reinterpret_cast<const wchar_t*>(text.c_str()),
             int(text.size()));
}

}  // namespace tk
