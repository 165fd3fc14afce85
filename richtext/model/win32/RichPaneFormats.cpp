// Registration of the rich-text clipboard formats.
#include "richtext/model/win32/RichPaneFormats.h"

#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

Word CFRP_RPF = 0;
Word CFRP_RTF = 0;
Word CFRP_URL = 0;
Word CFRP_HTML = 0;

namespace {
// Registered identifiers lie in 0xC000..0xFFFF, so they fit the 16-bit format numbers.
Word Register(const wchar_t* name) { return static_cast<Word>(RegisterClipboardFormatW(name)); }
}  // namespace

void RegisterRichPaneFormats() {
  CFRP_RPF = Register(L"RichPane Format");
  CFRP_RTF = Register(L"Rich Text Format");
  CFRP_URL = Register(L"UniformResourceLocator");
  CFRP_HTML = Register(L"HTML Format");
}

namespace {
const TUnitRegistration kFormatsUnit({TUnitId::RichText, &RegisterRichPaneFormats, nullptr});
}  // namespace

}  // namespace tk
