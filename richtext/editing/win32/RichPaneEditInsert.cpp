// The editor's insertion API: the frame every insert runs in (one undo group, the selection deleted
// first), text, files, tagged strings, tabs, pictures and documents at the caret.
#include "richtext/editing/EditRPData.h"
#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/model/GraphicItemInfo.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/graphics/Graphic.h"
#include "toolkit/platform/TextServices.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/FileStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

namespace {

// The picture's extra integer properties for its shown size.
constexpr int kPropImageWidth = 3;
constexpr int kPropImageHeight = 4;

}  // namespace

// On true the undo group is open and the caller must run EndInsertion, which the insert methods do
// through a ScopeGuard set right after the check. On false no group was opened, so EndInsertion
// must not run. The checks therefore come before BeginUndoGroup.
bool TCustomRichPaneEdit::BeginInsertion() {
  TRPEditRPData* data = EditData();
  if (data->PartialSelectedItem || !CanDelete()) {
    data->Beep();
    return false;
  }
  if (!CanChange(false)) return false;
  data->BeginUndoGroup(TRPUndoType::rputInsert, true);
  data->SetUndoGroupMode(true);
  data->TakeCaretItemTag();
  if (SelectionExists()) {
    // The text goes in with the style it replaces begun in, and with its tag.
    const Longint styleNo = data->CurTextStyleNo;
    // The flag is up only for this block, and the guard lowers it even if the deletion throws.
    data->State |= rpstKeepPendingTag;
    ScopeGuard keep([&] { data->State &= ~rpstKeepPendingTag; });
    data->DeleteSelectionUndoable();
    // Deleting may leave another current style behind, so the number saved beforehand is set
    // again.
    SetCurTextStyleNo(styleNo);
  }
  data->Deselect(nullptr, false);
  return true;
}

// The group is closed before Change runs, so whatever a change handler does is not drawn into this
// undo step. As it runs from a guard, it also follows an insertion that answered false or threw.
void TCustomRichPaneEdit::EndInsertion() {
  EditData()->SetUndoGroupMode(false);
  Invalidate();
  Change();
}

// With a cell editor open the call is passed on until it reaches the innermost one, so caret,
// selection and undo group are all taken from the same document. The other inserts start the same
// way.
void TCustomRichPaneEdit::InsertText(const AnsiString& text, bool caretBefore) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->InsertText(text, caretBefore);
  if (!BeginInsertion()) return;
  ScopeGuard end([&] { EndInsertion(); });
  EditData()->InsertText(text, true, caretBefore);
}

// The string holds UTF-16 as raw bytes. The style is switched before BeginInsertion because that
// saves the current style and sets it again after deleting the selection; switched this early, the
// Unicode style is the one kept.
void TCustomRichPaneEdit::InsertTextW(const AnsiString& rawUnicode) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->InsertTextW(rawUnicode);
  SwitchToDefaultUnicodeStyle();
  if (!BeginInsertion()) return;
  ScopeGuard end([&] { EndInsertion(); });
  EditData()->InsertTextW(rawUnicode, true, false);
}

void TCustomRichPaneEdit::InsertTextW(std::u16string_view text) { InsertTextW(WideToRawUnicode(text)); }

// A refused insertion answers true without opening the file, so true alone does not prove that
// text went in. The two stream inserts below answer the same way, while InsertStringTag, InsertTab
// and the picture inserts give false.
bool TCustomRichPaneEdit::InsertTextFromFile(const WideString& fileName) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->InsertTextFromFile(fileName);
  if (!BeginInsertion()) return true;
  ScopeGuard end([&] { EndInsertion(); });
  return EditData()->InsertTextFromFile(fileName, false, false);
}

// Inserts the text as one item with its own copy of the tag. Each tab becomes a fixed number of
// spaces, not aligned to columns: with SpacesInTab at 4, "a\tb" becomes 6 characters. At zero or
// below, tabs are dropped.
bool TCustomRichPaneEdit::InsertStringTag(const AnsiString& text, const TRPTag& tag) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->InsertStringTag(text, tag);
  if (!BeginInsertion()) return false;
  ScopeGuard end([&] { EndInsertion(); });
  TRPEditRPData* data = EditData();
  // Read after BeginInsertion, which may have deleted a selection and set the style again.
  const Longint styleNo = data->CurTextStyleNo;
  AnsiString itemText;
  const Longint spaces = Style()->SpacesInTab;
  for (char c : text) {
    if (c == '\t')
      itemText.append(static_cast<size_t>(spaces > 0 ? spaces : 0), ' ');
    else
      itemText += c;
  }
  TCustomRPItemInfo* item =
      data->NewTextItem(CopyTag(tag, data->TagsArePChars()), data->CurParaStyleNo, false, false, styleNo);
  TFontInfo* font = Style()->TextStyles()->GetItem(data->GetActualCurTextStyleNo());
  // Conversion and flag belong together: the flag marks the item's text as two-byte units, so
  // setting one without the other would make the text unreadable. The code page comes from the
  // font's charset.
  if (font->Unicode) {
    itemText = AnsiToRawUnicode(itemText, CharsetToCodePage(font->Charset));
    item->ItemOptions |= rpioUnicode;
  }
  return data->InsertItemAtCaret(item, itemText, false, false);
}

