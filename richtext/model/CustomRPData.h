// TCustomRPData, the document: a flat list of items (a stored text and an item object each) with
// paragraphs and lines given by the items' option bits, the chain of checkpoints, the rules for appending,
// plain-text load and save, and the operations that a control-bound root document answers for the rest.
//
// Where the members live (richtext/model):
//   CustomRPData.cpp         the item list, appending, checkpoints, item and paragraph access, the root's
//                            answers, plain-text helpers
//   CustomRPDataQueries.cpp  merging and normalizing items, positions, enumeration, styles in use
//   CustomRPDataMarkers.cpp  the list markers kept in step with the items
//   CustomRPDataText.cpp     plain-text load and save
//   CustomRPDataFormats.cpp  the format hooks and the RPF reading settings
//   CustomRPDataLinks.cpp    hyperlinks read from and written to files
//   CustomRPDataPalette.cpp  palettes
//   HTMLImages.cpp           HTML export: pictures, the application's additions
// RTF, HTML and RPF reading and writing are the formats library's: richtext/formats/RPDataFormats.h.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "richtext/model/CustomRPItemInfo.h"
#include "richtext/model/HTMLImages.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPTag.h"
#include "richtext/model/RTFOptions.h"
#include "richtext/model/TextStyle.h"
#include "toolkit/classes/Set.h"
#include "toolkit/rtl/Events.h"
#include "toolkit/rtl/Persistent.h"

namespace tk {

class TComponent;
class TCustomImageList;
class TGraphic;
class TRPColorList;
class TRPIntegerList;
class TRPMarkerList;
class TRPStyle;
class TRPStyleUsageData;
class TStream;
class TStrings;

// The control's options (bit 0 first).
enum TRPOption {
  rpoAllowSelection,
  rpoSingleClick,
  rpoScrollToEnd,
  rpoClientTextWidth,
  rpoShowCheckpoints,
  rpoShowPageBreaks,
  rpoShowSpecialCharacters,
  rpoTagsArePChars,
  rpoAutoCopyText,
  rpoAutoCopyUnicodeText,
  rpoAutoCopyRPF,
  rpoAutoCopyImage,
  rpoAutoCopyRTF,
  rpoFormatInvalidate,
  rpoDblClickSelectsWord,
  rpoRClickDeselects,
  rpoDisallowDrag,
  rpoShowItemHints,
  rpoFastFormatting,
};
TK_ENUM_INFO(TRPOption, rpoAllowSelection, rpoSingleClick, rpoScrollToEnd, rpoClientTextWidth,
             rpoShowCheckpoints, rpoShowPageBreaks, rpoShowSpecialCharacters, rpoTagsArePChars,
             rpoAutoCopyText, rpoAutoCopyUnicodeText, rpoAutoCopyRPF, rpoAutoCopyImage, rpoAutoCopyRTF,
             rpoFormatInvalidate, rpoDblClickSelectsWord, rpoRClickDeselects, rpoDisallowDrag,
             rpoShowItemHints, rpoFastFormatting)
using TRPOptions = TSet<TRPOption>;

// ---- Long operations and the areas of extra RTF code (the format hooks of the document)
// The long operations that report progress, and their stages.
enum TRPLongOperation : Byte { rploLoading };
enum TRPProgressStage : Byte { rpstgStarting, rpstgRunning, rpstgEnding };
// Where extra RTF code goes: a text style, a paragraph style, table cells and rows, the document.
enum TRPRTFSaveArea : Byte {
  rp_rtfs_TextStyle,
  rp_rtfs_ParaStyle,
  rp_rtfs_CellProps,
  rp_rtfs_RowProps,
  rp_rtfs_Doc
};
// ---- end of long operations and extra RTF

// What a hosted control is told (NotifyControlAction).
enum class TRPControlAction {
  rpcaRemove,
  rpcaAfterRPFLoad,
  rpcaDestroy,
  rpcaDestroyInUndoList,
  rpcaBeforeRPFSave,
  rpcaAfterRPFSave,
  rpcaMoveToUndoList,
  rpcaMoveFromUndoList
};
// Formats in which items are saved (the item-saving event).
enum class TRPSaveFormat { rpsfText, rpsfHTML, rpsfRTF, rpsfRPF };
// Where the application's extra code goes in an HTML page (DoSaveHTMLExtra).
enum class TRPHTMLSaveArea {
  rp_thms_Head,           // before "</head>"
  rp_thms_BodyAttribute,  // inside the body start tag
  rp_thms_Body,           // after the body start tag
  rp_thms_End             // before "</body></html>"
};

// Document state bits of the base class.
constexpr Cardinal rpstClearing = 0x80;
constexpr Cardinal rpstLayoutFlags = 0x200000 | 0x400000;

// The delimiters of words that a control answers unless its owner changes them.
extern const char* const RPDefaultDelimiters;

// Plain-text saving writes a form feed before an item with a page break when set (off at start-up).
extern bool SavePageBreaksAsFormFeed;

class TCustomRPData;
// The callback of EnumItems: called for every item, sub-documents included; clearing continueEnum stops.
using TRPEnumItemsProc = TMethodPtr<void(TCustomRPData* rpData, int itemNo, int& userData1,
                                         const AnsiString& userData2, bool& continueEnum)>;

// A checkpoint attached to an item.
class TRPCPInfo : public TObject {
  TK_CLASS(TRPCPInfo)

