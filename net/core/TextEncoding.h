// Text encodings: TNetTextEncoding and its classes (code page, UTF-7, UTF-8, UTF-16 LE/BE, ASCII, 8-bit),
// the shared instances, the validating conversions, and texts to bytes and back through two encodings.
#pragma once

#include <memory>
#include <string_view>

#include "net/core/Bytes.h"
#include "toolkit/base/Types.h"
#include "toolkit/rtl/Object.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

extern const char* const SNetInvalidCodePage;          // "Invalid codepage (%d)"
extern const char* const SNetCharIndexOutOfBounds;     // "Character index out of bounds (%d)"
extern const char* const SNetStartIndexOutOfBounds;    // "Start index out of bounds (%d)"
extern const char* const SNetInvalidCount;             // "Invalid count (%d)"
extern const char* const SNetInvalidSourceArray;       // "Invalid source array"
extern const char* const SNetInvalidDestinationArray;  // "Invalid destination array"
extern const char* const SNetInvalidDestinationIndex;  // "Invalid destination index (%d)"

// Conversions between 16-bit characters and bytes. Objects never change after construction, so any
// thread may use any of them. The seven virtual operations trust their counts; callers reach them through
// the validating conversions below or with counts they measured themselves.
class TNetTextEncoding : public TObject {
  TK_CLASS(TNetTextEncoding)
  TNetTextEncoding() = default;
  TNetTextEncoding(const TNetTextEncoding&) = delete;
  TNetTextEncoding& operator=(const TNetTextEncoding&) = delete;

  virtual int MeasureBytes(const WideChar* chars, int count) const = 0;
  virtual int EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const = 0;
  virtual int MeasureChars(const Byte* bytes, int count) const = 0;
  virtual int DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const = 0;
  virtual int MaxBytesFor(int charCount) const = 0;
  virtual int MaxCharsFor(int byteCount) const = 0;
  virtual TNetBytes BomBytes() const = 0;

  bool SingleByte() const { return FSingleByte; }
  int MaxCharWidth() const { return FMaxCharWidth; }
  // Every byte below 0x80 decodes to the character of that code, which encodes to the byte again: a text
  // of such bytes is the same in any two encodings that keep ASCII, and converts without decoding.
  bool KeepsAscii() const { return FKeepsAscii; }

  // Validating conversions; a failed check raises the toolkit's Exception with the messages above and
  // converts nothing. Character arrays are indexed from 0, wide texts from 1 (as texts are everywhere in
  // the library); byte arrays from 0.
  int ByteCountFor(const TNetWideChars& chars) const;
  int ByteCountFor(const TNetWideChars& chars, int index, int count) const;
  int ByteCountFor(std::u16string_view text) const;
  int ByteCountFor(std::u16string_view text, int index, int count) const;
  TNetBytes EncodeToBytes(const TNetWideChars& chars) const;
  int EncodeToBytes(const TNetWideChars& chars, int index, int count, TNetBytes& bytes, int byteIndex) const;
  TNetBytes EncodeToBytes(std::u16string_view text) const;
  int EncodeToBytes(std::u16string_view text, int index, int count, TNetBytes& bytes, int byteIndex) const;
  int CharCountFor(const TNetBytes& bytes, int index, int count) const;
  WideString DecodeToChars(const TNetBytes& bytes) const;
  WideString DecodeToChars(const TNetBytes& bytes, int index, int count) const;
  int DecodeToChars(const TNetBytes& bytes, int index, int count, WideString& chars, int charIndex) const;
  WideString DecodeToWideText(const TNetBytes& bytes, int index = 0, int count = -1) const;

 protected:
  bool FSingleByte = false;
  int FMaxCharWidth = 1;
  bool FKeepsAscii = false;

 private:
  // The checks and conversions of both forms over `length` characters; `base` is where the caller's
  // indexes start (0 or 1), and messages name the index as the caller gave it.
  int CountBytes(const WideChar* chars, int length, int index, int base, int count) const;
  TNetBytes EncodeAll(const WideChar* chars, int length) const;
  int EncodeRange(const WideChar* chars, int length, int index, int base, int count, TNetBytes& bytes,
                  int byteIndex) const;
};

