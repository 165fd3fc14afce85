// TXmlCodecStream: encoding detection, batches of decoded characters with their external positions,
// stepping back, and the common half of writing.
#include "xml/XmlCodecStream.h"

#include <algorithm>
#include <cstring>

#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/StrUtils.h"
#include "toolkit/rtl/Utf8Detection.h"
#include "xml/XmlStreamErrors.h"
#include "xml/XmlUtf8Groups.h"

namespace tk {

namespace {

// Detects a stream's encoding from its first bytes, then hands out decoded characters one byte at
// a time, and holds the common part of encoding on output. When reading, bytes go from the stream
// to a raw buffer, from there by DecodeChars into a batch, and from the batch to Read. Each batch
// keeps enough to map a delivered byte back to its external position, which stepping back and
// changing the encoding midway depend on. The first Read or Write fixes the direction, and the
// other one then raises an error.
struct TSignature {
  Byte Bytes[4];
  size_t Length;
  TXmlTextCoding Coding;
  bool Bom;
};

// Byte order marks first, then the text "<?xm" (or "<") in the encodings that have no mark.
constexpr TSignature kSignatures[] = {
    {{0x00, 0x00, 0xFE, 0xFF}, 4, tcUcs4BE, true},
    {{0xFF, 0xFE, 0x00, 0x00}, 4, tcUcs4LE, true},
    {{0x00, 0x00, 0xFF, 0xFE}, 4, tcUcs4Order2143, true},
    {{0xFE, 0xFF, 0x00, 0x00}, 4, tcUcs4Order3412, true},
    {{0xFE, 0xFF}, 2, tcUtf16BE, true},
    {{0xFF, 0xFE}, 2, tcUtf16LE, true},
    {{0xEF, 0xBB, 0xBF}, 3, tcUtf8, true},
    {{0x00, 0x00, 0x00, 0x3C}, 4, tcUcs4BE, false},
    {{0x3C, 0x00, 0x00, 0x00}, 4, tcUcs4LE, false},
    {{0x00, 0x00, 0x3C, 0x00}, 4, tcUcs4Order2143, false},
    {{0x00, 0x3C, 0x00, 0x00}, 4, tcUcs4Order3412, false},
    {{0x00, 0x3C, 0x00, 0x3F}, 4, tcUtf16BE, false},
    {{0x3C, 0x00, 0x3F, 0x00}, 4, tcUtf16LE, false},
    {{0x3C, 0x3F, 0x78, 0x6D}, 4, tcAnsi, false},
    {{0x4C, 0x6F, 0xA7, 0x94}, 4, tcEbcdic, false},
};

// Neither direction handles these.
bool Unhandled(TXmlTextCoding c) {
  return c == tcUcs4BE || c == tcUcs4Order2143 || c == tcUcs4Order3412 || c == tcEbcdic;
}

constexpr size_t kRawSize = 32768;

}  // namespace

std::string_view XmlBomOf(TXmlTextCoding coding) {
  for (const TSignature& s : kSignatures) {
    // The length is given explicitly because some marks contain zero bytes.
    if (s.Bom && s.Coding == coding) return {reinterpret_cast<const char*>(s.Bytes), s.Length};
  }
  return {};
}

TK_IMPLEMENT_CLASS(TXmlCodecStream, TStream)

TXmlCodecStream::TXmlCodecStream(TStream* stream) : stream_(stream) {}

void TXmlCodecStream::Unsupported() { throw EStreamError(SXmlUnsupportedEncoding); }

void TXmlCodecStream::ApplyEncoding(TXmlTextCoding value) {
  encoding_ = value;
  // Makes WriteUnit put the high byte first.
  swap_ = value == tcUcs2BE || value == tcUtf16BE;
}

void TXmlCodecStream::SetEncoding(TXmlTextCoding value) {
  if (mode_ != mdReading) {
    ApplyEncoding(value);
    return;
  }
  if (value == encoding_) return;
  // These positions are worked out from the current batch, so they are taken before ClearBatch
  // drops it.
  const Int64 at = LogicalPosition();
  Int64 last, before;
  DeliveredStarts(last, before);
  ApplyEncoding(value);
  // Normally the new encoding takes over at a position still in the raw buffer.
  if (at >= rawStart_ && at <= rawStart_ + static_cast<Int64>(rawLen_)) {
    // Bytes decoded ahead under the old encoding are decoded again under the new one. With
    // rawStart_ 0 and 40 bytes delivered, decoding resumes at raw byte 40 however far the old
    // decoder had run.
    rawPos_ = static_cast<size_t>(at - rawStart_);
  } else {
    RestartAt(at);
  }
  ClearBatch();
  batchStart_ = batchEnd_ = at;
  // Kept so that a step back still works right after the change.
  lastStarts_[0] = before;
  lastStarts_[1] = last;
}

// ---- Reading

void TXmlCodecStream::StartReading() {
  mode_ = mdReading;
  if (!stream_) throw EStreamError(SXmlEncodingStreamUnassigned);
  if (Is<TCustomMemoryStream>(stream_)) memory_ = static_cast<TCustomMemoryStream*>(stream_);
  // Detection begins at the stream's current position, which need not be 0.
  rawStart_ = stream_->Position();
  const size_t n = RawAvailable(4);
  TXmlTextCoding coding = tcAnsi;
  bool bom = false;
  size_t skip = 0;
  // A signature counts only when all of its bytes are there: an input of one or two bytes cannot be
  // in a four-byte encoding.
  for (const TSignature& s : kSignatures) {
    // The first match wins, so the order of the table counts: FF FE 00 00 must be tried before FF
    // FE, which it begins with.
    if (n >= s.Length && std::memcmp(RawData(), s.Bytes, s.Length) == 0) {
      coding = s.Coding;
      bom = s.Bom;
      // A mark is skipped, but "<?xm" is text and is still to be delivered.
      skip = bom ? s.Length : 0;
      break;
    }
  }
  ApplyEncoding(coding);
  bom_ = bom;
  if (Unhandled(coding)) Unsupported();
  RawSkip(skip);
  batchStart_ = batchEnd_ = RawPosition();
}

// Returns how many unread raw bytes there are, fewer than `want` only at the end of the data or
// when `want` exceeds the buffer. The bytes may move, so a pointer from RawData taken before the
// call must not be used after it.
size_t TXmlCodecStream::RawAvailable(size_t want) {
  size_t have = rawLen_ - rawPos_;
  if (have >= want || rawEof_) return have;
  if (memory_) {
    // The stream is left behind what it holds, as reading it through would leave it.
    const std::string_view bytes = memory_->Bytes();
    rawStart_ += static_cast<Int64>(rawPos_);
    rawPos_ = 0;
    const size_t at = static_cast<size_t>(std::clamp<Int64>(rawStart_, 0, static_cast<Int64>(bytes.size())));
    // The bytes are read in place, without a copy, so the memory stream's contents must stay as
    // they are while this stream reads them.
    rawBytes_ = reinterpret_cast<const Byte*>(bytes.data()) + at;
    rawLen_ = bytes.size() - at;
    // Everything left is now in view; only RestartAt clears this flag.
    rawEof_ = true;
    memory_->Seek(rawStart_ + static_cast<Int64>(rawLen_), soBeginning);
    return rawLen_;
  }
  if (raw_.size() < kRawSize) raw_.resize(kRawSize);
  rawBytes_ = raw_.data();
  if (rawPos_ > 0) {
    std::memmove(raw_.data(), raw_.data() + rawPos_, have);
    // rawStart_ grows by what rawPos_ loses, so the external position of the next unread byte
    // stays the same.
    rawStart_ += static_cast<Int64>(rawPos_);
    rawPos_ = 0;
    rawLen_ = have;
  }
  // Each read asks for all the free room, but the loop stops once `want` is met instead of waiting
  // for a full buffer.
  while (rawLen_ < raw_.size() && rawLen_ < want) {
    const Longint n = stream_->Read(raw_.data() + rawLen_, static_cast<Longint>(raw_.size() - rawLen_));
    if (n <= 0) {
      rawEof_ = true;
      break;
    }
    rawLen_ += static_cast<size_t>(n);
  }
  return rawLen_ - rawPos_;
}

bool TXmlCodecStream::ReadUnit(char16_t& unit) {
  if (RawAvailable(2) < 2) {
    RawSkip(rawLen_ - rawPos_);  // an odd last byte is no character
    return false;
  }
  const Byte* p = RawData();
  unit = UnitAt(p);
  RawSkip(2);
  return true;
}

bool TXmlCodecStream::ReadWideChar(std::u16string& ch) {
  ch.clear();
  char16_t unit;
  if (!ReadUnit(unit)) return false;
  ch += unit;
  // A high surrogate at the end of the data, or without a low one behind it, is returned alone,
  // and the unit after it is left for the next call. D83D followed by DE00 comes back as one pair.
  if (unit >= 0xD800 && unit <= 0xDBFF && RawAvailable(2) >= 2) {
    const Byte* p = RawData();
    const char16_t next = UnitAt(p);
    if (next >= 0xDC00 && next <= 0xDFFF) {
      ch += next;
      RawSkip(2);
    }
  }
  return true;
}

std::string& TXmlCodecStream::Decoded() {
  // chars_ may view bytes outside decoded_; they are copied in before anything is appended.
  if (chars_.data() != decoded_.data()) decoded_.assign(chars_);
  return decoded_;
}

void TXmlCodecStream::ClearBatch() {
  chars_ = std::string_view();
  decoded_.clear();
  starts_.clear();
  next_ = 0;
}

void TXmlCodecStream::AppendChar(std::string_view internal, Int64 start) {
  Decoded().append(internal);
  // Appending may have moved the string's storage, so the view is taken again.
  chars_ = decoded_;
  // One entry for each internal byte: a character at offset 5 that becomes three UTF-8 bytes adds
  // 5, 5, 5.
  starts_.insert(starts_.end(), internal.size(), static_cast<std::uint32_t>(start - batchStart_));
}

bool TXmlCodecStream::LoadChars() {
  if (mode_ == mdIdle) StartReading();
  if (mode_ != mdReading) throw EStreamError(SXmlReadFromWritingStream);
  if (next_ < chars_.size()) return true;
  // Comes before DecodeChars, so a failed trial is reported before more text is decoded.
  CheckTrial();
  if (!chars_.empty()) {
    Int64 last, before;
    DeliveredStarts(last, before);
    // Saved before the batch goes, so that a step back can cross into the previous batch.
    lastStarts_[0] = before;
    lastStarts_[1] = last;
  }
  ClearBatch();
  // Must be set before DecodeChars, as AppendChar stores offsets relative to it.
  batchStart_ = RawPosition();
  DecodeChars();
  batchEnd_ = RawPosition();
  return !chars_.empty();
}

Byte TXmlCodecStream::ReadInternalChar() {
  if (next_ >= chars_.size() && !LoadChars()) return 0;
  return static_cast<Byte>(chars_[next_++]);
}

Longint TXmlCodecStream::Read(void* buffer, Longint count) {
  if (mode_ == mdIdle) StartReading();
  if (mode_ != mdReading) throw EStreamError(SXmlReadFromWritingStream);
  if (count != 1) throw EStreamError(SXmlReadMultipleChars);
  const Byte b = ReadInternalChar();
  *static_cast<Byte*>(buffer) = b;
  // 0 stands for the end of the data, so a decoded zero byte also gives a count of 0.
  return b == 0 ? 0 : 1;
}

size_t TXmlCodecStream::CharStart(size_t index) const {
  switch (layout_) {
    case clBytes:
      return index;
    case clUtf8:
      return xmlutf8::LastGroupStart(reinterpret_cast<const Byte*>(chars_.data()), index + 1);
    case clMapped:
      break;
  }
  // Bytes of one character share its start; the first byte holding that start begins the character.
  const std::uint32_t start = starts_[index];
  while (index > 0 && starts_[index - 1] == start) --index;
  return index;
}

void TXmlCodecStream::DeliveredStarts(Int64& last, Int64& before) const {
  // Nothing of this batch has been delivered, so the last two characters are those saved from
  // before it.
  if (next_ == 0) {
    last = lastStarts_[1];
    before = lastStarts_[0];
    return;
  }
  const size_t lastIndex = CharStart(next_ - 1);
  // Outside clMapped an index in the batch is also an external offset. In clMapped, with
  // batchStart_ 100, starts 0, 1, 1, 2 and three bytes delivered, the last character starts at 101
  // and the one before at 100.
  last = layout_ == clMapped ? batchStart_ + starts_[lastIndex] : batchStart_ + static_cast<Int64>(lastIndex);
  if (lastIndex == 0) {
    // The last character opens the batch, so the one before it ended the previous batch.
    before = lastStarts_[1];
  } else {
    const size_t beforeIndex = CharStart(lastIndex - 1);
    before = layout_ == clMapped ? batchStart_ + starts_[beforeIndex]
                                 : batchStart_ + static_cast<Int64>(beforeIndex);
  }
}

Int64 TXmlCodecStream::LogicalPosition() const {
  if (next_ == 0) return batchStart_;
  // batchEnd_ also covers raw bytes the decoder consumed without producing a character.
  if (next_ >= chars_.size()) return batchEnd_;
  // Behind the character that holds the last delivered byte.
  switch (layout_) {
    case clBytes:
      return batchStart_ + static_cast<Int64>(next_);
    case clUtf8: {
      const auto* data = reinterpret_cast<const Byte*>(chars_.data());
      // A position inside a group moves to its end: with batchStart_ 10 and one byte of a two-byte
      // group delivered, the result is 12.
      const size_t start = xmlutf8::LastGroupStart(data, next_);
      return batchStart_ +
             static_cast<Int64>(start + xmlutf8::GroupLengthAt(data + start, chars_.size() - start));
    }
    case clMapped:
      break;
  }
  const std::uint32_t start = starts_[next_ - 1];
  // Looks for the next character's start. With batchStart_ 100, starts 0, 1, 1, 2 and two bytes
  // delivered, the result is 102.
  for (size_t i = next_; i < chars_.size(); ++i) {
    if (starts_[i] != start) return batchStart_ + starts_[i];
  }
  return batchEnd_;
}

bool IsUtf8EncodingName(std::string_view name) { return SameText(name, "UTF-8") || SameText(name, "UTF8"); }

bool TXmlCodecStream::RestIsUtf8() {
  if (mode_ != mdReading) return false;
  const Int64 saved = stream_->Position();
  stream_->Seek(LogicalPosition(), soBeginning);
  const bool utf8 = StreamIsUtf8Text(stream_);
  // The raw buffer expects the stream where its last read ended, so the look ahead must put it
  // back.
  stream_->Seek(saved, soBeginning);
  return utf8;
}

void TXmlCodecStream::WatchForUtf8() {
  if (mode_ != mdReading) return;
  utf8Watch_.emplace();
  watchCount_ = 0;
  // What the batch holds beyond the position has passed the decoder already.
  const std::string_view pending = PendingChars();
  utf8Watch_->Feed(reinterpret_cast<const Byte*>(pending.data()), pending.size());
  watchedTo_ = LogicalPosition() + static_cast<Int64>(pending.size());
}

void TXmlCodecStream::Watch(const Byte* data, size_t count) {
  // A step back decodes bytes again; each counts once.
  const Int64 at = RawPosition();
  // With watchedTo_ at 120 and 50 bytes given from position 100, the first 20 are skipped and
  // watchedTo_ becomes 150.
  const size_t seen = static_cast<size_t>(std::clamp<Int64>(watchedTo_ - at, 0, static_cast<Int64>(count)));
  // watchData_ and watchCount_ hold a single range, so the earlier one is dealt with before they
  // are overwritten.
  CheckTrial();
  watchData_ = data + seen;
  watchCount_ = count - seen;
  watchedTo_ = std::max(watchedTo_, at + static_cast<Int64>(count));
}

void TXmlCodecStream::CheckTrial() const {
  if (!utf8Watch_) return;
  CheckWatched();
  // Raised only during a trial; a plain watch just collects its verdict.
  if (utf8Trial_ && utf8Watch_->Failed()) throw EXmlUtf8TrialFailed();
}

void TXmlCodecStream::StartUtf8Trial() {
  if (mode_ != mdReading) return;
  // RestartAsAnsi returns here if the trial fails.
  trialStart_ = LogicalPosition();
  SetEncoding(tcUtf8);
  utf8Trial_ = true;
  utf8Watch_.emplace();
  watchCount_ = 0;
  watchedTo_ = trialStart_;
}

bool TXmlCodecStream::EndUtf8Trial() {
  if (!utf8Trial_) return true;
  // Cleared first, so that CheckTrial raises nothing from here on.
  utf8Trial_ = false;
  CheckWatched();
  if (utf8Watch_->Verdict()) return true;
  // On false the encoding stays UTF-8 and trialStart_ is kept, so RestartAsAnsi can still follow.
  if (utf8Watch_->Failed() || !utf8Watch_->AsciiOnly()) return false;
  // Pure ASCII reads the same either way, so the switch to ANSI needs no restart.
  SetEncoding(tcAnsi);
  return true;
}

// Delivers everything from trialStart_ again, so the caller must discard what it has read since
// then.
void TXmlCodecStream::RestartAsAnsi() {
  utf8Trial_ = false;
  utf8Watch_.reset();
  watchCount_ = 0;
  // SetEncoding would carry on from the current position instead of going back.
  ApplyEncoding(tcAnsi);
  RestartAt(trialStart_);
  ClearBatch();
  batchStart_ = batchEnd_ = trialStart_;
  // A step back can then go no further than the start of the trial.
  lastStarts_[0] = lastStarts_[1] = trialStart_;
}

void TXmlCodecStream::RestartAt(Int64 position) {
  // The watched bytes may lie in the raw buffer, which is given up below.
  if (utf8Watch_) CheckWatched();
  stream_->Seek(position, soBeginning);
  rawStart_ = position;
  // The batch is not touched here; callers clear it and set its positions themselves.
  rawPos_ = rawLen_ = 0;
  rawEof_ = false;
}

Int64 TXmlCodecStream::Seek(Int64 offset, TSeekOrigin origin) {
  if (mode_ == mdIdle) throw EStreamError(SXmlSeekBeforeUse);
  if (origin == soCurrent && offset == 0) return mode_ == mdReading ? LogicalPosition() : stream_->Position();
  // Here -1 and -2 count characters, not bytes, and the result is the external position where that
  // character starts.
  if (origin == soCurrent && mode_ == mdReading && (offset == -1 || offset == -2)) {
    Int64 last, before;
    DeliveredStarts(last, before);
    const Int64 target = offset == -1 ? last : before;
    RestartAt(target);
    ClearBatch();
    batchStart_ = batchEnd_ = target;
    // The same pair is kept, so a second step of -1 before any read stays at the same character;
    // going back two takes -2.
    lastStarts_[0] = before;
    lastStarts_[1] = last;
    return target;
  }
  if (origin == soEnd && offset == 0) return stream_->Size();
  if (origin == soBeginning) return 0;
  throw EStreamError(SXmlCannotSeek);
}

// ---- Writing

void TXmlCodecStream::StartWriting() {
  mode_ = mdWriting;
  if (!stream_) throw EStreamError(SXmlEncodingStreamUnassigned);
  if (Unhandled(encoding_)) Unsupported();
  ApplyEncoding(encoding_);
  // The mark goes out ahead of the first character, so the encoding has to be chosen before the
  // first Write.
  const std::string_view bom = XmlBomOf(encoding_);
  bom_ = !bom.empty();
  if (bom_) WriteOut(bom.data(), bom.size());
}

Longint TXmlCodecStream::Write(const void* buffer, Longint count) {
  // Even a Write of 0 bytes starts the output, mark included.
  if (mode_ == mdIdle) StartWriting();
  if (mode_ != mdWriting) throw EStreamError(SXmlWriteToReadingStream);
  if (count > 0) WriteInternalBlock(static_cast<const Byte*>(buffer), 0, count);
  return count;
}

// Drops the byte, so output appears only where this or WriteInternalBlock is overridden.
void TXmlCodecStream::WriteInternalChar(Byte) {}

void TXmlCodecStream::WriteInternalBlock(const Byte* buffer, Longint offset, Longint count) {
  for (Longint i = 0; i < count; ++i) WriteInternalChar(buffer[offset + i]);
}

void TXmlCodecStream::WriteOut(const void* data, size_t count) {
  const auto* p = static_cast<const Byte*>(data);
  while (count > 0) {
    // Pieces of at most 1 GiB keep the count within a Longint; 3 GiB goes out in three writes.
    const auto n = static_cast<Longint>(std::min<size_t>(count, 0x40000000));
    if (stream_->Write(p, n) != n) throw EStreamError(SXmlCannotWrite);
    p += n;
    count -= static_cast<size_t>(n);
  }
}

void TXmlCodecStream::WriteUnit(std::string& out, char16_t unit) const {
  Byte bytes[2];
  // 0x20AC is written as 20 AC with swap_ set and as AC 20 without.
  swap_ ? StoreU16BE(bytes, unit) : StoreU16LE(bytes, unit);
  out.append(reinterpret_cast<const char*>(bytes), 2);
}

void TXmlCodecStream::NotifyCharacterLoss() {
  if (lossWarned_) return;
  // Set before the handler runs, so a loss caused inside it does not call it again. It is set
  // without a handler too, and one attached later is then not told.
  lossWarned_ = true;
  if (OnCharacterLoss) OnCharacterLoss(this);
}

}  // namespace tk