  AnsiString Name;
  TRPCPInfo* Next = nullptr;
  TRPCPInfo* Prev = nullptr;
  bool RaiseEvent = false;
  bool Persistent = false;
  TCustomRPItemInfo* ItemInfo = nullptr;
  Longint ItemNo = -1;
  TRPTag Tag;

  // Copies Name, RaiseEvent, Persistent and the tag; never the links.
  void Assign(const TRPCPInfo& source, bool tagsArePChars);
  TRPCPInfo* CreateCopy(bool tagsArePChars) const;
};

// One entry of the item list.
struct TRPItemEntry {
  AnsiString Text;
  TCustomRPItemInfo* Item = nullptr;  // owned by the document (freed through FreeItem)
};
using TRPItemList = std::vector<TRPItemEntry>;

class TCustomRPData : public TPersistent {
  TK_CLASS(TCustomRPData)

  TCustomRPData();
  ~TCustomRPData() override;
  TCustomRPData(const TCustomRPData&) = delete;
  TCustomRPData& operator=(const TCustomRPData&) = delete;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  Longint FirstJumpNo = 0;
  bool AllowNewParagraphs = true;
  TRPCPInfo* FirstCP = nullptr;
  TRPCPInfo* LastCP = nullptr;
  TRPCPInfo* NotAddedCP = nullptr;  // pending: attached to the next appended item
  Longint CPCount = 0;
  Cardinal State = 0;

  // What the control that shows the document answers. The base versions forward to the root document
  // (GetRootData), whose control-bound class answers from its control; a root without a control answers
  // the defaults given here.
  virtual TRPOptions GetOptions();
  virtual void SetOptions(TRPOptions value);
  virtual void FreeItem(TCustomRPItemInfo* item, bool clearing);
  virtual Word GetFlags() = 0;
  virtual void SetFlags(Word value) = 0;
  virtual TCustomRPData* GetContentData() { return this; }
  virtual TCustomRPData* GetSourceData() { return this; }
  virtual TRPStyle* GetRPStyle();
  virtual TCustomRPData* GetParentData() { return nullptr; }
  virtual TCustomRPData* GetRootData() { return this; }
  virtual TCustomRPData* GetAbsoluteParentData() { return nullptr; }
  virtual TCustomRPData* GetAbsoluteRootData() { return this; }
  virtual bool GetDoInPaletteMode();
  // ---- palettes and progress (the root's; a root without a control has neither)
  // The palette the showing control realises (a palette handle) and its logical form; nil when none.
  virtual void* GetRPPalette();
  virtual const void* GetRPLogPalette();
  // Gives every item the document's palette settings again (after a palette change); nothing when the
  // items are another document's.
  void UpdateItemsPaletteInfo();
  // ---- end of palettes and progress
  virtual TRPBiDiMode GetBiDiMode();
  // The control's item-saving event: true when it supplied `text` itself.
  virtual bool DoSaveItemToFile(const WideString& path, TCustomRPData* rpData, int itemNo, AnsiString& text,
                                bool unicode, TRPSaveFormat format);
  virtual void DoItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                            TCustomRPData* rpData) {}

