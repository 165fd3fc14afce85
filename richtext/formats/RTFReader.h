// TRPRTFReader: reads an RTF byte stream and reports text runs, pictures, objects and table structure
// through events, keeping the stream's tables for its client. It builds no document itself.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "richtext/formats/RTFKeywords.h"
#include "richtext/formats/RTFNumbering.h"
#include "richtext/formats/RTFReaderState.h"
#include "richtext/formats/RTFTables.h"
#include "toolkit/classes/Component.h"
#include "toolkit/rtl/Events.h"

namespace tk {

class TGraphic;
class TRPRTFReader;
class TStream;

// How "highlight" is read.
enum TRPRTFHighlightConvert : Byte { rtf_hl_Ignore, rtf_hl_FixedColors, rtf_hl_ColorTable };
// Where a delivered run or picture begins.
enum TRPRTFPosition : Byte { rtf_ts_ContinuePara, rtf_ts_NewLine, rtf_ts_NewPara };
enum TRPRTFTableEventKind : Byte { rpf_tbl_TableStart, rpf_tbl_TableEnd, rpf_tbl_RowEnd, rpf_tbl_CellEnd };
enum TRPRTFProgressStage : Byte { rpprtfprStarting, rpprtfprRunning, rpprtfprEnding };

// The outcome of a parse.
enum class TRPRTFResult : Byte {
  Ok = 0,
  UnmatchedClose = 1,     // "}" with no open group
  StateNotCreated = 2,    // a group could not be opened (too deep)
  GroupsOpen = 3,         // the input ended inside a group
  BadHex = 4,             // a non-hex character after "'"
  BadKeywordKind = 5,     // a keyword record of an unknown kind
  EndAfterBackslash = 7,  // the input ended right after "\"
  Exception = 9,          // an exception during the parse, e.g. a parameter out of range
  BadPicture = 10,        // bad picture or object data
  HandlerFailed = 11,     // an exception in a text, picture or object handler
};

using TRPRTFNewTextEvent =
    TMethodPtr<void(TRPRTFReader* Sender, const AnsiString& Text, TRPRTFPosition Position)>;
using TRPRTFNewUnicodeTextEvent =
    TMethodPtr<void(TRPRTFReader* Sender, const WideString& Text, TRPRTFPosition Position)>;
// Graphic is nil when the reader made none; the handler takes it by setting Inserted.
using TRPRTFNewPictureEvent =
    TMethodPtr<void(TRPRTFReader* Sender, TRPRTFPicture* RTFPicture, TGraphic* Graphic,
                    TRPRTFPosition Position, const AnsiString& FileName, bool& Inserted)>;
using TRPRTFNewObjectEvent =
    TMethodPtr<void(TRPRTFReader* Sender, TRPRTFObject* RTFObject, TRPRTFPosition Position, bool& Inserted)>;
using TRPRTFImportPictureEvent =
    TMethodPtr<void(TRPRTFReader* Sender, const AnsiString& Location, TGraphic*& Graphic, bool& Invalid)>;
using TRPRTFTableEvent = TMethodPtr<void(TRPRTFReader* Sender, TRPRTFTableEventKind WhatHappens)>;
using TRPRTFHeaderFooterEvent =
    TMethodPtr<void(TRPRTFReader* Sender, TRPRTFHeaderFooterType HFType, bool Starting, bool& Supported)>;
using TRPRTFProgressEvent =
    TMethodPtr<void(TRPRTFReader* Sender, TRPRTFProgressStage Stage, Byte PercentDone)>;

// The first argument of a field instruction (an INCLUDEPICTURE file, a HYPERLINK target): the first word
// after a blank that does not begin with a blank or "\"; a quoted word loses its quotes.
AnsiString RTFFieldArgument(std::string_view instr);

// The codes of a paragraph end and a line break among the characters a destination is given.
constexpr Byte kRTFParagraphEnd = 10;
constexpr Byte kRTFLineBreak = 13;

// Open groups a stream may nest: each group saves a copy of the state's own fields (its records are shared
// until they change), a few hundred bytes a level; deeper input ends with StateNotCreated. Real documents
// nest a few thousand deep.
constexpr int kRTFMaxGroupDepth = 100000;
// Entries a stream's font table, style sheet, list table or override table may declare, levels per list or
// override, and tab stops per paragraph; beyond them groups are skipped (tabs: the last one moves), so that a
// stream of tiny groups cannot make records without end. Every group copies the tab stops, so their number
// also bounds the cost of each "{".
constexpr int kRTFMaxTableEntries = 32768;
constexpr int kRTFMaxListLevels = 9;
constexpr int kRTFMaxTabs = 128;
// Tables nested in tables ("itap"): the events of one level each are bounded.
constexpr int kRTFMaxTableDepth = 64;

class TRPRTFReader : public TComponent {
  TK_CLASS(TRPRTFReader)

