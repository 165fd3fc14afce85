// The published properties of list styles, levels and marker fonts, and the extras their streams carry:
// the image list's tag while a document is being loaded, hex forms of the marker patterns, the list id.
#include "richtext/model/CustomRPData.h"
#include "richtext/model/ListStyle.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/StyleLimits.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"

namespace tk {

namespace {
// Describes to the streaming system how marker fonts, levels and list styles are saved and loaded.
// The property tables give each published value its accessors and often a default or a stored
// test, while DefineProperties adds extras as pairs of read and write methods with a condition for
// writing. Defaults must equal the initial values in the classes, because a value left out of the
// stream stays as the new object has it. A level's image list takes one of two routes: the
// published property, or, when LoadingRPData gives a document, an integer tag that the document
// resolves.
constexpr TRPListLevelOptions kDefaultLevelOptions{rploContinuous, rploLevelReset};
}  // namespace

// Size itself is not published: it travels as Height, and SetHeight turns it back into points.
// Style passes through StyleSet and SetStyleSet, which convert between the two set types.
TK_PROPERTIES(TRPMarkerFont,
              TK_PROPERTY(Charset, Charset, Charset, TK_DEFAULT(1), TK_TYPE(&FontCharsetTypeInfo)),
              TK_PROPERTY(Color, Color, Color, TK_DEFAULT(clWindowText), TK_TYPE(&ColorTypeInfo)),
              TK_PROPERTY(Name, Name, Name, TK_STORED(IsNameStored)),
              TK_PROPERTY(Style, StyleSet, SetStyleSet, TK_DEFAULT(TSet<TFontStyle>{})),
              TK_PROPERTY(Height, Height, SetHeight, TK_STORED(IsHeightStored)))

TK_PROPERTIES(TRPListLevel, TK_PROPERTY(ListType, ListType, ListType, TK_DEFAULT(rplstBullet)),
              TK_PROPERTY(Picture, GetPictureObject, SetPictureObject, TK_STORED(HasPicture)),
              TK_PROPERTY(ImageList, GetImageListComponent, SetImageListComponent,
                          TK_STORED(IsImageListStored)),
              TK_PROPERTY(ImageIndex, ImageIndex, ImageIndex, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(LeftIndent, rpIndentRange, TK_DEFAULT(0)),
              RP_CLAMPED_PROPERTY(FirstIndent, rpIndentRange, TK_DEFAULT(10)),
              RP_CLAMPED_PROPERTY(MarkerIndent, rpIndentRange, TK_DEFAULT(0)),
              TK_PROPERTY(MarkerAlignment, MarkerAlignment, MarkerAlignment, TK_DEFAULT(rpmaLeft)),
              TK_PROPERTY(Font, GetFontObject, SetFontObject, TK_STORED(HasFont)),
              TK_PROPERTY(Options, Options, Options, TK_DEFAULT(kDefaultLevelOptions)),
              RP_CLAMPED_PROPERTY(StartFrom, rpStartFromRange, TK_DEFAULT(1)))

TK_PROPERTIES(TRPListInfo, TK_PROPERTY(Levels, GetLevels, SetLevels),
              TK_PROPERTY(OneLevelPreview, OneLevelPreview, OneLevelPreview, TK_DEFAULT(false)))

void TRPListLevel::DefineProperties(TFiler* filer) {
  TCollectionItem::DefineProperties(filer);
  // The condition is the counterpart of IsImageListStored, which drops the ImageList property
  // while there is a document, so the reference is written in one form and not in both.
  filer->DefineProperty("ILTag", TReaderProc(this, &TRPListLevel::ReadImageListTag),
                        TWriterProc(this, &TRPListLevel::WriteImageListTag), ImageList && LoadingRPData());
  filer->DefineProperty("FormatStringWCode", TReaderProc(this, &TRPListLevel::ReadFormatStringW),
                        TWriterProc(this, &TRPListLevel::WriteFormatStringW), !FormatStringW.empty());
  // The test repeats the initial pattern of a new level. An empty pattern differs from it and is
  // therefore written, or it would load as a middle dot.
  filer->DefineProperty("FormatStringCode", TReaderProc(this, &TRPListLevel::ReadFormatString),
                        TWriterProc(this, &TRPListLevel::WriteFormatString), FormatString != "\xB7");
}

void TRPListLevel::ReadImageListTag(TReader* reader) {
  // The integer is read before the document is looked up, so the reader moves past the value even
  // when nothing can resolve the tag and the image list becomes nil.
  const Longint tag = reader->ReadInteger();
  TCustomRPData* rpData = LoadingRPData();
  ImageList = rpData ? rpData->DoRPFImageListNeeded(tag) : nullptr;
}

void TRPListLevel::WriteImageListTag(TWriter* writer) { writer->WriteInteger(ImageListTag()); }

void TRPListLevel::ReadFormatStringW(TReader* reader) {
  FormatStringW = HexToWideString(reader->ReadString());
}
void TRPListLevel::WriteFormatStringW(TWriter* writer) {
  writer->WriteString(WideStringToHex(FormatStringW));
}
void TRPListLevel::ReadFormatString(TReader* reader) { FormatString = HexToString(reader->ReadString()); }
void TRPListLevel::WriteFormatString(TWriter* writer) { writer->WriteString(StringToHex(FormatString)); }

void TRPListInfo::DefineProperties(TFiler* filer) {
  TCustomRPInfo::DefineProperties(filer);
  filer->DefineProperty("LstID", TReaderProc(this, &TRPListInfo::ReadListID),
                        TWriterProc(this, &TRPListInfo::WriteListID), !OmitListIdInStreams);
}

void TRPListInfo::ReadListID(TReader* reader) { FListID = reader->ReadInteger(); }
// GetListID draws an identifier if the list has none yet, so writing a style may change it.
void TRPListInfo::WriteListID(TWriter* writer) { writer->WriteInteger(GetListID()); }

}  // namespace tk
