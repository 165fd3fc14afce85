// A skinned form as a user sees it go: however it goes (hidden or freed by its close, freed by code while
// shown), a window stands where it stood and fades out the picture it showed, the window behind it showing
// once that is done; and a form that stays open after a close shows its controls as they are from then on.
// The screen of the tests shows no layered window's pictures: what each frame of the animation shows is
// read where it is handed to the layered window.
#include <gtest/gtest.h>

#include <vector>

#include "skins/core/SkinAnimEffects.h"
#include "skins/core/tests/win32/TestWindowClass.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/HideTimer.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Window.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

constexpr COLORREF kBackdrop = RGB(0, 200, 0);

// A plain window of one colour behind the form: what shows once the form and its picture are gone.
class TBackdrop {
 public:
  explicit TBackdrop(const RECT& r) {
    static const ATOM cls =
        skintests::RegisterTestClass(L"ClosingFormsBackdrop", &DefWindowProcW, CreateSolidBrush(kBackdrop));
    FWnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, reinterpret_cast<LPCWSTR>(ULONG_PTR(cls)),
                           L"", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(FWnd);
  }
  ~TBackdrop() { DestroyWindow(FWnd); }
  TBackdrop(const TBackdrop&) = delete;
  TBackdrop& operator=(const TBackdrop&) = delete;

 private:
  HWND FWnd = nullptr;
};

COLORREF ScreenPixel(TPoint p) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, p.X, p.Y);
  ReleaseDC(nullptr, screen);
  return c;
}

// Messages handled for `ms` milliseconds, or until `done` says so.
template <class Done>
void PumpFor(DWORD ms, Done done) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < ms) {
    Application->ProcessMessages();
    Sleep(5);
  }
}

// Every picture handed to a layered window: the window, its alpha and one probed pixel of the picture.
struct TFadeFrame {
  HWND wnd;
  int alpha;
  COLORREF probed;
};
std::vector<TFadeFrame> fadeFrames;
POINT fadeProbe{0, 0};  // in the picture
TUpdateLayeredWindow realLayeredCall = nullptr;

BOOL WINAPI RecordFadeFrame(HWND wnd, HDC screen, POINT* position, SIZE* size, HDC source, POINT* origin,
                            COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
  fadeFrames.push_back(
      {wnd, blend ? blend->SourceConstantAlpha : 255, GetPixel(source, fadeProbe.x, fadeProbe.y)});
  return realLayeredCall(wnd, screen, position, size, source, origin, key, blend, flags);
}

struct TCloseAnswers {
  bool canClose = true;
  TCloseAction action = caHide;
  void Query(TObject*, bool& can) { can = canClose; }
  void Close(TObject*, TCloseAction& given) { given = action; }
};

