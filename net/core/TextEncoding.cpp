// The encoding classes, their shared instances and the conversions between texts and bytes.
#include "net/core/TextEncoding.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "net/core/Exceptions.h"
#include "net/core/Ticks.h"
#include "toolkit/base/Endian.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Converts between UTF-16 characters and the bytes of an encoding, and between texts in two
// encodings. The public routines check ranges and measure the result before they call the virtual
// EncodeChars or DecodeBytes, which rely on that. Shared encodings are made on first request,
// published atomically and kept until exit, so callers only borrow them. The text helpers fill in
// absent encodings, keep the bytes unchanged where both sides agree on them, and otherwise convert
// by way of UTF-16.
const char* const SNetInvalidCodePage = "Invalid codepage (%d)";
const char* const SNetCharIndexOutOfBounds = "Character index out of bounds (%d)";
const char* const SNetStartIndexOutOfBounds = "Start index out of bounds (%d)";
const char* const SNetInvalidCount = "Invalid count (%d)";
const char* const SNetInvalidSourceArray = "Invalid source array";
const char* const SNetInvalidDestinationArray = "Invalid destination array";
const char* const SNetInvalidDestinationIndex = "Invalid destination index (%d)";

TK_IMPLEMENT_CLASS(TNetTextEncoding, TObject)
TK_IMPLEMENT_CLASS(TNetMBCSEncoding, TNetTextEncoding)
TK_IMPLEMENT_CLASS(TNetUTF7Encoding, TNetMBCSEncoding)
TK_IMPLEMENT_CLASS(TNetUTF8Encoding, TNetUTF7Encoding)
TK_IMPLEMENT_CLASS(TNetUTF16LittleEndianEncoding, TNetTextEncoding)
TK_IMPLEMENT_CLASS(TNetUTF16BigEndianEncoding, TNetUTF16LittleEndianEncoding)
TK_IMPLEMENT_CLASS(TNetASCIIEncoding, TNetTextEncoding)
TK_IMPLEMENT_CLASS(TNet8BitEncoding, TNetTextEncoding)

namespace {

constexpr int kUtf7 = 65000;
constexpr int kUtf8 = 65001;
constexpr int kUsAscii = 20127;

// Sizes are handled as int throughout; anything larger is capped at 0x7FFFFFFF instead of wrapping
// to a negative number.
int Length(size_t n) { return static_cast<int>(std::min<size_t>(n, 0x7FFFFFFF)); }

// The facts of a code page: UTF-8 converts with the toolkit's own routines in every build, so its facts
// are fixed (what Windows reports for it); others are the platform's.
bool CodePageFacts(int codePage, Cardinal& maxCharSize) {
  if (codePage == kUtf8) {
    maxCharSize = 4;
    return true;
  }
  platform::TCodePageInfo info;
  // The sign is tested before the cast, which would turn a negative page into a large positive
  // one.
  if (codePage < 0 || !platform::GetCodePageInfo(static_cast<Cardinal>(codePage), info)) return false;
  maxCharSize = info.MaxCharSize;
  return true;
}

}  // namespace

// --- validating conversions -------------------------------------------------------------------------

int TNetTextEncoding::CountBytes(const WideChar* chars, int length, int index, int base, int count) const {
  // `base` is the index of the first character, 0 for arrays and 1 for texts. With length 5, base
  // 1 and index 3, three characters remain: a count of 3 passes and 4 raises.
  if (index < base) throw Exception(SNetCharIndexOutOfBounds, {index});
  if (count < 0 || length - (index - base) < count) throw Exception(SNetInvalidCount, {count});
  return count == 0 ? 0 : MeasureBytes(chars + (index - base), count);
}

TNetBytes TNetTextEncoding::EncodeAll(const WideChar* chars, int length) const {
  // The measured size is exact, so the array needs no trimming; this holds only while MeasureBytes
  // and EncodeChars of a class agree.
  TNetBytes bytes(static_cast<size_t>(CountBytes(chars, length, 0, 0, length)));
  if (!bytes.empty()) EncodeChars(chars, length, bytes.data(), Length(bytes.size()));
  return bytes;
}