  // ---- made, and reading a stream (RTFReader.cpp)
  explicit TRPRTFReader(TComponent* owner);
  ~TRPRTFReader() override;

  // Reads from the stream's position to its end (the size taken once at the start).
  TRPRTFResult ReadFromStream(TStream* stream);
  // Empties the tables, the state stack and the pending runs and resets the state for a new parse.
  void Clear();

  // Published settings.
  Cardinal DefCodePage = 0;
  TRPRTFHighlightConvert ConvertHighlight = rtf_hl_FixedColors;
  bool ExtractMetafileBitmaps = true;
  Longint PixelsPerInch = 0;  // 0: the screen's, at the start of a parse

  // Set by the client before a parse: the folder relative picture names of fields are resolved against,
  // whether such names may also be local absolute paths (a file the user opened, not the clipboard), and
  // whether every tab character is delivered as a run of its own.
  AnsiString BasePath;
  bool AllowAbsolutePicturePaths = false;
  bool TabsApart = false;

  TRPRTFNewTextEvent OnNewText;
  TRPRTFNewUnicodeTextEvent OnNewUnicodeText;
  TRPRTFNewPictureEvent OnNewPicture;
  TRPRTFNewObjectEvent OnNewObject;
  TRPRTFImportPictureEvent OnImportPicture;
  TRPRTFTableEvent OnTable;
  TNotifyEvent OnUpdateMarker;
  TNotifyEvent OnRequiredPageBreak;
  TRPRTFHeaderFooterEvent OnHeaderFooter;
  TRPRTFProgressEvent OnProgress;
  TNotifyEvent OnEndParsing;

  // The stream's tables and the current state, for the handlers.
  const TRPRTFFontList& FontTable() const { return FFontTable; }
  const TRPRTFColorList& ColorTable() const { return FColorTable; }
  const TRPRTFStyleSheet& StyleSheet() const { return FStyleSheet; }
  const TRPRTFListTable97& ListTable() const { return FListTable; }
  const TRPRTFListOverrideTable97& ListOverrideTable() const { return FListOverrideTable; }
  TRPRTFReaderState& State() { return *FState; }
  Cardinal CodePage() const { return FCodePage; }
  int TableDepth() const { return FTableDepth; }

 private:
  // Ends the parse with a result; caught by ReadFromStream.
  struct Stop {
    TRPRTFResult Result;
  };
  enum class Request : Byte { Flush, NewLine, NewPara };

  // ---- input (RTFReader.cpp)
  bool AtEnd() const;
  int GetChar();
  void PushBack() { --FBufPos; }
  void Refill();
  TRPRTFResult Parse();
  void ReadControlWord();
  void Dispatch(const TRPRTFKeyword& kw, bool hasParam, Longint param);
  void OpenGroup();
  void CloseGroup();
  TRPRTFResult Finish();

  // ---- text (RTFReaderText.cpp)
  void DeliverChar(Byte c);
  void DeliverHexDigit(Byte c, TMemoryStream* data);
  void DeliverTextChar(Byte c);
  void DeliverUnicodeChar(WideChar c);
  void TakeUnicode(WideChar c);
  void DeliverPending(Request request, bool sync, bool allowClose);
  void SyncTables(bool allowClose);
  // Ends every open table, innermost first.
  void CloseTables();
  void FireTable(TRPRTFTableEventKind kind);
  void UpdateMarker();
  void FireText(const AnsiString& text, const WideString& unicode, TRPRTFPosition position);
  AnsiString ToCodePage(WideChar c) const;

