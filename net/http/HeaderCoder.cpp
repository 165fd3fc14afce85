// The header coder registry and the plain, UTF and system coders.
#include "net/http/HeaderCoder.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "net/core/TextEncoding.h"
#include "net/core/TextRoutines.h"
#include "net/http/Charsets.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {

// Converts encoded header words between a charset's bytes and ANSI text, choosing the converter by
// charset name. FindHeaderCoder asks the registered coders in list order and returns the first
// that accepts the name; the caller then passes that name again to the coder's decode or encode
// method, since coders hold no state. The UTF and system coders share two helpers that convert by
// way of an encoding object. Registration, removal and lookup hold one lock around the shared
// list.
const TNetHeaderCoderPlain TNetHeaderCoderPlain::Class;
const TNetHeaderCoder2022JP TNetHeaderCoder2022JP::Class;
const TNetHeaderCoderUTF TNetHeaderCoderUTF::Class;
const TNetHeaderCoderSystem TNetHeaderCoderSystem::Class;

namespace {

// The list holds borrowed pointers and frees none of them, so a registered coder must live for as
// long as it can be found.
struct TRegistry {
  // The order decides who wins: the system coder comes last and gets just the charsets that the
  // coders before it turn down.
  TRegistry()
      : Coders{&TNetHeaderCoderPlain::Class, &TNetHeaderCoder2022JP::Class, &TNetHeaderCoderUTF::Class,
               &TNetHeaderCoderSystem::Class} {}
  std::mutex Lock;
  TNetHeaderCoderList Coders;
};

TRegistry& CoderRegistry() {
  // Built on the first call, so code that runs during static initialization can already register
  // or look up a coder.
  static TRegistry registry;
  return registry;
}

// The shared encoding of a UTF charset, or nil for any other.
const TNetTextEncoding* UTFEncoding(std::string_view charset) {
  // These encodings are shared, so callers must not free them, unlike the ones the system coder
  // makes for itself.
  if (SameTextNoCase(charset, "UTF-8")) return GetUTF8Encoding();
  if (SameTextNoCase(charset, "UTF-7")) return GetUTF7Encoding();
  return nullptr;
}

// Bytes in `encoding` as a text in the ANSI code page, by way of UTF-16.
AnsiString BytesToAnsi(const TNetTextEncoding* encoding, const TNetBytes& bytes) {
  return ByteArrayToText(bytes, 0, -1, encoding, GetOSDefaultEncoding());
}

TNetBytes AnsiToBytes(const TNetTextEncoding* encoding, std::string_view text) {
  return TextToByteArray(text, -1, 1, encoding, GetOSDefaultEncoding());
}

}  // namespace

const TNetHeaderCoderList& HeaderCoderRegistry() { return CoderRegistry().Coders; }

// Coders are compared by address. A new one goes to the end, so one added for UTF-8 is not reached
// until TNetHeaderCoderUTF is removed.
void AddHeaderCoder(TNetHeaderCoderClass coder) {
  if (!coder) return;
  TRegistry& r = CoderRegistry();
  std::lock_guard lock(r.Lock);
  if (std::find(r.Coders.begin(), r.Coders.end(), coder) == r.Coders.end()) r.Coders.push_back(coder);
}

void RemoveHeaderCoder(TNetHeaderCoderClass coder) {
  TRegistry& r = CoderRegistry();
  std::lock_guard lock(r.Lock);
  // Erases nothing when the coder is null or was not registered.
  std::erase(r.Coders, coder);
}

TNetHeaderCoderClass FindHeaderCoder(std::string_view charset) {
  TRegistry& r = CoderRegistry();
  std::lock_guard lock(r.Lock);
  // HandlesCharset runs with the lock held, and the mutex is not recursive: a coder's
  // HandlesCharset must not call the registry functions that lock.
  for (TNetHeaderCoderClass coder : r.Coders)
    if (coder->HandlesCharset(charset)) return coder;
  return nullptr;
}

// --- plain ---------------------------------------------------------------------------------------------

AnsiString TNetHeaderCoderPlain::DecodeHeaderBytes(std::string_view, const TNetBytes& bytes) const {
  return ByteArrayToRawText(bytes);
}

TNetBytes TNetHeaderCoderPlain::EncodeHeaderText(std::string_view, std::string_view text) const {
  // The charset name plays no part here: every charset this coder accepts goes through the same
  // 8-bit encoding.
  return AnsiToBytes(Get8BitEncoding(), text);
}

bool TNetHeaderCoderPlain::HandlesCharset(std::string_view charset) const {
  // Any name starting with ISO is settled here: "ISO-8859-1" is accepted, while "iso-2022-jp" is
  // refused so that the search goes on to the coders after this one.
  if (StartsWithNoCase(charset, "ISO")) return !SameTextNoCase(charset, "ISO-2022-JP");
  return StartsWithNoCase(charset, "WINDOWS") || StartsWithNoCase(charset, "KOI8") ||
         StartsWithNoCase(charset, "GB2312") || SameTextNoCase(charset, "US-ASCII");
}

// --- UTF-7 and UTF-8 -----------------------------------------------------------------------------------

AnsiString TNetHeaderCoderUTF::DecodeHeaderBytes(std::string_view charset, const TNetBytes& bytes) const {
  const TNetTextEncoding* encoding = UTFEncoding(charset);
  // A name other than UTF-8 or UTF-7 gives the empty result, without an exception.
  return encoding ? BytesToAnsi(encoding, bytes) : AnsiString();
}

TNetBytes TNetHeaderCoderUTF::EncodeHeaderText(std::string_view charset, std::string_view text) const {
  const TNetTextEncoding* encoding = UTFEncoding(charset);
  return encoding ? AnsiToBytes(encoding, text) : TNetBytes();
}

bool TNetHeaderCoderUTF::HandlesCharset(std::string_view charset) const {
  return SameTextNoCase(charset, "UTF-8") || SameTextNoCase(charset, "UTF-7");
}

// --- the system's code pages ---------------------------------------------------------------------------

AnsiString TNetHeaderCoderSystem::DecodeHeaderBytes(std::string_view charset, const TNetBytes& bytes) const {
  try {
    const Word codePage = CharsetCodePage(charset);
    // Stands inside the try, so an exception raised for an unknown charset also ends as the empty
    // result.
    Assert(codePage != 0, "no code page for the charset", __FILE__, __LINE__);
    // Made for this call and owned here, so it is freed on return and when the conversion throws.
    const std::unique_ptr<TNetTextEncoding> encoding = EncodingForCodePage(codePage);
    return BytesToAnsi(encoding.get(), bytes);
  } catch (const Exception&) {
    // A header word the system cannot read stays undecoded; the caller keeps the raw word.
    return {};
  }
}

TNetBytes TNetHeaderCoderSystem::EncodeHeaderText(std::string_view charset, std::string_view text) const {
  try {
    const Word codePage = CharsetCodePage(charset);
    Assert(codePage != 0, "no code page for the charset", __FILE__, __LINE__);
    const std::unique_ptr<TNetTextEncoding> encoding = EncodingForCodePage(codePage);
    return AnsiToBytes(encoding.get(), text);
  } catch (const Exception&) {
    return {};
  }
}

bool TNetHeaderCoderSystem::HandlesCharset(std::string_view charset) const {
  const Word codePage = CharsetCodePage(charset);
  // Zero means the charset has no known code page, and the system is not asked about it.
  return codePage != 0 && platform::IsValidCodePage(codePage);
}

}  // namespace tk
