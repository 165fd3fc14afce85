// The RPF format's options, reader modes and warnings, and the line and header routines that the
// document's reader and writer and every item kind that writes its own records share.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "richtext/model/RPTag.h"
#include "toolkit/classes/Set.h"
#include "toolkit/classes/TypeInfo.h"

namespace tk {

class TCustomRPData;
class TCustomRPItemInfo;
class TRPStyle;
class TStream;

enum TRPFOption {
  rpfoSavePicturesBody,
  rpfoSaveControlsBody,
  rpfoIgnoreUnknownPicFmt,
  rpfoIgnoreUnknownCtrls,
  rpfoConvUnknownStylesToZero,
  rpfoConvLargeImageIdxToZero,
  rpfoSaveBinary,
  rpfoUseStyleNames,
  rpfoSaveBack,
  rpfoLoadBack,
  rpfoSaveTextStyles,
  rpfoSaveParaStyles,
  rpfoSaveLayout,
  rpfoLoadLayout,
  rpfoSaveDocProperties,
  rpfoLoadDocProperties,
};
TK_ENUM_INFO(TRPFOption, rpfoSavePicturesBody, rpfoSaveControlsBody, rpfoIgnoreUnknownPicFmt,
             rpfoIgnoreUnknownCtrls, rpfoConvUnknownStylesToZero, rpfoConvLargeImageIdxToZero, rpfoSaveBinary,
             rpfoUseStyleNames, rpfoSaveBack, rpfoLoadBack, rpfoSaveTextStyles, rpfoSaveParaStyles,
             rpfoSaveLayout, rpfoLoadLayout, rpfoSaveDocProperties, rpfoLoadDocProperties)
using TRPFOptions = TSet<TRPFOption>;
inline constexpr TRPFOptions RPFDefaultOptions{rpfoSavePicturesBody, rpfoSaveControlsBody, rpfoSaveBinary,
                                               rpfoSaveDocProperties, rpfoLoadDocProperties};

// What the reader does with the styles a stream brings.
enum TRPFReaderStyleMode : Byte { rpf_sIgnore, rpf_sInsertMap, rpf_sInsertMerge };
TK_ENUM_INFO(TRPFReaderStyleMode, rpf_sIgnore, rpf_sInsertMap, rpf_sInsertMerge)

// Warning bits of a read (GetRPFWarnings).
constexpr Byte rpfwUnknownPicFmt = 0x01;
constexpr Byte rpfwUnknownCtrls = 0x02;
constexpr Byte rpfwConvUnknownStyles = 0x04;
constexpr Byte rpfwConvLargeImageIdx = 0x08;
constexpr Byte rpfwConvToUnicode = 0x10;
constexpr Byte rpfwConvFromUnicode = 0x20;
constexpr Byte rpfwInvalidPicture = 0x40;
constexpr Byte rpfwInvalidProperty = 0x80;

// How the reader takes the next line of the data.
enum class TRPFLineMode : Byte {
  Text,         // 8-bit lines ending at CR, LF or NUL
  BinaryNext,   // the line just read must have ended with CR LF; a binary block follows
  Binary,       // a 32-bit length and that many bytes
  UnicodeNext,  // the line just read must have ended with CR LF; UTF-16 lines follow
  Unicode,      // UTF-16LE lines ending at U+2029 or a NUL unit
  UnicodeEnd,   // the last UTF-16 line of the record has been read
};

// What the reader expects next.
enum class TRPFReaderState : Byte { Header, Data, Skip };

// ---- What RPF reading shares between a document and the documents read inside it
// The fields of a record header up to the tag (ParseRPFHeader, richtext/formats); the record's own fields
// follow in Tail.
struct TRPFHeader {
  Longint StyleNo = 0;
  Longint LineCount = 0;
  Longint ParaNo = 0;
  Byte Options = 0;
  Longint ReadMode = 0;
  TRPTag Tag;
  bool StyleByName = false;  // StyleNo and ParaNo came as style names, so they are this sheet's numbers
  bool ParaByName = false;
  Longint Major = 0, Minor = 0;  // of a version record
  std::string_view Tail;
};

// How the text, paragraph and list styles of the stream being read map onto the style sheet's (entry i:
// the style sheet's number for the stream's style i); a map exists once the stream's styles were merged.
struct TRPFStyleMaps {
  std::optional<std::vector<Longint>> Text, Para, List;
};
// ---- end of RPF reading

// Record header values.
constexpr Longint rpfVersionRecord = -8;
constexpr Longint rpfCheckpointRecord = -2;
constexpr Longint rpfBackgroundRecord = -7;
constexpr Longint rpfSectionRecord = -9;
// Data line encodings (the header's ReadMode).
constexpr Longint rpfReadModeText = 0;
constexpr Longint rpfReadModeBinary = 2;
constexpr Longint rpfReadModeHexUnicode = 3;

// The bytes of s, no terminator; s and CR LF.
void WriteStreamString(TStream* stream, std::string_view s);
void WriteStreamLine(TStream* stream, std::string_view s);
// A data line of a text item: Unicode text as hex digits and CR LF (hex) or as raw UTF-16 and U+2029;
// ANSI text raw with CR LF.
void WriteRPFTextLine(TStream* stream, std::string_view text, bool unicode, bool hex);

// A 32-bit little-endian integer, as the binary records hold their numbers.
void WriteRPFInt(TStream* stream, Longint v);
Longint ReadRPFInt(TStream* stream);
// A binary block: its 32-bit little-endian length, then the bytes.
void WriteRPFBinaryBlock(TStream* stream, std::string_view bytes);

// Header fields.
AnsiString TagToRPFString(bool stringTags, const TRPTag& tag);
// Double quotes around s, inner ones doubled.
AnsiString MakeRPFQuotedString(std::string_view s);
AnsiString TextStyleNoToRPFString(TRPStyle* style, bool useNames, Longint styleNo);
AnsiString ParaNoToRPFString(TRPStyle* style, bool useNames, Longint paraNo);
// -1 when the item continues the paragraph of the item before it.
AnsiString ItemParaNoToRPFString(Longint paraNo, TCustomRPData* rpData, bool continues);

// The option byte of an item record: unchanged, or marked as continuing the previous item's paragraph
// (and so without its own line or page break) when forceSameAsPrev.
Byte MakeRPFItemOptions(Byte itemOptions, bool forceSameAsPrev);
// The header line of a record of a non-text item: StyleNo, lineCount, the paragraph (paraNo, or -1 when
// forceSameAsPrev), options & 15, readMode, the tag (quoted when the document's tags are strings) and the
// item's own tail.
void WriteRPFItemHeader(TStream* stream, const TCustomRPItemInfo* item, TCustomRPData* rpData, int lineCount,
                        Longint paraNo, bool forceSameAsPrev, Byte options, Longint readMode,
                        std::string_view tail);

// The head of a picture or hosted-control record: the header (ReadMode 2 or 0 with a body in binary or
// text RPF, 1 without one; the line count counts the name, the class line, the extra properties and the
// body), the name line, the class line when there is a body (className not empty), and the item's extra
// property lines. The caller writes the body.
void WriteRPFObjectRecordHead(TStream* stream, TCustomRPItemInfo* item, TCustomRPData* rpData, Longint paraNo,
                              bool forceSameAsPrev, std::string_view name, std::string_view className,
                              std::string_view tail, bool binary);

// Header scanning: each consumes what it read and one following blank.
// Characters up to a blank or the end; false for an empty token.
bool ReadRPFToken(std::string_view& cursor, std::string_view& token);
// An optional "-" and decimal digits up to a blank or the end; false for anything else or a value outside
// 32 bits.
bool ScanRPFInteger(std::string_view& cursor, Longint& value);
// A double-quoted string with inner quotes doubled; false without the closing quote.
bool ReadRPFQuotedString(std::string_view& cursor, AnsiString& value);
// With string tags the unquoted token "0" gives no tag, a quoted string (when allowed) or any other token
// the text; with integer tags the token must be a decimal integer.
bool ReadRPFTag(std::string_view& cursor, bool stringTags, bool quotedAllowed, TRPTag& tag);

// Document property lines: CR becomes the byte 1 and LF the byte 2, and back.
AnsiString EscapeRPFLine(std::string_view s);
AnsiString UnescapeRPFLine(std::string_view s);

}  // namespace tk
