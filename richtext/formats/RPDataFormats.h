// The document's reading and writing in the interchange formats: RTF, HTML and RPF, and the RTF import
// settings the root document keeps. The model knows no format, so these take the document they work on.
//
// Where they live:
//   WriteRTF, ShouldSaveTextToRTF                        RTFWriter.cpp
//   GetRTFReadProperties, HasRTFReadProperties           RPDataReadProperties.cpp
//   WriteHTML, WriteHTMLWithCSS                          HTMLWriter.cpp
//   GetItemHTMLText, MakeJumpTag, WriteCheckpointAnchor  HTMLItemPieces.cpp
//   WriteRPF, SaveRPFToBinaryProperty                    RPFWriter.cpp
//   LoadRPFFromStream, InsertRPFContent, ParseRPFHeader,
//   LoadRPFFromBinaryProperty                            RPFReader.cpp
#pragma once

#include <string_view>

#include "toolkit/base/ColorValues.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TCustomRPData;
class TRPBackground;
class TRPCPInfo;
class TRPColorList;
class TRPIntegerList;
class TRPLayoutInfo;
class TRPRTFFontTable;
class TRPRTFReaderProperties;
class TStream;
struct TRPFHeader;
struct TRect;

// ---- RTF
// With nestingLevel 0 a whole RTF document with tables of its own; above 0 (a table cell) only the body,
// with the tables passed in. False when writing raised.
bool WriteRTF(TCustomRPData* data, TStream* stream, const WideString& path, double twipsPerPixel,
              TRPRTFFontTable* fontTable, TRPIntegerList* fontIndices, TRPIntegerList* listBase,
              TRPIntegerList* listCounter, TRPColorList* colorList, int nestingLevel, TColor backColor,
              bool selectionOnly);
// Text that is HTML code only is not written to RTF.
bool ShouldSaveTextToRTF(TCustomRPData* data, Longint styleNo);
// The settings of RTF import: the root document's, made on first use.
TRPRTFReaderProperties* GetRTFReadProperties(TCustomRPData* data);
// The RTF import settings exist (GetRTFReadProperties makes them on first use).
bool HasRTFReadProperties(TCustomRPData* data);

// ---- HTML
// A page with formatting tags, or one with CSS (classes of the style sheet's rules, or inline styles), in
// the parts the options ask for. Margins are pixels; color is the page's (clNone: none), and the
// background's picture (when it shows one) is saved beside the page as the page's background. Pictures
// become JPEG files named imagesPrefix and a number (in path unless the prefix holds ":"), links a elements
// with the targets DoWriteHyperlink gives. False without a style sheet or when writing raised.
bool WriteHTML(TCustomRPData* data, TStream* stream, const AnsiString& path, const AnsiString& title,
               Word options, TColor color, const TRect& margins, const AnsiString& imagesPrefix = {},
               TRPBackground* background = nullptr);
bool WriteHTMLWithCSS(TCustomRPData* data, TStream* stream, const AnsiString& path, const AnsiString& title,
                      Word options, TColor color, const TRect& margins, const AnsiString& externalCSS,
                      const AnsiString& extraStyles, const AnsiString& checkpointPrefix,
                      const AnsiString& imagesPrefix = {}, TRPBackground* background = nullptr);
// The writer's pieces: an item's text as HTML (an empty line as a br element), the a element that opens an
// item's link (empty when there is no target), and a checkpoint's name anchor.
AnsiString GetItemHTMLText(TCustomRPData* data, int itemNo, Word options, bool symbolFont,
                           const AnsiString& path);
AnsiString MakeJumpTag(TCustomRPData* data, int itemNo, const AnsiString& extraAttributes, bool utf8);
void WriteCheckpointAnchor(TStream* stream, const TRPCPInfo* checkpoint, Word options, bool lineEndFirst,
                           const AnsiString& prefix, int& counter);

// ---- RPF, the component's own format
// Writing answers false only when it raised; reading answers false for data it cannot take, leaving the
// items read so far.
bool WriteRPF(TCustomRPData* data, TStream* stream, bool selectionOnly, TRPLayoutInfo* layout,
              TRPBackground* background, TColor color);
// Clears the document and reads the stream from its position to its end.
bool LoadRPFFromStream(TCustomRPData* data, TStream* stream, TColor& color, TRPBackground* background,
                       TRPLayoutInfo* layout);
// Reads at index (clamped to the item count); index then points behind the inserted items, or is -1
// (with the answer true) when the document refused the first item.
bool InsertRPFContent(TCustomRPData* data, TStream* stream, int& index);
// Parses a record header of a stream of version major.minor; false for a line that is no header.
// Style names are looked up in the document's style sheet (the first style of the name; 0 when none).
bool ParseRPFHeader(TCustomRPData* data, std::string_view line, Longint major, Longint minor,
                    TRPFHeader& header);
// A table cell's "Data" property: a 32-bit length and the cell document's RPF.
bool LoadRPFFromBinaryProperty(TCustomRPData* data, TStream* stream);
bool SaveRPFToBinaryProperty(TCustomRPData* data, TStream* stream);
// The table cells' stored property, under the names the cell's streaming uses.
inline bool ReadRPFBinaryProperty(TCustomRPData* data, TStream* stream) {
  return LoadRPFFromBinaryProperty(data, stream);
}
inline bool WriteRPFBinaryProperty(TCustomRPData* data, TStream* stream) {
  return SaveRPFToBinaryProperty(data, stream);
}

}  // namespace tk
