// Hosted-control items: sizes, capabilities, extra properties, their life in the document and the undo
// list, their RPF records, and the allow-list of classes that documents may create.
#include "richtext/model/ControlItemInfo.h"

#include <algorithm>
#include <cstdint>

#include "richtext/model/ControlItemControls.h"
#include "richtext/model/CustomRPData.h"
#include "richtext/model/RPComponentStreams.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/SaturatingMath.h"
#include "richtext/model/ScreenAndDevice.h"
#include "toolkit/classes/Component.h"
#include "toolkit/rtl/Math.h"
#include "toolkit/rtl/Stream.h"

namespace tk {

// Lets a document item own a component and treat it as a rectangle of the control's size plus
// Spacing on every side. The control arrives through CreateWithControl or through ReadRPFLine,
// which passes it to AdoptControl; Inserting then hides and parents it, and PlaceAt positions it.
// UpdateForDocWidth stores the box that GetLayoutBox later returns, so it has to run first for
// items with a percentage width. SaveRPF and ReadRPFLine mirror each other line by line, and a
// change to one needs the matching change in the other.
TK_IMPLEMENT_CLASS(TRPControlItemInfo, TRPRectItemInfo)

namespace {

// These numbers go to WriteItemIntProperty when an item is saved, so renumbering one changes what
// stored documents mean. Ids not listed here fall through to TRPRectItemInfo.
enum TControlProperty : int {
  cpMinHeightOnPage = 8,
  cpResizable = 10,
  cpVisible = 14,
};

// A function-local static is built on first use, so classes can be registered even from another
// unit's static initialisers.
std::vector<TClass>& AllowedClasses() {
  static std::vector<TClass> classes;
  return classes;
}

// 0, the default, means a fixed width; values outside 1..100 give no layout box either.
bool ValidPercent(Longint p) { return p >= 1 && p <= 100; }

}  // namespace

// Registrations are not counted: adding a class twice keeps one entry, and a single unregistering
// removes it.
void RegisterDocumentControlClass(TClass cls) {
  auto& classes = AllowedClasses();
  if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
}

void UnregisterDocumentControlClass(TClass cls) { std::erase(AllowedClasses(), cls); }

// Returns the live list, not a copy; a later registration or removal can invalidate iterators into
// it.
const std::vector<TClass>& DocumentControlClasses() { return AllowedClasses(); }

TRPControlItemInfo::TRPControlItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) {
  StyleNo = rpsnComponent;
}

// The item takes ownership of control, so the caller must not free it. Parent and visibility stay
// as they are until Inserting runs.
TRPControlItemInfo* TRPControlItemInfo::CreateWithControl(TCustomRPData* rpData, TComponent* control,
                                                          Byte vAlign) {
  auto* item = Create<TRPControlItemInfo>(rpData);
  item->Control.reset(control);
  item->VAlign = vAlign;
  return item;
}

// Defaulted here rather than in the header, where TComponent is only forward-declared and TOwned
// could not destroy it.
TRPControlItemInfo::~TRPControlItemInfo() = default;

Longint TRPControlItemInfo::GetImageWidth(TRPStyle*) const { return HostedControlWidth(Control.get()); }

Longint TRPControlItemInfo::GetImageHeight(TRPStyle*) const { return HostedControlHeight(Control.get()); }

Longint TRPControlItemInfo::GetMinWidth(const TRPScreenAndDevice* res, TCanvas*, TCustomRPData*) {
  // A percentage-width control shrinks with the document, so its current width is no minimum and
  // 20 screen pixels stand in. With res the result is in device pixels: 100 at 96 ppi becomes 625
  // at 600 ppi.
  const Longint w = PercentWidth != 0 ? 20 : GetWidth();
  return res ? MulDiv(w, res->ppixDevice, res->ppixScreen) : w;
}

