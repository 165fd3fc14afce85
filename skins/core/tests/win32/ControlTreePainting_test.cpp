// Pictures of control trees on a real form under Wine: a panel's picture against its own WM_PRINT, what
// a skinned window and a hidden child give, a provider's border window; graphic children painted off
// screen over their backgrounds, with those that cannot show left out.
#include "skins/core/win32/ControlTreePainting.h"

#include <gtest/gtest.h>

#include "skins/core/SkinColors.h"
#include "skins/core/tests/win32/CommandSpies.h"
#include "skins/core/win32/BackgroundInfo.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinGraphics.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Bevel.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

using skintests::kPrinted;
using skintests::TCommandSpy;

// A graphic control that fills itself (or FillArea of itself) with one colour, counting its paints and
// whether they were copies.
class TFillControl : public TGraphicControl {
 public:
  explicit TFillControl(TComponent* owner) : TGraphicControl(owner) {}
  TColor FillColor = clLime;
  TRect FillArea;
  int Paints = 0;
  bool PaintedAsCopy = false;
  std::function<void()> WhilePainting;

 protected:
  void Paint() override {
    ++Paints;
    PaintedAsCopy = ControlState().Contains(csPaintCopy);
    Canvas()->Brush()->SetColor(FillColor);
    Canvas()->FillRect(IsRectEmpty(FillArea) ? ClientRect() : FillArea);
    if (WhilePainting) WhilePainting();
  }
};

// The RGB of a pixel of a 32-bit picture.
TColor PixelOf(TBitmap* picture, int x, int y) { return SwapRB(ReadPixel32(picture, x, y) & 0xFFFFFF); }

TOwned<TBitmap> WhitePicture(int width, int height) {
  TOwned<TBitmap> picture = CreateBmp32(width, height);
  FillRectSolid(picture->Canvas()->Handle(), TRect{0, 0, width, height}, clWhite);
  return picture;
}

// How many pixels of two pictures of one size differ in colour; the first few are reported.
int DifferingPixels(TBitmap* picture, TBitmap* expected) {
  int differing = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x)
      if (PixelOf(picture, x, y) != PixelOf(expected, x, y) && differing++ < 5)
        ADD_FAILURE() << "at " << x << "," << y << std::hex << ": " << PixelOf(picture, x, y) << " against "
                      << PixelOf(expected, x, y);
  return differing;
}

