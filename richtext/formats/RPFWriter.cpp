// Writing a document, or its selection, as RPF: the version line, the background, the style sections, the
// layout, then the items: runs of text items as text records, every other item through its own writer,
// each checkpoint as a record before its item.
#include <algorithm>
#include <string>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RPFBackground.h"
#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPFGraphics.h"
#include "richtext/model/RPHex.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/base/Endian.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

// The flag of the document flag set that the controls' own documents carry: their style sheet travels.
constexpr Word rpdfSaveStyles = 0x100;

// These kinds go out as the last field of a section record and tell the sections apart, so two
// kinds must not share a number.
constexpr int kSectionTextStyles = 1;
constexpr int kSectionParaStyles = 2;
constexpr int kSectionLayout = 3;
constexpr int kSectionListStyles = 4;
constexpr int kSectionDocProperties = 5;

// One space separates the fields. An empty field in the middle still gets its separator, so "a",
// "", "b" gives two spaces, while an empty first field leaves no trace.
AnsiString Join(std::initializer_list<std::string> fields) {
  AnsiString r;
  for (const std::string& f : fields) {
    if (!r.empty()) r += ' ';
    r += f;
  }
  return r;
}

std::string Int(Longint v) { return std::to_string(v); }

// Four bytes, low byte first whatever the host's byte order. The size is fixed so that the value
// can be overwritten in place later.
void WriteLength(TStream* stream, Cardinal n) {
  Byte len[4];
  StoreU32LE(len, n);
  stream->WriteBuffer(len, 4);
}

void WriteBinaryBlock(TStream* stream, std::string_view bytes) { WriteRPFBinaryBlock(stream, bytes); }

// A view, not a copy: it holds only while the stream lives and is not written to again.
std::string_view Bytes(TMemoryStream& data) {
  return {static_cast<const char*>(static_cast<const TMemoryStream&>(data).Memory()),
          static_cast<size_t>(data.Size())};
}

// Raw UTF-16 lines end at U+2029 or a NUL unit, so text holding either goes as hex lines instead.
bool NeedsHexLines(std::string_view raw) {
  // Steps by whole 16-bit units, so the bytes 29 20 count as U+2029 only when they form one unit.
  // In 00 29 20 00 they belong to two units and do not match. An odd last byte is ignored.
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    const Word unit = LoadU16LE(reinterpret_cast<const Byte*>(raw.data() + i));
    if (unit == 0x2029 || unit == 0) return true;
  }
  return false;
}

// Serves one write and owns none of the objects it points to. The options are copied at
// construction, so a change made to the data's options afterwards has no effect on the output.
class TRPFWriter {
 public:
  TRPFWriter(TCustomRPData* data, TStream* stream)
      : FData(data),
        FStream(stream),
        FStyle(data->GetRPStyle()),
        FOptions(data->GetRPFOptions()),
        FBinary(FOptions.Contains(rpfoSaveBinary)),
        FStringTags(data->TagsArePChars()) {}

  void Write(bool selectionOnly, TRPLayoutInfo* layout, TRPBackground* background, TColor color);

 private:
  void WriteBackground(TRPBackground* background, TColor color);
  void WriteSections(bool selectionOnly, TRPLayoutInfo* layout);
  void WriteCollectionSection(int kind, TCollection* collection);
  void WriteCheckpoint(const TRPCPInfo* cp);
  // Items first..last whole, the first and last possibly cut to the offsets.
  void WriteItems(int startNo, int endNo, int startOffs, int endOffs, bool selectionOnly);
  // With asParaStart the item is written as the start of a paragraph even if it joins the previous
  // one in the document.
  void WriteNonTextItem(int itemNo, bool asParaStart);
  // A text record of the items first..last (one line each), or of `text` alone for a cut item.
  void WriteTextRecord(int first, int last, const AnsiString* cutText, bool asParaStart);
  bool Joinable(int runStart, int itemNo) const;

