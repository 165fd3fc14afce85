// Reading RPF into a document: the data is taken line by line (text lines, binary blocks, UTF-16 lines) by a
// state machine that parses each record header, reads the record's data lines and then inserts the items
// it made. Every length, count and number comes from the data and is checked before it is used; anything
// the reader cannot take ends the read with false, keeping the items read so far.
#include <algorithm>
#include <optional>
#include <vector>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RPFBackground.h"
#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/ItemRegistry.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/MarkerList.h"
#include "richtext/model/RPFGraphics.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/RPLists.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/TableCaps.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

// Highest style number a background record may name. StartRecord turns a number outside 0 to this
// one into bsNoBitmap before the cast, so no value without an enumerator reaches the background.
constexpr Longint kMaxBackgroundStyle = bsBottomRight;

// What the record being read is.
enum class TRecordKind { Version, Checkpoint, Background, Section, Text, Item, Unknown };

// The meaning of the two numbers depends on the record: RaiseEvent and Persistent for a
// checkpoint, style and color for a background, and the section kind in Extra1 for a section.
struct TRecordHeader : TRPFHeader {
  // Tails of the special records.
  Longint Extra1 = 0, Extra2 = 0;
};

// One object serves one read. Read takes a line at a time: in the Header state the line goes to
// ParseHeader and StartRecord, otherwise to DataLine, and FinishRecord brings the state back to
// Header. Text records insert an item per line through AddTextLine, other item records insert
// theirs at the end; both go through InsertItem, which alone settles paragraphs, encoding and
// checkpoints.
class TRPFReader : public TObject {
 public:
  TRPFReader(TCustomRPData* data, bool loading, bool property, int index, TColor* color,
             TRPBackground* background, TRPLayoutInfo* layout)
      : FData(data),
        FLoading(loading),
        FProperty(property),
        FStyle(data->GetRPStyle()),
        FOptions(data->GetRPFOptions()),
        FStringTags(data->TagsArePChars()),
        FColor(color),
        FBackground(background),
        FLayout(layout),
        FAppending(index >= data->GetItemCount()),
        FTextMap(data->GetRPFStyleMaps()->Text),
        FParaMap(data->GetRPFStyleMaps()->Para),
        FListMap(data->GetRPFStyleMaps()->List) {
    Index = index;
  }

  // The reader keeps only a view of the bytes, so the caller's buffer must outlive the call.
  bool Read(std::string_view bytes);

  int Index = 0;         // where the next item goes
  bool Refused = false;  // the document refused the first item of an insertion

 private:
  bool NextLine(std::string_view& line);
  bool ParseHeader(std::string_view line);
  bool StartRecord();
  bool DataLine(std::string_view line);
  bool FinishRecord();
  bool SectionLine(std::string_view line);
  bool BackgroundPictureLine(std::string_view line);
  bool PrevMarkersLine(std::string_view line);
  bool LoadCollection(std::string_view bytes);
  bool InsertItem(TOwned<TCustomRPItemInfo> item, AnsiString text);
  bool AddTextLine(std::string_view line);
  // The data of a line that is hex in text records and a binary block otherwise.
  bool LineBytes(std::string_view line, AnsiString& bytes) const;

  // The mapping methods change the number in place; false means that the number cannot be used and
  // the read has to end.
  bool MapTextStyle(Longint& styleNo);
  // A marker's list style, numbered as the stream's list section numbers them.
  void MapListNo(Longint& listNo);
  bool MapParaStyle(Longint& paraNo);
  void Warn(Byte bit) { FData->SetRPFWarnings(FData->GetRPFWarnings() | bit); }
  void PropertyError(TReader*, const AnsiString&, bool& handled) {
    Warn(rpfwInvalidProperty);
    handled = true;
  }

  TCustomRPData* FData;
  bool FLoading;
  bool FProperty;  // a table cell's document read from its stored property
  TRPStyle* FStyle;
  TRPFOptions FOptions;
  bool FStringTags;
  TColor* FColor;
  TRPBackground* FBackground;
  TRPLayoutInfo* FLayout;
  // Fixed before anything is inserted, because the item count grows during the read. Only an
  // appending read may leave its last checkpoint to the document.
  bool FAppending;

  std::string_view FBytes;
  size_t FPos = 0;
  // BinaryNext and UnicodeNext are requests made while a line is handled; Read turns them into
  // Binary or Unicode before the next call of NextLine, which knows only the latter two besides
  // text.
  TRPFLineMode FLineMode = TRPFLineMode::Text;
  bool FLastEndedWithCRLF = false;
  TRPFReaderState FState = TRPFReaderState::Header;
  // Both stay 0 until a version record sets them, and they decide which fields ParseRPFHeader
  // expects in the headers that follow.
  Longint FMajor = 0, FMinor = 0;

