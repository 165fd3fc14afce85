// The border window: its window and place behind the form, its region, what it answers for the mouse,
// and what it hands the system (recorded, since a virtual display shows no per-pixel alpha).
#include "skins/forms/win32/BorderForm.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinBindings.h"
#include "skins/forms/tests/win32/GdiObjectCount.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/FrameMetrics.h"
#include "skins/forms/win32/TitleButtons.h"
#include "toolkit/controls/Window.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "tools/samples/MouseInput.h"

namespace tk::formtests {
namespace {

// One recorded call to the layered window update. A pointer the caller left null is stored as
// zeros, so a zero position can also mean that none was given.
struct TPushed {
  HWND wnd;
  POINT pos;
  SIZE size;
  Byte alpha;
};
// At namespace scope because the recorder is a plain function pointer with no room for context.
// SetUp empties it, so a case sees only its own pushes.
std::vector<TPushed> Pushed;

// Has the signature of UpdateLayeredWindow and answers TRUE, so the caller goes on as after a
// success, though nothing is drawn, moved or shown here.
BOOL WINAPI RecordPush(HWND wnd, HDC, POINT* pos, SIZE* size, HDC, POINT*, COLORREF, BLENDFUNCTION* blend,
                       DWORD) {
  Pushed.push_back(
      {wnd, pos ? *pos : POINT{}, size ? *size : SIZE{}, blend ? blend->SourceConstantAlpha : Byte(0)});
  return TRUE;
}

class BorderForms : public SkinnedForms, public CompositionOnAndOff {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    Pushed.clear();
    // Swapped in before a case makes its form, so the form's first push is recorded too. The
    // previous binding is kept for TearDown and for the cases that want the real call.
    savedPush_ = SetUpdateLayeredWindowBinding(&RecordPush);
    if (!SkinApplied()) return;
    manager_->SetExtendedBorders(true);
  }
  void TearDown() override {
    // The base class tears down first, while the recorder is still bound; only then does the saved
    // binding return.
    SkinnedForms::TearDown();
    SetUpdateLayeredWindowBinding(savedPush_);
  }
  TskBorderForm* MakeBordered(const TFormSpec& spec) {
    MakeForm(spec);
    return Bordered();
  }
  // The current form's border window, its image pushed anew.
  TskBorderForm* Bordered() {
    // Null when the provider holds no border form. Callers assert on the result before using
    // BorderWnd(), which dereferences both the border form and its window unchecked.
    TskBorderForm* border = provider_->ExtBorderForm.get();
    if (!border) return nullptr;
    provider_->SkinData()->BackgroundChanged = true;
    border->UpdatePosition(true, 255);
    return border;
  }
  // Looked up at each call, not cached: hiding and showing the form replaces the window, and with
  // it the handle.
  HWND BorderWnd() { return provider_->ExtBorderForm->BorderWnd->Handle(); }
  RECT BorderRect() {
    RECT r{};
    GetWindowRect(BorderWnd(), &r);
    return r;
  }
  // The border window's hit test at `p` of the border window.
  int HitAtBorder(TPoint p) {
    // WM_NCHITTEST carries screen coordinates, so the window's origin is added to the point.
    // HitTest is called directly, not through a sent message, so the window procedure's own
    // handling of the message does not run.
    const RECT r = BorderRect();
    TMessage message{};
    message.Msg = WM_NCHITTEST;
    message.LParam = MAKELPARAM(r.left + p.X, r.top + p.Y);
    return provider_->ExtBorderForm->HitTest(message);
  }
  // The point `p` of the border window lies in its window region.
  bool InRegion(TPoint p) {
    // GetWindowRgn copies into a region that must already exist, hence the empty one. The guard
    // deletes it on both ways out.
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    ScopeGuard drop([&] { DeleteObject(region); });
    // ERROR is also the answer for a window with no region set. Such a window is not clipped, so
    // the point counts as inside.
    if (GetWindowRgn(BorderWnd(), region) == ERROR) return true;
    return PtInRegion(region, p.X, p.Y) != FALSE;
  }

  // The bounding box of the client area in the border window's coordinates. The region from
  // ClientRegion belongs to the caller, so it is deleted once measured.
  static RECT ClientRectOf(TskBorderForm& border) {
    const HRGN client = border.ClientRegion(0, 0);
    RECT box{};
    GetRgnBox(client, &box);
    DeleteObject(client);
    return box;
  }

