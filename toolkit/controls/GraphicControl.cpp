// TControlCanvas, TGraphicControl and TCustomControl.
#include "toolkit/controls/GraphicControl.h"

#include <algorithm>
#include <vector>

#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {
// The canvases holding a fetched device context, main thread only.
std::vector<TControlCanvas*>& canvasesWithContexts() {
  static std::vector<TControlCanvas*> list;
  return list;
}
}  // namespace

TK_IMPLEMENT_CLASS(TControlCanvas, TCanvas)

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* value) {
  if (value == FControl) return;
  // The fetched context belongs to the old control's window, so it goes back while FControl and
  // FWindow still match.
  FreeHandle();
  FControl = value;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  HDC dc = nullptr;
  HWND wnd = nullptr;
  if (auto* win = dynamic_cast<TWinControl*>(FControl)) {
    wnd = win->Handle();
    dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  } else if (TWinControl* parent = FControl->Parent()) {
    wnd = parent->Handle();
    dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (dc) {
      // The origin moves first because the clip rectangle is given in logical units. For a control
      // at (30, 10) sized 100 by 20, drawing at (0, 0) lands on the parent's (30, 10), and the
      // clip covers 30 to 130 across and 10 to 30 down.
      SetViewportOrgEx(dc, FControl->Left(), FControl->Top(), nullptr);
      IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
    }
  }
  if (!dc) return;
  FDeviceContext = dc;
  FWindow = wnd;
  // Listed only once a context was really fetched; FreeHandle takes the canvas off again.
  canvasesWithContexts().push_back(this);
  SetHandle(dc);
  UpdateTextFlags();
}

void TControlCanvas::FreeHandle() {
  // Without a fetched context, a handle still present came from SetHandle, as in WMPaint, and is
  // not this canvas's to release.
  if (!FDeviceContext) {
    if (HandleAllocated()) SetHandle(nullptr);
    return;
  }
  SetHandle(nullptr);
  ReleaseDC(FWindow, FDeviceContext);
  FDeviceContext = nullptr;
  FWindow = nullptr;
  std::erase(canvasesWithContexts(), this);
}

void TControlCanvas::UpdateTextFlags() {
  if (!FControl) return;
  int flags = TextFlags() & ~ETO_RTLREADING;
  if (FControl->UseRightToLeftReading()) flags |= ETO_RTLREADING;
  SetTextFlags(flags);
}

void TControlCanvas::FreeDeviceContexts() {
  // Works on a copy, since FreeHandle erases from the shared list during the loop. A canvas whose
  // lock cannot be had is skipped and keeps its context.
  auto list = canvasesWithContexts();
  for (TControlCanvas* c : list)
    if (c->TryLock()) {
      c->FreeHandle();
      c->Unlock();
    }
}

void TControlCanvas::FreeDeviceContextsOf(TControl* control) {
  auto list = canvasesWithContexts();
  // Graphic controls draw on their parent's window, so their canvases must let go too when that
  // window does.
  for (TControlCanvas* c : list)
    if (c->FControl == control || (c->FControl && c->FControl->Parent() == control)) c->FreeHandle();
}

// ---- TCanvasFontSelection

TCanvasFontSelection::TCanvasFontSelection(TCanvas* canvas) : FDc(canvas->Handle()) {
  // The canvas selects its own objects anew after what is done here.
  canvas->Refresh();
  FOld = SelectObject(FDc, canvas->Font()->Handle());
}

TCanvasFontSelection::~TCanvasFontSelection() { SelectObject(FDc, FOld); }

// ---- TGraphicControl

TK_IMPLEMENT_CLASS(TGraphicControl, TControl)
TK_MESSAGES(TGraphicControl, TK_MESSAGE(WM_PAINT, WMPaint))

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WMPaint(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (!dc || ComponentState().Contains(csDestroying)) return;
  TCanvasLock lock(*FCanvas);
  // A context fetched earlier is released before the message's one takes its place; otherwise
  // FDeviceContext would still be set and FreeHandle would treat the two as one.
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  // Declared after the lock, so the handle is dropped before the lock is, even when Paint throws.
  ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
  FCanvas->UpdateTextFlags();
  Paint();
}

// ---- TCustomControl

TK_IMPLEMENT_CLASS(TCustomControl, TWinControl)
TK_MESSAGES(TCustomControl, TK_MESSAGE(WM_PAINT, WMPaint))

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::WMPaint(TMessage& message) {
  FControlState.Include(csCustomPaint);
  ScopeGuard clear([&] { FControlState.Exclude(csCustomPaint); });
  Inherited(&ClassInfo, message);
}

void TCustomControl::PaintWindow(HDC dc) {
  TCanvasLock lock(*FCanvas);
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  ScopeGuard release([&] { FCanvas->SetHandle(nullptr); });
  FCanvas->UpdateTextFlags();
  Paint();
}

}  // namespace tk