// WM_PRINT of `wnd` with its child windows. Wine's own leaves the children out whatever PRF_CHILDREN
// says; this prints them as Windows does: each visible child, bottom of the z-order first, at its place
// in the parent's client area.
void PrintWithChildren(HWND wnd, HDC dc) {
  SendMessageW(wnd, WM_PRINT, WPARAM(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
  for (HWND child = GetWindow(GetWindow(wnd, GW_CHILD), GW_HWNDLAST); child;
       child = GetWindow(child, GW_HWNDPREV)) {
    if (!IsWindowVisible(child)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&r), 2);
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    PrintWithChildren(child, dc);
    RestoreDC(dc, saved);
  }
}

class ControlTreePicture : public controlstest::TFormTest {
 protected:
  ControlTreePicture() : TFormTest(TRect{40, 40, 340, 240}) {}

  template <class T>
  T* AddTo(TWinControl* parent, const TRect& bounds) {
    auto* control = new T(form_.get());
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    return control;
  }
};

// The picture the animations take of a control equals what the control prints of itself and its
// children; hidden children are in neither.
TEST_F(ControlTreePicture, APanelWithGraphicAndWindowedChildrenEqualsItsPrint) {
  auto* panel = Add<TPanel>(TRect{10, 10, 230, 170});
  panel->SetColor(TColor(0x40A060));
  panel->SetCaption(u"Panel");
  AddTo<TBevel>(panel, TRect{6, 6, 66, 36});
  AddTo<TLabel>(panel, TRect{8, 44, 60, 60})->SetCaption(u"Label");
  AddTo<TFillControl>(panel, TRect{100, 6, 130, 26})->FillColor = clYellow;
  auto* inner = AddTo<TPanel>(panel, TRect{70, 60, 200, 140});
  inner->SetColor(TColor(0xC08040));
  AddTo<TFillControl>(inner, TRect{10, 10, 40, 30})->FillColor = clAqua;
  AddTo<TLabel>(inner, TRect{10, 40, 80, 56})->SetCaption(u"Inner");
  auto* hidden = AddTo<TPanel>(panel, TRect{150, 6, 190, 40});
  hidden->SetColor(clRed);
  hidden->SetVisible(false);
  ShowAndPaint();

  const int width = panel->Width(), height = panel->Height();
  TOwned<TBitmap> picture = WhitePicture(width, height);
  PaintControlToBitmap(picture.get(), panel, 0, 0);
  TOwned<TBitmap> printed = WhitePicture(width, height);
  PrintWithChildren(panel->Handle(), printed->Canvas()->Handle());

  EXPECT_EQ(DifferingPixels(picture.get(), printed.get()), 0);
  // Not two blank pictures: the children are there, the hidden one is not.
  EXPECT_EQ(PixelOf(picture.get(), 115, 16), clYellow);
  EXPECT_EQ(PixelOf(picture.get(), 70 + 25, 60 + 20), clAqua);
  EXPECT_EQ(PixelOf(picture.get(), 70 + 120, 60 + 70), TColor(0xC08040));
  EXPECT_EQ(PixelOf(picture.get(), 170, 20), TColor(0x40A060));
}

// A tab sheet's border lies inside its window, as the border of any windowed control: its picture is
// its print, not shifted by the border.
TEST_F(ControlTreePicture, ATabSheetWithABorderEqualsItsPrint) {
  auto* pages = Add<TPageControl>(TRect{10, 10, 210, 160});
  auto* sheet = new TTabSheet(form_.get());
  sheet->SetPageControl(pages);
  sheet->SetCaption(u"Sheet");
  sheet->SetBorderWidth(6);
  AddTo<TPanel>(sheet, TRect{6, 6, 56, 46})->SetColor(clYellow);  // where the border lets it be
  pages->SetActivePage(sheet);
  ShowAndPaint();
  ASSERT_TRUE(sheet->Showing());
  ASSERT_GT(sheet->Width(), 60);
  ASSERT_GT(sheet->Height(), 50);

  TOwned<TBitmap> picture = WhitePicture(sheet->Width(), sheet->Height());
  PaintControlToBitmap(picture.get(), sheet, 0, 0);
  TOwned<TBitmap> printed = WhitePicture(sheet->Width(), sheet->Height());
  PrintWithChildren(sheet->Handle(), printed->Canvas()->Handle());
  EXPECT_EQ(DifferingPixels(picture.get(), printed.get()), 0);
  EXPECT_NE(PixelOf(picture.get(), 3, 3), clYellow);
  EXPECT_EQ(PixelOf(picture.get(), 12, 12), clYellow);
}

// A skinned window prints itself with the picture's DC as its print target for the time, and its
// windowed children after it; a skinned graphic control likewise.
TEST_F(ControlTreePicture, SkinnedControlsPrintThemselvesToTheTarget) {
  auto* panel = Add<TCommandSpy<TPanel>>(TRect{10, 10, 110, 90});
  panel->Answers[CmdIsHandled] = 1;
  panel->PrintColor = clBlue;
  panel->PrintArea = TRect{0, 0, 200, 200};  // beyond its size: the picture is cut to it
  auto* child = AddTo<TCommandSpy<TPanel>>(panel, TRect{20, 30, 50, 50});
  child->Answers[CmdIsHandled] = 1;
  child->PrintColor = clRed;
  child->PrintArea = TRect{0, 0, 30, 20};
  auto* graphic = AddTo<TCommandSpy<TBevel>>(panel, TRect{60, 10, 70, 20});
  graphic->PrintColor = clLime;
  graphic->PrintArea = TRect{0, 0, 10, 10};
  ShowAndPaint();

  TOwned<TBitmap> picture = WhitePicture(140, 120);
  HDC dc = picture->Canvas()->Handle();
  PaintControlToBitmap(picture.get(), panel, 0, 0);
  const std::vector<Word> expected{CmdIsHandled, CmdSetPrintTarget, kPrinted, CmdSetPrintTarget};
  for (auto* spy : {panel, child}) {
    std::vector<Word> seen;
    for (const auto& s : spy->Seen) seen.push_back(s.Command);
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(spy->Seen.size(), expected.size());
    EXPECT_EQ(spy->Seen[1].LParam, LPARAM(dc));
    EXPECT_EQ(spy->Seen[2].LParam, LPARAM(dc));
    EXPECT_EQ(spy->Seen[3].LParam, 0);
  }
  EXPECT_TRUE(graphic->Seen.empty()) << "graphic children are the skinned parent's to print";
  EXPECT_EQ(PixelOf(picture.get(), 5, 5), clBlue);
  EXPECT_EQ(PixelOf(picture.get(), 20 + 29, 30 + 19), clRed);
  EXPECT_EQ(PixelOf(picture.get(), 20 + 29, 30 + 20), clBlue);
  EXPECT_EQ(PixelOf(picture.get(), 100, 80), clWhite) << "cut to the panel";

  PaintControlToBitmap(picture.get(), graphic, 0, 0);
  ASSERT_EQ(graphic->Seen.size(), 3u);
  EXPECT_EQ(graphic->Seen[0].Command, CmdSetPrintTarget);
  EXPECT_EQ(graphic->Seen[0].LParam, LPARAM(dc));
  EXPECT_EQ(graphic->Seen[1].Command, kPrinted);
  EXPECT_EQ(graphic->Seen[2].LParam, 0);
  EXPECT_EQ(PixelOf(picture.get(), 9, 9), clLime);

  POINT origin{1, 1};
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin.x, 0);
  RECT clip{};
  EXPECT_NE(GetClipBox(dc, &clip), NULLREGION);
  EXPECT_EQ(clip.right, 140) << "the canvas is left unclipped";
}

