// String lists: the abstract TStrings (text, comma and delimited forms, name=value pairs, updates) and
// TStringList, which stores its strings and may keep them sorted.
#pragma once

#include "toolkit/base/Types.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Interfaces.h"
#include "toolkit/rtl/List.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/StringListCore.h"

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

// A list of strings, each with an associated object (not owned), indexed from 0. Descendants store the
// strings; TStrings builds everything else on Get/Put/Insert/Delete and their kin. Index errors raise
// EStringListError "List index out of bounds (%d)".
class TStrings : public TPersistent {
  TK_CLASS(TStrings)

  using TString = AnsiString;
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  ~TStrings() override;

  int Count() const { return GetCount(); }
  AnsiString Strings(int index) const { return Get(index); }
  void SetStrings(int index, const AnsiString& s) { Put(index, s); }
  AnsiString operator[](int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* obj) { PutObject(index, obj); }
  int Capacity() const { return GetCapacity(); }
  virtual void SetCapacity(int capacity) {}

  // Returns the new string's index.
  virtual int Add(const AnsiString& s);
  virtual int AddObject(const AnsiString& s, TObject* obj);
  // Adds every string of `strings` with its object, inside one update.
  virtual void AddStrings(TStrings* strings);
  virtual void Insert(int index, const AnsiString& s) = 0;
  virtual void InsertObject(int index, const AnsiString& s, TObject* obj);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  // The first index whose string CompareStrings finds equal to `s`, or -1.
  virtual int IndexOf(const AnsiString& s) const;
  // The first index of a "name=value" string whose name CompareStrings finds equal to `name`, or -1.
  virtual int IndexOfName(const AnsiString& name) const;
  virtual int IndexOfObject(TObject* obj) const;
  // Same count and byte-for-byte equal strings (objects are not compared).
  bool Equals(const TStrings* other) const;

  // Name and value of "name=value" strings (NameValueSeparator in place of "="). A string without the
  // separator has an empty name and an empty value.
  AnsiString Names(int index) const;
  AnsiString Values(const AnsiString& name) const;
  // Replaces the value of `name`, or adds "name=value"; an empty value deletes the string.
  void SetValues(const AnsiString& name, const AnsiString& value);
  AnsiString ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const AnsiString& value);

  // Every string followed by CR LF. Setting splits at CR LF, a lone CR or a lone LF; a final line break
  // does not make an empty last string.
  AnsiString Text() const { return GetTextStr(); }
  void SetText(const AnsiString& text) { SetTextStr(text); }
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

  // Changes between BeginUpdate and the matching EndUpdate are reported once (SetUpdateState).
  void BeginUpdate();
  void EndUpdate();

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
  virtual AnsiString Get(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int index) const { return nullptr; }
  // Replaces a string, keeping its object.
  virtual void Put(int index, const AnsiString& s);
  virtual void PutObject(int index, TObject* obj) {}
  virtual int GetCapacity() const { return Count(); }
  virtual AnsiString GetTextStr() const;
  virtual void SetTextStr(const AnsiString& text);
  // Called with true when the first BeginUpdate starts an update and with false when the last
  // EndUpdate ends it.
  virtual void SetUpdateState(bool updating) {}
  // The comparison of IndexOf and IndexOfName: AnsiCompareText.
  virtual int CompareStrings(const AnsiString& a, const AnsiString& b) const;
  int UpdateCount() const { return FUpdateCount; }

  [[noreturn]] static void Error(const char* msg, int data);
  [[noreturn]] static void Error(const char* msg);

 private:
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
  int FUpdateCount = 0;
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
