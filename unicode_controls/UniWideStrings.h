// TWideStrings: the abstract list of wide strings with an object each, modelled on the toolkit's TStrings.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/List.h"  // SListIndexError
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TFiler;
class TReader;
class TStream;
class TStrings;
class TWriter;

// Indexed from 0. Descendants store the strings (Get, GetCount, Insert, Delete, Clear); everything else
// is built on those here. Text splits at CR LF, a lone CR, a lone LF and U+2028; files and streams hold
// UTF-16 little-endian text.
class TWideStrings : public TPersistent {
  TK_CLASS(TWideStrings)

  using TString = WideString;
  TWideStrings() = default;
  TWideStrings(const TWideStrings&) = delete;
  TWideStrings& operator=(const TWideStrings&) = delete;

  int Count() const { return GetCount(); }
  WideString Strings(int index) const { return Get(index); }
  void SetStrings(int index, const WideString& s) { Put(index, s); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* obj) { PutObject(index, obj); }
  int Capacity() const { return GetCapacity(); }

  virtual int Add(const WideString& s);
  virtual int AddObject(const WideString& s, TObject* obj);
  // Every item with its object, inside one update; 8-bit items are widened in the default code page.
  virtual void AddAnsiStrings(TStrings* strings);
  virtual void AddStrings(TWideStrings* strings);
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Insert(int index, const WideString& s) = 0;
  virtual void InsertObject(int index, const WideString& s, TObject* obj);
  virtual void Move(int curIndex, int newIndex);
  // The first index whose string CompareStrings finds equal, or -1.
  virtual int IndexOf(const WideString& s) const;
  // The first index of a string holding the separator whose text before it CompareStrings finds equal
  // to `name`, or -1.
  virtual int IndexOfName(const WideString& name) const;
  virtual int IndexOfObject(TObject* obj) const;
  // Same count and code-unit-equal strings; objects are not compared.
  bool Equals(const TWideStrings* other) const;

  // Every string followed by CR LF; setting replaces the list, one string per line.
  WideString Text() const { return GetTextStr(); }
  void SetText(const WideString& text) { SetTextStr(text); }
  // The text in a new WideBufNew buffer, which the caller frees with WideBufFree.
  virtual WideChar* GetText() const;
  virtual void SetText(const WideChar* text);

  virtual void LoadFromFile(const WideString& fileName);
  virtual void LoadFromStream(TStream* stream);
  virtual void SaveToFile(const WideString& fileName);
  virtual void SaveToStream(TStream* stream);

  // Read as ",", '"' and "=" until set.
  WideChar Delimiter();
  void SetDelimiter(WideChar value);
  WideChar QuoteChar();
  void SetQuoteChar(WideChar value);
  WideChar NameValueSeparator();
  void SetNameValueSeparator(WideChar value);

  void BeginUpdate();
  void EndUpdate();

  // From another wide list or a toolkit TStrings (with their separator, quote and delimiter).
  void Assign(TPersistent* source) override;

  // In window definitions the strings are the property "Strings", written as a list of wide strings when
  // they differ from the ancestor's (or, without one, when there are any). Read: one string value taken
  // as a whole text, or a list of 8-bit or wide strings.
  void DefineProperties(TFiler* filer) override;

 protected:
  void AssignTo(TPersistent* dest) override;

  virtual WideString Get(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int index) const { return nullptr; }
  virtual int GetCapacity() const { return Count(); }
  virtual void SetCapacity(int capacity) {}
  virtual WideString GetTextStr() const;
  // Replaces the object at `index`, keeping its object.
  virtual void Put(int index, const WideString& s);
  virtual void PutObject(int index, TObject* obj) {}
  virtual void SetTextStr(const WideString& text);
  virtual void SetUpdateState(bool updating) {}
  // The wide locale comparison, ignoring case.
  virtual int CompareStrings(const WideString& a, const WideString& b) const;
  int UpdateCount() const { return FUpdateCount; }
  // Reads the forms "Strings" accepts into the list.
  void ReadStrings(TReader* reader);

  // EStringListError with `msg` formatted with `data`.
  [[noreturn]] static void Error(const char* msg, int data);
  [[noreturn]] static void Error(const char* msg) { Error(msg, 0); }

 private:
  friend class TAnsiStringsForWideStringsAdapter;  // passes its update state on to the wide list

  enum TDefined : Byte { sdDelimiter = 1, sdQuoteChar = 2, sdNameValueSeparator = 4 };
  void WriteStrings(TWriter* writer);
  WideChar Defined(TDefined flag, WideChar& value, WideChar def);
  void SetDefined(TDefined flag, WideChar& value, WideChar newValue);

  Byte FDefined = 0;
  WideChar FDelimiter = 0;
  WideChar FQuoteChar = 0;
  WideChar FNameValueSeparator = 0;
  int FUpdateCount = 0;
};

}  // namespace tk