  TUpdateLayeredWindow savedPush_ = nullptr;
};

TEST_P(BorderForms, IsALayeredToolWindowOwnedByTheForm) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  const HWND wnd = BorderWnd();
  // 0x08000000 is WS_EX_NOACTIVATE, 0x00080000 WS_EX_LAYERED and 0x80 WS_EX_TOOLWINDOW. The
  // comparison is exact, so an additional style such as WS_EX_TOPMOST fails it as well.
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_EXSTYLE), 0x08080080);
  EXPECT_EQ(GetWindow(wnd, GW_OWNER), form_->Handle());
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(form_->Handle()));
  EXPECT_EQ(border->BorderWnd->Tag(), -98);
  // A click on the frame leaves the form active.
  EXPECT_EQ(
      SendMessageW(wnd, WM_MOUSEACTIVATE, WPARAM(form_->Handle()), MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN)),
      MA_NOACTIVATE);
}

TEST_P(BorderForms, AHiddenFormLetsItsWindowGoAndGetsANewOneWhenShown) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  const HWND first = BorderWnd();
  form_->Hide();
  // With the form hidden, this update destroys the window but keeps the border object, which is
  // why the same pointer serves again after Show.
  border->UpdatePosition(true, 255);
  EXPECT_EQ(border->BorderWnd, nullptr);
  EXPECT_FALSE(IsWindow(first));
  form_->Show();
  provider_->SkinData()->BackgroundChanged = true;
  border->UpdatePosition(true, 255);
  ASSERT_NE(border->BorderWnd, nullptr);
  EXPECT_TRUE(IsWindowVisible(BorderWnd()));
  EXPECT_EQ(GetWindow(BorderWnd(), GW_OWNER), form_->Handle());
}

TEST_P(BorderForms, GoesWhenExtendedBordersGo) {
  ASSERT_NE(MakeBordered({}), nullptr);
  const HWND wnd = BorderWnd();
  manager_->SetExtendedBorders(false);
  // The setting is followed by PrepareSkinning, after which the border object itself must be gone.
  // Only the window handle is kept across it, since a pointer to the border form would dangle.
  provider_->PrepareSkinning();
  EXPECT_EQ(provider_->ExtBorderForm, nullptr);
  EXPECT_FALSE(IsWindow(wnd));
  manager_->SetExtendedBorders(true);
  provider_->PrepareSkinning();
  ASSERT_NE(provider_->ExtBorderForm, nullptr);
  EXPECT_TRUE(IsWindowVisible(BorderWnd()));
}

TEST_P(BorderForms, SitsAtTheFormLessItsOffsetsAndShowsTheWholeCache) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  ASSERT_FALSE(Pushed.empty());
  // Good only until the next push, because a growing vector may move its elements. All reads of it
  // come before the second update below.
  const TPushed& last = Pushed.back();
  RECT form{};
  GetWindowRect(form_->Handle(), &form);
  EXPECT_EQ(last.wnd, BorderWnd());
  EXPECT_EQ(last.pos.x, form.left - border->OffsetX());
  EXPECT_EQ(last.pos.y, form.top - border->OffsetY());
  TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
  EXPECT_EQ(last.size.cx, cache->Width());
  EXPECT_EQ(last.size.cy, cache->Height());
  // The recorder moves nothing, so a window rectangle that matches the pushed position shows that
  // the border window is also placed by a call other than the layered update.
  const RECT r = BorderRect();
  EXPECT_EQ(r.left, last.pos.x);
  EXPECT_EQ(r.top, last.pos.y);
  EXPECT_EQ(r.right - r.left, cache->Width());
  EXPECT_TRUE(IsWindowVisible(BorderWnd()));
  // A move of the form alone takes the border window along without a new image.
  const size_t pushes = Pushed.size();
  form_->SetBounds(form_->Left() + 30, form_->Top() + 20, form_->Width(), form_->Height());
  // False asks for the position alone: the push count must stay the same while the window follows
  // by the 30 and 20 pixels the form moved.
  border->UpdatePosition(false, 255);
  EXPECT_EQ(Pushed.size(), pushes);
  EXPECT_EQ(BorderRect().left, r.left + 30);
  EXPECT_EQ(BorderRect().top, r.top + 20);
}

