// TCustomRPItemInfo, the base of every document item: style number, paragraph, option bits, tag,
// checkpoint, hint and spelling marks, and the operations through which layout, painting, printing,
// editing and the file formats reach an item without knowing its class.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "richtext/model/RPTag.h"
#include "toolkit/rtl/Persistent.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TCustomRPData;
class TPicture;
class TRPCPInfo;
class TRPColorList;
class TRPIntegerList;
class TRPRTFItemContext;
class TRPDrawLineInfo;
class TRPMultiDrawItemPart;
class TRPStyle;
class TRPStyleUsageData;
class TRPStoreSubRPData;
class TStream;
struct TRPScreenAndDevice;
enum class TRPFLineMode : Byte;
enum class TRPFReaderState : Byte;
enum TRPColorMode : Byte;
class TBitmap;

// The option byte of an item.
enum TRPItemOptionBits : Byte {
  rpioJoinsPrevious = 0x01,  // continues the line of the previous item
  rpioPageBreakBefore = 0x02,
  rpioLineBreakBefore = 0x04,  // a new line inside the same paragraph
  rpioUnicode = 0x08,          // the stored text is UTF-16LE bytes
};

// Item kinds: a StyleNo of 0 or more is text in that text style; these negative values are the others.
constexpr Longint rpsnBreak = -1;
constexpr Longint rpsnPicture = -3;
constexpr Longint rpsnHotspot = -4;
constexpr Longint rpsnComponent = -5;
constexpr Longint rpsnBullet = -6;
constexpr Longint rpsnHotPicture = -10;
constexpr Longint rpsnListMarker = -11;
constexpr Longint rpsnTab = -12;
// The paragraph's default text style (MaxInt).
constexpr Longint rpsnDefaultStyle = 2147483647;

// Capabilities asked by number (GetBoolProperty).
enum class TRPItemBoolProperty : int {
  ibpFullLine = 0,          // occupies a whole line
  ibpHasContent = 1,        // its picture, control or image list exists
  ibpHasNameLine = 2,       // its RPF record has the item-text line
  ibpCurrentItemFrame = 3,  // the editor frames it as the current item
  ibpChangesFont = 4,       // painting or measuring it changes the canvas font
  ibpUnicodeText = 5,       // AsText answers UTF-16
  ibpTextInTextOnly = 6,    // written by plain-text saving of text only
  ibpHostsControl = 7,      // hosts a focusable control
  ibpResizable = 8,         // the item resizer may resize it
  ibpLiveResize = 9,        // resized live
  ibpHitFlag = 10,          // the point lies on the item itself, not in a sub-document
  ibpSelectOnClick = 11,    // selected as a whole when clicked
  ibpHTMLDivPara = 12,      // its paragraph opens as a div in HTML
  ibpStyledLikeText = 13,   // with an associated text style, treated as text of that style
};

// Capabilities that depend on the style sheet (GetStyledBoolProperty).
enum class TRPItemStyledBoolProperty : int {
  isbPrintAsBitmap = 0,
  isbJump = 1,
  isbFocusable = 2,
  isbHoverSensitive = 3,
  isbFocusRect = 4,
  isbWidthDependent = 5,
};

// How an item is being painted (Paint, PaintFullWidth): a 16-bit set of these bits.
using TRPItemDrawStates = Word;
constexpr TRPItemDrawStates rpidsSelected = 0x0001;
constexpr TRPItemDrawStates rpidsCurrent = 0x0002;  // the document's partially selected item
constexpr TRPItemDrawStates rpidsHover = 0x0004;    // the hovered hypertext item
constexpr TRPItemDrawStates rpidsControlFocused = 0x0040;
constexpr TRPItemDrawStates rpidsStylePPI = 0x0080;  // fonts are sized from the style sheet's resolution
constexpr TRPItemDrawStates rpidsRightToLeft = 0x0100;
constexpr TRPItemDrawStates rpidsShowSpecialCharacters = 0x0200;

