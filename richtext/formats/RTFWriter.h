// The RTF writer of one call: the tables it writes with (its own at nesting level 0, a table's for its
// cells) and the paragraph and text styles in force in the output.
#pragma once

#include <string_view>
#include <vector>

#include "richtext/formats/RTFFontTable.h"
#include "richtext/model/RTFOptions.h"
#include "toolkit/base/ColorValues.h"

namespace tk {

class TCustomRPData;
class TCustomRPItemInfo;
class TRPCPInfo;

// Document state bit set from the start of the body until the first item is written, so that no \par
// comes before the first paragraph.
constexpr Cardinal rpstFirstParaPending = 0x10000;

class TRPRTFWriter {
 public:
  TCustomRPData* Data = nullptr;
  TStream* Stream = nullptr;
  TRPStyle* Style = nullptr;
  WideString Path;
  TRPRTFOptions Options;
  Cardinal CodePage = 0;
  double TwipsPerPixel = 15;
  int NestingLevel = 0;
  TRPRTFFontTable* FontTable = nullptr;
  TRPIntegerList* FontIndices = nullptr;
  TRPIntegerList* ListBase = nullptr;
  TRPIntegerList* ListCounter = nullptr;
  TRPColorList* ColorList = nullptr;

  Longint CurParaNo = -1;
  Longint CurStyleNo = -1;
  int BookmarkCounter = 0;
  // The item the body wrote last; nil before its first.
  const TCustomRPItemInfo* LastWritten = nullptr;

  void FillFontTable();
  void WriteHeader();
  void WriteBody(int startNo, int endNo, int startOffs, int endOffs);
  // The list text of the paragraph that holds startNo when startNo is not its first item, with the
  // paragraph's properties: what a selection beginning inside a list paragraph writes before its items.
  void WriteStartListText(int startNo);
  void WriteParaProps(Longint paraNo, bool inStyleSheet);
  void WriteTextStyleProps(Longint styleNo, bool inStyleSheet);
  // A non-text item's own RTF, written with this writer's tables and settings.
  void SaveItemRTF(TCustomRPItemInfo* item, const AnsiString& itemText);

 private:
  void Write(std::string_view s);
  Longint Twips(Longint pixels) const;
  int ColorIndex(TColor color) const;
  void WriteBookmark(const TRPCPInfo* cp);
  // \pard, the style sheet's paragraph style and the properties of the item's paragraph.
  void WriteParaStart(const TCustomRPItemInfo* item);
  // The application's output for the item, or the item's own RTF.
  void WriteNonTextItem(int itemNo);
  // Opens the HYPERLINK field of a link item; false when the link has neither target nor extras.
  bool OpenLinkField(int itemNo);
  // The part of a text item's text inside the range written.
  AnsiString CutToRange(int itemNo, int startNo, int endNo, int startOffs, int endOffs) const;
  // A run of text style styleNo: its character properties when they change, then its content.
  void WriteRun(int itemNo, Longint styleNo, const AnsiString& content);
  // The list table, the list-override table, and the per-list reset counts turned into base numbers.
  void WriteListTables();
  void WriteLevel(const class TRPListLevel& level);
  // The overrides of the markers of list listNo that restart its numbering, numbered from n on, in the
  // order of the markers; answers the next free number.
  Longint WriteMarkerOverrides(int listNo, Longint listId, Longint n);
};

}  // namespace tk
