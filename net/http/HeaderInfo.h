// The HTTP header sets: typed entity, request and response header fields turned into a raw header list
// and back, and the entity headers an HTML document declares in its meta tags.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TComponent;
class TNetAuthentication;
class TNetEntityRanges;
class TNetHeaderList;
class TStream;

extern const char* const SNetRequestHeadInjection;  // "Request head holds a CR, LF or NUL character"

// Raises ENetException when `text` holds CR, LF or NUL: such a character in a request line or header
// would let its text start a header or request of its own.
void CheckRequestHeadText(std::string_view text);

// The headers requests and responses share.
class TNetEntityHeaderInfo : public TPersistent {
  TK_CLASS(TNetEntityHeaderInfo)
  TK_PUBLISHED_PROPERTIES
  // `owner` is borrowed and may be nil; the first component up its owner chain is OwningComponent.
  explicit TNetEntityHeaderInfo(TPersistent* owner = nullptr);
  ~TNetEntityHeaderInfo() override;

  // Fills the fields from RawHeaderList; bad values never raise (numbers become -1, dates 0).
  virtual void ParseRawHeaders();
  // Clears RawHeaderList and writes the fields into it, then the custom headers.
  virtual void BuildRawHeaders();
  virtual void ResetFields();

  TPersistent* OwnerObject() const { return FOwner; }
  TComponent* OwningComponent() const;
  TNetHeaderList* RawHeaderList() const { return FRawHeaders.get(); }
  TNetHeaderList* CustomHeaders() const { return FCustomHeaders.get(); }
  // Copies the lines.
  void SetCustomHeaders(TNetHeaderList* value);

  const AnsiString& ContentType() const { return FContentType; }
  // Splits off the charset parameter into CharSet; a text type without one gets its default charset.
  void SetContentType(const AnsiString& value);
  Int64 ContentLength() const { return FContentLength; }
  void SetContentLength(Int64 value);
  bool ContentLengthKnown() const { return FContentLengthKnown; }
  bool ContentRangeKnown() const { return ContentRangeEnd >= 0; }
  bool ContentRangeLengthKnown() const { return ContentRangeInstanceLength >= 0; }

  AnsiString CacheControl;
  AnsiString CharSet;
  AnsiString Connection;
  AnsiString ContentDisposition;
  AnsiString ContentEncoding;
  AnsiString ContentLanguage;
  Int64 ContentRangeStart = -1;
  Int64 ContentRangeEnd = -1;
  Int64 ContentRangeInstanceLength = -1;
  AnsiString ContentRangeUnits;
  AnsiString ContentVersion;
  TDateTime Date = 0;  // local time, as are Expires and LastModified
  AnsiString ETag;
  TDateTime Expires = 0;
  TDateTime LastModified = 0;
  AnsiString Pragma;
  AnsiString TransferEncoding;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  void ResetEntityFields();

  TPersistent* FOwner;  // borrowed
  std::unique_ptr<TNetHeaderList> FRawHeaders;
  std::unique_ptr<TNetHeaderList> FCustomHeaders;
  AnsiString FContentType;
  // A header's value on its way to a field that is not text, kept with its memory.
  AnsiString FHeaderValue;
  Int64 FContentLength = -1;
  bool FContentLengthKnown = false;
};

class TNetRequestHeaderInfo : public TNetEntityHeaderInfo {
  TK_CLASS(TNetRequestHeaderInfo)
  TK_PUBLISHED_PROPERTIES
  explicit TNetRequestHeaderInfo(TPersistent* owner = nullptr);
  ~TNetRequestHeaderInfo() override;

  void ParseRawHeaders() override;
  // The request headers follow the entity and custom ones. No line is folded, and a line holding CR,
  // LF or NUL raises ENetException.
  void BuildRawHeaders() override;
  void ResetFields() override;

  TNetEntityRanges* Ranges() const { return FRanges.get(); }
  // Copies the ranges.
  void SetRanges(TNetEntityRanges* value);
  AnsiString Range() const;
  void SetRange(const AnsiString& value);
  TNetAuthentication* AuthObject() const { return FAuthObject.get(); }
  // Takes ownership; the previous object is freed.
  void SetAuthObject(std::unique_ptr<TNetAuthentication> value);

  AnsiString Accept;
  AnsiString AcceptCharSet;
  AnsiString AcceptEncoding;
  AnsiString AcceptLanguage;
  bool BasicAuthentication = false;
  AnsiString Host;
  AnsiString From;
  AnsiString Password;
  AnsiString Referer;
  AnsiString UserAgent;
  AnsiString Username;
  AnsiString ProxyConnection;
  AnsiString MethodOverride;

 protected:
  void AssignTo(TPersistent* dest) override;

 private:
  void ResetRequestFields();

  std::unique_ptr<TNetEntityRanges> FRanges;
  std::unique_ptr<TNetAuthentication> FAuthObject;
};

class TNetResponseHeaderInfo : public TNetEntityHeaderInfo {
  TK_CLASS(TNetResponseHeaderInfo)
  TK_PUBLISHED_PROPERTIES
  explicit TNetResponseHeaderInfo(TPersistent* owner = nullptr);
  ~TNetResponseHeaderInfo() override;

  void ParseRawHeaders() override;
  void BuildRawHeaders() override;
  void ResetFields() override;

  // One line per challenge header received.
  TNetHeaderList* ProxyAuthenticate() const { return FProxyAuthenticate.get(); }
  void SetProxyAuthenticate(TNetHeaderList* value);
  TNetHeaderList* WWWAuthenticate() const { return FWWWAuthenticate.get(); }
  void SetWWWAuthenticate(TNetHeaderList* value);

  AnsiString AcceptRanges;
  AnsiString Location;
  AnsiString ProxyConnection;
  AnsiString Server;

 private:
  void ResetResponseFields();

  std::unique_ptr<TNetHeaderList> FProxyAuthenticate;
  std::unique_ptr<TNetHeaderList> FWWWAuthenticate;
};

// The entity headers of an HTML document's http-equiv and charset meta tags.
class TNetMetaHTTPEquiv : public TNetEntityHeaderInfo {
  TK_CLASS(TNetMetaHTTPEquiv)
  using TNetEntityHeaderInfo::TNetEntityHeaderInfo;

  // Adds a header line per usable meta tag of the document and parses the list when it has any.
  void ReadMetaHeaders(TStream* stream);
};

}  // namespace tk
