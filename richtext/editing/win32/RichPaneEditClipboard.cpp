// The editor's clipboard: what it can paste, the paste in order of preference (the component's own
// format, RTF, Unicode or 8-bit text, bitmap, metafile), each format's reading, cutting, and the source
// folder of pasted HTML-clipboard RTF.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/formats/RTFImport.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/base/Endian.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The metafile resolution assumed when the clipboard's says nothing: twips.
constexpr int kMetafileDefaultInch = 1440;
// The picture's extra integer properties for its shown size.
constexpr int kPropImageWidth = 3;
constexpr int kPropImageHeight = 4;

bool HasFormat(Word format) { return format != 0 && Clipboard()->HasFormat(format); }

// The clipboard's text as the editor takes it: the 8-bit name of a pasted picture.
AnsiString ClipboardTextOrEmpty(bool wanted) {
  return wanted && HasFormat(CF_TEXT) ? Clipboard()->AsText() : AnsiString();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// UTF-8 to the system's 8-bit code page, through UTF-16.
AnsiString Utf8ToSystemAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (wideLength <= 0) return AnsiString(text);
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), wideLength);
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  AnsiString result(static_cast<size_t>(std::max(length, 0)), '\0');
  if (length > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace

AnsiString HTMLSourceFolder(std::string_view block) {
  static constexpr std::string_view kSourceUrl = "SourceURL:";
  static constexpr std::string_view kFile = "file://";
  static constexpr std::string_view kHttp = "http://";
  const size_t at = block.find(kSourceUrl);
  if (at == std::string_view::npos) return {};
  std::string_view url = block.substr(at + kSourceUrl.size());
  url = url.substr(0, std::min(url.size(), url.find_first_of(std::string_view("\0\n\r", 3))));
  AnsiString path = Utf8ToSystemAnsi(url);
  const bool http = StartsWithNoCase(path, kHttp);
  const bool file = StartsWithNoCase(path, kFile);
  if (file || http) path.erase(0, kFile.size());
  // "file:///C:/..." names a drive path: the slash before the drive is the URL's, not the path's.
  if (file && path.size() > 2 && path[0] == '/' && path[2] == ':') path.erase(0, 1);
  std::replace(path.begin(), path.end(), '/', '\\');
  const size_t end = path.find_last_of("\\:");
  path.resize(end == AnsiString::npos ? 0 : end + 1);
  if (http) {
    std::replace(path.begin(), path.end(), '\\', '/');
    path.insert(0, kHttp);
  }
  return path;
}

bool TCustomRichPaneEdit::CanPaste() {
  return HasFormat(CF_TEXT) || HasFormat(CF_UNICODETEXT) || HasFormat(CF_BITMAP) ||
         HasFormat(CF_METAFILEPICT) || CanPasteRTF() || CanPasteRPF();
}

bool TCustomRichPaneEdit::CanPasteRPF() { return HasFormat(CFRP_RPF); }

bool TCustomRichPaneEdit::CanPasteRTF() { return HasFormat(CFRP_RTF); }

void TCustomRichPaneEdit::Paste() {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->Paste();
  if (!CanChange(false)) return;
  bool doDefault = true;
  if (OnPaste) OnPaste(this, doDefault);
  if (!doDefault) return;
  try {
    if (CanPasteRPF()) {
      PasteRPF();
      return;
    }
    // RTF without usable data falls back to the plain formats.
    if (CanPasteRTF() && PasteRTF()) return;
    if (HasFormat(CF_UNICODETEXT) && (CurTextStyleIsUnicode() || !HasFormat(CF_TEXT)))
      PasteTextW();
    else if (HasFormat(CF_TEXT))
      PasteText();
    else if (HasFormat(CF_BITMAP))
      PasteBitmap(false);
    else if (HasFormat(CF_METAFILEPICT))
      PasteMetafile(false);
  } catch (const Exception&) {
    // A paste that fails leaves the document as it was; the user hears it.
    EditData()->Beep();
  }
}

bool TCustomRichPaneEdit::PasteRPF() {
  TClipboard* clip = Clipboard();
  clip->Open();
  ScopeGuard close([&] { clip->Close(); });
  const std::vector<Byte> block = clip->GetBuffer(CFRP_RPF);
  // A length, then that many bytes of RPF; a block without any is not a document, and one whose length
  // runs past its end is not ours to read.
  if (block.size() <= 4) return false;
  const uint32_t length = LoadU32LE(block.data());
  if (length > block.size() - 4) {
    EditData()->Beep();
    return false;
  }
  TMemoryStream stream;
  stream.WriteBuffer(block.data() + 4, length);
  stream.SetPosition(0);
  return InsertRPFFromStream(&stream);
}

bool TCustomRichPaneEdit::PasteRTF() {
  TClipboard* clip = Clipboard();
  std::vector<Byte> block;
  {
    clip->Open();
    ScopeGuard close([&] { clip->Close(); });
    const HANDLE handle = clip->GetAsHandle(CFRP_RTF);
    if (!handle || handle == INVALID_HANDLE_VALUE) return false;
    block = clip->GetBuffer(CFRP_RTF);
  }
  if (block.empty()) return false;
  TMemoryStream stream;
  stream.WriteBuffer(block.data(), block.size());
  stream.SetPosition(0);
  // Pictures named relative to the page the RTF was copied from are read from its folder.
  TRPRTFReaderProperties* props = EditData()->GetRTFReadProperties();
  props->BasePath = GetHTMLSourcePath();
  ScopeGuard clear([&] { props->BasePath.clear(); });
  return InsertRTFFromStream(&stream);
}

void TCustomRichPaneEdit::PasteTextW() {
  if (!CanChange(false)) return;
  std::vector<Byte> block;
  {
    TClipboard* clip = Clipboard();
    clip->Open();
    ScopeGuard close([&] { clip->Close(); });
    block = clip->GetBuffer(CF_UNICODETEXT);
  }
  std::u16string text(block.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), block.data(), text.size() * 2);
  text.resize(std::min(text.size(), text.find(u'\0')));
  if (!text.empty()) InsertTextW(text);
}

