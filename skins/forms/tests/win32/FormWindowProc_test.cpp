// The skinned form's window procedure on real forms with the generated test skin: which messages the
// provider answers itself and which reach the form's own procedure unchanged, skinned and not, snapping to
// the work area, the maximized bounds with a tall title, redraw nesting and the border window's pending
// restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "skins/controls/tests/win32/RecordingWindows.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/ControlTreeWalks.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/BorderForm.h"
#include "skins/forms/win32/SkinProvider.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Form.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

using skintests::EchoOf;
using skintests::kEchoMessage;
using skintests::TRecorded;
using skintests::TWindowProcRecorder;
using testsupport::ForEachRow;

// Every sub-command of the skin command message.
constexpr TSkinCommand kAllCommands[] = {
    CmdSetNewSkin,        CmdRemoveSkin,     CmdRefresh,         CmdGetProvider,     CmdBeforePaint,
    CmdParentUpdated,     CmdIsHandled,      CmdSetUpdating,     CmdSetUrgent,       CmdIsUpdating,
    CmdIsPartlyVisible,   CmdSectionChanged, CmdMenuRepaint,     CmdSetSection,      CmdUpdateColors,
    CmdBackgroundChanged, CmdRepaintFrame,   CmdHasNonUniformBg, CmdInvalidate,      CmdGetBgColor,
    CmdSetPartlyVisible,  CmdBorderToCache,  CmdAttachHandlers,  CmdGetSkinIndex,    CmdGetCaptionHeight,
    CmdMouseEnter,        CmdMouseLeave,     CmdBeginUpdate,     CmdEndUpdate,       CmdResetCache,
    CmdGetBackground,     CmdGetEditState,   CmdPlainState,      CmdGetCommonData,   CmdSetPrintTarget,
    CmdScrollBefore,      CmdScrollAfter,    CmdGetApplication,  CmdGetClientOffset, CmdTitleBarChanged,
};

// What the provider answers itself whatever the skin: the form's own procedure has no answer to them.
bool AnsweredInEveryState(TSkinCommand command) {
  switch (command) {
    case CmdRemoveSkin:
    case CmdIsHandled:
    case CmdGetBackground:
    case CmdPlainState:
    case CmdGetApplication:
    case CmdGetClientOffset:
      return true;
    default:
      return false;
  }
}

