// The HTTP header sets: entity, request and response headers, and the meta-tag header set.
#include "net/http/HeaderInfo.h"

#include <algorithm>

#include "net/core/EnglishFormat.h"
#include "net/core/Exceptions.h"
#include "net/core/TextRoutines.h"
#include "net/http/Authentication.h"
#include "net/http/Cookie.h"
#include "net/http/EntityRange.h"
#include "net/http/HeaderList.h"
#include "net/http/HtmlMetaHeaders.h"
#include "net/http/InternetDate.h"
#include "net/http/ProtocolUtils.h"
#include "toolkit/classes/Component.h"
#include "toolkit/rtl/DateUtils.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

// Converts HTTP heads between a list of raw lines and typed fields, in both directions over the
// same list. Reading starts from a filled raw list: ParseRawHeaders finds the known headers and
// turns their text into strings, numbers or local times. Writing starts from the fields:
// BuildRawHeaders empties the list first, so lines held there before are lost. The request and
// response versions run the entity version first and then handle their own headers. An absent
// value is an empty text, -1 for a number or 0 for a date, and a field in that state writes no
// header.
TK_IMPLEMENT_CLASS(TNetEntityHeaderInfo, TPersistent)
TK_IMPLEMENT_CLASS(TNetRequestHeaderInfo, TNetEntityHeaderInfo)
TK_IMPLEMENT_CLASS(TNetResponseHeaderInfo, TNetEntityHeaderInfo)
TK_IMPLEMENT_CLASS(TNetMetaHTTPEquiv, TNetEntityHeaderInfo)

TK_PROPERTIES(TNetEntityHeaderInfo, TK_PROPERTY(CacheControl, CacheControl, CacheControl),
              TK_PROPERTY(CharSet, CharSet, CharSet), TK_PROPERTY(Connection, Connection, Connection),
              TK_PROPERTY(ContentDisposition, ContentDisposition, ContentDisposition),
              TK_PROPERTY(ContentEncoding, ContentEncoding, ContentEncoding),
              TK_PROPERTY(ContentLanguage, ContentLanguage, ContentLanguage),
              TK_PROPERTY(ContentLength, ContentLength, SetContentLength, TK_DEFAULT(-1)),
              TK_PROPERTY(ContentRangeEnd, ContentRangeEnd, ContentRangeEnd, TK_DEFAULT(-1)),
              TK_PROPERTY(ContentRangeStart, ContentRangeStart, ContentRangeStart, TK_DEFAULT(-1)),
              TK_PROPERTY(ContentRangeInstanceLength, ContentRangeInstanceLength, ContentRangeInstanceLength,
                          TK_DEFAULT(-1)),
              TK_PROPERTY(ContentRangeUnits, ContentRangeUnits, ContentRangeUnits),
              TK_PROPERTY(ContentType, ContentType, SetContentType),
              TK_PROPERTY(ContentVersion, ContentVersion, ContentVersion),
              TK_PROPERTY(CustomHeaders, CustomHeaders, SetCustomHeaders), TK_PROPERTY(Date, Date, Date),
              TK_PROPERTY(ETag, ETag, ETag), TK_PROPERTY(Expires, Expires, Expires),
              TK_PROPERTY(LastModified, LastModified, LastModified), TK_PROPERTY(Pragma, Pragma, Pragma),
              TK_PROPERTY(TransferEncoding, TransferEncoding, TransferEncoding))

