// The document: item list, appending rules, checkpoints, deleting and item access.
#include "richtext/model/CustomRPData.h"

#include <algorithm>

#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/Graphemes.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/SharedRoutines.h"
#include "richtext/model/TabItemInfo.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

// Keeps a document as a flat list of items and builds it from text, ready-made items or another
// document. Text calls convert the encoding, expand tabs and end in AddItem, which settles
// paragraph and line bits before AddItemAsIs stores the entry. Checkpoints form a doubly linked
// chain in item order beside the list; CPCount counts the linked ones plus the pending NotAddedCP,
// which the next appended item takes over. Deleting tells the items, takes them out of the list
// and then frees them through FreeItem, which also updates the markers and the chain. A document
// may share another's list instead of owning one, and questions about the control are passed to
// the root document.
TK_IMPLEMENT_CLASS(TRPCPInfo, TObject)
TK_IMPLEMENT_CLASS(TCustomRPData, TPersistent)

const char* const RPDefaultDelimiters = " .;,:(){}\"/\\<>!?[]\x91\x92\x93\x94-+*=";
bool SavePageBreaksAsFormFeed = false;

namespace {

const char* const SItemOutOfBounds = "Item index is out of bounds";
const char* const SWrongItemClass = "Can't get or set this kind of information for this item";
const char* const STagsMismatch = "Can't assign RichPane to RichPane - tags types mismatch";

}  // namespace

void TRPCPInfo::Assign(const TRPCPInfo& source, bool tagsArePChars) {
  Name = source.Name;
  RaiseEvent = source.RaiseEvent;
  Persistent = source.Persistent;
  Tag = CopyTag(source.Tag, tagsArePChars);
}

TRPCPInfo* TRPCPInfo::CreateCopy(bool tagsArePChars) const {
  auto* cp = Create<TRPCPInfo>();
  cp->Assign(*this, tagsArePChars);
  return cp;
}

TCustomRPData::TCustomRPData() : FItems(nullptr) {}

namespace {
// What a sharing document shows until SetSharedItems and after its source went; it never changes a list.
TRPItemList* EmptySharedItems() {
  static TRPItemList empty;
  return &empty;
}
}  // namespace

void TCustomRPData::AfterConstruction() {
  TPersistent::AfterConstruction();
  // Here: ShareItems is answered by the most derived class.
  if (!ShareItems()) {
    // FItems is what the rest of the class reads; FOwnItems is set just for a document that owns
    // its list, so destroying a sharing document leaves the source's list alone.
    FOwnItems = std::make_unique<TRPItemList>();
    FItems = FOwnItems.get();
  } else {
    FItems = EmptySharedItems();
  }
}

// Clearing is done here and not in the destructor because Clear and FreeItem are virtual: once the
// base destructor runs, calls would no longer reach the derived class.
void TCustomRPData::BeforeDestruction() {
  Clear();
  TPersistent::BeforeDestruction();
}

TCustomRPData::~TCustomRPData() = default;

// ForwardRoot gives nil when this document is its own root, so the call ends in the default
// instead of recursing into itself. The forwarding methods below follow the same pattern.
TRPOptions TCustomRPData::GetOptions() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetOptions() : TRPOptions();
}

void TCustomRPData::SetOptions(TRPOptions value) {
  if (TCustomRPData* root = ForwardRoot()) root->SetOptions(value);
}

// Asks the parent rather than the root, so the search climbs one level at a time and any document
// on the way may answer with a style sheet of its own. Nil at the top means no style sheet, which
// the callers below check for.
TRPStyle* TCustomRPData::GetRPStyle() {
  TCustomRPData* parent = GetParentData();
  return parent ? parent->GetRPStyle() : nullptr;
}

bool TCustomRPData::GetDoInPaletteMode() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetDoInPaletteMode() : false;
}

TRPBiDiMode TCustomRPData::GetBiDiMode() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetBiDiMode() : rpbdUnspecified;
}

bool TCustomRPData::DoSaveItemToFile(const WideString& path, TCustomRPData* rpData, int itemNo,
                                     AnsiString& text, bool unicode, TRPSaveFormat format) {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->DoSaveItemToFile(path, rpData, itemNo, text, unicode, format) : false;
}

AnsiString TCustomRPData::GetDelimiters() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetDelimiters() : AnsiString(RPDefaultDelimiters);
}

TObject* TCustomRPData::GetParentControl() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetParentControl() : nullptr;
}

TRPMarkerList* TCustomRPData::GetMarkers(bool allowCreate) {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->GetMarkers(allowCreate) : nullptr;
}

void TCustomRPData::DestroyMarkers() {
  if (TCustomRPData* root = ForwardAbsoluteRoot()) root->DestroyMarkers();
}

TCustomImageList* TCustomRPData::DoRPFImageListNeeded(Longint tag) {
  TCustomRPData* root = ForwardRoot();
  return root ? root->DoRPFImageListNeeded(tag) : nullptr;
}

TGraphic* TCustomRPData::DoRPFPictureNeeded(const AnsiString& name, const TRPTag& tag) {
  TCustomRPData* root = ForwardRoot();
  return root ? root->DoRPFPictureNeeded(name, tag) : nullptr;
}

TComponent* TCustomRPData::DoRPFControlNeeded(const AnsiString& name, const TRPTag& tag) {
  TCustomRPData* root = ForwardRoot();
  return root ? root->DoRPFControlNeeded(name, tag) : nullptr;
}

AnsiString TCustomRPData::DoSaveComponentToFile(TComponent* control, TRPSaveFormat format) {
  TCustomRPData* root = ForwardAbsoluteRoot();
  return root ? root->DoSaveComponentToFile(control, format) : AnsiString();
}