  TCustomRPData* FData;
  TStream* FStream;
  TRPStyle* FStyle;
  TRPFOptions FOptions;
  bool FBinary;
  bool FStringTags;
};

// The order of the calls is the order of the records in the stream. The styles come before the
// items, whose text records refer to them by number or by name.
void TRPFWriter::Write(bool selectionOnly, TRPLayoutInfo* layout, TRPBackground* background, TColor color) {
  WriteStreamLine(FStream, Join({Int(rpfVersionRecord), "1", "3"}));
  if (!selectionOnly && FOptions.Contains(rpfoSaveBack)) WriteBackground(background, color);
  WriteSections(selectionOnly, layout);
  int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
  FData->GetSaveRange(TCustomRPData::GetSaveScope(selectionOnly), startNo, endNo, startOffs, endOffs);
  // By now the version line and the sections are written, so an empty range still yields those,
  // but no items and no trailing checkpoint.
  if (startNo < 0 || endNo < startNo || endNo >= FData->GetItemCount()) return;
  WriteItems(startNo, endNo, startOffs, endOffs, selectionOnly);
  // The trailing checkpoint follows the last item whenever the saved part reaches the document's end.
  const int last = FData->GetItemCount() - 1;
  if (FData->NotAddedCP && endNo == last && endOffs >= FData->GetOffsAfterItem(last))
    WriteCheckpoint(FData->NotAddedCP);
}

void TRPFWriter::WriteBackground(TRPBackground* background, TColor color) {
  const TBackgroundStyle style = RPFBackgroundStyle(background);
  const std::string colorText = Int(static_cast<Longint>(color));
  TGraphic* graphic = RPFBackgroundGraphic(background);
  // The second field of these records counts the lines that follow. Without a graphic it is 0 and
  // the header stands alone; with one it is 2, for the class name and the picture data.
  if (!graphic) {
    WriteStreamLine(FStream,
                    Join({Int(rpfBackgroundRecord), "0", "-1", "0", "0", "0", Int(style), colorText}));
    return;
  }
  const Longint mode = FBinary ? rpfReadModeBinary : rpfReadModeText;
  WriteStreamLine(FStream,
                  Join({Int(rpfBackgroundRecord), "2", "0", "0", Int(mode), "0", Int(style), colorText}));
  WriteStreamLine(FStream, GraphicClassName(graphic));
  if (FBinary)
    WriteGraphicBlock(FStream, graphic);
  else
    WriteStreamLine(FStream, GraphicToHex(graphic));
}

// A selection carries its styles whatever the document flags say. Nested data, which is not its
// own root, leaves out paragraph styles, list styles and layout, but can still write text styles
// and document properties.
void TRPFWriter::WriteSections(bool selectionOnly, TRPLayoutInfo* layout) {
  const bool root = FData->GetRootData() == FData;
  if ((FData->GetFlags() & rpdfSaveStyles) || selectionOnly) {
    if (FStyle && FOptions.Contains(rpfoSaveTextStyles))
      WriteCollectionSection(kSectionTextStyles, FStyle->TextStyles());
    if (FStyle && FOptions.Contains(rpfoSaveParaStyles) && root) {
      WriteCollectionSection(kSectionParaStyles, FStyle->ParaStyles());
      TRPListInfos* lists = FStyle->ListStyles();
      // While the list styles stream, image lists go by their tags.
      TCustomRPData* saved = lists->LoadingRPData;
      lists->LoadingRPData = FData;
      // The guard puts the old pointer back even when writing the section throws.
      ScopeGuard restore([&] { lists->LoadingRPData = saved; });
      WriteCollectionSection(kSectionListStyles, lists);
    }
    TStrings* props = FData->GetDocProperties();
    if (props && FOptions.Contains(rpfoSaveDocProperties)) {
      // The count doubles as the number of lines: three properties give a 3 here and three lines
      // below, one for each.
      WriteStreamLine(FStream, Join({Int(rpfSectionRecord), Int(props->Count()), "0", "0", "0", "0",
                                     Int(kSectionDocProperties)}));
      for (int i = 0; i < props->Count(); ++i) WriteStreamLine(FStream, EscapeRPFLine(props->Strings(i)));
    }
  }
  if (FOptions.Contains(rpfoSaveLayout) && root && layout && !selectionOnly) {
    const Longint mode = FBinary ? rpfReadModeBinary : rpfReadModeText;
    WriteStreamLine(FStream,
                    Join({Int(rpfSectionRecord), "2", "0", "0", Int(mode), "0", Int(kSectionLayout)}));
    // The layout has no name, but its header promises two lines, so an empty one stands where the
    // style sections put theirs.
    WriteStreamLine(FStream, "");
    if (FBinary) {
      TMemoryStream data;
      layout->SaveToStream(&data, false);
      WriteBinaryBlock(FStream, Bytes(data));
    } else {
      layout->SaveToTextRPF(FStream);
    }
  }
}

