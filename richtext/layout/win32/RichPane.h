// TCustomRichPane, the scrolling window that shows one rich-text document, and TRichPane, the same
// control as forms use it. The control owns the document data and is its host: the document asks it for
// margins, sizes, scroll positions, options and events; the control adds the window's side (formatting
// when the width changes, off-screen painting, the background picture, scroll bars) to a façade that
// forwards to the document.
#pragma once

#include <memory>
#include <vector>

#include "richtext/layout/Animation.h"
#include "richtext/layout/ViewerHost.h"
#include "richtext/layout/win32/RPMessageData.h"
#include "richtext/layout/win32/RPMessages.h"
#include "richtext/layout/win32/Scroller.h"
#include "richtext/model/BackgroundLayout.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

class TBitmap;
class TCustomRPItemInfo;
class TRichPaneRPData;
class TRPBackground;
class TRPDropSource;
class TRPLayoutInfo;
class TRPLiveSpelling;
class TRPRTFReaderProperties;
class TRPSmartPopupProperties;
class TRPStyle;
class TCustomRichPane;

// The edit-control message that copies a range of the text.
constexpr unsigned kRPGetTextRangeMessage = WM_USER + 75;  // EM_GETTEXTRANGE
// Its range record, as the wide message carries it: the end -1 reaches the end of the text.
struct TRPTextRangeW {
  Longint Min, Max;
  WideChar* Text;
};

// OnJump and OnRPMouseMove: the jump's id (FirstJumpNo counted in); -1 when the pointer left all jumps.
using TRPJumpEvent = TMethodPtr<void(TObject* sender, Longint id)>;
// OnRPMouseDown and OnRPMouseUp: the item under the pointer (-1 none) and the client point.
using TRPMouseEvent = TMethodPtr<void(TObject* sender, TMouseButton button, TShiftState shift, int itemNo,
                                      Longint x, Longint y)>;
// OnRPDblClick: the word double-clicked and its text style.
using TRPDblClickEvent = TMethodPtr<void(TObject* sender, const AnsiString& word, Longint styleNo)>;
// OnRPRightClick: the word under a right click, its style and the screen point.
using TRPRightClickEvent =
    TMethodPtr<void(TObject* sender, const AnsiString& word, Longint styleNo, Longint x, Longint y)>;
// OnPaint: after the document was painted (prepaint False).
using TRPPaintEvent = TMethodPtr<void(TCustomControl* sender, TCanvas* canvas, bool prepaint)>;
// OnSmartPopupClick: a click on the smart popup button.
using TRPSmartPopupClickEvent = TMethodPtr<void(TCustomRichPane* sender, TCustomControl* button)>;
// OnSpellingCheck: called on the live-spelling thread for each word; misspelled is False on entry.
using TRPSpellingCheckEvent =
    TMethodPtr<void(TCustomRichPane* sender, const AnsiString& word, Longint styleNo, bool& misspelled)>;
// ---- HTML export, links in files and imported pictures (RichPaneHTMLEvents.cpp)
// OnURLNeeded: the target of the link with this id (FirstJumpNo counted in).
using TRPURLNeededEvent = TMethodPtr<void(TCustomRichPane* sender, Longint id, AnsiString& url)>;
// OnWriteHyperlink: the target and extra attributes (or RTF field switches) of a link written to a file.
using TRPWriteHyperlinkEvent =
    TMethodPtr<void(TCustomRichPane* sender, Longint id, TCustomRPData* rpData, int itemNo,
                    TRPSaveFormat format, AnsiString& target, AnsiString& extras)>;
// OnHTMLSaveImage: where a picture of an HTML page goes (relative to the page); clearing doDefault keeps
// location as it is, empty for no picture.
using TRPHTMLSaveImageEvent =
    TMethodPtr<void(TCustomRichPane* sender, TCustomRPData* rpData, int itemNo, const AnsiString& path,
                    TColor backColor, AnsiString& location, bool& doDefault)>;
// OnSaveImage2: the application stores a picture file itself and gives its location.
using TRPSaveImageEvent2 = TMethodPtr<void(
    TCustomRichPane* sender, TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
    const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location, bool& doDefault)>;
// OnSaveHTMLExtra: code added at an area of an HTML page.
using TRPSaveHTMLExtraEvent =
    TMethodPtr<void(TCustomRichPane* sender, TRPHTMLSaveArea area, bool css, AnsiString& htmlCode)>;
// The paragraph-HTML event: code added where the paragraph of itemNo opens or closes.
using TRPSaveParaToHTMLEvent =
    TMethodPtr<void(TCustomRichPane* sender, int itemNo, bool css, bool opening, AnsiString& htmlCode)>;
// OnImportPicture: the picture an imported file refers to (a new graphic the document takes over).
using TRPImportPictureEvent = TMethodPtr<void(TCustomRichPane* sender, const AnsiString& location,
                                              Longint width, Longint height, TGraphic*& graphic)>;
// ---- end of HTML export events

