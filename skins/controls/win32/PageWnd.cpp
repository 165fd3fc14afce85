// The page-control handler and the page handler.
#include "skins/controls/win32/PageWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/ControlTreePainting.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Gives the pages of a tab control handlers of their own and paints behind each page what its tab
// control shows there. The page control's handler looks for pages without a handler when it is
// made, and again on frame painting, child creation or destruction, printing and a change of
// selection. What it makes goes into one shared list that owns the handlers. A page has no picture
// itself: it asks its parent window for a bitmap or a colour, and passes the same question on,
// with its own position added, when its children ask.
TK_IMPLEMENT_CLASS(TskPageControlWnd, TskTabControlWnd)
TK_IMPLEMENT_CLASS(TskPageWnd, TskMainWnd)

std::vector<TOwned<TskPageWnd>>& PageHandlers() {
  // Never destroyed: a handler freed after the windows at exit would give back what is gone.
  static auto* handlers = new std::vector<TOwned<TskPageWnd>>;
  return *handlers;
}

void FreePageHandlers() {
  std::vector<TOwned<TskPageWnd>>& handlers = PageHandlers();
  // The entry leaves the list before it is detached, so code reached from the detach finds a list
  // without it. The window is read from the moved-out handler because the list's slot is empty
  // after the move.
  while (!handlers.empty()) {
    TOwned<TskPageWnd> first = std::move(handlers.front());
    handlers.erase(handlers.begin());
    DetachWndHandler(first->HandledWnd, /*freeIt=*/true, /*frameChanged=*/false, first);
  }
}

namespace {
// Frees the page handlers whose window `drop` names, in order.
template <class Pred>
void DropPageHandlersWhere(Pred drop) {
  std::vector<TOwned<TskPageWnd>>& handlers = PageHandlers();
  // Erasing yields the entry after the erased one, so the iterator is stepped by hand for kept
  // entries alone. With A, B and C in the list and B dropped, the loop goes from A straight to C.
  for (auto it = handlers.begin(); it != handlers.end();) {
    if (!drop((*it)->HandledWnd)) {
      ++it;
      continue;
    }
    TOwned<TskPageWnd> gone = std::move(*it);
    it = handlers.erase(it);
    DetachWndHandler(gone->HandledWnd, /*freeIt=*/true, /*frameChanged=*/false, gone);
  }
}

// Handlers of pages whose windows are gone are freed before new ones join: a page control that makes
// and drops pages does not fill the list.
void DropPageHandlersOfGoneWindows() {
  DropPageHandlersWhere([](HWND page) { return !IsWindow(page); });
}

// The window itself is asked, not the list, so a page that got its handler elsewhere counts as
// handled too. This is what lets PreparePages run again and again without giving a page a second
// handler.
bool PageIsHandled(HWND wnd) { return SendSkinCommand(wnd, CmdIsHandled, 0) == 1; }
}  // namespace

TskPageControlWnd::TskPageControlWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager,
                                     AnsiString Section, bool Repaint)
    : TskTabControlWnd(Wnd, SkinData, SkinManager, Section, Repaint) {
  // Pages that already have windows get their handlers at once; later ones are picked up by the
  // messages that call PreparePages again.
  PreparePages();
}

void TskPageControlWnd::BeforeDestruction() {
  // Kept before the base winds the handler down, since the pages are matched against this window
  // afterwards.
  const HWND wnd = HandledWnd;
  TskTabControlWnd::BeforeDestruction();
  // The pages show the control's frame behind them: without the control's handler they are the system's
  // again, not left subclassed and without their visual style.
  DropPageHandlersWhere([wnd](HWND page) { return GetParent(page) == wnd; });
}