  TRecordHeader FHeader;
  TRecordKind FKind = TRecordKind::Unknown;
  // Data lines of the record taken so far. DataLine counts a line before handling it, so
  // SectionLine subtracts 1 to get the zero-based number.
  int FLineNo = 0;
  TOwned<TCustomRPItemInfo> FItem;  // the record's item, or the template of a text record
  AnsiString FItemName;
  // A checkpoint precedes the item it belongs to, so it waits here until InsertItem really puts an
  // item into the document.
  TOwned<TRPCPInfo> FPendingCP;
  // While false, an insertion offers its items to InsertLoadedRPFItem, where the document may
  // refuse or merge them; afterwards they go in as they are.
  bool FFirstInserted = false;
  TCustomRPItemInfo* FLastInserted = nullptr;

  // The root document's maps (shared with the documents read inside this read).
  std::optional<std::vector<Longint>>& FTextMap;
  // In each map the index is the stream's style number and the value is the document's. No map at
  // all means that the numbers are used unchanged, which differs from an empty map, where no
  // number is known.
  std::optional<std::vector<Longint>>& FParaMap;
  std::optional<std::vector<Longint>>& FListMap;
};

// ---------------------------------------------------------------------------------------------- lines

bool TRPFReader::NextLine(std::string_view& line) {
  const size_t size = FBytes.size();
  switch (FLineMode) {
    // A block is a 32-bit little-endian length and that many bytes: 03 00 00 00 41 42 43 gives the
    // line "ABC" and moves FPos by 7. No line end is taken after it, so a CR LF there would be
    // read as an empty line.
    case TRPFLineMode::Binary: {
      if (size - FPos < 4) return false;
      const Cardinal length = LoadU32LE(reinterpret_cast<const Byte*>(FBytes.data() + FPos));
      FPos += 4;
      // Comparing with the bytes left, instead of adding the length to FPos, cannot overflow.
      if (length > size - FPos) return false;
      line = FBytes.substr(FPos, length);
      FPos += length;
      FLineMode = TRPFLineMode::Text;
      FLastEndedWithCRLF = false;
      return true;
    }
    // A line runs to U+2029, a zero unit or the end of the data. From 41 00 29 20 42 00 the first
    // call takes 41 00 and stops at position 4, the second takes 42 00. The mode holds for all
    // lines of the record until FinishRecord resets it.
    case TRPFLineMode::Unicode: {
      size_t i = FPos;
      while (i + 1 < size) {
        const Word unit = LoadU16LE(reinterpret_cast<const Byte*>(FBytes.data() + i));
        if (unit == 0x2029 || unit == 0) break;
        i += 2;
      }
      line = FBytes.substr(FPos, (i - FPos) & ~size_t{1});
      FPos = std::min(i + 2, size);  // past the terminator (or a stray odd byte at the end)
      FLastEndedWithCRLF = false;
      return true;
    }
    default: {
      // The length 3 is given because a plain literal would end at its NUL. When nothing is found,
      // npos is cut to the size and the last line needs no terminator.
      const size_t end = std::min(FBytes.find_first_of(std::string_view("\r\n\0", 3), FPos), size);
      line = FBytes.substr(FPos, end - FPos);
      FPos = end;
      if (FPos < size && FBytes[FPos] == '\0') {
        ++FPos;  // a NUL ends the line and is consumed, so the reader always moves on
        FLastEndedWithCRLF = false;
        return true;
      }
      // CR LF, a lone CR and a lone LF each end one line, but only the full pair is remembered,
      // since Read demands it before a binary block or UTF-16 lines.
      const bool cr = FPos < size && FBytes[FPos] == '\r';
      if (cr) ++FPos;
      const bool lf = FPos < size && FBytes[FPos] == '\n';
      if (lf) ++FPos;
      FLastEndedWithCRLF = cr && lf;
      return true;
    }
  }
}

// Hex must have an even length and decode completely: "4142" gives two bytes, "414" is refused,
// and so is a line whose decoded size is not half its own.
bool TRPFReader::LineBytes(std::string_view line, AnsiString& bytes) const {
  if (FHeader.ReadMode == rpfReadModeBinary) {
    bytes = AnsiString(line);
    return true;
  }
  if (line.size() % 2 != 0) return false;
  bytes = HexToString(line);
  return bytes.size() * 2 == line.size();
}

// ---------------------------------------------------------------------------------------------- headers

