// TNetHeaderList: protocol header lines kept raw, read and written by name, folded and unfolded.
#include "net/http/HeaderList.h"

#include <algorithm>

#include "net/core/TextRoutines.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

TK_IMPLEMENT_CLASS(TNetHeaderList, TStringList)

TNetHeaderList::TNetHeaderList(HeaderQuoting quoting) : QuotingType(quoting) {}

bool TNetHeaderList::IsContinuation(int index) const {
  if (index < 0 || index >= Count()) return false;
  const AnsiString& line = StringAt(index);
  return !line.empty() && (line[0] == '\t' || line[0] == ' ');
}

// Lookups scan every line; they read the names in place, since a hostile peer's lines can be long.
std::string_view TNetHeaderList::NameViewAt(int index) const {
  const std::string_view line = StringAt(index);
  const size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
}

AnsiString TNetHeaderList::HeaderNameAt(int index) const { return AnsiString(NameViewAt(index)); }

bool TNetHeaderList::NameAtIs(int index, std::string_view name, bool plainName) const {
  if (!plainName) return SameTextNoCase(NameViewAt(index), name);
  // The line has the name when the name's bytes come first and the line's first colon right after them:
  // one look at that byte passes over most lines, without a search for their colon.
  const std::string_view line = StringAt(index);
  return line.size() > name.size() && line[name.size()] == ':' &&
         SameTextFolded(line.substr(0, name.size()), name);
}

void TNetHeaderList::IndexOfHeaders(std::span<const std::string_view> names, std::span<int> indices) const {
  std::fill(indices.begin(), indices.end(), -1);
  for (int i = 0; i < Count(); ++i) {
    const std::string_view name = NameViewAt(i);
    if (name.empty()) continue;
    // Names of the same length seldom begin alike: the first letter, folded, spares most comparisons.
    const char first = static_cast<char>(name[0] | 0x20);
    for (size_t k = 0; k < names.size() && k < indices.size(); ++k)
      if (indices[k] < 0 && names[k].size() == name.size() &&
          static_cast<char>(names[k][0] | 0x20) == first && SameTextFolded(name, names[k]))
        indices[k] = i;
  }
}

int TNetHeaderList::IndexOfHeader(std::string_view name, int from) const {
  const bool plain = IsPlainName(name);
  for (int i = std::max(from, 0); i < Count(); ++i)
    if (NameAtIs(i, name, plain)) return i;
  return -1;
}

AnsiString TNetHeaderList::ValueFromLine(int& index) const {
  AnsiString value;
  ValueFromLineInto(index, value);
  return value;
}

void TNetHeaderList::ValueFromLineInto(int& index, AnsiString& value) const {
  if (index < 0 || index >= Count()) {
    value.clear();
    return;
  }
  const std::string_view line = StringAt(index++);
  // Reading looks for the separator without its trailing blank, so "Name:value" reads too.
  std::string_view separator = HeaderSeparator;
  while (!separator.empty() && static_cast<Byte>(separator.back()) <= 0x20) separator.remove_suffix(1);
  const size_t at = separator.empty() ? AnsiString::npos : line.find(separator);
  const std::string_view rest = at == AnsiString::npos ? line : line.substr(at + separator.size());
  if (!UnfoldOnRead || !IsContinuation(index)) {
    value.assign(TrimmedView(rest));
    return;
  }
  AnsiString unfolded = TrimLeft(rest);
  while (IsContinuation(index)) unfolded = Trim(unfolded) + " " + Trim(StringAt(index++));
  value = Trim(unfolded);
}

void TNetHeaderList::SkipHeaderAt(int& index) const {
  if (index < 0 || index >= Count()) return;
  ++index;
  if (UnfoldOnRead)
    while (IsContinuation(index)) ++index;
}

AnsiString TNetHeaderList::GetHeaderValue(std::string_view name) const {
  int index = IndexOfHeader(name);
  return index < 0 ? AnsiString() : ValueFromLine(index);
}