// A platform code page (0: the ANSI code page). UTF-8 converts with the toolkit's own UTF-8 routines in
// every build; other code pages through the platform's conversion.
class TNetMBCSEncoding : public TNetTextEncoding {
  TK_CLASS(TNetMBCSEncoding)
  TNetMBCSEncoding() : TNetMBCSEncoding(0) {}
  // Raises ENetException "Invalid codepage (%d)" for a code page the platform does not know; US-ASCII
  // (20127) falls back to 1252, then 437.
  explicit TNetMBCSEncoding(int codePage, Cardinal decodeFlags = 0, Cardinal encodeFlags = 0);

  int MeasureBytes(const WideChar* chars, int count) const override;
  int EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const override;
  int MeasureChars(const Byte* bytes, int count) const override;
  int DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const override;
  int MaxBytesFor(int charCount) const override;
  int MaxCharsFor(int byteCount) const override;
  TNetBytes BomBytes() const override;

  int CodePageId() const { return FCodePage; }
  Cardinal DecodeFlags() const { return FDecodeFlags; }
  Cardinal EncodeFlags() const { return FEncodeFlags; }

 private:
  int FCodePage;
  Cardinal FDecodeFlags;
  Cardinal FEncodeFlags;
};

class TNetUTF7Encoding : public TNetMBCSEncoding {
  TK_CLASS(TNetUTF7Encoding)
  TNetUTF7Encoding() : TNetMBCSEncoding(65000) {}
  int MaxBytesFor(int charCount) const override;
  int MaxCharsFor(int byteCount) const override;
  TNetBytes BomBytes() const override { return {}; }

 protected:
  explicit TNetUTF7Encoding(int codePage) : TNetMBCSEncoding(codePage) {}
};

class TNetUTF8Encoding : public TNetUTF7Encoding {
  TK_CLASS(TNetUTF8Encoding)
  TNetUTF8Encoding() : TNetUTF7Encoding(65001) {}
  int MaxBytesFor(int charCount) const override;
  int MaxCharsFor(int byteCount) const override;
  TNetBytes BomBytes() const override { return {0xEF, 0xBB, 0xBF}; }
};

// UTF-16 writes every character as two bytes, low byte first here; the encoders trust their room.
class TNetUTF16LittleEndianEncoding : public TNetTextEncoding {
  TK_CLASS(TNetUTF16LittleEndianEncoding)
  TNetUTF16LittleEndianEncoding();
  int MeasureBytes(const WideChar* chars, int count) const override;
  int EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const override;
  int MeasureChars(const Byte* bytes, int count) const override;
  int DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const override;
  int MaxBytesFor(int charCount) const override;
  int MaxCharsFor(int byteCount) const override;
  TNetBytes BomBytes() const override { return {0xFF, 0xFE}; }
};

class TNetUTF16BigEndianEncoding : public TNetUTF16LittleEndianEncoding {
  TK_CLASS(TNetUTF16BigEndianEncoding)
  int EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const override;
  int DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const override;
  TNetBytes BomBytes() const override { return {0xFE, 0xFF}; }
};

// Seven-bit ASCII: every character or byte outside 0..127 becomes "?".
class TNetASCIIEncoding : public TNetTextEncoding {
  TK_CLASS(TNetASCIIEncoding)
  TNetASCIIEncoding();
  int MeasureBytes(const WideChar* chars, int count) const override { return count; }
  int EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const override;
  int MeasureChars(const Byte* bytes, int count) const override { return count; }
  int DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const override;
  int MaxBytesFor(int charCount) const override { return charCount; }
  int MaxCharsFor(int byteCount) const override { return byteCount; }
  TNetBytes BomBytes() const override { return {}; }
};

// Bytes are the characters 0..255; characters above 255 become "?".
class TNet8BitEncoding : public TNetTextEncoding {
  TK_CLASS(TNet8BitEncoding)
  TNet8BitEncoding();
  int MeasureBytes(const WideChar* chars, int count) const override { return count; }
  int EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const override;
  int MeasureChars(const Byte* bytes, int count) const override { return count; }
  int DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const override;
  int MaxBytesFor(int charCount) const override { return charCount; }
  int MaxCharsFor(int byteCount) const override { return byteCount; }
  TNetBytes BomBytes() const override { return {}; }
};