TK_PROPERTIES(TNetRequestHeaderInfo, TK_PROPERTY(Accept, Accept, Accept),
              TK_PROPERTY(AcceptCharSet, AcceptCharSet, AcceptCharSet),
              TK_PROPERTY(AcceptEncoding, AcceptEncoding, AcceptEncoding),
              TK_PROPERTY(AcceptLanguage, AcceptLanguage, AcceptLanguage),
              TK_PROPERTY(BasicAuthentication, BasicAuthentication, BasicAuthentication, TK_DEFAULT(false)),
              TK_PROPERTY(Host, Host, Host), TK_PROPERTY(From, From, From),
              TK_PROPERTY(Password, Password, Password), TK_PROPERTY(Referer, Referer, Referer),
              TK_PROPERTY(UserAgent, UserAgent, UserAgent), TK_PROPERTY(Username, Username, Username),
              TK_PROPERTY(ProxyConnection, ProxyConnection, ProxyConnection),
              TK_PROPERTY(Range, Range, SetRange), TK_PROPERTY(Ranges, Ranges, SetRanges),
              TK_PROPERTY(MethodOverride, MethodOverride, MethodOverride))

TK_PROPERTIES(TNetResponseHeaderInfo, TK_PROPERTY(AcceptRanges, AcceptRanges, AcceptRanges),
              TK_PROPERTY(Location, Location, Location),
              TK_PROPERTY(ProxyConnection, ProxyConnection, ProxyConnection),
              TK_PROPERTY(ProxyAuthenticate, ProxyAuthenticate, SetProxyAuthenticate),
              TK_PROPERTY(WWWAuthenticate, WWWAuthenticate, SetWWWAuthenticate),
              TK_PROPERTY(Server, Server, Server))

const char* const SNetRequestHeadInjection = "Request head holds a CR, LF or NUL character";

namespace {

const char* const DefaultAccept = "text/html, */*";
const char* const DefaultUserAgent = "Mozilla/3.0 (compatible; Net Client Library)";
const char* const DefaultResponseContentType = "text/html";
const char* const DefaultResponseCharSet = "ISO-8859-1";

// A date header in local time; 0 for a text that is no date, and when the local zone cannot be read.
TDateTime HeaderDateToLocal(std::string_view value) {
  try {
    return InternetDateToLocal(value);
  } catch (const ENetException&) {
    // Callers treat 0 as "no date", so a failed conversion looks the same as an unreadable text
    // and the rest of the head is still parsed.
    return 0;
  }
}

// An Expires value: a number of seconds from now, or a date.
TDateTime ExpiresToLocal(const AnsiString& value) {
  // The sign is split off first so that the digit test sees digits alone. A lone "-" leaves no
  // digits and goes on to the date conversion below.
  const bool negative = !value.empty() && value[0] == '-';
  const std::string_view digits = std::string_view(value).substr(negative ? 1 : 0);
  if (!digits.empty() &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // A negative count such as "-1" gives 0, the same value as no Expires header, so
    // BuildRawHeaders would not write it back.
    if (negative) return 0;
    // Beyond what a date can hold, the latest date stands in.
    const Int64 seconds = HeaderNumber(digits);
    const TDateTime now = Now();
    const TDateTime latest = MaxCookieExpiry();
    // The text held digits only, without a sign, so a negative result can only mean a count that
    // HeaderNumber could not hold.
    if (seconds < 0) return latest;
    // A TDateTime counts in days, so "3600" becomes 3600 / 86400 = 0.0417 and the result lies one
    // hour from now.
    const double days = static_cast<double>(seconds) / 86400.0;
    // The count is compared with the span still left before the latest date, so a huge count is
    // caught before it is added to the current time.
    return days >= latest - now ? latest : now + days;
  }
  if (value.empty()) return 0;
  try {
    return InternetDateToLocal(value);
  } catch (const ENetException&) {
    // The local zone cannot be read: count the entity as already expired.
    return IncSecond(Now(), -1);
  }
}

// An empty field means that the header is absent, so a header with an empty value cannot be
// produced through the fields.
void SetIfNotEmpty(TNetHeaderList* headers, std::string_view name, const AnsiString& value) {
  if (!value.empty()) headers->SetHeaderValue(name, value);
}

}  // namespace

