// A viewer control for tests: answers every host question from plain fields and counts what it is told.
#pragma once

#include "richtext/layout/ViewerHost.h"

namespace tk::test {

// Base is the host interface answered (an editor's host extends the viewer's).
template <class Base = IRPViewerHost>
class TFakeHostOf : public Base {
 public:
  TRPOptions Options;
  Word Flags = 0;
  // Borrowed, and null until the test sets it; the host does not free it.
  TRPStyle* Style = nullptr;
  Longint ClientWidth = 200, ClientHeight = 100;
  TRPVAlign VAlign = TRPVAlign::Top;
  TColor Color = clNone;
  Longint VPos = 0, HPos = 0, VSmallStep = 10;
  // A plain field: SetScrollRange does not touch it, so a test that wants the bar hidden must
  // clear it.
  bool VScrollVisible = true;
  // Written by SetScrollRange and read back through the two range getters; both are zero until a
  // range is first reported.
  Longint RangeWidth = 0, RangeUnits = 0;
  int Jumps = 0;

  TRPOptions GetOptions() override { return Options; }
  void SetOptions(TRPOptions value) override { Options = value; }
  Word GetDocFlags() override { return Flags; }
  void SetDocFlags(Word value) override { Flags = value; }
  TRPStyle* GetStyle() override { return Style; }
  TRPBiDiMode GetBiDiMode() override { return rpbdUnspecified; }
  AnsiString GetDelimiters() override { return " "; }
  TObject* GetControl() override { return nullptr; }
  // All four margins are fixed at 5, so the default 200 x 100 client leaves 190 x 90 between them.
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
  // There is no canvas here, so a document on this host needs a font cache that measures without
  // one, such as the fixed-width cache.
  TCanvas* GetCanvas() override { return nullptr; }
  Longint GetScrollRangeWidth() override { return RangeWidth; }
  Longint GetScrollRangeHeight() override { return RangeUnits; }
  Longint GetHScrollPos() override { return HPos; }
  Longint GetVScrollPos() override { return VPos; }
  Longint GetVSmallStep() override { return VSmallStep; }
  void SetVSmallStep(Longint value) override { VSmallStep = value; }
  bool GetVScrollVisible() override { return VScrollVisible; }
  // Keeps the range so that the getters answer with what was last reported. Both flags are
  // dropped, and the scroll positions stay as they were even if the new range is smaller.
  void SetScrollRange(Longint width, Longint units, bool, bool) override {
    RangeWidth = width;
    RangeUnits = units;
  }
  // Stores the position as given, without limiting it to the range, so a test sees exactly what
  // was asked for.
  void ScrollTo(Longint y, bool) override { VPos = y; }
  void HScrollTo(Longint x) override { HPos = x; }
  void InvalidateRect(const TRect&) override {}
  void Update() override {}
  bool CanNotify() override { return true; }
  // Claims a handler, so that code which asks first still goes on to DoJump, where the call is
  // counted and its argument dropped.
  bool HasOnJump() override { return true; }
  void DoJump(Longint) override { ++Jumps; }
  bool HasOnRPMouseMove() override { return false; }
  void DoRPMouseMove(Longint) override {}
  void DoSelect() override {}
};

using TFakeHost = TFakeHostOf<>;

}  // namespace tk::test
