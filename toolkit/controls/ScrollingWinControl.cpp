// TScrollingWinControl and TControlScrollBar.
#include "toolkit/controls/ScrollingWinControl.h"

#include <algorithm>

#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// ---- TControlScrollBar

TK_IMPLEMENT_CLASS(TControlScrollBar, TPersistent)
TK_PROPERTIES(TControlScrollBar, TK_PROPERTY(ButtonSize, ButtonSize, SetButtonSize, TK_DEFAULT(0)),
              TK_PROPERTY(Color, Color, SetColor, TK_DEFAULT(clBtnHighlight), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Increment, Increment, SetIncrement, TK_DEFAULT(8)),
              TK_PROPERTY(Margin, Margin, SetMargin, TK_DEFAULT(0)),
              TK_PROPERTY(ParentColor, ParentColor, SetParentColor, TK_DEFAULT(true)),
              TK_PROPERTY(Position, Position, SetPosition, TK_DEFAULT(0)),
              TK_PROPERTY(Range, Range, SetRange, TK_STORED(IsRangeStored), TK_DEFAULT(0)),
              TK_PROPERTY(Smooth, Smooth, SetSmooth, TK_DEFAULT(false)),
              TK_PROPERTY(Size, Size, SetSize, TK_DEFAULT(0)),
              TK_PROPERTY(Style, Style, SetStyle, TK_DEFAULT(ssRegular)),
              TK_PROPERTY(ThumbSize, ThumbSize, SetThumbSize, TK_DEFAULT(0)),
              TK_PROPERTY(Tracking, Tracking, SetTracking, TK_DEFAULT(false)),
              TK_PROPERTY(Visible, Visible, SetVisible, TK_DEFAULT(true)))

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : FControl(control), FKind(kind) {}

// FShown can outlast the window, since CreateWnd clears it only when the next one is made; hence
// the check of the handle.
bool TControlScrollBar::IsScrollBarVisible() const { return FShown && FControl->HandleAllocated(); }

// An automatic range is recomputed from the children. Storing it would also call SetRange on
// reading, which turns AutoScroll off.
bool TControlScrollBar::IsRangeStored() const { return !FControl->AutoScroll(); }

void TControlScrollBar::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TControlScrollBar*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FVisible = other->FVisible;
  FIncrement = other->FIncrement;
  FMargin = other->FMargin;
  FTracking = other->FTracking;
  // Written to the field because SetRange would end AutoScroll. With AutoScroll on,
  // UpdateScrollBars works the range out from this control's own children.
  if (!FControl->AutoScroll()) FRange = other->FRange;
  FControl->UpdateScrollBars();
  // Last, because the limit in SetPosition depends on the range, page size and visibility that
  // UpdateScrollBars has just settled.
  SetPosition(other->FPosition);
}

