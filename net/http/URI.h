// TNetURI: a URI split into its parts and built again, and the UTF-16 routines of form encoding.
#pragma once

#include <string_view>

#include "net/core/Exceptions.h"
#include "net/core/Stack.h"
#include "toolkit/base/Types.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Object.h"

namespace tk {

extern const char* const SNetURIProtocolReqd;            // "Protocol field is empty"
extern const char* const SNetURIHostReqd;                // "Host field is empty"
extern const char* const SNetUTF16IndexOutOfRange;       // "Character Index %d out of Range, Length = %d"
extern const char* const SNetUTF16MissingLowSurrogate;   // "Missing a Low Surrogate in UTF-16 sequence"
extern const char* const SNetUTF16InvalidLowSurrogate;   // "Character at Index %d is not a valid ..."
extern const char* const SNetUTF16InvalidHighSurrogate;  // "Character at Index %d is not a valid ..."

TK_DECLARE_EXCEPTION(ENetURIException, ENetException)
TK_DECLARE_EXCEPTION(ENetUTF16Exception, ENetException)
TK_DECLARE_EXCEPTION(ENetUTF16IndexOutOfRange, ENetUTF16Exception)
TK_DECLARE_EXCEPTION(ENetUTF16InvalidHighSurrogate, ENetUTF16Exception)
TK_DECLARE_EXCEPTION(ENetUTF16InvalidLowSurrogate, ENetUTF16Exception)
TK_DECLARE_EXCEPTION(ENetUTF16MissingLowSurrogate, ENetUTF16Exception)

enum URIOptionalField { uoUserInfo, uoFragment };
using URIOptionalFields = TSet<URIOptionalField>;

// No percent-encoding happens here: the parts keep the text as written. Splitting never fails; missing
// parts stay empty.
class TNetURI : public TObject {
  TK_CLASS(TNetURI)
  explicit TNetURI(std::string_view uri = {});

  // Rebuilds the stored text with user info and fragment, and returns it without either.
  AnsiString URI();
  void SetURI(std::string_view value);
  // The stored text as last set or rebuilt.
  const AnsiString& StoredURI() const { return FURI; }

  // Raises ENetURIException when Protocol or Host is empty.
  AnsiString BuildURI(URIOptionalFields fields = {}) const;
  AnsiString PathAndParams() const;

  // Backslashes of the path (after the scheme's "//", up to "?" or "#") become slashes.
  static void NormalizePathSlashes(AnsiString& text);
  // The scheme a reference names (RFC 3986: a letter, then letters, digits, "+", "-" and ".", then ":"),
  // without its colon; empty for a relative reference.
  static std::string_view SchemeOf(std::string_view reference);

  AnsiString Protocol;
  AnsiString Username;
  AnsiString Password;
  AnsiString Host;  // an IPv6 address without its brackets
  AnsiString Port;  // as written; empty when none
  AnsiString Path;  // from the first "/" to the last, both included
  AnsiString Document;
  AnsiString Params;
  AnsiString Fragment;
  TNetIPVersion IPVersion = Net_IPv4;

 private:
  void BuildURIInto(AnsiString& result, URIOptionalFields fields) const;
  void AppendPathAndParams(AnsiString& text) const;

  AnsiString FURI;
};

// 1 or 2 units for the character at `index`; raises the UTF-16 exceptions for a bad index or sequence.
int UTF16CharLength(std::u16string_view units, int index);
Cardinal UTF16CodePointAt(std::u16string_view units, int index);
bool WideCharInSet(std::u16string_view set, WideChar unit);

}  // namespace tk