TEST_P(BorderForms, RegionIsTheWindowWithoutTheFormsClientArea) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  const RECT box = ClientRectOf(*border);
  // The client area lies where the form's own window shows it.
  const TRect inWindow = GetClientRectInWindow(form_->Handle());
  // Adding the offset turns a position in the form's window into one in the border window: a
  // client area at 8 with an offset of 10 starts at 18.
  EXPECT_EQ(box.left, inWindow.Left + border->OffsetX());
  EXPECT_EQ(box.right - box.left, RectWidth(inWindow));
  const RECT r = BorderRect();
  EXPECT_FALSE(InRegion(Point((box.left + box.right) / 2, (box.top + box.bottom) / 2)));
  // The first client pixel is cut out and the one to its left is kept, which pins the left edge of
  // the hole to the pixel.
  EXPECT_FALSE(InRegion(Point(box.left, box.top)));
  EXPECT_TRUE(InRegion(Point(box.left - 1, box.top)));
  EXPECT_TRUE(InRegion(Point((r.right - r.left) / 2, border->ShadowMargins().Top + 5)));
  EXPECT_TRUE(InRegion(Point(0, 0)));
  // Right and bottom are exclusive: in a window 500 wide the last column is 499.
  EXPECT_TRUE(InRegion(Point(r.right - r.left - 1, r.bottom - r.top - 1)));
}

TEST_P(BorderForms, HitTestsEachPartOfTheFrame) {
  MakeForm({bsSizeable, {biSystemMenu, biMinimize, biMaximize}, /*menu=*/true});
  // Hidden buttons take no place in the count; under a disabled one lies the caption.
  TsTitleButtons* buttons = provider_->TitleButtons();
  // Makes items 0 to 3, with item 1 hidden. Item 3 is disabled next, and Relayout runs before any
  // of the rectangles is read.
  for (const bool visible : {true, false, true, true})
    static_cast<TsTitleButton*>(buttons->Add())->SetVisible(visible);
  buttons->Items(3)->SetEnabled(false);
  Relayout();
  TskBorderForm* border = Bordered();
  ASSERT_NE(border, nullptr);
  const RECT r = BorderRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  const TRect s = border->ShadowMargins();
  const int a = manager_->CommonSkinData().AlignOffset;
  // The frame reaches AlignOffset pixels into the shadow margins. With w 400, both side margins 10
  // and an offset of 2, left is 8 and right is 392; the shadow case at left - 2 then probes column
  // 6.
  const int left = s.Left - a, top = s.Top - a, right = w + a - s.Right, bottom = h + a - s.Bottom;
  const int midX = w / 2, midY = h / 2;
  const int menuY = s.Top + provider_->CaptionHeight(true) + provider_->MenuLineHeight() / 2 + 1;
  // The expected code of a user button is built from its index in the collection, so the one after
  // the hidden button is 2. A result of -1 means the point belongs to no part of the frame.
  struct {
    const char* what;
    TPoint at;
    int code;
  } const cases[] = {
      {"top band", Point(midX, top + 2), HTTOP},
      {"bottom band", Point(midX, bottom - 1), HTBOTTOM},
      {"left band", Point(left + 1, midY), HTLEFT},
      {"right band", Point(right - 1, midY), HTRIGHT},
      {"top left", Point(left, top), HTTOPLEFT},
      {"top right", Point(right, top), HTTOPRIGHT},
      {"bottom left", Point(left, bottom), HTBOTTOMLEFT},
      {"bottom right", Point(right, bottom), HTBOTTOMRIGHT},
      {"caption", Point(midX, s.Top + provider_->CaptionHeight(true) / 2), HTCAPTION},
      {"icon", CentreOf(provider_->IconRect), HTSYSMENU},
      {"menu line", Point(midX, menuY), HTMENU},
      {"close", CentreOf(provider_->CloseBtn.Rect), HTCLOSE},
      {"maximize", CentreOf(provider_->MaxBtn.Rect), HTMAXBUTTON},
      {"minimize", CentreOf(provider_->MinBtn.Rect), HTMINBUTTON},
      {"first user button", CentreOf(buttons->Items(0)->BtnData.Rect), UserButtonElement(0)},
      {"user button after a hidden one", CentreOf(buttons->Items(2)->BtnData.Rect), UserButtonElement(2)},
      {"disabled user button: the caption", CentreOf(buttons->Items(3)->BtnData.Rect), HTCAPTION},
      {"shadow", Point(left - 2, midY), -1},
      {"client", Point(midX, midY), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(HitAtBorder(c.at), c.code) << c.what;
}

TEST_P(BorderForms, HandsFrameClicksToTheFormAndKeepsShadowClicks) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  // Notes the messages that reach the form's window, so whatever the border window keeps to itself
  // is missing from it.
  skintests::TProcRecorder seen(form_->Handle(), skintests::TProcRecorder::Over);
  const RECT r = BorderRect();
  const TRect s = border->ShadowMargins();
  // Not on the caption, where the system's own answer to the right button would track the mouse.
  const LPARAM edge = MAKELPARAM(r.left + s.Left, (r.top + r.bottom) / 2);
  const LPARAM shadow = MAKELPARAM(r.left + 1, (r.top + r.bottom) / 2);
  // HTOBJECT is sent on purpose as a code that does not fit the point: the form must receive
  // HTLEFT, so the border window has to work out the part from the position.
  SendMessageW(BorderWnd(), WM_NCRBUTTONDOWN, HTOBJECT, edge);
  SendMessageW(BorderWnd(), WM_NCLBUTTONUP, HTOBJECT, edge);
  SendMessageW(BorderWnd(), WM_NCRBUTTONDOWN, HTOBJECT, shadow);
  SendMessageW(BorderWnd(), WM_NCLBUTTONUP, HTOBJECT, shadow);
  seen.Remove();
  // Two of each message were sent, one on the edge and one in the shadow. A count of one shows
  // that the shadow's was not passed on.
  const auto downs = seen.Seen(WM_NCRBUTTONDOWN), ups = seen.Seen(WM_NCLBUTTONUP);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].WParam, WPARAM(HTLEFT));
  EXPECT_EQ(downs[0].LParam, edge);
  ASSERT_EQ(ups.size(), 1u);
  // The form asks the border window where the release was.
  EXPECT_EQ(ups[0].WParam, WPARAM(-1));
}