void TCustomRPData::DoControlAction(TRPControlAction action, int itemNo, TObject* control) {
  if (TCustomRPData* root = ForwardRoot()) root->DoControlAction(action, itemNo, control);
}

// Unlike the control's options, these settings have a place to live without a control: a document
// that is its own root reads and writes its own field. Getter and setter must choose the same
// place.
TRPFOptions TCustomRPData::GetRPFOptions() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetRPFOptions() : FRPFOptions;
}

void TCustomRPData::SetRPFOptions(TRPFOptions value) {
  if (TCustomRPData* root = ForwardRoot())
    root->SetRPFOptions(value);
  else
    FRPFOptions = value;
}

Byte TCustomRPData::GetRPFWarnings() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetRPFWarnings() : FRPFWarnings;
}

void TCustomRPData::SetRPFWarnings(Byte value) {
  if (TCustomRPData* root = ForwardRoot())
    root->SetRPFWarnings(value);
  else
    FRPFWarnings = value;
}

TRPRTFOptions TCustomRPData::GetRTFOptions() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetRTFOptions() : FRTFOptions;
}

void TCustomRPData::SetRTFOptions(TRPRTFOptions value) {
  if (TCustomRPData* root = ForwardRoot())
    root->SetRTFOptions(value);
  else
    FRTFOptions = value;
}

TRPFReaderStyleMode TCustomRPData::GetRPFTextStylesReadMode() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetRPFTextStylesReadMode() : FRPFTextStylesReadMode;
}

TRPFReaderStyleMode TCustomRPData::GetRPFParaStylesReadMode() {
  TCustomRPData* root = ForwardRoot();
  return root ? root->GetRPFParaStylesReadMode() : FRPFParaStylesReadMode;
}

void TCustomRPData::InsertLoadedRPFItem(int& index, AnsiString text, TCustomRPItemInfo* item, bool& merged) {
  InsertItemAsIs(index, std::move(text), item);
  // The marker list needs the item's own position, so this comes before index moves on to the
  // place for the next item.
  AddMarkerToList(index);
  ++index;
  merged = false;
}

// Borrows the source's list pointer without copying any items. The source must outlive this use or
// DetachSharedItems must be called first.
void TCustomRPData::SetSharedItems(TCustomRPData* source) { FItems = source->FItems; }

void TCustomRPData::ResetSharedItems(TCustomRPData* source) {
  if (!ShareItems()) return;
  // For a sharing document Clear leaves the items alone; it drops the pending checkpoint, the
  // chain pointers and the document properties before the new list is taken.
  Clear();
  FItems = source->FItems;
}

void TCustomRPData::DetachSharedItems() {
  if (ShareItems()) FItems = EmptySharedItems();
}

// ---------------------------------------------------------------------------------------------- appending

void TCustomRPData::AddItem(AnsiString text, TCustomRPItemInfo* item) {
  const int count = GetItemCount();
  const bool fullLine = item->GetBoolProperty(TRPItemBoolProperty::ibpFullLine);
  // Paragraph -1 asks to continue the last item's line. After a last item of paragraph 2 the new
  // one gets the joining bit and ParaNo 2. An empty document or a full-line item at the end leaves
  // nothing to join, so the item starts a line.
  if (item->ParaNo == -1 && count > 0 &&
      !GetItem(count - 1)->GetBoolProperty(TRPItemBoolProperty::ibpFullLine)) {
    item->SetJoinsPrevious(true);
    item->ParaNo = GetItem(count - 1)->ParaNo;
  } else {
    // A list marker at the end would otherwise stand alone when a new line starts, so an empty
    // text item is added with paragraph -1 to follow it. The list grows here, but count is not
    // read again.
    if (count > 0 && GetItem(count - 1)->StyleNo == rpsnListMarker) AddText("", 0, -1);
    item->ItemOptions &= static_cast<Byte>(~rpioJoinsPrevious);
    // With AllowNewParagraphs off, an item that would open a paragraph gets a line break inside
    // the current one instead. Full-line items do not take the line-break bit.
    if (item->GetLineBreakBefore() || !AllowNewParagraphs)
      item->SetLineBreakBefore(!fullLine);
    else
      item->ItemOptions &= static_cast<Byte>(~rpioLineBreakBefore);
    // Reached with -1 when there was nothing to join; paragraph style 0 stands in, since -1 is a
    // request and not an index to store.
    if (item->ParaNo == -1) item->ParaNo = 0;
  }
  AddItemAsIs(std::move(text), item);
}

void TCustomRPData::AddItemAsIs(AnsiString text, TCustomRPItemInfo* item) {
  // Stores an item whose line bits are already settled. A checkpoint it carries is turned into the
  // pending one, so that LinkCheckpoint below is the single place where appended checkpoints join
  // the chain.
  if (TRPCPInfo* cp = item->Checkpoint) {
    // The item brings a checkpoint object of its own: it becomes the pending one (unless one is pending).
    item->Checkpoint = nullptr;
    // ItemInfo pointing back at the item shows that the checkpoint is still linked and counted
    // here. Unlinking lowers CPCount, which AddNamedCheckpoint raises again if nothing is pending;
    // a checkpoint detached beforehand skips this and is counted as new.
    if (cp->ItemInfo == item) UnlinkCheckpoint(cp, true);  // still in this document's chain
    AddNamedCheckpoint(cp->Name, cp->RaiseEvent, cp->Tag);
    // AddNamedCheckpoint has no parameter for this flag, so it is carried over separately.
    if (NotAddedCP) NotAddedCP->Persistent = cp->Persistent;
    Free(cp);
  }
  LinkCheckpoint(item, LastCP, NotAddedCP);
  item->UpdatePaletteInfo(GetDoInPaletteMode(), false);
  // Must come before the entry is stored, because the item may change its text on entering a
  // document. Inserted follows the push, when the item has an index to be told.
  item->Inserting(this, text, false);
  FItems->push_back({std::move(text), item});
  item->Inserted(this, GetItemCount() - 1);
}

