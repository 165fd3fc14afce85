// The rmBorder move and size: the form stays where it is while an inverted outline follows the mouse on
// the desktop's DC, and moves once, at the button-up. One drag runs at a time, whatever the form.
#include <algorithm>

#include "skins/forms/win32/InteractionBindings.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Form.h"

namespace tk {

namespace {

struct TOutlineDrag {
  TsSkinProvider* Provider = nullptr;  // borrowed: whose form the outline stands for; nil while none runs
  bool Sizing = false;
  bool FirstMove = false;
  TPoint Start{};  // the cursor where the outline was last where the form is
  TRect Origin{};  // the outline at Start
  TRect Frame{};   // left, top, right, bottom as drawn now
  int MinWidth = 0, MinHeight = 0;
  Longint Edge = 0;  // the sizing edge (HTLEFT ... HTBOTTOMRIGHT); 0: the bottom-right corner
  HDC Dc = nullptr;
  int SavedDc = 0;
};
TOutlineDrag drag;

bool MovesLeft(Longint edge) { return edge == HTLEFT || edge == HTTOPLEFT || edge == HTBOTTOMLEFT; }
bool MovesTop(Longint edge) { return edge == HTTOP || edge == HTTOPLEFT || edge == HTTOPRIGHT; }
bool MovesRight(Longint edge) {
  return edge == HTRIGHT || edge == HTTOPRIGHT || !(MovesLeft(edge) || MovesTop(edge) || edge == HTBOTTOM);
}
bool MovesBottom(Longint edge) {
  return edge == HTBOTTOM || edge == HTBOTTOMLEFT || !(MovesTop(edge) || edge == HTLEFT || edge == HTRIGHT);
}

// An MDI child's outline in its parent's client coordinates, moved onto the screen.
TPoint MdiChildShift(TsSkinProvider& provider) {
  TsSkinProvider* parent = MdiParentProvider;
  if (provider.OwnerForm->FormStyle() != fsMDIChild || !parent || !parent->OwnerForm) return {};
  TForm* form = parent->OwnerForm;
  const int menuLines = parent->MenuLineVisible() ? parent->GetMenuLineCount() * parent->MenuLineHeight() : 0;
  return Point(parent->GetFrameWidth(true) + form->Left() + form->BorderWidth() + 1,
               2 * parent->StdFrameWidth(true) + form->Top() + parent->CaptionHeight(true) + menuLines +
                   form->BorderWidth() - 2);
}

void DrawOutline(const TRect& r, const TPoint& shift) {
  const POINT points[5] = {{r.Left + shift.X, r.Top + shift.Y},
                           {r.Right + shift.X, r.Top + shift.Y},
                           {r.Right + shift.X, r.Bottom + shift.Y},
                           {r.Left + shift.X, r.Bottom + shift.Y},
                           {r.Left + shift.X, r.Top + shift.Y}};
  InteractionBindings().Polyline(drag.Dc, points, 5);
}

// The outline erased (drawn again in R2_NOT) and the desktop's DC given back.
void ReleaseOutline(TsSkinProvider& provider) {
  if (!drag.Dc) return;
  DrawOutline(drag.Frame, MdiChildShift(provider));
  RestoreDC(drag.Dc, drag.SavedDc);
  InteractionBindings().ReleaseDC(GetDesktopWindow(), drag.Dc);
  drag.Dc = nullptr;
}

}  // namespace

bool TsSkinProvider::FrameDragCommand(TMessage& Message) {
  const WPARAM command = Message.WParam & 0xFFF0;
  if (ResizeMode() != rmBorder || !OwnerForm->Enabled() || FrameDragging) return false;
  if (command != SC_MOVE && command != SC_SIZE) return false;
  drag = TOutlineDrag{};
  drag.Provider = this;
  drag.Sizing = command == SC_SIZE;
  drag.FirstMove = true;
  // The system's own sizing command names the grabbed edge in its low bits (WMSZ_LEFT ...).
  const WPARAM edge = Message.WParam & 0xF;
  if (drag.Sizing && edge >= WMSZ_LEFT && edge <= WMSZ_BOTTOMRIGHT)
    drag.Edge = Longint(edge - WMSZ_LEFT + HTLEFT);
  SetCapture(FormWnd());
  return true;
}

void TsSkinProvider::BeginFrameDrag(int x, int y) {
  if (drag.Provider != this) return;
  FrameDragging = true;
  drag.Dc = InteractionBindings().GetDCEx(GetDesktopWindow(), nullptr,
                                          DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  drag.SavedDc = SaveDC(drag.Dc);
  SetROP2(drag.Dc, R2_NOT);
  drag.Start = Point(x, y);
  drag.Origin = Bounds(OwnerForm->Left(), OwnerForm->Top(), OwnerForm->Width(), OwnerForm->Height());
  drag.Frame = drag.Origin;
  if (drag.Sizing) {
    drag.MinWidth = std::max(0, OwnerForm->Constraints()->MinWidth());
    drag.MinHeight = std::max(0, OwnerForm->Constraints()->MinHeight());
  }
  DrawDragFrame(drag.Frame.Left, drag.Frame.Top);
}

void TsSkinProvider::DrawDragFrame(int x, int y) {
  if (!drag.Dc) return;
  TRect r = drag.Frame;
  if (!drag.Sizing) r = Bounds(x, y, OwnerForm->Width(), OwnerForm->Height());
  DrawOutline(r, MdiChildShift(*this));
}

void TsSkinProvider::FrameDragMouseMove(TMessage& Message) {
  if (drag.Provider != this) return;
  const TPoint cursor = ScreenPointOfMouse(Message);
  if (drag.FirstMove) {
    drag.FirstMove = false;
    // A size counts from where the mouse first moved; a move from where the button went down.
    if (drag.Sizing) drag.Start = cursor;
  }
  // A move or size chosen from the system menu has no press to start from: the outline starts here.
  if (!FrameDragging) return BeginFrameDrag(cursor.X, cursor.Y);
  DrawDragFrame(drag.Frame.Left, drag.Frame.Top);
  const int dx = cursor.X - drag.Start.X, dy = cursor.Y - drag.Start.Y;
  TRect r = drag.Origin;
  if (!drag.Sizing) {
    OffsetRect(r, dx, dy);
  } else {
    const Longint edge = drag.Edge;
    if (MovesLeft(edge)) r.Left = std::min(r.Left + dx, r.Right - drag.MinWidth);
    if (MovesRight(edge)) r.Right = std::max(r.Right + dx, r.Left + drag.MinWidth);
    if (MovesTop(edge)) r.Top = std::min(r.Top + dy, r.Bottom - drag.MinHeight);
    if (MovesBottom(edge)) r.Bottom = std::max(r.Bottom + dy, r.Top + drag.MinHeight);
  }
  drag.Frame = r;
  DrawDragFrame(r.Left, r.Top);
}

void TsSkinProvider::EndFrameDrag() {
  if (drag.Provider != this) return;
  // Cleared before the capture goes, so that the capture's loss does not count as a cancel.
  FrameDragging = false;
  drag.Provider = nullptr;
  ReleaseCapture();
  ReleaseOutline(*this);
  const TRect r = drag.Frame;
  MoveWindow(FormWnd(), r.Left, r.Top, RectWidth(r), RectHeight(r), TRUE);
}

void TsSkinProvider::CancelFrameDrag() {
  if (drag.Provider != this) return;
  FrameDragging = false;
  ReleaseOutline(*this);
  drag.Provider = nullptr;
}

TPoint TsSkinProvider::ScreenPointOfMouse(const TMessage& Message) {
  TPoint p = SmallPointToPoint(Message.LParam);
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && FormWnd()) {
    POINT q{p.X, p.Y};
    ClientToScreen(FormWnd(), &q);
    p = Point(q.x, q.y);
  }
  return p;
}

}  // namespace tk