TEST_P(BorderForms, MouseOverTheShadowLetsThatPixelThroughUntilTheNextRegionUpdate) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  const RECT r = BorderRect();
  const TPoint shadow = Point(1, (r.bottom - r.top) / 2);
  ASSERT_TRUE(InRegion(shadow));
  // WM_MOUSEMOVE carries client coordinates, whereas the WM_NCHITTEST below carries screen
  // coordinates, hence the added origin there.
  SendMessageW(BorderWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(shadow.X, shadow.Y));
  EXPECT_FALSE(InRegion(shadow));
  EXPECT_TRUE(InRegion(Point(shadow.X + 1, shadow.Y)));
  // The flag records that the region has a hole in it, so that the hit test below restores the
  // pixel.
  EXPECT_TRUE(border->RegionDirty);
  // The next hit test sets the whole region again.
  SendMessageW(BorderWnd(), WM_NCHITTEST, 0, MAKELPARAM(r.left + shadow.X, r.top + shadow.Y));
  EXPECT_TRUE(InRegion(shadow));
}

TEST_P(BorderForms, MaximizedFormGetsAnInsetRegionAndNoSizingEdges) {
  TskBorderForm* border =
      MakeBordered({bsSizeable, {biSystemMenu, biMinimize, biMaximize}, false, wsMaximized});
  ASSERT_NE(border, nullptr);
  ASSERT_TRUE(provider_->FormZoomed());
  // Marks the region as out of date, so that the checks read one built for the maximized state and
  // not one left from before.
  border->RegionDirty = true;
  border->UpdateRegion();
  const RECT r = BorderRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  const TRect s = border->ShadowMargins();
  const int inset =
      GetFrameWidth(form_->Handle(), border, false, manager_.get()) + provider_->ExtraBorderWidth();
  // With an inset of 8 and a left margin of 10, column 17 is outside and 18 is the first inside.
  // The right side mirrors this. The top has no such inset: row s.Top + 3 is out and s.Top + 4 is
  // in.
  EXPECT_FALSE(InRegion(Point(inset + s.Left - 1, h / 2)));
  EXPECT_TRUE(InRegion(Point(inset + s.Left, s.Top + 4)));
  EXPECT_FALSE(InRegion(Point(w / 2, s.Top + 3)));
  EXPECT_FALSE(InRegion(Point(w - inset - s.Right, h / 2)));
  const RECT client = ClientRectOf(*border);
  EXPECT_FALSE(InRegion(Point((client.left + client.right) / 2, (client.top + client.bottom) / 2)));
  for (const TPoint p : {Point(inset + s.Left, h / 2), Point(w - inset - s.Right - 1, h / 2),
                         Point(w / 2, h - inset - s.Bottom - 1)}) {
    // The eight sizing codes run without a gap from HTLEFT to HTBOTTOMRIGHT, so one range check
    // rules them all out.
    const int code = HitAtBorder(p);
    EXPECT_TRUE(code < HTLEFT || code > HTBOTTOMRIGHT) << code;
  }
}