void TCustomRPData::InsertItemAsIs(int index, AnsiString text, TCustomRPItemInfo* item) {
  index = std::clamp(index, 0, GetItemCount());
  item->UpdatePaletteInfo(GetDoInPaletteMode(), false);
  item->Inserting(this, text, false);
  // Taken before the insertion, since the comparison with the item count would fail once the list
  // has grown.
  const bool appending = index == GetItemCount();
  FItems->insert(FItems->begin() + index, {std::move(text), item});
  if (TRPCPInfo* cp = item->Checkpoint) {
    // Neither LinkCheckpoint nor InsertCheckpointByItemNo counts, as they place a checkpoint
    // counted earlier. This one has not been pending here, so it is counted now.
    ++CPCount;
    if (appending) {
      // At the end the checkpoint follows the last one: no walk over the items, so a stream of many
      // checkpoints loads in linear time.
      item->Checkpoint = nullptr;
      LinkCheckpoint(item, LastCP, cp);
    } else {
      cp->ItemInfo = item;
      cp->ItemNo = index;
      InsertCheckpointByItemNo(cp, index);
    }
  }
  item->Inserted(this, index);
}

Longint TCustomRPData::LookupStyleNo(Longint styleNo, Longint paraNo) {
  if (paraNo == -1) paraNo = GetItemCount() > 0 ? GetItem(GetItemCount() - 1)->ParaNo : 0;
  return GetActualStyleNoFor(styleNo, paraNo);
}

// Needs a resolved style number, so callers pass the result of LookupStyleNo. Without a style
// sheet every style counts as non-Unicode.
bool TCustomRPData::IsUnicodeStyle(Longint styleNo) {
  TRPStyle* style = GetRPStyle();
  return style && style->TextStyles()->GetItem(styleNo)->Unicode;
}

// The last step for text: it expects the text already in the form its style stores and converts
// nothing. The Unicode option is set from the resolved style, while the item keeps the style
// number it was given, so a default style goes on following its paragraph.
void TCustomRPData::AddTextItem(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag) {
  if (styleNo < 0) styleNo = rpsnDefaultStyle;
  auto* item = static_cast<TCustomRPItemInfo*>(TextItemClass->Create(this));
  item->StyleNo = styleNo;
  item->ParaNo = paraNo;
  item->Tag = std::move(tag);
  if (IsUnicodeStyle(LookupStyleNo(styleNo, paraNo))) item->ItemOptions |= rpioUnicode;
  AddItem(std::move(text), item);
}

// Expands tabs first, in the stored form of the style, then appends. Callers that want the tab
// characters left alone use AddTextItem directly.
void TCustomRPData::AddTextItemTag(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag) {
  const Longint actual = LookupStyleNo(styleNo < 0 ? rpsnDefaultStyle : styleNo, paraNo);
  AnsiString expanded = ExpandTabs(text, actual, false);
  AddTextItem(std::move(expanded), styleNo, paraNo, std::move(tag));
}

void TCustomRPData::AddText(AnsiString text, Longint styleNo, Longint paraNo) {
  AddTextItemTag(std::move(text), styleNo, paraNo, TRPTag());
}

// Takes ANSI text and widens it to raw UTF-16 when the style is Unicode. The code page comes from
// the resolved style, so LookupStyleNo must run before the conversion.
void TCustomRPData::AddTextATag(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag) {
  if (styleNo < 0) styleNo = rpsnDefaultStyle;
  const Longint actual = LookupStyleNo(styleNo, paraNo);
  if (IsUnicodeStyle(actual)) text = AnsiToRawUnicode(text, GetStyleCodePage(actual));
  AddTextItemTag(std::move(text), styleNo, paraNo, std::move(tag));
}

// Same conversion as AddTextATag but without tab expansion; AppendLine uses it when tabs become
// items of their own.
void TCustomRPData::AddTextAItem(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag) {
  if (styleNo < 0) styleNo = rpsnDefaultStyle;
  const Longint actual = LookupStyleNo(styleNo, paraNo);
  if (IsUnicodeStyle(actual)) text = AnsiToRawUnicode(text, GetStyleCodePage(actual));
  AddTextItem(std::move(text), styleNo, paraNo, std::move(tag));
}

// The reverse of AddTextATag: raw UTF-16 comes in and is narrowed to the style's code page when
// the style sheet says the style is not Unicode.
void TCustomRPData::AddTextRawWTag(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag) {
  if (styleNo < 0) styleNo = rpsnDefaultStyle;
  const Longint actual = LookupStyleNo(styleNo, paraNo);
  if (GetRPStyle() && !IsUnicodeStyle(actual)) text = RawUnicodeToAnsi(text, GetStyleCodePage(actual));
  AddTextItemTag(std::move(text), styleNo, paraNo, std::move(tag));
}

void TCustomRPData::AddTextWTag(std::u16string_view text, Longint styleNo, Longint paraNo, TRPTag tag) {
  AddTextRawWTag(WideToRawUnicode(text), styleNo, paraNo, std::move(tag));
}

bool TCustomRPData::AddTextBlock(std::string_view text, Longint styleNo, Longint firstParaNo,
                                 Longint otherParaNo, TRPTag tag) {
  return AddTextLines(text, styleNo, firstParaNo, otherParaNo, false, true, std::move(tag));
}

bool TCustomRPData::AddTextBlockW(std::u16string_view text, Longint styleNo, Longint firstParaNo,
                                  Longint otherParaNo) {
  return AddLines(text, styleNo, firstParaNo, otherParaNo, false, TLineForm::Wide, TRPTag());
}

