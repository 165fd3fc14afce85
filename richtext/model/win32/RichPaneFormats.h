// The clipboard formats through which the rich-text panes exchange content with other programs,
// registered once at start-up.
#pragma once

#include "toolkit/base/Types.h"

namespace tk {

// The component's own document format ("RichPane Format"), RTF ("Rich Text Format"), a dropped link
// ("UniformResourceLocator") and HTML clipboard data ("HTML Format"); 0 until the rich-text unit starts.
extern Word CFRP_RPF;
extern Word CFRP_RTF;
extern Word CFRP_URL;
extern Word CFRP_HTML;

// Registers the four formats in that order and keeps their identifiers. The start-up of the rich-text
// unit calls it; the system answers the same identifiers for the same names, so a second call changes
// nothing.
void RegisterRichPaneFormats();

}  // namespace tk