// OnProgress: a long operation (reading RTF) reports its stage and how far it got.
using TRPProgressEvent = TMethodPtr<void(TCustomRichPane* sender, TRPLongOperation operation,
                                         TRPProgressStage stage, Byte percentDone)>;
// OnSaveRTFExtra: extra RTF code for an area of the RTF being written; rtfCode starts empty.
using TRPSaveRTFExtraEvent = TMethodPtr<void(TCustomRichPane* sender, TRPRTFSaveArea area, TObject* obj,
                                             int index1, int index2, bool inStyleSheet, AnsiString& rtfCode)>;

// OnRPFControlNeeded: the control of an RPF control record stored without its body, by the record's name
// and tag; control is nil on entry, and the document owns what the handler gives.
using TRPRPFControlNeededEvent =
    TMethodPtr<void(TCustomRichPane* sender, const AnsiString& name, const TRPTag& tag, TControl*& control)>;
// OnSaveComponentToFile: a hosted control as text, HTML or RTF; out is empty on entry.
using TRPSaveComponentToFileEvent =
    TMethodPtr<void(TCustomRichPane* sender, TComponent* saveMe, TRPSaveFormat format, AnsiString& out)>;

// ---- the document's events on checkpoints, hints and items (RichPaneItemEvents.cpp)
class TCustomImageList;
class TRPCPInfo;
// OnCheckpointVisible: the checkpoint that scrolling brought into view (nil: none is in view any more).
using TRPCheckpointVisibleEvent = TMethodPtr<void(TCustomRichPane* sender, TRPCPInfo* checkpointData)>;
// OnItemHint: the hint shown for the item under the pointer (itemNo -1: none); hintText holds the item's own.
using TRPItemHintEvent =
    TMethodPtr<void(TCustomRichPane* sender, TCustomRPData* rpData, int itemNo, AnsiString& hintText)>;
// OnControlAction: a hosted control's item was inserted, deleted, loaded or saved.
using TRPControlActionEvent =
    TMethodPtr<void(TCustomRichPane* sender, TRPControlAction action, int itemNo, TControl* control)>;
// OnItemAction: an item enters or leaves a document or an edit changed its text; the handler may change text.
using TRPItemActionEvent = TMethodPtr<void(TCustomRichPane* sender, TRPItemAction action,
                                           TCustomRPItemInfo* item, AnsiString& text, TCustomRPData* rpData)>;
// OnRPFPictureNeeded: the picture of an RPF picture record stored without its body; graphic is nil on entry
// and the document owns what the handler gives.
using TRPRPFPictureNeededEvent =
    TMethodPtr<void(TCustomRichPane* sender, const AnsiString& name, const TRPTag& tag, TGraphic*& graphic)>;
// OnRPFImageListNeeded: the image list whose Tag an RPF record names; imageList is nil on entry.
using TRPRPFImageListNeededEvent =
    TMethodPtr<void(TCustomRichPane* sender, Longint imageListTag, TCustomImageList*& imageList)>;
// OnSaveItemToFile: an item saved as text, HTML or RTF; the handler that sets outText itself clears
// doDefault (true on entry, outText holding what the item would write).
using TRPSaveItemToFileEvent =
    TMethodPtr<void(TCustomRichPane* sender, const WideString& path, TCustomRPData* rpData, int itemNo,
                    TRPSaveFormat saveFormat, bool unicode, AnsiString& outText, bool& doDefault)>;
// ---- end of the document's events on checkpoints, hints and items

// OnReadHyperlink: a link read into the document (format rplfRTF from an RTF field, rplfURL dropped on an
// editor); the handler may change the style (a text style, or a link kind of a bullet or picture), the tag
// and the text the item gets.
using TRPReadHyperlinkEvent =
    TMethodPtr<void(TCustomRichPane* sender, const AnsiString& target, const AnsiString& extras,
                    TRPLoadFormat docFormat, Longint& styleNo, TRPTag& itemTag, AnsiString& itemName)>;

class TCustomRichPane : public TRPScroller, public virtual IRPViewerHost {
  TK_CLASS(TCustomRichPane)
  TK_MESSAGE_MAP
  TK_PUBLISHED_PROPERTIES

  explicit TCustomRichPane(TComponent* owner);
  ~TCustomRichPane() override;

  // ---- teardown with hosted controls
  // The document's items own the hosted controls that are children of this window: the document is
  // cleared while the control is still whole, before the window control frees the children it has left.
  void BeforeDestruction() override;

  // The document data, made on first use (CreateRPData).
  TRichPaneRPData* RPData();