int TNetTextEncoding::EncodeRange(const WideChar* chars, int length, int index, int base, int count,
                                  TNetBytes& bytes, int byteIndex) const {
  if (length == 0 && count != 0) throw Exception(SNetInvalidSourceArray);
  if (bytes.empty() && count != 0) throw Exception(SNetInvalidDestinationArray);
  if (index < base) throw Exception(SNetCharIndexOutOfBounds, {index});
  if (count < 0 || length - (index - base) < count) throw Exception(SNetInvalidCount, {count});
  if (byteIndex < 0 || byteIndex > Length(bytes.size()))
    throw Exception(SNetInvalidDestinationIndex, {byteIndex});
  const int room = Length(bytes.size()) - byteIndex;
  // Measured before anything is written, so an array that is too short stays untouched. In UTF-8,
  // U+00E9 and U+20AC need 2 + 3 = 5 bytes; an array of 6 with byteIndex 2 has room for 4 and
  // raises.
  if (room < CountBytes(chars, length, index, base, count)) throw Exception(SNetInvalidDestinationArray);
  // A count of zero is valid even with an empty array or with byteIndex at its very end, and
  // writes nothing.
  if (count < 1 || room < 1) return 0;
  return EncodeChars(chars + (index - base), count, bytes.data() + byteIndex, room);
}

int TNetTextEncoding::ByteCountFor(const TNetWideChars& chars) const {
  return CountBytes(chars.data(), Length(chars.size()), 0, 0, Length(chars.size()));
}
int TNetTextEncoding::ByteCountFor(const TNetWideChars& chars, int index, int count) const {
  return CountBytes(chars.data(), Length(chars.size()), index, 0, count);
}
int TNetTextEncoding::ByteCountFor(std::u16string_view text) const {
  // Texts count from 1, so both the index and the base are 1 here, while the array overloads use
  // 0.
  return CountBytes(text.data(), Length(text.size()), 1, 1, Length(text.size()));
}
int TNetTextEncoding::ByteCountFor(std::u16string_view text, int index, int count) const {
  return CountBytes(text.data(), Length(text.size()), index, 1, count);
}

TNetBytes TNetTextEncoding::EncodeToBytes(const TNetWideChars& chars) const {
  return EncodeAll(chars.data(), Length(chars.size()));
}
int TNetTextEncoding::EncodeToBytes(const TNetWideChars& chars, int index, int count, TNetBytes& bytes,
                                    int byteIndex) const {
  return EncodeRange(chars.data(), Length(chars.size()), index, 0, count, bytes, byteIndex);
}
TNetBytes TNetTextEncoding::EncodeToBytes(std::u16string_view text) const {
  return EncodeAll(text.data(), Length(text.size()));
}
int TNetTextEncoding::EncodeToBytes(std::u16string_view text, int index, int count, TNetBytes& bytes,
                                    int byteIndex) const {
  return EncodeRange(text.data(), Length(text.size()), index, 1, count, bytes, byteIndex);
}

int TNetTextEncoding::CharCountFor(const TNetBytes& bytes, int index, int count) const {
  if (bytes.empty() && count != 0) throw Exception(SNetInvalidSourceArray);
  if (index < 0) throw Exception(SNetStartIndexOutOfBounds, {index});
  // The subtraction also catches an index past the end: 10 bytes and index 12 leave -2, which is
  // below even a count of 0.
  if (count < 0 || Length(bytes.size()) - index < count) throw Exception(SNetInvalidCount, {count});
  return count <= 0 ? 0 : MeasureChars(bytes.data() + index, count);
}

WideString TNetTextEncoding::DecodeToChars(const TNetBytes& bytes) const {
  return DecodeToChars(bytes, 0, Length(bytes.size()));
}

WideString TNetTextEncoding::DecodeToChars(const TNetBytes& bytes, int index, int count) const {
  WideString chars(static_cast<size_t>(CharCountFor(bytes, index, count)), u'\0');
  if (!chars.empty()) {
    const int n = DecodeBytes(bytes.data() + index, count, chars.data(), Length(chars.size()));
    // A decoder may report fewer characters than were measured; the surplus zeros are cut off, and
    // the clamp keeps an odd result from growing the text or going negative.
    chars.resize(static_cast<size_t>(std::clamp(n, 0, Length(chars.size()))));
  }
  return chars;
}

int TNetTextEncoding::DecodeToChars(const TNetBytes& bytes, int index, int count, WideString& chars,
                                    int charIndex) const {
  const int needed = CharCountFor(bytes, index, count);
  if (charIndex < 0 || charIndex > Length(chars.size()))
    throw Exception(SNetInvalidDestinationIndex, {charIndex});
  // The destination is never resized, so the caller must have made it long enough; characters
  // outside the written range keep their values.
  if (Length(chars.size()) - charIndex < needed) throw Exception(SNetInvalidDestinationArray);
  if (count < 1 || needed == 0) return 0;
  return DecodeBytes(bytes.data() + index, count, chars.data() + charIndex, needed);
}

