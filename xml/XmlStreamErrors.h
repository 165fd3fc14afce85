// The messages of the XML library's stream errors (EStreamError), shared by the buffered and codec streams.
#pragma once

namespace tk {

extern const char* const SXmlEncodingStreamUnassigned;  // "Encoding stream unassigned"
extern const char* const SXmlUnsupportedEncoding;       // "Unsupported string encoding"
extern const char* const
    SXmlReadFromWritingStream;  // "Cannot read from a conversion stream opened for writing"
extern const char* const SXmlWriteToReadingStream;  // "Cannot write to an UTF stream opened for reading"
extern const char* const
    SXmlReadMultipleChars;                   // "Cannot read multiple chars from conversion stream at once"
extern const char* const SXmlSeekBeforeUse;  // "Cannot seek before reading or writing in conversion stream"
extern const char* const SXmlCannotSeek;     // "Cannot perform seek on codec stream"
extern const char* const SXmlCannotWrite;    // "Cannot write to output stream"

}  // namespace tk
