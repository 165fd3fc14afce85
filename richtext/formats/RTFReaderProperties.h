// TRPRTFReaderProperties: the settings of RTF import and the import itself, which builds document items
// from the events of the RTF reader (text and paragraph styles chosen or added, hyperlinks, page breaks,
// list numbering as list styles and markers).
#pragma once

#include "richtext/formats/RTFReader.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TCustomRPData;
class TStream;

// Which text styles receive imported text.
enum TRPReaderUnicode : Byte { rpruMixed, rpruNoUnicode, rpruOnlyUnicode };
TK_ENUM_INFO(TRPReaderUnicode, rpruMixed, rpruNoUnicode, rpruOnlyUnicode)
// How text and paragraph styles are chosen.
enum TRPReaderStyleMode : Byte { rprsUseSpecified, rprsUseClosest, rprsAddIfNeeded };
TK_ENUM_INFO(TRPReaderStyleMode, rprsUseSpecified, rprsUseClosest, rprsAddIfNeeded)
// How "highlight" is read (the same order as the reader's TRPRTFHighlightConvert).
enum TRPRTFHighlight : Byte { rtfhlIgnore, rtfhlFixedColors, rtfhlColorTable };
TK_ENUM_INFO(TRPRTFHighlight, rtfhlIgnore, rtfhlFixedColors, rtfhlColorTable)

class TRPRTFReaderProperties : public TPersistent {
  TK_CLASS(TRPRTFReaderProperties)
  TK_PUBLISHED_PROPERTIES

  TRPRTFReaderProperties() = default;

  TRPReaderUnicode UnicodeMode = rpruNoUnicode;
  TRPReaderStyleMode TextStyleMode = rprsUseClosest;
  TRPReaderStyleMode ParaStyleMode = rprsUseClosest;  // numbering comes in only with rprsAddIfNeeded
  bool IgnorePictures = false;
  bool IgnoreTables = false;
  bool UseHypertextStyles = false;  // Jump styles may be chosen for text outside hyperlinks too
  bool SkipHiddenText = true;
  bool AutoHideTableGridLines = false;
  bool LineBreaksAsParagraphs = false;
  bool ExtractMetafileBitmaps = true;
  TRPRTFHighlight ConvertHighlight = rtfhlColorTable;
  bool StoreImagesFileNames = false;

  // The styles of rprsUseSpecified; ERichPaneError "Value must not be negative" for a negative value.
  Longint TextStyleNo() const { return FTextStyleNo; }
  void SetTextStyleNo(Longint value);
  Longint ParaStyleNo() const { return FParaStyleNo; }
  void SetParaStyleNo(Longint value);

  // Not published: when false every new paragraph of an import becomes a line break; the folder that
  // relative hyperlink targets and picture names are taken against.
  bool Paragraphs = true;
  AnsiString BasePath;
  // Not published: pictures of fields may also be named by local drive paths (set while a file the user
  // opened is read, never for the clipboard or drops).
  bool AllowAbsolutePicturePaths = false;

  void Assign(TPersistent* source) override;

  // Imports the stream from its position into `document` before item `index`; afterwards index is the
  // first item inserted, or -1 when none was. The settings are read once at the start.
  TRPRTFResult InsertRTFFromStream(TStream* stream, TCustomRPData* document, int& index);

  // Of the last import: the document refused its first item; the items inserted after the first; the
  // first insertion asked for a full reformat; the result.
  bool Aborted() const { return FAborted; }
  int NonFirstItemCount() const { return FNonFirstItemCount; }
  bool FullReformat() const { return FFullReformat; }
  TRPRTFResult LastResult() const { return FLastResult; }

 private:
  Longint FTextStyleNo = 0;
  Longint FParaStyleNo = 0;
  bool FAborted = false;
  int FNonFirstItemCount = 0;
  bool FFullReformat = false;
  TRPRTFResult FLastResult = TRPRTFResult::Ok;
};

}  // namespace tk
