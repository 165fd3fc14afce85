// TClipboard: open brackets, global memory blocks and the picture formats.
#include "toolkit/controls/Clipboard.h"

#include <cstring>
#include <memory>
#include <span>

#include "toolkit/controls/LockedBlock.h"
#include "toolkit/controls/Window.h"
#include "toolkit/graphics/GraphicRegistry.h"
#include "toolkit/graphics/Picture.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/UnitRegistry.h"
#include "toolkit/rtl/WideConvert.h"

namespace tk {

// Wraps the system clipboard in counted open brackets, so that methods can call each other while
// the clipboard is opened and closed once. Each reader or writer takes its own bracket; writers
// call Adding before SetClipboardData, which empties the old contents only for the first data of
// the outermost bracket. Text and raw blocks travel as global memory, pictures through the graphic
// classes' own clipboard forms. One process-wide object is made on demand and freed when its unit
// stops.
const char* const SCannotOpenClipboard = "Cannot open clipboard";
const char* const SInvalidClipFmt = "Invalid clipboard format";

TK_IMPLEMENT_CLASS(TClipboard, TPersistent)

namespace {

// Another program may hold the clipboard for a moment (the system's own clipboard service does while
// it copies new data); a few short retries ride that out before the open counts as failed.
constexpr int kOpenAttempts = 10;
// Ten attempts have nine waits between them, so a failing Open blocks its caller for about 90 ms
// or more.
constexpr DWORD kOpenRetryMs = 10;

// The characters of a NUL-terminated text block, never reading past its end.
template <class Char>
std::basic_string<Char> TextOfBlock(HANDLE block) {
  TLockedBlock locked(block);
  const std::span<const Byte> bytes = locked.Span();
  if (bytes.empty()) return {};
  const auto* chars = reinterpret_cast<const Char*>(bytes.data());
  // Whole characters only: a block of 7 bytes read as char16_t counts 3, and the odd byte is
  // ignored. The count also bounds the search when the block has no NUL.
  const size_t count = bytes.size() / sizeof(Char);
  size_t length = 0;
  while (length < count && chars[length] != 0) ++length;
  return std::basic_string<Char>(chars, length);
}

// Closes the clipboard object's bracket when a scope ends.
class TOpenBracket {
 public:
  // If Open throws, the destructor does not run, which matches the count: a failed Open has not
  // raised it.
  explicit TOpenBracket(TClipboard& clipboard) : clipboard_(clipboard) { clipboard_.Open(); }
  ~TOpenBracket() { clipboard_.Close(); }
  TOpenBracket(const TOpenBracket&) = delete;
  TOpenBracket& operator=(const TOpenBracket&) = delete;

 private:
  TClipboard& clipboard_;
};

TOwned<TClipboard>& TheClipboard() {
  static TOwned<TClipboard> clipboard;
  return clipboard;
}

// The clipboard object and its window go with the unit, while the window system is still there.
const TUnitRegistration kClipboardUnit({TUnitId::Controls, nullptr, [] { TheClipboard().reset(); }});

}  // namespace

TClipboard::~TClipboard() {
  // One call is enough for any nesting depth, since only the outermost Open opened the system
  // clipboard.
  if (FOpenRefCount > 0) CloseClipboard();
  DeallocateHWnd(FWindow);
}

HWND TClipboard::Handle() {
  if (!FWindow) FWindow = AllocateHWnd(TWndMethod(this, &TClipboard::WndProc));
  return FWindow;
}

void TClipboard::WndProc(TMessage& message) {
  message.Result = DefWindowProcW(FWindow, message.Msg, message.WParam, message.LParam);
}

void TClipboard::Open() {
  if (FOpenRefCount == 0) {
    // A real window is needed: after OpenClipboard with a null owner, EmptyClipboard leaves the
    // clipboard without an owner and SetClipboardData fails.
    HWND owner = Handle();
    bool opened = false;
    for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt) {
      if (attempt > 0) Sleep(kOpenRetryMs);
      opened = OpenClipboard(owner) != FALSE;
    }
    if (!opened) throw EClipboardException(SCannotOpenClipboard);
    // Reset only by the outermost Open; a nested one must keep the flag, or the next format put
    // would wipe those before it.
    FEmptied = false;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
  TOpenBracket open(*this);
  EmptyClipboard();
}

// Clear opens a nested bracket here, taking the count from 1 to 2 and back, so the clipboard stays
// open. Outside a bracket this does nothing.
void TClipboard::Adding() {
  if (FOpenRefCount != 0 && !FEmptied) {
    Clear();
    FEmptied = true;
  }
}

// Needs no bracket: the system answers this, and the format count below, without the clipboard
// being open.
bool TClipboard::HasFormat(Word format) { return IsClipboardFormatAvailable(format) != FALSE; }

int TClipboard::FormatCount() { return CountClipboardFormats(); }

std::vector<Word> TClipboard::Formats() {
  TOpenBracket open(*this);
  std::vector<Word> result;
  // Passing 0 asks for the first format and passing a format asks for the one after it; 0 comes
  // back at the end.
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
    result.push_back(static_cast<Word>(format));
  return result;
}

HANDLE TClipboard::GetAsHandle(Word format) {
  TOpenBracket open(*this);
  return GetClipboardData(format);
}

void TClipboard::SetAsHandle(Word format, HANDLE value) {
  TOpenBracket open(*this);
  Adding();
  // Ownership passes only on success; when this throws, the handle is still the caller's to free.
  if (!SetClipboardData(format, value)) RaiseLastOSError();
}

void TClipboard::SetBuffer(Word format, const void* buffer, size_t size) {
  TOpenBracket open(*this);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) RaiseLastOSError();
  // Ours to free until the clipboard takes it.
  ScopeGuard release([&] { GlobalFree(block); });
  void* data = GlobalLock(block);
  if (!data) RaiseLastOSError();
  if (size) std::memcpy(data, buffer, size);
  GlobalUnlock(block);
  // Emptied only now, with the block filled, so a failed allocation or lock leaves the old
  // contents in place.
  Adding();
  if (!SetClipboardData(format, block)) RaiseLastOSError();
  release.Dismiss();
}