  // ---- the document façade
  // Drops formatting and all items; the window shows the change after the next Format.
  void Clear();
  // Formats the whole document for the client width, dropping the selection and the scrolled position.
  void Format();
  // Formats the whole document again, keeping the selection and the scrolled position.
  void Reformat();
  void AddText(const AnsiString& text, Longint styleNo, Longint paraNo);
  void AddTextToParagraph(const AnsiString& text, Longint styleNo);
  void AddTextWTag(std::u16string_view text, Longint styleNo, Longint paraNo, const TRPTag& tag);
  bool AddTextBlock(const AnsiString& text, Longint styleNo, Longint firstParaNo, Longint otherParaNo);
  // The same for UTF-16 text: its lines as paragraphs, each TAB a tab item where the style sheet keeps
  // tabs (SpacesInTab 0), so that it advances to the next tab stop.
  bool AddTextBlockW(std::u16string_view text, Longint styleNo, Longint firstParaNo, Longint otherParaNo);
  int GetItemCount();
  TCustomRPItemInfo* GetItem(int itemNo);
  Longint GetItemStyle(int itemNo);
  // As stored: UTF-16 bytes for a Unicode item.
  AnsiString GetItemText(int itemNo);
  WideString GetItemTextW(int itemNo);
  void SetItemTextW(int itemNo, std::u16string_view text);
  bool GetItemIntProperty(int itemNo, int propId, Longint& value);
  bool IsFromNewLine(int itemNo);
  Longint GetOffsBeforeItem(int itemNo);
  Longint GetOffsAfterItem(int itemNo);
  Longint GetFirstJumpNo();
  void SetFirstJumpNo(Longint value);
  Longint GetDocumentHeight();
  // Appends the lines of a plain-text file; False on any failure.
  bool LoadText(const WideString& fileName, Longint styleNo, Longint paraNo, bool asSingleParagraph);
  // Writes the document as UTF-16 text with a byte-order mark; False on any failure.
  bool SaveText(const WideString& fileName, Longint lineWidth);

  // Color, else the style sheet's, else clWindow.
  TColor GetEffectiveColor();
  // The item number of the jump with this id (FirstJumpNo counted in); -1 when there is none.
  int GetJumpItemNo(Longint id);

  // ---- selection and copying
  void Deselect();
  void SelectAll();
  void SetSelectionBounds(int startItemNo, Longint startItemOffs, int endItemNo, Longint endItemOffs);
  bool SelectionExists();
  TPicture* GetSelectedImage();
  // Copies the selection in the formats the options ask for; True when they or OnCopy ask for copying.
  bool CopyToClipboard();
  // Ctrl+C or Ctrl+Insert; Ctrl+X or Shift+Delete; Ctrl+V or Shift+Insert (never with Alt).
  static bool IsCopyShortcut(Word key, TShiftState shift);
  static bool IsCutShortcut(Word key, TShiftState shift);
  static bool IsPasteShortcut(Word key, TShiftState shift);
  // Runs MouseMove at the cursor when it rests inside the client area (after scrolling).
  void SimulateMouseMove();
  // Auto-scroll while a selection is dragged beyond the window: 300 ms ticks for a drag over the editor
  // (`first`), 100 ms otherwise.
  void StartAutoScrollTimer(bool first);
  void StopAutoScrollTimer();
  // Posts an event record to this control (WM_USER + 15), which keeps it until the message performs and
  // frees it; False (the record freed) when the control has no window or the post fails.
  bool PostRPMessage(TOwned<TRPMessageData> data);

  // ---- OLE drag and drop of the selection (RichPaneDragSource.cpp; its objects in RPDragDrop.h)
  // The drag's data object and drop source, made when none exists (nil with rpoDisallowDrag), and the
  // effects it allows: copy (the editor adds move). The object frees itself with its last reference.
  virtual TRPDropSource* AcquireDropSource(DWORD& allowedEffects);
  // Forgets the drag's source; `moved`: the data went elsewhere by a move (the editor deletes it).
  virtual void ReleaseDropSource(bool moved);
  // The source says that it goes.
  void DropSourceGone(TRPDropSource* source);
  TRPDropSource* DropSource() const { return FDropSource; }
  // The control goes while a drag may still hold its source: the source forgets it.
  void DetachDropSource();
  bool HostIsDragging() override { return FDropSource != nullptr; }
  // The auto-scroll steps per tick while a drag is over the control (the pointer near an edge).
  void SetAutoScrollDirection(Longint vertical) {
    FAutoScrollV = vertical;
    FAutoScrollH = 0;
  }
  Cardinal HostPerformDragDrop() override;

 private:
  TRPDropSource* FDropSource = nullptr;  // the drag under way; the drag loop holds its reference

 public:
  // ---- linear character positions, as plain edit controls count them (RichPaneText.cpp, over
  // LinearPositions.h)
  static int GetItemLinearLength(TCustomRPData* document, int itemNo);
  static int GetDocumentLinearLength(TCustomRPData* document);
  // The position (the leading break included) of (itemNo, offs) of `target`, searched from `document`.
  static bool GetLinearPos(TCustomRPData* document, TCustomRPData* target, int& position, Longint offs,
                           int itemNo);
  // The caret position of a public position, searched from `document`.
  static bool FindLinearPos(TCustomRPData* document, int& position, Longint& offs, int& itemNo,
                            TCustomRPData*& found);
  // The selection of the innermost document being edited in place; selLength is negative for a
  // backward selection; both 0 without a selection.
  void GetLinearSelection(int& selStart, int& selLength);
  // Selects from selStart to selStart + selLength when both fall into one document.
  void SetLinearSelection(int selStart, int selLength);
  // `count` characters from `start` (below 0: to the end).
  void GetLinearText(int start, int count, WideString& text);
  int GetLinearTextLength();

