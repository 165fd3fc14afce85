// TNetURI: a URI split into its parts and built again, and the UTF-16 routines of form encoding.
#include "net/http/URI.h"

#include "net/core/TextRoutines.h"
#include "net/http/ProtocolUtils.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Splits a URI into public fields, joins the fields back into text, and reads validated characters
// out of UTF-16. SetURI normalizes a copy in FURI and cuts the parts from it. URI and BuildURI
// both join through BuildURIInto, but only URI writes the result back, so a field changed by hand
// shows in StoredURI only after a call to URI. The two public UTF-16 readers share one checker,
// which throws on a bad index or a broken surrogate pair.
const char* const SNetURIProtocolReqd = "Protocol field is empty";
const char* const SNetURIHostReqd = "Host field is empty";
const char* const SNetUTF16IndexOutOfRange = "Character Index %d out of Range, Length = %d";
const char* const SNetUTF16MissingLowSurrogate = "Missing a Low Surrogate in UTF-16 sequence";
const char* const SNetUTF16InvalidLowSurrogate = "Character at Index %d is not a valid UTF-16 Low Surrogate";
const char* const SNetUTF16InvalidHighSurrogate =
    "Character at Index %d is not a valid UTF-16 High Surrogate";

TK_IMPLEMENT_CLASS(ENetURIException, ENetException)
TK_IMPLEMENT_CLASS(ENetUTF16Exception, ENetException)
TK_IMPLEMENT_CLASS(ENetUTF16IndexOutOfRange, ENetUTF16Exception)
TK_IMPLEMENT_CLASS(ENetUTF16InvalidHighSurrogate, ENetUTF16Exception)
TK_IMPLEMENT_CLASS(ENetUTF16InvalidLowSurrogate, ENetUTF16Exception)
TK_IMPLEMENT_CLASS(ENetUTF16MissingLowSurrogate, ENetUTF16Exception)
TK_IMPLEMENT_CLASS(TNetURI, TObject)

namespace {

// Splits `text` at the first `sep`: returns what precedes it and keeps what follows (all of it, and an
// empty rest, without one). Views into the stored text: a client parses the URL of every request.
std::string_view TakeBefore(std::string_view& text, std::string_view sep) {
  const size_t at = text.find(sep);
  const std::string_view head = text.substr(0, at);
  // npos plus the separator's length would wrap round to a small number, so a missing separator is
  // handled apart.
  text.remove_prefix(at == std::string_view::npos ? text.size() : at + sep.size());
  return head;
}

}  // namespace

TNetURI::TNetURI(std::string_view uri) {
  if (!uri.empty()) SetURI(uri);
}

void TNetURI::NormalizePathSlashes(AnsiString& text) {
  size_t i = 0;
  const size_t colon = text.find(':');
  if (colon != AnsiString::npos) {
    i = colon + 1;
    const auto slash = [&](size_t k) { return k < text.size() && (text[k] == '/' || text[k] == '\\'); };
    if (slash(i) && slash(i + 1)) i += 2;
  }
  while (i < text.size()) {
    const char c = text[i];
    if (c == '?' || c == '#') break;
    if (IsLeadByte(static_cast<Byte>(c))) {
      // The trail byte of a double-byte character may be a backslash's code; it is not one.
      i += 2;
      // A lead byte at the very end takes i past the size, which the loop's condition allows for.
      continue;
    }
    if (c == '\\') text[i] = '/';
    ++i;
  }
}

std::string_view TNetURI::SchemeOf(std::string_view reference) {
  const size_t colon = reference.find(':');
  // The result is a view into the caller's text and lives no longer than that text. "mailto:x"
  // gives "mailto"; "a/b:c" gives nothing, because the slash before the colon fails the check
  // below.
  if (colon == std::string_view::npos || colon == 0 || !IsAsciiLetter(reference[0])) return {};
  const std::string_view scheme = reference.substr(0, colon);
  for (const char ch : scheme)
    if (!IsAsciiLetter(ch) && !IsDecimalChar(ch) && ch != '+' && ch != '-' && ch != '.') return {};
  return scheme;
}

