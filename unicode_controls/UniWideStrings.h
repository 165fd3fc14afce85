// TWideStrings: the abstract list of wide strings with an object each, modelled on the toolkit's TStrings.
#pragma once

#include <string_view>

#include "toolkit/base/Types.h"
#include "toolkit/rtl/List.h"  // SListIndexError
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/StringsCore.h"

namespace tk {

class TFiler;
class TReader;
class TStream;
class TStrings;
class TWriter;

// A list of wide strings (TStringsCore). Text splits at CR LF, a lone CR, a lone LF and U+2028; files
// and streams hold UTF-16 little-endian text.
class TWideStrings : public TStringsCore<TWideStrings, WideString> {
  TK_CLASS(TWideStrings)

  TWideStrings() = default;

  // Every item with its object, inside one update; 8-bit items are widened in the default code page.
  virtual void AddAnsiStrings(TStrings* strings);
  // The first index of a string holding the separator whose text before it CompareStrings finds equal
  // to `name`, or -1.
  virtual int IndexOfName(const WideString& name) const;

  using TStringsCore::SetText;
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

  // From another wide list or a toolkit TStrings (with their separator, quote and delimiter).
  void Assign(TPersistent* source) override;

  // In window definitions the strings are the property "Strings", written as a list of wide strings when
  // they differ from the ancestor's (or, without one, when there are any). Read: one string value taken
  // as a whole text, or a list of 8-bit or wide strings.
  void DefineProperties(TFiler* filer) override;

 protected:
  void AssignTo(TPersistent* dest) override;

  virtual void SetCapacity(int capacity) {}
  void SetTextStr(const WideString& text) override;
  // The wide locale comparison, ignoring case.
  int CompareStrings(const WideString& a, const WideString& b) const override;
  // Reads the forms "Strings" accepts into the list.
  void ReadStrings(TReader* reader);

 private:
  friend class TAnsiStringsForWideStringsAdapter;  // passes its update state on to the wide list
  friend class TStringsCore<TWideStrings, WideString>;
  static constexpr bool kIgnoresUnbalancedEndUpdate = false;

  enum TDefined : Byte { sdDelimiter = 1, sdQuoteChar = 2, sdNameValueSeparator = 4 };
  void WriteStrings(TWriter* writer);
  WideChar Defined(TDefined flag, WideChar& value, WideChar def);
  void SetDefined(TDefined flag, WideChar& value, WideChar newValue);

  Byte FDefined = 0;
  WideChar FDelimiter = 0;
  WideChar FQuoteChar = 0;
  WideChar FNameValueSeparator = 0;
};

}  // namespace tk