// A tab (9) passes the first comparison but not the second, so it is allowed, as is an empty text.
// The cast to Byte keeps characters from 0x80 up from counting as negative where char is signed,
// which would send them through the second comparison too.
void CheckRequestHeadText(std::string_view text) {
  // Every line of every request head passes here: one test per byte, as the three are all below 14.
  for (const char c : text)
    if (static_cast<Byte>(c) <= '\r' && (c == '\r' || c == '\n' || c == '\0'))
      throw ENetException(SNetRequestHeadInjection);
}

// ---- TNetEntityHeaderInfo

TNetEntityHeaderInfo::TNetEntityHeaderInfo(TPersistent* owner)
    : FOwner(owner),
      FRawHeaders(std::make_unique<TNetHeaderList>(hqHTTP)),
      FCustomHeaders(std::make_unique<TNetHeaderList>(hqHTTP)) {
  FRawHeaders->FoldLength = 1024;
  // Folded header lines are obsolete in HTTP and many servers refuse them: what is built goes out whole.
  FRawHeaders->FoldOnWrite = false;
  FCustomHeaders->FoldLength = 78;
  // The non-virtual reset is called because a virtual call made here would not reach a derived
  // class, whose part does not exist yet. The request and response constructors therefore run
  // their own resets afterwards.
  ResetEntityFields();
}

// Defined here, where the list type is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
TNetEntityHeaderInfo::~TNetEntityHeaderInfo() = default;

// The walk begins at the owner, so this object itself is not tested, and it ends with null when no
// component is found. SetContentType relies on it to learn whether a form or component definition
// is being loaded.
TComponent* TNetEntityHeaderInfo::OwningComponent() const {
  for (TPersistent* p = FOwner; p; p = p->GetOwner())
    if (Is<TComponent>(p)) return static_cast<TComponent*>(p);
  return nullptr;
}

// The list object stays the same and only its lines change, so pointers obtained from
// CustomHeaders remain valid. Null empties it.
void TNetEntityHeaderInfo::SetCustomHeaders(TNetHeaderList* value) {
  if (value)
    FCustomHeaders->Assign(value);
  else
    FCustomHeaders->Clear();
}

// Any negative value marks the length as unknown, while 0 is a known length. ParseRawHeaders
// passes its result through here so that the number and the flag change together.
void TNetEntityHeaderInfo::SetContentLength(Int64 value) {
  FContentLength = value;
  FContentLengthKnown = value >= 0;
}

// The stored type and CharSet are set as a pair: "text/html; charset=utf-8" leaves "text/html" in
// the type and "utf-8" in CharSet. An empty value clears both. Setting a type can therefore
// replace a CharSet assigned earlier, so a caller wanting a charset of its own assigns it
// afterwards.
void TNetEntityHeaderInfo::SetContentType(const AnsiString& value) {
  if (value.empty()) {
    FContentType.clear();
    CharSet.clear();
    return;
  }
  AnsiString charset;
  // Most types come without parameters: nothing to split off, and the field keeps its memory.
  if (value.find(';') == AnsiString::npos)
    FContentType.assign(TrimmedView(value));
  else
    FContentType = ReplaceSubItem(value, "charset", "", hqHTTP, charset);
  // A definition being read sets both fields itself, in either order.
  const TComponent* component = OwningComponent();
  // While loading, the type is stored but CharSet is left alone; otherwise a type read after the
  // charset would replace the loaded value with a default.
  if (component && component->ComponentState().Contains(csLoading)) return;
  // Defaults apply to text types only: "text/plain" gives ISO-8859-1, while "text/xml" or a
  // subtype ending in "+xml" gives us-ascii. For a type such as "image/png" without a charset
  // parameter, charset stays empty and CharSet keeps its present value.
  if (charset.empty() && MediaTypeIs(HeaderMainView(FContentType), "text")) {
    const AnsiString subtype = HeaderMediaSubtype(FContentType);
    const bool xml = SameTextNoCase(subtype, "xml") ||
                     SameTextNoCase(subtype, "xml-external-parsed-entity") || EndsWithNoCase(subtype, "+xml");
    charset = xml ? "us-ascii" : "ISO-8859-1";
  }
  if (!charset.empty()) CharSet = charset;
}

