// The viewer control: its document façade, formatting entry, painting and background.
#include "richtext/layout/win32/RichPane.h"

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPaneSpelling.h"
#include "richtext/layout/win32/SmartPopupProperties.h"
#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/win32/Background.h"
#include "toolkit/classes/GraphicsTypeInfo.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Format.h"
#include "toolkit/rtl/UnitRegistry.h"

namespace tk {

// Puts a scrolling window around a rich-text document. The document lives in the data object that
// RPData creates on first use, and the content methods pass straight through to it. Adding content
// does not lay it out: Format or Reformat must follow, and both go through DoFormat, which needs
// an existing window. Resizing and scroll bar updates take the same route without forcing.
// Painting needs a style sheet, which the control borrows and drops when notified of its removal.
// Live spelling reads the document on a thread, so it is stopped before the document or style
// goes.
TK_IMPLEMENT_CLASS(TCustomRichPane, TRPScroller)
TK_IMPLEMENT_CLASS(TRichPane, TCustomRichPane)
TK_MESSAGES(TCustomRichPane, TK_MESSAGE(WM_SIZE, WMSizeRichPane),
            TK_MESSAGE(WM_ERASEBKGND, WMEraseBkgndRichPane), TK_MESSAGE(WM_TIMER, WMTimerRichPane),
            TK_MESSAGE(WM_DESTROY, WMDestroyRichPane), TK_MESSAGE(WM_COPY, WMCopyRichPane),
            TK_MESSAGE(kRPDragStartMessage, WMDragStartRichPane),
            TK_MESSAGE(CM_MOUSELEAVE, CMMouseLeaveRichPane), TK_MESSAGE(WM_GETTEXT, WMGetTextRichPane),
            TK_MESSAGE(WM_GETTEXTLENGTH, WMGetTextLengthRichPane), TK_MESSAGE(WM_SETTEXT, WMSetTextRichPane),
            TK_MESSAGE(EM_GETSEL, EMGetSelRichPane), TK_MESSAGE(EM_SETSEL, EMSetSelRichPane),
            TK_MESSAGE(kRPGetTextRangeMessage, EMGetTextRangeRichPane),
            TK_MESSAGE(WM_CONTEXTMENU, WMContextMenuRichPane),
            TK_MESSAGE(kRPPostedEventMessage, WMPostedEventRichPane),
            TK_MESSAGE(WM_GETDLGCODE, WMGetDlgCodeRichPane), TK_MESSAGE(WM_SETFOCUS, WMSetFocusRichPane),
            TK_MESSAGE(WM_KILLFOCUS, WMKillFocusRichPane))

namespace {

// The constructor and the Options entry of the property table both take this set, so a new
// control's value and the declared default cannot drift apart.
constexpr TRPOptions kDefaultOptions{rpoAllowSelection,  rpoScrollToEnd,      rpoShowPageBreaks,
                                     rpoAutoCopyText,    rpoAutoCopyRPF,      rpoAutoCopyImage,
                                     rpoAutoCopyRTF,     rpoFormatInvalidate, rpoDblClickSelectsWord,
                                     rpoRClickDeselects, rpoFastFormatting};

// Word delimiters: punctuation, brackets, the typographic quotes of code page 1252 and the no-break space.
const AnsiString kDefaultDelimiters = " .;,:(){}\"/\\<>!?[]\x91\x92\x93\x94-+*=\xA0";

// PaintStyleMissing draws this line and the hint below it in place of the document; the hint's %s
// takes the control's name.
const char* const kStyleMissingText = "Style is not defined";
const char* const kStyleMissingHint = "Create a TRPStyle object and assign it to %s.Style";

// Forms name the control by its class.
const TUnitRegistration kRichPaneUnit({TUnitId::RichText, [] { RegisterClass(&TRichPane::ClassInfo); },
                                       [] { UnregisterClass(&TRichPane::ClassInfo); }});

// A control whose CreateRPData makes another class than its GetDataClass answers.
constexpr const char* kWrongDataClass = "The document data is not of the control's data class";

}  // namespace

TK_PROPERTIES(TCustomRichPane, TK_PROPERTY(Style, Style, SetStyle),
              TK_PROPERTY(RTFReadProperties, RTFReadProperties, SetRTFReadProperties),
              TK_PROPERTY(Options, Options, SetOptions, TK_DEFAULT(kDefaultOptions)),
              TK_PROPERTY(RTFOptions, RTFOptions, SetRTFOptions, TK_DEFAULT(RTFDefaultOptions)),
              TK_PROPERTY(RPFOptions, RPFOptions, SetRPFOptions, TK_DEFAULT(RPFDefaultOptions)),
              // How inserted RPF brings its styles, and the format events.
              TK_PROPERTY(RPFTextStylesReadMode, RPFTextStylesReadMode, SetRPFTextStylesReadMode,
                          TK_DEFAULT(rpf_sInsertMerge)),
              TK_PROPERTY(RPFParaStylesReadMode, RPFParaStylesReadMode, SetRPFParaStylesReadMode,
                          TK_DEFAULT(rpf_sInsertMerge)),
              TK_PROPERTY(OnProgress, OnProgress, OnProgress),
              TK_PROPERTY(OnSaveRTFExtra, OnSaveRTFExtra, OnSaveRTFExtra),
              TK_PROPERTY(OnImportPicture, OnImportPicture, OnImportPicture),
              TK_PROPERTY(TabNavigation, TabNavigation, SetTabNavigation, TK_DEFAULT(rptnTab)),
              TK_PROPERTY(AllowSelection, AllowSelection, SetAllowSelection, TK_NOT_STORED),
              TK_PROPERTY(SingleClick, SingleClick, SetSingleClick, TK_NOT_STORED),
              TK_PROPERTY(LeftMargin, LeftMargin, SetLeftMargin, TK_DEFAULT(5)),
              TK_PROPERTY(RightMargin, RightMargin, SetRightMargin, TK_DEFAULT(5)),
              TK_PROPERTY(TopMargin, TopMargin, SetTopMargin, TK_DEFAULT(5)),
              TK_PROPERTY(BottomMargin, BottomMargin, SetBottomMargin, TK_DEFAULT(5)),
              TK_PROPERTY(MinTextWidth, MinTextWidth, SetMinTextWidth, TK_DEFAULT(0)),
              TK_PROPERTY(MaxTextWidth, MaxTextWidth, SetMaxTextWidth, TK_DEFAULT(0)),
              TK_PROPERTY(Delimiters, Delimiters, SetDelimiters, TK_STORED(IsDelimitersStored)),
              TK_PROPERTY(BackgroundStyle, BackgroundStyle, SetBackgroundStyle, TK_DEFAULT(bsNoBitmap)),
              TK_PROPERTY(BiDiMode, BiDiMode, SetBiDiMode, TK_DEFAULT(rpbdUnspecified)),
              TK_PROPERTY(FirstJumpNo, GetFirstJumpNo, SetFirstJumpNo, TK_DEFAULT(0)),
              TK_PROPERTY(HScrollVisible, HScrollVisible, SetHScrollVisible, TK_DEFAULT(true)),
              TK_PROPERTY(VScrollVisible, VScrollVisible, SetVScrollVisible, TK_DEFAULT(true)),
              TK_PROPERTY(Tracking, Tracking, SetTracking, TK_DEFAULT(true)),
              TK_PROPERTY(UseXPThemes, UseXPThemes, SetUseXPThemes, TK_DEFAULT(true)),
              TK_PROPERTY(WheelStep, WheelStep, SetWheelStep, TK_DEFAULT(2)),
              TK_PROPERTY(OnJump, OnJump, OnJump), TK_PROPERTY(OnRPMouseMove, OnRPMouseMove, OnRPMouseMove),
              TK_PROPERTY(OnSelect, OnSelect, OnSelect), TK_PROPERTY(OnPaint, OnPaint, OnPaint),
              TK_PROPERTY(OnHScrolled, OnHScrolled, OnHScrolled),
              TK_PROPERTY(OnVScrolled, OnVScrolled, OnVScrolled),
              // hosted controls given and saved by the program
              TK_PROPERTY(OnRPFControlNeeded, OnRPFControlNeeded, OnRPFControlNeeded),
              TK_PROPERTY(OnSaveComponentToFile, OnSaveComponentToFile, OnSaveComponentToFile),
              // the document's events on checkpoints, hints and items
              TK_PROPERTY(CPEventKind, CPEventKind, CPEventKind, TK_DEFAULT(cpeNone)),
              TK_PROPERTY(OnCheckpointVisible, OnCheckpointVisible, OnCheckpointVisible),
              TK_PROPERTY(OnItemHint, OnItemHint, OnItemHint),
              TK_PROPERTY(OnControlAction, OnControlAction, OnControlAction),
              TK_PROPERTY(OnItemAction, OnItemAction, OnItemAction),
              TK_PROPERTY(OnRPFPictureNeeded, OnRPFPictureNeeded, OnRPFPictureNeeded),
              TK_PROPERTY(OnRPFImageListNeeded, OnRPFImageListNeeded, OnRPFImageListNeeded),
              TK_PROPERTY(OnSaveItemToFile, OnSaveItemToFile, OnSaveItemToFile))

TCustomRichPane::TCustomRichPane(TComponent* owner)
    : TRPScroller(owner),
      FOptions(kDefaultOptions),
      FDelimiters(kDefaultDelimiters),
      FBackground(Create<TRPBackground>(true)),
      FDocProperties(Create<TStringList>()) {
  // These are the starting values for a new control; Loaded formats again once a form's stored
  // properties have been read.
  SetBorderStyle(bsSingle);
  // clNone means no colour of its own: GetEffectiveColor then answers the style sheet's colour, or
  // clWindow without one.
  SetColor(clNone);
  SetWidth(100);
  SetHeight(40);
  FilterPostedPointerMessages();
  // Connects the background's bitmap to BackgroundChanged, so that editing the bitmap in place
  // refreshes the scrolling mode, the palette and the window.
  if (auto* bitmap = dynamic_cast<TBitmap*>(FBackground->GetImage()))
    bitmap->OnChange = TNotifyEvent(this, &TCustomRichPane::BackgroundChanged);
}

TCustomRichPane::~TCustomRichPane() {
  // The drag's data object is reference counted and may outlive the control, so it is cut off
  // before the background and the document it renders from are destroyed.
  DetachDropSource();
  FBackground.reset();
  DestroyRPData();
}

void TCustomRichPane::BeforeDestruction() {
  // Marked first, so that the controls leaving this window neither realign it nor fire its events.
  Destroying();
  StopLiveSpelling();  // its thread reads the document
  // The document is emptied while the object is still whole. The test avoids RPData, which would
  // create a document just to clear it.
  if (FRPData) Clear();
  TRPScroller::BeforeDestruction();
}

// Can be called with no document present. Clear runs before the reset because it also stops the
// scroll timer and drops the formatting.
void TCustomRichPane::DestroyRPData() {
  StopLiveSpelling();  // its thread reads the document
  if (FRPData) Clear();
  FRPData.reset();
}

TRichPane::TRichPane(TComponent* owner) : TCustomRichPane(owner) {}

TRichPane::~TRichPane() = default;

TRPRTFOptions TCustomRichPane::RTFOptions() { return RPData()->GetRTFOptions(); }
void TCustomRichPane::SetRTFOptions(TRPRTFOptions value) { RPData()->SetRTFOptions(value); }
TRPFOptions TCustomRichPane::RPFOptions() { return RPData()->GetRPFOptions(); }
void TCustomRichPane::SetRPFOptions(TRPFOptions value) { RPData()->SetRPFOptions(value); }

// The new object belongs to the caller; RPData takes it into an owning pointer at once.
TRichPaneRPData* TCustomRichPane::CreateRPData() { return Create<TRichPaneRPData>(this); }

// RPData requires the created data to be of this class or a descendant of it, so a control that
// overrides one of the two methods must keep the other in agreement.
TClass TCustomRichPane::GetDataClass() { return &TRichPaneRPData::ClassInfo; }

// Creates the document on first use, so the result is not nil, but a mere query brings a document
// into being. Code that must not do so tests FRPData instead, as the destruction path and
// BackgroundChanged do.
TRichPaneRPData* TCustomRichPane::RPData() {
  if (!FRPData) {
    TOwned<TRichPaneRPData> data(CreateRPData());
    // A descendant whose data is not of the class it declares would have that data answered wrongly.
    if (!data->InheritsFrom(GetDataClass())) throw ERichPaneError(kWrongDataClass);
    // Stored after the class check: when the check raises, the local owner frees the object and
    // FRPData stays empty, so the next call tries again.
    FRPData = std::move(data);
  }
  return FRPData.get();
}

bool TCustomRichPane::HasItems() { return RPData()->GetItemCount() > 0; }

// ------------------------------------------------------------------------------------ façade

void TCustomRichPane::Clear() {
  // The timer and the spelling thread both work on the document, so they are stopped before its
  // content goes.
  StopAutoScrollTimer();
  StopLiveSpelling();
  // The layout refers to the items, so it is dropped before the items themselves.
  ResetFormatting();
  RPData()->Clear();
}

void TCustomRichPane::ResetFormatting() { RPData()->ResetFormatting(); }

// The common way into formatting. It returns silently in the designer, with a zero scroll step or
// without a window, so callers need not test for these but cannot assume that a layout exists
// afterwards.
void TCustomRichPane::DoFormat(bool keepSelection, bool force, bool layoutOption1, bool layoutOption2) {
  // A step of 0 gives no unit in which to express the document's height on the scroll bar.
  if (ComponentState().Contains(csDesigning) || VSmallStep() == 0) return;
  // Formatting measures on the window's device context; window creation formats what was added before.
  if (!HandleAllocated()) return;
  RPData()->Format(keepSelection, force, /*noScrollRestore=*/false, 0, Canvas(), /*append=*/false,
                   layoutOption2, layoutOption1);
}

// Lays the document out anew and gives up the selection; use Reformat to keep it. Unlike Reformat,
// it also starts the animations when the mode asks for that.
void TCustomRichPane::Format() {
  DoFormat(/*keepSelection=*/false, /*force=*/true, /*layoutOption1=*/false, /*layoutOption2=*/true);
  // Without this option the program has to repaint the control itself after formatting.
  if (FOptions.Contains(rpoFormatInvalidate)) Invalidate();
  if (FAnimationMode == rpaniOnFormat) StartAnimation();
}

// Forced like Format, but the selection survives and running animations are not restarted from
// here.
void TCustomRichPane::Reformat() {
  DoFormat(/*keepSelection=*/true, /*force=*/true, /*layoutOption1=*/true, /*layoutOption2=*/true);
  if (FOptions.Contains(rpoFormatInvalidate)) Invalidate();
}

void TCustomRichPane::AddText(const AnsiString& text, Longint styleNo, Longint paraNo) {
  RPData()->AddText(text, styleNo, paraNo);
}

void TCustomRichPane::AddTextToParagraph(const AnsiString& text, Longint styleNo) {
  RPData()->AddTextItemTag(text, styleNo, -1, TRPTag{});
}

void TCustomRichPane::AddTextWTag(std::u16string_view text, Longint styleNo, Longint paraNo,
                                  const TRPTag& tag) {
  RPData()->AddTextWTag(text, styleNo, paraNo, tag);
}

// The first paragraph of the block gets firstParaNo and the following ones otherParaNo, so a block
// can begin with a different paragraph style.
bool TCustomRichPane::AddTextBlock(const AnsiString& text, Longint styleNo, Longint firstParaNo,
                                   Longint otherParaNo) {
  return RPData()->AddTextBlock(text, styleNo, firstParaNo, otherParaNo, TRPTag{});
}

bool TCustomRichPane::AddTextBlockW(std::u16string_view text, Longint styleNo, Longint firstParaNo,
                                    Longint otherParaNo) {
  return RPData()->AddTextBlockW(text, styleNo, firstParaNo, otherParaNo);
}

int TCustomRichPane::GetItemCount() { return RPData()->GetItemCount(); }
TCustomRPItemInfo* TCustomRichPane::GetItem(int itemNo) { return RPData()->GetItem(itemNo); }
Longint TCustomRichPane::GetItemStyle(int itemNo) { return RPData()->GetItemStyle(itemNo); }
AnsiString TCustomRichPane::GetItemText(int itemNo) { return RPData()->GetItemText(itemNo); }
WideString TCustomRichPane::GetItemTextW(int itemNo) { return RPData()->GetItemTextW(itemNo); }
void TCustomRichPane::SetItemTextW(int itemNo, std::u16string_view text) {
  RPData()->SetItemTextW(itemNo, text);
}

bool TCustomRichPane::GetItemIntProperty(int itemNo, int propId, Longint& value) {
  return RPData()->GetItemIntProperty(itemNo, propId, value);
}

bool TCustomRichPane::IsFromNewLine(int itemNo) { return RPData()->IsFromNewLine(itemNo); }
Longint TCustomRichPane::GetOffsBeforeItem(int itemNo) { return RPData()->GetOffsBeforeItem(itemNo); }
Longint TCustomRichPane::GetOffsAfterItem(int itemNo) { return RPData()->GetOffsAfterItem(itemNo); }
Longint TCustomRichPane::GetFirstJumpNo() { return RPData()->FirstJumpNo; }
void TCustomRichPane::SetFirstJumpNo(Longint value) { RPData()->FirstJumpNo = value; }

// With top and bottom margins of 5 an unformatted document answers 10, whatever items it holds,
// because the test looks at the laid-out pieces and not at the items.
Longint TCustomRichPane::GetDocumentHeight() {
  // An unformatted document is its margins only.
  if (RPData()->DrawItems.Count() == 0) return FTopMargin + FBottomMargin;
  return RPData()->DocumentHeight;
}

bool TCustomRichPane::LoadText(const WideString& fileName, Longint styleNo, Longint paraNo,
                               bool asSingleParagraph) {
  return RPData()->LoadText(fileName, styleNo, paraNo, asSingleParagraph);
}

bool TCustomRichPane::SaveText(const WideString& fileName, Longint lineWidth) {
  return RPData()->SaveText(fileName, lineWidth, true);
}

// Looks in three places in turn: the control's own colour, then the style sheet's, then the system
// window colour. Dragged content is rendered with this colour as well.
TColor TCustomRichPane::GetEffectiveColor() {
  if (Color() != clNone) return Color();
  return FStyle ? FStyle->Color : clWindow;
}

// ------------------------------------------------------------------------------------ properties

void TCustomRichPane::SetStyle(TRPStyle* value) {
  // Setting the same sheet again stops here, which keeps live spelling running and avoids a
  // repaint.
  if (value == FStyle) return;
  StopLiveSpelling();  // its thread must not meet a style sheet that changed under it
  // The control is registered with one sheet at a time. Leaving the old registration in place
  // would bring notices from a sheet it no longer uses.
  if (FStyle) FStyle->RemoveFreeNotification(this);
  FStyle = value;
  // The sheet is borrowed. This request is what brings the opRemove call to Notification, where
  // the pointer is cleared before it can dangle.
  if (FStyle) FStyle->FreeNotification(this);
  // A repaint is requested but no formatting: after a change of sheet the caller has to call
  // Format for the new fonts and sizes to reach the layout.
  if (ComponentState().Contains(csDesigning) || FOptions.Contains(rpoFormatInvalidate)) Invalidate();
}

// A view onto one flag of Options, with no state of its own; the property table marks it as not
// stored because Options already carries it.
void TCustomRichPane::SetAllowSelection(bool value) {
  if (value)
    FOptions.Include(rpoAllowSelection);
  else
    FOptions.Exclude(rpoAllowSelection);
}

void TCustomRichPane::SetSingleClick(bool value) {
  if (value)
    FOptions.Include(rpoSingleClick);
  else
    FOptions.Exclude(rpoSingleClick);
}

// Lets the property table store the delimiters just when they differ from the default set.
bool TCustomRichPane::IsDelimitersStored() const { return FDelimiters != kDefaultDelimiters; }

void TCustomRichPane::SetVAlign(TRPVAlign value) {
  if (value == FVAlign) return;
  FVAlign = value;
  // The alignment moves the finished layout within the window, so a repaint is enough and nothing
  // is formatted.
  Invalidate();
}

// Nil when the background holds no image or one that is not a bitmap, so callers have to test the
// result.
TBitmap* TCustomRichPane::BackgroundBitmap() { return dynamic_cast<TBitmap*>(FBackground->GetImage()); }

void TCustomRichPane::SetBackgroundBitmap(TBitmap* value) {
  // The content is assigned into the background's own bitmap and the caller keeps its object.
  // Without a bitmap to assign to, nothing happens.
  if (TBitmap* bitmap = BackgroundBitmap()) bitmap->Assign(value);
}

TBackgroundStyle TCustomRichPane::BackgroundStyle() const { return FBackground->Style; }

void TCustomRichPane::SetBackgroundStyle(TBackgroundStyle value) {
  if (value == FBackground->Style) return;
  FBackground->Style = value;
  // Called directly, because a change of style does not touch the bitmap and so does not raise its
  // change event.
  BackgroundChanged(this);
}

void TCustomRichPane::BackgroundChanged(TObject*) {
  // A picture fixed to the window cannot be scrolled as pixels.
  SetFullRedraw(FBackground->ScrollRequiresFullRedraw());
  // The palette copy of the picture depends on the image and the display mode, so it is brought up
  // to date before the repaint is requested.
  FBackground->UpdatePaletted(DoInPaletteMode(), GetLogPalette());
  if (FOptions.Contains(rpoFormatInvalidate)) Invalidate();
  // Tests the field and not RPData(), so that changing the background does not create a document.
  if (FRPData) FRPData->NotifyAnimatorsViewChanged();
}

void TCustomRichPane::SetBiDiMode(TRPBiDiMode value) {
  if (value == BiDiMode()) return;
  TRPScroller::SetBiDiMode(value);
  // The direction changes the order of text on a line, so the selection is dropped before the
  // forced layout below, which does not keep one.
  RPData()->Deselect(nullptr, true);
  Format();
}

// Values of 0 or less are ignored, which also protects the division below.
void TCustomRichPane::SetVSmallStep(int value) {
  if (value <= 0) return;
  // The scroll bar counts in steps: a height of 200000 with a step of 10 makes 20000 units. A step
  // that would exceed kMaxVUnits is ignored and the former one stays. A hidden bar or an absent
  // document sets no such limit.
  if (VScrollVisible() && FRPData && Int64{FRPData->DocumentHeight} / value > kMaxVUnits) return;
  TRPScroller::SetVSmallStep(value);
}

// ------------------------------------------------------------------------------------ host

void TCustomRichPane::InvalidateRect(const TRect& rect) {
  // Without a window there is nothing to repaint, and asking for the handle could create one.
  if (!HandleAllocated()) return;
  const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  ::InvalidateRect(Handle(), &r, FALSE);
}

// False from the moment BeforeDestruction marks the control, although its window may still exist
// then.
bool TCustomRichPane::CanNotify() { return HandleAllocated() && !ComponentState().Contains(csDestroying); }

void TCustomRichPane::DoJump(Longint id) {
  if (OnJump) OnJump(this, id);
}

void TCustomRichPane::DoRPMouseMove(Longint id) {
  if (OnRPMouseMove) OnRPMouseMove(this, id);
}

void TCustomRichPane::DoSelect() {
  if (OnSelect) OnSelect(this);
}

// ------------------------------------------------------------------------------------ window

void TCustomRichPane::Paint() {
  // Without a style sheet there are no fonts or colours to draw the document with, so a notice
  // takes its place and OnPaint is not raised.
  if (!FStyle) {
    PaintStyleMissing();
    return;
  }
  RPData()->Paint();
  // Raised after the document is drawn, so that what the program paints lies on top.
  if (OnPaint) OnPaint(this, Canvas(), false);
}

// Draws with fixed fonts and system colours, since no style sheet is there to supply them.
void TCustomRichPane::PaintStyleMissing() {
  TCanvas* canvas = Canvas();
  TRect r = GetClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(GetEffectiveColor());
  canvas->FillRect(r);
  canvas->Font()->SetName("MS Sans Serif");
  canvas->Font()->SetSize(8);
  canvas->Font()->SetStyle({});
  canvas->Font()->SetColor(clWindowText);
  // For a control named Pane1 the second line reads "Create a TRPStyle object and assign it to
  // Pane1.Style".
  const AnsiString text = AnsiString(kStyleMissingText) + "\r" + tk::Format(kStyleMissingHint, {Name()});
  // A clear brush keeps the text from painting its own box over the filled area.
  canvas->Brush()->SetStyle(bsClear);
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  DrawTextA(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &rect, DT_WORDBREAK);
  // A flat control has no sunken edge, so a thin frame marks its bounds.
  if (!Ctl3D()) {
    canvas->Brush()->SetColor(clWindowText);
    canvas->FrameRect(r);
  }
}

void TCustomRichPane::Loaded() {
  TRPScroller::Loaded();
  // The palettes are settled before the layout, and both wait until the inherited step has
  // finished loading the properties.
  UpdatePaletteInfo();
  Format();
}

void TCustomRichPane::Notification(TComponent* component, TOperation operation) {
  TRPScroller::Notification(component, operation);
  // The sheet is being destroyed. Spelling stops while the pointer is still valid, and from then
  // on Paint shows the notice.
  if (operation == opRemove && component == FStyle) {
    StopLiveSpelling();
    FStyle = nullptr;
    if (HandleAllocated()) Invalidate();
  }
  // The popup settings hold borrowed pointers too. Both are tested separately, and the field is
  // read directly so that no settings object is created here.
  if (operation == opRemove && FSmartPopupProperties) {
    if (component == FSmartPopupProperties->ImageList()) FSmartPopupProperties->SetImageList(nullptr);
    if (component == FSmartPopupProperties->Menu()) FSmartPopupProperties->SetMenu(nullptr);
  }
}

TRPRTFReaderProperties* TCustomRichPane::RTFReadProperties() { return GetRTFReadProperties(RPData()); }

void TCustomRichPane::SetRTFReadProperties(TRPRTFReaderProperties* value) {
  // Nil and the control's own object are ignored; otherwise the values are copied, and the caller
  // keeps the object it passed.
  if (value && value != RTFReadProperties()) RTFReadProperties()->Assign(value);
}

TRPSmartPopupProperties* TCustomRichPane::SmartPopupProperties() {
  // Created on first request, so a control that does not use the popup carries no settings.
  if (!FSmartPopupProperties) FSmartPopupProperties = std::make_unique<TRPSmartPopupProperties>(this);
  return FSmartPopupProperties.get();
}

void TCustomRichPane::SetSmartPopupProperties(TRPSmartPopupProperties* value) {
  // Nil removes the settings altogether, and the next read creates fresh ones. Another object's
  // values are copied in, while passing the control's own object changes nothing.
  if (!value) {
    FSmartPopupProperties.reset();
    return;
  }
  if (value != FSmartPopupProperties.get()) SmartPopupProperties()->Assign(value);
}

void TCustomRichPane::DestroySmartPopupButton() {
  // No host of this system shows a button; settings keep none to free.
  if (FSmartPopupProperties) FSmartPopupProperties->SetButton(nullptr);
}

void TCustomRichPane::ResetScrollPositions() {
  // A recreated window keeps showing the part of the document it showed.
  if (!HasItems()) TRPScroller::ResetScrollPositions();
}

void TCustomRichPane::UpdateScrollBarsToClient() {
  // The scroll range comes from the layout, so a document with items is formatted without force
  // and keeps its selection; an empty one leaves the range to the base class.
  if (HasItems())
    DoFormat(/*keepSelection=*/true, /*force=*/false, /*layoutOption1=*/false, /*layoutOption2=*/false);
  else
    TRPScroller::UpdateScrollBarsToClient();
}

void TCustomRichPane::UpdatePaletteInfo() {
  TRPScroller::UpdatePaletteInfo();
  // Items and background keep their own palette-dependent pictures, so both are refreshed after
  // the base class has updated the palette and before the repaint.
  RPData()->UpdateItemsPaletteInfo();
  FBackground->UpdatePaletted(DoInPaletteMode(), GetLogPalette());
  if (HandleAllocated()) Invalidate();
}

void TCustomRichPane::WMSizeRichPane(TMessage& message) {
  // Nothing happens when the text width stays the same.
  DoFormat(/*keepSelection=*/true, /*force=*/false, /*layoutOption1=*/false, /*layoutOption2=*/false);
  // The inherited handling runs after the layout has been fitted to the new size.
  Inherited(&ClassInfo, message);
}

// A non-zero result tells Windows that the background is done. The inherited handling is skipped,
// which avoids the flicker of erasing before each paint.
void TCustomRichPane::WMEraseBkgndRichPane(TMessage& message) {
  // Painting covers the whole area.
  message.Result = 1;
}

}  // namespace tk
