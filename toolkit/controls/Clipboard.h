// TClipboard: the system clipboard as one process-wide object: nested open brackets that empty the
// clipboard once, text in the 8-bit and Unicode formats, raw blocks of any format, registered formats and
// pictures through the graphic classes' clipboard forms.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/controls/Messages.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TGraphic;
class TPicture;

extern const char* const SCannotOpenClipboard;  // "Cannot open clipboard"
extern const char* const SInvalidClipFmt;       // "Invalid clipboard format"

class TClipboard : public TPersistent {
  TK_CLASS(TClipboard)

  TClipboard() = default;
  ~TClipboard() override;
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Brackets nest: only the outermost Open opens the system clipboard (EClipboardException "Cannot open
  // clipboard" when another window holds it) and only the outermost Close closes it. Inside one bracket
  // the clipboard is emptied once, when the first data is put, so several formats go on together.
  void Open();
  void Close();
  bool IsOpen() const { return FOpenRefCount > 0; }
  // Empties the clipboard.
  void Clear();

  bool HasFormat(Word format);
  int FormatCount();
  // The formats on the clipboard in the order the system lists them.
  std::vector<Word> Formats();

  // The clipboard's handle of `format` (nil when absent); it stays the clipboard's, valid until the
  // clipboard changes.
  HANDLE GetAsHandle(Word format);
  // Puts a global memory block or a GDI object; the clipboard owns it from then on.
  void SetAsHandle(Word format, HANDLE value);
  // Copies `size` bytes into a new movable block and puts it.
  void SetBuffer(Word format, const void* buffer, size_t size);
  // A copy of the block of `format`, as large as the system says it is; empty when absent.
  std::vector<Byte> GetBuffer(Word format);

  // CF_TEXT, up to the first NUL and never beyond the block.
  AnsiString AsText();
  void SetAsText(const AnsiString& value);
  // CF_UNICODETEXT; without it (or when it is empty) CF_TEXT widened. Setting puts both formats in one
  // emptying: the 8-bit form and the wide one.
  WideString AsWideText();
  void SetAsWideText(const WideString& value);

  // From a picture or a graphic: its clipboard form (and palette) goes on the clipboard.
  void Assign(TPersistent* source) override;

  // The id of a format registered by name; the same name always gives the same id. EOSError on failure.
  static Word RegisterFormat(std::string_view name);

  // The window that owns what this object puts on the clipboard.
  HWND Handle();

 protected:
  // Into a picture (the first clipboard format a registered graphic class reads; EInvalidGraphic
  // "Invalid clipboard format" when none does) or a graphic of a class that reads one of the formats.
  void AssignTo(TPersistent* dest) override;
  // Empties the clipboard before the first data of an open bracket.
  void Adding();

 private:
  void AssignGraphic(TGraphic* source);
  void AssignToPicture(TPicture* dest);
  void AssignToGraphic(TGraphic* dest);
  void WndProc(TMessage& message);

  HWND FWindow = nullptr;
  int FOpenRefCount = 0;
  bool FEmptied = false;
};

// The process's clipboard, made on first use.
TClipboard* Clipboard();
// Replaces the process's clipboard object (a descendant with wide text of its own, a test double); the old
// one is returned to the caller, who frees it.
TClipboard* SetClipboard(TClipboard* value);

}  // namespace tk
