// An object's published and defined properties as a component stream writes them, and read back.
#pragma once

#include <string>

#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk::test {

inline std::string WrittenProperties(TPersistent* object) {
  TMemoryStream stream;
  {
    TWriter writer(&stream);
    writer.WriteProperties(object);
    writer.WriteListEnd();
  }
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

inline void ReadProperties(TPersistent* object, const std::string& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  stream.SetPosition(0);
  TReader reader(&stream);
  while (!reader.EndOfList()) reader.ReadProperty(object);
  reader.ReadListEnd();
}

}  // namespace tk::test