// Needs a non-null FStyle, whose name forms the first of the two promised lines; WriteSections
// checks it before calling.
void TRPFWriter::WriteCollectionSection(int kind, TCollection* collection) {
  TMemoryStream data;
  {
    // The inner scope destroys the writer before data is read, so that anything it still buffers
    // has reached the memory stream.
    TWriter writer(&data);
    writer.WriteCollection(collection);
  }
  const Longint mode = FBinary ? rpfReadModeBinary : rpfReadModeText;
  WriteStreamLine(FStream, Join({Int(rpfSectionRecord), "2", "0", "0", Int(mode), "0", Int(kind)}));
  WriteStreamLine(FStream, FStyle->Name());
  if (FBinary)
    WriteBinaryBlock(FStream, Bytes(data));
  else
    WriteStreamLine(FStream, StringToHex(Bytes(data)));
}

void TRPFWriter::WriteCheckpoint(const TRPCPInfo* cp) {
  WriteStreamLine(FStream,
                  Join({Int(rpfCheckpointRecord), "1", "0", "0", "0", TagToRPFString(FStringTags, cp->Tag),
                        cp->RaiseEvent ? "1" : "0", cp->Persistent ? "1" : "0"}));
  WriteStreamLine(FStream, cp->Name);
}

// Tells whether itemNo can be one more line under the header of runStart. That header holds a
// single style, paragraph, option set, tag and hint, so all of them must match. An item with its
// own checkpoint needs a new record, because the checkpoint has to come right before it.
bool TRPFWriter::Joinable(int runStart, int itemNo) const {
  const TCustomRPItemInfo* a = FData->GetItem(runStart);
  const TCustomRPItemInfo* b = FData->GetItem(itemNo);
  return b->StyleNo >= 0 && !b->GetJoinsPrevious() && !b->Checkpoint && b->StyleNo == a->StyleNo &&
         b->ParaNo == a->ParaNo && (b->ItemOptions & 15) == (a->ItemOptions & 15) &&
         TagsEqual(a->Tag, b->Tag, FStringTags) && a->Hint == b->Hint;
}

