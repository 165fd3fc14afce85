// What a viewer document asks of the control that shows it: the viewer control implements this, and the
// document answers its host questions (margins, area, scrolling, canvas, options, events) through it.
#pragma once

#include "richtext/layout/ViewerTypes.h"
#include "richtext/model/CustomRPData.h"
#include "toolkit/base/ColorValues.h"
#include "toolkit/rtl/Rect.h"

namespace tk {

class TCanvas;
class TCustomImageList;
class TCustomRPItemInfo;
class TGraphic;
class TRPAnimationTimer;
class TRPBackground;
class TRPCPInfo;
class TRPStyle;
class TStrings;

// Vertical placement of a document shorter than the view.
enum class TRPVAlign : Byte { Top, Center, Bottom };

class IRPViewerHost {
 public:
  virtual ~IRPViewerHost() = default;

  virtual TRPOptions GetOptions() = 0;
  virtual void SetOptions(TRPOptions value) = 0;
  virtual Word GetDocFlags() = 0;
  virtual void SetDocFlags(Word value) = 0;
  virtual TRPStyle* GetStyle() = 0;
  virtual TRPBiDiMode GetBiDiMode() = 0;
  virtual AnsiString GetDelimiters() = 0;
  virtual TObject* GetControl() = 0;  // the control as an object (hosted controls' parent)
  // The control's document properties, which RPF carries; nil for a control that keeps none.
  virtual TStrings* GetDocProperties() { return nullptr; }
  // A document inside an item (a table cell) leaves the control's document, or is freed: the live-spelling
  // walk reads nothing of it again.
  virtual void LiveSpellingForgetData(TCustomRPData* document) {}

  // Layout properties, in screen pixels.
  virtual Longint GetLeftMargin() = 0;
  virtual Longint GetRightMargin() = 0;
  virtual Longint GetTopMargin() = 0;
  virtual Longint GetBottomMargin() = 0;
  virtual Longint GetMinTextWidth() = 0;
  virtual Longint GetMaxTextWidth() = 0;
  virtual Longint GetClientWidth() = 0;
  virtual Longint GetClientHeight() = 0;
  virtual TRPVAlign GetVAlign() = 0;
  virtual TColor GetColor() = 0;
  virtual TRPBackground* GetBackground() = 0;  // borrowed; nil when none
  virtual TCanvas* GetCanvas() = 0;

  // The scroller: the document width in pixels, its height in vertical units of VSmallStep pixels.
  virtual Longint GetScrollRangeWidth() = 0;
  virtual Longint GetScrollRangeHeight() = 0;
  virtual Longint GetHScrollPos() = 0;
  virtual Longint GetVScrollPos() = 0;
  virtual Longint GetVSmallStep() = 0;
  virtual void SetVSmallStep(Longint value) = 0;
  virtual bool GetVScrollVisible() = 0;
  virtual void SetScrollRange(Longint width, Longint heightUnits, bool updateHorizontal,
                              bool keepDisabled) = 0;
  virtual void ScrollTo(Longint y, bool redraw) = 0;
  virtual void HScrollTo(Longint x) = 0;
  virtual void InvalidateRect(const TRect& rect) = 0;
  virtual void Update() = 0;
  // False while the control is being destroyed or has no window.
  virtual bool CanNotify() = 0;

  // The control's events; the Has forms tell whether a handler is assigned.
  virtual bool HasOnJump() = 0;
  virtual void DoJump(Longint id) = 0;
  virtual bool HasOnRPMouseMove() = 0;
  virtual void DoRPMouseMove(Longint id) = 0;
  virtual void DoSelect() = 0;

  // Mouse, selection, jumps and copying. The defaults are those of a control without handlers or window.
  virtual TCPEventKind GetCPEventKind() { return cpeNone; }
  virtual TRPTabNavigationType GetTabNavigation() { return rptnTab; }
  virtual bool HasOnRPDblClick() { return false; }
  virtual void DoRPDblClick(const AnsiString& word, Longint styleNo) {}
  virtual bool HasOnRPRightClick() { return false; }
  virtual void DoRPRightClick(const AnsiString& word, Longint styleNo, Longint screenX, Longint screenY) {}
  virtual bool HasOnRPMouseDown() { return false; }
  virtual void DoRPMouseDown(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) {}
  virtual bool HasOnRPMouseUp() { return false; }
  virtual void DoRPMouseUp(TRPMouseButton button, Word shift, int itemNo, Longint x, Longint y) {}
  virtual bool HasOnCheckpointVisible() { return false; }
  virtual void DoCheckpointVisible(TRPCPInfo* checkpoint) {}
  virtual bool HasOnCopy() { return false; }
  virtual void DoCopy() {}
  // OnItemHint: the hint to show for an item (-1: none under the pointer), given the item's own.
  virtual AnsiString GetItemHint(TCustomRPData* rpData, int itemNo, const AnsiString& hint) { return hint; }
  // Makes the hint the control's Hint: an empty one cancels the hint window, a changed one shows it.
  virtual void ShowItemHint(const AnsiString& hint) {}
  virtual TCursor GetHostCursor() { return 0; }
  virtual void SetHostCursor(TCursor cursor) {}
  // Posts the drag-start message (WM_USER + 16) that comes back as TCustomRPFormattedData::DoDragDrop.
  virtual void PostDragStart() {}
  virtual void FocusHost() {}
  // Tab navigation leaving the document: focuses the form's next (previous) control; False when none.
  virtual bool FocusNextHostControl(bool backward) { return false; }
  virtual void HostBeep() {}
  virtual void HostClientToScreen(TPoint p, TPoint& result) { result = p; }
  virtual void HostScreenToClient(TPoint p, TPoint& result) { result = p; }
  virtual bool GetMouseScreenPos(TPoint& p) { return false; }
  // The timer that advances the document's animators; nil while the control does not animate pictures.
  virtual TRPAnimationTimer* GetAnimationTimer() { return nullptr; }