WideString TNetTextEncoding::DecodeToWideText(const TNetBytes& bytes, int index, int count) const {
  // A negative count means the rest of the bytes. For 4 bytes, index 4 gives an empty text; index
  // 6 also gets a count of 0 here, but CharCountFor then finds -2 bytes left and raises.
  if (count < 0) count = std::max(Length(bytes.size()) - index, 0);
  return DecodeToChars(bytes, index, count);
}

// --- code pages -------------------------------------------------------------------------------------

TNetMBCSEncoding::TNetMBCSEncoding(int codePage, Cardinal decodeFlags, Cardinal encodeFlags)
    : FCodePage(codePage), FDecodeFlags(decodeFlags), FEncodeFlags(encodeFlags) {
  Cardinal maxCharSize = 1;
  bool known = CodePageFacts(FCodePage, maxCharSize);
  if (!known && FCodePage == kUsAscii) {
    // Where the platform lacks the US-ASCII page, the first of these it knows stands in. FCodePage
    // keeps the substitute, since the conversions below pass that field on.
    for (int substitute : {1252, 437}) {
      FCodePage = substitute;
      known = CodePageFacts(FCodePage, maxCharSize);
      if (known) break;
    }
  }
  if (!known) throw ENetException(SNetInvalidCodePage, {FCodePage});
  FMaxCharWidth = static_cast<int>(maxCharSize);
  FSingleByte = maxCharSize == 1;
  // Asked of the code page itself rather than listed: UTF-7 and the EBCDIC pages change ASCII, and the
  // decode flags may turn control characters into glyphs.
  Byte ascii[0x80];
  for (int i = 0; i < 0x80; ++i) ascii[i] = static_cast<Byte>(i);
  WideChar chars[0x80 + 1] = {};
  Byte back[0x80 + 1] = {};
  // Every value below 0x80 has to survive both directions unchanged. The buffers are one element
  // longer than the input so that a longer result shows: 130 characters would be cut to 129, which
  // is not 0x80. The qualified calls name this class's conversions, the ones available while it is
  // being constructed.
  FKeepsAscii = TNetMBCSEncoding::DecodeBytes(ascii, 0x80, chars, 0x80 + 1) == 0x80 &&
                std::equal(ascii, ascii + 0x80, chars, [](Byte b, WideChar c) { return WideChar(b) == c; }) &&
                TNetMBCSEncoding::EncodeChars(chars, 0x80, back, 0x80 + 1) == 0x80 &&
                std::equal(ascii, ascii + 0x80, back);
}

namespace {
// The decode flag that asks for glyphs in place of control characters (MB_USEGLYPHCHARS).
constexpr Cardinal kUseGlyphChars = 0x4;
}  // namespace

int TNetMBCSEncoding::MeasureBytes(const WideChar* chars, int count) const {
  if (count <= 0) return 0;
  // The size comes from a full conversion whose result is dropped; EncodeChars repeats it with the
  // same page and flags, so the two lengths match.
  return Length(WideToAnsi(std::u16string_view(chars, static_cast<size_t>(count)),
                           static_cast<Cardinal>(FCodePage), nullptr, FEncodeFlags)
                    .size());
}

int TNetMBCSEncoding::EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const {
  if (count <= 0 || room <= 0) return 0;
  const AnsiString out = WideToAnsi(std::u16string_view(chars, static_cast<size_t>(count)),
                                    static_cast<Cardinal>(FCodePage), nullptr, FEncodeFlags);
  // Too little room cuts the output without an error, possibly inside a multi-byte character.
  // EncodeAll and EncodeRange avoid this by measuring first.
  const int n = std::min(Length(out.size()), room);
  std::memcpy(bytes, out.data(), static_cast<size_t>(n));
  return n;
}