void TRPFWriter::WriteTextRecord(int first, int last, const AnsiString* cutText, bool asParaStart) {
  const TCustomRPItemInfo* item = FData->GetItem(first);
  if (item->Checkpoint) WriteCheckpoint(item->Checkpoint);
  // A cut text is returned for any index, so it may be passed only when first equals last.
  const auto textOf = [&](int i) {
    return cutText ? std::string_view(*cutText) : std::string_view(FData->GetItemText(i));
  };
  bool unicode = item->IsUnicode();
  bool hex = unicode && !FBinary;
  // One header mode covers the whole record, so a single line that needs hex turns every line to
  // hex. The explicit length 3 keeps the NUL in the search set; without it the view would end
  // before the NUL.
  for (int i = first; i <= last && !hex; ++i)
    hex = unicode ? NeedsHexLines(textOf(i))
                  : textOf(i).find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  // 8-bit text holding a line end or NUL cannot be a line of its own: it travels as UTF-16 hex lines,
  // which the reader turns back into the style's code page.
  const bool widened = hex && !unicode;
  const Cardinal codePage = widened ? FData->GetStyleCodePage(FData->GetActualStyleNo(item)) : 0;
  unicode = unicode || widened;
  Byte options = (item->ItemOptions & 15) | (unicode ? rpioUnicode : 0);
  const bool continues = item->GetJoinsPrevious() && !asParaStart;
  // The flag must agree with the paragraph field below, so an item forced to start a paragraph
  // loses it.
  if (!continues) options &= static_cast<Byte>(~rpioJoinsPrevious);
  const bool names = FOptions.Contains(rpfoUseStyleNames);
  AnsiString header = TextStyleNoToRPFString(FStyle, names, item->StyleNo);
  // Items 4 to 6 give a count of 3, matched by the three lines written at the end.
  header += ' ' + Int(last - first + 1) + ' ' + ItemParaNoToRPFString(item->ParaNo, FData, continues);
  header += ' ' + Int(options) + ' ' + Int(hex ? rpfReadModeHexUnicode : rpfReadModeText) + ' ' +
            TagToRPFString(FStringTags, item->Tag);
  if (!item->Hint.empty()) header += ' ' + MakeRPFQuotedString(item->Hint);
  WriteStreamLine(FStream, header);
  for (int i = first; i <= last; ++i) {
    if (widened)
      WriteRPFTextLine(FStream, AnsiToRawUnicode(textOf(i), codePage), true, true);
    else
      WriteRPFTextLine(FStream, textOf(i), unicode, hex);
  }
}

// A paragraph number of -1 tells the item's own writer that it continues the current paragraph.
void TRPFWriter::WriteNonTextItem(int itemNo, bool asParaStart) {
  TCustomRPItemInfo* item = FData->GetItem(itemNo);
  if (item->Checkpoint) WriteCheckpoint(item->Checkpoint);
  const bool continues = item->GetJoinsPrevious() && !asParaStart;
  item->SaveRPF(FStream, FData, itemNo, continues ? -1 : item->ParaNo, FData->GetItemText(itemNo), nullptr,
                false);
}

