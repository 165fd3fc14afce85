// Where a copy of a selection goes: the system clipboard in the Windows build (through the toolkit's
// clipboard object), nothing in the portable build, and a recording stand-in in tests.
#pragma once

#include <string_view>

#include "toolkit/rtl/Object.h"

namespace tk {

class TPicture;

// The formats a rich-text copy writes besides the 8-bit text.
enum class TRPClipFormat : Byte {
  UnicodeText,  // CF_UNICODETEXT
  RPF,          // "RichPane Format"
  RTF,          // "Rich Text Format"
};

class IRPClipboard {
 public:
  virtual ~IRPClipboard() = default;
  // Brackets around one copy; everything put inside goes on together.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Clear() = 0;
  // CF_TEXT: the text and its terminating zero.
  virtual void SetText(const AnsiString& text) = 0;
  // A movable block of exactly these bytes; ERichPaneError "No memory" when none can be had.
  virtual void SetBlock(TRPClipFormat format, std::string_view bytes) = 0;
  // The picture's own clipboard forms.
  virtual void SetPicture(TPicture* picture) = 0;
};

// The clipboard copies go to: the system's on Windows, nil (no copy) elsewhere unless a test set one.
IRPClipboard* GetRPClipboard();
// Replaces it (borrowed; nil restores the platform's) and answers the previous one.
IRPClipboard* SetRPClipboard(IRPClipboard* value);
// The platform's clipboard (defined per platform); nil where there is none.
IRPClipboard* PlatformRPClipboard();

}  // namespace tk