void TControlScrollBar::SetMargin(int value) {
  if (value == FMargin) return;
  FMargin = value;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetRange(int value) {
  // Must come before UpdateScrollBars, or CalcAutoRange would overwrite the new range. The field
  // is set directly because SetAutoScroll(false) would clear the ranges of both bars.
  FControl->FAutoScroll = false;
  FRange = std::max(value, 0);
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int value) {
  // A definition's position waits for the bars.
  if (FControl->ComponentState().Contains(csReading)) {
    FPosition = std::max(value, 0);
    return;
  }
  // The last position still fills the page: range 500 with page 200 allows 0 to 300. Without a bar
  // only 0 is allowed.
  const int limit = IsScrollBarVisible() ? std::max(FRange - FPageSize, 0) : 0;
  value = std::clamp(value, 0, limit);
  if (value == FPosition) return;
  // Children move against the position: going from 40 to 100 gives -60, which shifts them left or
  // up by 60.
  const int delta = FPosition - value;
  // Stored before the children move, since layout and range calculations read the offset through
  // ScrollPos.
  FPosition = value;
  if (FKind == sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
  if (IsScrollBarVisible())
    SetScrollPos(FControl->Handle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, value, TRUE);
}

void TControlScrollBar::ScrollMessage(TMessage& message) {
  const int bar = FKind == sbHorizontal ? SB_HORZ : SB_VERT;
  auto trackPos = [&] {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(FControl->Handle(), bar, &info);
    return info.nTrackPos;
  };
  // At least 1, so that a page request moves the contents even when the page size is zero or
  // negative.
  const int page = std::max(FPageSize, 1);
  switch (LOWORD(message.WParam)) {
    case SB_LINEUP:
      SetPosition(FPosition - FIncrement);
      break;
    case SB_LINEDOWN:
      SetPosition(FPosition + FIncrement);
      break;
    case SB_PAGEUP:
      SetPosition(FPosition - page);
      break;
    case SB_PAGEDOWN:
      SetPosition(FPosition + page);
      break;
    case SB_THUMBTRACK:
      // Without Tracking the contents stay put during the drag and jump once, on SB_THUMBPOSITION.
      if (FTracking) SetPosition(trackPos());
      break;
    case SB_THUMBPOSITION:
      SetPosition(trackPos());
      break;
    case SB_TOP:
      SetPosition(0);
      break;
    case SB_BOTTOM:
      // Deliberately past the end: SetPosition cuts it to the range less the page size.
      SetPosition(FRange);
      break;
    default:
      break;
  }
  message.Result = 0;
}

// ---- TScrollingWinControl

TK_IMPLEMENT_CLASS(TScrollingWinControl, TWinControl)
TK_PROPERTIES(TScrollingWinControl, TK_PROPERTY(AutoScroll, AutoScroll, SetAutoScroll, TK_DEFAULT(true)),
              TK_READONLY_PROPERTY(HorzScrollBar, HorzScrollBar),
              TK_READONLY_PROPERTY(VertScrollBar, VertScrollBar))
TK_MESSAGES(TScrollingWinControl, TK_MESSAGE(WM_HSCROLL, WMHScroll), TK_MESSAGE(WM_VSCROLL, WMVScroll))

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool value) {
  if (value == FAutoScroll) return;
  FAutoScroll = value;
  // Clearing both ranges takes the bars away and brings the contents back to the start, until a
  // Range is set by hand. SetRange, in contrast, leaves the other bar's range as it was.
  if (!value) FHorzScrollBar->FRange = FVertScrollBar->FRange = 0;
  UpdateScrollBars();
}

void TScrollingWinControl::CreateWnd() {
  // A new window has no scroll bars until they are given again.
  FHorzScrollBar->FShown = FVertScrollBar->FShown = false;
  TWinControl::CreateWnd();
  UpdateScrollBars();
}

void TScrollingWinControl::CalcAutoRange() {
  if (!FAutoScroll) return;
  // A child's Left and Top include the scroll offset, so the position is added back to get its
  // place in the contents: Left -60 at position 100 with width 80 ends at 120.
  const int horzPos = FHorzScrollBar->ScrollPos(), vertPos = FVertScrollBar->ScrollPos();
  int right = 0, rightAligned = 0, bottom = 0, bottomAligned = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible() && !c->ComponentState().Contains(csDesigning)) continue;
    const TAnchors anchors = c->Anchors();
    // Controls aligned or anchored to the far side follow the client area rather than widen the range.
    if (c->Align() == alLeft ||
        (c->Align() == alNone && anchors.Contains(akLeft) && !anchors.Contains(akRight)))
      right = std::max(right, horzPos + c->Left() + c->Width());
    else if (c->Align() == alRight)
      rightAligned += c->Width();
    if (c->Align() == alTop ||
        (c->Align() == alNone && anchors.Contains(akTop) && !anchors.Contains(akBottom)))
      bottom = std::max(bottom, vertPos + c->Top() + c->Height());
    else if (c->Align() == alBottom)
      bottomAligned += c->Height();
  }
  // Controls aligned to the far side need room beyond the farthest near-side child, so their
  // widths are added up: 300 + 50 with a margin of 10 gives 360. The margin counts only when such
  // a near-side child reaches past 0.
  FHorzScrollBar->FRange = right + rightAligned + (right ? FHorzScrollBar->FMargin : 0);
  FVertScrollBar->FRange = bottom + bottomAligned + (bottom ? FVertScrollBar->FMargin : 0);
}

