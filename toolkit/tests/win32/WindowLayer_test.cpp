// The window layer under real windows: wide windows bound to their controls from the first message,
// the lookup by handle, utility windows, the WindowProc chain, and exceptions kept inside window
// procedures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CodePages.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// A control that records what it saw of its window while it was being made.
class TProbeControl : public TCustomControl {
  TK_CLASS(TProbeControl)
  TK_MESSAGE_MAP

  explicit TProbeControl(TComponent* owner) : TCustomControl(owner) {}

  // Stays null unless FHandle was already set when WM_NCCREATE arrived.
  HWND HandleAtNCCreate = nullptr;
  bool FoundAtNCCreate = false;
  bool FoundAtCreate = false;
  int Paints = 0;
  TColor PaintColor = clRed;
  bool ThrowOnClick = false;

 protected:
  void WndProc(TMessage& message) override {
    // WM_NCCREATE arrives while the system's create call is still running, so a handle seen here
    // cannot come from that call's return value. It is recorded before the base class handles the
    // message, which shows that the binding was made earlier.
    if (message.Msg == WM_NCCREATE) {
      HandleAtNCCreate = FHandle;
      FoundAtNCCreate = FindControl(FHandle) == this;
    }
    TCustomControl::WndProc(message);
  }
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(PaintColor);
    Canvas()->FillRect(ClientRect());
  }
  void Click() override {
    // Throwing before the inherited Click means OnClick is not called, which the exception test
    // checks with its counter.
    if (ThrowOnClick) throw EConvertError("Bad value");
    TCustomControl::Click();
  }
  void WMCreate(TMessage& message) {
    FoundAtCreate = FindControl(FHandle) == this;
    // Hands WM_CREATE on to the ancestors' handling; this handler only looks.
    Inherited(&ClassInfo, message);
  }
};

TK_IMPLEMENT_CLASS(TProbeControl, TCustomControl)
TK_MESSAGES(TProbeControl, TK_MESSAGE(WM_CREATE, WMCreate))

TOwned<TForm> MakeForm() {
  // The form has no window yet when it is returned. Tests that set properties first and then call
  // Handle, HandleNeeded or Show depend on this.
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  form->SetBounds(100, 100, 300, 200);
  form->SetBorderStyle(bsNone);
  return form;
}

TEST(WindowLayer, ControlKnowsItsWindowFromTheFirstMessage) {
  auto form = MakeForm();
  // The form owns the probe and frees it, so the tests never delete it and must not use it after
  // the form is gone.
  auto* probe = new TProbeControl(form.get());
  probe->SetParent(form.get());
  probe->SetBounds(10, 10, 50, 40);
  // Asking for the handle is what creates the window; the fields checked below were filled during
  // this call.
  HWND wnd = probe->Handle();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(probe->HandleAtNCCreate, wnd);
  EXPECT_TRUE(probe->FoundAtNCCreate);
  EXPECT_TRUE(probe->FoundAtCreate);
  EXPECT_EQ(FindControl(wnd), probe);
  // The control under creation is noted only while its window is being made.
  EXPECT_EQ(CreationControl(), nullptr);
  EXPECT_TRUE(IsWindowUnicode(wnd));
  wchar_t cls[64];
  GetClassNameW(wnd, cls, 64);
  EXPECT_STREQ(cls, L"TProbeControl");
  // The parent's window came first, on demand.
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(GetParent(wnd), form->Handle());
}

TEST(WindowLayer, LookupForgetsDestroyedWindowsAndForeignOnes) {
  auto form = MakeForm();
  HWND wnd = form->Handle();
  EXPECT_EQ(FindControl(wnd), form.get());
  EXPECT_EQ(FindControl(GetDesktopWindow()), nullptr);
  EXPECT_EQ(FindControl(nullptr), nullptr);
  // Destroys the window as well. The value in wnd is now stale, and looking it up must give null
  // and not a pointer to the freed form.
  form.reset();
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(FindControl(wnd), nullptr);
}