void TCustomRichPaneEdit::PasteText() {
  if (!CanChange(false)) return;
  InsertText(Clipboard()->AsText());
}

void TCustomRichPaneEdit::PasteBitmap(bool textAsName) {
  if (!CanChange(false)) return;
  TOwned<TBitmap> bitmap(Create<TBitmap>());
  bitmap->Assign(Clipboard());
  InsertPicture(ClipboardTextOrEmpty(textAsName), bitmap.release(), 0);
}

void TCustomRichPaneEdit::PasteMetafile(bool textAsName) {
  if (!CanChange(false)) return;
  TOwned<TMetafile> metafile(Create<TMetafile>());
  metafile->Assign(Clipboard());
  if (metafile->Inch() == 0) metafile->SetInch(kMetafileDefaultInch);
  const int width = metafile->Width(), height = metafile->Height();
  if (!InsertPicture(ClipboardTextOrEmpty(textAsName), metafile.release(), 0)) return;
  // The picture shows at the metafile's own size, not at its resolution's.
  TRPEditRPData* data = EditData();
  const int itemNo = data->GetCaretItemNo();
  if (itemNo < 0 || itemNo >= data->GetItemCount() || data->GetItem(itemNo)->StyleNo != rpsnPicture) return;
  data->SetExtraIntPropertyUndoable(itemNo, kPropImageWidth, width);
  data->SetExtraIntPropertyUndoable(itemNo, kPropImageHeight, height);
}

void TCustomRichPaneEdit::CutToClipboard() {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->CutToClipboard();
  if (CanChange(false) && CopyToClipboard()) DeleteSelection();
}

AnsiString TCustomRichPaneEdit::GetHTMLSourcePath() {
  if (!HasFormat(CFRP_HTML)) return {};
  std::vector<Byte> block;
  {
    TClipboard* clip = Clipboard();
    clip->Open();
    ScopeGuard close([&] { clip->Close(); });
    block = clip->GetBuffer(CFRP_HTML);
  }
  return HTMLSourceFolder(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
}

}  // namespace tk