void TScrollingWinControl::UpdateScrollBars() {
  // The flag stops re-entry: moving children or showing a bar can cause a new layout, and
  // AlignControls calls this method again. While loading, children and ranges may be incomplete.
  if (!HandleAllocated() || FUpdatingScrollBars || ComponentState().Contains(csLoading) ||
      ComponentState().Contains(csDestroying))
    return;
  TemporaryChange updating(FUpdatingScrollBars, true);
  CalcAutoRange();
  TControlScrollBar& horz = *FHorzScrollBar;
  TControlScrollBar& vert = *FVertScrollBar;
  // The client area without any bar, then the bars each range needs (one bar may call for the other).
  RECT client;
  ::GetClientRect(Handle(), &client);
  const LONG style = GetWindowLongW(Handle(), GWL_STYLE);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // The client size leaves out a bar that is present, so its thickness is added back: 183 with a
  // 17 wide bar gives 200.
  const int fullWidth = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
  const int fullHeight = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
  bool needHorz = horz.FVisible && horz.FRange > fullWidth;
  bool needVert = vert.FVisible && vert.FRange > fullHeight;
  // Example with a 200 by 200 area, 17 thick bars and ranges 210 by 190: the horizontal bar is
  // needed, which leaves a height of 183, so the vertical one is needed too. One check each way is
  // enough, as there are only two bars.
  if (needHorz && !needVert) needVert = vert.FVisible && vert.FRange > fullHeight - barHeight;
  if (needVert && !needHorz) needHorz = horz.FVisible && horz.FRange > fullWidth - barWidth;
  horz.FPageSize = fullWidth - (needVert ? barWidth : 0);
  vert.FPageSize = fullHeight - (needHorz ? barHeight : 0);

  // The contents go where the new bars put them: back to the start when a bar goes.
  const int horzPos = needHorz ? std::clamp(horz.FPosition, 0, std::max(horz.FRange - horz.FPageSize, 0)) : 0;
  const int vertPos = needVert ? std::clamp(vert.FPosition, 0, std::max(vert.FRange - vert.FPageSize, 0)) : 0;
  // ScrollPos must still see the old FShown and FPosition here, so this comes before both are
  // replaced. If position 100 is cut to 67, the delta of 33 moves the children back to the right
  // or down.
  const int deltaX = horz.ScrollPos() - horzPos, deltaY = vert.ScrollPos() - vertPos;
  horz.FPosition = horzPos;
  vert.FPosition = vertPos;
  // The children are offset by ScrollPos from here on, also while the bars come and go.
  const bool horzShown = horz.FShown, vertShown = vert.FShown;
  horz.FShown = needHorz;
  vert.FShown = needVert;
  ScrollBy(deltaX, deltaY);

  auto apply = [&](TControlScrollBar& bar, bool need, bool shown, int which) {
    if (need) {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      info.nMin = 0;
      // The system's maximum is inclusive, so range 500 is 0 to 499. With page 200 the thumb then
      // stops at 300, the same limit SetPosition uses.
      info.nMax = bar.FRange - 1;
      // In a very small window the page size can fall below zero, which would turn into a huge
      // unsigned number.
      info.nPage = static_cast<UINT>(std::max(bar.FPageSize, 0));
      info.nPos = bar.FPosition;
      // FShown already holds the new state, so the caller passes the old one; the bar is shown or
      // hidden only when that changes.
      if (!shown) ShowScrollBar(Handle(), which, TRUE);
      SetScrollInfo(Handle(), which, &info, TRUE);
    } else if (shown) {
      ShowScrollBar(Handle(), which, FALSE);
    }
  };
  apply(horz, needHorz, horzShown, SB_HORZ);
  apply(vert, needVert, vertShown, SB_VERT);
}