bool TRPFReader::ParseHeader(std::string_view line) {
  // Starting from defaults keeps the fields of the previous record out of this one, as a header
  // may leave some unset.
  FHeader = TRecordHeader();
  if (!ParseRPFHeader(FData, line, FMajor, FMinor, FHeader)) return false;
  if (FHeader.StyleNo == rpfVersionRecord) {
    FKind = TRecordKind::Version;
    FMajor = FHeader.Major;
    FMinor = FHeader.Minor;
    return true;
  }
  std::string_view cursor = FHeader.Tail;
  // A missing number is fine and leaves the 0 already there; text that is no number makes the
  // header invalid.
  const auto optionalInt = [&](Longint& v) { return cursor.empty() || ScanRPFInteger(cursor, v); };
  switch (FHeader.StyleNo) {
    case rpfCheckpointRecord:
      FKind = TRecordKind::Checkpoint;
      return optionalInt(FHeader.Extra1) && optionalInt(FHeader.Extra2);
    case rpfBackgroundRecord:
      FKind = TRecordKind::Background;
      return ScanRPFInteger(cursor, FHeader.Extra1) && ScanRPFInteger(cursor, FHeader.Extra2);
    case rpfSectionRecord:
      FKind = TRecordKind::Section;
      return ScanRPFInteger(cursor, FHeader.Extra1);
    default:
      break;
  }
  FKind = FHeader.StyleNo >= 0 ? TRecordKind::Text : TRecordKind::Item;
  FItem.reset(CreateItemByStyleNo(FHeader.StyleNo, FData));
  // A style number without an item class does not end the read: the record becomes Unknown and its
  // lines are passed over by count.
  if (!FItem) {
    FKind = TRecordKind::Unknown;
    return true;
  }
  FItem->BeforeLoading(TRPLoadFormat::rplfRPF);
  // The same version condition as in ParseRPFHeader. In an older stream the header had no option
  // byte, and assigning the field would overwrite the item's own options with nothing read.
  if (FMajor > 0 && FMinor > 1) FItem->ItemOptions = FHeader.Options;
  FItem->Tag = CopyTag(FHeader.Tag, FStringTags);
  // A style given by name was already looked up in the document's sheet; sending it through the
  // stream's map as well would turn it into some other style.
  if (FKind == TRecordKind::Text && !FHeader.StyleByName && !MapTextStyle(FItem->StyleNo)) return false;
  Longint paraNo = FHeader.ParaNo;
  // The paragraph number -1 means that the item continues the line before it. It is no style, so
  // it passes unmapped and InsertItem settles it.
  if (paraNo != -1 && !FHeader.ParaByName && !MapParaStyle(paraNo)) return false;
  FItem->ParaNo = paraNo;
  if (!FItem->ReadRPFExtraHeader(cursor, FData)) return false;
  if (auto* marker = dynamic_cast<TRPMarkerItemInfo*>(FItem.get())) MapListNo(marker->ListNo);
  return true;
}

// The number first goes through the map, if there is one, and is then checked against the
// document's styles. With the map 0, 1, 5, number 2 becomes 5; if the document has only four text
// styles, that is unknown too. An unknown number raises the warning and becomes 0 when the options
// allow it, otherwise the read ends.
bool TRPFReader::MapTextStyle(Longint& styleNo) {
  if (styleNo == rpsnDefaultStyle) return true;
  const auto unknown = [&] {
    Warn(rpfwConvUnknownStyles);
    if (!FOptions.Contains(rpfoConvUnknownStylesToZero)) return false;
    styleNo = 0;
    return true;
  };
  if (FTextMap) {
    if (styleNo < 0 || static_cast<size_t>(styleNo) >= FTextMap->size()) {
      if (!unknown()) return false;
    } else {
      styleNo = (*FTextMap)[static_cast<size_t>(styleNo)];
    }
  }
  if (FStyle && (styleNo < 0 || styleNo >= FStyle->TextStyles()->Count())) return unknown();
  return true;
}

// Unlike the other two mappings this one cannot fail. With a map of two entries, list 5 becomes 0
// when the document has list styles and -1, no list, when it has none.
void TRPFReader::MapListNo(Longint& listNo) {
  if (!FListMap || listNo < 0) return;  // a negative number is no list
  if (static_cast<size_t>(listNo) < FListMap->size()) {
    listNo = (*FListMap)[static_cast<size_t>(listNo)];
    return;
  }
  Warn(rpfwConvUnknownStyles);
  listNo = FStyle && FStyle->ListStyles()->Count() > 0 ? 0 : -1;
}

