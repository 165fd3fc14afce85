// String lists: the abstract TStrings (text, comma and delimited forms, name=value pairs, updates) and
// TStringList, which stores its strings and may keep them sorted.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Interfaces.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/StringListCore.h"
#include "toolkit/rtl/StringsCore.h"

namespace tk {

class TReader;
class TStrings;
class TStringList;
class TWriter;

// Lets another list stand behind a TStrings (the Unicode controls' item lists). The list tells its
// adapter when it attaches (ReferenceStrings) and when it lets go (ReleaseStrings).
class IStringsAdapter : public virtual IInterface {
 public:
  static constexpr TGUID IID = TGUID::Parse("{C82E2906-C976-4113-963C-29FA84392A0D}");

  virtual void ReferenceStrings(TStrings* strings) = 0;
  virtual void ReleaseStrings() = 0;

 protected:
  ~IStringsAdapter() = default;
};

// A list of 8-bit strings (TStringsCore). Index errors raise EStringListError "List index out of bounds
// (%d)".
class TStrings : public TStringsCore<TStrings, AnsiString> {
  TK_CLASS(TStrings)

  TStrings() = default;
  ~TStrings() override;

  AnsiString operator[](int index) const { return Get(index); }
  virtual void SetCapacity(int capacity) {}

  // The first index of a "name=value" string whose name CompareStrings finds equal to `name`, or -1.
  virtual int IndexOfName(const AnsiString& name) const;

  // Name and value of "name=value" strings (NameValueSeparator in place of "="). A string without the
  // separator has an empty name and an empty value.
  AnsiString Names(int index) const;
  AnsiString Values(const AnsiString& name) const;
  // Replaces the value of `name`, or adds "name=value"; an empty value deletes the string.
  void SetValues(const AnsiString& name, const AnsiString& value);
  AnsiString ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const AnsiString& value);

  // The strings separated by commas; a string holding a comma, a double quote or a character up to the
  // blank is double-quoted. Setting: commas and blanks separate, double quotes group ("" is one quote).
  AnsiString CommaText() const;
  void SetCommaText(const AnsiString& text);
  // Like CommaText with Delimiter and QuoteChar; with StrictDelimiter only the delimiter separates.
  AnsiString DelimitedText() const;
  void SetDelimitedText(const AnsiString& text);

  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char value) { FDelimiter = value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char value) { FQuoteChar = value; }
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char value) { FNameValueSeparator = value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }

  // From another TStrings: inside one update, clears this list, takes the source's delimiter, quote
  // character, name-value separator and strict flag, and adds the source's strings and objects.
  void Assign(TPersistent* source) override;

  // In component streams the strings are the defined property "Strings", a list of string values,
  // written when they differ from the ancestor's (or, without one, when there are any).
  void DefineProperties(TFiler* filer) override;
  // Filers belong to the streaming layer above, which defines that property (classes/StringsStreaming.cpp)
  // and enables it wherever a filer can be made; the RTL does not link to it.
  static void EnableStreaming();

  const TInterfacePtr<IStringsAdapter>& StringsAdapter() const { return FAdapter; }
  // Releases the current adapter, holds `value` and tells it about this list.
  virtual void SetStringsAdapter(const TInterfacePtr<IStringsAdapter>& value);

 protected:
  // Replaces a string, keeping its object, inside one update.
  void Put(int index, const AnsiString& s) override;
  // Splits at CR LF, a lone CR or a lone LF; a final line break does not make an empty last string.
  void SetTextStr(const AnsiString& text) override;
  // AnsiCompareText.
  int CompareStrings(const AnsiString& a, const AnsiString& b) const override;

 private:
  friend class TStringsCore<TStrings, AnsiString>;
  static constexpr bool kIgnoresUnbalancedEndUpdate = true;

  AnsiString GetDelimited(char delimiter, char quote, bool strict) const;
  void SetDelimited(const AnsiString& text, char delimiter, char quote, bool strict);
  void DefineLines(TFiler* filer);
  void ReadData(TReader* reader);
  void WriteData(TWriter* writer);
  static inline void (TStrings::*FDefineLines)(TFiler* filer) = nullptr;

  char FDelimiter = ',';
  char FQuoteChar = '"';
  char FNameValueSeparator = '=';
  bool FStrictDelimiter = false;
  TInterfacePtr<IStringsAdapter> FAdapter;
};

// Orders the strings at two indices of `list`: below zero when the first comes first.
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

// A string list that stores its strings (TStringListCore). A Sorted list keeps them in CompareStrings
// order (AnsiCompareText, or AnsiCompareStr when CaseSensitive); CustomSort is a stable sort (equal
// strings keep their order).
class TStringList : public TStringListCore<TStringList, TStrings> {
  TK_CLASS(TStringList)

  TStringList() = default;

  // On a sorted list EStringListError "Operation not allowed on sorted list"; both indices are checked
  // before anything moves.
  void Move(int curIndex, int newIndex) override;
  // Below the count EStringListError "List capacity out of bounds (%d)".
  void SetCapacity(int capacity) override;

 private:
  friend class TStringListCore<TStringList, TStrings>;
  static constexpr bool kStableSort = true;
  static constexpr bool kAnnouncesUpdateStart = true;
  static int LocaleCompare(const AnsiString& a, const AnsiString& b, bool caseSensitive);
};

}  // namespace tk
