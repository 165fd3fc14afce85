// TWideStrings.
#include "unicode_controls/UniWideStrings.h"

#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/Strings.h"
#include "unicode_controls/LineBreaks.h"
#include "unicode_controls/UniFileStream.h"
#include "unicode_controls/Utf16Stream.h"
#include "unicode_controls/WideBuffers.h"
#include "unicode_controls/WideCodecs.h"
#include "unicode_controls/WideCompare.h"

namespace tk {

// Implements the storage-independent part of a wide string list: splitting text into items,
// copying to and from other lists, property streaming and plain UTF-16 files. Text from a stream,
// a buffer or a single string property passes through SetTextStr, which clears the list and adds
// one item per line. The file methods open the file and call the virtual stream methods, so a
// descendant changes the file format by overriding those. Delimiter, quote and separator each have
// a bit in FDefined that tells a stored value from one not yet chosen.
TK_IMPLEMENT_CLASS(TWideStrings, TPersistent)

WideChar TWideStrings::Defined(TDefined flag, WideChar& value, WideChar def) {
  // The first read stores the default and sets its bit, which is why the getters are not const.
  // After Delimiter() on a new list FDefined is 1; a following SetQuoteChar makes it 3.
  if (!(FDefined & flag)) {
    value = def;
    FDefined |= flag;
  }
  return value;
}

void TWideStrings::SetDefined(TDefined flag, WideChar& value, WideChar newValue) {
  // Equality alone is not enough to return: SetDelimiter(0) on a new list matches the initial 0,
  // yet must set the bit, or the next read would give a comma.
  if ((FDefined & flag) && value == newValue) return;
  value = newValue;
  FDefined |= flag;
}

WideChar TWideStrings::Delimiter() { return Defined(sdDelimiter, FDelimiter, u','); }
void TWideStrings::SetDelimiter(WideChar value) { SetDefined(sdDelimiter, FDelimiter, value); }
WideChar TWideStrings::QuoteChar() { return Defined(sdQuoteChar, FQuoteChar, u'"'); }
void TWideStrings::SetQuoteChar(WideChar value) { SetDefined(sdQuoteChar, FQuoteChar, value); }
WideChar TWideStrings::NameValueSeparator() {
  return Defined(sdNameValueSeparator, FNameValueSeparator, u'=');
}
void TWideStrings::SetNameValueSeparator(WideChar value) {
  SetDefined(sdNameValueSeparator, FNameValueSeparator, value);
}

void TWideStrings::AddAnsiStrings(TStrings* strings) {
  InUpdate([&] {
    for (int i = 0; i < strings->Count(); ++i)
      AddObject(CodePageToWide(strings->Strings(i), DefaultAnsiCodePage), strings->Objects(i));
  });
}

void TWideStrings::Assign(TPersistent* source) {
  if (auto* wide = dynamic_cast<TWideStrings*>(source)) {
    AssignStrings(wide, [&] {
      // The fields are copied raw together with their bits, so a character the source has not
      // defined stays undefined here too.
      FDefined = wide->FDefined;
      FDelimiter = wide->FDelimiter;
      FQuoteChar = wide->FQuoteChar;
      FNameValueSeparator = wide->FNameValueSeparator;
    });
    return;
  }
  if (auto* ansi = dynamic_cast<TStrings*>(source)) {
    InUpdate([&] {
      Clear();
      auto widen = [](char c) {
        return CodePageToWide(std::string_view(&c, 1), DefaultAnsiCodePage).front();
      };
      // Unlike the wide case, this marks all three characters as defined, even where the source
      // has its defaults.
      SetNameValueSeparator(widen(ansi->NameValueSeparator()));
      SetQuoteChar(widen(ansi->QuoteChar()));
      SetDelimiter(widen(ansi->Delimiter()));
      AddAnsiStrings(ansi);
    });
    return;
  }
  TPersistent::Assign(source);
}

void TWideStrings::AssignTo(TPersistent* dest) {
  if (auto* wide = dynamic_cast<TWideStrings*>(dest)) {
    wide->Assign(this);
    return;
  }
  if (auto* ansi = dynamic_cast<TStrings*>(dest)) {
    ansi->BeginUpdate();
    ScopeGuard guard([&] { ansi->EndUpdate(); });
    ansi->Clear();
    auto narrow = [](WideChar c) {
      const AnsiString s = WideToCodePage(std::u16string_view(&c, 1), DefaultAnsiCodePage);
      // A character that converts to nothing is replaced by a question mark, so front() is not
      // called on an empty string.
      return s.empty() ? '?' : s.front();
    };
    ansi->SetNameValueSeparator(narrow(NameValueSeparator()));
    ansi->SetQuoteChar(narrow(QuoteChar()));
    ansi->SetDelimiter(narrow(Delimiter()));
    for (int i = 0; i < Count(); ++i)
      ansi->AddObject(WideToCodePage(Get(i), DefaultAnsiCodePage), GetObject(i));
    return;
  }
  TPersistent::AssignTo(dest);
}

void TWideStrings::DefineProperties(TFiler* filer) {
  bool hasData = Count() > 0;
  // With an ancestor, difference decides and not the count: an emptied list is written as an empty
  // list, and reading that clears the inherited items.
  if (TPersistent* ancestor = filer->Ancestor())
    hasData = !Is<TWideStrings>(ancestor) || !Equals(static_cast<TWideStrings*>(ancestor));
  filer->DefineProperty("Strings", TReaderProc(this, &TWideStrings::ReadStrings),
                        TWriterProc(this, &TWideStrings::WriteStrings), hasData);
}

void TWideStrings::ReadStrings(TReader* reader) {
  switch (reader->NextValue()) {
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
      // A single value is split into lines, so "a", CR LF, "b" gives two items. In the list form
      // below each string is one item, and line breaks inside it are kept.
      SetTextStr(reader->ReadWideString());
      return;
    default:
      break;
  }
  reader->ReadListBegin();
  InUpdate([&] {
    Clear();
    while (!reader->EndOfList()) Add(reader->ReadWideString());
  });
  reader->ReadListEnd();
}

void TWideStrings::WriteStrings(TWriter* writer) {
  writer->WriteListBegin();
  for (int i = 0; i < Count(); ++i) writer->WriteWideString(Get(i));
  writer->WriteListEnd();
}

int TWideStrings::IndexOfName(const WideString& name) const {
  // The cast is needed because the getter may store the default separator.
  const WideChar separator = const_cast<TWideStrings*>(this)->NameValueSeparator();
  for (int i = 0; i < Count(); ++i) {
    const WideString s = Get(i);
    // The first separator ends the name: "a=b=c" has the name "a", and "=x" has an empty name.
    // Strings without a separator are passed over.
    const size_t p = s.find(separator);
    if (p != WideString::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

int TWideStrings::CompareStrings(const WideString& a, const WideString& b) const {
  return WideLocaleCompare(a, b, true);
}

void TWideStrings::SetTextStr(const WideString& text) {
  InUpdate([&] {
    Clear();
    size_t i = 0;
    while (i < text.size()) {
      const size_t start = i;
      while (i < text.size() && text[i] != u'\r' && text[i] != u'\n' && text[i] != kLineSeparator) ++i;
      // The text a, CR, LF, LF, b gives "a", "" and "b". A break at the very end adds no empty
      // item, and empty text leaves the list empty.
      Add(text.substr(start, i - start));
      // One CR, then one LF, then one line separator end the line.
      if (i < text.size() && text[i] == u'\r') ++i;
      if (i < text.size() && text[i] == u'\n') ++i;
      if (i < text.size() && text[i] == kLineSeparator) ++i;
    }
  });
}

WideChar* TWideStrings::GetText() const { return WideBufNew(std::u16string_view(GetTextStr())); }

void TWideStrings::SetText(const WideChar* text) { SetTextStr(WideFromBuffer(text)); }

void TWideStrings::LoadFromFile(const WideString& fileName) {
  TUniFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TWideStrings::LoadFromStream(TStream* stream) {
  // The stream is read before SetTextStr clears the list, so a failing read keeps the old items.
  InUpdate([&] { SetTextStr(ReadUtf16LE(stream)); });
}

void TWideStrings::SaveToFile(const WideString& fileName) {
  // fmCreate empties an existing file before SaveToStream runs, so the old contents are gone even
  // if writing then fails.
  TUniFileStream stream(fileName, fmCreate);
  SaveToStream(&stream);
}

void TWideStrings::SaveToStream(TStream* stream) { WriteUtf16LE(stream, GetTextStr()); }

}  // namespace tk
