// TUniStrings, DetectBomCharSet and the 8-bit adapter.
#include "unicode_controls/UniStrings.h"

#include "toolkit/classes/Component.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"
#include "unicode_controls/UniFileStream.h"
#include "unicode_controls/Utf16Stream.h"
#include "unicode_controls/Utf7.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/WideStreamProps.h"

namespace tk {

// Loads wide string lists from text whose encoding is told by a byte order mark, saves them as
// UTF-16 little-endian and shows the same items as 8-bit strings. File loading probes the mark,
// rewinds and takes the stream path, which probes again, decodes the whole text and hands it to
// the line splitter. The 8-bit adapter holds no items: it converts on access and passes changes
// and update state to the wide list it borrows, so that list must outlive its use.
TK_IMPLEMENT_CLASS(TAnsiStrings, TStrings)
TK_IMPLEMENT_CLASS(TUniStrings, TWideStrings)
TK_IMPLEMENT_CLASS(TAnsiStringsForWideStringsAdapter, TAnsiStrings)

TTextFileCharSet DetectBomCharSet(TStream* stream) {
  const Int64 start = stream->Position();
  const Int64 rest = stream->Size() - start;
  Byte bom[3] = {};
  // Two and three bytes are tried separately so that a short stream is not read past its end: one
  // holding just FF FE is UTF-16 with no text, and a single byte counts as 8-bit text.
  if (rest >= 2) {
    stream->ReadBuffer(bom, 2);
    if (bom[0] == 0xFF && bom[1] == 0xFE) return fcsUtf16LE;
    if (bom[0] == 0xFE && bom[1] == 0xFF) return fcsUtf16BE;
    stream->SetPosition(start);
  }
  if (rest >= 3) {
    stream->ReadBuffer(bom, 3);
    if (bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) return fcsUtf8;
    stream->SetPosition(start);
  }
  return fcsAnsi;
}

// The adapter receives this list while it is still being built, which works because the adapter's
// constructor just stores the pointer.
TUniStrings::TUniStrings() : FAnsiStrings(Own(Create<TAnsiStringsForWideStringsAdapter>(this, 0))) {}

TUniStrings::~TUniStrings() = default;

TAnsiStrings* TUniStrings::AnsiStrings() const { return FAnsiStrings.get(); }

void TUniStrings::SetAnsiStrings(TStrings* value) { FAnsiStrings->Assign(value); }

void TUniStrings::LoadFromFile(const WideString& fileName) {
  TUniFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  FLoadedFileCharSet = DetectBomCharSet(&stream);
  // Back to the start, because LoadFromStream must meet the mark itself, both to choose the
  // decoder and to step over it.
  stream.SetPosition(0);
  LoadFromStream(&stream);
}

void TUniStrings::LoadFromStream(TStream* stream) { LoadFromStreamWithBom(stream, true); }

void TUniStrings::SaveToStream(TStream* stream) { SaveToStreamWithBom(stream, true); }

void TUniStrings::DefineProperties(TFiler* filer) {
  TWideStrings::DefineProperties(filer);
  // A null writer and a false data flag make these names read-only; saving goes through the
  // inherited "Strings".
  filer->DefineProperty("WideStrings", TReaderProc(this, &TUniStrings::ReadStrings), nullptr, false);
  filer->DefineProperty("WideStringsW", TReaderProc(this, &TUniStrings::ReadWideStringsUTF8), nullptr, false);
  filer->DefineProperty("WideStrings_UTF7", TReaderProc(this, &TUniStrings::ReadWideStringsUTF7), nullptr,
                        false);
}

namespace {
bool Designing(TReader* reader) {
  // A reader without an owner counts as not designing, so its data is applied.
  return reader->Owner() && reader->Owner()->ComponentState().Contains(csDesigning);
}
WideString DecodeUtf7(std::string_view s) { return Utf7Decode(s); }
WideString DecodeUtf8(std::string_view s) { return Utf8DecodeText(s); }
}  // namespace

void TUniStrings::ReadWideStringsUTF8(TReader* reader) {
  // Count() is evaluated before the list is cleared: items already loaded, for instance from
  // "Strings", win over this form unless WideStreamPropsEnabled is set.
  ReadEncodedList(reader, (WideStreamPropsEnabled || Count() == 0) && !Designing(reader), &DecodeUtf8);
}

void TUniStrings::ReadWideStringsUTF7(TReader* reader) {
  ReadEncodedList(reader, WideStreamPropsEnabled && !Designing(reader), &DecodeUtf7);
}

void TUniStrings::ReadEncodedList(TReader* reader, bool apply, WideString (*decode)(std::string_view)) {
  // The list is walked to its end even when nothing is applied, because the reader must stand
  // behind this property before the next one is read.
  reader->ReadListBegin();
  {
    BeginUpdate();
    ScopeGuard guard([&] { EndUpdate(); });
    if (apply) Clear();
    while (!reader->EndOfList()) {
      const AnsiString text = reader->ReadString();
      if (apply) Add(decode(text));
    }
  }
  reader->ReadListEnd();
}

void TUniStrings::LoadFromStreamWithBom(TStream* stream, bool detect) {
  BeginUpdate();
  ScopeGuard guard([&] { EndUpdate(); });
  // Without detection a leading FF FE is not skipped and becomes the character U+FEFF at the start
  // of the first line.
  const TTextFileCharSet charSet = detect ? DetectBomCharSet(stream) : fcsUtf16LE;
  WideString text;
  switch (charSet) {
    case fcsUtf16LE:
      text = ReadUtf16LE(stream);
      break;
    case fcsUtf16BE:
      text = ReadUtf16(stream, /*bigEndian=*/true);
      break;
    case fcsUtf8:
      text = Utf8DecodeText(ReadStreamRest(stream));
      break;
    case fcsAnsi:
      text = CodePageToWide(ReadStreamRest(stream), DefaultAnsiCodePage);
      break;
  }
  // The old items are replaced only once the text is fully decoded, so a read that raises leaves
  // them in place.
  SetTextStr(text);
}

void TUniStrings::SaveToStreamWithBom(TStream* stream, bool writeBom) {
  // An empty list saved with the mark still yields two bytes, which load back as UTF-16 with no
  // lines.
  if (writeBom) {
    const Byte bom[2] = {0xFF, 0xFE};
    stream->WriteBuffer(bom, 2);
  }
  WriteUtf16LE(stream, GetTextStr());
}

TAnsiStringsForWideStringsAdapter::TAnsiStringsForWideStringsAdapter(TWideStrings* wideStrings,
                                                                     Cardinal codePage)
    : FWideStrings(wideStrings), FCodePage(codePage) {}

Cardinal TAnsiStringsForWideStringsAdapter::CodePage() const {
  return FCodePage ? FCodePage : DefaultAnsiCodePage;
}

AnsiString TAnsiStringsForWideStringsAdapter::Get(int index) const {
  return WideToCodePage(FWideStrings->Strings(index), CodePage());
}

int TAnsiStringsForWideStringsAdapter::GetCount() const { return FWideStrings->Count(); }
TObject* TAnsiStringsForWideStringsAdapter::GetObject(int index) const {
  return FWideStrings->Objects(index);
}
void TAnsiStringsForWideStringsAdapter::PutObject(int index, TObject* obj) {
  FWideStrings->SetObjects(index, obj);
}
void TAnsiStringsForWideStringsAdapter::Clear() { FWideStrings->Clear(); }
void TAnsiStringsForWideStringsAdapter::Delete(int index) { FWideStrings->Delete(index); }
// An update begun on the adapter has to reach the wide list, since that is where the items change.
void TAnsiStringsForWideStringsAdapter::SetUpdateState(bool updating) {
  FWideStrings->SetUpdateState(updating);
}

void TAnsiStringsForWideStringsAdapter::Put(int index, const AnsiString& s) {
  FWideStrings->SetStrings(index, CodePageToWide(s, CodePage()));
}

void TAnsiStringsForWideStringsAdapter::Insert(int index, const AnsiString& s) {
  FWideStrings->Insert(index, CodePageToWide(s, CodePage()));
}

void TAnsiStringsForWideStringsAdapter::LoadFromStreamEx(TStream* stream, Cardinal codePage) {
  BeginUpdate();
  ScopeGuard guard([&] { EndUpdate(); });
  // A codePage of 0 falls back to the adapter's own page and then to the default. No mark is
  // looked for here, so its bytes would be decoded as text.
  FWideStrings->SetText(CodePageToWide(ReadStreamRest(stream), codePage ? codePage : CodePage()));
}

void TAnsiStringsForWideStringsAdapter::SaveToStreamEx(TStream* stream, Cardinal codePage) {
  const AnsiString text = WideToCodePage(FWideStrings->Text(), codePage ? codePage : CodePage());
  if (!text.empty()) stream->WriteBuffer(text.data(), static_cast<Longint>(text.size()));
}

}  // namespace tk