TEST(WindowLayer, TextIsWideAndEightBitThroughTheAnsiCodePage) {
  auto form = MakeForm();
  const WideString text = u"Zelmo \u00e9 \u0416";
  // The caption is set before there is a window, so the checks below also show that it survives
  // the window's creation.
  form->SetCaption(text);
  form->HandleNeeded();
  EXPECT_EQ(form->Caption(), text);
  wchar_t buffer[64];
  GetWindowTextW(form->Handle(), buffer, 64);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), text);
  // The 8-bit text keeps what the ANSI code page has.
  const testsupport::PerCodePage<std::string> lossy = {"Zelmo \xE9 ?", "Zelmo ? \xC6", "Zelmo ? \x84\x47"};
  // The length counts bytes, not characters: the first two variants have 9, with one letter
  // replaced by a question mark, while the third has 10 because its last letter takes two bytes.
  const std::string& expected = lossy.Current();
  char ansi[64];
  EXPECT_EQ(form->GetTextBuf(ansi, 64), static_cast<int>(expected.size()));
  EXPECT_EQ(std::string(ansi), expected);
  EXPECT_EQ(form->GetTextLen(), static_cast<int>(expected.size()));
  form->SetTextBuf(testsupport::AnsiWord().ansi.c_str());
  EXPECT_EQ(form->Caption(), testsupport::AnsiWord().wide);
}

TEST(WindowLayer, TextChangedOnlyWhenTheTextChanges) {
  auto form = MakeForm();
  int changes = 0;
  auto* probe = new TProbeControl(form.get());
  probe->SetParent(form.get());
  TWndMethod old = probe->WindowProc;
  struct Counter {
    TWndMethod old;
    int* changes;
    void Proc(TMessage& m) {
      // Counts the notification and still passes it on, so the control behaves as it would without
      // the counter.
      if (m.Msg == CM_TEXTCHANGED) ++*changes;
      old(m);
    }
  } counter{old, &changes};
  probe->WindowProc = TWndMethod(&counter, &Counter::Proc);
  // Only the first "one" and the final "two" count. The repeats add nothing, with or without a
  // window, and neither does creating the window in between, which gives 2.
  probe->SetText(u"one");
  probe->SetText(u"one");
  probe->HandleNeeded();
  probe->SetText(u"one");
  probe->SetText(u"two");
  EXPECT_EQ(changes, 2);
  // The counter is destroyed before the form, so the old procedure must be back before the form's
  // destruction sends messages through the probe.
  probe->WindowProc = old;
}

