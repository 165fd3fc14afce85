// The state of one RTF group: reset at the start of a parse, copied at group edges.
#include "richtext/formats/RTFReaderState.h"

#include "richtext/formats/RTFGraphics.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"

namespace tk {

void TRPRTFFieldText::AddByte(Byte c, Cardinal codePage) {
  if (!FBytes.empty() && codePage != FBytesCodePage) DecodeBytes();
  FBytesCodePage = codePage;
  FBytes.push_back(static_cast<char>(c));
}

void TRPRTFFieldText::AddChar(WideChar c) {
  DecodeBytes();
  FChars.push_back(c);
}

UTF8String TRPRTFFieldText::Finish() {
  DecodeBytes();
  return platform::UTF8Encode(FChars);
}

void TRPRTFFieldText::Clear() {
  FChars.clear();
  FBytes.clear();
}

void TRPRTFFieldText::DecodeBytes() {
  // Decoded a run at a time: a double-byte character's two bytes come one by one.
  if (FBytes.empty()) return;
  FChars += RawUnicodeToWide(AnsiToRawUnicode(FBytes, FBytesCodePage));
  FBytes.clear();
}

TRPRTFReaderState::TRPRTFReaderState() = default;

TRPRTFReaderState::~TRPRTFReaderState() { ReleaseRTFGraphic(InvalidFieldPicture); }

TRPRTFRowProperties& TRPRTFReaderState::RowProps() {
  if (!FRowProps) {
    FRowProps = std::make_shared<TRPRTFRowProperties>();
  } else if (FRowProps.use_count() > 1) {
    // Copy on write; the copy takes the flags a plain row copy leaves alone.
    auto copy = std::make_shared<TRPRTFRowProperties>(*FRowProps);
    copy->WidthInPercent = FRowProps->WidthInPercent;
    copy->HeadingRow = FRowProps->HeadingRow;
    FRowProps = std::move(copy);
  }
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
  FieldText.Clear();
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
  // Shared, flags and all: a saved state's row flags are never read, Restore keeps the current ones.
  FRowProps = source.FRowProps;
  DefLanguage = source.DefLanguage;
  Destination = source.Destination;
  InputMode = source.InputMode;
  BorderTarget = source.BorderTarget;
  HFType = source.HFType;
}

void TRPRTFReaderState::Restore(TRPRTFReaderState& saved) {
  // The paragraph properties are all taken: swapped, so that the saved state keeps buffers for its next
  // use instead of copies being made.
  std::swap(ParaProps, saved.ParaProps);
  CharProps.Assign(saved.CharProps);
  SectProps.Assign(saved.SectProps);
  DocProps = saved.DocProps;
  // The row's percent and heading flags run on through group ends.
  const bool percent = FRowProps && FRowProps->WidthInPercent, heading = FRowProps && FRowProps->HeadingRow;
  FRowProps = std::move(saved.FRowProps);
  if (FRowProps && (FRowProps->WidthInPercent != percent || FRowProps->HeadingRow != heading)) {
    FRowProps = std::make_shared<TRPRTFRowProperties>(*FRowProps);
    FRowProps->WidthInPercent = percent;
    FRowProps->HeadingRow = heading;
  }
  DefLanguage = saved.DefLanguage;
  Destination = saved.Destination;
  InputMode = saved.InputMode;
  BorderTarget = saved.BorderTarget;
  HFType = saved.HFType;
}

}  // namespace tk
