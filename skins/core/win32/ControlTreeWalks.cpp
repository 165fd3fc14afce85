// Control-tree and window-tree walks, and the geometry lookups beside them.
#include "skins/core/win32/ControlTreeWalks.h"

#include <array>

#include "skins/core/win32/SkinCommandRoutines.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

// Walks the control tree and the window tree, and answers small questions about rectangles, the
// mouse and text flags. BroadcastToControls recurses through child controls and picks a way of
// delivery for each; SendToDirectChildWindows instead lets the system enumerate and filters in a
// callback. The owner lookups share one template, and the plain rectangle and size lookups share
// SystemRect and SizeOfRect. The filter pointer is the only state kept between calls.
TBroadcastFilter BroadcastFilter = nullptr;

void BroadcastToControls(TWinControl* control, const TMessage& message) {
  if (!control) return;
  // Receivers may add or remove children: the count is read again every round.
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    // Leaves only this level of the recursion: a caller further up goes on with its own next
    // child.
    if (child->ComponentState().Contains(csDestroying)) return;
    auto* windowed = dynamic_cast<TWinControl*>(child);
    if (!windowed || !windowed->HandleAllocated()) {
      child->Perform(message.Msg, message.WParam, message.LParam);
    } else if (QueryWindowSkinCommand(windowed->Handle(), CmdIsHandled)) {
      SendMessageW(windowed->Handle(), message.Msg, message.WParam, message.LParam);
    } else if (!BroadcastFilter || !BroadcastFilter(windowed)) {
      BroadcastToControls(windowed, message);
    }
  }
}

namespace {

struct TDirectChildWalk {
  HWND Parent;
  const TMessage& Message;
};

// The enumeration reaches every descendant: only the direct children are sent the message.
BOOL CALLBACK SendToDirectChild(HWND child, LPARAM data) {
  const auto& walk = *reinterpret_cast<const TDirectChildWalk*>(data);
  if (GetParent(child) == walk.Parent)
    SendMessageW(child, walk.Message.Msg, walk.Message.WParam, walk.Message.LParam);
  // FALSE would end the enumeration before the remaining children were seen.
  return TRUE;
}

template <class T>
T* FirstOwnerOf(TComponent* component) {
  for (TComponent* c = component; c; c = c->Owner())
    if (auto* found = dynamic_cast<T*>(c)) return found;
  return nullptr;
}

}  // namespace

void SendToDirectChildWindows(HWND wnd, const TMessage& message) {
  // The walk can live on the stack and refer to the caller's message because EnumChildWindows
  // returns only after its last callback.
  TDirectChildWalk walk{wnd, message};
  EnumChildWindows(wnd, &SendToDirectChild, LPARAM(&walk));
}

TCustomForm* GetOwnerForm(TComponent* component) { return FirstOwnerOf<TCustomForm>(component); }

TCustomFrame* GetOwnerFrame(TComponent* component) { return FirstOwnerOf<TCustomFrame>(component); }

HWND GetRootWindow(HWND wnd) {
  // For an owned popup window GetParent answers the owner, so the climb goes on from a dialog into
  // the window that owns it. A null `wnd` skips the loop and comes back as null.
  for (HWND parent = wnd ? GetParent(wnd) : nullptr; parent; parent = GetParent(wnd)) wnd = parent;
  return wnd;
}

bool ControlIsReady(TControl* control) {
  if (!control || !control->Parent()) return false;
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && !windowed->HandleAllocated())
    return false;
  const TControlState controlState = control->ControlState();
  if (controlState.Contains(csCreating) || controlState.Contains(csReadingState)) return false;
  const TComponentState componentState = control->ComponentState();
  return !componentState.Contains(csLoading) && !componentState.Contains(csDestroying);
}

int SumAlignedSizes(TWinControl* control, TAlign align, bool withGraphic) {
  const bool vertical = align == alTop || align == alBottom;
  if (!control || (!vertical && align != alLeft && align != alRight)) return 0;
  int sum = 0;
  for (int i = 0; i < control->ControlCount(); ++i) {
    const TControl* child = control->Controls(i);
    if (!child->Visible() || child->Align() != align) continue;
    // The cast tells the kinds apart: a child that is no TWinControl is a graphic one.
    if (!withGraphic && !dynamic_cast<const TWinControl*>(child)) continue;
    sum += vertical ? child->Height() : child->Width();
  }
  return sum;
}

void PlaceAfterControl(TControl* control, TControl* target) {
  TWinControl* parent = control ? control->Parent() : nullptr;
  if (!parent || !target || target == control) return;
  // With children A, B, C, D, moving A after C finds own 0 and at 2 and asks for place 2, giving
  // B, C, A, D. Moving D after A finds own 3 and at 0 and asks for place 1, giving A, D, B, C.
  int at = -1, own = -1;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    if (parent->Controls(i) == target) at = i;
    if (parent->Controls(i) == control) own = i;
  }
  if (at < 0) return;
  // The control leaves its place before it is put back: one before the target moves the target up.
  parent->SetChildOrder(control, own < at ? at : at + 1);
}

TPoint GetMousePos() {
  POINT p{};
  GetCursorPos(&p);
  return TPoint{p.x, p.y};
}

// The client origin's screen position less the window's corner is the width of the frame at the
// left and top. With the window at 100, 100 and the client origin at 108, 131, a client area of
// 400 x 300 becomes 8, 31, 408, 331.
TRect GetClientRectInWindow(HWND wnd) {
  RECT client{}, window{};
  GetClientRect(wnd, &client);
  GetWindowRect(wnd, &window);
  POINT origin{0, 0};
  ClientToScreen(wnd, &origin);
  const int dx = origin.x - window.left, dy = origin.y - window.top;
  return TRect{client.left + dx, client.top + dy, client.right + dx, client.bottom + dy};
}

namespace {

// What GetWindowRect or GetClientRect gives for `wnd`, as a TRect.
TRect SystemRect(BOOL(WINAPI* get)(HWND, LPRECT), HWND wnd) {
  // Zeroed first, so that a call that fails, as for a window already gone, gives an empty
  // rectangle and a size of 0 x 0.
  RECT r{};
  get(wnd, &r);
  return TRect{r.left, r.top, r.right, r.bottom};
}

TSize SizeOfRect(const TRect& r) { return TSize{RectWidth(r), RectHeight(r)}; }

}  // namespace

TRect WindowRectOf(HWND wnd) { return SystemRect(&GetWindowRect, wnd); }

TSize WindowSizeOf(HWND wnd) { return SizeOfRect(WindowRectOf(wnd)); }

TRect ClientRectOf(HWND wnd) { return SystemRect(&GetClientRect, wnd); }

TSize ClientSizeOf(HWND wnd) { return SizeOfRect(ClientRectOf(wnd)); }

int AlignmentToTextFlags(const TControl* control, TAlignment alignment) {
  static constexpr std::array<int, 3> kAlignmentFlags{DT_LEFT, DT_RIGHT, DT_CENTER};
  // Only the low seven bits choose the flag: 0x82 reads as index 2, DT_CENTER. An index of 3 or
  // more falls back to DT_LEFT instead of reading past the table.
  const size_t index = size_t(alignment) & 0x7F;
  const int flags =
      (index < kAlignmentFlags.size() ? kAlignmentFlags[index] : DT_LEFT) | DT_VCENTER | DT_EXPANDTABS;
  // DT_VCENTER works only together with DT_SINGLELINE, which the caller has to add.
  return control ? control->DrawTextBiDiModeFlags(flags) : flags;
}

}  // namespace tk
