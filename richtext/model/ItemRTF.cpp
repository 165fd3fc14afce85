// The RTF that image-list items, horizontal lines, tabs and list markers write of themselves inside the
// document's RTF writer, with the tables and settings it hands them.
#include <cmath>

#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ItemGraphics.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RTFItemContext.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"

namespace tk {

namespace {

// The colour's entry in the output's colour table; 0, the automatic colour, for clNone or a colour the
// table lacks.
int ColorIndexIn(const TRPColorList* list, TColor color) {
  if (!list || color == clNone) return 0;
  for (int i = 0; i < list->Count(); ++i)
    if (list->GetItem(i) == static_cast<Longint>(color)) return i;
  return 0;
}

AnsiString TableCellKeywords(int nestingLevel) {
  if (nestingLevel <= 0) return {};
  if (nestingLevel == 1) return "\\intbl\\itap1";
  return "\\itap" + std::to_string(nestingLevel);
}

// Entry listNo of a per-list table of the writer; 0 when the table lacks it (a marker of a list the
// style sheet does not have writes no list text, so this only guards damaged documents).
Longint ListEntry(const TRPIntegerList* list, Longint listNo) {
  return list && listNo >= 0 && listNo < list->Count() ? list->GetItem(static_cast<int>(listNo)) : 0;
}

}  // namespace

void TRPBulletItemInfo::SaveRTF(TStream* stream, TCustomRPData*, const AnsiString&,
                                TRPRTFItemContext& context) {
  WriteRTFImageListImage(stream, ImageList, ImageIndex, context.Options);
}

void TRPTabItemInfo::SaveRTF(TStream* stream, TCustomRPData*, const AnsiString&, TRPRTFItemContext&) {
  WriteStreamString(stream, "\\tab ");
}

void TRPBreakItemInfo::SaveRTF(TStream* stream, TCustomRPData*, const AnsiString&,
                               TRPRTFItemContext& context) {
  const AnsiString cell = TableCellKeywords(context.NestingLevel);
  const auto width = static_cast<Longint>(std::nearbyint(LineWidth * context.TwipsPerPixel));
  WriteStreamString(stream, "\\pard" + cell + "\\plain\\fs6\\brdrb\\brdrs\\brdrw" + std::to_string(width) +
                                "\\brdrcf" + std::to_string(ColorIndexIn(context.ColorList, Color)) +
                                "\\par\\pard" + cell);
}

void TRPMarkerItemInfo::SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString&,
                                TRPRTFItemContext& context) {
  TRPStyle* style = StyleOf(rpData);
  TRPListLevel* level = GetLevelInfo(style);
  if (!level) return;
  switch (level->ListType) {
    case rplstPicture:
      WriteRTFLevelPicture(stream, level, context.TwipsPerPixel, context.Options);
      return;
    case rplstImageList:
      WriteRTFImageListImage(stream, level->ImageList, level->ImageIndex, context.Options);
      return;
    case rplstImageListCounter:
      WriteRTFImageListImage(stream, level->ImageList, level->ImageIndex + Counter - 1, context.Options);
      return;
    default:
      break;
  }
  WriteStreamString(stream, "{\\listtext\\pard\\plain");
  context.WriteFontProps(stream, *level->Font());
  WriteStreamString(stream, " ");
  if (level->ListType == rplstUnicodeBullet)
    WriteRtfUnicodeText(stream, WideToRawUnicode(level->FormatStringW), style->DefCodePage,
                        context.Options.Contains(rprtfDuplicateUnicode), false);
  else
    WriteStreamString(
        stream, MakeRtfText(DisplayString, style->DefCodePage, /*isRtfCode=*/false, /*useNamedChars=*/false));
  // A marker that restarts its numbering has a list override of its own, in the order of the markers
  // (the writer made one for each such marker).
  Longint n = ListEntry(context.ListBase, ListNo);
  if (HasOwnRTFOverride(style) && context.ListCounter && ListNo < context.ListCounter->Count()) {
    n = ListEntry(context.ListCounter, ListNo) + 1;
    context.ListCounter->SetItem(static_cast<int>(ListNo), n);
  }
  WriteStreamString(stream, "\\tab}\\ls" + std::to_string(n) + "\\ilvl" + std::to_string(Level) + " ");
}

}  // namespace tk
