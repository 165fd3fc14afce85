// The default reading and writing of hyperlink targets in files: string tags hold them.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/SharedRoutines.h"

namespace tk {

void TCustomRPData::DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TRPLoadFormat format,
                                    Longint& styleNo, TRPTag& tag, AnsiString& itemText) {
  if (TCustomRPData* root = ForwardRoot())
    return root->DoReadHyperlink(target, extras, format, styleNo, tag, itemText);
  // A picture inside a link is a link itself. Without string tags there is nowhere to keep the target:
  // the item stays a link in kind only.
  if (styleNo == rpsnPicture) styleNo = rpsnHotPicture;
  if (TagsArePChars() && !target.empty()) tag = StringTag(target);
}

void TCustomRPData::DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                                     AnsiString& target, AnsiString& extras) {
  if (TCustomRPData* root = ForwardAbsoluteRoot())
    return root->DoWriteHyperlink(id, rpData, itemNo, format, target, extras);
  WriteHyperlinkDefault(id, rpData, itemNo, format, target, extras);
}

void TCustomRPData::WriteHyperlinkDefault(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                                          AnsiString& target, AnsiString& extras) {
  // The application's URL for the link; without one, the target an imported link left in a string tag.
  target = DoURLNeeded(id);
  const TCustomRPItemInfo* item = rpData->GetItem(itemNo);
  if (target.empty() && IsStringTag(item->Tag)) target = AnsiString(TagText(item->Tag));
  extras = MakeHintAttribute(format == TRPSaveFormat::rpsfRTF ? 2 : 1, item->Hint);
}

}  // namespace tk