bool TRPControlItemInfo::GetBoolProperty(TRPItemBoolProperty prop) const {
  switch (prop) {
    case TRPItemBoolProperty::ibpHasContent:
      return Control != nullptr;
    case TRPItemBoolProperty::ibpCurrentItemFrame:
    case TRPItemBoolProperty::ibpHostsControl:
    case TRPItemBoolProperty::ibpLiveResize:
      return true;
    case TRPItemBoolProperty::ibpResizable:
      // With a percentage width, a size set by hand would be overwritten at the next
      // UpdateForDocWidth.
      return Resizable && PercentWidth == 0;
    default:
      return TRPRectItemInfo::GetBoolProperty(prop);
  }
}

bool TRPControlItemInfo::GetStyledBoolProperty(TRPItemStyledBoolProperty prop, TRPStyle* rpStyle) const {
  switch (prop) {
    case TRPItemStyledBoolProperty::isbPrintAsBitmap:
      return true;
    case TRPItemStyledBoolProperty::isbFocusable:
      return HostedControlIsFocusable(Control.get());
    case TRPItemStyledBoolProperty::isbFocusRect:
      return false;
    case TRPItemStyledBoolProperty::isbWidthDependent:
      return ValidPercent(PercentWidth);
    default:
      return TRPRectItemInfo::GetStyledBoolProperty(prop, rpStyle);
  }
}

void TRPControlItemInfo::AssignItem(const TCustomRPItemInfo* source) {
  // The source may be another kind of item; then only the base class's fields are taken over.
  if (auto* c = dynamic_cast<const TRPControlItemInfo*>(source)) {
    PercentWidth = c->PercentWidth;
    Resizable = c->Resizable;
    Visible = c->Visible;
  }
  TRPRectItemInfo::AssignItem(source);
}

bool TRPControlItemInfo::SetIntProperty(int propId, Longint value) {
  switch (propId) {
    case cpMinHeightOnPage:
      MinHeightOnPage = value;
      return true;
    case cpResizable:
      Resizable = value != 0;
      return true;
    case cpVisible:
      Visible = value != 0;
      // Applied at once, without waiting for the next PlaceAt, which passes Visible again.
      ShowHostedControl(Control.get(), Visible);
      return true;
    default:
      return TRPRectItemInfo::SetIntProperty(propId, value);
  }
}

bool TRPControlItemInfo::GetIntProperty(int propId, Longint& value) const {
  switch (propId) {
    case cpMinHeightOnPage:
      value = MinHeightOnPage;
      return true;
    case cpResizable:
      value = Resizable ? 1 : 0;
      return true;
    case cpVisible:
      value = Visible ? 1 : 0;
      return true;
    default:
      return TRPRectItemInfo::GetIntProperty(propId, value);
  }
}

// Must count exactly the lines SaveExtraProperties writes, under the same conditions. With
// MinHeightOnPage 50, Resizable true and Visible true it adds 2 to the base count.
int TRPControlItemInfo::GetExtraPropertyCount() const {
  return TRPRectItemInfo::GetExtraPropertyCount() + (MinHeightOnPage > 0) + Resizable + !Visible;
}

void TRPControlItemInfo::SaveExtraProperties(TStream* stream) {
  TRPRectItemInfo::SaveExtraProperties(stream);
  // Only values that differ from a new item's defaults are written, so a missing line reads back
  // as the default.
  if (MinHeightOnPage > 0) WriteItemIntProperty(stream, cpMinHeightOnPage, MinHeightOnPage);
  if (Resizable) WriteItemIntProperty(stream, cpResizable, 1);
  if (!Visible) WriteItemIntProperty(stream, cpVisible, 0);
}

// The null test keeps an item without a control from claiming a null argument.
bool TRPControlItemInfo::OwnsControl(TObject* control) const { return control && control == Control.get(); }

void TRPControlItemInfo::FocusControl() { FocusHostedControl(Control.get()); }