// The font a window draws with is its control's: after every change (of its own font, of the parent's
// font it follows, of its window) the window holds a live handle of the current height.
TEST(WindowLayer, WindowsHoldTheirFontsCurrentHandle) {
  TOwned<TForm> form = MakeForm();
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  auto windowFontHeight = [&] {
    auto font = reinterpret_cast<HFONT>(SendMessageW(edit->Handle(), WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    // For a font handle that is no longer valid GetObjectA fails and the result is 0, which
    // matches none of the negative heights expected below.
    return GetObjectA(font, sizeof(lf), &lf) == sizeof(lf) ? lf.lfHeight : 0;
  };
  // The edit has no font of its own yet and follows the form's; the first call of the lambda
  // creates its window.
  form->Font()->SetHeight(-17);
  EXPECT_EQ(windowFontHeight(), -17);
  edit->Font()->SetHeight(-23);
  EXPECT_EQ(windowFontHeight(), -23);
  // Equal heights could come from two different fonts, so the handle itself is compared too.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit->Handle(), WM_GETFONT, 0, 0)), edit->Font()->Handle());
  edit->SetBorderStyle(bsNone);  // a new window
  EXPECT_EQ(windowFontHeight(), -23);
}

TEST(WindowLayer, PerformGoesThroughTheReplacedWindowProc) {
  auto form = MakeForm();
  auto* probe = new TProbeControl(form.get());
  probe->SetParent(form.get());
  std::vector<UINT> seen;
  struct Spy {
    TWndMethod old;
    std::vector<UINT>* seen;
    void Proc(TMessage& m) {
      seen->push_back(m.Msg);
      if (m.Msg == WM_USER + 7) {
        m.Result = 42;
        // Returns without calling the old procedure, so the 42 can only come from the spy.
        return;
      }
      old(m);
    }
  } spy{probe->WindowProc, &seen};
  probe->WindowProc = TWndMethod(&spy, &Spy::Proc);
  // The probe has no window at this point; Perform reaches the procedure without one.
  EXPECT_EQ(probe->Perform(WM_USER + 7, 0, 0), 42);
  // Messages of the window itself pass the same chain.
  EXPECT_EQ(SendMessageW(probe->Handle(), WM_USER + 7, 0, 0), 42);
  // One hit comes from Perform and one from SendMessageW.
  EXPECT_GE(std::count(seen.begin(), seen.end(), WM_USER + 7), 2);
  probe->WindowProc = spy.old;
}

TEST(WindowLayer, UtilityWindowIsHiddenTopLevelAndGetsItsMessages) {
  struct Receiver {
    int hits = 0;
    HWND wnd = nullptr;
    void Proc(TMessage& m) {
      if (m.Msg == WM_USER + 1) {
        ++hits;
        m.Result = 7;
        return;
      }
      // Everything else gets the system's default handling, whose result must be handed back
      // through the message.
      m.Result = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam);
    }
  } receiver;
  HWND wnd = AllocateHWnd(TWndMethod(&receiver, &Receiver::Proc));
  receiver.wnd = wnd;
  ASSERT_NE(wnd, nullptr);
  wchar_t cls[64];
  GetClassNameW(wnd, cls, 64);
  EXPECT_STREQ(cls, L"TPUtilWindow");
  EXPECT_EQ(GetParent(wnd), nullptr);
  EXPECT_FALSE(IsWindowVisible(wnd));
  EXPECT_EQ(SendMessageW(wnd, WM_USER + 1, 0, 0), 7);
  // The window calls into the receiver, so it has to be gone before the receiver leaves scope.
  DeallocateHWnd(wnd);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(receiver.hits, 1);
}

// The system would make a small icon of its own for each class; the classes that carry one icon share
// one, at the small-icon size.
TEST(WindowLayer, ClassesWithOneIconShareOneSmallIcon) {
  const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  ASSERT_NE(icon, nullptr);
  HICON small[2] = {};
  const wchar_t* const names[] = {L"TSmallIconProbeA", L"TSmallIconProbeB"};
  for (int i = 0; i < 2; ++i) {
    // WNDCLASSW has no field for a small icon, so the one read back through WNDCLASSEXW was not
    // supplied by this test.
    WNDCLASSW cls{};
    cls.lpfnWndProc = &DefWindowProcW;
    cls.hInstance = MainInstance();
    cls.hIcon = icon;
    cls.lpszClassName = names[i];
    RegisterWindowClass(cls);
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof(registered);
    ASSERT_TRUE(GetClassInfoExW(MainInstance(), names[i], &registered));
    EXPECT_EQ(registered.hIcon, icon);
    small[i] = registered.hIconSm;
  }
  // Two null handles would also be equal, so this has to be ruled out before the comparison.
  ASSERT_NE(small[0], nullptr);
  EXPECT_EQ(small[0], small[1]);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(small[0], &info));
  BITMAP bitmap{};
  // A monochrome icon has no colour bitmap. Its mask is then twice as high but just as wide, so
  // the width holds for either.
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXSMICON));
  // GetIconInfo creates new bitmaps that the caller must delete.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

TEST(WindowLayer, ExceptionInAHandlerGoesToTheApplicationAndTheWindowStaysUsable) {
  auto form = MakeForm();
  auto* probe = new TProbeControl(form.get());
  probe->SetParent(form.get());
  probe->SetBounds(0, 0, 100, 100);
  probe->ThrowOnClick = true;
  int clicks = 0;
  struct Clicks {
    int* n;
    void Click(TObject*) { ++*n; }
  } handler{&clicks};
  probe->OnClick = TNotifyEvent(&handler, &Clicks::Click);
  form->Show();
  {
    // The watcher must exist before the click that brings up the message box.
    controlstest::TMessageBoxWatcher watcher;
    controlstest::Click(probe->Handle(), 20, 20);
    ASSERT_TRUE(controlstest::PumpUntil([&] { return !watcher.Texts.empty(); }));
    // The exception says "Bad value"; the full stop is added for the box. An OnException handler
    // gets the text without it.
    EXPECT_EQ(watcher.Texts[0], L"Bad value.");
    EXPECT_EQ(watcher.Captions[0],
              std::wstring(reinterpret_cast<const wchar_t*>(Application->WideTitle().c_str())));
  }
  EXPECT_EQ(clicks, 0);
  // The same window is used again, to show that the exception did not leave it unable to take
  // clicks.
  probe->ThrowOnClick = false;
  controlstest::Click(probe->Handle(), 20, 20);
  EXPECT_EQ(clicks, 1);
}