  // ---- properties
  TRPStyle* Style() const { return FStyle; }
  void SetStyle(TRPStyle* value);
  TRPOptions Options() const { return FOptions; }
  void SetOptions(TRPOptions value) override { FOptions = value; }
  bool AllowSelection() const { return FOptions.Contains(rpoAllowSelection); }
  void SetAllowSelection(bool value);
  bool SingleClick() const { return FOptions.Contains(rpoSingleClick); }
  void SetSingleClick(bool value);
  Longint LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(Longint value) { FLeftMargin = value; }
  Longint RightMargin() const { return FRightMargin; }
  void SetRightMargin(Longint value) { FRightMargin = value; }
  Longint TopMargin() const { return FTopMargin; }
  void SetTopMargin(Longint value) { FTopMargin = value; }
  Longint BottomMargin() const { return FBottomMargin; }
  void SetBottomMargin(Longint value) { FBottomMargin = value; }
  Longint MinTextWidth() const { return FMinTextWidth; }
  void SetMinTextWidth(Longint value) { FMinTextWidth = value; }
  Longint MaxTextWidth() const { return FMaxTextWidth; }
  void SetMaxTextWidth(Longint value) { FMaxTextWidth = value; }
  const AnsiString& Delimiters() const { return FDelimiters; }
  void SetDelimiters(const AnsiString& value) { FDelimiters = value; }
  // Kept in the document data, which hands them to the RTF writer and the RPF reader and writer.
  TRPRTFOptions RTFOptions();
  void SetRTFOptions(TRPRTFOptions value);
  TRPFOptions RPFOptions();
  void SetRPFOptions(TRPFOptions value);
  // How Tab moves between the document's links and other focusable items (the editor allows none).
  TRPTabNavigationType TabNavigation() const { return FTabNavigation; }
  virtual void SetTabNavigation(TRPTabNavigationType value);
  TRPVAlign VAlign() const { return FVAlign; }
  void SetVAlign(TRPVAlign value);
  // The background picture: loading into it, or assigning one, repaints with it.
  TBitmap* BackgroundBitmap();
  void SetBackgroundBitmap(TBitmap* value);
  TBackgroundStyle BackgroundStyle() const;
  void SetBackgroundStyle(TBackgroundStyle value);
  void SetBiDiMode(TRPBiDiMode value) override;
  // Only steps above 0, and with the vertical bar shown only steps that keep the document within 32000
  // units (both the scroller's and the document's request).
  void SetVSmallStep(int value) override;

  // ---- how RTF is read into the control (pastes, drops, loads): the root document's settings, made on first
  // use; setting copies the given ones. A cell editor reads with its outer control's.
  virtual TRPRTFReaderProperties* RTFReadProperties();
  void SetRTFReadProperties(TRPRTFReaderProperties* value);

  // ---- the document's properties: strings of the program's choosing that RPF saves and loads with the
  // document (with rpfoSaveDocProperties and rpfoLoadDocProperties); Clear empties them.
  TStrings* DocProperties() { return FDocProperties.get(); }

  // ---- the smart popup button's settings (the editor publishes them)
  // Made on first use, owned by the control.
  TRPSmartPopupProperties* SmartPopupProperties();
  // Nil frees them; other settings are copied into the control's own.
  void SetSmartPopupProperties(TRPSmartPopupProperties* value);
  // Whether the control has smart popup settings (a cell editor answers its outer control's).
  virtual bool HasSmartPopupProperties() { return FSmartPopupProperties != nullptr; }
  // Frees the smart popup button shown, if any.
  void DestroySmartPopupButton();
  // Binds a shown smart popup button to the caret's item (the editor's; nothing in the viewer).
  virtual void UpdateSmartPopupAtCaret() {}
  TRPSmartPopupClickEvent OnSmartPopupClick;

  // ---- live spelling: a worker thread marks the words OnSpellingCheck calls misspelt (RichPaneSpelling.cpp)
  TRPSpellingCheckEvent OnSpellingCheck;
  // Starts (or restarts from the document's start) while the live-spelling flag (bit 8) is set, a handler
  // is assigned and a style sheet exists.
  void StartLiveSpelling();
  // Finishes the thread and drops all marks.
  void StopLiveSpelling();
  void ClearLiveSpellingResults();
  // The notifications of editing (nothing while no thread runs).
  void LiveSpellingForgetData(TCustomRPData* cell) override;
  void ContinueLiveSpelling();
  TRPLiveSpelling* LiveSpelling() { return FLiveSpelling.get(); }