// A hidden child's picture is what its parent shows behind it: the parent's answer to CmdGetBackground
// (its picture, at the answer's offset plus the child's place), or the parent's colour.
TEST_F(ControlTreePicture, AHiddenChildShowsWhatLiesBehindIt) {
  auto* parent = Add<TCommandSpy<TPanel>>(TRect{10, 10, 110, 90});
  parent->SetColor(clTeal);
  auto* child = AddTo<TPanel>(parent, TRect{20, 30, 30, 36});
  child->SetColor(clRed);
  child->SetVisible(false);
  ShowAndPaint();
  TOwned<TBitmap> cache = CreateBmp32(200, 200);
  FillRectSolid(cache->Canvas()->Handle(), TRect{0, 0, 200, 200}, clNavy);
  FillRectSolid(cache->Canvas()->Handle(), TRect{5 + 20, 7 + 30, 5 + 30, 7 + 36}, clOlive);

  for (bool answers : {true, false}) {
    parent->Handlers.clear();
    if (answers) {
      parent->Handlers[CmdGetBackground] = [&](LPARAM lParam) -> LRESULT {
        auto* info = reinterpret_cast<TsBackgroundInfo*>(lParam);
        info->Kind = TsBackgroundKind::Bitmap;
        info->Bitmap = cache.get();
        info->OffsetX = 5;
        info->OffsetY = 7;
        return 1;
      };
    }
    TOwned<TBitmap> picture = WhitePicture(40, 40);
    PaintControlToBitmap(picture.get(), child, 3, 4);
    const TColor behind = answers ? clOlive : ColorToRGB(clTeal);
    EXPECT_EQ(PixelOf(picture.get(), 3, 4), behind) << answers;
    EXPECT_EQ(PixelOf(picture.get(), 3 + 9, 4 + 5), behind) << answers;
    EXPECT_EQ(PixelOf(picture.get(), 3 + 10, 4), clWhite) << answers;
    EXPECT_EQ(PixelOf(picture.get(), 2, 4), clWhite) << answers;
  }

  // With a provider the control is painted, hidden or not.
  TOwned<TBitmap> picture = WhitePicture(40, 40);
  PaintControlToBitmap(picture.get(), child, 0, 0, reinterpret_cast<TsSkinProvider*>(parent));
  EXPECT_EQ(PixelOf(picture.get(), 5, 3), ColorToRGB(clRed));
}