// The raw variant works on two-byte characters and the other on single bytes, so the choice must
// match how the text is stored. The style sheet sets the width of a tab; without one it is 8.
AnsiString TCustomRPData::ExpandTabs(std::string_view text, Longint styleNo, bool unicodeWithoutStyles) {
  if (TRPStyle* style = GetRPStyle()) {
    if (style->TextStyles()->GetItem(styleNo)->Unicode)
      return ReplaceTabsWithSpacesRaw(text, style->SpacesInTab);
    return ReplaceTabsWithSpaces(text, style->SpacesInTab);
  }
  return unicodeWithoutStyles ? ReplaceTabsWithSpacesRaw(text, 8) : ReplaceTabsWithSpaces(text, 8);
}

// Picks the appending method by two questions: which encoding the line has, and whether tabs were
// already split off. With tabsAsItems the variants that skip tab expansion are used.
void TCustomRPData::AppendLine(std::string_view line, Longint styleNo, Longint paraNo, TLineForm form,
                               bool tabsAsItems, const TRPTag& tag) {
  TRPTag copy = CopyTag(tag, true);  // every line owns its own copy of a string tag
  switch (form) {
    case TLineForm::Ansi:
      if (tabsAsItems)
        AddTextAItem(AnsiString(line), styleNo, paraNo, std::move(copy));
      else
        AddTextATag(AnsiString(line), styleNo, paraNo, std::move(copy));
      break;
    case TLineForm::Stored:
      if (tabsAsItems)
        AddTextItem(AnsiString(line), styleNo, paraNo, std::move(copy));
      else
        AddTextItemTag(AnsiString(line), styleNo, paraNo, std::move(copy));
      break;
    case TLineForm::Wide:  // `line` holds raw UTF-16
      if (tabsAsItems) {
        const Longint actual = LookupStyleNo(styleNo < 0 ? rpsnDefaultStyle : styleNo, paraNo);
        AnsiString text(line);
        if (GetRPStyle() && !IsUnicodeStyle(actual)) text = RawUnicodeToAnsi(text, GetStyleCodePage(actual));
        AddTextItem(std::move(text), styleNo, paraNo, std::move(copy));
      } else {
        AddTextRawWTag(AnsiString(line), styleNo, paraNo, std::move(copy));
      }
      break;
  }
}

bool TCustomRPData::AddTextLines(std::string_view text, Longint styleNo, Longint firstParaNo,
                                 Longint otherParaNo, bool singleParagraph, bool textIsAnsi, TRPTag tag) {
  return AddLines(text, styleNo, firstParaNo, otherParaNo, singleParagraph,
                  textIsAnsi ? TLineForm::Ansi : TLineForm::Stored, tag);
}