int TNetMBCSEncoding::MeasureChars(const Byte* bytes, int count) const {
  if (count <= 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
  // Of the decode flags only the glyph flag reaches the conversion; DecodeBytes must pass the same
  // one or the measured length may differ.
  return Length(
      AnsiToWide(in, static_cast<Cardinal>(FCodePage), (FDecodeFlags & kUseGlyphChars) != 0).size());
}

int TNetMBCSEncoding::DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const {
  if (count <= 0 || room <= 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
  const WideString out =
      AnsiToWide(in, static_cast<Cardinal>(FCodePage), (FDecodeFlags & kUseGlyphChars) != 0);
  const int n = std::min(Length(out.size()), room);
  // `n` counts UTF-16 units, so it is scaled to bytes for the copy.
  std::memcpy(chars, out.data(), static_cast<size_t>(n) * sizeof(WideChar));
  return n;
}

// One character's width is added on top: 10 characters of up to 4 bytes give 44.
int TNetMBCSEncoding::MaxBytesFor(int charCount) const { return (charCount + 1) * FMaxCharWidth; }
int TNetMBCSEncoding::MaxCharsFor(int byteCount) const { return byteCount; }

// The mark is U+FEFF written in the page's own form; pages without one return an empty array,
// which callers can prepend without a test.
TNetBytes TNetMBCSEncoding::BomBytes() const {
  switch (FCodePage) {
    case 1200:
      return {0xFF, 0xFE};
    case 1201:
      return {0xFE, 0xFF};
    case kUtf8:
      return {0xEF, 0xBB, 0xBF};
    default:
      return {};
  }
}

int TNetUTF7Encoding::MaxBytesFor(int charCount) const { return 3 * charCount + 2; }
int TNetUTF7Encoding::MaxCharsFor(int byteCount) const { return byteCount; }
// Three bytes cover one UTF-16 unit at worst, since a surrogate pair takes four bytes for two
// units. Ten units give 33 with the extra three.
int TNetUTF8Encoding::MaxBytesFor(int charCount) const { return 3 * charCount + 3; }
int TNetUTF8Encoding::MaxCharsFor(int byteCount) const { return byteCount + 1; }

// --- UTF-16 -----------------------------------------------------------------------------------------

TNetUTF16LittleEndianEncoding::TNetUTF16LittleEndianEncoding() {
  FSingleByte = false;
  FMaxCharWidth = 4;
}

int TNetUTF16LittleEndianEncoding::MeasureBytes(const WideChar*, int count) const { return 2 * count; }

int TNetUTF16LittleEndianEncoding::EncodeChars(const WideChar* chars, int count, Byte* bytes, int) const {
  // The room is not consulted: the target must hold 2 * count bytes, which the measuring callers
  // see to. U+20AC is stored as AC 20.
  for (int i = 0; i < count; ++i) StoreU16LE(bytes + 2 * i, chars[i]);
  return 2 * count;
}

// An odd last byte is not half a character but is dropped: 5 bytes give 2 characters, and
// DecodeBytes halves in the same way.
int TNetUTF16LittleEndianEncoding::MeasureChars(const Byte*, int count) const { return count / 2; }

int TNetUTF16LittleEndianEncoding::DecodeBytes(const Byte* bytes, int count, WideChar* chars,
                                               int room) const {
  const int n = std::min(count / 2, room);
  for (int i = 0; i < n; ++i) chars[i] = LoadU16LE(bytes + 2 * i);
  return n;
}

int TNetUTF16LittleEndianEncoding::MaxBytesFor(int charCount) const { return 2 * charCount + 2; }
int TNetUTF16LittleEndianEncoding::MaxCharsFor(int byteCount) const {
  // An upper bound, not the exact count: 5 bytes give 2 + 1 + 1 = 4, although only 2 characters
  // are decoded.
  return byteCount / 2 + byteCount % 2 + 1;
}

int TNetUTF16BigEndianEncoding::EncodeChars(const WideChar* chars, int count, Byte* bytes, int) const {
  // Only the byte order differs from the base class, so measuring and the maximums are inherited.
  // U+20AC is stored as 20 AC.
  for (int i = 0; i < count; ++i) StoreU16BE(bytes + 2 * i, chars[i]);
  return 2 * count;
}

int TNetUTF16BigEndianEncoding::DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const {
  const int n = std::min(count / 2, room);
  for (int i = 0; i < n; ++i) chars[i] = LoadU16BE(bytes + 2 * i);
  return n;
}

// --- ASCII and 8-bit ----------------------------------------------------------------------------------

TNetASCIIEncoding::TNetASCIIEncoding() {
  FSingleByte = true;
  FMaxCharWidth = 1;
  // Set outright, without the trial conversion of the code pages: both loops below pass values
  // under 128 through unchanged.
  FKeepsAscii = true;
}

int TNetASCIIEncoding::EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const {
  const int n = std::min(count, room);
  // Works on single UTF-16 units, so a character outside the basic plane, stored as a surrogate
  // pair, becomes two question marks.
  for (int i = 0; i < n; ++i) bytes[i] = chars[i] < 128 ? static_cast<Byte>(chars[i]) : Byte('?');
  return n;
}

int TNetASCIIEncoding::DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const {
  const int n = std::min(count, room);
  // Bytes from 128 up become question marks, so decoding and encoding again does not restore them;
  // Get8BitEncoding serves where they must survive.
  for (int i = 0; i < n; ++i) chars[i] = bytes[i] < 128 ? WideChar(bytes[i]) : u'?';
  return n;
}

TNet8BitEncoding::TNet8BitEncoding() {
  FSingleByte = true;
  FMaxCharWidth = 1;
  FKeepsAscii = true;
}

int TNet8BitEncoding::EncodeChars(const WideChar* chars, int count, Byte* bytes, int room) const {
  const int n = std::min(count, room);
  // Units below 256 keep their number as the byte, so U+00E9 becomes E9, while U+20AC is out of
  // range and becomes a question mark.
  for (int i = 0; i < n; ++i) bytes[i] = chars[i] < 256 ? static_cast<Byte>(chars[i]) : Byte('?');
  return n;
}

int TNet8BitEncoding::DecodeBytes(const Byte* bytes, int count, WideChar* chars, int room) const {
  const int n = std::min(count, room);
  // Each byte becomes the character of the same number, so arbitrary bytes come back unchanged
  // from EncodeChars.
  for (int i = 0; i < n; ++i) chars[i] = WideChar(bytes[i]);
  return n;
}

// --- shared encodings ---------------------------------------------------------------------------------

namespace {

// The seven shared references; each is published once by compare-and-exchange and freed at exit.
struct TSharedEncodings {
  // Null means not made yet; once set, a reference does not change until the destructor.
  std::atomic<const TNetTextEncoding*> EightBit{nullptr}, Ascii{nullptr}, Utf8{nullptr}, Utf16BE{nullptr},
      OSDefault{nullptr}, Utf16LE{nullptr}, Utf7{nullptr};
  // Runs at program exit, after which pointers handed out by the getters are dangling; code that
  // runs later must not use them.
  ~TSharedEncodings() {
    for (auto* ref : {&EightBit, &Ascii, &Utf8, &OSDefault, &Utf7, &Utf16LE, &Utf16BE})
      delete ref->exchange(nullptr);
  }
};

TSharedEncodings& Shared() {
  // A local static is built on the first call, and only once even with several threads, so the
  // getters also work during the start-up of other units.
  static TSharedEncodings shared;
  return shared;
}

// Two threads may both construct a T, but only one object is published, so the constructor must
// have no lasting side effects. If it raises, the reference stays null and the next call tries
// again.
template <class T>
const TNetTextEncoding* Publish(std::atomic<const TNetTextEncoding*>& ref) {
  // Acquire ordering makes the fields written by the creating thread visible along with the
  // pointer.
  const TNetTextEncoding* current = ref.load(std::memory_order_acquire);
  if (current) return current;
  auto made = std::make_unique<T>();
  const TNetTextEncoding* previous =
      AtomicCompareExchangePtr<const TNetTextEncoding>(ref, made.get(), nullptr);
  // A null previous value means this thread's object was stored; the release hands it to the
  // shared table, which deletes it at exit.
  if (!previous) return made.release();
  return previous;  // another thread won; ours goes with `made`
}

}  // namespace

const TNetTextEncoding* GetASCIIEncoding() { return Publish<TNetASCIIEncoding>(Shared().Ascii); }
const TNetTextEncoding* Get8BitEncoding() { return Publish<TNet8BitEncoding>(Shared().EightBit); }
const TNetTextEncoding* GetUTF8Encoding() { return Publish<TNetUTF8Encoding>(Shared().Utf8); }
namespace {
// The flag in the deleter records ownership: a shared encoding is left alone when the pointer
// goes, a new one is deleted. Callers can treat both alike.
template <class T>
TNetEncodingPtr SharedOrNew(bool shared, const TNetTextEncoding* (*sharedGetter)()) {
  if (shared) return TNetEncodingPtr(sharedGetter(), TNetEncodingRelease{false});
  return TNetEncodingPtr(new T(), TNetEncodingRelease{true});
}
}  // namespace

TNetEncodingPtr GetASCIIEncoding(bool shared) {
  return SharedOrNew<TNetASCIIEncoding>(shared, GetASCIIEncoding);
}
TNetEncodingPtr Get8BitEncoding(bool shared) {
  return SharedOrNew<TNet8BitEncoding>(shared, Get8BitEncoding);
}
TNetEncodingPtr GetUTF8Encoding(bool shared) {
  return SharedOrNew<TNetUTF8Encoding>(shared, GetUTF8Encoding);
}
const TNetTextEncoding* GetUTF7Encoding() { return Publish<TNetUTF7Encoding>(Shared().Utf7); }
const TNetTextEncoding* GetUTF16LEEncoding() {
  return Publish<TNetUTF16LittleEndianEncoding>(Shared().Utf16LE);
}
const TNetTextEncoding* GetUTF16BEEncoding() { return Publish<TNetUTF16BigEndianEncoding>(Shared().Utf16BE); }
const TNetTextEncoding* GetOSDefaultEncoding() { return Publish<TNetMBCSEncoding>(Shared().OSDefault); }

const TNetTextEncoding* SharedEncoding(int kind) {
  // Replaced once, before the switch; if the default kind were itself encLibraryDefault, it would
  // end in the default branch with the OS encoding.
  if (kind == encLibraryDefault) kind = DefaultEncodingKind;
  switch (kind) {
    case encASCII:
      return GetASCIIEncoding();
    case encUTF7:
      return GetUTF7Encoding();
    case encUTF8:
      return GetUTF8Encoding();
    case enc8Bit:
      return Get8BitEncoding();
    default:
      return GetOSDefaultEncoding();
  }
}

void ResolveEncoding(const TNetTextEncoding*& encoding, int kind) {
  // Changes the caller's own pointer and leaves a given encoding alone. What it fills in is
  // shared, so the caller must not delete it.
  if (!encoding) encoding = SharedEncoding(kind);
}

const TNetTextEncoding* FirstAssignedEncoding(const TNetTextEncoding* given, const TNetTextEncoding* fallback,
                                              int kind) {
  if (given) return given;
  if (fallback) return fallback;
  return SharedEncoding(kind);
}

// The caller owns the result, unlike that of the shared getters. The listed pages get their
// dedicated classes, so US-ASCII does not depend on the platform knowing it; any other page the
// platform does not know raises in the TNetMBCSEncoding constructor.
std::unique_ptr<TNetTextEncoding> EncodingForCodePage(int codePage) {
  switch (codePage) {
    case 1200:
      return std::make_unique<TNetUTF16LittleEndianEncoding>();
    case 1201:
      return std::make_unique<TNetUTF16BigEndianEncoding>();
    case kUsAscii:
      return std::make_unique<TNetASCIIEncoding>();
    case kUtf7:
      return std::make_unique<TNetUTF7Encoding>();
    case kUtf8:
      return std::make_unique<TNetUTF8Encoding>();
    default:
      return std::make_unique<TNetMBCSEncoding>(codePage);
  }
}

// --- texts and bytes ----------------------------------------------------------------------------------

namespace {

// Whether bytes of one encoding are the same text in the other as they stand: all below 0x80, and both
// encodings keep ASCII.
bool AsciiInBoth(const TNetTextEncoding* a, const TNetTextEncoding* b, std::string_view bytes) {
  if (!a->KeepsAscii() || !b->KeepsAscii()) return false;
  // Plain char may be signed: without the cast, byte E9 would be negative and pass as ASCII. Empty
  // input counts as ASCII.
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<Byte>(c) < 0x80; });
}

// A view without a copy or a bounds check: index and count must already be valid, and the array
// must outlive the view and not be resized.
std::string_view BytesView(const TNetBytes& bytes, int index, int count) {
  return {reinterpret_cast<const char*>(bytes.data()) + index, static_cast<size_t>(count)};
}

}  // namespace