  virtual bool ShareItems() const { return false; }
  virtual bool IsMainControlData() const { return false; }
  virtual AnsiString GetDelimiters();
  virtual void GetSaveRange(int scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs);
  virtual bool PageBreaksAllowed() { return true; }
  virtual TObject* GetParentControl();
  // While RPF data is read: the image list whose Tag is `tag`, asked of the control's event; nil when none.
  virtual TCustomImageList* DoRPFImageListNeeded(Longint tag);
  // While RPF data without picture bodies is read: the picture named `name` (a new graphic the item takes
  // over), asked of the control's event; nil when none.
  virtual TGraphic* DoRPFPictureNeeded(const AnsiString& name, const TRPTag& tag);
  // ---- Hosted controls: asked of the control's events
  // While RPF data without control bodies is read: the control named `name` (a new one the item takes
  // over), or nil.
  virtual TComponent* DoRPFControlNeeded(const AnsiString& name, const TRPTag& tag);
  // The text, HTML or RTF that stands for a hosted control in a saved file; empty for nothing.
  virtual AnsiString DoSaveComponentToFile(TComponent* control, TRPSaveFormat format);
  // ---- end of hosted controls
  // ---- HTML export: pictures, links and the application's additions (HTMLImages.cpp, the links'
  // defaults in CustomRPDataLinks.cpp; the writer is richtext/formats', RPDataFormats.h).
  // The events are the absolute root's; a root without a control answers the defaults given here.
  //
  // The application's say on where a picture of the page goes: it may set location (relative to the
  // page) and clear doDefault.
  virtual void DoHTMLSaveImage(TCustomRPData* rpData, int itemNo, const AnsiString& path, TColor backColor,
                               AnsiString& location, bool& doDefault);
  // The application may store a picture file itself: it sets location and clears doDefault.
  virtual void DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
                            const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location,
                            bool& doDefault);
  // The target of the link with this id (FirstJumpNo counted in); empty without a handler.
  virtual AnsiString DoURLNeeded(Longint id);
  // Code the application adds to a page at one of its areas (css: the page is written with CSS).
  virtual AnsiString DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css);
  // Code the application adds where the paragraph or list item of itemNo opens (opening) or closes.
  virtual AnsiString DoSaveParaToHTML(int itemNo, bool css, bool opening);
  // A picture that an imported file refers to by location (width and height as the file gives them, 0:
  // none): a new graphic the caller takes over, or nil; the application may set invalid.
  virtual TGraphic* DoImportPicture(const AnsiString& location, Longint width, Longint height, bool& invalid);
  // Writes the graphic as a picture file and gives its location relative to the page (empty: none):
  // DoSaveImage2 first, then SaveImageFileDefault unless the application stored it.
  virtual void SaveImageFile(TRPHTMLImageFormat saveFormat, const AnsiString& imagesPrefix,
                             AnsiString& location, TGraphic* graphic, TColor backColor, bool overwriteAllowed,
                             int& counter, const AnsiString& path);
  void SaveImageFileDefault(TRPHTMLImageFormat saveFormat, const AnsiString& imagesPrefix,
                            AnsiString& location, TGraphic* graphic, TColor backColor, bool overwriteAllowed,
                            int& counter, const AnsiString& path);
  // The next free picture file: imagesPrefix (in path unless it holds ":"), the counter raised by one,
  // and extension; a file that exists is skipped unless overwriteAllowed and it is not read-only.
  virtual AnsiString GetNextFileName(const AnsiString& imagesPrefix, const AnsiString& path,
                                     bool overwriteAllowed, int& counter, std::string_view extension);
  // The location in the page of a picture (the page's background): DoHTMLSaveImage, else a JPEG file.
  AnsiString HTMLSaveImage(TGraphic* graphic, TColor backColor, const AnsiString& path,
                           const AnsiString& imagesPrefix, int& counter, Word options);
  // The export under way, shared by the items that write pictures: the absolute root's (nil between
  // exports). The writer sets it for the length of a call.
  TRPHTMLSaveContext* GetHTMLSaveContext();
  void SetHTMLSaveContext(TRPHTMLSaveContext* context);
  // A link's target and extras without the application's handler: DoURLNeeded (else the target an
  // imported link left in a string tag), and the item's hint as an attribute.
  void WriteHyperlinkDefault(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                             AnsiString& target, AnsiString& extras);
  // ---- end of HTML export
  virtual int GetParentInfo(TRPStoreSubRPData*& location) {
    location = nullptr;
    return -1;
  }
  virtual void Clear();
  virtual void DeleteItems(int startNo, int count);
  virtual void DoControlAction(TRPControlAction action, int itemNo, TObject* control);
  virtual TStrings* GetDocProperties() { return nullptr; }
  // The RPF settings and the warnings of the last read: the root's; a root without a control keeps them.
  virtual TRPFOptions GetRPFOptions();
  virtual void SetRPFOptions(TRPFOptions value);
  virtual Byte GetRPFWarnings();
  virtual void SetRPFWarnings(Byte value);
  virtual TRPRTFOptions GetRTFOptions();
  virtual void SetRTFOptions(TRPRTFOptions value);
  virtual TRPFReaderStyleMode GetRPFTextStylesReadMode();
  virtual TRPFReaderStyleMode GetRPFParaStylesReadMode();
  // The first item an RPF or RTF insertion reads goes in here at index, which then points behind it; the
  // editing document places it at the caret instead (merged: a full reformat is due). It sets index to -1
  // when it refused the item, and leaves it unchanged when it dropped it.
  virtual void InsertLoadedRPFItem(int& index, AnsiString text, TCustomRPItemInfo* item, bool& merged);
  virtual TCustomRPData* Edit() { return this; }
  // The list markers of the document family, kept by the absolute root (made on demand when allowCreate);
  // the list-marker kind fills them in. Nil, and nothing to destroy, until it does.
  virtual TRPMarkerList* GetMarkers(bool allowCreate);
  virtual TRPMarkerList* GetPrevMarkers() { return nullptr; }
  virtual void DestroyMarkers();
  // Marks the styles the document uses (step 1 sets the record up unless it is initialized).
  virtual void MarkStylesInUse(TRPStyleUsageData* usage);
  // After unused styles were deleted: what the document keeps besides its items follows the new numbers.
  virtual void AdjustToRenumberedStyles(TRPStyleUsageData* usage) {}
  // ---- the editor's text-style commands on items with a text style of their own (tabs)
  // The associated text style of item itemNo converted as the running style command says; only an editing
  // document runs style commands, so other documents leave it alone.
  virtual void ConvertAssociatedTextStyle(int itemNo, Longint userData) {}

  // ---- RPF reading and writing (CustomRPDataFormats.cpp; the reader and writer are richtext/formats',
  // RPDataFormats.h): the settings and the shared style maps
  virtual void SetRPFTextStylesReadMode(TRPFReaderStyleMode value);
  virtual void SetRPFParaStylesReadMode(TRPFReaderStyleMode value);
  // The root's style maps while a read runs, so that the documents read inside it (table cells) map their
  // styles as it did; made on first use. Only the root frees them, when its read ends.
  virtual TRPFStyleMaps* GetRPFStyleMaps();
  virtual void FreeRPFStyleMaps();
  // ---- end of RPF reading and writing

  // ---- Hooks of the format readers and writers, answered by the absolute root's control
  // A long operation (reading RTF) reports its progress only when a handler listens.
  virtual bool HasProgressHandler();
  virtual void DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percentDone);
  // Extra RTF code the application adds at an area of the RTF being written (obj: the style or table;
  // index1 and index2: its row and column, or -1); empty for none.
  virtual AnsiString DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int index1, int index2,
                                    bool inStyleSheet);
  // A picture that imported RTF names by its location (a file under the import's base folder): the
  // application's, taken over by the caller; nil lets the importer load the file itself.
  // The settings of RTF import belong to the formats library (GetRTFReadProperties): the root document
  // keeps them, made on first use, without knowing their class.
  TOwned<TObject>& RTFReadPropertiesSlot() { return FRTFReadProperties; }
  // ---- end of format hooks

  // Links: a hyperlink read from a file (format rplfRTF) or written to one: the root answers; by default,
  // with string tags, the link's target is the item's tag. Targets and extras are held and given as UTF-8,
  // whatever the code page of the file (LinkTarget.h).
  virtual void DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TRPLoadFormat format,
                               Longint& styleNo, TRPTag& tag, AnsiString& itemText);
  virtual void DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                                AnsiString& target, AnsiString& extras);

  // Shared item lists (print copies).
  void SetSharedItems(TCustomRPData* source);
  void ResetSharedItems(TCustomRPData* source);
  // ---- a print copy whose source goes
  // Lets go of the shared list without touching it (its owner is gone or going): the document then
  // shares an empty list.
  void DetachSharedItems();
  // ---- end of a print copy whose source goes

  // Appending.
  void AddItem(AnsiString text, TCustomRPItemInfo* item);
  void AddItemAsIs(AnsiString text, TCustomRPItemInfo* item);
  // Inserts the item as it is at index (0..count): it is told it is inserting and inserted, and the
  // checkpoint it carries (one of no document yet) joins the chain.
  void InsertItemAsIs(int index, AnsiString text, TCustomRPItemInfo* item);
  void AddTextItem(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag);
  void AddTextItemTag(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag);
  void AddText(AnsiString text, Longint styleNo, Longint paraNo);
  void AddTextATag(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag);
  void AddTextAItem(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag);
  void AddTextRawWTag(AnsiString text, Longint styleNo, Longint paraNo, TRPTag tag);
  void AddTextWTag(std::u16string_view text, Longint styleNo, Longint paraNo, TRPTag tag);
  bool AddTextBlock(std::string_view text, Longint styleNo, Longint firstParaNo, Longint otherParaNo,
                    TRPTag tag);
  bool AddTextLines(std::string_view text, Longint styleNo, Longint firstParaNo, Longint otherParaNo,
                    bool singleParagraph, bool textIsAnsi, TRPTag tag);
  // AddTextBlock of UTF-16 text.
  bool AddTextBlockW(std::u16string_view text, Longint styleNo, Longint firstParaNo, Longint otherParaNo);
  AnsiString ExpandTabs(std::string_view text, Longint styleNo, bool unicodeWithoutStyles);
  void SetAllowNewParagraphs(bool value) { AllowNewParagraphs = value; }
  void MoveItemsFrom(TCustomRPData* source);
  // Tells every item that it enters Target (a table with its cells entering a document); an item may
  // change its stored text.
  void NotifyItemsInserting(TCustomRPData* target);

  // Checkpoints.
  int AddNamedCheckpoint(const AnsiString& name, bool raiseEvent, TRPTag tag);
  void LinkCheckpoint(TCustomRPItemInfo* item, TRPCPInfo*& after, TRPCPInfo*& pending);
  void UnlinkCheckpoint(TRPCPInfo* cp, bool decrementCount);
  void FreeCheckpoint(TRPCPInfo*& cp, bool unlink, bool decrementCount);
  void UpdateCheckpointItemNos();
  void InsertCheckpointByItemNo(TRPCPInfo* cp, int itemNo);
  TRPCPInfo* FindCheckpointBefore(int itemNo);
  TRPCPInfo* GetItemCheckpoint(int itemNo) const { return GetItem(itemNo)->Checkpoint; }

  // Deleting: the items first..first+count-1 are told, taken out of the list, then freed.
  void FreeItems(int first, int count, bool clearing);

  // The raw list operations under the editor's primitives: an entry placed at (0..count) or taken out
  // without telling the item anything; the caller owns a removed item.
  void InsertItemEntry(int itemNo, AnsiString text, TCustomRPItemInfo* item);
  TCustomRPItemInfo* RemoveItemEntry(int itemNo);

  // Merging neighbour text items. Two non-empty items merge when they are one run (same style, encoding,
  // hint and tag, no checkpoint on the second, not protected against concatenation). With an empty one,
  // the other survives and takes over what the empty one carried (its line and paragraph state, page
  // break, checkpoint, tag, hint); they do not merge when both carry a checkpoint, or tags or hints that
  // differ, so that a merge loses nothing.
  bool CanMergeTextItems(int itemNo, TCustomRPItemInfo* item1, TCustomRPItemInfo* item2,
                         bool ignoreParaStart);
  void MergeWithNextItem(int itemNo, TCustomRPItemInfo* item2);
  void NormalizeItems(int startNo, int endNo);
  void NormalizeSubDocuments(int itemNo);

  // Positions across nested documents: negative, zero or positive as (this, itemNo1) comes before, at or
  // after (data2, itemNo2). ERichPaneError "Error when comparing positions in the document" when the two
  // documents have no common ancestor.
  int ComparePositions(int itemNo1, TCustomRPData* data2, int itemNo2);
  // Every item in order, those of sub-documents after their item; false when the callback stopped.
  bool EnumItems(const TRPEnumItemsProc& proc, int& userData1, const AnsiString& userData2);
  // The first index from startNo whose item is `item` or holds it in a sub-document at any depth; -1.
  int FindItemOrContainer(int startNo, const TCustomRPItemInfo* item);
  // The nearest list marker at or before itemNo, searching sub-documents and then the enclosing
  // documents backwards; nil at the top.
  TCustomRPItemInfo* FindPreviousMarker(int itemNo);
  // The marker list kept in step with the items: a marker joins after the marker before it, leaves when
  // freed or moved to the undo list, and every change renumbers its list from there on.
  void AddMarkerToList(int itemNo);
  void RemoveMarkerFromList(TCustomRPItemInfo* item, bool clearing);
  void RecalcMarkerCounters(int itemNo, bool allowCreate);
  // The index in the marker list of the last marker after position index whose ListNo is in listNos; -1.
  int FindLastMarkerOfLists(int index, const TRPIntegerList* listNos);

  // Styles in use: every item's marks, and every item renumbered after unused styles were deleted.
  void MarkStylesInUseByItems(TRPStyleUsageData* usage);
  void UpdateStyles(TRPStyleUsageData* usage);
  // The RTF colour table (17 fixed colours, then the styles' colours) and list overrides (one per list
  // style) when fill; then every non-text item's own entries.
  void MakeRTFTables(TRPColorList* colorList, TRPIntegerList* listOverrideList, bool fill);

  // Item access (0-based item numbers; the caller checks the range unless said otherwise).
  int GetItemCount() const { return static_cast<int>(FItems->size()); }
  TCustomRPItemInfo* GetItem(int itemNo) const { return (*FItems)[static_cast<size_t>(itemNo)].Item; }
  const AnsiString& GetItemText(int itemNo) const { return (*FItems)[static_cast<size_t>(itemNo)].Text; }
  void SetItemText(int itemNo, AnsiString text) {
    (*FItems)[static_cast<size_t>(itemNo)].Text = std::move(text);
  }
  int FindItemNo(const TCustomRPItemInfo* item) const;
  void ClampItemNo(int& itemNo) const;
  Longint GetItemStyle(int itemNo);
  Longint GetActualStyleNo(const TCustomRPItemInfo* item);
  Longint GetActualStyleNoFor(Longint styleNo, Longint paraNo);
  Longint GetItemPara(int itemNo) const { return GetItem(itemNo)->ParaNo; }
  const TRPTag& GetItemTag(int itemNo) const { return GetItem(itemNo)->Tag; }
  Byte GetItemOptions(int itemNo) const { return GetItem(itemNo)->ItemOptions; }
  bool IsFromNewLine(int itemNo) const { return !(GetItemOptions(itemNo) & rpioJoinsPrevious); }
  bool IsParaStart(int itemNo) const { return GetItem(itemNo)->StartsParagraph(); }
  bool GetPageBreakBefore(int itemNo) const;
  void SetPageBreakBefore(int itemNo, bool value);
  int GetItemLength(int itemNo) const;
  int GetOffsBeforeItem(int itemNo) const;
  int GetOffsAfterItem(int itemNo) const;
  bool CheckItemClass(int itemNo, TClass cls) const;
  int FindControlItemNo(TObject* control) const;
  bool GetItemIntProperty(int itemNo, int propId, Longint& value) const;
  WideString GetItemTextW(int itemNo);
  void SetItemTextW(int itemNo, std::u16string_view text);
  AnsiString WideToItemText(int itemNo, std::u16string_view text);
  AnsiString GetItemTextA(int itemNo);
  Cardinal GetStyleCodePage(Longint styleNo);
  Cardinal GetDefaultCodePage();
  // The locale of a text style's charset (the default locale without a style sheet or for StyleNo < 0).
  Cardinal GetTextStyleLocale(Longint styleNo);
  bool IsDelimiterA(char ch);
  bool IsDelimiterW(WideChar ch);
  bool IsDelimiter(std::string_view text, int pos, Byte options);
  // The 1-based offset of the next (previous) character boundary; Unicode items step over surrogate pairs
  // and combining marks as one character.
  int NextCharOffset(std::string_view text, int itemNo, int offs) const;
  int PrevCharOffset(std::string_view text, int itemNo, int offs) const;
  TRPBiDiMode GetItemBiDiMode(int itemNo);
  TRPBiDiMode GetParaBiDiMode(Longint paraNo);
  static void ReplaceNulChars(AnsiString& s);
  bool TagsArePChars() { return GetOptions().Contains(rpoTagsArePChars); }
  void NotifyControlAction(TRPControlAction action, int itemNo, TCustomRPItemInfo* item);
  bool IsTextItem(int itemNo) const { return GetItem(itemNo)->StyleNo >= 0; }

  // Paragraph structure.
  int GetParaStart(int itemNo) const;
  int GetParaSectionStart(int itemNo) const;
  void ExpandToPara(int startNo, int endNo, int& newStart, int& newEnd) const;
  void ExpandToParaSection(int startNo, int endNo, int& newStart, int& newEnd) const;
  void SyncParaNoInParagraph(int itemNo);

  // Save range and plain text.
  static int GetSaveScope(bool selectionOnly) { return selectionOnly ? 1 : 0; }
  bool ShouldSaveTextToHTML(Longint styleNo);
  bool LoadText(const WideString& fileName, Longint styleNo, Longint paraNo, bool asSingleParagraph);
  bool LoadTextFromStream(TStream* stream, Longint styleNo, Longint paraNo, bool asSingleParagraph);
  bool SaveText(const WideString& fileName, Longint lineWidth, bool unicode);
  bool SaveTextToStream(const WideString& path, TStream* stream, Longint lineWidth, bool selectionOnly,
                        bool textOnly, bool unicode, bool writeSignature);

 protected:
  // The root, or nil when this document is its own root (and so answers the defaults itself).
  TCustomRPData* ForwardRoot() {
    TCustomRPData* root = GetRootData();
    return root == this ? nullptr : root;
  }
  TCustomRPData* ForwardAbsoluteRoot() {
    TCustomRPData* root = GetAbsoluteRootData();
    return root == this ? nullptr : root;
  }

 private:
  // Resolves ParaNo -1 (the last item's paragraph, 0 when empty) and the default style for a style lookup.
  Longint LookupStyleNo(Longint styleNo, Longint paraNo);
  bool IsUnicodeStyle(Longint styleNo);
  // How AddTextLines hands each line on: ANSI text, text in the stored form, or UTF-16 from a file.
  enum class TLineForm { Ansi, Stored, Wide };
  template <class Unit>
  bool AddLines(std::basic_string_view<Unit> text, Longint styleNo, Longint firstParaNo, Longint otherParaNo,
                bool singleParagraph, TLineForm form, const TRPTag& tag);
  void AppendLine(std::string_view line, Longint styleNo, Longint paraNo, TLineForm form, bool tabsAsItems,
                  const TRPTag& tag);
  void WriteItemPart(TStream* stream, const WideString& path, int itemNo, int startOffs, int endOffs,
                     Longint lineWidth, bool textOnly, bool unicode);

  TRPItemList* FItems;
  TRPFOptions FRPFOptions = RPFDefaultOptions;  // kept when the document is its own root
  Byte FRPFWarnings = 0;
  TRPRTFOptions FRTFOptions = RTFDefaultOptions;
  std::unique_ptr<TRPItemList> FOwnItems;
  TOwned<TObject> FRTFReadProperties;  // kept when the document is its own root
  // RPF reading, kept when the document is its own root.
  TRPFReaderStyleMode FRPFTextStylesReadMode = rpf_sInsertMerge;
  TRPFReaderStyleMode FRPFParaStylesReadMode = rpf_sInsertMerge;
  std::unique_ptr<TRPFStyleMaps> FRPFStyleMaps;
  TRPHTMLSaveContext* FHTMLSaveContext = nullptr;  // HTML export: the export under way (borrowed)
};

}  // namespace tk