template <class Unit>
bool TCustomRPData::AddLines(std::basic_string_view<Unit> text, Longint styleNo, Longint firstParaNo,
                             Longint otherParaNo, bool singleParagraph, TLineForm form, const TRPTag& tag) {
  const bool savedAllow = AllowNewParagraphs;
  // Restores the flag on every way out, including an exception that is caught below. Lines added
  // before a failure stay in the document, and the result is then false.
  ScopeGuard restore([&] { AllowNewParagraphs = savedAllow; });
  try {
    const bool pageBreaksAllowed = PageBreaksAllowed();
    TRPStyle* style = GetRPStyle();
    // A tab width of zero or less in the style sheet asks for real tab items instead of spaces.
    const bool tabsAsItems = style && style->SpacesInTab <= 0;
    Longint paraNo = firstParaNo;
    bool newPara = firstParaNo >= 0, pageBreakPending = false, firstLine = true;
    // The character that would complete a two-character line end. In "a\r\nb" the CR adds "a" and
    // expects 10; the LF matches, is skipped and moves lineStart to "b". LF followed by CR works
    // the same way, while two LFs do not match and leave an empty paragraph between them.
    int expected = -1;
    size_t lineStart = 0;
    auto addLine = [&](size_t end) {
      const auto line = text.substr(lineStart, end - lineStart);
      // An empty piece is kept just when it must open a paragraph. So "a\n" gives "a" and an empty
      // item, and a tab at the start of a paragraph gets an empty text item before it, but nothing
      // is added between two tabs in a row.
      if (line.empty() && !newPara) return;
      const Longint p = (newPara || pageBreakPending) ? paraNo : -1;
      if constexpr (sizeof(Unit) == 1)
        AppendLine(line, styleNo, p, form, tabsAsItems, tag);
      else
        AppendLine(WideToRawUnicode(line), styleNo, p, form, tabsAsItems, tag);
      newPara = false;
      if (pageBreakPending) {
        // The break belongs to the line just added, which is now the last item.
        SetPageBreakBefore(GetItemCount() - 1, true);
        pageBreakPending = false;
      }
      if (singleParagraph && firstLine) {
        // Switched off after the first line, so that line may still open a paragraph while AddItem
        // turns the later ones into line breaks within it.
        AllowNewParagraphs = false;
        firstLine = false;
      }
    };
    for (size_t i = 0; i < text.size(); ++i) {
      // Through the unsigned type, bytes above 127 keep values of 128 to 255 where plain char is
      // signed.
      const unsigned c = static_cast<std::make_unsigned_t<Unit>>(text[i]);
      if (expected >= 0) {
        const bool pair = static_cast<int>(c) == expected;
        expected = -1;
        if (pair) {
          lineStart = i + 1;
          continue;
        }
      }
      // Closes the piece before the separator. When tabs are not items they stay in the line and
      // are expanded to spaces while it is appended.
      if (c == 10 || c == 12 || c == 13 || (c == 9 && tabsAsItems)) {
        addLine(i);
        lineStart = i + 1;
      }
      switch (c) {
        case 9:
          if (tabsAsItems) {
            auto* tab = Create<TRPTabItemInfo>(this);
            tab->TextStyleNo = styleNo;
            tab->ParaNo = newPara ? paraNo : -1;
            AddItem("", tab);
            newPara = false;
          }
          break;
        case 10:
          newPara = true, expected = 13, paraNo = otherParaNo;
          break;
        case 13:
          newPara = true, expected = 10, paraNo = otherParaNo;
          break;
        case 12:
          // Where page breaks are not allowed, a form feed still starts a new paragraph.
          pageBreakPending = pageBreaksAllowed, newPara = true, paraNo = otherParaNo;
          break;
        default:
          break;
      }
    }
    // The last piece has no separator behind it. Empty text adds one empty item when firstParaNo
    // is 0 or more, and nothing when it is -1.
    addLine(text.size());
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// The template's body is in this source file, so without this line the UTF-16 version could not be
// linked from another one.
template bool TCustomRPData::AddLines<char16_t>(std::u16string_view, Longint, Longint, Longint, bool,
                                                TLineForm, const TRPTag&);

void TCustomRPData::MoveItemsFrom(TCustomRPData* source) {
  if (!source) return;
  // Checked before anything moves, so a mismatch leaves both documents as they were.
  if (source->TagsArePChars() != TagsArePChars()) throw ERichPaneError(STagsMismatch);
  TRPItemList moved;
  // Emptying the source first means that no item is in two lists while the loop below adds them
  // here.
  moved.swap(*source->FItems);
  TRPCPInfo* pending = source->NotAddedCP;
  // The source forgets its chain; each attached checkpoint travels with its item and AddItem links it here.
  for (TRPCPInfo* cp = source->FirstCP; cp;) {
    TRPCPInfo* next = cp->Next;
    cp->Next = cp->Prev = nullptr;
    // Without this, AddItemAsIs would take the checkpoint for one of this document's chain, unlink
    // it here and lower CPCount for something it never counted.
    cp->ItemInfo = nullptr;
    cp = next;
  }
  source->FirstCP = source->LastCP = source->NotAddedCP = nullptr;
  source->CPCount = 0;
  for (TRPItemEntry& e : moved) {
    // The joining bit alone would not do: AddItem decides by paragraph -1. It then sets the bit
    // again and takes the paragraph number from the item before.
    if (e.Item->GetJoinsPrevious()) e.Item->ParaNo = -1;
    AddItem(std::move(e.Text), e.Item);
  }
  if (pending) {
    // The first moved item takes this document's pending checkpoint, so normally both are pending
    // only when the source had no items. The one already here wins.
    if (NotAddedCP) {
      Free(pending);
    } else {
      NotAddedCP = pending;
      ++CPCount;
    }
  }
  // The list is already empty, so no moved item is freed; this resets the source's remaining
  // state, such as its document properties.
  source->Clear();
}

void TCustomRPData::NotifyItemsInserting(TCustomRPData* target) {
  for (TRPItemEntry& e : *FItems) e.Item->Inserting(target, e.Text, false);
}

// ---------------------------------------------------------------------------------------------- checkpoints

int TCustomRPData::AddNamedCheckpoint(const AnsiString& name, bool raiseEvent, TRPTag tag) {
  // One checkpoint can be pending at a time. With two attached, the first call returns index 2 and
  // makes the count 3; a second call before an item is added returns 2 again and ignores its name
  // and tag.
  if (NotAddedCP) return CPCount - 1;
  NotAddedCP = Create<TRPCPInfo>();
  NotAddedCP->Name = name;
  NotAddedCP->RaiseEvent = raiseEvent;
  NotAddedCP->Tag = std::move(tag);
  return CPCount++;
}

// Links pending behind after, or at the front when after is nil, and clears the caller's pointer.
// CPCount stays the same, because a checkpoint is counted when it becomes pending.
void TCustomRPData::LinkCheckpoint(TCustomRPItemInfo* item, TRPCPInfo*& after, TRPCPInfo*& pending) {
  if (!pending) return;
  TRPCPInfo* cp = pending;
  TRPCPInfo* prev = after;  // `after` may alias LastCP: read it before the chain changes
  cp->Prev = prev;
  cp->Next = prev ? prev->Next : FirstCP;
  if (cp->Next) cp->Next->Prev = cp;
  if (prev)
    prev->Next = cp;
  else
    FirstCP = cp;
  // Also covers an empty chain, where both are nil. Putting one at the front of a filled chain
  // leaves LastCP alone.
  if (prev == LastCP) LastCP = cp;
  item->Checkpoint = cp;
  cp->ItemInfo = item;
  pending = nullptr;
}

// Takes the checkpoint out of the chain and off its item but does not free it; the caller owns it
// afterwards.
void TCustomRPData::UnlinkCheckpoint(TRPCPInfo* cp, bool decrementCount) {
  if (!cp) return;
  if (cp->ItemInfo && cp->ItemInfo->Checkpoint == cp) cp->ItemInfo->Checkpoint = nullptr;
  cp->ItemInfo = nullptr;
  if (cp->Prev) cp->Prev->Next = cp->Next;
  if (cp->Next) cp->Next->Prev = cp->Prev;
  if (FirstCP == cp) FirstCP = cp->Next;
  if (LastCP == cp) LastCP = cp->Prev;
  cp->Next = cp->Prev = nullptr;
  if (decrementCount) --CPCount;
}

void TCustomRPData::FreeCheckpoint(TRPCPInfo*& cp, bool unlink, bool decrementCount) {
  if (!cp) return;
  // The count is left to the last line, so it drops once whether or not the checkpoint was linked.
  // The pending one has no links and is freed with unlink off.
  if (unlink) UnlinkCheckpoint(cp, false);
  Free(cp);  // the tag is a value: freed with the checkpoint
  cp = nullptr;
  if (decrementCount) --CPCount;
}

// ItemNo is a stored copy that goes stale when items are inserted or removed, so it must be
// refreshed before the chain is searched by position. The walk stops once CPCount checkpoints are
// found; a pending one is counted but sits on no item, so then the whole list is walked.
void TCustomRPData::UpdateCheckpointItemNos() {
  if (CPCount <= 0) return;
  int found = 0;
  for (int i = 0; i < GetItemCount() && found < CPCount; ++i)
    if (TRPCPInfo* cp = GetItem(i)->Checkpoint) {
      cp->ItemNo = i;
      ++found;
    }
}

void TCustomRPData::InsertCheckpointByItemNo(TRPCPInfo* cp, int itemNo) {
  if (itemNo == -1) return;
  // The new item must already be in the list, so that the numbers behind it are refreshed to
  // include it and compare correctly with its own.
  UpdateCheckpointItemNos();
  if (!FirstCP || cp->ItemNo < FirstCP->ItemNo) {
    cp->Prev = nullptr;
    cp->Next = FirstCP;
    if (FirstCP) FirstCP->Prev = cp;
    FirstCP = cp;
    if (!LastCP) LastCP = cp;
    return;
  }
  if (cp->ItemNo >= LastCP->ItemNo) {
    cp->Prev = LastCP;
    cp->Next = nullptr;
    LastCP->Next = cp;
    LastCP = cp;
    return;
  }
  // The end was handled above, so this walk stops before LastCP. With checkpoints at 2, 5 and 9,
  // one at item 6 goes behind 5 and before 9.
  TRPCPInfo* after = FirstCP;
  while (after->Next && after->Next->ItemNo <= cp->ItemNo) after = after->Next;
  cp->Prev = after;
  cp->Next = after->Next;
  if (after->Next) after->Next->Prev = cp;
  after->Next = cp;
}

TRPCPInfo* TCustomRPData::FindCheckpointBefore(int itemNo) {
  UpdateCheckpointItemNos();
  TRPCPInfo* result = nullptr;
  // The chain is in item order, so the walk can stop early. A checkpoint on itemNo itself does not
  // count; the result is nil when none lies before it.
  for (TRPCPInfo* cp = FirstCP; cp && cp->ItemNo < itemNo; cp = cp->Next) result = cp;
  return result;
}

// ---------------------------------------------------------------------------------------------- deleting

void TCustomRPData::FreeItem(TCustomRPItemInfo* item, bool clearing) {
  if (!item) return;
  RemoveMarkerFromList(item, clearing);
  if (item->Checkpoint) {
    // The local copy matters: FreeCheckpoint takes a reference, and unlinking sets the item's
    // Checkpoint field to nil. Passing the field itself would lose the pointer before it is freed.
    TRPCPInfo* cp = item->Checkpoint;
    FreeCheckpoint(cp, true, true);
  }
  Free(item);
}

// The range is not checked here, so callers must pass one that lies within the list.
void TCustomRPData::FreeItems(int first, int count, bool clearing) {
  for (int i = first; i < first + count; ++i) {
    TCustomRPItemInfo* item = GetItem(i);
    AnsiString text = GetItemText(i);
    DoItemAction(TRPItemAction::rpiaDestroying, item, text, this);
    NotifyControlAction(TRPControlAction::rpcaDestroy, i, item);
  }
  // Out of the list before any is freed: freeing an item can run code that reads the document (a
  // table's cell editor, freed with it, hands the focus back to the editor, which looks for a focusable
  // item), and that code must not find a freed item in it.
  const auto from = FItems->begin() + first;
  // Keeps the item pointers past the erase, which drops the list's own entries.
  const TRPItemList gone(from, from + count);
  FItems->erase(from, from + count);
  for (const TRPItemEntry& entry : gone) FreeItem(entry.Item, clearing);
}

void TCustomRPData::InsertItemEntry(int itemNo, AnsiString text, TCustomRPItemInfo* item) {
  // The item count itself is a valid place to insert, meaning the end, whereas RemoveItemEntry
  // needs an existing item.
  if (itemNo < 0 || itemNo > GetItemCount()) throw ERichPaneError(SItemOutOfBounds);
  FItems->insert(FItems->begin() + itemNo, {std::move(text), item});
}

TCustomRPItemInfo* TCustomRPData::RemoveItemEntry(int itemNo) {
  if (itemNo < 0 || itemNo >= GetItemCount()) throw ERichPaneError(SItemOutOfBounds);
  TCustomRPItemInfo* item = GetItem(itemNo);
  FItems->erase(FItems->begin() + itemNo);
  return item;
}

void TCustomRPData::DeleteItems(int startNo, int count) {
  // A range that starts outside the list is ignored rather than reported, and a shared list is not
  // changed. A count that is too large is cut: with 10 items, 5 from item 8 deletes 2.
  if (ShareItems() || startNo < 0 || startNo >= GetItemCount() || count <= 0) return;
  FreeItems(startNo, std::min(count, GetItemCount() - startNo), false);
}

void TCustomRPData::Clear() {
  // A clear may run inside another one; remembering the bit keeps the inner call from switching it
  // off for the outer one.
  const bool wasClearing = State & rpstClearing;
  State |= rpstClearing;
  State &= ~rpstLayoutFlags;
  if (!ShareItems() && FItems) FreeItems(0, GetItemCount(), true);
  // The pending checkpoint belongs to no item, so freeing the items does not reach it.
  FreeCheckpoint(NotAddedCP, false, true);
  FirstCP = LastCP = nullptr;
  if (TStrings* props = GetDocProperties()) props->Clear();
  if (!wasClearing) State &= ~rpstClearing;
}

// ---------------------------------------------------------------------------------------------- item access

int TCustomRPData::FindItemNo(const TCustomRPItemInfo* item) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItem(i) == item) return i;
  return -1;
}

