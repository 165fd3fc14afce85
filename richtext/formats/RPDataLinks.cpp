// The document's side of RTF import and of links in files: the import settings kept by the root
// document, and the default reading and writing of hyperlink targets (string tags hold them).
#include "richtext/formats/RTFImport.h"
#include "richtext/model/CustomRPData.h"

namespace tk {

TRPRTFReaderProperties* TCustomRPData::GetRTFReadProperties() {
  if (TCustomRPData* root = ForwardRoot()) return root->GetRTFReadProperties();
  if (!FRTFReadProperties) FRTFReadProperties.reset(Create<TRPRTFReaderProperties>());
  return static_cast<TRPRTFReaderProperties*>(FRTFReadProperties.get());
}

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
  if (TCustomRPData* root = ForwardRoot())
    return root->DoWriteHyperlink(id, rpData, itemNo, format, target, extras);
  const TRPTag& tag = rpData->GetItem(itemNo)->Tag;
  if (IsStringTag(tag)) target = AnsiString(TagText(tag));
}

}  // namespace tk