  TRPJumpEvent OnJump;
  TRPJumpEvent OnRPMouseMove;
  TRPMouseEvent OnRPMouseDown;
  TRPMouseEvent OnRPMouseUp;
  TRPDblClickEvent OnRPDblClick;
  TRPRightClickEvent OnRPRightClick;
  TNotifyEvent OnCopy;
  TNotifyEvent OnSelect;
  TRPPaintEvent OnPaint;

  // ---- HTML export, links in files and imported pictures (RichPaneHTMLEvents.cpp)
  TRPURLNeededEvent OnURLNeeded;
  TRPWriteHyperlinkEvent OnWriteHyperlink;
  TRPHTMLSaveImageEvent OnHTMLSaveImage;
  TRPSaveImageEvent2 OnSaveImage2;
  TRPSaveHTMLExtraEvent OnSaveHTMLExtra;
  TRPSaveParaToHTMLEvent OnSaveParaToHTML;  // unpublished
  TRPImportPictureEvent OnImportPicture;
  // The picture files of HTML pages saved through StoreHTMLPicture: the name prefix (in the page's folder
  // unless it holds ":"), the number of the last file, and whether existing files are overwritten.
  AnsiString HTMLImagePrefix;
  int HTMLImageCounter = 0;
  bool HTMLOverrideImages = false;
  // Writes the picture as the next JPEG file (or its own format, HTMLGraphicFormats) beside a page in
  // path and answers its location relative to the page; empty when nothing was written. During an export
  // of this control's document it numbers on with that export's files.
  virtual AnsiString StoreHTMLPicture(TGraphic* graphic, TColor backColor, const AnsiString& path);
  AnsiString DoURLNeeded(Longint id) override;
  bool HasOnWriteHyperlink() override { return static_cast<bool>(OnWriteHyperlink); }
  void DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                        AnsiString& target, AnsiString& extras) override;
  void DoHTMLSaveImage(TCustomRPData* rpData, int itemNo, const AnsiString& path, TColor backColor,
                       AnsiString& location, bool& doDefault) override;
  void DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
                    const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location,
                    bool& doDefault) override;
  AnsiString DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css) override;
  AnsiString DoSaveParaToHTML(int itemNo, bool css, bool opening) override;
  TGraphic* DoImportPicture(const AnsiString& location, Longint width, Longint height) override;
  // ---- end of HTML export

  // ---- hosted controls given and saved by the program
  TRPRPFControlNeededEvent OnRPFControlNeeded;
  TRPSaveComponentToFileEvent OnSaveComponentToFile;
  TComponent* HostRPFControlNeeded(const AnsiString& name, const TRPTag& tag) override;
  AnsiString HostSaveComponentToFile(TComponent* control, TRPSaveFormat format) override;

  // ---- the document's events on checkpoints, hints and items (RichPaneItemEvents.cpp)
  // When OnCheckpointVisible fires: never, for the checkpoint that starts the visible section, or for the
  // first checkpoint in view.
  TCPEventKind CPEventKind = cpeNone;
  TRPCheckpointVisibleEvent OnCheckpointVisible;
  TRPItemHintEvent OnItemHint;
  TRPControlActionEvent OnControlAction;
  TRPItemActionEvent OnItemAction;
  TRPRPFPictureNeededEvent OnRPFPictureNeeded;
  TRPRPFImageListNeededEvent OnRPFImageListNeeded;
  TRPSaveItemToFileEvent OnSaveItemToFile;
  TCPEventKind GetCPEventKind() override { return CPEventKind; }
  bool HasOnCheckpointVisible() override { return static_cast<bool>(OnCheckpointVisible); }
  void DoCheckpointVisible(TRPCPInfo* checkpoint) override;
  AnsiString GetItemHint(TCustomRPData* rpData, int itemNo, const AnsiString& hint) override;
  // The item's hint becomes the control's: an empty one cancels the application's hint window, a changed
  // one shows it at the pointer.
  void ShowItemHint(const AnsiString& hint) override;
  void HostControlAction(TRPControlAction action, int itemNo, TObject* control) override;
  void HostItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                      TCustomRPData* rpData) override;
  TGraphic* HostRPFPictureNeeded(const AnsiString& name, const TRPTag& tag) override;
  TCustomImageList* HostRPFImageListNeeded(Longint tag) override;
  bool HostSaveItemToFile(const WideString& path, TCustomRPData* rpData, int itemNo, AnsiString& text,
                          bool unicode, TRPSaveFormat format) override;
  // ---- end of the document's events on checkpoints, hints and items

  // ---- hyperlinks read into the document: OnReadHyperlink answers them
  TRPReadHyperlinkEvent OnReadHyperlink;
  bool HasOnReadHyperlink() override { return static_cast<bool>(OnReadHyperlink); }
  void DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TRPLoadFormat format,
                       Longint& styleNo, TRPTag& tag, AnsiString& itemName) override {
    OnReadHyperlink(this, target, extras, format, styleNo, tag, itemName);
  }
  // ---- end of hyperlinks

  // ---- what the document asks of its control
  TRPOptions GetOptions() override { return FOptions; }
  Word GetDocFlags() override { return FFlags; }
  void SetDocFlags(Word value) override { FFlags = value; }
  TRPStyle* GetStyle() override { return FStyle; }
  TRPBiDiMode GetBiDiMode() override { return BiDiMode(); }
  AnsiString GetDelimiters() override { return FDelimiters; }
  TObject* GetControl() override { return this; }
  TStrings* GetDocProperties() override { return FDocProperties.get(); }
  Longint GetLeftMargin() override { return FLeftMargin; }
  Longint GetRightMargin() override { return FRightMargin; }
  Longint GetTopMargin() override { return FTopMargin; }
  Longint GetBottomMargin() override { return FBottomMargin; }
  Longint GetMinTextWidth() override { return FMinTextWidth; }
  Longint GetMaxTextWidth() override { return FMaxTextWidth; }
  Longint GetClientWidth() override { return ClientWidth(); }
  Longint GetClientHeight() override { return ClientHeight(); }
  TRPVAlign GetVAlign() override { return FVAlign; }
  TColor GetColor() override { return Color(); }
  TRPBackground* GetBackground() override { return FBackground.get(); }
  TCanvas* GetCanvas() override { return Canvas(); }
  Longint GetScrollRangeWidth() override { return DocumentWidth(); }
  Longint GetScrollRangeHeight() override { return DocumentHeight(); }
  Longint GetHScrollPos() override { return HScrollPos(); }
  Longint GetVScrollPos() override { return VScrollPos(); }
  Longint GetVSmallStep() override { return VSmallStep(); }
  bool GetVScrollVisible() override { return VScrollVisible(); }
  void SetScrollRange(Longint width, Longint heightUnits, bool updateHorizontal, bool keepDisabled) override {
    TRPScroller::SetScrollRange(width, heightUnits, updateHorizontal, keepDisabled);
  }
  void ScrollTo(Longint y, bool redraw) override { SetVScrollPos(y, redraw); }
  void HScrollTo(Longint x) override { SetHScrollPos(x); }
  void InvalidateRect(const TRect& rect) override;
  void Update() override { TRPScroller::Update(); }
  bool CanNotify() override;
  bool HasOnJump() override { return static_cast<bool>(OnJump); }
  void DoJump(Longint id) override;
  bool HasOnRPMouseMove() override { return static_cast<bool>(OnRPMouseMove); }
  void DoRPMouseMove(Longint id) override;
  void DoSelect() override;
  bool HasOnRPDblClick() override { return static_cast<bool>(OnRPDblClick); }
  void DoRPDblClick(const AnsiString& word, Longint styleNo) override;
  bool HasOnRPRightClick() override { return static_cast<bool>(OnRPRightClick); }
  void DoRPRightClick(const AnsiString& word, Longint styleNo, Longint screenX, Longint screenY) override;
  bool HasOnRPMouseDown() override { return static_cast<bool>(OnRPMouseDown); }
  void DoRPMouseDown(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) override;
  bool HasOnRPMouseUp() override { return static_cast<bool>(OnRPMouseUp); }
  void DoRPMouseUp(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) override;
  bool HasOnCopy() override { return static_cast<bool>(OnCopy); }
  void DoCopy() override;
  TCursor GetHostCursor() override { return Cursor(); }
  void SetHostCursor(TCursor cursor) override { SetCursor(cursor); }
  void PostDragStart() override;
  void FocusHost() override;
  bool FocusNextHostControl(bool backward) override;
  TRPTabNavigationType GetTabNavigation() override { return FTabNavigation; }
  void HostBeep() override;
  void HostClientToScreen(TPoint p, TPoint& result) override { result = ClientToScreen(p); }
  void HostScreenToClient(TPoint p, TPoint& result) override { result = ScreenToClient(p); }
  bool GetMouseScreenPos(TPoint& p) override;

  // ---- animated pictures (timer 2)
  TRPAnimationMode AnimationMode() const { return FAnimationMode; }
  // rpaniDisabled stops the animation and frees the animators.
  void SetAnimationMode(TRPAnimationMode value);
  void StartAnimation();
  void StopAnimation();
  // Stops the animation and frees the animators; the pictures show their first frames again.
  void ResetAnimation();
  // Drives the animation with another timer instead of the window's timer 2 (tests advance it by hand);
  // nil goes back to timer 2. The timer is borrowed.
  void SetAnimationTimer(TRPAnimationTimer* timer);
  bool AnimationRunning() const { return FAnimationRunning; }
  // One step of the animation, as timer 2 fires it.
  void AnimationTick();
  TRPAnimationTimer* GetAnimationTimer() override;

  // ---- Saving to streams, the RPF reading settings and the format events (RichPaneStreams.cpp)
  // Plain text of the document or its selection: ANSI, or UTF-16 without a byte-order mark (W).
  bool SaveTextToStream(const WideString& path, TStream* stream, Longint lineWidth, bool selectionOnly,
                        bool textOnly);
  bool SaveTextToStreamW(const WideString& path, TStream* stream, Longint lineWidth, bool selectionOnly,
                         bool textOnly);
  // RPF with the control's layout, background and Color; RTF with its Color. False when writing failed.
  bool SaveRPFToStream(TStream* stream, bool selectionOnly);
  bool SaveRTFToStream(TStream* stream, bool selectionOnly);
  // A new layout record (the caller owns it) of the margins, text widths and direction.
  // The RTF reading settings exist (RTFReadProperties makes them when first asked).
  virtual bool HasRTFReadProperties();
  // How the styles that inserted RPF brings are taken (the list styles follow the paragraph styles);
  // kept in the document data.
  TRPFReaderStyleMode RPFTextStylesReadMode();
  void SetRPFTextStylesReadMode(TRPFReaderStyleMode value);
  TRPFReaderStyleMode RPFParaStylesReadMode();
  void SetRPFParaStylesReadMode(TRPFReaderStyleMode value);
  TRPProgressEvent OnProgress;
  TRPSaveRTFExtraEvent OnSaveRTFExtra;
  bool HasOnProgress() override { return static_cast<bool>(OnProgress); }
  void DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percentDone) override;
  AnsiString DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int index1, int index2,
                            bool inStyleSheet) override;
  // ---- end of saving to streams and format events

  // ---- Layout records (RPF data loaded with its layout)
  // Takes the record's margins and text widths, and its direction without formatting anything.
  virtual void ApplyLayoutInfo(TRPLayoutInfo* layout);
  // ---- end of layout records

  // ---- document class, layout record, handlers and repainting with in-place editors
  // The class of the document data this control makes (its printable or editing class in descendants).
  // The data is made on first use rather than in the constructor, so that CreateRPData, which makes an
  // object of this class, reaches the descendant's override; RPData checks the made object against it.
  virtual TClass GetDataClass();
  // A new layout record (the caller owns it) holding the margins, the text widths and BiDiMode.
  TOwned<TRPLayoutInfo> CreateLayoutInfo();
  // Takes the event handlers of another rich-text control (the table's in-place editors use it).
  void CopyEventHandlers(TCustomRichPane* source);
  // Invalidates this control and, one inside the other, its in-place editors, stopping at one without a
  // window or being destroyed.
  void InvalidateWithEditors();
  // Repaints at once when asked; when the background needs a full redraw on scrolling, the in-place
  // editor (a rich-text control) is repainted likewise, or invalidated, since its background moved too.
  virtual void RefreshWithEditors(bool refresh);
  void* GetHostPalette() override { return GetPalette(); }
  const void* GetHostLogPalette() override { return GetLogPalette(); }
  void AssignHostInplaceDocument(TCustomRPData* document) override { AssignInplaceDocument(document); }
  TCustomRPData* GetHostInplaceData() override { return GetActiveInplaceData(); }
  TCustomRPItemInfo* GetHostInplaceItem() override { return GetActiveInplaceItem(); }
  TObject* GetHostInplaceEditor() override { return GetInplaceEditor(); }
  void DestroyHostInplaceEditor() override { DestroyInplaceEditor(); }
  void SetHostInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) override {
    SetInplaceEditing(document, item);
  }
  void ClearHostInplaceEditing(TCustomRPData* document) override { ClearInplaceEditing(document); }
  void FreeSmartPopupButton() override { DestroySmartPopupButton(); }

 protected:
  // The editor control that edits a document in place is the one the document names (a table cell
  // answers its table's); deselecting its content is the formatted document's deselection.
  TWinControl* InplaceEditorOf(TCustomRPData* document) override;
  void DeselectInplaceContent(TCustomRPData* document) override;
  // After scrolling: the hover follows the document under a resting pointer, checkpoints report their
  // visibility (vertical only), and the in-place editors follow a background that moves.
  void DoVScrolled() override;
  void DoHScrolled() override;

 public:
  // ---- end of document class, layout record, handlers and repainting with in-place editors

 protected:
  // The document class of this control (a print control answers its printable data).
  virtual TRichPaneRPData* CreateRPData();
  // Clears and frees the document; a descendant whose document calls back into it does so in its own
  // destructor, while the whole control still exists.
  void DestroyRPData();
  virtual void ResetFormatting();
  // The one formatting entry of Format, Reformat, resizing and window creation.
  void DoFormat(bool keepSelection, bool force, bool layoutOption1, bool layoutOption2);
  // Repaints for a new background picture or style.
  void BackgroundChanged(TObject* sender);

  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void ResetScrollPositions() override;
  void UpdateScrollBarsToClient() override;
  void UpdatePaletteInfo() override;

  void WMSizeRichPane(TMessage& message);
  void WMEraseBkgndRichPane(TMessage& message);
  // Mouse input goes to the document (selection, jumps, hover); the toolkit's handling runs beside it.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void WMTimerRichPane(TMessage& message);
  void WMDestroyRichPane(TMessage& message);
  void WMCopyRichPane(TMessage& message);
  void WMDragStartRichPane(TMessage& message);
  void CMMouseLeaveRichPane(TMessage& message);
  // Window text and edit-control selection messages in linear character positions.
  void WMGetTextRichPane(TMessage& message);
  void WMGetTextLengthRichPane(TMessage& message);
  void WMSetTextRichPane(TMessage& message);
  void EMGetSelRichPane(TMessage& message);
  void EMSetSelRichPane(TMessage& message);
  void EMGetTextRangeRichPane(TMessage& message);
  // Tells the toolkit's message gate that the messages above WM_USER that carry a pointer
  // (EM_GETTEXTRANGE) do: only this thread's sends of them reach a viewer, and the message loops drop
  // posted copies, since a posted message cannot say which process sent it. Once per process.
  static void FilterPostedPointerMessages();
  // The keyboard's menu request; the mouse's menu opens from the right-button release (PopupContextMenu).
  void WMContextMenuRichPane(TMessage& message);
  // Arrows always; Tab with tab navigation; every key while an item has the focus mark (Enter for it).
  void WMGetDlgCodeRichPane(TMessage& message);
  // Tab and Enter over the focusable items; True when the key was used.
  bool HandleNavigationKey(Word key, TShiftState shift);
  void WMSetFocusRichPane(TMessage& message);
  void WMKillFocusRichPane(TMessage& message);
  // Performs a record posted with PostRPMessage; a pointer this control did not post is ignored.
  void WMPostedEventRichPane(TMessage& message);
  // After a right-button release at the client point: OnContextPopup of the outermost rich-text control,
  // then, unless it handled the request, the popup menu of this control or its nearest parent.
  void PopupContextMenu(int x, int y);
  // Where the context menu of a right-button release at the client point shows (an editor moves it below
  // the misspelled word at the caret).
  virtual void AdjustPopupMenuPos(TPoint& point) {}

 public:
  // ---- soft page breaks and the tab order with hosted controls
  // Drops the automatic page breaks shown on screen; repaints when there were any.
  void ClearSoftPageBreaks();
  // The toolkit's list, with this control again before each hosted control and once more at the end, so
  // that Tab leaves a hosted control back into the viewer.
  void GetTabOrderList(std::vector<TWinControl*>& list) override;

 private:
  bool HasItems();
  bool HasFocusableItem();
  // The selection's colours differ with the focus when the style sheet says so.
  void RepaintForFocusChange();
  // The control that shows the outermost document: this one, or the one a table's in-place editor is in.
  TCustomRichPane* RootHostPane();
  bool IsDelimitersStored() const;
  // Paints the text that tells the developer to give the control a style sheet.
  void PaintStyleMissing();

  // Between the animator list and the timer: starts the timer only while the animation runs. Declared
  // before the document, whose animator list stops it while being freed.
  static constexpr unsigned AnimationTimerId = 2;
  class TAnimationGate;
  std::unique_ptr<TAnimationGate> FAnimationGate;
  TRPAnimationMode FAnimationMode = rpaniManualStart;
  bool FAnimationRunning = false;
  TRPAnimationTimer* FAnimationTimer = nullptr;  // borrowed; nil: the window's timer 2
  void ArmAnimationTimer(Longint interval);
  void KillAnimationTimer();

  TOwned<TRichPaneRPData> FRPData;
  TRPStyle* FStyle = nullptr;  // borrowed: a component of the form, shared with other panes
  TRPOptions FOptions;
  Longint FLeftMargin = 5, FRightMargin = 5, FTopMargin = 5, FBottomMargin = 5;
  Longint FMinTextWidth = 0, FMaxTextWidth = 0;
  AnsiString FDelimiters;
  TOwned<TRPBackground> FBackground;
  std::unique_ptr<TRPSmartPopupProperties> FSmartPopupProperties;
  TOwned<TStringList> FDocProperties;
  Word FFlags = 0x0D03;
  Longint FAutoScrollV = 0, FAutoScrollH = 0;  // steps per tick of timer 1
  bool FAutoScrollRunning = false;
  TRPVAlign FVAlign = TRPVAlign::Top;
  TRPTabNavigationType FTabNavigation = rptnTab;
  // Records posted and not yet performed: the message's pointer is trusted only when found here.
  std::vector<TOwned<TRPMessageData>> FPostedEvents;

  // Live spelling: the control's answers to its thread, and the thread's owner.
  class TSpellingLink;
  std::unique_ptr<TSpellingLink> FSpellingLink;
  std::unique_ptr<TRPLiveSpelling> FLiveSpelling;
};

class TCustomRichPane::TAnimationGate : public TRPAnimationTimer {
 public:
  explicit TAnimationGate(TCustomRichPane& pane) : FPane(pane) {}
  Longint Pending = 0;  // the interval the list asked for; 0 when it wants no timer

  void Start(Longint interval) override;
  void Stop() override;

 private:
  TCustomRichPane& FPane;
};

class TRichPane : public TCustomRichPane {
  TK_CLASS(TRichPane)

  // Both defined with the control, so that its tables are made once, where the control is compiled.
  explicit TRichPane(TComponent* owner);
  ~TRichPane() override;
};

}  // namespace tk