TEST_P(BorderForms, DoubleClickOnTheLeftEdgeSpreadsOverTheWorkAreaAndBack) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  const int left = form_->Left(), width = form_->Width(), top = form_->Top(), height = form_->Height();
  const TRect area = FormWorkArea(form_.get());
  const TRect s = border->ShadowMargins();
  // Reads the border rectangle at each call, because the first double click moves and widens the
  // window.
  auto doubleClickLeftEdge = [&] {
    const RECT r = BorderRect();
    const LPARAM at = MAKELPARAM(r.left + s.Left, (r.top + r.bottom) / 2);
    SendMessageW(BorderWnd(), WM_NCLBUTTONDBLCLK, HTLEFT, at);
  };
  doubleClickLeftEdge();
  const int extra = provider_->ExtraBorderWidth();
  // The extra border is left free on both sides: in a work area from 0 to 1920 with an extra of 3,
  // the form starts at 3 and is 1914 wide.
  EXPECT_EQ(form_->Left(), area.Left + extra);
  EXPECT_EQ(form_->Width(), RectWidth(area) - 2 * extra);
  EXPECT_EQ(form_->Top(), top);
  EXPECT_EQ(form_->Height(), height);
  // While this state is set the old bounds are waiting to be restored; the second double click
  // restores them and clears it.
  EXPECT_TRUE(provider_->HasFormState(TsSkinProvider::RestoreBoundsPending));
  doubleClickLeftEdge();
  EXPECT_EQ(form_->Left(), left);
  EXPECT_EQ(form_->Width(), width);
  EXPECT_FALSE(provider_->HasFormState(TsSkinProvider::RestoreBoundsPending));
}

TEST_P(BorderForms, AFrozenImageIsNotPushedAgain) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  // What the hide animation does with the image it took.
  border->Frozen = true;
  const size_t pushes = Pushed.size();
  const RECT before = BorderRect();
  // Moves and resizes at once, a change that would otherwise call for both a new image and a new
  // place.
  form_->SetBounds(form_->Left() + 15, form_->Top(), form_->Width() + 40, form_->Height());
  provider_->SkinData()->BackgroundChanged = true;
  border->UpdatePosition(true, 255);
  provider_->RepaintNonClient();
  EXPECT_EQ(Pushed.size(), pushes);
  EXPECT_EQ(BorderRect().left, before.left);
  border->Frozen = false;
  border->UpdatePosition(true, 255);
  EXPECT_GT(Pushed.size(), pushes);
}

TEST_P(BorderForms, RegionsAreNotLeaked) {
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  const RECT r = BorderRect();
  // Goes through the steps that work with regions: cutting out a shadow pixel, setting the whole
  // region, updating the image and asking for a client region, which the caller must delete.
  auto round = [&] {
    SendMessageW(BorderWnd(), WM_MOUSEMOVE, 0, MAKELPARAM(1, (r.bottom - r.top) / 2));
    border->UpdateRegion();
    border->UpdatePosition(true, 255);
    DeleteObject(border->ClientRegion(0, 0));
  };
  // One round runs before the count, so objects created on first use and then kept do not look
  // like a leak.
  round();
  const DWORD before = GdiObjectCount();
  for (int i = 0; i < 20; ++i) round();
  // A leak of a single object per round would add 20, well over the slack of 2.
  EXPECT_LE(GdiObjectCount(), before + 2);
}

// Keeps the region's bounding box and not its handle, which the caller may delete as soon as the
// call returns.
struct TBlurSeen {
  DWORD flags;
  BOOL enable;
  RECT box;
};
std::vector<TBlurSeen> BlurCalls;

