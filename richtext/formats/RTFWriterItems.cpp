// The RTF writer's side of the items that write their own RTF: the context they get, which answers the
// marker fonts and the documents items hold from the writer's tables.
#include <algorithm>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFWriter.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RTFItemContext.h"
#include "toolkit/rtl/Format.h"

namespace tk {

namespace {

class TRPRTFWriterItemContext : public TRPRTFItemContext {
 public:
  explicit TRPRTFWriterItemContext(TRPRTFWriter& writer) : FWriter(writer) {
    Options = writer.Options;
    TwipsPerPixel = writer.TwipsPerPixel;
    NestingLevel = writer.NestingLevel;
    CodePage = writer.CodePage;
    ColorList = writer.ColorList;
    ListBase = writer.ListBase;
    ListCounter = writer.ListCounter;
    ItemBefore = writer.LastWritten;
  }

  void WriteFontProps(TStream* stream, const TRPMarkerFont& font) override {
    WriteRTFFontProps(stream, font, FWriter.ColorList, FWriter.Style, FWriter.FontTable);
  }

  void WriteNestedDocument(TStream* stream, TCustomRPData* document, int nestingLevel) override {
    WriteRTF(document, stream, FWriter.Path, FWriter.TwipsPerPixel, FWriter.FontTable, FWriter.FontIndices,
             FWriter.ListBase, FWriter.ListCounter, FWriter.ColorList, std::max(nestingLevel, 1), clNone,
             /*selectionOnly=*/false);
  }

 private:
  TRPRTFWriter& FWriter;
};

}  // namespace

void TRPRTFWriter::SaveItemRTF(TCustomRPItemInfo* item, const AnsiString& itemText) {
  TRPRTFWriterItemContext context(*this);
  item->SaveRTF(Stream, Data, itemText, context);
}

// Each such marker starts its level at StartFrom; its SaveRTF takes the numbers in the same order.
Longint TRPRTFWriter::WriteMarkerOverrides(int listNo, Longint listId, Longint n) {
  TRPMarkerList* markers = Data->GetMarkers(false);
  if (!markers || listNo >= ListBase->Count() || ListBase->GetItem(listNo) <= 1) return n;
  for (int i = 0; i < markers->Count(); ++i) {
    const TRPMarkerItemInfo* m = markers->GetItem(i);
    if (m->ListNo != listNo || !m->HasOwnRTFOverride(Style)) continue;
    AnsiString s = Format("{\\listoverride\\listid%d\\listoverridecount%d", {listId, m->Level + 1});
    for (Longint k = 0; k < m->Level; ++k) s += "{\\lfolevel}";
    s += Format("{\\lfolevel\\listoverridestartat\\levelstartat%d}\\ls%d}", {m->StartFrom, n++});
    WriteStreamLine(Stream, s);
  }
  return n;
}

}  // namespace tk
