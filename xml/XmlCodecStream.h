// The codec streams: TXmlCodecStream detects the external encoding of an input and delivers it as the
// document's internal 8-bit text (TXmlAnsiStream: the ANSI code page; TXmlUtf8Stream: UTF-8), or turns
// internal text into an external encoding with its byte order mark.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/base/Endian.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/Utf8Detection.h"
#include "xml/XmlTypes.h"

namespace tk {

class TCustomMemoryStream;

// The byte order mark written before text in `coding`; empty for an encoding that has none.
std::string_view XmlBomOf(TXmlTextCoding coding);
// Raised by a codec stream reading UTF-8 on trial when the input turns out not to be UTF-8.
struct EXmlUtf8TrialFailed {};

// Whether a declaration's encoding name means UTF-8: "UTF-8", or the common "utf8", in any letter case.
bool IsUtf8EncodingName(std::string_view name);

// Reading delivers the internal bytes one per Read call, as the stream protocol of the parser asks; the
// parser itself takes them in blocks through PendingChars/ConsumeChars/LoadChars, which share the same
// state. External characters are decoded whole in batches; the stream position is always that of the
// external character boundary behind what has been delivered, so stepping back by one or two characters
// and switching the encoding work at any point.
class TXmlCodecStream : public TStream {
  TK_CLASS(TXmlCodecStream)

  // A codec over `stream` (not owned), idle, in tcAnsi.
  explicit TXmlCodecStream(TStream* stream);
  TXmlCodecStream(const TXmlCodecStream&) = delete;
  TXmlCodecStream& operator=(const TXmlCodecStream&) = delete;

  // One internal byte per call (any other count raises); 0 at the end of the input or at a NUL byte.
  Longint Read(void* buffer, Longint count) override;
  // Converts `count` internal bytes and writes them; returns count.
  Longint Write(const void* buffer, Longint count) override;
  // The position (from the current position with offset 0), one or two characters back while reading
  // (offset -1 or -2), the underlying size (from the end with offset 0), and 0 from the beginning
  // without moving, which lets TStream::Size work; anything else raises EStreamError.
  using TStream::Seek;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;

  // The next internal byte, 0 at the end.
  virtual Byte ReadInternalChar();
  // Writes one internal byte's worth of text; the base writes nothing.
  virtual void WriteInternalChar(Byte b);
  // Writes `count` internal bytes from buffer + offset; the base writes them one at a time.
  virtual void WriteInternalBlock(const Byte* buffer, Longint offset, Longint count);

  TXmlTextCoding Encoding() const { return encoding_; }
  // Before the first read or write, the encoding to write in (a read detects its own). While reading,
  // the characters from the current position on are read in the new encoding.
  void SetEncoding(TXmlTextCoding value);
  // Whether the input started with a byte order mark, or the output did.
  bool HasBom() const { return bom_; }
  // While reading: whether the input from the current position to its end is well-formed UTF-8 with at
  // least one character outside ASCII. Reads ahead through the underlying stream and returns to where it
  // stood.
  bool RestIsUtf8();
  // Whether 8-bit input becomes internal text byte for byte whether it is read as ANSI or as UTF-8, so
  // that the choice between the two may wait until the input has been read.
  virtual bool KeepsBytesOf8BitInput() const { return false; }
  // While reading 8-bit input: the bytes from the current position on are checked as they are decoded,
  // with no reading ahead; WatchedIsUtf8 gives RestIsUtf8's answer once the input has been read to its
  // end (false without a watch).
  void WatchForUtf8();
  bool WatchedIsUtf8() const {
    CheckWatched();
    return utf8Watch_ && utf8Watch_->Verdict();
  }
  // While reading: whether the internal text delivered now is UTF-8. 8-bit input that keeps its bytes
  // is, while it is read as UTF-8 or watched and not yet found to be something else.
  virtual bool DeliversUtf8() const {
    if (!KeepsBytesOf8BitInput()) return false;
    if (encoding_ == tcUtf8) return true;
    CheckWatched();
    return utf8Watch_ && !utf8Watch_->Failed();
  }
  // While reading 8-bit input: reads on as UTF-8 on trial, the bytes from the current position on
  // checked as they are decoded, with no reading ahead. The first batch that holds what no UTF-8 text
  // holds raises EXmlUtf8TrialFailed; RestartAsAnsi then goes back to where the trial started, to read
  // from there as ANSI. EndUtf8Trial, at the end of the input, tells whether the trial stands: the
  // reading stays UTF-8 for UTF-8 beyond ASCII and goes back to ANSI for ASCII alone (both read the
  // same); false for input that ends inside a character.
  void StartUtf8Trial();
  bool EndUtf8Trial();
  void RestartAsAnsi();
  TStream* Stream() const { return stream_; }

