// The charset of a response body: the media-type tests for HTML and XML bodies and the detection of an XML
// document's encoding from its byte order mark or its declaration.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"

namespace tk {

class TStream;

// The media type of a Content-Type value (parameters ignored) is text/html or text/html-sandboxed.
bool IsHtmlMediaType(std::string_view contentType);
// application/xml, application/xml-external-parsed-entity, application/xml-dtd, or any "+xml" subtype
// whose main type is not text.
bool IsXmlMediaType(std::string_view contentType);

// The charset an XML document in the stream names through its byte order mark or its declaration; empty
// when it names none or cannot be read. The stream ends where it stood, moved past a byte order mark when
// one was found. Never raises on content.
AnsiString SniffXmlCharset(TStream* stream);

}  // namespace tk