class ClosingForms : public formtests::SkinnedForms {
 protected:
  void SetUp() override {
    SkinnedForms::SetUp();
    realLayeredCall = SetUpdateLayeredWindowBinding(&RecordFadeFrame);
  }
  void TearDown() override {
    if (HideTimer()) Free(HideTimer());
    SetUpdateLayeredWindowBinding(realLayeredCall);
    SkinnedForms::TearDown();
  }
  TPoint ScreenPoint(TPoint windowPoint) {
    RECT r{};
    GetWindowRect(form_->Handle(), &r);
    return Point(r.left + windowPoint.X, r.top + windowPoint.Y);
  }
  // The form painted as it stands, and the screen given time to show it.
  void Repaint() {
    RedrawWindow(form_->Handle(), nullptr, nullptr,
                 RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(60, [] { return false; });
  }
};

enum class TGoing { HiddenByClose, FreedByClose, FreedWhileShown };

TEST_F(ClosingForms, AFormThatGoesFadesOutWhereItStood) {
  struct TRow {
    const char* name;
    TGoing going;
    bool effect;  // the skin's hide animation on
  };
  const TRow rows[] = {
      {"hidden by its close", TGoing::HiddenByClose, true},
      {"freed by its close", TGoing::FreedByClose, true},
      {"freed by code while shown", TGoing::FreedWhileShown, true},
      {"freed by its close, the hide animation off", TGoing::FreedByClose, false},
  };
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    TskFormHide* hide = manager_->AnimEffects()->FormHide();
    hide->Active = row.effect;
    hide->Time = 360;  // thirty frames: the first ones are still nearly opaque
    hide->Mode = atFading;
    MakeForm({});
    RECT bounds{};
    GetWindowRect(form_->Handle(), &bounds);
    TBackdrop backdrop(bounds);
    SetWindowPos(form_->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Repaint();
    // In the title, past its caption and left of its buttons: the skin's frame, whatever the form holds.
    const TPoint inWindow = Point((bounds.right - bounds.left) * 11 / 20, provider_->TitleVCenter);
    const TPoint probe = ScreenPoint(inWindow);
    fadeProbe = POINT{inWindow.X, inWindow.Y};
    const COLORREF shown = ScreenPixel(probe);
    ASSERT_NE(shown, kBackdrop) << "the form stands out from the backdrop";

    TCloseAnswers answers{true, row.going == TGoing::FreedByClose ? caFree : caHide};
    form_->OnClose = TCloseEvent(&answers, &TCloseAnswers::Close);
    fadeFrames.clear();
    const HWND wnd = form_->Handle();
    if (row.going == TGoing::FreedWhileShown) {
      form_.reset();
    } else {
      if (row.going == TGoing::FreedByClose) form_.release();  // the form frees itself
      SendMessageW(wnd, WM_CLOSE, 0, 0);
      // Its release is posted: it goes with the next messages.
      PumpFor(500, [&] { return row.going != TGoing::FreedByClose || !IsWindow(wnd); });
    }
    ASSERT_EQ(IsWindow(wnd), row.going == TGoing::HiddenByClose)
        << "the form gone, or hidden, as its row says";
    ASSERT_FALSE(IsWindowVisible(wnd));

    HWND standing = nullptr;  // what covers the form's place now
    if (TskHideTimer* timer = HideTimer(); timer && timer->AnimWindow) standing = timer->AnimWindow->Handle();
    if (!row.effect) {
      EXPECT_EQ(standing, nullptr);
      EXPECT_TRUE(fadeFrames.empty());
      PumpFor(60, [] { return false; });
      EXPECT_EQ(ScreenPixel(probe), kBackdrop) << "the window behind shows at once";
      return;
    }
    ASSERT_NE(standing, nullptr) << "a picture of the form stands where it stood";
    RECT r{};
    GetWindowRect(standing, &r);
    EXPECT_EQ(r.left, bounds.left);
    EXPECT_EQ(r.top, bounds.top);
    EXPECT_TRUE(IsWindowVisible(standing));
    PumpFor(2000, [] { return !HideTimer() || !HideTimer()->AnimWindow; });
    std::vector<TFadeFrame> frames;
    for (const TFadeFrame& f : fadeFrames)
      if (f.wnd == standing) frames.push_back(f);
    ASSERT_GE(frames.size(), 30u);
    EXPECT_EQ(frames.front().alpha, 255);
    EXPECT_EQ(frames.back().alpha, 0);
    for (const TFadeFrame& f : frames) EXPECT_EQ(f.probed, shown) << "what the form showed";
    EXPECT_FALSE(IsWindow(standing));
    PumpFor(60, [] { return false; });
    EXPECT_EQ(ScreenPixel(probe), kBackdrop) << "the picture gone, the window behind shows";
  });
}

// What a close that leaves the form open took away: a control hidden afterwards leaves the form's own
// background where it stood, not a picture of it.
TEST_F(ClosingForms, AFormStillOpenAfterACloseShowsItsControlsAsTheyAre) {
  struct TRow {
    const char* name;
    bool canClose;
    TCloseAction action;
  };
  const TRow rows[] = {
      {"the close refused", false, caHide},
      {"kept open by its OnClose", true, caNone},
  };
  testsupport::ForEachRow(rows, [&](const TRow& row) {
    TskFormHide* hide = manager_->AnimEffects()->FormHide();
    hide->Active = true;
    hide->Time = 100;
    MakeForm({});
    auto* panel = Create<TPanel>(form_.get());
    panel->SetParent(form_.get());
    panel->SetBounds(40, 40, 120, 80);
    panel->SetParentBackground(false);
    panel->SetColor(clRed);
    const TPoint probe =
        ScreenPoint(Point(provider_->ClientOffsetX() + 100, provider_->ClientOffsetY() + 80));
    panel->SetVisible(false);
    Repaint();
    const COLORREF background = ScreenPixel(probe);
    panel->SetVisible(true);
    Repaint();
    ASSERT_NE(ScreenPixel(probe), background) << "the panel shows";

    TCloseAnswers answers{row.canClose, row.action};
    form_->OnCloseQuery = TCloseQueryEvent(&answers, &TCloseAnswers::Query);
    form_->OnClose = TCloseEvent(&answers, &TCloseAnswers::Close);
    SendMessageW(form_->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindowVisible(form_->Handle()));
    panel->SetVisible(false);
    Repaint();
    EXPECT_EQ(ScreenPixel(probe), background);
  });
}

}  // namespace
}  // namespace tk