void TRPControlItemInfo::Inserting(TCustomRPData* rpData, AnsiString& text, bool safe) {
  HideHostedControl(Control.get(), safe || !rpData ? nullptr : rpData->GetParentControl());
  TRPRectItemInfo::Inserting(rpData, text, safe);
}

void TRPControlItemInfo::PlaceAt(Longint x, Longint y, bool applyTop) {
  // x and y are the item's corner; the control sits Spacing inside it. Adding in 64 bits and
  // clamping keeps extreme coordinates from overflowing.
  PlaceHostedControl(Control.get(), Clamp32(Int64{x} + Spacing), Clamp32(Int64{y} + Spacing), applyTop,
                     Visible);
}

void TRPControlItemInfo::MovingToUndoList(int itemNo, TCustomRPData* rpData) {
  // Detached before the notification, while MovingFromUndoList attaches only after its own, so the
  // application is told in both directions while the control has no parent.
  SetHostedControlParent(Control.get(), nullptr);
  rpData->NotifyControlAction(TRPControlAction::rpcaMoveToUndoList, itemNo, this);
  TRPRectItemInfo::MovingToUndoList(itemNo, rpData);
}

void TRPControlItemInfo::MovingFromUndoList(int itemNo, TCustomRPData* rpData) {
  rpData->NotifyControlAction(TRPControlAction::rpcaMoveFromUndoList, itemNo, this);
  SetHostedControlParent(Control.get(), rpData->GetParentControl());
}

void TRPControlItemInfo::UpdateForDocWidth(Longint docWidth, TRPDrawLineInfo*, bool printing, TCanvas*,
                                           TCustomRPData*, const TRPScreenAndDevice* res, Longint& extra,
                                           Longint& descent, bool, bool) {
  extra = 0;
  FHasLayoutBox = ValidPercent(PercentWidth);
  if (!FHasLayoutBox) {
    descent = GetDescent();
    return;
  }
  // The product is formed in 64 bits because docWidth * PercentWidth can exceed 32. For docWidth
  // 1000, 50 percent and Spacing 2, the box is 500 wide and the control 496.
  const Longint width = Clamp32(Int64{docWidth} * PercentWidth / 100);
  // Printing must not resize the live control, since docWidth is then measured for the printer and
  // not the screen.
  if (!printing) SetHostedControlWidth(Control.get(), std::max<Longint>(0, width - 2 * Spacing));
  const Longint ppiDevice = res ? res->ppiyDevice : 1, ppiScreen = res ? res->ppiyScreen : 1;
  FLayoutWidth = width;
  // Read after the width is set, because a control may change its height with its width. Without
  // res both ppi values are 1 and the height stays unscaled.
  FLayoutHeight = MulDiv(GetImageHeight(nullptr) + 2 * Spacing, ppiDevice, ppiScreen);
  descent = MulDiv(GetDescent(), ppiDevice, ppiScreen);
}

bool TRPControlItemInfo::GetLayoutBox(Longint& width, Longint& height, Longint& spaceBefore) const {
  // The output arguments are left untouched when there is no box.
  if (!FHasLayoutBox) return false;
  width = FLayoutWidth;
  height = FLayoutHeight;
  spaceBefore = 0;
  return true;
}

namespace {

// What the application's save handler gives for the control in a format; empty when it gives nothing.
AnsiString SavedControl(TCustomRPData* rpData, TComponent* control, TRPSaveFormat format) {
  return rpData && control ? rpData->DoSaveComponentToFile(control, format) : AnsiString();
}

}  // namespace

void TRPControlItemInfo::AsText(Longint, TCustomRPData* rpData, const AnsiString&, const WideString&, bool,
                                bool, AnsiString& text) {
  text = SavedControl(rpData, Control.get(), TRPSaveFormat::rpsfText);
}

void TRPControlItemInfo::SaveToHTML(TStream* stream, TCustomRPData* rpData, int, const AnsiString&,
                                    const AnsiString&, Word, bool) {
  const AnsiString html = SavedControl(rpData, Control.get(), TRPSaveFormat::rpsfHTML);
  if (!html.empty()) WriteStreamString(stream, html);
}

