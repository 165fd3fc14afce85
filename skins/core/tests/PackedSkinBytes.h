// Packed skins written byte by byte for the tests: entries with any name, size field and zlib stream.
#pragma once

#include <zlib.h>

#include <string>
#include <vector>

#include "toolkit/base/Endian.h"
#include "toolkit/base/Types.h"

namespace tk::packed_skin_bytes {

using Bytes = std::string;

inline Bytes Deflate(const Bytes& data, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), level);
  out.resize(size);
  return out;
}

inline Bytes Int32(Longint v) {
  Bytes b(4, '\0');
  StoreU32LE(reinterpret_cast<Byte*>(b.data()), static_cast<Cardinal>(v));
  return b;
}

struct Entry {
  Bytes Name;
  Bytes Data;
  Longint Size = -2;  // -2: the data's own size
  Bytes Stream = {};  // empty: the data deflated
};

inline Bytes EntryBytes(const Entry& e) {
  return Int32(static_cast<Longint>(e.Name.size())) + e.Name +
         Int32(e.Size == -2 ? static_cast<Longint>(e.Data.size()) : e.Size) +
         (e.Stream.empty() ? Deflate(e.Data) : e.Stream);
}

inline Bytes Pack(const std::vector<Entry>& entries, Longint count = -1) {
  Bytes out = "ASzf" + Int32(count < 0 ? static_cast<Longint>(entries.size()) : count);
  for (const Entry& e : entries) out += EntryBytes(e);
  return out;
}

}  // namespace tk::packed_skin_bytes
