// The editor's clipboard: what it can paste, the paste in order of preference (the component's own
// format, RTF, Unicode or 8-bit text, bitmap, metafile), each format's reading, cutting, and the source
// folder of pasted HTML-clipboard RTF.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/layout/DropData.h"
#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Metafile.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/ShellDropBlocks.h"

namespace tk {

namespace {

// The metafile resolution assumed when the clipboard's says nothing: twips.
constexpr int kMetafileDefaultInch = 1440;

bool HasFormat(Word format) { return format != 0 && Clipboard()->HasFormat(format); }

// The clipboard's text as the editor takes it: the 8-bit name of a pasted picture.
AnsiString ClipboardTextOrEmpty(bool wanted) {
  return wanted && HasFormat(CF_TEXT) ? Clipboard()->AsText() : AnsiString();
}

}  // namespace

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
  const std::string_view rpf =
      RPFBlockContent(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  // A length, then that many bytes of RPF: a block without any is not a document, and one whose length
  // runs past its end is not ours to read.
  if (rpf.empty()) {
    if (block.size() > 4) EditData()->Beep();
    return false;
  }
  TMemoryStream stream;
  stream.WriteBuffer(rpf.data(), rpf.size());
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
  TRPRTFReaderProperties* props = RTFReadProperties();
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
  const WideString text = ParseNulTerminatedWideText(block);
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
  // The picture shows at the metafile's own size, not at its resolution's.
  const int width = metafile->Width(), height = metafile->Height();
  InsertPictureSized(ClipboardTextOrEmpty(textAsName), metafile.release(), 0, width, height);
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