void TskPageControlWnd::PreparePages() {
  DropPageHandlersOfGoneWindows();
  TsSkinManager* manager = SkinData->GetSkinManager();
  // A toolkit page control names its sheets itself. A sheet whose window does not exist yet is
  // skipped and is found on a later call.
  if (auto* pages = dynamic_cast<TPageControl*>(SkinData->OwnerControl)) {
    for (int i = 0; i < pages->PageCount(); ++i) {
      TTabSheet* sheet = pages->Pages(i);
      if (!sheet->HandleAllocated() || PageIsHandled(sheet->Handle())) continue;
      TOwned<TskPageWnd> page =
          Own(Create<TskPageWnd>(sheet->Handle(), nullptr, manager, AnsiString("CHECKBOX"), false));
      // Set after construction, so the constructor of the page handler cannot rely on it. It stays
      // null for pages found as plain child windows below.
      page->Page = sheet;
      PageHandlers().push_back(std::move(page));
    }
    return;
  }
  for (HWND child = GetWindow(HandledWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[32]{};
    GetClassNameW(child, cls, 32);
    // The scroll arrows have a handler of their own.
    if (lstrcmpiW(cls, UPDOWN_CLASSW) == 0 || PageIsHandled(child)) continue;
    PageHandlers().push_back(Own(Create<TskPageWnd>(child, nullptr, manager, AnsiString("CHECKBOX"), false)));
  }
}

void TskPageControlWnd::WndProc(TMessage& Message) {
  // Skin commands go to the base even while the skin is inactive, and an inactive skin leaves the
  // remaining messages to the base as well.
  if (Message.Msg == SkinCommandMessage || !HandlerSkinActive(this)) {
    TskTabControlWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_NCPAINT:
      PreparePages();
      Message.Result = 0;
      return;
    case WM_PARENTNOTIFY:
      // The low word tells what happened to the child. The message still goes on to the base after
      // the pages were looked through.
      if (LOWORD(Message.WParam) == WM_CREATE || LOWORD(Message.WParam) == WM_DESTROY) PreparePages();
      break;
    case WM_PRINT:
      RefreshArrows();
      PreparePages();
      PaintTabControl(Message);
      Message.Result = 0;
      return;
    case TCM_SETCURSEL:
      // The pages are prepared before the base passes the selection on, so a page about to be
      // shown already has its handler if its window exists.
      if (TControl* owner = SkinData->OwnerControl) {
        PreparePages();
        RequestSkinHandler(owner);
      }
      break;
  }
  TskTabControlWnd::WndProc(Message);
}

TskPageWnd::TskPageWnd(HWND Wnd, TsCommonData* SkinData, TsSkinManager* SkinManager, AnsiString Section,
                       bool Repaint)
    : TskMainWnd(Wnd, SkinData, SkinManager, Section, Repaint) {
  UpdateWndGeometry(this);
}

void TskPageWnd::WndProc(TMessage& Message) {
  // Answered ahead of the test for an active skin, so children get a background description from
  // the page in either case. A command without a record to fill falls through to the base.
  if (Message.Msg == SkinCommandMessage && HIWORD(Message.WParam) == CmdGetBackground && Message.LParam) {
    AnswerBackground(Message);
    return;
  }
  if (!HandlerSkinActive(this) || Message.Msg == SkinCommandMessage) {
    TskMainWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_PAINT: {
      if (!IsWindowVisible(HandledWnd)) break;
      PAINTSTRUCT ps{};
      // BeginPaint also validates the update region; without it Windows would go on sending
      // WM_PAINT.
      BeginPaint(HandledWnd, &ps);
      PaintBackground(ps.hdc);
      EndPaint(HandledWnd, &ps);
      Message.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      if (!IsWindowVisible(HandledWnd)) break;
      PaintBackground(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      Message.Result = 0;
      return;
    case WM_PRINT:
      PaintBackground(reinterpret_cast<HDC>(Message.WParam));
      Message.Result = 0;
      return;
  }
  // The base sees the message first; the attach is then requested for a control just created on
  // the page.
  TskMainWnd::WndProc(Message);
  if (Message.Msg == WM_PARENTNOTIFY && LOWORD(Message.WParam) == WM_CREATE)
    RequestTopLevelAttach(HandledWnd);
}

void TskPageWnd::AnswerBackground(TMessage& Message) {
  auto& info = *reinterpret_cast<TsBackgroundInfo*>(Message.LParam);
  UpdateWndGeometry(this);
  // The parent describes its own background, and the page's place in the parent is added so that
  // the asking child can find its part. A page at (4, 24) whose parent answers with offset (10, 5)
  // reports (14, 29). Nested pages add up in the same way.
  GetWndBackgroundInfo(info, GetParent(HandledWnd), info.PaintNow);
  const TPoint at = Page ? TPoint{Page->Left(), Page->Top()} : PosInParent;
  info.OffsetX += at.X;
  info.OffsetY += at.Y;
  Message.Result = 1;
}

void TskPageWnd::PaintBackground(HDC dc) {
  if (!dc) return;
  UpdateWndGeometry(this);
  const HWND parent = GetParent(HandledWnd);
  TsBackgroundInfo info;
  info.Area = TRect{0, 0, WindowSize.X, WindowSize.Y};
  GetWndBackgroundInfo(info, parent, false);
  if (info.Kind == TsBackgroundKind::Bitmap) {
    // Captures the record by reference, so the second call below judges the answer of the second
    // request.
    const auto empty = [&] {
      return !info.Bitmap || info.Bitmap->Width() == 0 || info.Bitmap->Height() == 0;
    };
    if (empty()) {
      // An empty bitmap means the parent has not rendered yet. It is told to paint, with the
      // bitmap's own canvas as target where there is one, and is then asked again. The new answer
      // may be a colour, which is filled below; a bitmap that is still empty ends the painting.
      SendMessageW(parent, WM_PAINT, WPARAM(info.Bitmap ? info.Bitmap->Canvas()->Handle() : nullptr), 0);
      GetWndBackgroundInfo(info, parent, false);
    }
    if (info.Kind == TsBackgroundKind::Bitmap && empty()) return;
  }
  if (info.Kind == TsBackgroundKind::Bitmap && info.Bitmap) {
    // The source point is the page's place in its parent plus the parent's own offset in the
    // bitmap. A page at (4, 24) with offset (10, 5) copies from (14, 29), so the picture runs on
    // across the page's edge.
    BitBlt(dc, 0, 0, WindowSize.X, WindowSize.Y, info.Bitmap->Canvas()->Handle(),
           PosInParent.X + info.OffsetX, PosInParent.Y + info.OffsetY, SRCCOPY);
  } else {
    FillRectSolid(dc, TRect{0, 0, WindowSize.X, WindowSize.Y}, info.Color);
  }
  // Graphic controls have no window and must be drawn over the fresh background, hence after it.
  // The child windows are told last, when what they may show through is complete.
  if (Page) PaintGraphicControls(dc, Page, true, TPoint{0, 0});
  SendParentUpdatedToChildWindows(HandledWnd);
}

}  // namespace tk
