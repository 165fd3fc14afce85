// What the format readers and writers keep in, and ask of, a document: the RPF read modes and style maps
// of the root, and the hooks (progress, extra RTF code) that the absolute root's control answers.
#include "richtext/model/CustomRPData.h"

namespace tk {

void TCustomRPData::SetRPFTextStylesReadMode(TRPFReaderStyleMode value) {
  if (TCustomRPData* root = ForwardRoot())
    root->SetRPFTextStylesReadMode(value);
  else
    FRPFTextStylesReadMode = value;
}

void TCustomRPData::SetRPFParaStylesReadMode(TRPFReaderStyleMode value) {
  if (TCustomRPData* root = ForwardRoot())
    root->SetRPFParaStylesReadMode(value);
  else
    FRPFParaStylesReadMode = value;
}

TRPFStyleMaps* TCustomRPData::GetRPFStyleMaps() {
  if (TCustomRPData* root = ForwardRoot()) return root->GetRPFStyleMaps();
  if (!FRPFStyleMaps) FRPFStyleMaps = std::make_unique<TRPFStyleMaps>();
  return FRPFStyleMaps.get();
}

void TCustomRPData::FreeRPFStyleMaps() {
  // A document read inside its root's read (a table cell) leaves the maps to the root, whose read goes on.
  if (!ForwardRoot()) FRPFStyleMaps.reset();
}

bool TCustomRPData::HasProgressHandler() {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root && root->HasProgressHandler();
}

void TCustomRPData::DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percentDone) {
  if (TCustomRPData* root = ForwardAbsoluteRoot()) root->DoProgress(operation, stage, percentDone);
}

AnsiString TCustomRPData::DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int index1, int index2,
                                         bool inStyleSheet) {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->DoSaveRTFExtra(area, obj, index1, index2, inStyleSheet) : AnsiString();
}

}  // namespace tk