void TScrollingWinControl::ScrollBy(int deltaX, int deltaY) {
  if (deltaX == 0 && deltaY == 0) return;
  // Holds layout back until every child has moved, so that aligned children are not placed anew
  // halfway through. Callers that change a bar's position store it before calling.
  DisableAlign();
  ScopeGuard enable([&] { EnableAlign(); });
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + deltaX, c->Top() + deltaY, c->Width(), c->Height());
  }
}

void TScrollingWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Only the root adds components without a parent; for another root, just the inherited children
  // are given.
  if (root == this)
    for (int i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) proc(Components(i));
  TWinControl::GetChildren(proc, root);
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
  // First, because a bar that comes or goes changes the client area and ranges the children are
  // laid out in.
  UpdateScrollBars();
  TWinControl::AlignControls(control, rect);
}

void TScrollingWinControl::AdjustClientRect(TRect& rect) {
  // Aligned children lie on the whole scrolled contents.
  const TRect client = GetClientRect();
  // Replaces the incoming rectangle. At position 100 with range 500 and a client width of 183 it
  // runs from -100 to 400; a range smaller than the client area gives way to the client size.
  rect = Bounds(-FHorzScrollBar->ScrollPos(), -FVertScrollBar->ScrollPos(),
                std::max(FHorzScrollBar->FRange, RectWidth(client)),
                std::max(FVertScrollBar->FRange, RectHeight(client)));
  TWinControl::AdjustClientRect(rect);
}

void TScrollingWinControl::ScrollInView(TControl* control) {
  // The conversion below goes through screen coordinates, so both this control and the parent of
  // `control` need a window.
  if (!control || !HandleAllocated() || !control->Parent() || !control->Parent()->HandleAllocated()) return;
  // The control's bounds in this control's client area.
  const TPoint topLeft =
      ScreenToClient(control->Parent()->ClientToScreen(Point(control->Left(), control->Top())));
  TRect r = Bounds(topLeft.X, topLeft.Y, control->Width(), control->Height());
  const TRect client = GetClientRect();
  if (r.Left < 0) {
    // r.Left is negative, so adding it scrolls back: position 100 with Left -30 becomes 70.
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition + r.Left);
  } else if (r.Right > client.Right) {
    // A control wider than the client area is cut to its width, so the scroll brings the left edge
    // to 0 instead of the right edge into view: Left 50 in a 200 wide area gives Right 250 and
    // scrolls by 50.
    if (RectWidth(r) > RectWidth(client)) r.Right = r.Left + RectWidth(client);
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition + r.Right - client.Right);
  }
  if (r.Top < 0) {
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition + r.Top);
  } else if (r.Bottom > client.Bottom) {
    if (RectHeight(r) > RectHeight(client)) r.Bottom = r.Top + RectHeight(client);
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition + r.Bottom - client.Bottom);
  }
}

void TScrollingWinControl::AutoScrollInView(TControl* control) {
  if (FAutoScroll && !ComponentState().Contains(csLoading)) ScrollInView(control);
}

void TScrollingWinControl::WMHScroll(TMessage& message) {
  // LParam is zero for the window's own bar; otherwise it is the handle of a scroll bar control,
  // whose message takes the inherited path.
  if (message.LParam == 0)
    FHorzScrollBar->ScrollMessage(message);
  else
    Inherited(&ClassInfo, message);
}

void TScrollingWinControl::WMVScroll(TMessage& message) {
  if (message.LParam == 0)
    FVertScrollBar->ScrollMessage(message);
  else
    Inherited(&ClassInfo, message);
}

}  // namespace tk