// Works in order: the list marker if needed, a first text item cut at its start, the whole items
// between, then a last text item cut at its end. The index i moves past whatever is already
// written or skipped.
void TRPFWriter::WriteItems(int startNo, int endNo, int startOffs, int endOffs, bool selectionOnly) {
  // Offsets count from 1 and the end is exclusive: in a text of 5 characters, from 2 to 4 copies
  // characters 2 and 3. Offsets out of range are clamped, and an end before the start gives empty
  // text.
  const auto cut = [&](int itemNo, int from, int to) {
    const Byte o = FData->GetItem(itemNo)->ItemOptions;
    const int len = GetItemTextLength(FData->GetItemText(itemNo), o);
    from = std::clamp(from, 1, len + 1);
    to = std::clamp(to, from, len + 1);
    return CopyItemText(FData->GetItemText(itemNo), from, to - from, o);
  };
  // Both ends fall in one item, so both cuts are made at once. This returns before the marker
  // step, so a selection inside a single text item brings no list marker.
  if (startNo == endNo && FData->IsTextItem(startNo)) {
    const AnsiString text = cut(startNo, startOffs, endOffs);
    WriteTextRecord(startNo, startNo, &text, true);
    return;
  }
  bool first = true;  // the first record written starts a paragraph, whatever its item did
  // A selection beginning inside a list paragraph brings the paragraph's marker, so it keeps its list.
  const int paraStart = FData->GetParaStart(startNo);
  if (selectionOnly && paraStart != startNo && FData->GetItem(paraStart)->StyleNo == rpsnListMarker) {
    WriteNonTextItem(paraStart, true);
    first = false;
  }
  int i = startNo;
  if (FData->IsTextItem(startNo)) {
    // An empty item is not skipped here, so a blank paragraph at the start of the range is kept.
    if (startOffs >= FData->GetOffsAfterItem(startNo) && !FData->GetItemText(startNo).empty()) {
      ++i;  // the range begins after the item
    } else if (startOffs > FData->GetOffsBeforeItem(startNo)) {
      const AnsiString text = cut(startNo, startOffs, FData->GetOffsAfterItem(startNo));
      WriteTextRecord(startNo, startNo, &text, first);
      first = false;
      ++i;
    }
  } else if (startOffs >= FData->GetOffsAfterItem(startNo)) {
    ++i;  // the range begins after the item
  }
  int last = endNo;
  bool cutLast = false;
  if (FData->IsTextItem(endNo)) {
    cutLast = endOffs < FData->GetOffsAfterItem(endNo);
    // The cut item is taken out of the main loop, which writes only whole items, and is handled
    // after it.
    if (cutLast) --last;
    // The range ends before the item's first character: nothing of it is saved.
    if (cutLast && endOffs <= FData->GetOffsBeforeItem(endNo) && !FData->GetItemText(endNo).empty())
      cutLast = false;
  } else if (endOffs < FData->GetOffsAfterItem(endNo)) {
    --last;  // the range does not cover the item
  }
  while (i <= last) {
    if (!FData->IsTextItem(i)) {
      WriteNonTextItem(i, first);
      first = false;
      ++i;
      continue;
    }
    int runEnd = i;
    // An item that continues a paragraph gets a record of its own, unless it is the first written
    // and so starts one. If items 4, 5 and 6 match but 6 has a checkpoint, the run ends at 5 and 6
    // opens the next record.
    if (!FData->GetItem(i)->GetJoinsPrevious() || first)
      while (runEnd < last && Joinable(i, runEnd + 1)) ++runEnd;
    WriteTextRecord(i, runEnd, nullptr, first);
    first = false;
    i = runEnd + 1;
  }
  if (cutLast && endNo >= i) {
    const AnsiString text = cut(endNo, FData->GetOffsBeforeItem(endNo), endOffs);
    // If everything before was skipped, first is still true and this piece starts the paragraph.
    WriteTextRecord(endNo, endNo, &text, first);
  }
}

}  // namespace

// An empty document succeeds without writing anything, not even the version line. On failure the
// bytes already written stay in the stream.
bool WriteRPF(TCustomRPData* data, TStream* stream, bool selectionOnly, TRPLayoutInfo* layout,
              TRPBackground* background, TColor color) {
  if (data->GetItemCount() == 0) return true;
  try {
    TRPFWriter(data, stream).Write(selectionOnly, layout, background, color);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Writes a four-byte length and then the document. The length is known only afterwards, so the
// stream must allow moving back.
bool SaveRPFToBinaryProperty(TCustomRPData* data, TStream* stream) {
  const Int64 start = stream->Position();
  WriteLength(stream, 0);  // a placeholder, patched below
  const TRPFOptions saved = data->GetRPFOptions();
  // Must come before WriteRPF, because the writer copies the options when it is built. With the
  // background option off, the null background passed below is never used.
  data->SetRPFOptions(saved - TRPFOptions{rpfoSaveBack});
  ScopeGuard restore([&] { data->SetRPFOptions(saved); });
  const bool ok = WriteRPF(data, stream, false, nullptr, nullptr, clNone);
  const Int64 end = stream->Position();
  stream->SetPosition(start);
  // The prefix does not count itself: a start of 100 and an end of 350 give 246. It is patched
  // after a failed write too, and then covers the part that was written.
  WriteLength(stream, static_cast<Cardinal>(end - start - 4));
  // Back to the end, or the caller's next write would overwrite the document.
  stream->SetPosition(end);
  return ok;
}

}  // namespace tk