// A number beyond the stream's own map ends the read whatever the options say; only a mapped or
// unmapped number the document lacks can be replaced by 0.
bool TRPFReader::MapParaStyle(Longint& paraNo) {
  if (FParaMap) {
    if (paraNo < 0 || static_cast<size_t>(paraNo) >= FParaMap->size()) {
      Warn(rpfwConvUnknownStyles);
      return false;
    }
    paraNo = (*FParaMap)[static_cast<size_t>(paraNo)];
  }
  if (FStyle && (paraNo < 0 || paraNo >= FStyle->ParaStyles()->Count())) {
    Warn(rpfwConvUnknownStyles);
    if (!FOptions.Contains(rpfoConvUnknownStylesToZero)) return false;
    paraNo = 0;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------- records

bool TRPFReader::StartRecord() {
  FLineNo = 0;
  FItemName.clear();
  switch (FKind) {
    // A version record has no data lines, so the state stays at Header.
    case TRecordKind::Version:
      return true;
    case TRecordKind::Background:
      if (FOptions.Contains(rpfoLoadBack)) {
        if (FColor) *FColor = static_cast<TColor>(FHeader.Extra2);
        const Longint style = FHeader.Extra1;
        RPFResetBackground(FBackground, style >= 0 && style <= kMaxBackgroundStyle
                                            ? static_cast<TBackgroundStyle>(style)
                                            : bsNoBitmap);
      }
      break;
    default:
      break;
  }
  // No line will come to finish the record, so it is finished at once; this is how an item without
  // data lines gets inserted.
  if (FHeader.LineCount == 0) return FinishRecord();
  // An Unknown record has no FItem, so the kind must be tested before the item is asked. Whatever
  // is not read here is skipped line by line.
  const bool reads =
      FKind == TRecordKind::Checkpoint || FKind == TRecordKind::Background || FKind == TRecordKind::Section ||
      FKind == TRecordKind::Text ||
      (FKind == TRecordKind::Item && FItem->GetBoolProperty(TRPItemBoolProperty::ibpHasNameLine));
  FState = reads ? TRPFReaderState::Data : TRPFReaderState::Skip;
  // Only raw UTF-16 needs the other line mode; in hex mode the text is plain characters and ends
  // like any text line.
  if (FKind == TRecordKind::Text && FItem->IsUnicode() && FHeader.ReadMode != rpfReadModeHexUnicode)
    FLineMode = TRPFLineMode::UnicodeNext;
  else if (FState == TRPFReaderState::Skip && FHeader.LineCount == 1 && FHeader.ReadMode == rpfReadModeBinary)
    FLineMode = TRPFLineMode::BinaryNext;
  return true;
}

// Takes one data line and finishes the record with the last one, so exactly LineCount lines are
// consumed whether the record is read or skipped.
bool TRPFReader::DataLine(std::string_view line) {
  const int lineNo = FLineNo++;
  const bool last = FLineNo >= FHeader.LineCount;
  bool ok = true;
  if (FState == TRPFReaderState::Skip) {
    // The last line of a binary record is a block. With 3 lines, FLineNo is 2 after the second,
    // and the third is then taken by its length; read as text, it would be split at line end bytes
    // inside it and the count would go wrong. A record of one line has no line before the block,
    // so StartRecord makes the switch.
    if (FLineNo == FHeader.LineCount - 1 && FHeader.ReadMode == rpfReadModeBinary)
      FLineMode = TRPFLineMode::BinaryNext;
  } else {
    switch (FKind) {
      case TRecordKind::Text:
        ok = AddTextLine(line);
        break;
      case TRecordKind::Checkpoint:
        // Only the first line counts, and a checkpoint still waiting for its item is kept in favor
        // of a later one.
        if (!FPendingCP) {
          FPendingCP = Own(Create<TRPCPInfo>());
          FPendingCP->Name = AnsiString(line);
          FPendingCP->Tag = CopyTag(FHeader.Tag, FStringTags);
          FPendingCP->RaiseEvent = FHeader.Extra1 != 0;
          FPendingCP->Persistent = FHeader.Extra2 != 0;
        }
        break;
      case TRecordKind::Background:
        if (lineNo == 0) {
          FItemName = AnsiString(line);  // the picture's class
          if (FHeader.ReadMode == rpfReadModeBinary) FLineMode = TRPFLineMode::BinaryNext;
        } else if (lineNo == 1) {
          ok = BackgroundPictureLine(line);
        }
        break;
      case TRecordKind::Section:
        ok = SectionLine(line);
        break;
      default: {
        // The item works on a copy of the state. Its wish to skip the rest is honored, any other
        // change is dropped, because only FinishRecord may end a record.
        TRPFReaderState state = FState;
        ok = FItem->ReadRPFLine(line, FData, FHeader.ReadMode, lineNo, static_cast<int>(FHeader.LineCount),
                                FItemName, FLineMode, state);
        if (state == TRPFReaderState::Skip) FState = state;
        break;
      }
    }
  }
  if (!ok) return false;
  return last ? FinishRecord() : true;
}

bool TRPFReader::BackgroundPictureLine(std::string_view line) {
  AnsiString bytes;
  // The bytes are decoded even when the picture is not wanted, so damaged hex ends the read
  // whatever the load options are.
  if (!LineBytes(line, bytes)) return false;
  // Without a background to take it the picture is only checked and dropped.
  if (!FOptions.Contains(rpfoLoadBack) || !FBackground) return true;
  TRPOwnedGraphic graphic(CreateGraphicByClassName(FItemName));
  if (!graphic) {
    Warn(rpfwUnknownPicFmt);
    // A picture class that cannot be created always leaves a warning; the option decides whether
    // the read goes on without the picture.
    return FOptions.Contains(rpfoIgnoreUnknownPicFmt);
  }
  // Hex text that decodes to no picture is damaged data; a binary block the decoder refuses leaves the
  // background without its picture.
  if (!LoadGraphicFromString(bytes, graphic.get())) return FHeader.ReadMode == rpfReadModeBinary;
  RPFSetBackgroundGraphic(FBackground, graphic.release());
  return true;
}

bool TRPFReader::PrevMarkersLine(std::string_view line) {
  if (!FLoading || !FLayout || !FOptions.Contains(rpfoLoadLayout)) return true;
  TRPMarkerList* markers = FData->GetPrevMarkers();
  if (!markers) return true;
  // Markers of an earlier load are dropped first, so the record replaces them instead of adding to
  // them.
  markers->FreeLoadedMarkers();
  if (FHeader.ReadMode == rpfReadModeBinary)
    markers->LoadFromBinaryString(line, FData);
  else
    markers->LoadFromHexString(line, FData);
  // The markers name list styles as the stream numbered them.
  if (FListMap)
    for (int i = 0; i < markers->Count(); ++i) {
      // The numbers are translated as for the items, except that a list missing from the map
      // becomes -1 without a warning.
      TRPMarkerItemInfo* marker = markers->GetItem(i);
      const auto no = static_cast<size_t>(marker->ListNo);
      marker->ListNo = marker->ListNo >= 0 && no < FListMap->size() ? (*FListMap)[no] : -1;
    }
  return true;
}

// The kind selects the content: 1 text styles, 2 paragraph styles, 3 layout, 4 list styles, 5
// document properties, 6 previous markers. Unwanted or unknown kinds still consume their lines and
// count as read.
bool TRPFReader::SectionLine(std::string_view line) {
  const Longint kind = FHeader.Extra1;
  const int lineNo = FLineNo - 1;
  // Here every line is a property of its own, whereas the other kinds have an opening line, which
  // is not used, and their content in the second.
  if (kind == 5) {
    TStrings* props = FData->GetDocProperties();
    if (FLoading && props && FOptions.Contains(rpfoLoadDocProperties)) props->Add(UnescapeRPFLine(line));
    return true;
  }
  if (lineNo == 0) {
    if (FHeader.ReadMode == rpfReadModeBinary) FLineMode = TRPFLineMode::BinaryNext;
    return true;
  }
  if (lineNo != 1) return true;
  AnsiString bytes;
  switch (kind) {
    case 1:
    case 2:
    case 4:
      return LineBytes(line, bytes) && LoadCollection(bytes);
    case 3:
      if (!FLoading || !FLayout || !FOptions.Contains(rpfoLoadLayout)) return true;
      if (FHeader.ReadMode == rpfReadModeBinary)
        FLayout->LoadFromBinaryString(line);
      else
        FLayout->LoadFromHexString(line);
      if (FListMap && FLayout->FirstMarkerListNo >= 0) {
        const auto no = static_cast<size_t>(FLayout->FirstMarkerListNo);
        FLayout->FirstMarkerListNo = no < FListMap->size() ? (*FListMap)[no] : -1;
      }
      return true;
    case 6:
      return PrevMarkersLine(line);
    default:
      return true;
  }
}

// Reads a style section into a temporary collection and then either replaces the document's styles
// (loading) or merges them (insertion) and records how the numbers changed.
bool TRPFReader::LoadCollection(std::string_view bytes) {
  if (bytes.empty() || static_cast<Byte>(bytes[0]) != vaCollection) return false;
  if (!FStyle) return true;
  const Longint kind = FHeader.Extra1;
  // List styles have no mode of their own and follow the one for paragraph styles.
  const TRPFReaderStyleMode mode =
      kind == 1 ? FData->GetRPFTextStylesReadMode() : FData->GetRPFParaStylesReadMode();
  auto& map = kind == 1 ? FTextMap : kind == 2 ? FParaMap : FListMap;
  TCustomRPInfos* target = kind == 1   ? static_cast<TCustomRPInfos*>(FStyle->TextStyles())
                           : kind == 2 ? static_cast<TCustomRPInfos*>(FStyle->ParaStyles())
                                       : static_cast<TCustomRPInfos*>(FStyle->ListStyles());
  // The document's styles are touched only after the whole collection was read; an exception on
  // the way leaves them as they were.
  TOwned<TCustomRPInfos> temp;
  if (kind == 1) {
    temp = Own<TCustomRPInfos>(Create<TFontInfos>(FStyle, FStyle->GetTextStyleClass()));
  } else if (kind == 2) {
    temp = Own<TCustomRPInfos>(Create<TParaInfos>(FStyle, FStyle->GetParaStyleClass()));
  } else {
    auto* lists = Create<TRPListInfos>(FStyle, FStyle->GetListStyleClass());
    lists->LoadingRPData = FData;  // levels find their image lists through the document
    temp = Own<TCustomRPInfos>(lists);
  }
  TMemoryStream data;
  data.Write(bytes.data(), static_cast<Longint>(bytes.size()));
  data.SetPosition(0);
  {
    TReader reader(&data);
    // PropertyError marks the error as handled, so an unknown property costs a warning and not the
    // whole section.
    reader.OnError = {this, &TRPFReader::PropertyError};
    // Consumes the vaCollection byte checked at the top; ReadCollection expects to start behind
    // it.
    reader.ReadValue();
    reader.ReadCollection(temp.get());
  }
  // The first map of a kind stays in force for the read, since items may already be numbered by
  // it; a further section of that kind is parsed but not merged.
  if (mode == rpf_sIgnore || map) return true;
  // The styles now are the stream's own, with the same numbers, so no map is made.
  if (FLoading) {
    target->Assign(temp.get());
    return true;
  }
  TRPIntegerList mapping;
  TRPIntegerList textMapping;
  TRPIntegerList* textMap = nullptr;
  // The merge of paragraph styles gets the text style mapping, which exists only if the text style
  // section came earlier in the stream.
  if (kind == 2 && FTextMap) {
    for (Longint v : *FTextMap) textMapping.Add(v);
    textMap = &textMapping;
  }
  target->MergeWith(temp.get(), mode == rpf_sInsertMerge ? 0 : 1, &mapping, textMap);
  // If the merge gives 0 and 4, stream style 1 becomes document style 4 from here on.
  map.emplace();
  for (int i = 0; i < mapping.Count(); ++i) map->push_back(mapping.GetItem(i));
  return true;
}

// Each line becomes an item of its own, copied from the template in FItem, which has to stay alive
// until the record ends. A record of three lines inserts three items.
bool TRPFReader::AddTextLine(std::string_view line) {
  AnsiString text;
  if (FItem->IsUnicode() && FHeader.ReadMode == rpfReadModeHexUnicode) {
    if (!LineBytes(line, text)) return false;
  } else {
    text = AnsiString(line);
  }
  auto* item = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(FData));
  TOwned<TCustomRPItemInfo> owned(item);
  item->AssignItem(FItem.get());
  item->Tag = CopyTag(FItem->Tag, FStringTags);
  return InsertItem(std::move(owned), std::move(text));
}

bool TRPFReader::FinishRecord() {
  FState = TRPFReaderState::Header;
  // The next line is a record header and therefore plain text again.
  if (FLineMode == TRPFLineMode::Unicode || FLineMode == TRPFLineMode::UnicodeEnd ||
      FLineMode == TRPFLineMode::UnicodeNext)
    FLineMode = TRPFLineMode::Text;
  // The items went in line by line; only the template is left to free.
  if (FKind == TRecordKind::Text) {
    FItem.reset();
    return true;
  }
  if (FKind != TRecordKind::Item || !FItem) return true;
  return InsertItem(std::move(FItem), std::move(FItemName));
}

bool TRPFReader::InsertItem(TOwned<TCustomRPItemInfo> item, AnsiString text) {
  TCustomRPItemInfo* prev = Index > 0 ? FData->GetItem(Index - 1) : nullptr;
  // An item can continue a line only if there is an item before it that does not take the full
  // line. Otherwise it starts a paragraph, and -1, which must not stay in the document, becomes
  // style 0.
  if (item->ParaNo == -1 && prev && !prev->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) {
    item->SetJoinsPrevious(true);
    item->ParaNo = prev->ParaNo;
  } else {
    item->ItemOptions &= static_cast<Byte>(~rpioJoinsPrevious);
    if (item->ParaNo == -1) item->ParaNo = 0;
    // An item after a line break stays in the paragraph before it, so it has that paragraph's style
    // whatever its header says: otherwise the paragraph would hold two styles, and the first load of
    // what we write would settle them to one.
    if (prev && item->GetLineBreakBefore()) item->ParaNo = prev->ParaNo;
  }
  if (item->StyleNo >= 0) {
    if (item->IsUnicode() && text.size() % 2 != 0) return false;  // UTF-16 comes in whole units
    // Text in a style protected against insertion is left out and the read goes on. Loading a
    // whole document ignores the protection.
    if (!FLoading && FStyle &&
        FStyle->TextStyles()
            ->GetItem(item->GetActualStyleNo(FStyle))
            ->Protection.Contains(rpprRPFInsertProtect))
      return true;
  } else {
    // The style number of a non-text item is its kind, so the text style it uses is mapped
    // separately; a negative one is left alone.
    Longint styleNo = item->GetAssociatedTextStyleNo();
    if (styleNo >= 0) {
      if (!MapTextStyle(styleNo)) return false;
      item->SetAssociatedTextStyleNo(styleNo);
    }
    // A picture written without its body (none to write, or a document that names its picture files)
    // stays as written when no picture comes for it; other items without content are left out.
    const bool bodiless = FHeader.ReadMode == 1 && Is<TRPGraphicItemInfo>(item.get());
    if (!bodiless && !item->GetBoolProperty(TRPItemBoolProperty::ibpHasContent)) return true;
  }
  // The document's style decides the encoding. The bytes and the rpioUnicode flag must change
  // together, or the text would later be taken in the wrong encoding.
  if (item->StyleNo >= 0 && FStyle) {
    const Longint styleNo = item->GetActualStyleNo(FStyle);
    const bool unicodeStyle = FStyle->TextStyles()->GetItem(styleNo)->Unicode;
    const Cardinal codePage = FData->GetStyleCodePage(styleNo);
    if (item->IsUnicode() && !unicodeStyle) {
      text = RawUnicodeToAnsi(text, codePage);
      item->ItemOptions &= static_cast<Byte>(~rpioUnicode);
      Warn(rpfwConvFromUnicode);
    } else if (!item->IsUnicode() && unicodeStyle) {
      text = AnsiToRawUnicode(text, codePage);
      item->ItemOptions |= rpioUnicode;
      Warn(rpfwConvToUnicode);
    }
  }
  // Comes after all early returns, so a checkpoint whose item was left out moves on to the next
  // item inserted.
  item->Checkpoint = FPendingCP.release();
  TCustomRPItemInfo* raw = item.release();
  if (!FLoading && !FFirstInserted) {
    bool merged = false;
    // The call sets Index anew. Since the item may be gone afterwards, raw is only compared, not
    // used, until it is found at Index - 1.
    FData->InsertLoadedRPFItem(Index, std::move(text), raw, merged);
    if (Index < 0) {
      // The document refused the first item: nothing of the data goes in.
      Refused = true;
      return false;
    }
    // The document may have merged the item or dropped it: the next one is then first again.
    if (Index == 0 || Index > FData->GetItemCount() || FData->GetItem(Index - 1) != raw) return true;
  } else {
    FData->InsertItemAsIs(Index, std::move(text), raw);
    FData->AddMarkerToList(Index);  // numbered with the markers before it
    ++Index;
  }
  FFirstInserted = true;
  FLastInserted = raw;
  if (!FProperty) raw->AfterLoading(TRPLoadFormat::rplfRPF);
  if (raw->StyleNo == rpsnComponent) {
    const int itemNo = FData->FindItemNo(raw);
    if (itemNo >= 0) FData->NotifyControlAction(TRPControlAction::rpcaAfterRPFLoad, itemNo, raw);
  }
  return true;
}

// Empty data is a valid, empty document. The data must end between records; an end inside one
// makes the answer false, though items inserted before it stay.
bool TRPFReader::Read(std::string_view bytes) {
  FBytes = bytes;
  while (true) {
    if (FPos >= FBytes.size()) {
      if (FState != TRPFReaderState::Header) return false;  // the data ended inside a record
      break;
    }
    std::string_view line;
    if (!NextLine(line)) return false;
    const bool ok = FState == TRPFReaderState::Header ? ParseHeader(line) && StartRecord() : DataLine(line);
    if (!ok) return false;
    // The block or the UTF-16 text starts right after the line end, so that end must be beyond
    // doubt. A block of 10 bytes begins with 0A, which a reader would swallow as an LF after a
    // lone CR.
    if (FLineMode == TRPFLineMode::BinaryNext || FLineMode == TRPFLineMode::UnicodeNext) {
      if (!FLastEndedWithCRLF) return false;
      FLineMode = FLineMode == TRPFLineMode::BinaryNext ? TRPFLineMode::Binary : TRPFLineMode::Unicode;
    }
  }
  // A marker that ends its paragraph gets an empty text item after it.
  if (FLastInserted && FLastInserted->StyleNo == rpsnListMarker &&
      (Index >= FData->GetItemCount() || !FData->GetItem(Index)->GetJoinsPrevious())) {
    // The text joins the marker's line and takes its paragraph style.
    auto* text = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(FData));
    text->StyleNo = 0;
    text->ParaNo = FLastInserted->ParaNo;
    text->SetJoinsPrevious(true);
    FData->InsertItemAsIs(Index++, "", text);
  }
  if (FLoading) FData->SyncParaNoInParagraph(0);
  // A checkpoint with no item after it belongs to the end of the document. It is kept only when
  // the read appended there and the document has none yet; otherwise it is freed with the reader.
  if (FPendingCP && FAppending && Index >= FData->GetItemCount() && !FData->NotAddedCP) {
    FData->NotAddedCP = FPendingCP.release();
    ++FData->CPCount;
  }
  return true;
}

