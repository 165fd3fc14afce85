// What an item writing its own RTF gets from the document's RTF writer: the writer's settings and the
// tables of the output (colours, list overrides), the character properties of a marker font, and the body
// of a document the item holds (a table cell), both of which need the writer's font table.
#pragma once

#include "richtext/model/RTFOptions.h"
#include "toolkit/base/Types.h"

namespace tk {

class TCustomRPData;
class TCustomRPItemInfo;
class TRPColorList;
class TRPIntegerList;
class TRPMarkerFont;
class TStream;

class TRPRTFItemContext {
 public:
  virtual ~TRPRTFItemContext() = default;

  TRPRTFOptions Options;
  double TwipsPerPixel = 15;
  int NestingLevel = 0;   // 0 outside tables, the table depth inside a cell
  Cardinal CodePage = 0;  // of 8-bit text that Unicode text is duplicated in
  TRPColorList* ColorList = nullptr;
  // Per list style: the number of its base list override (\ls), and of the last override a marker
  // that restarts its numbering took.
  TRPIntegerList* ListBase = nullptr;
  TRPIntegerList* ListCounter = nullptr;
  // The item written just before this one in the same document; nil for the first one written.
  const TCustomRPItemInfo* ItemBefore = nullptr;

  // The font table entry, size, styles, language and colour of a marker font.
  virtual void WriteFontProps(TStream* stream, const TRPMarkerFont& font) = 0;
  // The body of a document the item holds, at nestingLevel, with the output's tables, the writer's path
  // and scale, and no background colour of its own.
  virtual void WriteNestedDocument(TStream* stream, TCustomRPData* document, int nestingLevel) = 0;
};

}  // namespace tk
