// TNetHeaderList: protocol header lines kept raw, read and written by name, folded and unfolded.
#pragma once

#include <span>
#include <string_view>

#include "net/http/ProtocolUtils.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// An unsorted list of raw lines in arrival order: one header per "Name: value" line, plus continuation
// lines that begin with TAB or space. A name may occur more than once (Set-Cookie).
class TNetHeaderList : public TStringList {
  TK_CLASS(TNetHeaderList)

  explicit TNetHeaderList(HeaderQuoting quoting = hqPlain);

  AnsiString HeaderSeparator = ": ";
  bool UnfoldOnRead = true;
  bool FoldOnWrite = true;
  int FoldLength = 78;
  HeaderQuoting QuotingType;

  // The stored line itself, for callers that check or send the lines without copying each.
  const AnsiString& LineAt(int index) const { return StringAt(index); }
  // The text before the first ":" of the line, untrimmed; empty for a line without one.
  AnsiString HeaderNameAt(int index) const;
  // The first line from `from` on whose name equals `name` (ASCII case folded), or -1.
  int IndexOfHeader(std::string_view name, int from = 0) const;
  // The value of the header at `index`, unfolded when UnfoldOnRead; `index` ends after the header. An
  // index outside the list gives an empty value and stays.
  AnsiString ValueFromLine(int& index) const;
  // ValueFromLine into `value`, which keeps its memory for the next header read into it.
  void ValueFromLineInto(int& index, AnsiString& value) const;
  void SkipHeaderAt(int& index) const;
  // The first line of each of `names` (not empty, without a colon; ASCII case folded) into the same place
  // of `indices`, -1 for a name not there: one pass over the lines for all the headers a head is read for.
  void IndexOfHeaders(std::span<const std::string_view> names, std::span<int> indices) const;
  AnsiString GetHeaderValue(std::string_view name) const;
  // Replaces the first header of that name in place, appends a new one, or removes it for an empty value.
  void SetHeaderValue(std::string_view name, std::string_view value);
  // Appends even when the name exists; nothing for an empty name or value.
  void AddHeader(std::string_view name, std::string_view value);
  // Sets one parameter inside the header's value (removed when `value` trims to empty).
  void SetHeaderParam(std::string_view header, std::string_view param, std::string_view value);
  void CollectValues(std::string_view name, TStrings* dest) const;
  void RemoveContinuationLines(int index);
  // Line `index` becomes the folded header, its continuation lines inserted after it.
  void InsertFolded(std::string_view text, int index);
  void FoldToLines(std::string_view text, TStrings* dest) const;
  void AddFromNameValueList(TStrings* source);
  void CopyToNameValueList(TStrings* dest) const;

  // Another header list gives its raw lines; any other list is read as name=value lines.
  void AddStrings(TStrings* strings) override;

 protected:
  // A plain string list receives name=value lines with unfolded values.
  void AssignTo(TPersistent* dest) override;

 private:
  bool IsContinuation(int index) const;
  std::string_view NameViewAt(int index) const;
  // `plainName`: the name is not empty and has no colon, which a lookup asks once rather than per line.
  bool NameAtIs(int index, std::string_view name, bool plainName) const;
  static bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find(':') == std::string_view::npos;
  }
  // InsertFolded of a text the list may change (its trailing blanks go in place).
  void PutFolded(AnsiString& text, int index);

  // The line SetHeaderValue builds, kept with its memory.
  AnsiString FLineText;
};

}  // namespace tk
