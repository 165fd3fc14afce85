// Components to the text form of their stream and back, for tests that read what a definition holds.
#pragma once

#include "toolkit/classes/Component.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {

inline AnsiString ComponentToText(TComponent* component) {
  TMemoryStream binary, text;
  WriteComponent(&binary, component);
  binary.Seek(0, soBeginning);
  ObjectBinaryToText(&binary, &text);
  return AnsiString(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

inline void ComponentFromText(const AnsiString& definition, TComponent* component) {
  TMemoryStream text, binary;
  text.WriteBuffer(definition.data(), static_cast<Longint>(definition.size()));
  text.Seek(0, soBeginning);
  ObjectTextToBinary(&text, &binary);
  binary.Seek(0, soBeginning);
  ReadComponent(&binary, component);
}

}  // namespace tk::test
