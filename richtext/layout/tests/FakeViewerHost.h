// A viewer host for tests: it answers the layout questions with fixed margins and a settable client
// area, keeps the scroll state, and records every event and service request the document makes.
#pragma once

#include <string>
#include <vector>

#include "richtext/layout/ControlData.h"
#include "richtext/layout/ViewerHost.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/Owned.h"

namespace tk::test {

// Base is the host interface answered (an editor's host extends the viewer's).
template <class Base = IRPViewerHost>
class TFakeHostOf : public Base {
 public:
  TRPOptions Options;
  Word Flags = 0;
  // Borrowed, not owned: the fixture sets it before it creates the document and keeps the style
  // alive longer than the document.
  TRPStyle* Style = nullptr;
  // Less the fixed margins of 5 on each side, the default client area leaves 190 × 90 pixels for
  // content.
  Longint ClientWidth = 200, ClientHeight = 100;
  TRPVAlign VAlign = TRPVAlign::Top;
  TColor Color = clNone;
  // ScrollTo and HScrollTo store positions here unclamped, so a test sees the exact value it was
  // asked for, even one outside the scroll range.
  Longint VPos = 0, HPos = 0, VSmallStep = 10;
  bool VScrollVisible = true;
  // The last range set. GetScrollRangeHeight hands RangeUnits back as it came in, not multiplied
  // by VSmallStep.
  Longint RangeWidth = 0, RangeUnits = 0;
  TCPEventKind CPEventKind = cpeNone;
  TRPTabNavigationType TabNavigation = rptnTab;
  TPoint MouseScreenPos{0, 0};
  TPoint ScreenOrigin{1000, 2000};  // where the client area's (0, 0) lies on the screen

  // Which handlers are assigned.
  bool OnJump = true, OnRPMouseMove = true, OnRPDblClick = false, OnRPRightClick = false;
  bool OnRPMouseDown = false, OnRPMouseUp = false, OnCheckpointVisible = false, OnCopy = false;

  // What happened.
  std::vector<Longint> JumpIds;
  std::vector<Longint> MouseMoveIds;
  int Selects = 0;
  std::vector<std::string> DblClicks;             // "word/style"
  std::vector<std::string> RightClicks;           // "word/style/screen x/screen y"
  std::vector<std::string> MouseDowns, MouseUps;  // "button/item/x/y"
  // The pointers are kept as passed, without ownership, so a test must not follow one after its
  // checkpoint is gone.
  std::vector<TRPCPInfo*> Checkpoints;
  std::vector<TRect> Invalidated;
  int Updates = 0, Copies = 0, Beeps = 0, DragStarts = 0, Focused = 0;
  TCursor Cursor = 0;
  AnsiString Hint;

  TRPOptions GetOptions() override { return Options; }
  void SetOptions(TRPOptions value) override { Options = value; }
  Word GetDocFlags() override { return Flags; }
  void SetDocFlags(Word value) override { Flags = value; }
  TRPStyle* GetStyle() override { return Style; }
  TRPBiDiMode GetBiDiMode() override { return rpbdUnspecified; }
  // Space, full stop and comma; other marks, such as a hyphen, are not among the delimiters.
  AnsiString GetDelimiters() override { return " .,"; }
  TObject* GetControl() override { return nullptr; }
  Longint GetLeftMargin() override { return 5; }
  Longint GetRightMargin() override { return 5; }
  Longint GetTopMargin() override { return 5; }
  Longint GetBottomMargin() override { return 5; }
  Longint GetMinTextWidth() override { return 0; }
  Longint GetMaxTextWidth() override { return 0; }
  Longint GetClientWidth() override { return ClientWidth; }
  Longint GetClientHeight() override { return ClientHeight; }
  TRPVAlign GetVAlign() override { return VAlign; }
  TColor GetColor() override { return Color; }
  TRPBackground* GetBackground() override { return nullptr; }
  TCanvas* GetCanvas() override { return nullptr; }
  Longint GetScrollRangeWidth() override { return RangeWidth; }
  Longint GetScrollRangeHeight() override { return RangeUnits; }
  Longint GetHScrollPos() override { return HPos; }
  Longint GetVScrollPos() override { return VPos; }
  Longint GetVSmallStep() override { return VSmallStep; }
  void SetVSmallStep(Longint value) override { VSmallStep = value; }
  bool GetVScrollVisible() override { return VScrollVisible; }
  // The two switches are dropped, and VPos and HPos stay as they are even when the new range is
  // smaller.
  void SetScrollRange(Longint width, Longint units, bool, bool) override {
    RangeWidth = width;
    RangeUnits = units;
  }
  void ScrollTo(Longint y, bool) override { VPos = y; }
  void HScrollTo(Longint x) override { HPos = x; }
  // Rectangles are neither merged nor clipped: two requests for the same area give two entries, in
  // call order.
  void InvalidateRect(const TRect& r) override { Invalidated.push_back(r); }
  void Update() override { ++Updates; }
  bool CanNotify() override { return true; }
  bool HasOnJump() override { return OnJump; }
  void DoJump(Longint id) override { JumpIds.push_back(id); }
  bool HasOnRPMouseMove() override { return OnRPMouseMove; }
  void DoRPMouseMove(Longint id) override { MouseMoveIds.push_back(id); }
  void DoSelect() override { ++Selects; }