bool ReadRPF(TCustomRPData* data, TStream* stream, bool loading, bool property, int& index, TColor* color,
             TRPBackground* background, TRPLayoutInfo* layout) {
  // A cell's content is read inside the read of its table: the warnings are that read's, and so is the
  // budget of table positions, which the tables nested in the cell spend from too.
  if (!property) data->SetRPFWarnings(0);
  // Held for the whole read, so it must stand before anything that can read a table.
  TTableReadBudgetScope tableBudget;
  if (loading)
    if (TStrings* props = data->GetDocProperties()) props->Clear();
  index = std::clamp(index, 0, data->GetItemCount());
  // Runs on every way out, exceptions included, so the numbering of this stream is not applied to
  // the next one.
  ScopeGuard freeMaps([&] { data->FreeRPFStyleMaps(); });
  try {
    const Int64 available = stream->Size() - stream->Position();
    // The sizes are passed on as 32-bit signed numbers, so a larger rest of the stream is refused
    // before anything is allocated.
    if (available < 0 || available > Int64{0x7FFFFFFF}) return false;
    AnsiString bytes(static_cast<size_t>(available), '\0');
    if (available > 0) stream->ReadBuffer(bytes.data(), static_cast<Longint>(available));
    TRPFReader reader(data, loading, property, index, color, background, layout);
    const bool ok = reader.Read(bytes);
    // A refused insertion is no damaged data: the index (-1) tells the caller.
    index = reader.Refused ? -1 : reader.Index;
    return ok || reader.Refused;
  } catch (const Exception&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool ParseRPFHeader(TCustomRPData* data, std::string_view line, Longint major, Longint minor,
                    TRPFHeader& header) {
  std::string_view cursor = line;
  TRPStyle* style = data->GetRPStyle();
  // The quoted name is consumed even without a style sheet, so that the cursor stands at the next
  // field.
  const auto styleByName = [&](Longint& no, bool text) {
    AnsiString name;
    if (!ReadRPFQuotedString(cursor, name)) return false;
    no = 0;
    if (style) {
      TCustomRPInfos* infos = text ? static_cast<TCustomRPInfos*>(style->TextStyles())
                                   : static_cast<TCustomRPInfos*>(style->ParaStyles());
      for (int i = 0; i < infos->Count(); ++i)
        if (static_cast<TCustomRPInfo*>(infos->Items(i))->StyleName == name) {
          no = i;
          break;
        }
    }
    return true;
  };
  if (!cursor.empty() && cursor.front() == '"') {
    if (!styleByName(header.StyleNo, true)) return false;
    header.StyleByName = true;
  } else if (!ScanRPFInteger(cursor, header.StyleNo)) {
    return false;
  }
  if (header.StyleNo == rpfVersionRecord) {
    // A version record has its own layout: after the style number come just the two version
    // numbers, and none of the fields below.
    if (!ScanRPFInteger(cursor, header.Major) || !ScanRPFInteger(cursor, header.Minor)) return false;
    header.Tail = cursor;
    return true;
  }
  // A negative count is refused here because DataLine compares against it to find the last line.
  if (!ScanRPFInteger(cursor, header.LineCount) || header.LineCount < 0) return false;
  if (!cursor.empty() && cursor.front() == '"') {
    if (!styleByName(header.ParaNo, false)) return false;
    header.ParaByName = true;
  } else if (!ScanRPFInteger(cursor, header.ParaNo)) {
    return false;
  }
  // The option byte came with version 1.2, quoted string tags with 1.3.
  if (major > 0 && minor > 1) {
    Longint options = 0;
    if (!ScanRPFInteger(cursor, options)) return false;
    // Only the low four bits are taken from the stream: 0x1A becomes 0x0A.
    header.Options = static_cast<Byte>(options & 0x0F);
  }
  if (!ScanRPFInteger(cursor, header.ReadMode)) return false;
  if (!ReadRPFTag(cursor, data->TagsArePChars(), major > 1 || minor > 2, header.Tag)) return false;
  // What remains depends on the kind of record and is parsed by the caller. It is a view into the
  // line and is valid only as long as the line is.
  header.Tail = cursor;
  return true;
}

bool LoadRPFFromStream(TCustomRPData* data, TStream* stream, TColor& color, TRPBackground* background,
                       TRPLayoutInfo* layout) {
  data->Clear();
  int index = 0;
  return ReadRPF(data, stream, true, false, index, &color, background, layout);
}

bool InsertRPFContent(TCustomRPData* data, TStream* stream, int& index) {
  return ReadRPF(data, stream, false, false, index, nullptr, nullptr, nullptr);
}

bool LoadRPFFromBinaryProperty(TCustomRPData* data, TStream* stream) {
  try {
    Byte b[4];
    stream->ReadBuffer(b, 4);
    const Cardinal length = LoadU32LE(b);
    const Int64 available = stream->Size() - stream->Position();
    // The length is checked before the document is cleared, so a wrong one leaves the cell's
    // content as it was.
    if (Int64{length} > available) return false;
    TMemoryStream rpf;
    if (length > 0) rpf.CopyFrom(stream, length);  // a count of 0 would copy the whole stream
    rpf.SetPosition(0);
    // Receives the color of a background record and is then dropped, as the caller has no place
    // for it.
    TColor color = clNone;
    data->Clear();
    int index = 0;
    return ReadRPF(data, &rpf, true, true, index, &color, nullptr, nullptr);
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tk