  // Fired once in the stream's life, at the first character the conversion cannot represent.
  TNotifyEvent OnCharacterLoss;

  // The parser's block access. PendingChars: the decoded bytes not yet delivered; ConsumeChars marks
  // some of them delivered; LoadChars decodes the next batch once the pending bytes are used up, false
  // at the end of the input.
  std::string_view PendingChars() const { return chars_.substr(next_); }
  void ConsumeChars(size_t count) { next_ += count; }
  bool LoadChars();

 protected:
  // How the bytes of a batch map to external positions: one byte per character, UTF-8 characters of one
  // to four bytes, or a recorded start per internal byte.
  enum TCharLayout : Byte { clBytes, clUtf8, clMapped };

  // Decodes the next external characters (at least one unless the input is at its end) into the batch:
  // AppendChars for the identity layouts, AppendChar for converted characters. The base decodes nothing.
  virtual void DecodeChars() {}

  // The raw input: at least `want` bytes from the current raw position unless the input ends first;
  // returns how many there are.
  size_t RawAvailable(size_t want);
  const Byte* RawData() const { return rawBytes_ + rawPos_; }
  // True once the underlying stream has reported its end.
  bool RawEnded() const { return rawEof_; }
  Int64 RawPosition() const { return rawStart_ + static_cast<Int64>(rawPos_); }
  void RawSkip(size_t count) { rawPos_ += count; }
  // The next 16-bit code unit in the encoding's byte order; false at the end.
  bool ReadUnit(char16_t& unit);
  char16_t UnitAt(const Byte* p) const { return swap_ ? LoadU16BE(p) : LoadU16LE(p); }
  // One character of 16-bit input (a surrogate pair stays together); false at the end.
  bool ReadWideChar(std::u16string& ch);

  // Batch building.
  void SetLayout(TCharLayout layout) { layout_ = layout; }
  // The raw bytes at the raw position, unchanged: read where they lie, without a copy, when they begin
  // the batch (they stay put until the batch has been delivered).
  void AppendChars(const Byte* data, size_t count) {
    if (utf8Watch_) Watch(data, count);
    if (chars_.empty()) {
      chars_ = std::string_view(reinterpret_cast<const char*>(data), count);
      return;
    }
    Decoded().append(reinterpret_cast<const char*>(data), count);
    chars_ = decoded_;
  }
  // One converted character whose external form started at `start`.
  void AppendChar(std::string_view internal, Int64 start);
  size_t BatchSize() const { return chars_.size(); }

  // Output helpers.
  bool Swapped() const { return swap_; }
  void WriteOut(const void* data, size_t count);
  void WriteUnit(std::string& out, char16_t unit) const;
  void NotifyCharacterLoss();
  [[noreturn]] static void Unsupported();

  // Up to this many internal bytes per batch.
  static constexpr size_t kBatchSize = 16384;

 private:
  enum TMode : Byte { mdIdle, mdReading, mdWriting };