  TCPEventKind GetCPEventKind() override { return CPEventKind; }
  TRPTabNavigationType GetTabNavigation() override { return TabNavigation; }
  bool HasOnRPDblClick() override { return OnRPDblClick; }
  // A double click on "abc" in style 2 is recorded as "abc/2".
  void DoRPDblClick(const AnsiString& word, Longint styleNo) override {
    DblClicks.push_back(word + "/" + std::to_string(styleNo));
  }
  bool HasOnRPRightClick() override { return OnRPRightClick; }
  void DoRPRightClick(const AnsiString& word, Longint styleNo, Longint x, Longint y) override {
    RightClicks.push_back(word + "/" + std::to_string(styleNo) + "/" + std::to_string(x) + "/" +
                          std::to_string(y));
  }
  bool HasOnRPMouseDown() override { return OnRPMouseDown; }
  // The unnamed Word is not recorded, so a test cannot tell two calls apart by it.
  void DoRPMouseDown(TRPMouseButton button, Word, int itemNo, Longint x, Longint y) override {
    MouseDowns.push_back(Describe(button, itemNo, x, y));
  }
  bool HasOnRPMouseUp() override { return OnRPMouseUp; }
  void DoRPMouseUp(TRPMouseButton button, Word, int itemNo, Longint x, Longint y) override {
    MouseUps.push_back(Describe(button, itemNo, x, y));
  }
  bool HasOnCheckpointVisible() override { return OnCheckpointVisible; }
  void DoCheckpointVisible(TRPCPInfo* checkpoint) override { Checkpoints.push_back(checkpoint); }
  bool HasOnCopy() override { return OnCopy; }
  void DoCopy() override { ++Copies; }
  void ShowItemHint(const AnsiString& hint) override { Hint = hint; }
  // Answers 0 whatever SetHostCursor stored; a test reads Cursor itself to learn what was set.
  TCursor GetHostCursor() override { return 0; }
  void SetHostCursor(TCursor cursor) override { Cursor = cursor; }
  void PostDragStart() override { ++DragStarts; }
  void FocusHost() override { ++Focused; }
  // The request is recorded before the answer is given, so NextControls also holds the requests
  // that were answered with false.
  bool FocusNextHostControl(bool backward) override {
    NextControls.push_back(backward);
    return HasNextControl;
  }
  bool HasNextControl = false;
  std::vector<bool> NextControls;  // the direction of each request
  void HostBeep() override { ++Beeps; }
  // With the default origin, client point (3, 4) becomes screen point (1003, 2004).
  // HostScreenToClient subtracts the same origin, so one undoes the other.
  void HostClientToScreen(TPoint p, TPoint& r) override { r = {p.X + ScreenOrigin.X, p.Y + ScreenOrigin.Y}; }
  void HostScreenToClient(TPoint p, TPoint& r) override { r = {p.X - ScreenOrigin.X, p.Y - ScreenOrigin.Y}; }
  bool GetMouseScreenPos(TPoint& p) override {
    p = MouseScreenPos;
    return true;
  }