bool SameBytesIn(const TNetTextEncoding* a, const TNetTextEncoding* b, std::string_view text) {
  // The pointers are compared, not the kinds: two separate UTF-8 objects with text beyond ASCII
  // give false, which costs a conversion. For the same object the bytes pass unexamined, even if
  // malformed.
  return a == b || AsciiInBoth(a, b, text);
}

TNetBytes ConvertBytes(const TNetTextEncoding* source, const TNetTextEncoding* dest, const TNetBytes& bytes) {
  if (AsciiInBoth(source, dest, BytesView(bytes, 0, Length(bytes.size())))) return bytes;
  // UTF-16 is the common form between the two: byte 80 in Windows-1252 decodes to U+20AC, which
  // UTF-8 writes as E2 82 AC.
  return dest->EncodeToBytes(source->DecodeToChars(bytes));
}

TNetBytes TextToByteArray(std::string_view text, int count, int index, const TNetTextEncoding* byteEncoding,
                          const TNetTextEncoding* sourceEncoding) {
  const int n = AvailableTextCount(text, count, index);
  if (n < 1) return {};
  // The two sides have different defaults: with neither encoding given, the text is read as the OS
  // default and written as the library default.
  ResolveEncoding(byteEncoding, encLibraryDefault);
  ResolveEncoding(sourceEncoding, encOSDefault);
  // Text indices count from 1 and string_view from 0, so index 3 starts at offset 2.
  const std::string_view part = text.substr(static_cast<size_t>(index - 1), static_cast<size_t>(n));
  if (SameBytesIn(sourceEncoding, byteEncoding, part)) return RawTextToByteArray(part);
  return ConvertBytes(sourceEncoding, byteEncoding, RawTextToByteArray(part));
}

