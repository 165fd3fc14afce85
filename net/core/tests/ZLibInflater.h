// A content-coding decoder over zlib for the tests, and gzip members written by zlib: the base's framing
// is checked against a real inflater and a real gzip writer.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <string>

#include "net/core/Exceptions.h"
#include "net/core/ZLibCompressorBase.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace nettest {

// Inflates the raw deflate data after the two-byte zlib header and leaves the input's position just after
// the data's last block, as the base asks.
class TZLibInflater : public tk::TNetZLibCompressorBase {
 public:
  using tk::TNetZLibCompressorBase::TNetZLibCompressorBase;
  void InflateStream(tk::TStream* input, tk::TStream* output) override {
    input->Seek(tk::Int64{2}, tk::soCurrent);
    z_stream z{};
    inflateInit2(&z, -15);
    // The output may raise (the limit of the inflated size) in the middle.
    tk::ScopeGuard end([&] { inflateEnd(&z); });
    unsigned char in[512], out[4096];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      if (z.avail_in == 0) {
        z.avail_in = static_cast<uInt>(input->Read(in, sizeof in));
        z.next_in = in;
        if (z.avail_in == 0) break;
      }
      z.next_out = out;
      z.avail_out = sizeof out;
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) break;
      if (output) output->WriteBuffer(out, static_cast<tk::Longint>(sizeof out - z.avail_out));
    }
    const uInt unread = z.avail_in;
    if (status != Z_STREAM_END) throw tk::ENetException("inflate failed");
    input->Seek(-static_cast<tk::Int64>(unread), tk::soCurrent);
  }
};

// One gzip member of `data` as zlib writes it (windowBits 31: the gzip wrapper).
inline std::string GzipMember(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A gzip member of `size` zero bytes, made a slice at a time (the test holds no inflated copy).
inline std::string GzipOfZeros(tk::Int64 size) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char room[1 << 16];
  for (tk::Int64 left = size;;) {
    const tk::Int64 slice = std::min<tk::Int64>(left, static_cast<tk::Int64>(zeros.size()));
    left -= slice;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    z.avail_in = static_cast<uInt>(slice);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    do {
      z.next_out = reinterpret_cast<Bytef*>(room);
      z.avail_out = sizeof room;
      status = deflate(&z, flush);
      out.append(room, sizeof room - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    if (left == 0) break;
  }
  deflateEnd(&z);
  return out;
}

}  // namespace nettest