  // ---- Format hooks: the progress of long operations (OnProgress) and extra RTF code (OnSaveRTFExtra)
  virtual bool HasOnProgress() { return false; }
  virtual void DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percentDone) {}
  virtual AnsiString DoSaveRTFExtra(TRPRTFSaveArea area, TObject* obj, int index1, int index2,
                                    bool inStyleSheet) {
    return {};
  }
  // ---- end of format hooks

  // ---- HTML export, links in files and imported pictures: the control's events (ControlData.cpp forwards
  // the document's requests; these defaults are a control without handlers)
  virtual AnsiString DoURLNeeded(Longint id) { return {}; }
  virtual bool HasOnWriteHyperlink() { return false; }
  virtual void DoWriteHyperlink(Longint id, TCustomRPData* rpData, int itemNo, TRPSaveFormat format,
                                AnsiString& target, AnsiString& extras) {}
  virtual void DoHTMLSaveImage(TCustomRPData* rpData, int itemNo, const AnsiString& path, TColor backColor,
                               AnsiString& location, bool& doDefault) {}
  virtual void DoSaveImage2(TGraphic* graphic, TRPHTMLImageFormat saveFormat, const AnsiString& path,
                            const AnsiString& imagePrefix, int& imageSaveNo, AnsiString& location,
                            bool& doDefault) {}
  virtual AnsiString DoSaveHTMLExtra(TRPHTMLSaveArea area, bool css) { return {}; }
  virtual AnsiString DoSaveParaToHTML(int itemNo, bool css, bool opening) { return {}; }
  virtual TGraphic* DoImportPicture(const AnsiString& location, Longint width, Longint height) {
    return nullptr;
  }
  // ---- end of HTML export

  // ---- hosted controls given and saved by the program (OnRPFControlNeeded, OnSaveComponentToFile)
  // The control for an RPF control record stored without its body, made for the caller; nil for none.
  virtual TComponent* HostRPFControlNeeded(const AnsiString& name, const TRPTag& tag) { return nullptr; }
  // A hosted control as text, HTML or RTF; empty when the program gives nothing.
  virtual AnsiString HostSaveComponentToFile(TComponent* control, TRPSaveFormat format) { return {}; }

  // ---- the document's item events: hosted-control and item actions, pictures and image lists that RPF
  // data stored without them asks for, and items saved by the program (defaults: a control without handlers)
  // A hosted control's item was inserted, deleted, loaded or saved (OnControlAction).
  virtual void HostControlAction(TRPControlAction action, int itemNo, TObject* control) {}
  // An item enters or leaves a document, or an edit changed its text; the handler may change text.
  virtual void HostItemAction(TRPItemAction action, TCustomRPItemInfo* item, AnsiString& text,
                              TCustomRPData* rpData) {}
  // A new picture for a picture record stored without its body (the caller takes it over); nil for none.
  virtual TGraphic* HostRPFPictureNeeded(const AnsiString& name, const TRPTag& tag) { return nullptr; }
  // The image list whose Tag an RPF record names; nil for none.
  virtual TCustomImageList* HostRPFImageListNeeded(Longint tag) { return nullptr; }
  // An item saved as text, HTML or RTF: true when the program supplied text itself.
  virtual bool HostSaveItemToFile(const WideString& path, TCustomRPData* rpData, int itemNo, AnsiString& text,
                                  bool unicode, TRPSaveFormat format) {
    return false;
  }
  // ---- end of the document's item events

  // ---- OLE drag and drop of the selection (the Windows viewer runs it; nothing to drag elsewhere)
  // A drag from the control is under way.
  virtual bool HostIsDragging() { return false; }
  // Runs the system's drag of the selection; the effect of the drop (0: nothing dropped).
  virtual Cardinal HostPerformDragDrop() { return 0; }

  // ---- palette, progress, in-place editing and the smart popup button (defaults: none of them)
  // The palette the control realises (a palette handle) and its logical form.
  virtual void* GetHostPalette() { return nullptr; }
  virtual const void* GetHostLogPalette() { return nullptr; }
  // Records the document edited in place (nil forgets it and its item).
  virtual void AssignHostInplaceDocument(TCustomRPData* document) {}
  // The control's record of the table cell edited in place (the viewer's scroller keeps it): the edited
  // document and its item, their editor control, ending and starting the editing.
  virtual TCustomRPData* GetHostInplaceData() { return nullptr; }
  virtual TCustomRPItemInfo* GetHostInplaceItem() { return nullptr; }
  virtual TObject* GetHostInplaceEditor() { return nullptr; }
  virtual void DestroyHostInplaceEditor() {}
  virtual void SetHostInplaceEditing(TCustomRPData* document, TCustomRPItemInfo* item) {}
  virtual void ClearHostInplaceEditing(TCustomRPData* document) {}
  // The smart popup button's document, item number and size; False when the control shows none.
  virtual bool GetSmartPopupButton(TCustomRPData*& rpData, int& itemNo, Longint& width, Longint& height) {
    return false;
  }
  // Moves the button to a client position, and frees it.
  virtual void MoveSmartPopupButton(Longint left, Longint top) {}
  virtual void FreeSmartPopupButton() {}
  // ---- end of palette, progress, in-place editing and the smart popup button

  // ---- hyperlinks read into the document (RTF fields, links dropped on an editor): OnReadHyperlink
  virtual bool HasOnReadHyperlink() { return false; }
  // The handler may change the item's style, tag and text.
  virtual void DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TRPLoadFormat format,
                               Longint& styleNo, TRPTag& tag, AnsiString& itemName) {}
};

}  // namespace tk
