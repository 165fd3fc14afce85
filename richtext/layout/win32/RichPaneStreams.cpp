// The viewer's saving to streams (plain text, RPF, RTF) for drag and drop and the application, its RPF
// reading settings, and its progress and extra-RTF events.
#include <memory>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/formats/RTFFontTable.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"

namespace tk {

bool TCustomRichPane::SaveTextToStream(const WideString& path, TStream* stream, Longint lineWidth,
                                       bool selectionOnly, bool textOnly) {
  // Differs from SaveTextToStreamW only in the unicode argument; neither asks for a signature, so
  // a reader has to know which form it was given.
  return RPData()->SaveTextToStream(path, stream, lineWidth, selectionOnly, textOnly, /*unicode=*/false,
                                    /*writeSignature=*/false);
}

bool TCustomRichPane::SaveTextToStreamW(const WideString& path, TStream* stream, Longint lineWidth,
                                        bool selectionOnly, bool textOnly) {
  return RPData()->SaveTextToStream(path, stream, lineWidth, selectionOnly, textOnly, /*unicode=*/true,
                                    /*writeSignature=*/false);
}

bool TCustomRichPane::SaveRPFToStream(TStream* stream, bool selectionOnly) {
  // A snapshot of the margins, text width limits and direction, the values that ApplyLayoutInfo
  // sets on loading. This method owns it until it returns, and WriteRPF gets only a plain pointer.
  TOwned<TRPLayoutInfo> layout = CreateLayoutInfo();
  return WriteRPF(RPData(), stream, selectionOnly, layout.get(), FBackground.get(), Color());
}

bool TCustomRichPane::SaveRTFToStream(TStream* stream, bool selectionOnly) {
  // Only the colour is passed from the view's look; unlike SaveRPFToStream, no layout record or
  // background goes along.
  return tk::WriteRTF(RPData(), stream, WideString(), GetTwipsPerPixel(), nullptr, nullptr, nullptr, nullptr,
                      nullptr, 0, Color(), selectionOnly);
}

// The tk:: prefix is needed: inside the class the plain name would find this method, which takes
// no arguments, instead of the free function.
bool TCustomRichPane::HasRTFReadProperties() { return tk::HasRTFReadProperties(RPData()); }

// Both read modes are kept by the document; the control only forwards them and holds no copy.
TRPFReaderStyleMode TCustomRichPane::RPFTextStylesReadMode() { return RPData()->GetRPFTextStylesReadMode(); }
void TCustomRichPane::SetRPFTextStylesReadMode(TRPFReaderStyleMode value) {
  RPData()->SetRPFTextStylesReadMode(value);
}
TRPFReaderStyleMode TCustomRichPane::RPFParaStylesReadMode() { return RPData()->GetRPFParaStylesReadMode(); }
void TCustomRichPane::SetRPFParaStylesReadMode(TRPFReaderStyleMode value) {
  RPData()->SetRPFParaStylesReadMode(value);
}

// The arguments are passed by value and nothing is returned, so this call gives the running
// operation no answer from the handler.
void TCustomRichPane::DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percentDone) {
  if (OnProgress) OnProgress(this, operation, stage, percentDone);
}

// The result is whatever the handler puts in code, which starts empty; without a handler no extra
// RTF comes back.
AnsiString TCustomRichPane::DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int index1, int index2,
                                           bool inStyleSheet) {
  AnsiString code;
  if (OnSaveRTFExtra) OnSaveRTFExtra(this, area, obj, index1, index2, inStyleSheet, code);
  return code;
}

}  // namespace tk
