// TXmlStringStream: a memory stream holding text for the parse-from-string and write-to-string forms.
#pragma once

#include "toolkit/rtl/MemoryStream.h"

namespace tk {

class TXmlStringStream : public TMemoryStream {
  TK_CLASS(TXmlStringStream)

  TXmlStringStream() = default;
  // A copy of the text's bytes, positioned at 0.
  explicit TXmlStringStream(std::string_view text);

  // The whole content, whatever the position.
  AnsiString GetText() const;
};

}  // namespace tk