  void StartReading();
  void StartWriting();
  void ApplyEncoding(TXmlTextCoding value);
  // The batch's offset of the start of the character holding byte `index`.
  size_t CharStart(size_t index) const;
  // The external positions where the last delivered character and the one before it start.
  void DeliveredStarts(Int64& last, Int64& before) const;
  Int64 LogicalPosition() const;
  // Drops the batch and the raw bytes and goes on reading at `position`.
  void RestartAt(Int64 position);
  // Hands the bytes at the raw position to the UTF-8 watch, but those it has seen already. The watch
  // checks a batch's bytes when the next batch is decoded, or when it is asked before: the parse has read
  // them by then, which left them in the processor's cache, where the check first read them from memory
  // (on text that mixes scripts it then took nearly twice its time). They stay where they lie until then:
  // only a batch's decoding or a restart moves the raw bytes.
  void Watch(const Byte* data, size_t count);
  // Checks the bytes handed to the watch and not checked yet.
  void CheckWatched() const {
    if (watchCount_ == 0) return;
    utf8Watch_->Feed(watchData_, watchCount_);
    watchCount_ = 0;
  }
  // In a trial, raises for input found not to be UTF-8.
  void CheckTrial() const;
  // Empties the batch.
  void ClearBatch();
  // The batch's own storage, holding the batch so far, to append to.
  std::string& Decoded();

  TStream* stream_;
  mutable std::optional<TUtf8TextCheck> utf8Watch_;
  mutable const Byte* watchData_ = nullptr;  // the bytes handed to the watch and not checked yet
  mutable size_t watchCount_ = 0;
  Int64 watchedTo_ = 0;  // the external position up to which the watch has seen the input
  bool utf8Trial_ = false;
  Int64 trialStart_ = 0;
  TXmlTextCoding encoding_ = tcAnsi;
  TMode mode_ = mdIdle;
  bool swap_ = false;
  bool lossWarned_ = false;
  bool bom_ = false;

  // Raw input: rawBytes_[0] lies at external position rawStart_. The bytes are raw_'s, read from the
  // stream, or where the stream is in memory, the stream's own, read in place: the rest of it at once.
  std::vector<Byte> raw_;
  const Byte* rawBytes_ = nullptr;
  TCustomMemoryStream* memory_ = nullptr;
  size_t rawPos_ = 0;
  size_t rawLen_ = 0;
  Int64 rawStart_ = 0;
  bool rawEof_ = false;

  // The batch: decoded internal bytes, delivered up to next_, in decoded_ or, where the encoding keeps the
  // input's bytes, in the raw input itself; it starts at external position batchStart_ and ends at
  // batchEnd_. starts_ holds, for the clMapped layout, each byte's character start relative
  // to batchStart_. lastStarts_ are the starts of the last two characters of the batches before.
  std::string_view chars_;
  std::string decoded_;
  size_t next_ = 0;
  TCharLayout layout_ = clBytes;
  std::vector<std::uint32_t> starts_;
  Int64 batchStart_ = 0;
  Int64 batchEnd_ = 0;
  Int64 lastStarts_[2] = {0, 0};
};

// Internal text in the ANSI code page. Reading: ANSI and UTF-8 input pass through byte by byte (reading
// UTF-8 as such is the document's affair); 16-bit input converts through the ANSI code page. Writing:
// converts ANSI text to the encoding.
class TXmlAnsiStream : public TXmlCodecStream {
  TK_CLASS(TXmlAnsiStream)
  using TXmlCodecStream::TXmlCodecStream;

  void WriteInternalChar(Byte b) override;
  void WriteInternalBlock(const Byte* buffer, Longint offset, Longint count) override;
  bool KeepsBytesOf8BitInput() const override { return true; }

 protected:
  void DecodeChars() override;

 private:
  int pendingLead_ = -1;  // a double-byte lead byte waiting for its trail byte
};

// Internal text in UTF-8. Reading: UTF-8 input passes through grouped into whole characters; ANSI and
// 16-bit input convert to UTF-8. Writing: collects each UTF-8 character (by its lead byte) and converts it.
class TXmlUtf8Stream : public TXmlCodecStream {
  TK_CLASS(TXmlUtf8Stream)
  using TXmlCodecStream::TXmlCodecStream;

  void WriteInternalChar(Byte b) override;
  void WriteInternalBlock(const Byte* buffer, Longint offset, Longint count) override;
  bool DeliversUtf8() const override { return true; }

 protected:
  void DecodeChars() override;

 private:
  void EmitPending(std::string& out);
  std::string pending_;  // the bytes of a UTF-8 character not yet complete
};

}  // namespace tk
