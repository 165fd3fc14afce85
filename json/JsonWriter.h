// Sinks for JSON text: a growing UTF-16 buffer (also the parser's token buffer), a growing UTF-8 text,
// 8-bit and UTF-16 streams, a character counter and a connection.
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
  enum class TDirect : Byte { None, String, Utf8String, Counter };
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

// The block a stage gathers the value writer's text in, which the cache holds: room for a piece written in
// place, the block handed on to the sink by the stage's Flush when the piece may not fit.
template <class Stage, class Unit, size_t kUnits>
class TJsonStageBlock {
 public:
  TJsonStageBlock() = default;
  TJsonStageBlock(const TJsonStageBlock&) = delete;
  TJsonStageBlock& operator=(const TJsonStageBlock&) = delete;

  bool SevenBit() const { return false; }
  // Room for `units` (at most a block) written in place, ended by Commit with the end of what was written.
  // Raises std::bad_alloc, as the sinks' appends do.
  Unit* Reserve(size_t units) {
    if (units > kUnits - used_) static_cast<Stage*>(this)->Flush();
    return block_ + used_;
  }
  void Commit(const Unit* end) { used_ = static_cast<size_t>(end - block_); }

  static constexpr size_t kBlockUnits = kUnits;  // bytes, for UTF-8

 protected:
  size_t used_ = 0;
  Unit block_[kUnits];
};

// The value writer's way into the UTF-16 string sink: appending each piece to the string cost a call, a
// check of its room and a terminator per piece, and most pieces are a unit or two.
class TJsonWriterStringStage : public TJsonStageBlock<TJsonWriterStringStage, WideChar, 4096> {
 public:
  explicit TJsonWriterStringStage(TJsonWriterString& sink) : sink_(&sink) {}

  void Append(std::u16string_view s) {
    if (s.size() > kBlockUnits - used_) return AppendLong(s);
    std::copy(s.begin(), s.end(), block_ + used_);
    used_ += s.size();
  }
  // Hands what was gathered to the sink: once the value is written, nothing of it stays behind.
  void Flush();

 private:
  void AppendLong(std::u16string_view s);

  TJsonWriterString* sink_;
};

class TJsonUtf8WriterString;

// The value writer's way into the UTF-8 sink: strings escaped and encoded in one pass into the block,
// appended to the sink's text a block at a time. Escaping into UTF-16 first and encoding that read and
// wrote every unit twice more, which cost the multilingual documents as much as the walk over their values.
class TJsonUtf8WriterStage : public TJsonStageBlock<TJsonUtf8WriterStage, char, 16384> {
 public:
  explicit TJsonUtf8WriterStage(TJsonUtf8WriterString& sink) : sink_(&sink) {}

  // The writer's own pieces (punctuation, line breaks, blanks, literals), all ASCII.
  void Append(std::u16string_view s) {
    char* out = Reserve(s.size());
    for (const WideChar c : s) *out++ = static_cast<char>(c);
    Commit(out);
  }
  void Flush();

 private:
  TJsonUtf8WriterString* sink_;
};

// UTF-8 text, encoded as it is written: the text a string sink would hold, encoded (UTF8Encode) without
// the whole of it in UTF-16. A pair whose halves come in two writes is still one sequence.
class TJsonUtf8WriterString final : public TJsonWriter {
 public:
  TJsonUtf8WriterString() { direct_ = TDirect::Utf8String; }

  // Appends and returns `count`; a count of 0 or less writes nothing and is returned.
  Longint WriteChars(const WideChar* chars, Longint count) override;
  void ResetOutput() override;

  // Appends `s` encoded; raises std::bad_alloc.
  void Append(std::u16string_view s);
  // Appends text already in UTF-8 (a high half still waiting becomes U+FFFD before it); raises
  // std::bad_alloc.
  void AppendUtf8(std::string_view utf8);

  // The text so far. It ends the text: a high half still waiting for its low half becomes U+FFFD.
  const UTF8String& Text();

 private:
  // Pieces are encoded into a block the cache holds and appended to the text a block at a time: most
  // are a few characters, and the text's own appends cost more per call than the encoding.
  static constexpr size_t kBlockBytes = 4096;

  void EncodeInBlocks(std::u16string_view s);
  void EncodeLoneHigh();  // as UTF8Encode writes a lone half
  void Flush();

  UTF8String text_;
  char block_[kBlockBytes];
  size_t used_ = 0;
  WideChar pendingHigh_ = 0;  // the high half a write ended with, encoded with what follows it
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
