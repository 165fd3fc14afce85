// The document's side of RTF import: the import settings kept by the root document.
#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/model/CustomRPData.h"

namespace tk {

namespace {

// The document that keeps the settings: the root of the chain of roots (a root without a control is its
// own).
TCustomRPData* SettingsOwner(TCustomRPData* data) {
  for (TCustomRPData* root = data->GetRootData(); root != data; root = data->GetRootData()) data = root;
  return data;
}

}  // namespace

TRPRTFReaderProperties* GetRTFReadProperties(TCustomRPData* data) {
  TOwned<TObject>& slot = SettingsOwner(data)->RTFReadPropertiesSlot();
  if (!slot) slot.reset(Create<TRPRTFReaderProperties>());
  return static_cast<TRPRTFReaderProperties*>(slot.get());
}

bool HasRTFReadProperties(TCustomRPData* data) {
  return SettingsOwner(data)->RTFReadPropertiesSlot() != nullptr;
}

}  // namespace tk