// A provider whose border window surrounds its form: the picture is not cut to the form, and the
// client area, where the border window's offsets put it, becomes opaque.
TEST_F(ControlTreePicture, AProvidersBorderWindowLeavesThePictureUncutAndTheClientOpaque) {
  auto* panel = Add<TCommandSpy<TPanel>>(TRect{10, 10, 50, 40});
  panel->Answers[CmdIsHandled] = 1;
  panel->PrintColor = clBlue;
  panel->PrintArea = TRect{0, 0, 60, 60};
  ShowAndPaint();
  auto* provider = reinterpret_cast<TsSkinProvider*>(panel);  // only passed through to the hook

  const TSkinRoutineServices saved = SkinRoutineServices();
  ScopeGuard restore([&] { SkinRoutineServices() = saved; });
  static TsSkinProvider* askedAbout = nullptr;
  SkinRoutineServices().ProviderBorderWindow = [](TsSkinProvider* asked, TPoint& clientOffset) {
    askedAbout = asked;
    clientOffset = TPoint{3, 4};
    return true;
  };
  TOwned<TBitmap> picture = WhitePicture(80, 80);
  PaintControlToBitmap(picture.get(), panel, 0, 0, provider);
  EXPECT_EQ(askedAbout, provider);
  EXPECT_EQ(PixelOf(picture.get(), 55, 55), clBlue) << "not cut to the panel";
  EXPECT_EQ(ReadPixel32(picture.get(), 3, 4) >> 24, 255u);
  EXPECT_EQ(ReadPixel32(picture.get(), 3 + 39, 4 + 29) >> 24, 255u);
  EXPECT_EQ(ReadPixel32(picture.get(), 2, 4) >> 24, 0u);
  EXPECT_EQ(ReadPixel32(picture.get(), 3 + 40, 4) >> 24, 0u);

  SkinRoutineServices().ProviderBorderWindow = nullptr;  // no border window until its part registers
  picture = WhitePicture(80, 80);
  PaintControlToBitmap(picture.get(), panel, 0, 0, provider);
  EXPECT_EQ(PixelOf(picture.get(), 55, 55), clWhite);
  EXPECT_EQ(ReadPixel32(picture.get(), 3, 4) >> 24, 0u);
}

class TMdiFramePicture : public TForm {
  TK_CLASS(TMdiFramePicture)
  explicit TMdiFramePicture(TComponent* owner) : TForm(owner) {}
};
TK_IMPLEMENT_CLASS(TMdiFramePicture, TForm)

class TMdiChildPicture : public TForm {
  TK_CLASS(TMdiChildPicture)
  explicit TMdiChildPicture(TComponent* owner) : TForm(owner) {}
};
TK_IMPLEMENT_CLASS(TMdiChildPicture, TForm)