// What the document reports to its control about an item (DoItemAction).
enum class TRPItemAction {
  rpiaInserting,
  rpiaInserted,
  rpiaDestroying,
  rpiaMovingToUndoList,
  rpiaTextModifying,  // an edit changed the item's text (the handler may change it again)
};

// The file format an item is read from (BeforeLoading, AfterLoading, hyperlinks read from files); a link
// dropped on an editor is read as rplfURL.
enum class TRPLoadFormat : Byte { rplfRPF, rplfRTF, rplfURL };

// A mark painted over part of an item's text (misspelling marks, which the viewer paints).
class TRPWordPainter {
 public:
  TRPWordPainter(Longint startOffs, Longint length) : StartOffs(startOffs), Length(length) {}
  virtual ~TRPWordPainter() = default;
  Longint StartOffs;  // 1-based character offset
  Longint Length;
};
class TRPWordMisspellPainter : public TRPWordPainter {
 public:
  using TRPWordPainter::TRPWordPainter;
};
// The painters of one text item, owned by the list.
using TRPWordPainterList = std::vector<std::unique_ptr<TRPWordPainter>>;

class TCustomRPItemInfo : public TPersistent {
 public:
  // The virtual constructor takes the document the item is made for.
  using MetaClass = TMetaClass<TCustomRPItemInfo, TCustomRPData*>;
  TK_CLASS(TCustomRPItemInfo)

  explicit TCustomRPItemInfo(TCustomRPData* rpData);
  ~TCustomRPItemInfo() override;

  Longint StyleNo = 0;
  Longint ParaNo = 0;
  Byte ItemOptions = 0;
  Byte ItemState = 0;  // bit 0: checked by live spelling
  // Misspelling marks and other word painters; empty when none.
  TRPWordPainterList WordPaintList;
  TRPCPInfo* Checkpoint = nullptr;  // owned by the document, not the item
  Longint JumpID = 0;
  TRPTag Tag;
  Longint DrawItemNo = -1;
  AnsiString Hint;

  // Text style the item is drawn or measured with; -1 for none.
  virtual Longint GetAssociatedTextStyleNo() const { return -1; }
  virtual void SetAssociatedTextStyleNo(Longint) {}
  // Smallest width on a line: 20 pixels, scaled to the device when a resolution record is given.
  virtual Longint GetMinWidth(const TRPScreenAndDevice* res, TCanvas* canvas, TCustomRPData* rpData);
  virtual bool GetBoolProperty(TRPItemBoolProperty prop) const;
  virtual bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const;
  virtual Longint GetImageWidth(TRPStyle*) const { return 0; }
  virtual Longint GetImageHeight(TRPStyle*) const { return 0; }
  virtual Longint GetBorderWidth() const { return 0; }
  virtual Longint GetBorderHeight() const { return 0; }

  // Entering a document: Inserting may change the stored text; Inserted follows the append.
  virtual void Inserting(TCustomRPData* rpData, AnsiString& text, bool safe);
  virtual void Inserted(TCustomRPData* rpData, int itemNo);
  // Reading from a file: BeforeLoading when the item is made for the data read, AfterLoading once it is in
  // the document (not while a document is loaded as a table cell's property).
  virtual void BeforeLoading(TRPLoadFormat format) {}
  virtual void AfterLoading(TRPLoadFormat format) {}
  // Palette changes and animation; the picture kinds override them.
  virtual void UpdatePaletteInfo(int paletteAction, bool forceRecreateCopy) {}
  virtual void UpdateAnimator(TCustomRPData*) {}
  // The item loses the keyboard focus mark (items that host focusable controls or sub-documents).
  virtual void ClearFocus() {}