TNetBytes CharToByteArray(char c, const TNetTextEncoding* byteEncoding,
                          const TNetTextEncoding* sourceEncoding) {
  // The single char is converted on its own, so one byte of a multi-byte character is not joined
  // with its neighbours; whole texts belong in TextToByteArray.
  return TextToByteArray(std::string_view(&c, 1), -1, 1, byteEncoding, sourceEncoding);
}

AnsiString ByteArrayToText(const TNetBytes& bytes, int index, int count, const TNetTextEncoding* byteEncoding,
                           const TNetTextEncoding* destEncoding) {
  AnsiString text;
  ByteArrayToTextInto(text, bytes, index, count, byteEncoding, destEncoding);
  return text;
}

void ByteArrayToTextInto(AnsiString& text, const TNetBytes& bytes, int index, int count,
                         const TNetTextEncoding* byteEncoding, const TNetTextEncoding* destEncoding) {
  const int n = AvailableByteCount(bytes, count, index);
  if (n < 1) {
    // The caller's string may hold earlier content, so an empty range has to clear it.
    text.clear();
    return;
  }
  ResolveEncoding(byteEncoding, encLibraryDefault);
  ResolveEncoding(destEncoding, encLibraryDefault);
  const std::string_view part = BytesView(bytes, index, n);
  // ASCII text, or the same encoding on both sides, is copied straight into the existing string
  // without a detour through UTF-16.
  if (SameBytesIn(byteEncoding, destEncoding, part))
    text.assign(part);
  else
    text = ByteArrayToRawText(ConvertBytes(byteEncoding, destEncoding, ByteSubArray(bytes, n, index)));
}

