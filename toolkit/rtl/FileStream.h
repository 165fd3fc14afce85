// THandleStream over a file handle, and TFileStream, which opens or creates a named file.
#pragma once

#include "toolkit/platform/Handle.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// File stream modes: one access value ored with one sharing value, or fmCreate alone.
constexpr Word fmCreate = 0xFFFF;  // create, or truncate an existing file; read and write, not shared
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// A stream over a file handle it does not own. Failed reads and writes move 0 bytes; a failed seek
// returns -1.
class THandleStream : public TStream {
  TK_CLASS(THandleStream)

  explicit THandleStream(platform::THandle handle) : handle_(handle) {}

  platform::THandle Handle() const { return handle_; }

  using TStream::Seek;
  Longint Read(void* buffer, Longint count) override;
  Longint Write(const void* buffer, Longint count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  // Ends the file at `newSize` and leaves the position there; a failure raises EOSError.
  void SetSize(Int64 newSize) override;

 protected:
  platform::THandle handle_;
};

// A stream over a named file, closed when the stream goes. Failures raise EFCreateError or EFOpenError
// naming the file and the system's reason.
class TFileStream : public THandleStream {
  TK_CLASS(TFileStream)

  TFileStream(const AnsiString& fileName, Word mode);
  TFileStream(const WideString& fileName, Word mode);
  ~TFileStream() override;

  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
};

}  // namespace tk