void TNetEntityHeaderInfo::ResetEntityFields() {
  FRawHeaders->Clear();
  CacheControl.clear();
  CharSet.clear();
  Connection.clear();
  ContentDisposition.clear();
  ContentEncoding.clear();
  ContentLanguage.clear();
  FContentLength = -1;
  ContentRangeStart = ContentRangeEnd = ContentRangeInstanceLength = -1;
  ContentRangeUnits.clear();
  FContentType.clear();
  ContentVersion.clear();
  Date = 0;
  ETag.clear();
  Expires = 0;
  LastModified = 0;
}

void TNetEntityHeaderInfo::ResetFields() { ResetEntityFields(); }

namespace {

// The headers the entity fields are read from, found in one pass over a head's lines.
enum TEntityHeader {
  // These values index both the name table and the array of found positions, so a new header needs
  // an entry at the same place in each. ehCount stays last because it gives both their size.
  ehCacheControl,
  ehConnection,
  ehContentVersion,
  ehContentDisposition,
  ehContentEncoding,
  ehContentLanguage,
  ehContentType,
  ehContentLength,
  ehContentRange,
  ehDate,
  ehLastModified,
  ehExpires,
  ehETag,
  ehPragma,
  ehTransferEncoding,
  ehCount
};
// The order must match TEntityHeader. A surplus name fails to compile, but a missing one leaves an
// empty name at the end without any error.
constexpr std::string_view kEntityHeaderNames[ehCount] = {"Cache-control",
                                                          "Connection",
                                                          "Content-Version",
                                                          "Content-Disposition",
                                                          "Content-Encoding",
                                                          "Content-Language",
                                                          "Content-Type",
                                                          "Content-Length",
                                                          "Content-Range",
                                                          "Date",
                                                          "Last-Modified",
                                                          "Expires",
                                                          "ETag",
                                                          "Pragma",
                                                          "Transfer-Encoding"};

// The value of the header at `index` (-1: none, an empty value) into `field`, which keeps its memory: a
// kept-alive connection's heads fill the same fields with much the same values.
void ReadHeaderField(const TNetHeaderList* raw, int index, AnsiString& field) {
  // The field must be cleared when the header is absent, or the value from the previous head would
  // survive into this one.
  if (index < 0)
    field.clear();
  else
    raw->ValueFromLineInto(index, field);
}

}  // namespace

