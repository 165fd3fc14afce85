// Routines every part of the rich-text component shares: string tools, the pieces of HTML and RTF output
// that several writers use, recognition of link-like text, scaling between screen and device, and colour
// conversion for the printing colour modes.
#pragma once

#include <string_view>

#include "toolkit/base/ColorValues.h"
#include "toolkit/base/Types.h"

namespace tk {

class TStream;
struct TRect;
struct TRPScreenAndDevice;

enum TRPColorMode : Byte { rpcmColor, rpcmPrinterColor, rpcmGrayScale, rpcmBlackAndWhite, rpcmBlackOnWhite };

// HTML save options.
constexpr Word rphsoOverrideImages = 0x0001;      // an existing picture file is overwritten
constexpr Word rphsoFirstOnly = 0x0002;           // only the head part
constexpr Word rphsoMiddleOnly = 0x0004;          // only the body content
constexpr Word rphsoLastOnly = 0x0008;            // only the closing part
constexpr Word rphsoDefault0Style = 0x0010;       // tag mode: the body is not wrapped in text style 0's tags
constexpr Word rphsoNoImageBorders = 0x0020;      // pictures carry border=0
constexpr Word rphsoImageSizes = 0x0040;          // pictures carry their sizes
constexpr Word rphsoPageBreaks = 0x0080;          // page breaks as styles; horizontal lines with CSS colours
constexpr Word rphsoUseCheckpointNames = 0x0100;  // anchors take the checkpoints' own names
constexpr Word rphsoMarkersAsText = 0x0200;       // list markers are written inline instead of list elements
constexpr Word rphsoInlineCSS = 0x0400;           // CSS mode: style attributes instead of classes
constexpr Word rphsoNoDefCSSStyle = 0x0800;       // CSS mode: styles 0 get classes too
constexpr Word rphsoUseItemImageFileNames = 0x1000;  // pictures refer to the files they came from
constexpr Word rphsoXhtml = 0x2000;
constexpr Word rphsoUtf8 = 0x4000;

// When above 0, replaces the screen's vertical resolution (GetScreenPixelsPerInch, the RTF writer).
extern Longint ScreenPixelsPerInchOverride;

AnsiString ReplaceTabsWithSpaces(std::string_view text, int n);
AnsiString ReplaceTabsWithSpacesRaw(std::string_view text, int n);
// Position (from 1) of the first byte equal to ch among the first count bytes; 0 when absent.
int FindCharInBuffer(const char* buffer, char ch, int count);
// Replaces the first occurrence of `from` until none is left (the search restarts at the beginning).
void ReplaceAllStr(AnsiString& s, std::string_view from, std::string_view to);
// Replaces every occurrence, each search starting after the text just inserted.
void ReplaceAllStrForward(AnsiString& s, std::string_view from, std::string_view to);
void AppendWithSpace(AnsiString& s, std::string_view add);
AnsiString DecodeUrlEscapes(std::string_view text);

AnsiString ColorToHtml(TColor color, bool quoted = false);
AnsiString ColorToCssValue(TColor color);
AnsiString FileNameToHtmlPath(std::string_view path, Word options, Cardinal codePage);
int GetHtmlFontSize(int pointSize);
AnsiString SymbolTextToHtmlEntities(std::string_view text);
AnsiString SymbolUnicodeToHtmlEntities(std::string_view rawUnicode);
AnsiString EscapeHtmlText(std::string_view text, bool isHtmlCode);
// ---- HTML export: text of ours or of a document (a name, a title, a file name) inside an element or a
// double-quoted attribute value, with & < > " as entities.
AnsiString EscapeHtmlAttributeValue(std::string_view text);
// Text of ours or of a document (a picture's location) inside a quoted CSS string, url('...') or
// url("..."): quotes, backslashes, parentheses, line ends and the HTML markup characters as CSS escapes, so
// that the result ends neither the string, nor a style attribute, nor a style element.
AnsiString EscapeCssString(std::string_view text);
AnsiString GetHtmlCharsetName(Byte charset);
AnsiString GetXhtmlTagCloser(Word options);
AnsiString MakeHtmlBoolAttribute(std::string_view name, Word options);
AnsiString MakeHtmlNumber(int n, Word options);
AnsiString MakeHtmlValue(std::string_view value, Word options);
AnsiString MakeHintAttribute(int kind, std::string_view hint);

// 8-bit text in `codePage` as RTF, escaped character by character: a double-byte character as the \'hh of
// both its bytes, whatever its trail byte; "\", "{" and "}" escaped unless the text is RTF code; other
// bytes outside printable ASCII as \'hh, or (`useNamedChars`) as \bullet and \~.
AnsiString MakeRtfText(std::string_view text, Cardinal codePage, bool isRtfCode, bool useNamedChars);
// Whether 8-bit text of this code page may have its bytes written as named RTF characters (\bullet for
// 0x95, \~ for 0xA0): only where every byte is a character; in the double-byte code pages they are lead or
// trail bytes. An unknown code page counts as single-byte.
bool RtfNamedCharsFit(Cardinal codePage);
AnsiString MakeRtfFieldArgument(std::string_view text);
// Names in the header and bookmarks' names, 8-bit text in `codePage`, taken a character at a time: what a
// name cannot hold goes as a whole character, never as the trail byte of a double-byte one alone.
// A font table's name: "\\", "{" and "}" escaped, semicolons and control characters dropped, so that a
// face name from an imported file cannot break the table.
AnsiString MakeRtfFontName(std::string_view name, Cardinal codePage);
// A style sheet's name: "\\", "{" and "}" as "_".
AnsiString MakeRtfQuotedText(std::string_view text, Cardinal codePage);
// A bookmark's name as word processors take it: letters and digits, anything else as "_".
AnsiString MakeRtfBookmarkName(std::string_view name, Cardinal codePage);
// Each code unit of raw Unicode text as RTF: ASCII escaped, named characters as keywords, the rest as
// \u with an optional ANSI duplicate.
void WriteRtfUnicodeText(TStream* stream, std::string_view rawUnicode, Cardinal codePage, bool duplicateAnsi,
                         bool isRtfCode);

bool LooksLikeUrl(std::string_view text);
bool LooksLikeEmail(std::string_view text);

// ScreenPixelsPerInchOverride when above 0, else the screen's vertical pixels per inch.
Longint GetScreenPixelsPerInch();
Longint ScreenToDeviceX(Longint n, const TRPScreenAndDevice& res);
Longint ScreenToDeviceY(Longint n, const TRPScreenAndDevice& res);
Longint DeviceToScreenX(Longint n, const TRPScreenAndDevice& res);
Longint DeviceToScreenY(Longint n, const TRPScreenAndDevice& res);
// Left and Right by DeviceToScreenX, Top and Bottom by DeviceToScreenY.
void DeviceRectToScreen(TRect& rect, const TRPScreenAndDevice& res);
bool PtInBounds(Longint x, Longint y, Longint left, Longint top, Longint width, Longint height);

int ColorToGrayLevel(TColor color);
TColor ColorToGray(TColor color);
TColor ResolveSystemColor(TColor color);
TColor ApplyColorModeToText(TColor color, TRPColorMode mode);
TColor ApplyColorModeToBack(TColor color, TRPColorMode mode);

}  // namespace tk