void TNetURI::SetURI(std::string_view value) {
  // Each part is copied into its field's own memory, which a URI set again and again keeps.
  FURI.assign(value);
  NormalizePathSlashes(FURI);
  // w and the views cut from it point into FURI, so FURI must not change until the last part is
  // assigned.
  std::string_view w = FURI;
  Protocol.clear();
  Username.clear();
  Password.clear();
  Host.clear();
  Port.clear();
  Path.clear();
  Document.clear();
  Params.clear();
  Fragment.clear();
  IPVersion = Net_IPv4;

  const auto splitQuery = [&] {
    const size_t q = w.find('?');
    if (q == std::string_view::npos) return;
    Params.assign(w.substr(q + 1));
    w = w.substr(0, q);
  };
  // Without "://" there is no authority: "img/a.png?x=/1" gives Path "img/", Document "a.png" and
  // Params "x=/1", and Host stays empty.
  if (w.find("://") == std::string_view::npos) {
    splitQuery();
    const size_t slash = w.rfind('/');
    if (slash != std::string_view::npos) {
      Path.assign(w.substr(0, slash + 1));
      w.remove_prefix(slash + 1);
    }
  } else {
    Protocol.assign(TakeBefore(w, "://"));
    splitQuery();
    std::string_view authority = TakeBefore(w, "/");
    if (authority.find('@') != std::string_view::npos) {
      std::string_view userInfo = TakeBefore(authority, "@");
      // Only the first colon divides, so "me:a:b@h" gives the password "a:b". With an empty user
      // name the password is dropped.
      Username.assign(TakeBefore(userInfo, ":"));
      if (!Username.empty()) Password.assign(userInfo);
    }
    // Brackets are looked for first because the address has colons of its own. "[::1]:8080" gives
    // Host "::1" and leaves ":8080", from which the next TakeBefore drops the colon, so that Port
    // gets "8080".
    const size_t open = authority.find('['), close = authority.find(']');
    if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
      Host.assign(authority.substr(open + 1, close - open - 1));
      authority.remove_prefix(close + 1);
      TakeBefore(authority, ":");
      IPVersion = Net_IPv6;
    } else {
      Host.assign(TakeBefore(authority, ":"));
    }
    Port.assign(authority);
    const size_t slash = w.rfind('/');
    if (slash == std::string_view::npos) {
      Path = "/";
    } else {
      // The slash that ended the authority was consumed with it and is put back here: "a/b/c"
      // gives Path "/a/b/" and leaves "c" for Document.
      Path.assign("/").append(w.substr(0, slash + 1));
      w.remove_prefix(slash + 1);
    }
  }
  Document.assign(TakeBefore(w, "#"));
  Fragment.assign(w);
}

AnsiString TNetURI::URI() {
  // The stored text is rebuilt in its own memory: a client asks for the URI of every request it sends.
  BuildURIInto(FURI, {uoUserInfo, uoFragment});
  return BuildURI();
}

AnsiString TNetURI::BuildURI(URIOptionalFields fields) const {
  AnsiString result;
  BuildURIInto(result, fields);
  return result;
}