// An MDI frame's picture shows its child forms where they lie in its client window, over the frame's
// own painting.
TEST(MdiFramePicture, ShowsTheChildFormsOverTheFrame) {
  if (Application->MainForm()) GTEST_SKIP() << "another form is the main form";
  controlstest::TDefinitions definitions;
  definitions.Add("TMdiFramePicture", R"(object MdiFramePicture: TMdiFramePicture
  Left = 60
  Top = 60
  Width = 400
  Height = 300
  Color = clTeal
  FormStyle = fsMDIForm
end
)");
  definitions.Add("TMdiChildPicture", R"(object MdiChildPicture: TMdiChildPicture
  Left = 30
  Top = 40
  Width = 160
  Height = 120
  Color = clYellow
  FormStyle = fsMDIChild
end
)");
  TMdiFramePicture* frame = nullptr;
  Application->CreateForm(frame);
  ScopeGuard freeFrame([&] {
    Free(frame);
    Application->ProcessMessages();
  });
  ASSERT_EQ(Application->MainForm(), frame);
  frame->Show();
  TOwned<TMdiChildPicture> child(Create<TMdiChildPicture>(nullptr));
  child->Show();
  controlstest::Pump(30);
  ASSERT_EQ(frame->MDIChildCount(), 1);

  TOwned<TBitmap> picture = WhitePicture(frame->Width(), frame->Height());
  PaintControlToBitmap(picture.get(), frame, 0, 0);
  EXPECT_EQ(PixelOf(picture.get(), child->Left() + 60, child->Top() + 50), clYellow);
  ASSERT_GE(child->Left(), 10);
  ASSERT_GE(child->Top(), 10);
  EXPECT_EQ(PixelOf(picture.get(), child->Left() - 5, child->Top() + 50), ColorToRGB(clTeal))
      << "at its place";
  EXPECT_EQ(PixelOf(picture.get(), child->Left() + 60, child->Top() - 5), ColorToRGB(clTeal))
      << "at its place";
  EXPECT_EQ(PixelOf(picture.get(), frame->ClientWidth() - 5, frame->ClientHeight() - 5), ColorToRGB(clTeal));
}

class GraphicChildrenPicture : public ControlTreePicture {
 protected:
  void SetUp() override {
    ControlTreePicture::SetUp();
    FPanel = Add<TCommandSpy<TPanel>>(TRect{10, 10, 130, 90});
    FPanel->SetColor(clTeal);
  }
  TFillControl* Child(const TRect& bounds, TColor color) {
    auto* child = AddTo<TFillControl>(FPanel, bounds);
    child->FillColor = color;
    return child;
  }

  TCommandSpy<TPanel>* FPanel = nullptr;
};

// Children that show are painted shifted by the offset over their own backgrounds; those hidden, empty,
// being destroyed, drawn by their tool bar or outside the DC's clip box are neither painted nor prepared.
TEST_F(GraphicChildrenPicture, PaintsTheChildrenThatShowWhereTheOffsetPutsThem) {
  auto* shown = Child(TRect{0, 0, 10, 10}, clLime);
  auto* hidden = Child(TRect{20, 0, 30, 10}, clRed);
  hidden->SetVisible(false);
  auto* empty = Child(TRect{40, 0, 40, 10}, clRed);
  auto* going = Child(TRect{60, 0, 70, 10}, clRed);
  auto* outside = Child(TRect{0, 45, 10, 55}, clRed);
  auto* outsideOpaque = AddTo<TCommandSpy<TBevel>>(FPanel, TRect{20, 45, 30, 55});
  outsideOpaque->SetControlStyle(TControlStyle(outsideOpaque->ControlStyle()).Include(csOpaque));
  auto* button = AddTo<TToolButton>(FPanel, TRect{80, 0, 90, 10});
  auto* separator = AddTo<TToolButton>(FPanel, TRect{100, 0, 110, 10});
  separator->SetStyle(tbsSeparator);
  ShowAndPaint();
  going->Destroying();
  for (auto* child : {shown, hidden, empty, going, outside}) child->Paints = 0;

  TOwned<TBitmap> picture = WhitePicture(140, 60);
  HDC dc = picture->Canvas()->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, 140, 40);  // the last two children lie below it
  PaintGraphicControls(dc, FPanel, true, TPoint{2, 3});
  RestoreDC(dc, saved);
  EXPECT_EQ(shown->Paints, 1);
  EXPECT_FALSE(shown->PaintedAsCopy);
  for (auto* child : {hidden, empty, going, outside}) EXPECT_EQ(child->Paints, 0) << child->Left();
  EXPECT_EQ(PixelOf(picture.get(), 2, 3), clLime);
  EXPECT_EQ(PixelOf(picture.get(), 2 + 9, 3 + 9), clLime);
  EXPECT_EQ(PixelOf(picture.get(), 2 + 10, 3 + 9), clWhite);
  EXPECT_EQ(PixelOf(picture.get(), 1, 3), clWhite);
  for (int x : {20, 40, 60, 80}) EXPECT_EQ(PixelOf(picture.get(), 2 + x + 5, 3 + 5), clWhite) << x;
  for (int x : {0, 20}) EXPECT_EQ(PixelOf(picture.get(), 2 + x + 5, 3 + 45 + 5), clWhite) << x;
  EXPECT_TRUE(outsideOpaque->Seen.empty()) << "not prepared: its colour was not asked for";
  EXPECT_EQ(PixelOf(picture.get(), 2 + 100 + 5, 3 + 5), ColorToRGB(clTeal))
      << "a separator is painted with the rest";
  EXPECT_FALSE(PaintingGraphicChildren);
  (void)button;
}