void TCustomRPData::ClampItemNo(int& itemNo) const {
  // An empty document gives 0, which is then not a valid item number, so callers must still check
  // the count.
  itemNo = std::clamp(itemNo, 0, std::max(0, GetItemCount() - 1));
}

Longint TCustomRPData::GetItemStyle(int itemNo) { return GetActualStyleNo(GetItem(itemNo)); }

Longint TCustomRPData::GetActualStyleNo(const TCustomRPItemInfo* item) {
  return GetActualStyleNoFor(item->StyleNo, item->ParaNo);
}

// The default style is resolved at each lookup through the paragraph style. A paragraph style
// without one of its own (negative), or no style sheet, gives text style 0.
Longint TCustomRPData::GetActualStyleNoFor(Longint styleNo, Longint paraNo) {
  if (styleNo != rpsnDefaultStyle) return styleNo;
  TRPStyle* style = GetRPStyle();
  const Longint def = style ? style->ParaStyles()->GetItem(paraNo)->DefStyleNo : -1;
  return def < 0 ? 0 : def;
}

bool TCustomRPData::GetPageBreakBefore(int itemNo) const {
  if (itemNo < 0 || itemNo >= GetItemCount()) throw ERichPaneError(SItemOutOfBounds);
  // The marker is the first item on its line, so the page break is read from it when asked about
  // the item behind it.
  if (itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rpsnListMarker)
    return GetItem(itemNo - 1)->GetPageBreakBefore();
  return GetItem(itemNo)->GetPageBreakBefore();
}