  // ---- properties (RTFReaderProps.cpp)
  void ApplyProperty(TRPRTFProperty p, Longint value);
  void ApplyGeneralProperty(TRPRTFProperty p, Longint value);
  bool ApplyBorderProperty(TRPRTFProperty p, Longint value);
  bool ApplyTabProperty(TRPRTFProperty p, Longint value);
  bool ApplyRowProperty(TRPRTFProperty p, Longint value);
  bool ApplyCellProperty(TRPRTFProperty p, Longint value);
  // The general keywords by what they set; each answers whether the keyword was its own.
  bool ApplyCharProperty(TRPRTFProperty p, Longint value);
  bool ApplyParaProperty(TRPRTFProperty p, Longint value);
  bool ApplySectionProperty(TRPRTFProperty p, Longint value);
  bool ApplyImmediateProperty(TRPRTFProperty p, Longint value);
  void ApplyPictureProperty(TRPRTFProperty p, Longint value);
  void ApplyObjectProperty(TRPRTFProperty p, Longint value);
  void ApplyNumberingProperty(TRPRTFProperty p, Longint value);
  void ApplyListLevelProperty(TRPRTFProperty p, Longint value);
  void ApplyStyleEntryProperty(TRPRTFProperty p, Longint value);
  void ApplyColorTableProperty(TRPRTFProperty p, Longint value);
  void SetHidden(bool hidden);  // RTFReaderText.cpp
  TRPRTFBorderSide* BorderSide();
  bool LookupColor(Longint index, TColor& color, bool autoIsNone) const;
  TRPRTFMarkerProperties* NumberingTarget();
  // ---- destinations (RTFReaderDest.cpp)
  void EnterDestination(TRPRTFDestinationWord word, Longint param);
  void EnterNumberingDestination(TRPRTFDestinationWord word, TRPRTFDestination parent);
  void EndDestination(TRPRTFDestination ended);
  void EndPicture();
  void EndObjectData();
  void EndField();
  void EndFieldInstruction();
  void IncludePicture(const AnsiString& instruction);
  void InsertSymbol(const AnsiString& instruction);
  void AnnouncePicture(TRPRTFPicture* picture, TGraphic* graphic, const AnsiString& fileName, bool& inserted);

  // The input.
  TStream* FStream = nullptr;
  Int64 FSize = 0;
  std::array<char, 4096> FBuffer{};
  int FBufPos = 0, FBufLen = 0;
  bool FProgress = false;

  // Pending runs and the Position the next one carries.
  AnsiString FText;
  WideString FUnicodeText;
  TRPRTFPosition FPosition = rtf_ts_NewPara;

  TRPRTFFontList FFontTable;
  TRPRTFColorList FColorTable;
  TRPRTFStyleSheet FStyleSheet;
  TRPRTFListTable97 FListTable;
  TRPRTFListOverrideTable97 FListOverrideTable;

  std::unique_ptr<TRPRTFReaderState> FState;
  std::vector<std::unique_ptr<TRPRTFReaderState>> FSaved;
  int FDepth = 0;

  std::unique_ptr<TRPRTFPicture> FPicture;
  std::unique_ptr<TRPRTFObject> FObject;
  std::unique_ptr<TRPRTFMarkerProperties> FMarker;  // of a "pn" group

  Cardinal FCodePage = 0;
  Longint FUc = 1;
  Longint FSkipCount = 0;
  int FTableDepth = 0;
  Longint FSectionLevel = 0;  // of "pnseclvl"

  bool FShapePictureInserted = false;
  bool FObjectInserted = false;
  bool FAsterisk = false;
  bool FHiddenSwitchingOn = false;
  Longint FBinCount = 0;
  Byte FHexByte = 0;  // "'" escapes
  bool FHexSecond = false;
  Byte FDataByte = 0;  // picture and object data
  bool FDataSecond = false;
};

}  // namespace tk
