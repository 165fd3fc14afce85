// What the skin fuzz targets share: an input lent to the packed skin reader as a stored skin's data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "skins/core/SkinPack.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk::skinfuzz {

// Reads `data` lent through `lent` (which must outlive the skin read) as a packed skin: the skin, or null
// when the bytes are none. A partial skin after a failure, or a lent stream the reader changed, is a
// finding and aborts.
inline std::unique_ptr<TskSkinConvertor> ReadLentSkinPack(TMemoryStream& lent, const uint8_t* data,
                                                          size_t size) {
  lent.WriteBuffer(data, static_cast<Longint>(size));
  auto convertor = std::make_unique<TskSkinConvertor>();
  convertor->LendPackStream(&lent);
  try {
    ReadSkinPack(convertor);
  } catch (const Exception&) {
    if (convertor) std::abort();  // a failure leaves no partial skin
  }
  if (lent.Size() != static_cast<Int64>(size) || (size && std::memcmp(lent.Memory(), data, size) != 0))
    std::abort();
  return convertor;
}

}  // namespace tk::skinfuzz