// The method may run again and again on one object, so the fields it reads are overwritten whether
// or not their header is present. Text fields are filled directly; values needing conversion pass
// through the shared buffer.
void TNetEntityHeaderInfo::ParseRawHeaders() {
  const TNetHeaderList* raw = FRawHeaders.get();
  int at[ehCount];
  raw->IndexOfHeaders(kEntityHeaderNames, at);
  // One buffer serves all the converted values, so each must be used before the next
  // ReadHeaderField call overwrites it.
  AnsiString& value = FHeaderValue;
  ReadHeaderField(raw, at[ehCacheControl], CacheControl);
  ReadHeaderField(raw, at[ehConnection], Connection);
  ReadHeaderField(raw, at[ehContentVersion], ContentVersion);
  ReadHeaderField(raw, at[ehContentDisposition], ContentDisposition);
  ReadHeaderField(raw, at[ehContentEncoding], ContentEncoding);
  ReadHeaderField(raw, at[ehContentLanguage], ContentLanguage);
  ReadHeaderField(raw, at[ehContentType], value);
  // Going through the setter separates the charset from the type. Without a Content-Type header
  // the value is empty, and the setter clears both fields.
  SetContentType(value);
  ReadHeaderField(raw, at[ehContentLength], value);
  // A text that is no number becomes -1, which the setter records as an unknown length.
  SetContentLength(HeaderNumber(value));

  // Reset before the test, so that a head without Content-Range does not keep the range of the one
  // before.
  ContentRangeStart = ContentRangeEnd = ContentRangeInstanceLength = -1;
  ContentRangeUnits.clear();
  if (at[ehContentRange] >= 0) {
    AnsiString rest;
    ReadHeaderField(raw, at[ehContentRange], rest);
    ContentRangeUnits = ExtractToken(rest, " ");
    AnsiString span = ExtractToken(rest, "/");
    ContentRangeInstanceLength = HeaderNumber(ExtractToken(rest, " "));
    ContentRangeStart = HeaderNumber(ExtractToken(span, "-"));
    ContentRangeEnd = HeaderNumber(span);
  }

  ReadHeaderField(raw, at[ehDate], value);
  // A missing Date counts as the time of parsing, whereas one that is present but unreadable gives
  // 0.
  Date = at[ehDate] >= 0 ? HeaderDateToLocal(value) : Now();
  ReadHeaderField(raw, at[ehLastModified], value);
  LastModified = HeaderDateToLocal(value);
  ReadHeaderField(raw, at[ehExpires], value);
  Expires = ExpiresToLocal(value);
  ReadHeaderField(raw, at[ehETag], ETag);
  ReadHeaderField(raw, at[ehPragma], Pragma);
  ReadHeaderField(raw, at[ehTransferEncoding], TransferEncoding);
}

// LastModified and the content range are not written here, because their use depends on the
// direction: a request sends LastModified as If-Modified-Since, a response as Last-Modified, and
// only the response set writes Content-Range.
void TNetEntityHeaderInfo::BuildRawHeaders() {
  TNetHeaderList* raw = FRawHeaders.get();
  // Rebuilt for each request, mostly to as many lines as before: room for them is made at once.
  const int lines = raw->Count();
  raw->Clear();
  raw->SetCapacity(lines);
  SetIfNotEmpty(raw, "Connection", Connection);
  SetIfNotEmpty(raw, "Content-Version", ContentVersion);
  SetIfNotEmpty(raw, "Content-Disposition", ContentDisposition);
  SetIfNotEmpty(raw, "Content-Encoding", ContentEncoding);
  SetIfNotEmpty(raw, "Content-Language", ContentLanguage);
  // The charset is a parameter of Content-Type, so it is written after that header exists, and a
  // CharSet without a content type is not sent.
  if (!FContentType.empty()) {
    raw->SetHeaderValue("Content-Type", FContentType);
    raw->SetHeaderParam("Content-Type", "charset", CharSet);
  }
  // A length of 0 is written, since it states an empty body; only a negative, unknown length
  // leaves the header out.
  if (FContentLength >= 0) raw->SetHeaderValue("Content-Length", IntToStr(FContentLength));
  SetIfNotEmpty(raw, "Cache-control", CacheControl);
  if (Date > 0) raw->SetHeaderValue("Date", FormatLocalHttpDate(Date));
  SetIfNotEmpty(raw, "ETag", ETag);
  if (Expires > 0) raw->SetHeaderValue("Expires", FormatLocalHttpDate(Expires));
  SetIfNotEmpty(raw, "Pragma", Pragma);
  SetIfNotEmpty(raw, "Transfer-Encoding", TransferEncoding);

  // Custom headers follow as written, except that a folded header is joined into one line and blank
  // lines (which would end the head early) are left out.
  int last = -1;
  for (int i = 0; i < FCustomHeaders->Count(); ++i) {
    const AnsiString line = FCustomHeaders->Strings(i);
    if (Trim(line).empty()) continue;
    // The blank test above guarantees at least one character, so the first one can be read.
    if (line[0] == ' ' || line[0] == '\t') {
      // The index refers to the raw list, not to the custom one. "X-Note: one" followed by a line
      // holding a tab and "two" becomes "X-Note: one two". A continuation with no custom header
      // before it is dropped, so it cannot attach itself to a header written from a field.
      if (last >= 0) raw->SetStrings(last, TrimRight(raw->Strings(last)) + " " + Trim(line));
      continue;
    }
    // Lines are appended rather than set by name, so several custom headers of the same name each
    // keep their own line.
    last = raw->Add(line);
  }
}