  // ---- palette, progress, the document edited in place and the smart popup button
  void* Palette = nullptr;
  const void* LogPalette = nullptr;
  bool OnProgress = false;
  std::vector<std::string> Progress;  // "operation/stage/percent"
  TCustomRPData* InplaceDocument = nullptr;
  bool HasButton = false;
  TCustomRPData* ButtonData = nullptr;
  int ButtonItem = -1;
  Longint ButtonWidth = 0, ButtonHeight = 0;
  TPoint ButtonPos{-1, -1};
  int ButtonsFreed = 0;
  void* GetHostPalette() override { return Palette; }
  const void* GetHostLogPalette() override { return LogPalette; }
  bool HasOnProgress() override { return OnProgress; }
  void DoProgress(TRPLongOperation operation, TRPProgressStage stage, Byte percent) override {
    // Operation and stage go in as the numbers of their enumerators: operation 1, stage 0 at 50
    // percent gives "1/0/50".
    Progress.push_back(std::to_string(operation) + "/" + std::to_string(stage) + "/" +
                       std::to_string(percent));
  }
  void AssignHostInplaceDocument(TCustomRPData* document) override { InplaceDocument = document; }
  // The out parameters are filled even when the answer is false, so the return value alone tells
  // whether there is a button.
  bool GetSmartPopupButton(TCustomRPData*& rpData, int& itemNo, Longint& width, Longint& height) override {
    rpData = ButtonData, itemNo = ButtonItem, width = ButtonWidth, height = ButtonHeight;
    return HasButton;
  }
  void MoveSmartPopupButton(Longint left, Longint top) override { ButtonPos = {left, top}; }
  // Clearing HasButton makes the next GetSmartPopupButton answer false. ButtonData and ButtonItem
  // keep their values, and a repeated call is counted again.
  void FreeSmartPopupButton() override {
    ++ButtonsFreed;
    HasButton = false;
  }
  // ---- end of palette, progress, the document edited in place and the smart popup button

 private:
  // Shared by the mouse down and mouse up records so that both read alike: button value 0 on item
  // 3 at (12, 7) gives "0/3/12/7".
  static std::string Describe(TRPMouseButton button, int itemNo, Longint x, Longint y) {
    return std::to_string(static_cast<int>(button)) + "/" + std::to_string(itemNo) + "/" + std::to_string(x) +
           "/" + std::to_string(y);
  }
};

using TFakeHost = TFakeHostOf<>;

// Measures with the fixed-width fonts, so layouts are the same in every build.
class TFixedViewerData : public TRichPaneRPData {
 public:
  using TRichPaneRPData::TRichPaneRPData;
  // The canvas is ignored and null is passed on, so measuring needs no device; the host's
  // GetCanvas returns null as well.
  TRPFontInfoCache* MakeFontInfoCache(TCustomRPFormattedData* owner, TCanvas*) override {
    return Create<TRPFixedFontInfoCache>(owner, GetRPStyle(), nullptr);
  }
};

// The members are destroyed in reverse order: the document goes first, then the host it was given,
// then the style that the host points to. Reordering them would leave the document with dangling
// pointers while it is destroyed.
struct ViewerFixture {
  TOwned<TRPStyle> Style{Create<TRPStyle>(nullptr)};
  TFakeHost Host;
  TOwned<TRichPaneRPData> Doc;
  ViewerFixture() {
    // Set before the document is created, so that GetStyle already has an answer if the
    // constructor asks for it.
    Host.Style = Style.get();
    Doc.reset(Create<TFixedViewerData>(&Host));
  }
  void Format() {
    // Forced, so that a second call lays the text out again even when the client width has not
    // changed.
    Doc->Format(/*keepSelection=*/false, /*force=*/true, /*noScrollRestore=*/false, 0, nullptr,
                /*append=*/false, /*layoutOption2=*/true, /*layoutOption1=*/false);
  }
};

}  // namespace tk::test
