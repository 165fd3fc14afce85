// The document's side of RTF import: the import settings kept by the root document.
#include "richtext/formats/RTFImport.h"
#include "richtext/model/CustomRPData.h"

namespace tk {

TRPRTFReaderProperties* TCustomRPData::GetRTFReadProperties() {
  if (TCustomRPData* root = ForwardRoot()) return root->GetRTFReadProperties();
  if (!FRTFReadProperties) FRTFReadProperties.reset(Create<TRPRTFReaderProperties>());
  return static_cast<TRPRTFReaderProperties*>(FRTFReadProperties.get());
}

bool TCustomRPData::HasRTFReadProperties() {
  if (TCustomRPData* root = ForwardRoot()) return root->HasRTFReadProperties();
  return FRTFReadProperties != nullptr;
}

}  // namespace tk