void TNetEntityHeaderInfo::AssignTo(TPersistent* dest) {
  auto* other = Is<TNetEntityHeaderInfo>(dest) ? static_cast<TNetEntityHeaderInfo*>(dest) : nullptr;
  if (!other) {
    TPersistent::AssignTo(dest);
    return;
  }
  other->FRawHeaders->Assign(FRawHeaders.get());
  other->CacheControl = CacheControl;
  other->CharSet = CharSet;
  other->ContentDisposition = ContentDisposition;
  other->ContentEncoding = ContentEncoding;
  other->ContentLanguage = ContentLanguage;
  // Copied directly, because SetContentType could replace the CharSet copied above with the
  // default for a text type.
  other->FContentType = FContentType;
  other->ContentVersion = ContentVersion;
  other->FContentLength = FContentLength;
  other->ContentRangeStart = ContentRangeStart;
  other->ContentRangeEnd = ContentRangeEnd;
  other->ContentRangeInstanceLength = ContentRangeInstanceLength;
  other->ContentRangeUnits = ContentRangeUnits;
  other->Date = Date;
  other->ETag = ETag;
  other->Expires = Expires;
  other->LastModified = LastModified;
}

// ---- TNetRequestHeaderInfo

TNetRequestHeaderInfo::TNetRequestHeaderInfo(TPersistent* owner)
    : TNetEntityHeaderInfo(owner), FRanges(std::make_unique<TNetEntityRanges>(this)) {
  FRanges->SetPropName("Ranges");
  ResetRequestFields();
}

TNetRequestHeaderInfo::~TNetRequestHeaderInfo() = default;

void TNetRequestHeaderInfo::SetRanges(TNetEntityRanges* value) { FRanges->Assign(value); }

// No separate text is kept: Range and Ranges are two views of the same FRanges object, so a change
// through one shows in the other.
AnsiString TNetRequestHeaderInfo::Range() const { return FRanges->Text(); }

void TNetRequestHeaderInfo::SetRange(const AnsiString& value) { FRanges->SetText(value); }

void TNetRequestHeaderInfo::SetAuthObject(std::unique_ptr<TNetAuthentication> value) {
  FAuthObject = std::move(value);
}

void TNetRequestHeaderInfo::ResetRequestFields() {
  Accept = DefaultAccept;
  AcceptCharSet.clear();
  UserAgent = DefaultUserAgent;
  BasicAuthentication = false;
  FRanges->Clear();
  MethodOverride.clear();
}

// The two resets touch different fields, so their order does not matter here, unlike in the
// response set.
void TNetRequestHeaderInfo::ResetFields() {
  ResetRequestFields();
  TNetEntityHeaderInfo::ResetFields();
}

// The defaults for Accept and User-Agent set by ResetRequestFields are overwritten, so after
// parsing the fields describe the head received.
void TNetRequestHeaderInfo::ParseRawHeaders() {
  TNetEntityHeaderInfo::ParseRawHeaders();
  const TNetHeaderList* raw = RawHeaderList();
  Accept = raw->GetHeaderValue("Accept");
  AcceptCharSet = raw->GetHeaderValue("Accept-Charset");
  AcceptEncoding = raw->GetHeaderValue("Accept-Encoding");
  AcceptLanguage = raw->GetHeaderValue("Accept-Language");
  Host = raw->GetHeaderValue("Host");
  From = raw->GetHeaderValue("From");
  Referer = raw->GetHeaderValue("Referer");
  UserAgent = raw->GetHeaderValue("User-Agent");
  SetRange(raw->GetHeaderValue("Range"));
  MethodOverride = raw->GetHeaderValue("X-HTTP-Method-Override");
}

