// Sinks for JSON text: a growing UTF-16 buffer (also the parser's token buffer), 8-bit and UTF-16
// streams, a character counter and a connection.
#pragma once

#include <algorithm>
#include <string_view>

#include "json/JsonObject.h"

namespace tk {

class TJsonWriter {
 public:
  TJsonWriter() = default;
  TJsonWriter(const TJsonWriter&) = delete;
  TJsonWriter& operator=(const TJsonWriter&) = delete;
  virtual ~TJsonWriter() = default;

  // Writes `count` UTF-16 units; negative on failure.
  virtual Longint WriteChars(const WideChar* chars, Longint count) = 0;
  Longint WriteText(std::u16string_view text) {
    return WriteChars(text.data(), static_cast<Longint>(text.size()));
  }
  // Discards what was written.
  virtual void ResetOutput() = 0;
  // True for sinks that keep one byte per unit: the value writer then escapes every unit from 0x80, so
  // that nothing is cut to its low byte.
  virtual bool SevenBit() const { return false; }
  // The sinks of this file that the value writer writes to directly, rather than through a call per
  // piece of text.
  enum class TDirect : Byte { None, String, Counter };
  TDirect Direct() const { return direct_; }

 protected:
  TDirect direct_ = TDirect::None;
};

class TJsonWriterString final : public TJsonWriter {
 public:
  TJsonWriterString() {
    direct_ = TDirect::String;
    buffer_.reserve(capacity_);
  }

  // Appends and returns `count`; a count of 0 or less writes nothing and is returned.
  Longint WriteChars(const WideChar* chars, Longint count) override;
  void ResetOutput() override { buffer_.clear(); }

  // The parser's token operations, and the value writer's appends (its caller catches a failed allocation).
  void Append(WideChar c) { buffer_.push_back(c); }
  void Append(std::u16string_view s) { buffer_.append(s); }
  void RemoveLast() { buffer_.pop_back(); }

  Longint Position() const { return static_cast<Longint>(buffer_.size()); }
  const WideString& Text() const { return buffer_; }
  WideString& Text() { return buffer_; }

 private:
  WideString buffer_;
  size_t capacity_ = 32;
};

// Writes into a stream it borrows; ResetOutput empties the stream.
class TJsonWriterStream : public TJsonWriter {
 public:
  explicit TJsonWriterStream(TStream* stream) : stream_(stream) {}
  void ResetOutput() override;

 protected:
  Longint WriteBytes(const Byte* bytes, Longint count);
  TStream* stream_;
};

// One byte per unit (its low byte).
class TJsonAnsiWriterStream final : public TJsonWriterStream {
 public:
  using TJsonWriterStream::TJsonWriterStream;
  Longint WriteChars(const WideChar* chars, Longint count) override;
  bool SevenBit() const override { return true; }
};

// UTF-16 little-endian.
class TJsonUnicodeWriterStream final : public TJsonWriterStream {
 public:
  using TJsonWriterStream::TJsonWriterStream;
  Longint WriteChars(const WideChar* chars, Longint count) override;
};

// Counts the units that would be written.
class TJsonWriterFake final : public TJsonWriter {
 public:
  TJsonWriterFake() { direct_ = TDirect::Counter; }
  // The count so far, at most 0x7FFFFFFF.
  Longint WriteChars(const WideChar* chars, Longint count) override { return Add(count); }
  Longint Add(Longint count) {
    if (count > 0) size_ += count;
    return static_cast<Longint>(std::min<Int64>(size_, 0x7FFFFFFF));
  }
  void ResetOutput() override { size_ = 0; }
  Int64 Size() const { return size_; }

 private:
  Int64 size_ = 0;
};

// Sends one byte per unit (its low byte) until every byte is out.
class TJsonWriterSock final : public TJsonWriter {
 public:
  explicit TJsonWriterSock(TJsonSendFunc send) : send_(std::move(send)) {}
  Longint WriteChars(const WideChar* chars, Longint count) override;
  void ResetOutput() override { size_ = 0; }
  bool SevenBit() const override { return true; }
  Int64 Size() const { return size_; }

 private:
  TJsonSendFunc send_;
  Int64 size_ = 0;
};

}  // namespace tk
