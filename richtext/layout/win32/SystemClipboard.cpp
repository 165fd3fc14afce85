// Rich-text copies on the system clipboard, through the toolkit's clipboard object: CF_TEXT as its text,
// the other formats as movable blocks of exactly the bytes given.
#include <cstring>

#include "richtext/layout/RPClipboard.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

const char* const SNoMemory = "No memory";

Word FormatId(TRPClipFormat format) {
  if (!CFRP_RPF) RegisterRichPaneFormats();  // the same ids every time, so registering late is harmless
  switch (format) {
    case TRPClipFormat::UnicodeText:
      return CF_UNICODETEXT;
    case TRPClipFormat::RPF:
      return CFRP_RPF;
    case TRPClipFormat::RTF:
      return CFRP_RTF;
  }
  return 0;
}

class TSystemRPClipboard : public IRPClipboard {
 public:
  void Open() override { Clipboard()->Open(); }
  void Close() override { Clipboard()->Close(); }
  void Clear() override { Clipboard()->Clear(); }
  void SetText(const AnsiString& text) override { Clipboard()->SetAsText(text); }

  void SetBlock(TRPClipFormat format, std::string_view bytes) override {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
    if (!block) throw ERichPaneError(SNoMemory);
    // Ours to free until the clipboard takes it.
    ScopeGuard release([&] { GlobalFree(block); });
    void* data = GlobalLock(block);
    if (!data) throw ERichPaneError(SNoMemory);
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block);
    Clipboard()->SetAsHandle(FormatId(format), block);
    release.Dismiss();
  }

  void SetPicture(TPicture* picture) override { Clipboard()->Assign(picture); }
};

}  // namespace

IRPClipboard* PlatformRPClipboard() {
  static TSystemRPClipboard clipboard;
  return &clipboard;
}

}  // namespace tk