// Reads the record through a local struct with the fields in the order of DWM_BLURBEHIND. Without
// a region the box stays all zeros.
HRESULT WINAPI RecordBlur(HWND, const void* record) {
  struct TRecord {
    DWORD flags;
    BOOL enable;
    HRGN region;
    BOOL transition;
  };
  const auto* blur = static_cast<const TRecord*>(record);
  TBlurSeen seen{blur->flags, blur->enable, {}};
  if (blur->region) GetRgnBox(blur->region, &seen.box);
  BlurCalls.push_back(seen);
  return S_OK;
}

TEST_P(BorderForms, BlurBehindFollowsTheSkinAndTheEffects) {
  // A copy of the whole binding table. The guard puts it back even when an ASSERT leaves the test
  // early.
  const TDwmBindings saved = DwmBindings();
  ScopeGuard restore([&] { DwmBindings() = saved; });
  DwmBindings().DwmEnableBlurBehindWindow = &RecordBlur;
  for (const bool allow : {true, false}) {
    // Emptied on each pass, so that the last call seen belongs to this setting and not to the one
    // before.
    BlurCalls.clear();
    manager_->Effects()->AllowAeroBluring = allow;
    TskBorderForm* border = MakeBordered({});
    ASSERT_NE(border, nullptr);
    ASSERT_FALSE(BlurCalls.empty());
    const TBlurSeen& last = BlurCalls.back();
    EXPECT_EQ(last.enable != FALSE, allow);
    if (!allow) continue;
    const TRect s = border->ShadowMargins();
    // The blurred area begins one pixel outside the frame proper: for a margin of 10 the box
    // starts at 9.
    EXPECT_EQ(last.box.left, s.Left - 1);
    EXPECT_EQ(last.box.top, s.Top - 1);
  }
}

// The real UpdateLayeredWindow takes the image and shows the window.
TEST_P(BorderForms, RealLayeredUpdateShowsTheWindow) {
  // The real call must be back before the form is made, or its first image would go to the
  // recorder.
  SetUpdateLayeredWindowBinding(savedPush_);
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  EXPECT_TRUE(IsWindowVisible(BorderWnd()));
  EXPECT_EQ(GetWindowLongPtrW(BorderWnd(), GWL_EXSTYLE) & WS_EX_LAYERED, WS_EX_LAYERED);
}

// What a user sees and does: the close button stands on the screen where the border window draws it, in
// the skin's colour, and a click on it with the mouse closes the form.
TEST_P(BorderForms, TheCloseButtonShowsAndAClickOnItClosesTheForm) {
  SetUpdateLayeredWindowBinding(savedPush_);
  // Parks the mouse away from the form, since the colour expected below is that of the button with
  // no mouse over it.
  skintests::MoveMouseTo(TPoint{5, 900});
  TskBorderForm* border = MakeBordered({});
  ASSERT_NE(border, nullptr);
  SetForegroundWindow(form_->Handle());
  skintests::PumpMessagesFor(200);
  const RECT r = BorderRect();
  const TPoint centre = CentreOf(provider_->CloseBtn.Rect);
  // The button's rectangle is relative to the border window, so that window's origin gives the
  // place on the screen.
  const TPoint onScreen{r.left + centre.X, r.top + centre.Y};
  // The generated skin's close glyph (the eighth of its master items), unhovered.
  const Cardinal glyph = Cardinal((8 * 37 + 50) % 200 + 30) << 16 | 40 << 8 | ((8 * 91 + 20) % 180 + 60);
  // The formula works out to 176 in the high byte (346 % 200 + 30), 40 in the middle and 88 in the
  // low one (748 % 180 + 60), that is 0xB02858.
  EXPECT_EQ(skintests::ScreenPixel(onScreen), glyph) << "the close button on the screen";
  ASSERT_TRUE(IsWindowVisible(form_->Handle()));
  skintests::ClickAt(onScreen);
  skintests::MoveMouseTo(TPoint{5, 900});
  // The click arrives as queued messages, so the form can only close while they are being handled.
  skintests::PumpMessagesFor(300);
  EXPECT_FALSE(IsWindowVisible(form_->Handle())) << "the click closed the form";
}

// Runs each case twice, once for each value of the composition switch.
INSTANTIATE_TEST_SUITE_P(Composition, BorderForms, testing::Bool(), CompositionName);

}  // namespace
}  // namespace tk::formtests
