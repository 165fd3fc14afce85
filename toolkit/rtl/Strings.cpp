// TStrings and TStringList.
#include "toolkit/rtl/Strings.h"

#include <algorithm>

#include "toolkit/rtl/AnsiStrings.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/StrUtils.h"

namespace tk {

const char* const SDuplicateString = "String list does not allow duplicates";
const char* const SSortedListError = "Operation not allowed on sorted list";

namespace {

// Where the first separator of a "name=value" string is, never inside a double-byte character.
std::size_t SeparatorPos(const AnsiString& s, char separator) {
  int pos = AnsiPos(std::string_view(&separator, 1), s);
  return pos > 0 ? static_cast<std::size_t>(pos - 1) : AnsiString::npos;
}
}  // namespace

TK_IMPLEMENT_CLASS(TStrings, TPersistent)
TK_IMPLEMENT_CLASS(TStringList, TStrings)

// ---- TStrings

TStrings::~TStrings() { TStrings::SetStringsAdapter(nullptr); }

void TStrings::Put(int index, const AnsiString& s) {
  InUpdate([&] { TStringsCore::Put(index, s); });
}

int TStrings::IndexOfName(const AnsiString& name) const {
  for (int i = 0; i < Count(); ++i) {
    AnsiString s = Get(i);
    std::size_t sep = SeparatorPos(s, FNameValueSeparator);
    if (sep != AnsiString::npos && CompareStrings(s.substr(0, sep), name) == 0) return i;
  }
  return -1;
}

AnsiString TStrings::Names(int index) const {
  AnsiString s = Get(index);
  std::size_t sep = SeparatorPos(s, FNameValueSeparator);
  return sep == AnsiString::npos ? AnsiString() : s.substr(0, sep);
}

// The value is what follows the first separator: the name found by IndexOfName may differ in length
// from the one asked for, since the comparison follows the locale.
AnsiString TStrings::Values(const AnsiString& name) const {
  int index = IndexOfName(name);
  return index >= 0 ? ValueFromIndex(index) : AnsiString();
}

void TStrings::SetValues(const AnsiString& name, const AnsiString& value) {
  int index = IndexOfName(name);
  if (value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(name + FNameValueSeparator + value);
  } else {
    Put(index, name + FNameValueSeparator + value);
  }
}

AnsiString TStrings::ValueFromIndex(int index) const {
  if (index < 0) return AnsiString();
  AnsiString s = Get(index);
  std::size_t sep = SeparatorPos(s, FNameValueSeparator);
  return sep == AnsiString::npos ? AnsiString() : s.substr(sep + 1);
}

void TStrings::SetValueFromIndex(int index, const AnsiString& value) {
  if (value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(FNameValueSeparator + value);
  } else {
    Put(index, Names(index) + FNameValueSeparator + value);
  }
}

void TStrings::SetTextStr(const AnsiString& text) {
  InUpdate([&] {
    Clear();
    std::size_t p = 0;
    while (p < text.size()) {
      std::size_t end = text.find_first_of("\r\n", p);
      if (end == AnsiString::npos) end = text.size();
      Add(text.substr(p, end - p));
      p = end;
      if (p < text.size() && text[p] == '\r') ++p;
      if (p < text.size() && text[p] == '\n') ++p;
    }
  });
}

AnsiString TStrings::CommaText() const { return GetDelimited(',', '"', false); }
void TStrings::SetCommaText(const AnsiString& text) { SetDelimited(text, ',', '"', false); }
AnsiString TStrings::DelimitedText() const { return GetDelimited(FDelimiter, FQuoteChar, FStrictDelimiter); }
void TStrings::SetDelimitedText(const AnsiString& text) {
  SetDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}

// Blanks (IsBlank) separate items of a delimited text unless the delimiter is strict; NUL counts as one,
// so that a length-counted text never stalls on it. A single empty string is written as two quotes, so
// that it reads back as one string, not none.
AnsiString TStrings::GetDelimited(char delimiter, char quote, bool strict) const {
  int count = Count();
  if (count == 1 && Get(0).empty()) return AnsiString(2, quote);
  AnsiString result;
  for (int i = 0; i < count; ++i) {
    AnsiString s = Get(i);
    bool quoted = std::any_of(
        s.begin(), s.end(), [&](char c) { return c == quote || c == delimiter || (!strict && IsBlank(c)); });
    if (i > 0) result += delimiter;
    result += quoted ? AnsiQuotedStr(s, quote) : s;
  }
  return result;
}

// A delimiter at the very end adds a last empty string.
void TStrings::SetDelimited(const AnsiString& text, char delimiter, char quote, bool strict) {
  InUpdate([&] {
    Clear();
    const std::size_t n = text.size();
    std::size_t p = 0;
    auto skipBlanks = [&] {
      while (!strict && p < n && IsBlank(text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
      if (text[p] == quote) {
        std::string_view rest = std::string_view(text).substr(p);
        Add(AnsiExtractQuotedStr(rest, quote));
        p = n - rest.size();
      } else {
        std::size_t start = p;
        while (p < n && text[p] != delimiter && (strict || !IsBlank(text[p]))) ++p;
        Add(text.substr(start, p - start));
      }
      skipBlanks();
      if (p < n && text[p] == delimiter) {
        if (p + 1 == n) Add(AnsiString());
        ++p;
        skipBlanks();
      }
    }
  });
}

// Assigning a list to itself keeps it as it is (clearing first would lose the strings).
void TStrings::Assign(TPersistent* source) {
  if (!Is<TStrings>(source)) {
    TPersistent::Assign(source);
    return;
  }
  auto* src = static_cast<TStrings*>(source);
  if (src == this) return;
  AssignStrings(src, [&] {
    FDelimiter = src->FDelimiter;
    FQuoteChar = src->FQuoteChar;
    FNameValueSeparator = src->FNameValueSeparator;
    FStrictDelimiter = src->FStrictDelimiter;
  });
}

void TStrings::DefineProperties(TFiler* filer) {
  if (FDefineLines) (this->*FDefineLines)(filer);
}

void TStrings::SetStringsAdapter(const TInterfacePtr<IStringsAdapter>& value) {
  if (FAdapter == value) return;
  if (FAdapter) FAdapter->ReleaseStrings();
  FAdapter = value;
  if (FAdapter) FAdapter->ReferenceStrings(this);
}

int TStrings::CompareStrings(const AnsiString& a, const AnsiString& b) const { return AnsiCompareText(a, b); }

// ---- TStringList

// Checks come first: a move that fails half-way would lose the string.
void TStringList::Move(int curIndex, int newIndex) {
  if (Sorted()) Error(SSortedListError);
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  if (curIndex == newIndex) return;
  Changing();
  MoveItem(curIndex, newIndex);
  Changed();
}

void TStringList::SetCapacity(int capacity) {
  if (capacity < Count()) Error(SListCapacityError, capacity);
  TStringListCore::SetCapacity(capacity);
}

int TStringList::LocaleCompare(const AnsiString& a, const AnsiString& b, bool caseSensitive) {
  return caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

}  // namespace tk
