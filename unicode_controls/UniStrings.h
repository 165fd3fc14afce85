// TUniStrings: a wide string list with an 8-bit view of itself and files that carry a byte order mark;
// TAnsiStrings and the adapter that is that 8-bit view.
#pragma once

#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"
#include "unicode_controls/UniWideStrings.h"

namespace tk {

class TAnsiStringsForWideStringsAdapter;

// The character set of a text file, told by its byte order mark.
enum class TTextFileCharSet : Byte {
  fcsAnsi,     // 8-bit text in the default code page (no mark)
  fcsUtf16LE,  // FF FE
  fcsUtf16BE,  // FE FF
  fcsUtf8,     // EF BB BF
};
using enum TTextFileCharSet;

// The character set at the stream's position; the stream is left just behind a recognised mark, or
// where it was.
TTextFileCharSet DetectBomCharSet(TStream* stream);

// A toolkit string list that can load and save its text in a given code page.
class TAnsiStrings : public TStrings {
  TK_CLASS(TAnsiStrings)

  virtual void LoadFromStreamEx(TStream* stream, Cardinal codePage) = 0;
  virtual void SaveToStreamEx(TStream* stream, Cardinal codePage) = 0;
};

class TUniStrings : public TWideStrings {
  TK_CLASS(TUniStrings)

  TUniStrings();
  ~TUniStrings() override;

  // The list seen as 8-bit strings; assigning a toolkit list to it fills this list.
  TAnsiStrings* AnsiStrings() const;
  void SetAnsiStrings(TStrings* value);
  // The character set of the file LoadFromFile read last (UTF-16 little-endian before any).
  TTextFileCharSet LoadedFileCharSet() const { return FLoadedFileCharSet; }

  // Detects the character set by the file's byte order mark.
  void LoadFromFile(const WideString& fileName) override;
  void LoadFromStream(TStream* stream) override;
  // Files are saved as UTF-16 little-endian with the mark FF FE, whatever they were loaded from.
  void SaveToStream(TStream* stream) override;

  // Besides "Strings", three forms written by older tools are read (never written): "WideStrings" (like
  // "Strings"), "WideStringsW" (a list of UTF-8 texts) and "WideStrings_UTF7" (a list of UTF-7 texts). The
  // last two take effect only with WideStreamPropsEnabled (or, for "WideStringsW", while the list is
  // still empty) and outside design; otherwise they are read and dropped.
  void DefineProperties(TFiler* filer) override;

  // With `detect`, reads the byte order mark and decodes by it; otherwise reads UTF-16 little-endian.
  virtual void LoadFromStreamWithBom(TStream* stream, bool detect);
  virtual void SaveToStreamWithBom(TStream* stream, bool writeBom);

 private:
  void ReadWideStringsUTF8(TReader* reader);
  void ReadWideStringsUTF7(TReader* reader);
  void ReadEncodedList(TReader* reader, bool apply, WideString (*decode)(std::string_view));

  TOwned<TAnsiStringsForWideStringsAdapter> FAnsiStrings;
  TTextFileCharSet FLoadedFileCharSet = fcsUtf16LE;
};

// The 8-bit view of a wide list (not owned): every operation acts on the wide list, converting in its
// code page (0: the current default code page, looked up at each use).
class TAnsiStringsForWideStringsAdapter : public TAnsiStrings {
  TK_CLASS(TAnsiStringsForWideStringsAdapter)

  TAnsiStringsForWideStringsAdapter(TWideStrings* wideStrings, Cardinal codePage = 0);

  void Clear() override;
  void Delete(int index) override;
  void Insert(int index, const AnsiString& s) override;
  void LoadFromStreamEx(TStream* stream, Cardinal codePage) override;
  void SaveToStreamEx(TStream* stream, Cardinal codePage) override;

 protected:
  AnsiString Get(int index) const override;
  int GetCount() const override;
  TObject* GetObject(int index) const override;
  void Put(int index, const AnsiString& s) override;
  void PutObject(int index, TObject* obj) override;
  void SetUpdateState(bool updating) override;

 private:
  Cardinal CodePage() const;

  TWideStrings* FWideStrings;  // borrowed: the list this adapter belongs to
  Cardinal FCodePage;
};

}  // namespace tk
