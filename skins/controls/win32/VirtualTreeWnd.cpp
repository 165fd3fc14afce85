// The virtual-tree handler: the skin's colours in the tree's published properties, its frame, and its
// header columns painted through the tree's header-draw events.
#include "skins/controls/win32/VirtualTreeWnd.h"

#include <algorithm>

#include "skins/controls/win32/ControlProps.h"
#include "skins/controls/win32/CornerRepair.h"
#include "skins/controls/win32/HandlerPainting.h"
#include "skins/controls/win32/ScrollBarPainting.h"
#include "skins/controls/win32/ScrollTracking.h"
#include "skins/controls/win32/WindowFace.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/PublishedProps.h"
#include "skins/core/SkinModel.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinDrawing.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/controls/Control.h"
#include "toolkit/graphics/Bitmap.h"

namespace tk {

// Skins a tree that is known only through its published properties. SaveNativeLook records the
// values that ApplySkinLook then overwrites, and RestoreNativeLook takes the header events off
// before it writes the record back, so the save has to come first. While the tree is skinned,
// WndProc answers erasing, frame painting, printing and scrolling itself and leaves other messages
// to the edit handler. The frame is copied from the face cached in SkinData, which is rendered
// again when BackgroundChanged is set.
TK_IMPLEMENT_CLASS(TskVirtualTreeViewWnd, TskEditWnd)

namespace {

constexpr char kPaintEvent[] = "OnAdvancedHeaderDraw";
constexpr char kQueryEvent[] = "OnHeaderDrawQueryElements";

// What the handler changes on a tree, put back as it was when the skin goes.
constexpr std::string_view kVirtualTreePaths[] = {
    "VETColors.CompressedTextColor",
    "VETColors.FileTextColor",
    "VETColors.FolderTextColor",
    "PaintInfoColumn.Color",
    "PaintInfoColumn.Style",
    "Header.Color",
    "Header.Font.Color",
    "Themed",
};

// The event property `name` when the tree has one.
const TPropInfo* EventProp(TControl* tree, std::string_view name) {
  const TPropInfo* prop = tree ? GetPropInfo(tree, name) : nullptr;
  // A missing tree, a missing property and a property that is no event all give null, so callers
  // have one pointer to test.
  return prop && prop->PropType && prop->PropType->Kind == tkMethod ? prop : nullptr;
}

bool EventAssigned(TControl* tree, const TPropInfo* prop) {
  return prop && GetMethodProp(tree, prop).Assigned();
}

}  // namespace

void TskVirtualTreeViewWnd::SaveNativeLook() {
  TskEditWnd::SaveNativeLook();
  // An earlier record is dropped first, so that a second save does not mix with it.
  FSavedProps.Clear();
  FSavedProps.Save(SkinData->OwnerControl, kVirtualTreePaths);
  // One flag is recorded rather than the whole set, because InstallHeaderEvents changes just that
  // element.
  FSavedProps.SaveElement(SkinData->OwnerControl, "Header.Options", "hoOwnerDraw");
}

void TskVirtualTreeViewWnd::InstallHeaderEvents(TControl* tree) {
  const TPropInfo* paint = EventProp(tree, kPaintEvent);
  // An event set by the application wins, and the header then stays as it is. This also ends a
  // second ApplySkinLook early, since the handler's own event is assigned by then.
  if (!paint || EventAssigned(tree, paint)) return;
  SetMethodProp(tree, paint,
                TMethod(TskVTAdvancedHeaderPaintEvent(this, &TskVirtualTreeViewWnd::PaintVTHeader)));
  const TPropInfo* query = EventProp(tree, kQueryEvent);
  // Without a query event the paint event stays installed, but hoOwnerDraw is not switched on.
  if (!query) return;
  if (!EventAssigned(tree, query))
    SetMethodProp(
        tree, query,
        TMethod(TskVTHeaderPaintQueryElementsEvent(this, &TskVirtualTreeViewWnd::QueryVTHeaderElements)));
  std::string_view name;
  ChangeSetPropElement(PropOwnerAtPath(tree, "Header.Options", name), name, "hoOwnerDraw", true);
}

void TskVirtualTreeViewWnd::RemoveHeaderEvents(TControl* tree) {
  // Only the handler's own: an event the application set stays.
  const TMethod paint(TskVTAdvancedHeaderPaintEvent(this, &TskVirtualTreeViewWnd::PaintVTHeader));
  const TMethod query(
      TskVTHeaderPaintQueryElementsEvent(this, &TskVirtualTreeViewWnd::QueryVTHeaderElements));
  // A TMethod built again from the same object and member equals the installed one, which is how
  // the handler knows its own event.
  if (const TPropInfo* prop = EventProp(tree, kPaintEvent); prop && GetMethodProp(tree, prop) == paint)
    SetMethodProp(tree, prop, TMethod());
  // Tested separately, because InstallHeaderEvents may have set the paint event and left an
  // application's query event alone.
  if (const TPropInfo* prop = EventProp(tree, kQueryEvent); prop && GetMethodProp(tree, prop) == query)
    SetMethodProp(tree, prop, TMethod());
}

void TskVirtualTreeViewWnd::ApplySkinLook() {
  TskEditWnd::ApplySkinLook();
  TControl* tree = SkinData->OwnerControl;
  TsSkinManager* manager = SkinData->GetSkinManager();
  // A foreign window has no owner control and so no published properties to colour; it keeps just
  // what the edit handler gave it.
  if (!tree || !manager) return;
  const TsSkinModel& model = manager->Model();
  if (model.IsValidSectionIndex(SkinData->SectionIndex)) {
    const TColor font = model.GeneralData()[size_t(SkinData->SectionIndex)].Props[0].FontColor[0];
    for (const char* path :
         {"VETColors.CompressedTextColor", "VETColors.FileTextColor", "VETColors.FolderTextColor"})
      SetOrdPropAtPath(tree, path, font);
  }
  InstallHeaderEvents(tree);
  // A tree without PaintInfoColumn stops here, with its text colours and header events already set
  // but its header colours untouched.
  if (!GetObjectPropByName(tree, "PaintInfoColumn")) return;
  SetOrdPropAtPath(tree, "PaintInfoColumn.Color", model.GetGlobalColor());
  SetOrdPropAtPath(tree, "PaintInfoColumn.Style", 1);
  if (GetObjectPropByName(tree, "Header")) {
    SetOrdPropAtPath(tree, "Header.Color", model.GetGlobalHotColor());
    SetOrdPropAtPath(tree, "Header.Font.Color", model.GetGlobalFontColor());
    // RDW_FRAME together with RDW_UPDATENOW repaints the non-client area before the call returns,
    // so the new colours show at once.
    if (IsWindow(HandledWnd))
      RedrawWindow(HandledWnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  }
}

void TskVirtualTreeViewWnd::RestoreNativeLook() {
  TskEditWnd::RestoreNativeLook();
  TControl* tree = SkinData->OwnerControl;
  // An owner that is being destroyed is left alone: neither its events nor its properties are
  // written any more.
  if (!tree || SkinData->OwnerIsDestroying()) return;
  RemoveHeaderEvents(tree);
  FSavedProps.Restore(tree);
}

void TskVirtualTreeViewWnd::WndProc(TMessage& Message) {
  if (Detached || !SkinData->IsSkinned()) {
    TskEditWnd::WndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      // A non-zero result tells the system that the background is done, so nothing is filled in
      // under the rows and they do not flicker.
      Message.Result = 1;
      return;
    case WM_NCPAINT:
      PaintNonClient(Message);
      return;
    case WM_PRINT:
      PrintTree(Message);
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollToThumb(Message);
      return;
  }
  TskEditWnd::WndProc(Message);
}

void TskVirtualTreeViewWnd::ScrollToThumb(TMessage& Message) {
  const int bar = Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
  // The thumb's position is stored before the message goes on, for both bars; other scroll codes
  // such as SB_LINEDOWN store nothing.
  if (LOWORD(Message.WParam) == SB_THUMBTRACK)
    StoreScrollPosition(HandledWnd, bar, ScrollMessagePosition(Message.WParam, Message.LParam));
  if (bar == SB_HORZ) {
    TskEditWnd::WndProc(Message);
    return;
  }
  // The tree repaints row by row while it scrolls; once, afterwards, is enough.
  SendMessageW(HandledWnd, WM_SETREDRAW, 0, 0);
  TskEditWnd::WndProc(Message);
  SendMessageW(HandledWnd, WM_SETREDRAW, 1, 0);
  // Switching redraw on again paints nothing by itself, so the window is invalidated, frame
  // included, and painted once here.
  RedrawWindow(HandledWnd, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void TskVirtualTreeViewWnd::PaintFrame(HDC DC) {
  if (SkinData->BackgroundChanged) PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
  PaintParentUnderCorners(SkinData, 0, this);
  // Just the strips along the edges are copied, so the rows inside them are not painted over.
  // Without a cache bitmap there is nothing to copy.
  if (SkinData->CacheBitmap)
    CopyBorderStrips(DC, 0, 0, WindowSize.X, WindowSize.Y, SkinData->CacheBitmap->Canvas()->Handle(), 0, 0,
                     EdgeLeft);
}

void TskVirtualTreeViewWnd::PaintNonClient(TMessage& Message) {
  Message.Result = 0;
  if (!IsWindowVisible(HandledWnd)) return;
  // Must come before PaintFrame, which reads WindowSize and EdgeLeft.
  UpdateWndGeometry(this);
  SkinData->IsUpdating = SkinData->CheckUpdating();
  if (SkinData->IsUpdating) return;
  // A window DC has its origin at the window's corner, not the client's, which fits the 0, 0 that
  // PaintFrame copies to.
  HDC dc = GetWindowDC(HandledWnd);
  PaintFrame(dc);
  LPARAM noParts = 0;
  CallOriginalProc(HandledWnd, WM_PRINT, WPARAM(dc), noParts);
  // The bars come last so that they lie on top of the frame.
  PaintScrollBars(HandledWnd, dc, -1);
  ReleaseDC(HandledWnd, dc);
}

void TskVirtualTreeViewWnd::PrintTree(TMessage& Message) {
  const auto dc = HDC(Message.WParam);
  UpdateWndGeometry(this);
  // A print has to deliver its picture now, so the updating state is cleared instead of being
  // asked for as in PaintNonClient.
  SkinData->IsUpdating = false;
  if (SkinData->BackgroundChanged) PaintWindowToCache(SkinData, HandledWnd, /*borderOnly=*/false);
  TControl* tree = SkinData->OwnerControl;
  // Stays 0 when the tree has no header options or its header is hidden, so the client is then
  // printed without room for a header.
  int headerHeight = 0;
  std::string_view name;
  if (TObject* header = PropOwnerAtPath(tree, "Header.Options", name);
      header && SetPropHasElement(header, name, "hoVisible"))
    headerHeight = int(GetOrdPropAtPath(tree, "Header.Height"));
  {
    // The inner block ends this scope before the same DC is used again below in window
    // coordinates.
    TClientPrintScope client(dc, HandledWnd, EdgeLeft, std::max(headerHeight, 0));
    SendMessageW(HandledWnd, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_OWNED);
  }
  Message.Result = CallOriginalProc(HandledWnd, Message.Msg, Message.WParam, Message.LParam);
  // Drawn after the original procedure, so the skin's frame and bars cover whatever it printed in
  // their place.
  PaintFrame(dc);
  PaintScrollBars(HandledWnd, dc, -1);
}

}  // namespace tk