void TNetRequestHeaderInfo::BuildRawHeaders() {
  // This must come first because it clears the list; headers written before it would be lost.
  TNetEntityHeaderInfo::BuildRawHeaders();
  TNetHeaderList* raw = RawHeaderList();
  SetIfNotEmpty(raw, "Proxy-Connection", ProxyConnection);
  SetIfNotEmpty(raw, "Host", Host);
  SetIfNotEmpty(raw, "Accept", Accept);
  SetIfNotEmpty(raw, "Accept-Charset", AcceptCharSet);
  SetIfNotEmpty(raw, "Accept-Encoding", AcceptEncoding);
  SetIfNotEmpty(raw, "Accept-Language", AcceptLanguage);
  SetIfNotEmpty(raw, "From", From);
  SetIfNotEmpty(raw, "Referer", Referer);
  SetIfNotEmpty(raw, "User-Agent", UserAgent);
  SetIfNotEmpty(raw, "Range", Range());
  // A request uses LastModified as a condition: set it to the date of a copy already held to ask
  // for the entity only if it changed since.
  if (LastModified > 0) raw->SetHeaderValue("If-Modified-Since", FormatLocalHttpDate(LastModified));
  // An object given through SetAuthObject takes precedence over BasicAuthentication. Once an
  // object exists, the header comes from it, and Username and Password are no longer read here.
  if (!FAuthObject && BasicAuthentication) {
    // Kept for later requests and freed with the set.
    FAuthObject = std::make_unique<TNetBasicAuthentication>();
    FAuthObject->SetUsername(Username);
    FAuthObject->SetPassword(Password);
  }
  if (FAuthObject) SetIfNotEmpty(raw, "Authorization", FAuthObject->AuthorizationText());
  SetIfNotEmpty(raw, "X-HTTP-Method-Override", MethodOverride);
  // The check runs last so that it covers custom headers and the authorization text as well as the
  // fields. When it raises, the list is already filled, so it must not be sent after a failure.
  for (int i = 0; i < raw->Count(); ++i) CheckRequestHeadText(raw->LineAt(i));
}

void TNetRequestHeaderInfo::AssignTo(TPersistent* dest) {
  auto* other = Is<TNetRequestHeaderInfo>(dest) ? static_cast<TNetRequestHeaderInfo*>(dest) : nullptr;
  if (!other) {
    TNetEntityHeaderInfo::AssignTo(dest);
    return;
  }
  other->Accept = Accept;
  other->AcceptCharSet = AcceptCharSet;
  other->AcceptEncoding = AcceptEncoding;
  other->AcceptLanguage = AcceptLanguage;
  other->From = From;
  other->Username = Username;
  other->Password = Password;
  other->Referer = Referer;
  other->UserAgent = UserAgent;
  other->BasicAuthentication = BasicAuthentication;
  other->FRanges->Assign(FRanges.get());
  other->MethodOverride = MethodOverride;
}

// ---- TNetResponseHeaderInfo

TNetResponseHeaderInfo::TNetResponseHeaderInfo(TPersistent* owner)
    : TNetEntityHeaderInfo(owner),
      FProxyAuthenticate(std::make_unique<TNetHeaderList>(hqHTTP)),
      FWWWAuthenticate(std::make_unique<TNetHeaderList>(hqHTTP)) {
  ResetResponseFields();
}

TNetResponseHeaderInfo::~TNetResponseHeaderInfo() = default;

// The lines are copied and the caller keeps its list; null empties the one held here.
// SetWWWAuthenticate follows the same rule.
void TNetResponseHeaderInfo::SetProxyAuthenticate(TNetHeaderList* value) {
  if (value)
    FProxyAuthenticate->Assign(value);
  else
    FProxyAuthenticate->Clear();
}