void TCustomRPData::SetPageBreakBefore(int itemNo, bool value) {
  if (itemNo < 0 || itemNo >= GetItemCount()) throw ERichPaneError(SItemOutOfBounds);
  GetItem(itemNo)->SetPageBreakBefore(value);
}

int TCustomRPData::GetItemLength(int itemNo) const {
  if (!IsTextItem(itemNo)) return 1;
  return GetItemTextLength(GetItemText(itemNo), GetItemOptions(itemNo));
}

// Offsets in text are 1-based positions between characters, so "abc" runs from 1 before to 4
// after. Any other item has two positions, 0 before and 1 after, and length 1.
int TCustomRPData::GetOffsBeforeItem(int itemNo) const { return IsTextItem(itemNo) ? 1 : 0; }

int TCustomRPData::GetOffsAfterItem(int itemNo) const {
  return IsTextItem(itemNo) ? GetItemLength(itemNo) + 1 : 1;
}

// Returns true or throws, so callers can cast the item straight after the call.
bool TCustomRPData::CheckItemClass(int itemNo, TClass cls) const {
  if (GetItem(itemNo)->InheritsFrom(cls)) return true;
  throw ERichPaneError(SWrongItemClass);
}

int TCustomRPData::FindControlItemNo(TObject* control) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItem(i)->OwnsControl(control)) return i;
  return -1;
}

bool TCustomRPData::GetItemIntProperty(int itemNo, int propId, Longint& value) const {
  return GetItem(itemNo)->GetIntProperty(propId, value);
}

WideString TCustomRPData::GetItemTextW(int itemNo) {
  const AnsiString& text = GetItemText(itemNo);
  if (IsTextItem(itemNo) && GetItem(itemNo)->IsUnicode()) return RawUnicodeToWide(text);
  // Items that are not Unicode text hold their text in a code page, so it is widened first. For a
  // non-text item the negative style number selects the style sheet's default code page.
  return RawUnicodeToWide(AnsiToRawUnicode(text, GetStyleCodePage(GetItemStyle(itemNo))));
}

void TCustomRPData::SetItemTextW(int itemNo, std::u16string_view text) {
  SetItemText(itemNo, WideToItemText(itemNo, text));
}

// The inverse of GetItemTextW, and it must test the same condition, or text written through
// SetItemTextW would be read back in the wrong encoding.
AnsiString TCustomRPData::WideToItemText(int itemNo, std::u16string_view text) {
  AnsiString raw = WideToRawUnicode(text);
  if (!IsTextItem(itemNo) || !GetItem(itemNo)->IsUnicode())
    return RawUnicodeToAnsi(raw, GetStyleCodePage(GetItemStyle(itemNo)));
  return raw;
}

AnsiString TCustomRPData::GetItemTextA(int itemNo) {
  const AnsiString& text = GetItemText(itemNo);
  if (IsTextItem(itemNo) && GetItem(itemNo)->IsUnicode())
    return RawUnicodeToAnsi(text, GetStyleCodePage(GetItemStyle(itemNo)));
  return text;
}

Cardinal TCustomRPData::GetStyleCodePage(Longint styleNo) {
  TRPStyle* style = GetRPStyle();
  if (!style) return 0;
  if (styleNo < 0) return style->DefCodePage;
  const Byte charset = style->TextStyles()->GetItem(styleNo)->Charset;
  // Charset 1 names no code page of its own and takes the style sheet's default.
  return charset == 1 ? style->DefCodePage : CharsetToCodePage(charset);
}

Cardinal TCustomRPData::GetDefaultCodePage() {
  TRPStyle* style = GetRPStyle();
  return style ? style->DefCodePage : 0;
}

Cardinal TCustomRPData::GetTextStyleLocale(Longint styleNo) {
  TRPStyle* style = GetRPStyle();
  if (!style || styleNo < 0) return LanguageToLocale(0);
  return LanguageToLocale(CharsetToLanguageId(style->TextStyles()->GetItem(styleNo)->Charset));
}

bool TCustomRPData::IsDelimiterA(char ch) { return GetDelimiters().find(ch) != AnsiString::npos; }

