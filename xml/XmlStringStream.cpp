// TXmlStringStream: a memory stream holding text.
#include "xml/XmlStringStream.h"

#include <cstring>

namespace tk {

// Carries text through the in-memory stream, so code that works on streams can read from a string
// or hand one back.
TK_IMPLEMENT_CLASS(TXmlStringStream, TMemoryStream)

TXmlStringStream::TXmlStringStream(std::string_view text) {
  SetSize(static_cast<Int64>(text.size()));
  // memcpy must not get a null pointer, even for zero bytes.
  if (!text.empty()) std::memcpy(Memory(), text.data(), text.size());
}

AnsiString TXmlStringStream::GetText() const {
  return AnsiString(static_cast<const char*>(Memory()), static_cast<size_t>(size_));
}

}  // namespace tk