  // Layout, painting and printing: filled by the item kinds that draw something of their own.
  virtual void Paint(Longint x, Longint y, TCanvas* canvas, TRPItemDrawStates state, TRPStyle* style,
                     TRPDrawLineInfo* drawItem) {}
  virtual void PaintFullWidth(Longint left, Longint right, Longint top, TCanvas* canvas,
                              TRPItemDrawStates state, TRPStyle* style) {}
  // The two layout options of the formatting pass mean something only to items with sub-documents:
  // layoutOption2 lays them out again even when the width did not change, layoutOption1 reformats an
  // in-place editor whose width did not change.
  virtual void UpdateForDocWidth(Longint docWidth, TRPDrawLineInfo* drawItem, bool printing, TCanvas* canvas,
                                 TCustomRPData* rpData, const TRPScreenAndDevice* res, Longint& extra,
                                 Longint& descent, bool layoutOption2, bool layoutOption1);
  // The draw item a print layout gives the item (one that can be split over pages), or nil for a plain one.
  virtual TRPDrawLineInfo* CreatePrintingDrawItem(TCustomRPData* rpData, const TRPScreenAndDevice& res) {
    return nullptr;
  }
  // ---- Printing through a bitmap (isbPrintAsBitmap items)
  // Draws the item, or page part `part` of its draw item (-1: all of it), into the bitmap, which already
  // holds what lies under the item; false when there is nothing to print. printControl is the print
  // control (borrowed).
  virtual bool PrintToBitmap(TBitmap* bitmap, bool preview, TObject* printControl, TRPDrawLineInfo* drawItem,
                             int part, TRPColorMode colorMode) {
    return false;
  }
  // ---- end of printing through a bitmap
  // ---- Printing straight onto the printer canvas, and the background under printed items
  // Draws an item that is not printed through a bitmap at (x, y) of the printer canvas; right is the right
  // edge of a full-line item's room (0 for others). res scales screen sizes to the device, part is the page
  // part of drawItem (-1: all of it), rpData the print document. Kinds without a printer form of their
  // own draw as on screen at that position.
  virtual void Print(TCanvas* canvas, Longint x, Longint y, Longint right, bool preview, bool correction,
                     const TRPScreenAndDevice& res, TObject* printControl, TRPDrawLineInfo* drawItem,
                     int part, TRPColorMode colorMode, TCustomRPData* rpData);
  // Paints what the item puts under printed content (level: which layer; -1 from the page drawing) into
  // rect of a bitmap's canvas; itemRect is the item's place there. Items with backgrounds of their own
  // (tables) fill it; the base draws nothing.
  virtual void DrawBackgroundForPrinting(TCanvas* canvas, const TRect& rect, int level,
                                         TRPColorMode colorMode, const TRect& itemRect) {}
  // ---- end of printing straight onto the printer canvas
  // Adds the jump areas of what the item holds (sub-documents) at (left, top) of rpData's document.
  virtual void BuildJumps(Longint left, Longint top, Longint& nextJumpId, TCustomRPData* rpData) {}
  // The mouse cursor over the item when it is a hypertext item: the style sheet's JumpCursor.
  virtual short GetHypertextCursor(TRPStyle* rpStyle) const;