void TNetResponseHeaderInfo::SetWWWAuthenticate(TNetHeaderList* value) {
  if (value)
    FWWWAuthenticate->Assign(value);
  else
    FWWWAuthenticate->Clear();
}

void TNetResponseHeaderInfo::ResetResponseFields() {
  SetContentType(DefaultResponseContentType);
  // Set explicitly after the type, because SetContentType leaves CharSet alone while an owning
  // component is loading.
  CharSet = DefaultResponseCharSet;
  Location.clear();
  Server.clear();
  AcceptRanges.clear();
  FProxyAuthenticate->Clear();
  FWWWAuthenticate->Clear();
}

void TNetResponseHeaderInfo::ResetFields() {
  // The entity reset has to run first: it clears the content type and CharSet, which would wipe
  // the defaults that ResetResponseFields puts in.
  TNetEntityHeaderInfo::ResetFields();
  ResetResponseFields();
}

void TNetResponseHeaderInfo::ParseRawHeaders() {
  TNetEntityHeaderInfo::ParseRawHeaders();
  const TNetHeaderList* raw = RawHeaderList();
  // The values index kNames and the positions found, so both lists must keep the same order.
  enum {
    rhLocation,
    rhServer,
    rhProxyConnection,
    rhWWWAuthenticate,
    rhProxyAuthenticate,
    rhAcceptRanges,
    rhCount
  };
  static constexpr std::string_view kNames[rhCount] = {
      "Location", "Server", "Proxy-Connection", "WWW-Authenticate", "Proxy-Authenticate", "Accept-Ranges"};
  int at[rhCount];
  raw->IndexOfHeaders(kNames, at);
  ReadHeaderField(raw, at[rhLocation], Location);
  ReadHeaderField(raw, at[rhServer], Server);
  ReadHeaderField(raw, at[rhProxyConnection], ProxyConnection);
  // Both lists are emptied even when the head has no challenge, so that those of an earlier
  // response are not taken for new ones.
  FWWWAuthenticate->Clear();
  FProxyAuthenticate->Clear();
  // A head may carry several challenges under one name, so the position found only tells whether
  // there are any, and CollectValues then gathers them all.
  if (at[rhWWWAuthenticate] >= 0) raw->CollectValues("WWW-Authenticate", FWWWAuthenticate.get());
  if (at[rhProxyAuthenticate] >= 0) raw->CollectValues("Proxy-Authenticate", FProxyAuthenticate.get());
  ReadHeaderField(raw, at[rhAcceptRanges], AcceptRanges);
}

void TNetResponseHeaderInfo::BuildRawHeaders() {
  TNetEntityHeaderInfo::BuildRawHeaders();
  TNetHeaderList* raw = RawHeaderList();
  if (ContentRangeKnown() || ContentRangeLengthKnown()) {
    const AnsiString units = ContentRangeUnits.empty() ? AnsiString("bytes") : ContentRangeUnits;
    const AnsiString span =
        ContentRangeKnown() ? IntToStr(ContentRangeStart) + "-" + IntToStr(ContentRangeEnd) : AnsiString("*");
    const AnsiString length =
        ContentRangeLengthKnown() ? IntToStr(ContentRangeInstanceLength) : AnsiString("*");
    raw->SetHeaderValue("Content-Range", units + " " + span + "/" + length);
  }
  SetIfNotEmpty(raw, "Accept-Ranges", AcceptRanges);
  if (LastModified > 0) raw->SetHeaderValue("Last-Modified", FormatLocalHttpDate(LastModified));
}

// ---- TNetMetaHTTPEquiv

void TNetMetaHTTPEquiv::ReadMetaHeaders(TStream* stream) {
  ScanHtmlMetaHeaders(stream, RawHeaderList());
  // Parsing an empty list would clear the text fields and set Date to the current time, so a
  // document without usable meta tags leaves the fields as they were.
  if (RawHeaderList()->Count() > 0) ParseRawHeaders();
}

}  // namespace tk
