// Copying the selection: the formats the control's options ask for, in a fixed order, and the selected
// picture.

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFFontTable.h"
#include "richtext/layout/FormattedData.h"
#include "richtext/layout/RPClipboard.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// The return value tells whether copying is wanted at all (a format option or HasOnCopy), not
// whether it happened: with nothing selected, or with no clipboard, it is still true when a format
// is enabled. The order matters: the clipboard is opened and cleared, DoCopy runs, and only then
// are the formats added.
bool TCustomRPFormattedData::CopyToClipboard(TColor color, TRPBackground* background) {
  // While a cell is being edited the selection is the inplace document's, so it does the whole
  // copy, with clNone and no background in place of the caller's.
  if (TCustomRPFormattedData* inplace = GetActiveInplaceData())
    return inplace->CopyToClipboard(clNone, nullptr);
  const TRPOptions options = GetOptions();
  const bool copies = options.Contains(rpoAutoCopyText) || options.Contains(rpoAutoCopyRPF) ||
                      options.Contains(rpoAutoCopyUnicodeText) || options.Contains(rpoAutoCopyRTF) ||
                      options.Contains(rpoAutoCopyImage) || HasOnCopy();
  if (!copies || !SelectionExists(true, true)) return copies;
  IRPClipboard* clipboard = GetRPClipboard();
  if (!clipboard) return copies;
  clipboard->Open();
  // The guard closes the clipboard on every way out from here, an exception from a format writer
  // included.
  ScopeGuard close([&] { clipboard->Close(); });
  // Clearing has to come before DoCopy and the format writers, or it would wipe what they put
  // there.
  clipboard->Clear();
  DoCopy();
  if (options.Contains(rpoAutoCopyRPF)) CopyRPF(color, background);
  // NT-family systems make CF_TEXT from CF_UNICODETEXT themselves, in the user's code page.
  if (options.Contains(rpoAutoCopyText) && !(IsWinNT && options.Contains(rpoAutoCopyUnicodeText)))
    CopyTextA();
  if (options.Contains(rpoAutoCopyImage)) CopyImage();
  if (options.Contains(rpoAutoCopyUnicodeText)) CopyTextW();
  if (options.Contains(rpoAutoCopyRTF)) CopyRTF(color, background);
  return copies;
}

void TCustomRPFormattedData::CopyRPF(TColor color, TRPBackground* background) {
  IRPClipboard* clipboard = GetRPClipboard();
  AnsiString block;
  // When the block cannot be made, this format is left out and the rest of the copy goes on.
  if (clipboard && MakeRPFBlock(block, color, background)) clipboard->SetBlock(TRPClipFormat::RPF, block);
}

bool TCustomRPFormattedData::WriteSelectionRPF(TStream* stream, TColor color, TRPBackground* background) {
  return WriteRPF(this, stream, true, nullptr, background, color);
}

bool TCustomRPFormattedData::WriteSelectionRTF(TStream* stream, TColor color, TRPBackground*) {
  return WriteRTF(this, stream, WideString(), GetTwipsPerPixel(), nullptr, nullptr, nullptr, nullptr, nullptr,
                  0, color, true);
}

void TCustomRPFormattedData::CopyRTF(TColor color, TRPBackground* background) {
  IRPClipboard* clipboard = GetRPClipboard();
  if (!clipboard) return;
  TMemoryStream stream;
  // The selection is written to memory first, so a failed write puts no partial RTF on the
  // clipboard.
  if (!WriteSelectionRTF(&stream, color, background)) return;
  clipboard->SetBlock(TRPClipFormat::RTF, stream.Bytes());
}

void TCustomRPFormattedData::CopyTextA() {
  IRPClipboard* clipboard = GetRPClipboard();
  if (!clipboard || !SelectionExists(true, true)) return;
  AnsiString text;
  GetSelText(false, text);
  clipboard->SetText(text);
}

void TCustomRPFormattedData::CopyTextW() {
  IRPClipboard* clipboard = GetRPClipboard();
  if (!clipboard || !SelectionExists(true, true)) return;
  AnsiString text;
  GetSelText(true, text);
  // One terminating zero character, nothing more.
  text.append(2, '\0');
  clipboard->SetBlock(TRPClipFormat::UnicodeText, text);
}

void TCustomRPFormattedData::CopyImage() {
  IRPClipboard* clipboard = GetRPClipboard();
  TPicture* picture = GetSelectedImage();
  if (!clipboard || !picture) return;
  try {
    clipboard->SetPicture(picture);
  } catch (const std::exception&) {
    // A picture that cannot go on the clipboard leaves the other formats of the copy.
  }
}

TPicture* TCustomRPFormattedData::GetSelectedImage() {
  TCustomRPItemInfo* item = GetSelectedImageItem();
  return item ? item->GetPicture() : nullptr;
}

TCustomRPItemInfo* TCustomRPFormattedData::GetSelectedImageItem() {
  if (TCustomRPFormattedData* inplace = GetActiveInplaceData()) return inplace->GetSelectedImageItem();
  int first, last;
  Longint firstOffs, lastOffs;
  // Ordered bounds, so first <= last even for a selection made backwards; negative item numbers
  // mean there is no selection.
  GetSelectionBounds(first, last, firstOffs, lastOffs, true);
  if (first < 0 || last < 0) return nullptr;
  int candidate = -1;
  if (first == last) {
    // An item that is not text has offset 0 before it and 1 after it, so 0 to 1 within one item
    // covers it whole.
    if (firstOffs <= 0 && lastOffs >= 1) candidate = first;
  } else if (last == first + 1) {
    // Two items: either the selection starts behind the first and takes in the second, or it
    // starts before the first and stops just before the second.
    if (firstOffs >= GetOffsAfterItem(first) && lastOffs >= GetOffsAfterItem(last))
      candidate = last;
    else if (firstOffs == GetOffsBeforeItem(first) && lastOffs == GetOffsBeforeItem(last))
      candidate = first;
  } else if (last == first + 2) {
    // Three items: only the middle one may be covered. With text "ab", a picture and text "cd",
    // offset 3 of the first to offset 1 of the third gives the picture.
    if (firstOffs == GetOffsAfterItem(first) && lastOffs == GetOffsBeforeItem(last)) candidate = first + 1;
  }
  // The kind of item is not checked here; GetSelectedImage asks the item for its picture, and
  // CopyImage gives up when that is null.
  return candidate >= 0 ? GetItem(candidate) : nullptr;
}

}  // namespace tk