  // Plain text of a non-text item (Unicode: UTF-16 bytes when ibpUnicodeText).
  virtual void AsText(Longint lineWidth, TCustomRPData* rpData, const AnsiString& itemText,
                      const WideString& path, bool textOnly, bool unicode, AnsiString& text);
  // The writers of the file formats fill these for the item kinds that write themselves. An item cut into
  // page parts by printing saves only the part given (nil: all of it).
  virtual void SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo,
                       const AnsiString& name, const TRPMultiDrawItemPart* part, bool forceSameAsPrev) {}
  virtual void SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString& itemText,
                       TRPRTFItemContext& context) {}
  virtual void SaveToHTML(TStream* stream, TCustomRPData* rpData, int itemNo, const AnsiString& itemText,
                          const AnsiString& path, Word options, bool useCSS) {}

  // Extra properties: the number and the lines written in RPF.
  virtual int GetExtraPropertyCount() const { return Hint.empty() ? 0 : 1; }
  virtual void SaveExtraProperties(TStream* stream);
  // Copies StyleNo, ParaNo, ItemOptions and Hint (not the tag, checkpoint or jump).
  virtual void AssignItem(const TCustomRPItemInfo* source);
  virtual bool SetIntProperty(int propId, Longint value) { return false; }
  virtual bool GetIntProperty(int propId, Longint& value) const { return false; }
  virtual bool SetStrProperty(int propId, const AnsiString& value);
  virtual bool GetStrProperty(int propId, AnsiString& value) const;
  virtual bool SetCustomProperty(const AnsiString& name, const AnsiString& value) { return false; }
  virtual bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) { return true; }
  // A data line of the item's RPF record (lineNo of lineCount); an item may supply its text (name) and
  // change how the next line is read. The base takes the line as an extra property; false fails the read.
  virtual bool ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode, int lineNo,
                           int lineCount, AnsiString& name, TRPFLineMode& lineMode,
                           TRPFReaderState& readerState);
  // A property line "name=value" of an RPF record.
  void ReadPropertyLine(std::string_view line);

  // Whether the item may be inserted into rpData (a table nested too deep there may not).
  virtual bool FitsInto(TCustomRPData* rpData) const { return true; }
  virtual void MovingToUndoList(int itemNo, TCustomRPData* rpData);
  virtual void MovingFromUndoList(int itemNo, TCustomRPData* rpData) {}
  // An item that edits inside itself (a table's cell editor) ends that editing before the document
  // records a new change; rpData is the document that holds the item.
  virtual void FinishInnerEditing(TCustomRPData* rpData) {}
  // ---- the editor's style commands reaching an item
  // mode: 0 one paragraph style, 1 one text style, 2 and 3 the paragraph and text conversion events, 4 and 5
  // the paragraph and text templates; userData is the style or template (or the events' data).
  // An item holding documents of its own (a table's cells) applies the command to them: with selectedOnly
  // to the part selected inside it, else to all of them. rpData is the document that holds the item.
  virtual void ApplyStyleConversionInside(TCustomRPData* rpData, Longint userData, bool selectedOnly,
                                          Byte mode) {}
  // A text-style command covering the whole item: by default it goes to the documents inside; an item with
  // a text style of its own has the document convert that style.
  virtual void ApplyStyleConversion(TCustomRPData* rpData, int itemNo, Longint userData, Byte mode);
  // Around a change of one of the item's published properties by the editor.
  virtual void BeforePropertyChange() {}
  virtual void AfterPropertyChange() {}
  virtual void ExecuteJump(TCustomRPData* rpData) {}
  virtual bool OwnsControl(TObject* control) const { return false; }
  // Whether `editor` is the in-place editor the item laid over a document inside it (a table's cell
  // editor): a press on the item then leaves the editor open.
  virtual bool OwnsInplaceEditor(TObject* editor) const { return false; }
  // The mouse left the item, or its in-place editing ended (a table drops its hover state).
  virtual void MouseLeave() {}
  // Marks ParaNo in the usage record; UpdateStyles renumbers it afterwards.
  virtual void MarkStylesInUse(TRPStyleUsageData* usage);
  virtual void UpdateStyles(TRPStyleUsageData* usage);
  // The colours and list overrides the item adds to the RTF tables.
  virtual void CollectRTFTableEntries(TRPColorList* colors, TRPIntegerList* listOverrides,
                                      TCustomRPData* rpData) {}
  virtual TCustomRPData* GetSubDocument(TRPStoreSubRPData*& store, int position) {
    store = nullptr;
    return nullptr;
  }
  // The sub-document that a locator names (as GetSubDocument or a sub-document's GetParentInfo made it),
  // made the item's current one, as a selection kept by locators is put back; nil here.
  virtual TCustomRPData* GetSubDocumentFromStore(const TRPStoreSubRPData* store) { return nullptr; }
  virtual Longint GetSoftPageBreakOffset(Longint n) const { return n; }

  // Mouse, focus and selection inside an item (tables, hosted controls, pictures fill them). Points are
  // relative to the item's draw item; the shift bits are the viewer's (TRPMouseShift).
  virtual void MouseDown(Byte button, Word shift, TCustomRPData* rpData, int itemNo, Longint x, Longint y) {}
  // True when the item took care of the cursor itself.
  virtual bool MouseMove(Word shift, Longint x, Longint y, int itemNo, TCustomRPData* rpData) {
    return false;
  }
  virtual void MouseUp(Byte button, Word shift, TCustomRPData* rpData, int itemNo, Longint x, Longint y) {}
  // The sub-document (a table cell) under a point relative to the item, with its origin inside the item.
  virtual TCustomRPData* GetSubDocumentAt(Longint x, Longint y, Longint& originX, Longint& originY) {
    return nullptr;
  }
  // Moves the keyboard focus to the next focusable item inside the item; false when there is none.
  virtual bool MoveFocusInside(bool forward, TCustomRPData*& rpData, int& itemNo) { return false; }
  // An item that holds a selection of its own (a table with selected cells).
  virtual bool HasInnerSelection() const { return false; }
  virtual void DeselectPartial() {}
  // Editing a selection inside the item: whether its inner selection may be deleted, and deleting it.
  virtual bool CanDeletePartialSelection() { return true; }
  virtual void DeletePartialSelection() {}
  // Takes the editor's caret inside (from one of the sides below; x relative to the item's left edge);
  // false when the item has no inside to enter.
  static constexpr Byte kEnterFromLeft = 0, kEnterFromRight = 1, kEnterFromTop = 2, kEnterFromBottom = 3;
  virtual bool SelectInside(Byte direction, Longint x) { return false; }
  // The picture of a picture item (none for other kinds).
  virtual TPicture* GetPicture() const { return nullptr; }
  // The item itself is protected against deletion (independent of its text style).
  virtual bool IsDeleteProtected() const { return false; }
  // Gives the keyboard focus to the control the item hosts.
  virtual void FocusControl() {}
  // ---- focus and position hooks of items with documents inside (tables)
  // Tab navigation found `control` inside this item: the item makes the document and item that hold it
  // the focused ones and answers them in rpData and itemNo (True); False when the item keeps the focus.
  virtual bool AdjustFocus(TObject* control, TCustomRPData*& rpData, int& itemNo) { return false; }
  // Refreshes the item's cached place in the view (a table's, from which its cells scroll); nothing here.
  virtual void UpdateCachedPosition() {}
  // ---- end of focus and position hooks

  // Option bits.
  bool GetJoinsPrevious() const { return ItemOptions & rpioJoinsPrevious; }
  void SetJoinsPrevious(bool value);
  bool GetLineBreakBefore() const { return ItemOptions & rpioLineBreakBefore; }
  void SetLineBreakBefore(bool value);
  bool GetPageBreakBefore() const { return ItemOptions & rpioPageBreakBefore; }
  void SetPageBreakBefore(bool value);
  bool StartsParagraph() const { return (ItemOptions & (rpioJoinsPrevious | rpioLineBreakBefore)) == 0; }
  bool IsUnicode() const { return ItemOptions & rpioUnicode; }
  // StyleNo with the paragraph's default style resolved through the style sheet.
  Longint GetActualStyleNo(TRPStyle* rpStyle) const;

  // Word painters (misspelling marks).
  void AddMisspelling(Longint startOffs, Longint length);
  void ClearMisspellings();
  void ClearWordPainters(Longint offs);
  bool AdjustWordPaintersOnInsert(Longint offs, char ch, TCustomRPData* rpData);
  bool AdjustWordPaintersOnDelete(Longint offs, Longint count);
  bool GetMisspellingAt(Longint offs, Longint& startOffs, Longint& length) const;
  bool IsMisspelledAt(Longint offs) const;
};
using TCustomRPItemInfoClass = const TCustomRPItemInfo::MetaClass*;