void TRPControlItemInfo::SaveRTF(TStream* stream, TCustomRPData* rpData, const AnsiString&,
                                 TRPRTFItemContext&) {
  const AnsiString rtf = SavedControl(rpData, Control.get(), TRPSaveFormat::rpsfRTF);
  if (!rtf.empty()) WriteStreamString(stream, rtf);
}

void TRPControlItemInfo::SaveRPF(TStream* stream, TCustomRPData* rpData, int itemNo, Longint paraNo,
                                 const AnsiString& name, const TRPMultiDrawItemPart*, bool forceSameAsPrev) {
  const TRPFOptions options = rpData->GetRPFOptions();
  // Without a body the class name is written empty and the application gets no save notifications.
  const bool body = options.Contains(rpfoSaveControlsBody) && Control;
  const bool binary = options.Contains(rpfoSaveBinary);
  WriteRPFObjectRecordHead(stream, this, rpData, paraNo, forceSameAsPrev, name,
                           body ? Control->ClassName() : AnsiString(), GetRPFExtraHeader(), binary);
  if (!body) return;
  // The two notifications bracket the writing of the component, so a handler can prepare the
  // control and restore it afterwards.
  rpData->NotifyControlAction(TRPControlAction::rpcaBeforeRPFSave, itemNo, this);
  if (binary)
    WriteComponentBlock(stream, Control.get());
  else
    WriteStreamLine(stream, ComponentToHex(Control.get()));
  rpData->NotifyControlAction(TRPControlAction::rpcaAfterRPFSave, itemNo, this);
}

void TRPControlItemInfo::AdoptControl(TComponent* control, TCustomRPData* rpData) {
  // Owned first, then hidden and parented, so a control made while reading does not show before
  // PlaceAt gives it a position.
  Control.reset(control);
  HideHostedControl(control, rpData->GetParentControl());
}

bool TRPControlItemInfo::ReadRPFLine(std::string_view line, TCustomRPData* rpData, Longint readMode,
                                     int lineNo, int lineCount, AnsiString& name, TRPFLineMode& lineMode,
                                     TRPFReaderState& readerState) {
  if (lineNo == 0) {
    name = AnsiString(line);
    // In this mode the record carries no control, so the application is asked for one by name and
    // Tag, unless the item already has one.
    if (readMode == 1 && !Control)
      if (TComponent* given = rpData->DoRPFControlNeeded(name, Tag)) AdoptControl(given, rpData);
  } else if (readMode == 1 || (lineNo >= 2 && lineNo < lineCount - 1)) {
    ReadPropertyLine(line);
  } else if (lineNo == 1) {
    // Only a class that may live in documents is made; anything else leaves the item empty and the body
    // unread.
    FClassName = AnsiString(line);
  } else {
    // Set before loading, so that it holds whether or not the control can be made.
    readerState = TRPFReaderState::Skip;
    TComponent* made = nullptr;
    const bool loaded = !FClassName.empty() &&
                        (readMode == rpfReadModeBinary ? LoadComponentFromString(line, made, FClassName)
                                                       : LoadComponentFromHex(line, made, FClassName));
    // Cleared after use, so that a class name serves one body only.
    FClassName.clear();
    if (loaded) {
      AdoptControl(made, rpData);
    } else {
      // The warning is recorded in either case; rpfoIgnoreUnknownCtrls only decides whether
      // reading goes on with an item that has no control or fails.
      rpData->SetRPFWarnings(rpData->GetRPFWarnings() | rpfwUnknownCtrls);
      if (!rpData->GetRPFOptions().Contains(rpfoIgnoreUnknownCtrls)) return false;
    }
  }
  if (readMode == rpfReadModeBinary && lineNo + 2 == lineCount) lineMode = TRPFLineMode::BinaryNext;
  return true;
}

}  // namespace tk
