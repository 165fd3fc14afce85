// TStringStream: a stream over an 8-bit string.
#pragma once

#include "toolkit/rtl/Stream.h"

namespace tk {

// The position stays within the text: seeks are clamped to 0..size. Writing overwrites at the position
// and extends the text where it passes the end.
class TStringStream : public TStream {
  TK_CLASS(TStringStream)

  TStringStream() = default;
  explicit TStringStream(const AnsiString& text) : data_(text) {}

  // The whole text, whatever the position.
  const AnsiString& DataString() const { return data_; }

  using TStream::Seek;
  Longint Read(void* buffer, Longint count) override;
  Longint Write(const void* buffer, Longint count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  // Cuts or extends (with NULs) the text; a position beyond the new end moves to the end.
  void SetSize(Int64 newSize) override;

  // Up to `count` bytes from the position on.
  AnsiString ReadString(Longint count);
  void WriteString(const AnsiString& text);

 private:
  AnsiString data_;
  size_t position_ = 0;
};

}  // namespace tk