// Text items.
class TRPTextItemInfo : public TCustomRPItemInfo {
  TK_CLASS(TRPTextItemInfo)
  using TCustomRPItemInfo::TCustomRPItemInfo;

  bool GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const override;
  bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) override;
  // The base's marks, and StyleNo unless it is the paragraph's default style.
  void MarkStylesInUse(TRPStyleUsageData* usage) override;
  void UpdateStyles(TRPStyleUsageData* usage) override;
};

// Every item that is not text.
class TRPNonTextItemInfo : public TCustomRPItemInfo {
  TK_CLASS(TRPNonTextItemInfo)
  using TCustomRPItemInfo::TCustomRPItemInfo;

  bool DeleteProtect = false;  // "unremovable": the editor refuses to delete the item

  bool IsDeleteProtected() const override { return DeleteProtect; }
  void AssignItem(const TCustomRPItemInfo* source) override;
  bool SetIntProperty(int propId, Longint value) override;
  bool GetIntProperty(int propId, Longint& value) const override;
  int GetExtraPropertyCount() const override;
  void SaveExtraProperties(TStream* stream) override;

  // The item's size in screen pixels and the gap before its content; the kinds with content answer them.
  virtual Longint GetHeight() const { return 0; }
  virtual Longint GetWidth() const { return 0; }
  virtual Longint GetLeftOffset() const { return 0; }
  // Shows a hosted control at (x, y) of the host's client area.
  virtual void PlaceAt(Longint x, Longint y, bool applyTop) {}
};

