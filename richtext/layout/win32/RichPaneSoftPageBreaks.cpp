// The automatic page breaks the viewer shows: dropping them repaints the view.
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"

namespace tk {

void TCustomRichPane::ClearSoftPageBreaks() {
  if (RPData()->ClearSoftPageBreaks() && HandleAllocated()) Invalidate();
}

}  // namespace tk