void TNetHeaderList::SetHeaderValue(std::string_view name, std::string_view value) {
  int index = IndexOfHeader(name);
  if (!value.empty()) {
    // Built in a text kept with the list, whose memory serves the next line: a request's head is set
    // line by line, request after request.
    FLineText.assign(name).append(HeaderSeparator).append(value);
    if (index < 0) index = Add("");
    if (FoldOnWrite) {
      RemoveContinuationLines(index);
      PutFolded(FLineText, index);
    } else {
      Put(index, FLineText);
    }
  } else if (index >= 0) {
    if (FoldOnWrite) RemoveContinuationLines(index);
    Delete(index);
  }
}

void TNetHeaderList::AddHeader(std::string_view name, std::string_view value) {
  if (name.empty() || value.empty()) return;
  Add(AnsiString(name) + HeaderSeparator + AnsiString(value));
}

void TNetHeaderList::SetHeaderParam(std::string_view header, std::string_view param, std::string_view value) {
  HeaderQuoting quoting = QuotingType;
  const bool mimeHeader =
      SameTextNoCase(header, "Content-Type") || SameTextNoCase(header, "Content-Disposition");
  if (quoting == hqRFC822 && mimeHeader)
    quoting = hqMIME;
  else if (quoting == hqMIME && !mimeHeader)
    quoting = hqRFC822;
  SetHeaderValue(header, ReplaceSubItem(GetHeaderValue(header), param, value, quoting));
}

void TNetHeaderList::CollectValues(std::string_view name, TStrings* dest) const {
  if (!dest) return;
  const bool plain = IsPlainName(name);
  int index = 0;
  while (index < Count()) {
    if (NameAtIs(index, name, plain))
      dest->Add(ValueFromLine(index));
    else
      ++index;
  }
}

void TNetHeaderList::RemoveContinuationLines(int index) {
  while (IsContinuation(index + 1)) Delete(index + 1);
}

void TNetHeaderList::FoldToLines(std::string_view text, TStrings* dest) const {
  const AnsiString wrapped = WrapHeaderText(text, "\r\n ", "\t ,", FoldLength);
  size_t start = 0;
  for (;;) {
    const size_t end = wrapped.find("\r\n", start);
    dest->Add(TrimRight(
        std::string_view(wrapped).substr(start, end == AnsiString::npos ? AnsiString::npos : end - start)));
    if (end == AnsiString::npos) break;
    start = end + 2;
  }
}

void TNetHeaderList::InsertFolded(std::string_view text, int index) {
  AnsiString line(text);
  PutFolded(line, index);
}

void TNetHeaderList::PutFolded(AnsiString& text, int index) {
  // Folding breaks only at a line break or past FoldLength columns (a lead byte at the end may count
  // one more): a shorter line without a CR stays one line, its trailing blanks dropped where it stands.
  if (static_cast<int>(text.size()) + 2 <= FoldLength && text.find('\r') == AnsiString::npos) {
    while (!text.empty() && static_cast<Byte>(text.back()) <= 0x20) text.pop_back();
    Put(index, text);
    return;
  }
  TStringList pieces;
  FoldToLines(text, &pieces);
  Put(index, pieces[pieces.Count() - 1]);
  for (int i = pieces.Count() - 2; i >= 0; --i) Insert(index, pieces[i]);
}

void TNetHeaderList::AddFromNameValueList(TStrings* source) {
  for (int i = 0; i < source->Count(); ++i) {
    const AnsiString line = source->Strings(i);
    const size_t eq = line.find('=');
    if (eq != AnsiString::npos)
      AddHeader(std::string_view(line).substr(0, eq), std::string_view(line).substr(eq + 1));
  }
}

void TNetHeaderList::CopyToNameValueList(TStrings* dest) const {
  dest->BeginUpdate();
  ScopeGuard end([&] { dest->EndUpdate(); });
  int index = 0;
  while (index < Count()) {
    const AnsiString name = HeaderNameAt(index);
    dest->Add(name + "=" + ValueFromLine(index));
  }
}

void TNetHeaderList::AddStrings(TStrings* strings) {
  if (Is<TNetHeaderList>(strings))
    TStringList::AddStrings(strings);
  else
    AddFromNameValueList(strings);
}

void TNetHeaderList::AssignTo(TPersistent* dest) {
  if (Is<TStrings>(dest) && !Is<TNetHeaderList>(dest)) {
    auto* list = static_cast<TStrings*>(dest);
    list->Clear();
    CopyToNameValueList(list);
    return;
  }
  TStringList::AssignTo(dest);
}

}  // namespace tk