// Items that take a whole line (horizontal lines, tables).
class TRPFullLineItemInfo : public TRPNonTextItemInfo {
  TK_CLASS(TRPFullLineItemInfo)
  using TRPNonTextItemInfo::TRPNonTextItemInfo;

  bool GetBoolProperty(TRPItemBoolProperty prop) const override;
};

// Items with a rectangle of their own (pictures, controls, image-list images, tabs, markers).
class TRPRectItemInfo : public TRPNonTextItemInfo {
  TK_CLASS(TRPRectItemInfo)
  using TRPNonTextItemInfo::TRPNonTextItemInfo;

  Longint MinHeightOnPage = 0;  // above 0: may be split over pages, each part at least this high
  Byte VAlign = 0;              // 0 on the baseline with the descent below it, 1 centred on the baseline
  Longint VShift = 0;           // percent of the height, or pixels when VShiftAbs
  bool VShiftAbs = false;       // VShift is in pixels
  Longint Spacing = 1;          // empty border around the content on every side; never negative

  // The part of the item below the text baseline (screen pixels).
  virtual Longint GetDescent() const { return 0; }
  // The box the last UpdateForDocWidth laid out for the item's draw item (device pixels), for the items
  // whose box depends on the layout (list markers): width, height and the room before the content inside
  // it. False for the others, whose box is their width and height.
  virtual bool GetLayoutBox(Longint& width, Longint& height, Longint& spaceBefore) const { return false; }

  // Spacing and the vertical shift as extra properties ("vshift", "vshiftabs", "spacing").
  void AssignItem(const TCustomRPItemInfo* source) override;
  bool SetIntProperty(int propId, Longint value) override;
  bool GetIntProperty(int propId, Longint& value) const override;
  int GetExtraPropertyCount() const override;
  void SaveExtraProperties(TStream* stream) override;
  // The decimal VAlign at the end of the RPF header line; an empty rest reads as 0.
  bool ReadRPFExtraHeader(std::string_view& rest, TCustomRPData* rpData) override;
  // ---- HTML export: the CSS of the vertical shift ("vertical-align: 3px"), empty without one or when the
  // item is centred on the baseline (GraphicItemHtml.cpp).
  AnsiString GetVShiftCSS() const;
};

// Extra item properties kept in RPF as "name=value" lines. The ids of those that several item kinds keep:
inline constexpr int kAltProperty = 2;             // the image's alternative text (a string property)
inline constexpr int kNoHtmlSizeProperty = 12;     // HTML leaves out the image's size
int FindItemIntPropertyId(std::string_view name);  // 0 when unknown
int FindItemStrPropertyId(std::string_view name);  // 0 when unknown
void WriteItemIntProperty(TStream* stream, int id, Longint value);
void WriteItemStrProperty(TStream* stream, int id, const AnsiString& value);

// The global text item class (TRPTextItemInfo at start-up).
extern TCustomRPItemInfoClass TextItemClass;

}  // namespace tk