RECT WorkArea() {
  RECT r{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

TOwned<TForm> MakeForm() {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(200, 150, 400, 300);
  form->SetCaption(u"Skinned");
  return form;
}

class FormWindowProc : public skintests::SkinnedTest, public formtests::CompositionOnAndOff {
 protected:
  void SetUp() override {
    // The form gets the test's provider, not one of the dialog hook's.
    SkinManagerServices().DialogHookEvent = nullptr;
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    form_ = MakeForm();
    form_->HandleNeeded();
    // Under the provider: what the provider passes on reaches the recorder, and the form after it.
    recorder_ = std::make_unique<TWindowProcRecorder>(form_.get());
    provider_ = Create<TsSkinProvider>(form_.get());
    form_->Show();
    ASSERT_TRUE(provider_->SkinData()->IsSkinned());
  }
  HWND Wnd() const { return form_->Handle(); }
  LRESULT Command(TSkinCommand command, LPARAM lParam) {
    return SendMessageW(Wnd(), SkinCommandMessage, SkinCommandParam(command), lParam);
  }
  size_t ChangesWithoutChanging() const {
    return recorder_->Seen(WM_WINDOWPOSCHANGED).size() - recorder_->Seen(WM_WINDOWPOSCHANGING).size();
  }
  // The sub-commands of the command message that reached the form's own procedure.
  std::vector<Word> CommandsReaching() const {
    std::vector<Word> seen;
    for (const TRecorded& r : recorder_->Seen(SkinCommandMessage)) seen.push_back(HIWORD(r.WParam));
    return seen;
  }

  std::unique_ptr<TWindowProcRecorder>
      recorder_;                        // outlives the form (gone in TearDown), which may lead to it
  TsSkinProvider* provider_ = nullptr;  // owned by the form
};

TEST_P(FormWindowProc, NoSkinCommandReachesTheFormWhileSkinned) {
  recorder_->Clear();
  for (TSkinCommand command : kAllCommands) {
    SCOPED_TRACE(command);
    // Another manager's removal (lParam 0) leaves the skin on.
    Command(command, 0);
    ASSERT_TRUE(provider_->SkinData()->IsSkinned());
  }
  Command(CmdSetNewSkin, LPARAM(manager_.get()));
  Command(CmdRefresh, LPARAM(manager_.get()));
  EXPECT_EQ(CommandsReaching(), std::vector<Word>{});
  EXPECT_EQ(Command(CmdGetProvider, 0), LRESULT(provider_));
  EXPECT_EQ(Command(CmdIsHandled, 0), 1);
}

TEST_P(FormWindowProc, WhileUnskinnedSkinCommandsReachTheFormButANewSkinAndTheProviderQuestion) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_NE(GetWindowRgn(Wnd(), region), ERROR) << "the skin's corners cut the frame";
  manager_->SetActive(false);
  ASSERT_FALSE(provider_->SkinData()->IsSkinned());
  // The native look is back: no region cuts the frame any more.
  EXPECT_EQ(GetWindowRgn(Wnd(), region), ERROR);
  DeleteObject(region);
  recorder_->Clear();
  std::vector<Word> expected;
  for (TSkinCommand command : kAllCommands) {
    Command(command, 0);
    if (command != CmdGetProvider && !AnsweredInEveryState(command)) expected.push_back(command);
  }
  // Only our own manager's new skin is the provider's; another's reaches the form (above, lParam 0).
  Command(CmdSetNewSkin, LPARAM(manager_.get()));
  EXPECT_EQ(CommandsReaching(), expected);
  EXPECT_EQ(Command(CmdGetProvider, 0), LRESULT(provider_));
  EXPECT_EQ(Command(CmdIsHandled, 0), 1);
  // Everything else goes on with its full-width parameters and answer.
  const WPARAM wide = WPARAM(0x1234567890ABCDEFull);
  const LPARAM wideL = LPARAM(0x0FEDCBA987654321ll);
  EXPECT_EQ(SendMessageW(Wnd(), kEchoMessage, wide, wideL), EchoOf(wide, wideL));
  const std::vector<TRecorded> echoed = recorder_->Seen(kEchoMessage);
  ASSERT_EQ(echoed.size(), 1u);
  EXPECT_EQ(echoed[0].WParam, wide);
  EXPECT_EQ(echoed[0].LParam, wideL);
}

// A skin reaches a provider that lost it, or one made while the skin was off, and finds the form as active as
// it is: another window may have taken the activation while the form was not skinned.
TEST_P(FormWindowProc, ASkinTakenDrawsTheFormAsActiveAsItIs) {
  struct Row {
    const char* name;
    bool newProvider;
    bool otherActive;
  };
  const Row rows[] = {
      {"the skin again, another window took the activation", false, true},
      {"the skin again, the form kept the activation", false, false},
      {"a first skin, another window took the activation", true, true},
      {"a first skin, the form kept the activation", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    manager_->SetActive(false);
    TOwned<TForm> made;
    TsSkinProvider* provider = provider_;
    if (row.newProvider) {
      made = MakeForm();
      provider = Create<TsSkinProvider>(made.get());
      made->Show();
    }
    HWND wnd = provider->OwnerForm->Handle();
    SetForegroundWindow(wnd);
    TOwned<TForm> other = MakeForm();
    if (row.otherActive) {
      other->Show();
      SetForegroundWindow(other->Handle());
    }
    ASSERT_EQ(GetActiveWindow() == wnd, !row.otherActive);
    manager_->SetActive(true);
    ASSERT_TRUE(provider->SkinData()->IsSkinned()) << "the provider took the skin";
    EXPECT_EQ(provider->FormIsActive, !row.otherActive);
  }
}

// Without the skin every window of the form paints its own look again: the form and its child windows,
// toolkit or foreign, all wait for a repaint.
TEST_P(FormWindowProc, RemovingTheSkinRepaintsTheFormAndEveryWindowOnIt) {
  auto* button = new TButton(form_.get());
  button->SetParent(form_.get());
  button->SetBounds(10, 10, 80, 24);
  HWND foreign = CreateWindowExW(0, L"BUTTON", L"Foreign", WS_CHILD | WS_VISIBLE, 10, 40, 80, 24, Wnd(),
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (HWND wnd : {Wnd(), button->Handle(), foreign}) ASSERT_FALSE(GetUpdateRect(wnd, nullptr, FALSE));
  manager_->SetActive(false);
  EXPECT_TRUE(GetUpdateRect(Wnd(), nullptr, FALSE)) << "the form";
  EXPECT_TRUE(GetUpdateRect(button->Handle(), nullptr, FALSE)) << "a toolkit control";
  EXPECT_TRUE(GetUpdateRect(foreign, nullptr, FALSE)) << "a foreign window";
}

struct TMessageRow {
  const char* name;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool reachesForm;
  LRESULT answer;
};

TEST_P(FormWindowProc, MessagesTheProviderAnswersAndThoseThatReachTheFormUnchanged) {
  const WPARAM wide = WPARAM(0x1234567890ABCDEFull);
  const LPARAM wideL = LPARAM(0x0FEDCBA987654321ll);
  const TMessageRow rows[] = {
      {"WM_ENTERIDLE is answered 0 by the provider", WM_ENTERIDLE, MSGF_MENU, 0, false, 0},
      {"WM_PRINTCLIENT is swallowed", WM_PRINTCLIENT, 0, PRF_CLIENT, false, 0},
      {"another library's message 0xB04C is answered 0", 0xB04C, 1, 2, false, 0},
      {"another library's message 0xBC4D is answered 0", 0xBC4D, 1, 2, false, 0},
      {"WM_QUERYENDSESSION reaches the form", WM_QUERYENDSESSION, 0, 0, true, TRUE},
      {"a message of the program's own keeps its full-width parameters and answer", kEchoMessage, wide, wideL,
       true, EchoOf(wide, wideL)},
  };
  ForEachRow(rows, [&](const TMessageRow& row) {
    recorder_->Clear();
    EXPECT_EQ(SendMessageW(Wnd(), row.msg, row.wParam, row.lParam), row.answer);
    const std::vector<TRecorded> seen = recorder_->Seen(row.msg);
    ASSERT_EQ(seen.size(), row.reachesForm ? 1u : 0u);
    if (row.reachesForm) {
      EXPECT_EQ(seen[0].WParam, row.wParam);
      EXPECT_EQ(seen[0].LParam, row.lParam);
    }
  });
}

TEST_P(FormWindowProc, TheClientAreaIsTheOneWindowsComputesForTheStyle) {
  TOwned<TForm> twin = MakeForm();
  twin->Show();
  recorder_->Clear();
  SetWindowPos(Wnd(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_FALSE(recorder_->Seen(WM_NCCALCSIZE).empty());
  RECT skinned{}, plain{};
  GetClientRect(Wnd(), &skinned);
  GetClientRect(twin->Handle(), &plain);
  EXPECT_EQ(skinned.right, plain.right);
  EXPECT_EQ(skinned.bottom, plain.bottom);
}

TEST_P(FormWindowProc, CaptionTextsAreWide) {
  const std::u16string caption = u"\u041F\u0435\u0440\u0435\u0432\u043E\u0434 \u7FFB\u8A33";
  recorder_->Clear();
  SetWindowTextW(Wnd(), reinterpret_cast<LPCWSTR>(caption.c_str()));
  const std::vector<TRecorded> seen = recorder_->Seen(WM_SETTEXT);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(seen[0].LParam)), caption);
  wchar_t text[64] = {};
  GetWindowTextW(Wnd(), text, 64);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), caption);
  EXPECT_EQ(form_->Caption(), WideString(caption));
}

// What the form prints with `flags` into a bitmap of its window's size, first filled with `fill`.
std::vector<Cardinal> Printed(HWND wnd, LPARAM flags, TColor fill) {
  const TSize size = WindowSizeOf(wnd);
  const int w = size.cx, h = size.cy;
  TOwned<TBitmap> bmp = CreateBmp32(w, h);
  FillRectSolid(bmp->Canvas()->Handle(), TRect{0, 0, w, h}, fill);
  SendMessageW(wnd, WM_PRINT, WPARAM(bmp->Canvas()->Handle()), flags);
  GdiFlush();
  std::vector<Cardinal> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(ReadPixel32(bmp.get(), x, y) & 0xFFFFFF);
  return pixels;
}

TEST_P(FormWindowProc, PrintingWithTheBackgroundStillPrintsTheFrameAndTheClientArea) {
  RedrawWindow(Wnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  const LPARAM whole = PRF_NONCLIENT | PRF_CLIENT;
  const std::vector<Cardinal> plain = Printed(Wnd(), whole, clBlack);
  EXPECT_NE(std::count(plain.begin(), plain.end(), 0u), std::ptrdiff_t(plain.size())) << "nothing printed";
  EXPECT_EQ(Printed(Wnd(), whole | PRF_ERASEBKGND, clBlack), plain);
}

struct TSnapRow {
  const char* name;
  bool rightEdge;
  int distance;
  bool snaps;
};

TEST_P(FormWindowProc, ScreenSnapTakesTheWorkAreasEdgeWithinTheBuffer) {
  provider_->SetScreenSnap(true);
  ASSERT_EQ(provider_->SnapBuffer(), 10);
  const RECT area = WorkArea();
  const TSnapRow rows[] = {
      {"9 pixels from the right edge lands on it", true, 9, true},
      {"10 pixels from the right edge stays", true, 10, false},
      {"9 pixels from the left edge lands on it", false, 9, true},
      {"10 pixels from the left edge stays", false, 10, false},
  };
  ForEachRow(rows, [&](const TSnapRow& row) {
    const int width = form_->Width();
    const int edge = row.rightEdge ? area.right - width : area.left;
    const int x = row.rightEdge ? edge - row.distance : edge + row.distance;
    const int y = (area.top + area.bottom) / 2 - form_->Height() / 2;
    SetWindowPos(Wnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const TRect placed = WindowRectOf(Wnd());
    EXPECT_EQ(placed.Left, row.snaps ? edge : x);
    EXPECT_EQ(placed.Top, y);
  });
}

struct TMaxRow {
  const char* name;
  bool borderWindow;
};

TEST_P(FormWindowProc, AMaximizedFormKeepsTheSkinsTallTitleOnTheScreen) {
  // A skin whose title is 12 pixels taller than the system's caption leaves room for.
  manager_->CommonSkinData().MaxHeight = std::int16_t(GetSystemMetrics(SM_CYCAPTION) + 4 + 12);
  const int overflow = 12;
  const int frame = GetSystemMetrics(SM_CXFRAME);
  const RECT area = WorkArea();
  const TMaxRow rows[] = {
      {"without a border window the frame hangs over the work area", false},
      {"with a border window the title's overflow stays below the work area's top", true},
  };
  // Stands for the border window, which the provider only tests for.
  alignas(8) char borderWindow = 0;
  ScopeGuard noBorder([&] { (void)provider_->ExtBorderForm.release(); });
  form_->SetWindowState(wsMaximized);
  ForEachRow(rows, [&](const TMaxRow& row) {
    (void)provider_->ExtBorderForm.release();
    if (row.borderWindow) provider_->ExtBorderForm.reset(reinterpret_cast<TskBorderForm*>(&borderWindow));
    const int b = row.borderWindow ? overflow : 0;
    MINMAXINFO info{};
    SendMessageW(Wnd(), WM_GETMINMAXINFO, 0, LPARAM(&info));
    EXPECT_EQ(info.ptMaxPosition.x, -frame);
    EXPECT_EQ(info.ptMaxPosition.y, b - frame);
    EXPECT_EQ(info.ptMaxSize.x, area.right - area.left + 2 * frame);
    EXPECT_EQ(info.ptMaxSize.y, area.bottom - area.top + 2 * frame - b);
  });
}

struct TRedrawRow {
  const char* name;
  std::vector<bool> redraw;
  int lock;
};

TEST_P(FormWindowProc, SetRedrawNests) {
  const TRedrawRow rows[] = {
      {"False twice and True once leave one lock", {false, false, true}, 1},
      {"True without a lock stays without", {true}, 0},
      {"True twice after one False stays without", {false, true, true}, 0},
  };
  ForEachRow(rows, [&](const TRedrawRow& row) {
    provider_->UpdateLock = 0;
    recorder_->Clear();
    for (bool on : row.redraw) SendMessageW(Wnd(), WM_SETREDRAW, on, 0);
    EXPECT_EQ(provider_->UpdateLock, row.lock);
    EXPECT_EQ(recorder_->Seen(WM_SETREDRAW).size(), row.redraw.size());
  });
  SendMessageW(Wnd(), WM_SETREDRAW, TRUE, 0);
  provider_->UpdateLock = 0;
}

struct TRestoreRow {
  const char* name;
  std::uint32_t bit;
};

TEST_P(FormWindowProc, ABorderWindowsRestoreBitTakesTheNextPositionChangeFromTheForm) {
  const TRestoreRow rows[] = {
      {"the top to restore comes back when the form moves sideways", TsSkinProvider::RestoreTopPending},
      {"the bounds to restore answer the change alone", TsSkinProvider::RestoreBoundsPending},
  };
  ForEachRow(rows, [&](const TRestoreRow& row) {
    SetWindowPos(Wnd(), nullptr, 200, 150, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    const TRect before = WindowRectOf(Wnd());
    const int savedTop = before.Top + 20;
    provider_->SavedNormalBounds = Rect(before.Left, savedTop, 400, 200);
    provider_->FormStateFlags |= row.bit;
    recorder_->Clear();
    SetWindowPos(Wnd(), nullptr, before.Left + 5, before.Top, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    // Every change ends in WM_WINDOWPOSCHANGED (the repaint after it may make changes of its own); the
    // moved form's WM_WINDOWPOSCHANGING alone did not reach it.
    EXPECT_EQ(ChangesWithoutChanging(), 1u);
    EXPECT_FALSE(
        provider_->HasFormState(TsSkinProvider::RestoreTopPending | TsSkinProvider::RestoreBoundsPending));
    const TRect after = WindowRectOf(Wnd());
    EXPECT_EQ(after.Left, before.Left + 5);
    if (row.bit == TsSkinProvider::RestoreTopPending) {
      // The top goes back, the bottom stays.
      EXPECT_EQ(after.Top, savedTop);
      EXPECT_EQ(after.Bottom, before.Bottom);
    } else {
      EXPECT_EQ(after.Top, before.Top);
    }
    recorder_->Clear();
    SetWindowPos(Wnd(), nullptr, before.Left, before.Top, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ChangesWithoutChanging(), 0u);
  });
}

INSTANTIATE_TEST_SUITE_P(Composition, FormWindowProc, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