// A child is painted over what lies behind the panel (here its colour), an opaque one over its own
// colour; one whose top-left corner is fuchsia (transparent) is not copied at all.
TEST_F(GraphicChildrenPicture, EachChildIsPaintedOverItsBackground) {
  auto* clear = Child(TRect{0, 0, 10, 10}, clLime);
  auto* opaque = Child(TRect{20, 0, 30, 10}, clLime);
  opaque->SetControlStyle(TControlStyle(opaque->ControlStyle()).Include(csOpaque));
  opaque->SetColor(clMaroon);
  for (auto* child : {clear, opaque}) child->FillArea = TRect{0, 0, 5, 10};  // the right half shows through
  auto* transparent = Child(TRect{40, 0, 50, 10}, clFuchsia);
  ShowAndPaint();
  transparent->Paints = 0;

  // Shifted by a sibling's distance: each child is judged by its own corner, not by what lies at its
  // shifted place in the off-screen picture (the opaque one's place holds the transparent child).
  TOwned<TBitmap> picture = WhitePicture(80, 20);
  PaintGraphicControls(picture->Canvas()->Handle(), FPanel, true, TPoint{20, 0});
  EXPECT_EQ(PixelOf(picture.get(), 20 + 0, 0), clLime);
  EXPECT_EQ(PixelOf(picture.get(), 20 + 9, 9), ColorToRGB(clTeal));
  EXPECT_EQ(PixelOf(picture.get(), 20 + 20, 0), clLime);
  EXPECT_EQ(PixelOf(picture.get(), 20 + 29, 9), ColorToRGB(clMaroon));
  EXPECT_EQ(transparent->Paints, 1);
  EXPECT_EQ(PixelOf(picture.get(), 20 + 45, 5), clWhite) << "painted, not copied";
}

// Nothing of the DC to paint: the panel hears it is partly visible and no child paints. A child's paint
// that asks for the graphic children again paints nothing more; a panel painting a copy has its
// children paint copies.
TEST_F(GraphicChildrenPicture, ClippedOutReentrantAndCopyPainting) {
  auto* first = Child(TRect{0, 0, 10, 10}, clLime);
  auto* second = Child(TRect{20, 0, 30, 10}, clYellow);
  ShowAndPaint();
  first->Paints = second->Paints = 0;

  TOwned<TBitmap> picture = WhitePicture(40, 20);
  HDC dc = picture->Canvas()->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, 0, 0);
  PaintGraphicControls(dc, FPanel, true, TPoint{0, 0});
  RestoreDC(dc, saved);
  EXPECT_EQ(FPanel->Count(CmdSetPartlyVisible), 1);
  EXPECT_EQ(first->Paints + second->Paints, 0);

  first->WhilePainting = [&] { PaintGraphicControls(dc, FPanel, false, TPoint{0, 0}); };
  TControlState state = FPanel->ControlState();
  state.Include(csPaintCopy);
  FPanel->SetControlState(state);
  PaintGraphicControls(dc, FPanel, true, TPoint{0, 0});
  state.Exclude(csPaintCopy);
  FPanel->SetControlState(state);
  EXPECT_EQ(first->Paints, 1);
  EXPECT_EQ(second->Paints, 1);
  EXPECT_TRUE(first->PaintedAsCopy);
  EXPECT_FALSE(first->ControlState().Contains(csPaintCopy)) << "only for the paint";
  EXPECT_EQ(PixelOf(picture.get(), 25, 5), clYellow);
}

}  // namespace
}  // namespace tk