// The delimiters are single bytes, so a character above 255 cannot match; without the test the
// cast would cut it down to some unrelated byte.
bool TCustomRPData::IsDelimiterW(WideChar ch) { return ch <= 255 && IsDelimiterA(static_cast<char>(ch)); }

bool TCustomRPData::IsDelimiter(std::string_view text, int pos, Byte options) {
  const WideChar c = GetItemChar(text, pos, options);
  return (options & rpUnicodeOption) ? IsDelimiterW(c) : IsDelimiterA(static_cast<char>(c));
}

// Offsets are 1-based and the boundary search 0-based, hence the 1 taken off and added back. For a
// surrogate pair at offset 1 the search from 0 finds 2, and the result is 3. Other items step by a
// single byte.
int TCustomRPData::NextCharOffset(std::string_view text, int itemNo, int offs) const {
  if (!(GetItemOptions(itemNo) & rpioUnicode) || !IsWinNT) return offs + 1;
  const WideString w = RawUnicodeToWide(text);
  return static_cast<int>(NextGraphemeBoundary(w, static_cast<size_t>(std::max(offs - 1, 0)))) + 1;
}

// The mirror of NextCharOffset: from offset 3 behind a surrogate pair the search starts at 2,
// finds 0 and gives 1.
int TCustomRPData::PrevCharOffset(std::string_view text, int itemNo, int offs) const {
  if (!(GetItemOptions(itemNo) & rpioUnicode) || !IsWinNT) return offs - 1;
  const WideString w = RawUnicodeToWide(text);
  return static_cast<int>(PrevGraphemeBoundary(w, static_cast<size_t>(std::max(offs - 1, 0)))) + 1;
}

// The most specific setting wins: the text style, then the paragraph style, then the document. A
// style that leaves the direction unspecified passes the question on.
TRPBiDiMode TCustomRPData::GetItemBiDiMode(int itemNo) {
  if (IsTextItem(itemNo))
    if (TRPStyle* style = GetRPStyle()) {
      const TRPBiDiMode m = style->TextStyles()->GetItem(GetItemStyle(itemNo))->BiDiMode;
      if (m != rpbdUnspecified) return m;
    }
  return GetParaBiDiMode(GetItemPara(itemNo));
}

TRPBiDiMode TCustomRPData::GetParaBiDiMode(Longint paraNo) {
  if (TRPStyle* style = GetRPStyle()) {
    const TRPBiDiMode m = style->ParaStyles()->GetItem(paraNo)->BiDiMode;
    if (m != rpbdUnspecified) return m;
  }
  return GetBiDiMode();
}

void TCustomRPData::ReplaceNulChars(AnsiString& s) { std::replace(s.begin(), s.end(), '\0', '?'); }

void TCustomRPData::NotifyControlAction(TRPControlAction action, int itemNo, TCustomRPItemInfo* item) {
  // Only hosted-control items have a control to tell about.
  if (auto* hosted = dynamic_cast<TRPControlItemInfo*>(item); hosted && hosted->Control)
    DoControlAction(action, itemNo, hosted->Control.get());
}

// ---------------------------------------------------------------------------------------------- paragraphs

int TCustomRPData::GetParaStart(int itemNo) const {
  while (itemNo > 0 && !IsParaStart(itemNo)) --itemNo;
  return itemNo;
}

// Stops at any item that starts a line, so a line break within a paragraph ends the search, unlike
// in GetParaStart. Item 0 counts as a start whatever its bits say.
int TCustomRPData::GetParaSectionStart(int itemNo) const {
  while (itemNo > 0 && !IsFromNewLine(itemNo)) --itemNo;
  return itemNo;
}

void TCustomRPData::ExpandToPara(int startNo, int endNo, int& newStart, int& newEnd) const {
  newStart = GetParaStart(startNo);
  // Walks to the next paragraph start or the end of the list, then steps back one. With paragraphs
  // starting at 0, 3 and 7, the range 4 to 5 widens to 3 to 6.
  newEnd = endNo + 1;
  while (newEnd < GetItemCount() && !IsParaStart(newEnd)) ++newEnd;
  --newEnd;
}

void TCustomRPData::ExpandToParaSection(int startNo, int endNo, int& newStart, int& newEnd) const {
  newStart = GetParaSectionStart(startNo);
  newEnd = endNo + 1;
  while (newEnd < GetItemCount() && !IsFromNewLine(newEnd)) ++newEnd;
  --newEnd;
}

void TCustomRPData::SyncParaNoInParagraph(int itemNo) {
  if (GetItemCount() == 0) return;
  // Lets callers pass the position where items were just removed, even when that was the end of
  // the list.
  itemNo = std::min(itemNo, GetItemCount() - 1);
  int start, end;
  ExpandToPara(itemNo, itemNo, start, end);
  // The first item decides; the others, including those after a line break within the paragraph,
  // take its number so that the paragraph has a single style.
  for (int i = start + 1; i <= end; ++i) GetItem(i)->ParaNo = GetItem(start)->ParaNo;
}

// The base class ignores the scope and gives the whole document. When it is empty the end is -1
// and the offsets are left unset, so callers must test the item range before reading them.
void TCustomRPData::GetSaveRange(int, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs) {
  startItemNo = 0;
  endItemNo = GetItemCount() - 1;
  if (GetItemCount() > 0) {
    startOffs = GetOffsBeforeItem(0);
    endOffs = GetOffsAfterItem(endItemNo);
  }
}

bool TCustomRPData::ShouldSaveTextToHTML(Longint styleNo) {
  TRPStyle* style = GetRPStyle();
  if (!style) return true;
  const TRPTextOptions o = style->TextStyles()->GetItem(styleNo)->Options;
  // Text marked as RTF code is left out of HTML unless it is marked as HTML code too.
  return !(o.Contains(rpteoRTFCode) && !o.Contains(rpteoHTMLCode));
}

}  // namespace tk