void TNetURI::BuildURIInto(AnsiString& result, URIOptionalFields fields) const {
  // Both checks run before result is touched, so when URI throws, FURI keeps its former text.
  if (Protocol.empty()) throw ENetURIException(SNetURIProtocolReqd);
  if (Host.empty()) throw ENetURIException(SNetURIHostReqd);
  const bool userInfo = fields.Contains(uoUserInfo) && !Username.empty();
  const bool fragment = fields.Contains(uoFragment) && !Fragment.empty();
  bool port = !Port.empty();
  if (port) {
    // A port that the protocol implies is left out. The comparison is of text, so "80" is dropped
    // for HTTP but "080" is written.
    const bool defaultPort = (SameTextNoCase(Protocol, "HTTP") && Port == "80") ||
                             (SameTextNoCase(Protocol, "HTTPS") && Port == "443") ||
                             (SameTextNoCase(Protocol, "FTP") && Port == "21");
    port = !defaultPort;
  }
  // Sized once: every part is appended to room made for all of them.
  result.clear();
  result.reserve(Protocol.size() + Username.size() + Password.size() + Host.size() + Port.size() +
                 Path.size() + Document.size() + Params.size() + Fragment.size() + 9);
  result.append(Protocol).append("://");
  if (userInfo) {
    result += Username;
    if (!Password.empty()) result.append(":").append(Password);
    result += "@";
  }
  // IPVersion alone decides on the brackets, not the look of Host: code that puts an IPv6 address
  // into Host itself must set IPVersion too.
  if (IPVersion == Net_IPv6)
    result.append("[").append(Host).append("]");
  else
    result += Host;
  if (port) result.append(":").append(Port);
  AppendPathAndParams(result);
  if (fragment) result.append("#").append(Fragment);
}

AnsiString TNetURI::PathAndParams() const {
  AnsiString result;
  result.reserve(Path.size() + Document.size() + Params.size() + 1);
  // Unlike BuildURI this needs neither Protocol nor Host, and it leaves the fragment out.
  AppendPathAndParams(result);
  return result;
}

void TNetURI::AppendPathAndParams(AnsiString& text) const {
  text.append(Path).append(Document);
  if (!Params.empty()) text.append("?").append(Params);
}

namespace {

void CheckUTF16Index(std::u16string_view units, int index) {
  if (index < 0 || static_cast<size_t>(index) >= units.size())
    throw ENetUTF16IndexOutOfRange(SNetUTF16IndexOutOfRange, {index, static_cast<int>(units.size())});
}

// Validates the character at `index` and returns its length in units.
int UTF16Sequence(std::u16string_view units, int index, Cardinal& codePoint) {
  CheckUTF16Index(units, index);
  const unsigned u = units[static_cast<size_t>(index)];
  if (u < 0xD800 || u > 0xDFFF) {
    codePoint = u;
    return 1;
  }
  // An index on the second half of a pair throws; there is no step back to the first half.
  if (u >= 0xDC00) throw ENetUTF16InvalidHighSurrogate(SNetUTF16InvalidHighSurrogate, {index});
  if (static_cast<size_t>(index) + 1 >= units.size())
    throw ENetUTF16MissingLowSurrogate(SNetUTF16MissingLowSurrogate);
  const unsigned low = units[static_cast<size_t>(index) + 1];
  if (low < 0xDC00 || low > 0xDFFF)
    throw ENetUTF16InvalidLowSurrogate(SNetUTF16InvalidLowSurrogate, {index + 1});
  // Each half carries ten bits: D83D DE00 gives 3D shifted to F400, joined with 200 to F600, plus
  // 10000, which is 1F600.
  codePoint = (((u - 0xD800u) << 10) | (low - 0xDC00u)) + 0x10000u;
  return 2;
}

}  // namespace

int UTF16CharLength(std::u16string_view units, int index) {
  Cardinal codePoint = 0;
  // The whole pair is validated even though only its length is wanted, so adding the result to
  // index reaches the next character or the end.
  return UTF16Sequence(units, index, codePoint);
}

Cardinal UTF16CodePointAt(std::u16string_view units, int index) {
  Cardinal codePoint = 0;
  UTF16Sequence(units, index, codePoint);
  return codePoint;
}

bool WideCharInSet(std::u16string_view set, WideChar unit) {
  // Single units are compared, so a surrogate matches either half of a pair in the set.
  return set.find(unit) != std::u16string_view::npos;
}

}  // namespace tk