// The tab is an item of its own with empty text; the text style it follows is kept in TextStyleNo.
bool TCustomRichPaneEdit::InsertTab() {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->InsertTab();
  if (!BeginInsertion()) return false;
  ScopeGuard end([&] { EndInsertion(); });
  TRPEditRPData* data = EditData();
  auto* tab = Create<TRPTabItemInfo>(data);
  tab->TextStyleNo = data->CurTextStyleNo;
  AnsiString text;
  return data->InsertItemAtCaret(tab, text, false, false);
}

// Zero for both sizes means that no size property is set on the item.
bool TCustomRichPaneEdit::InsertPicture(const AnsiString& name, TGraphic* graphic, Byte vAlign) {
  return InsertPictureSized(name, graphic, vAlign, 0, 0);
}

bool TCustomRichPaneEdit::InsertPictureSized(const AnsiString& name, TGraphic* graphic, Byte vAlign,
                                             Longint width, Longint height) {
  if (TCustomRichPaneEdit* inner = InnerEditor())
    return inner->InsertPictureSized(name, graphic, vAlign, width, height);
  // Ownership is taken only after the forwarding above, so an inner editor receives the graphic
  // still unowned and it is freed once at most. From release() on, the new item is responsible for
  // it.
  TOwned<TGraphic> owned(graphic);  // freed here when the insertion is refused
  if (!BeginInsertion()) return false;
  ScopeGuard end([&] { EndInsertion(); });
  TRPEditRPData* data = EditData();
  // The document prepares the picture for the palette mode as it takes the item.
  TRPGraphicItemInfo* item = TRPGraphicItemInfo::CreateWithImage(data, owned.release(), vAlign);
  // Each size is set independently: width 100 with height 0 stores only the width.
  if (width > 0) item->SetIntProperty(kPropImageWidth, width);
  if (height > 0) item->SetIntProperty(kPropImageHeight, height);
  AnsiString text = name;
  return data->InsertItemAtCaret(item, text, false, false);
}

bool TCustomRichPaneEdit::InsertRPFFromStream(TStream* stream) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->InsertRPFFromStream(stream);
  if (!BeginInsertion()) return true;
  ScopeGuard end([&] { EndInsertion(); });
  return EditData()->InsertRPFFromStream(stream);
}

// A file that cannot be opened and an error raised while reading both end as false. In the second
// case the guard in InsertRPFFromStream has closed the undo group before the exception arrives
// here.
bool TCustomRichPaneEdit::InsertRPFFromFile(const WideString& fileName) {
  try {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    return InsertRPFFromStream(&stream);
  } catch (const Exception&) {
    return false;
  }
}

bool TCustomRichPaneEdit::InsertRTFFromStream(TStream* stream) {
  if (TCustomRichPaneEdit* inner = InnerEditor()) return inner->InsertRTFFromStream(stream);
  if (!BeginInsertion()) return true;
  ScopeGuard end([&] { EndInsertion(); });
  return EditData()->InsertRTFFromStream(stream, RTFReadProperties());
}

bool TCustomRichPaneEdit::InsertRTFFromFile(const WideString& fileName) {
  // A file the user opened may name pictures beside it, or anywhere on a local drive.
  TRPRTFReaderProperties* props = RTFReadProperties();
  const AnsiString name = platform::WideToMultiByte(fileName);
  const size_t slash = name.find_last_of("\\/:");
  // Keeps the separator: "C:\docs\a.rtf" gives "C:\docs\", "C:a.rtf" gives "C:", and a bare file
  // name gives an empty path.
  props->BasePath = slash == AnsiString::npos ? AnsiString() : name.substr(0, slash + 1);
  props->AllowAbsolutePicturePaths = true;
  // Both settings apply to this one load. They are reset to empty and false, not to their earlier
  // values, so settings a caller made before do not survive the call. Standing outside the try,
  // the guard also runs when the file cannot be opened.
  ScopeGuard clear([&] {
    props->BasePath.clear();
    props->AllowAbsolutePicturePaths = false;
  });
  try {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    return InsertRTFFromStream(&stream);
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tk
