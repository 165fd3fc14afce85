// ScanHtmlMetaHeaders: the header lines an HTML document declares in the meta tags of its head.
#pragma once

namespace tk {

class TStream;
class TStrings;

// Reads the stream from its start as 8-bit text and appends one header line per http-equiv meta tag
// ("Name: content") and per charset meta tag ("Content-Type: text/html; charset=\"...\""). Every step
// moves forward, so any input ends the scan.
void ScanHtmlMetaHeaders(TStream* stream, TStrings* lines);

}  // namespace tk
