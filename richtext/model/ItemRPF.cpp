// The RPF records that image-list items, hotspots, horizontal lines, tabs and list markers write of
// themselves (the document's writer frames them; its reader reads them back).
#include "richtext/model/BulletItemInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/TabItemInfo.h"

namespace tk {

// Writes each item as one header followed by the lines that header announces, and reads a bullet's
// lines back by number. The fourth argument of WriteRPFItemHeader is that line count, so it has to
// match what the method writes next: a name where the item has one, then any extra properties.
// Breaks and tabs consist of the header alone, and list markers have properties but no name line.
void TRPBulletItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int, Longint paraNo,
                                const AnsiString& name, const TRPMultiDrawItemPart*, bool forceSameAsPrev) {
  WriteRPFItemHeader(stream, this, rpData, GetExtraPropertyCount() + 1, paraNo, forceSameAsPrev,
                     MakeRPFItemOptions(ItemOptions, forceSameAsPrev), rpfReadModeText, GetRPFExtraHeader());
  WriteStreamLine(stream, name);
  SaveExtraProperties(stream);
}

bool TRPBulletItemInfo::ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode,
                                    int lineNo, int lineCount, AnsiString& name, TRPFLineMode& lineMode,
                                    TRPFReaderState& readerState) {
  if (lineNo != 0)
    return TRPRectItemInfo::ReadRPFLine(line, rpData, readMode, lineNo, lineCount, name, lineMode,
                                        readerState);
  name = AnsiString(line);
  return true;
}

// A hotspot's properties do not travel: its record is the header and the name.
void TRPHotspotItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int, Longint paraNo,
                                 const AnsiString& name, const TRPMultiDrawItemPart*, bool forceSameAsPrev) {
  // The count is the constant 1, for the name. Any further line written here would have to raise
  // it.
  WriteRPFItemHeader(stream, this, rpData, 1, paraNo, forceSameAsPrev,
                     MakeRPFItemOptions(ItemOptions, forceSameAsPrev), rpfReadModeText, GetRPFExtraHeader());
  WriteStreamLine(stream, name);
}

void TRPBreakItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int, Longint paraNo, const AnsiString&,
                               const TRPMultiDrawItemPart*, bool) {
  // The count 0 means that nothing follows the header. The caller's forceSameAsPrev is ignored:
  // the header gets false and the item's options unchanged.
  WriteRPFItemHeader(stream, this, rpData, 0, paraNo, false, ItemOptions, rpfReadModeText,
                     GetRPFExtraHeader());
}

void TRPTabItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int, Longint paraNo, const AnsiString&,
                             const TRPMultiDrawItemPart*, bool) {
  WriteRPFItemHeader(stream, this, rpData, 0, paraNo, false, ItemOptions, rpfReadModeText,
                     GetRPFExtraHeader());
}

void TRPMarkerItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int, Longint paraNo,
                                const AnsiString&, const TRPMultiDrawItemPart*, bool forceSameAsPrev) {
  // No +1 here, unlike the bullet: the name parameter is not written, so the property lines are
  // the whole body.
  WriteRPFItemHeader(stream, this, rpData, GetExtraPropertyCount(), paraNo, forceSameAsPrev, ItemOptions,
                     rpfReadModeText, GetRPFExtraHeader());
  SaveExtraProperties(stream);
}

}  // namespace tk
