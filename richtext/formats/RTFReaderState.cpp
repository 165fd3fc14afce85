// The state of one RTF group: reset at the start of a parse, copied at group edges.
#include "richtext/formats/RTFReaderState.h"

#include "richtext/formats/RTFGraphics.h"

namespace tk {

TRPRTFReaderState::TRPRTFReaderState() = default;

TRPRTFReaderState::~TRPRTFReaderState() { ReleaseRTFGraphic(InvalidFieldPicture); }

TRPRTFRowProperties& TRPRTFReaderState::RowProps() {
  if (!FRowProps) FRowProps = std::make_unique<TRPRTFRowProperties>();
  return *FRowProps;
}

void TRPRTFReaderState::Reset() {
  DefLanguage = 0;
  CharProps.Reset(0, 0);
  ParaProps.Reset();
  SectProps.Reset();
  DocProps = TRPRTFDocProperties();
  FRowProps.reset();
  FieldInstruction.clear();
  PictureIncluded = false;
  ReleaseRTFGraphic(InvalidFieldPicture);
  InvalidFieldPicture = nullptr;
  BorderTarget = TRPRTFBorderTarget::Paragraph;
  Destination = TRPRTFDestination::Normal;
  InputMode = TRPRTFInputMode::Normal;
  DefFontNumber = 0;
  DefFontIndex = -1;
  HFType = rtf_hf_MainText;
}

void TRPRTFReaderState::Assign(const TRPRTFReaderState& source) {
  if (this == &source) return;
  ParaProps.Assign(source.ParaProps);
  CharProps.Assign(source.CharProps);
  SectProps.Assign(source.SectProps);
  DocProps = source.DocProps;
  if (source.FRowProps)
    RowProps().Assign(*source.FRowProps);
  else
    FRowProps.reset();
  DefLanguage = source.DefLanguage;
  Destination = source.Destination;
  InputMode = source.InputMode;
  BorderTarget = source.BorderTarget;
  HFType = source.HFType;
}

}  // namespace tk