std::vector<Byte> TClipboard::GetBuffer(Word format) {
  TOpenBracket open(*this);
  // The bytes are copied while the bracket is open, because the block belongs to the clipboard and
  // can vanish once it closes.
  TLockedBlock locked(GetClipboardData(format));
  const std::span<const Byte> bytes = locked.Span();
  return std::vector<Byte>(bytes.begin(), bytes.end());
}

AnsiString TClipboard::AsText() {
  TOpenBracket open(*this);
  return TextOfBlock<char>(GetClipboardData(CF_TEXT));
}

// The extra byte is the terminating NUL: "abc" puts 4 bytes.
void TClipboard::SetAsText(const AnsiString& value) { SetBuffer(CF_TEXT, value.c_str(), value.size() + 1); }

WideString TClipboard::AsWideText() {
  TOpenBracket open(*this);
  WideString text = TextOfBlock<char16_t>(GetClipboardData(CF_UNICODETEXT));
  if (text.empty()) text = AnsiToWide(AsText());
  return text;
}

void TClipboard::SetAsWideText(const WideString& value) {
  // This outer bracket joins the two SetBuffer calls below; without it the second would empty the
  // clipboard and lose the 8-bit text.
  TOpenBracket open(*this);
  SetAsText(WideToAnsi(value));
  SetBuffer(CF_UNICODETEXT, value.c_str(), (value.size() + 1) * sizeof(char16_t));
}

void TClipboard::Assign(TPersistent* source) {
  if (Is<TPicture>(source))
    AssignGraphic(static_cast<TPicture*>(source)->Graphic());
  else if (Is<TGraphic>(source))
    AssignGraphic(static_cast<TGraphic*>(source));
  else
    TPersistent::Assign(source);
}

void TClipboard::AssignGraphic(TGraphic* source) {
  if (!source) return;
  TOpenBracket open(*this);
  Adding();
  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  source->SaveToClipboardFormat(format, data, palette);
  if (!data) return;
  if (!SetClipboardData(format, data)) {
    // Read before DeleteObject, which could overwrite the last error.
    const DWORD error = GetLastError();
    DeleteObject(palette);
    RaiseOSError(error);
  }
  // The picture is already on the clipboard, so a refused palette is just deleted and not
  // reported.
  if (palette && !SetClipboardData(CF_PALETTE, palette)) DeleteObject(palette);
}

void TClipboard::AssignTo(TPersistent* dest) {
  if (Is<TPicture>(dest))
    AssignToPicture(static_cast<TPicture*>(dest));
  else if (Is<TGraphic>(dest))
    AssignToGraphic(static_cast<TGraphic*>(dest));
  else
    TPersistent::AssignTo(dest);
}

void TClipboard::AssignToPicture(TPicture* dest) {
  TOpenBracket open(*this);
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    // Ids above 0xFFFF are skipped because the cast to Word would turn them into other formats:
    // 0x10002 would become 2.
    if (format > 0xFFFF || !TPicture::SupportsClipboardFormat(static_cast<Word>(format))) continue;
    auto* palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    dest->LoadFromClipboardFormat(static_cast<Word>(format), GetClipboardData(format), palette);
    return;
  }
  throw EInvalidGraphic(SInvalidClipFmt);
}

void TClipboard::AssignToGraphic(TGraphic* dest) {
  TOpenBracket open(*this);
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (format > 0xFFFF) continue;
    TGraphicClass cls = FindGraphicClassByClipboardFormat(static_cast<Word>(format));
    // Accepts a registered class that is the destination's own class, an ancestor or a descendant
    // of it; the first match in clipboard order wins.
    if (!cls || !(dest->InheritsFrom(cls) || cls->InheritsFrom(dest->ClassType()))) continue;
    auto* palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    dest->LoadFromClipboardFormat(static_cast<Word>(format), GetClipboardData(format), palette);
    return;
  }
  throw EInvalidGraphic(SInvalidClipFmt);
}

Word TClipboard::RegisterFormat(std::string_view name) {
  // The AnsiString copy supplies the terminating NUL that a string_view need not have. Registered
  // ids lie in 0xC000 to 0xFFFF, so they fit a Word.
  const UINT format = RegisterClipboardFormatA(AnsiString(name).c_str());
  if (format == 0) RaiseLastOSError();
  return static_cast<Word>(format);
}

TClipboard* Clipboard() {
  auto& clipboard = TheClipboard();
  if (!clipboard) clipboard.reset(Create<TClipboard>());
  return clipboard.get();
}

TClipboard* SetClipboard(TClipboard* value) {
  auto& clipboard = TheClipboard();
  // Released before the reset, which would otherwise delete the object being returned. With a null
  // value the next Clipboard call makes a new one.
  TClipboard* old = clipboard.release();
  clipboard.reset(value);
  return old;
}

}  // namespace tk