TEST(WindowLayer, OnExceptionReplacesTheMessageBoxAndAbortIsSilent) {
  auto form = MakeForm();
  auto* probe = new TProbeControl(form.get());
  probe->SetParent(form.get());
  probe->SetBounds(0, 0, 100, 100);
  probe->ThrowOnClick = true;
  std::vector<AnsiString> messages;
  struct Sink {
    std::vector<AnsiString>* messages;
    void OnException(TObject*, Exception* e) { messages->push_back(e->Message); }
  } sink{&messages};
  Application->OnException = TExceptionEvent(&sink, &Sink::OnException);
  form->Show();
  controlstest::Click(probe->Handle(), 20, 20);
  // EAbort from a procedure reaches nobody.
  GuardedCall(nullptr, [] { Abort(); });
  // Application outlives this test, so the handler is removed before the first ASSERT, which could
  // return early and leave it pointing to a destroyed sink.
  Application->OnException = nullptr;
  // One message, from the click; the abort added none.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Bad value");
}

TEST(WindowLayer, PaintedPixelsShowOnTheScreen) {
  auto form = MakeForm();
  form->SetColor(clBlue);
  auto* probe = new TProbeControl(form.get());
  probe->SetParent(form.get());
  probe->SetBounds(20, 20, 60, 40);
  probe->PaintColor = clLime;
  form->Show();
  ASSERT_TRUE(controlstest::PumpUntil([&] { return probe->Paints > 0; }));
  form->Update();
  // The probe covers 20 to 80 across and 20 to 60 down in the form, so (5, 5) shows the form's
  // colour and (40, 40) the probe's.
  EXPECT_EQ(controlstest::ClientPixel(form->Handle(), 5, 5), clBlue);
  EXPECT_EQ(controlstest::ClientPixel(form->Handle(), 40, 40), clLime);
  EXPECT_EQ(controlstest::ClientPixel(probe->Handle(), 0, 0), clLime);
}

// What the forms hand to the layered-window call, recorded through its binding.
struct LayeredCall {
  HWND Wnd;
  COLORREF Key;
  BYTE Alpha;
  DWORD Flags;
};
// Kept outside the test because the binding takes a plain function, which cannot carry a pointer
// to a local list.
std::vector<LayeredCall> layeredCalls;

// Reports success without applying anything to the window.
BOOL WINAPI RecordLayered(HWND wnd, COLORREF key, BYTE alpha, DWORD flags) {
  layeredCalls.push_back({wnd, key, alpha, flags});
  return TRUE;
}

TEST(WindowLayer, LayeredAttributesGoThroughTheirBindingAlsoToANewWindow) {
  layeredCalls.clear();
  TSetLayeredWindowAttributes previous = SetLayeredWindowBinding(&RecordLayered);
  // Declared before the form, so it runs after the form is destroyed and also when an ASSERT
  // leaves the test early.
  ScopeGuard restore([&] { SetLayeredWindowBinding(previous); });
  auto form = MakeForm();
  form->SetAlphaBlendValue(128);
  form->SetAlphaBlend(true);
  EXPECT_TRUE(layeredCalls.empty());  // no window yet: nothing to hand over
  form->HandleNeeded();
  ASSERT_EQ(layeredCalls.size(), 1u);
  EXPECT_EQ(layeredCalls[0].Wnd, form->Handle());
  EXPECT_EQ(layeredCalls[0].Alpha, 128);
  EXPECT_EQ(layeredCalls[0].Flags, DWORD{LWA_ALPHA});
  EXPECT_TRUE(GetWindowLongW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);

  form->SetTransparentColorValue(clFuchsia);
  form->SetTransparentColor(true);
  // One call from creating the window and two from the setters above; only the last has to carry
  // both flags.
  ASSERT_EQ(layeredCalls.size(), 3u);
  EXPECT_EQ(layeredCalls.back().Key, RGB(255, 0, 255));
  EXPECT_EQ(layeredCalls.back().Flags, DWORD{LWA_ALPHA | LWA_COLORKEY});

  // A new window has lost the attributes; they are given to it again.
  layeredCalls.clear();
  form->RecreateWnd();
  form->HandleNeeded();  // a hidden form makes its new window when it is needed
  // The number of calls for a new window is left open, but back() needs at least one.
  ASSERT_FALSE(layeredCalls.empty());
  EXPECT_EQ(layeredCalls.back().Wnd, form->Handle());
  EXPECT_EQ(layeredCalls.back().Alpha, 128);
  EXPECT_EQ(layeredCalls.back().Flags, DWORD{LWA_ALPHA | LWA_COLORKEY});

  form->SetAlphaBlend(false);
  form->SetTransparentColor(false);
  // With both effects off, the window must lose the layered style too.
  EXPECT_FALSE(GetWindowLongW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

}  // namespace
}  // namespace tk
