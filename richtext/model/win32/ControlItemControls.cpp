// Hosted-control items on Windows: the control's size, parent, visibility, place and focus.
#include "richtext/model/ControlItemControls.h"

#include <algorithm>

#include "richtext/model/win32/HostedControls.h"
#include "toolkit/controls/WinControl.h"

namespace tk {

namespace {

// Bounds the Top given to a control, whatever document position its Tag holds: a Tag of 25000
// gives a Top of 10000.
constexpr int kControlTopLimit = 10000;

// Gives null both for a null component and for one that is not a TControl, which is why the
// functions below test the result before using it. The const_cast lets the const getters share
// this helper with the setters.
TControl* AsControl(const TComponent* c) { return dynamic_cast<TControl*>(const_cast<TComponent*>(c)); }

}  // namespace

// Tag holds the unclamped document position that PlaceHostedControl stored, so the exact place is
// still known when Top has been cut to the limit.
int ClampedControlTop(TControl* control) {
  return std::clamp(control->Tag(), -kControlTopLimit, kControlTopLimit);
}

void ApplyControlTop(TControl* control) { control->SetTop(ClampedControlTop(control)); }

Longint HostedControlWidth(const TComponent* c) {
  TControl* control = AsControl(c);
  return control ? control->Width() : 0;
}

Longint HostedControlHeight(const TComponent* c) {
  TControl* control = AsControl(c);
  return control ? control->Height() : 0;
}

// An equal width is not set again, so no needless resize reaches the control.
void SetHostedControlWidth(TComponent* c, Longint width) {
  if (TControl* control = AsControl(c); control && control->Width() != width) control->SetWidth(width);
}

void SetHostedControlSize(TComponent* c, Longint width, Longint height) {
  if (TControl* control = AsControl(c)) control->SetBounds(control->Left(), control->Top(), width, height);
}

void HideHostedControl(TComponent* c, TObject* parent) {
  TControl* control = AsControl(c);
  if (!control) return;
  // Hidden before the parent changes, so the control does not flash up in the new parent at its
  // old place. A parent that is not a TWinControl becomes null in the cast, which leaves the
  // control without one.
  control->SetVisible(false);
  control->SetParent(dynamic_cast<TWinControl*>(parent));
}

void SetHostedControlParent(TComponent* c, TObject* parent) {
  if (TControl* control = AsControl(c)) control->SetParent(dynamic_cast<TWinControl*>(parent));
}

// A control without a parent is left as it is, whichever visibility is asked for.
void ShowHostedControl(TComponent* c, bool visible) {
  if (TControl* control = AsControl(c); control && control->Parent()) control->SetVisible(visible);
}

void PlaceHostedControl(TComponent* c, Longint left, Longint documentY, bool applyTop, bool visible) {
  TControl* control = AsControl(c);
  if (!control) return;
  control->SetLeft(left);
  // Tag must be set before ApplyControlTop, which reads it; the other order would place the
  // control by its previous position. With applyTop false the new position is only recorded and
  // Top stays. Visibility comes last, so the control appears already in place.
  control->SetTag(documentY);
  if (applyTop) ApplyControlTop(control);
  control->SetVisible(visible);
}

// Stricter than FocusHostedControl, which does not ask for TabStop: a control outside the tab
// order can still be focused by a direct call.
bool HostedControlIsFocusable(const TComponent* c) {
  auto* control = dynamic_cast<TWinControl*>(AsControl(c));
  return control && control->TabStop() && control->CanFocus();
}

void FocusHostedControl(TComponent* c) {
  if (auto* control = dynamic_cast<TWinControl*>(AsControl(c)); control && control->CanFocus())
    control->SetFocus();
}

}  // namespace tk
