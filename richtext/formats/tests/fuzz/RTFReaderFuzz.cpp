// Fuzz target: arbitrary bytes through the RTF reader with every handler assigned, then through the import
// into a document. Any crash, sanitizer report or hang is a finding; the events and the imported items are
// checked for consistency.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "richtext/formats/RTFReader.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/MemoryStream.h"

using namespace tk;

namespace {

struct Sink : TObject {
  int tableDepth = 0;
  void Text(TRPRTFReader*, const AnsiString&, TRPRTFPosition) {}
  void Unicode(TRPRTFReader*, const WideString& text, TRPRTFPosition) {
    if (text.empty()) std::abort();  // an empty Unicode run is never delivered
  }
  void Picture(TRPRTFReader*, TRPRTFPicture* pic, TGraphic*, TRPRTFPosition, const AnsiString&,
               bool& inserted) {
    if (pic && pic->Data->Position() != 0) std::abort();
    inserted = true;
  }
  void Object(TRPRTFReader*, TRPRTFObject*, TRPRTFPosition, bool& inserted) { inserted = true; }
  void Table(TRPRTFReader* r, TRPRTFTableEventKind kind) {
    if (kind == rpf_tbl_TableStart) ++tableDepth;
    if (kind == rpf_tbl_TableEnd) --tableDepth;
    if (tableDepth != r->TableDepth() || tableDepth < 0 || tableDepth > kRTFMaxTableDepth) std::abort();
  }
  void HeaderFooter(TRPRTFReader*, TRPRTFHeaderFooterType, bool, bool& supported) { supported = true; }
};

// The document the import goes into, made once: a style sheet and a document cost more code than the
// import of a small input, and libFuzzer weighs every feature they touch. Each input finds them as they were
// made: the import only adds styles, which are cut back, and the document is emptied.
struct Target {
  tk::test::TRPFFixture f;
  // The style collections and the number of styles each was made with.
  const std::pair<TCollection*, int> styles[3] = {{f.Style->TextStyles(), f.Style->TextStyles()->Count()},
                                                  {f.Style->ParaStyles(), f.Style->ParaStyles()->Count()},
                                                  {f.Style->ListStyles(), f.Style->ListStyles()->Count()}};

  void Reset(std::uint8_t mode) {
    f.Doc->Clear();
    for (const auto& [collection, count] : styles)
      while (collection->Count() > count) collection->Delete(collection->Count() - 1);
    f.Doc->AddText("before", 0, 0);
    f.Doc->AddText("after", 0, 0);
    f.Style->SpacesInTab = mode & 16 ? 0 : 4;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks which handlers are assigned; the rest is the stream.
  const std::uint8_t mode = data[0];
  TMemoryStream stream;
  stream.Write(data + 1, static_cast<Longint>(size - 1));
  stream.SetPosition(0);
  Sink sink;
  TRPRTFReader reader(nullptr);
  reader.OnNewText = {&sink, &Sink::Text};
  if (mode & 1) reader.OnNewUnicodeText = {&sink, &Sink::Unicode};
  if (mode & 2) reader.OnNewPicture = {&sink, &Sink::Picture};
  if (mode & 4) reader.OnNewObject = {&sink, &Sink::Object};
  if (mode & 8) reader.OnHeaderFooter = {&sink, &Sink::HeaderFooter};
  reader.OnTable = {&sink, &Sink::Table};
  reader.TabsApart = mode & 16;
  reader.ConvertHighlight = static_cast<TRPRTFHighlightConvert>((mode >> 5) % 3);
  const TRPRTFResult result = reader.ReadFromStream(&stream);
  if (result == TRPRTFResult::Ok && sink.tableDepth != 0) std::abort();  // every table is closed
  // The reader reads again from a clean state.
  stream.SetPosition(0);
  sink.tableDepth = 0;
  if (reader.ReadFromStream(&stream) != result) std::abort();

  // The import, between two items of a document, in the modes the same byte picks.
  static Target target;
  target.Reset(mode);
  tk::test::TRPFFixture& f = target.f;
  TRPRTFReaderProperties props;
  props.UnicodeMode = static_cast<TRPReaderUnicode>(mode % 3);
  props.TextStyleMode = static_cast<TRPReaderStyleMode>((mode >> 2) % 3);
  props.ParaStyleMode = static_cast<TRPReaderStyleMode>((mode >> 4) % 3);
  props.SkipHiddenText = mode & 128;
  props.LineBreaksAsParagraphs = mode & 64;
  stream.SetPosition(0);
  int index = 1;
  props.InsertRTFFromStream(&stream, f.Doc.get(), index);
  const int count = f.Doc->GetItemCount();
  if (index != -1 && (index < 1 || index >= count)) std::abort();
  if (f.Doc->GetItemText(0) != "before" || f.Doc->GetItemText(count - 1) != "after") std::abort();
  for (int i = 0; i < count; ++i) {
    const TCustomRPItemInfo* item = f.Doc->GetItem(i);
    if (item->ParaNo < 0 || item->ParaNo >= f.Style->ParaStyles()->Count()) std::abort();
    if (item->StyleNo >= f.Style->TextStyles()->Count()) std::abort();
    if (item->IsUnicode() && f.Doc->GetItemText(i).size() % 2 != 0) std::abort();
    if (item->StyleNo == rpsnListMarker) {
      const auto* marker = static_cast<const TRPMarkerItemInfo*>(item);
      if (marker->ListNo >= f.Style->ListStyles()->Count() || marker->Level > 8) std::abort();
    }
  }
  return 0;
}