AnsiString ReadTextFromStream(TStream* stream, Int64 count, const TNetTextEncoding* byteEncoding,
                              const TNetTextEncoding* destEncoding) {
  TNetBytes bytes;
  const Int64 n = TNetStreamHelperTk::StreamReadInto(stream, bytes, count < 0 ? -1 : count, 0);
  // Cuts the array to what was actually read, so a short stream adds no stray bytes; a negative
  // result counts as nothing read.
  bytes.resize(static_cast<size_t>(std::max<Int64>(n, 0)));
  // `count` limits bytes, not characters, so a limit that falls inside a multi-byte character
  // leaves its first part to be decoded alone.
  return ByteArrayToText(bytes, 0, -1, byteEncoding, destEncoding);
}

void EncodeTextToStream(TStream* stream, std::string_view text, int count, int index,
                        const TNetTextEncoding* byteEncoding, const TNetTextEncoding* sourceEncoding) {
  // With nothing to write the stream is not touched at all.
  if (AvailableTextCount(text, count, index) <= 0) return;
  // The count refers to the source text, and the bytes written may differ in number: E9 in
  // Windows-1252 goes out as C3 A9 in UTF-8.
  const TNetBytes bytes = TextToByteArray(text, count, index, byteEncoding, sourceEncoding);
  TNetStreamHelperTk::StreamWriteFrom(stream, bytes);
}

}  // namespace tk
