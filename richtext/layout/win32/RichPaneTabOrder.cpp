// The viewer's place in the form's tab order: controls hosted in the document sit between its links, so
// Tab from a hosted control comes back to the viewer, which then moves its focus mark on.
#include "richtext/layout/win32/RichPane.h"

namespace tk {

void TCustomRichPane::GetTabOrderList(std::vector<TWinControl*>& list) {
  TRPScroller::GetTabOrderList(list);
  if (FTabNavigation == rptnNone) return;
  // Each hosted control from the end down to the third entry gets the viewer before it; the viewer's own
  // entry comes first, so the one before it needs none.
  for (auto i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 2; --i)
    if (list[static_cast<size_t>(i)]->Parent() == this) list.insert(list.begin() + i, this);
  if (list.size() > 1) list.push_back(this);
}

}  // namespace tk