// How callers ask for a shared encoding; any other number means the OS default.
enum TNetEncodingKind {
  encLibraryDefault = 0,  // the kind held in DefaultEncodingKind
  encOSDefault = 1,
  encASCII = 2,
  encUTF7 = 3,
  encUTF8 = 4,
  enc8Bit = 5,
};
// The library default: ASCII, for the life of the process.
constexpr TNetEncodingKind DefaultEncodingKind = encASCII;

// The shared encodings: made on first use (two threads racing publish exactly one object), never freed by
// callers, released when the process ends.
const TNetTextEncoding* GetASCIIEncoding();
const TNetTextEncoding* Get8BitEncoding();
const TNetTextEncoding* GetUTF8Encoding();
const TNetTextEncoding* GetUTF7Encoding();
const TNetTextEncoding* GetUTF16LEEncoding();
const TNetTextEncoding* GetUTF16BEEncoding();
const TNetTextEncoding* GetOSDefaultEncoding();
// The forms with the shared flag: the shared object (never freed) when it is set, otherwise a new
// encoding that the returned pointer owns.
struct TNetEncodingRelease {
  bool Owned = false;
  void operator()(const TNetTextEncoding* encoding) const {
    if (Owned) delete encoding;
  }
};
using TNetEncodingPtr = std::unique_ptr<const TNetTextEncoding, TNetEncodingRelease>;
TNetEncodingPtr GetASCIIEncoding(bool shared);
TNetEncodingPtr Get8BitEncoding(bool shared);
TNetEncodingPtr GetUTF8Encoding(bool shared);
const TNetTextEncoding* SharedEncoding(int kind);
// Leaves a set reference alone; an empty one receives the shared encoding of `kind`.
void ResolveEncoding(const TNetTextEncoding*& encoding, int kind);
const TNetTextEncoding* FirstAssignedEncoding(const TNetTextEncoding* given, const TNetTextEncoding* fallback,
                                              int kind);
// A new encoding for a code page: UTF-16, ASCII, UTF-7 and UTF-8 get their own classes.
std::unique_ptr<TNetTextEncoding> EncodingForCodePage(int codePage);

TNetBytes ConvertBytes(const TNetTextEncoding* source, const TNetTextEncoding* dest, const TNetBytes& bytes);
// Whether `text` has the same bytes in both encodings, so that TextToByteArray and ByteArrayToText between
// them copy it as it stands: one encoding, or ASCII in two that keep it.
bool SameBytesIn(const TNetTextEncoding* a, const TNetTextEncoding* b, std::string_view text);
// The text's 8-bit code units, read in `sourceEncoding` (OS default when none) and written in
// `byteEncoding` (the library default, ASCII, when none). Positions are 1-based.
TNetBytes TextToByteArray(std::string_view text, int count = -1, int index = 1,
                          const TNetTextEncoding* byteEncoding = nullptr,
                          const TNetTextEncoding* sourceEncoding = nullptr);
TNetBytes CharToByteArray(char c, const TNetTextEncoding* byteEncoding = nullptr,
                          const TNetTextEncoding* sourceEncoding = nullptr);
// Bytes in `byteEncoding` as a text in `destEncoding`; both default to the library default (ASCII), so a
// caller that names no destination gets "?" for every non-ASCII character.
AnsiString ByteArrayToText(const TNetBytes& bytes, int index = 0, int count = -1,
                           const TNetTextEncoding* byteEncoding = nullptr,
                           const TNetTextEncoding* destEncoding = nullptr);
// ByteArrayToText into `text`, whose memory it reuses: for readers of many lines one after another.
void ByteArrayToTextInto(AnsiString& text, const TNetBytes& bytes, int index, int count,
                         const TNetTextEncoding* byteEncoding, const TNetTextEncoding* destEncoding);
AnsiString ReadTextFromStream(TStream* stream, Int64 count = -1,
                              const TNetTextEncoding* byteEncoding = nullptr,
                              const TNetTextEncoding* destEncoding = nullptr);
void EncodeTextToStream(TStream* stream, std::string_view text, int count = -1, int index = 1,
                        const TNetTextEncoding* byteEncoding = nullptr,
                        const TNetTextEncoding* sourceEncoding = nullptr);

}  // namespace tk
