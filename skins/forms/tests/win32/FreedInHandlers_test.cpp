// A skinned form freed inside a message the provider passes on, and the provider with it: by its OnClose
// on each close a user makes, and by a handler under the provider on each message after which the
// provider has work of its own. The provider must read nothing of itself after; the program's runs have
// the page heap on, where such a read ends the run with its stack.
#include <gtest/gtest.h>

#include <utility>

#include "skins/forms/tests/win32/SkinnedForms.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/tests/win32/FreeingFixtures.h"

namespace tk {
namespace {

using controlstest::TFreeWatch;
using controlstest::TUserClose;

bool PumpUntilFreed(const TFreeWatch& watch) {
  const DWORD start = GetTickCount();
  while (!watch.Freed && GetTickCount() - start < 3000) {
    Application->ProcessMessages();
    Sleep(5);
  }
  return watch.Freed;
}

struct TFreeInOnClose {
  TForm* form = nullptr;
  void Close(TObject*, TCloseAction&) { Free(form); }
};

// Under the provider: the form's own procedure, then the form freed when `freeOn` has passed.
struct TFreeingProcedure {
  TWndMethod formProc;
  TForm* form = nullptr;
  UINT freeOn = 0;
  void Proc(TMessage& message) {
    formProc(message);
    if (message.Msg == freeOn && form) Free(std::exchange(form, nullptr));
  }
};

class FreedInHandlers : public formtests::SkinnedForms {
 protected:
  // The form and its provider are freed by the row: the fixture no longer holds them.
  TForm* HandOverForm() {
    provider_ = nullptr;
    return form_.release();
  }
};

struct TCloseRow {
  const char* name;
  TUserClose close;
};
const TCloseRow closeRows[] = {
    {"close button", TUserClose::CloseButton},         {"Alt+F4", TUserClose::AltF4},
    {"WM_CLOSE sent", TUserClose::CloseSent},          {"WM_CLOSE posted", TUserClose::ClosePosted},
    {"SC_CLOSE sent", TUserClose::SystemCommandClose},
};

class ASkinnedFormFreedInItsOnClose : public FreedInHandlers,
                                      public testing::WithParamInterface<TCloseRow> {};

TEST_P(ASkinnedFormFreedInItsOnClose, ByACloseAUserMakesIsNotReadAfter) {
  if (!SkinApplied()) return;
  const TCloseRow& row = GetParam();
  MakeForm({});
  const TRect closeButton = provider_->CloseBtn.Rect;
  TForm* form = HandOverForm();
  TFreeWatch watch(form);
  TFreeInOnClose freeing{form};
  form->OnClose = TCloseEvent(&freeing, &TFreeInOnClose::Close);
  const HWND wnd = form->Handle();
  RECT r{};
  GetWindowRect(wnd, &r);
  const TPoint at = formtests::CentreOf(closeButton);
  const LPARAM screen = MAKELPARAM(r.left + at.X, r.top + at.Y);
  if (row.close == TUserClose::CloseButton) {
    SendMessageW(wnd, WM_NCLBUTTONDOWN, HTCLOSE, screen);
    if (IsWindow(wnd)) SendMessageW(wnd, WM_NCLBUTTONUP, HTCLOSE, screen);
  } else {
    controlstest::MakeKeyOrMessageClose(wnd, row.close);
  }
  EXPECT_TRUE(PumpUntilFreed(watch));
  EXPECT_FALSE(IsWindow(wnd));
}

INSTANTIATE_TEST_SUITE_P(FreedInHandlers, ASkinnedFormFreedInItsOnClose, testing::ValuesIn(closeRows),
                         testsupport::RowName<TCloseRow>);

struct TMessageRow {
  const char* name;
  UINT msg;
};
const TMessageRow messageRows[] = {
    {"WM_CLOSE", WM_CLOSE},
    {"WM_SYSCOMMAND", WM_SYSCOMMAND},
    {"WM_ACTIVATE", WM_ACTIVATE},
    {"WM_PARENTNOTIFY", WM_PARENTNOTIFY},
    {"CM_VISIBLECHANGED", CM_VISIBLECHANGED},
    {"CM_CONTROLLISTCHANGE", CM_CONTROLLISTCHANGE},
    {"WM_SETICON", WM_SETICON},
};

class ASkinnedFormFreedUnderTheProvider : public FreedInHandlers,
                                          public testing::WithParamInterface<TMessageRow> {};

TEST_P(ASkinnedFormFreedUnderTheProvider, ByAMessageItWorksOnAfterIsNotReadAfter) {
  if (!SkinApplied()) return;
  const TMessageRow& row = GetParam();
  MakeForm({});
  // Made before the handler goes under the provider: its making passes the same messages.
  auto* panel = Create<TPanel>(form_.get());
  panel->SetParent(form_.get());
  panel->HandleNeeded();
  TFreeingProcedure freeing{provider_->SavedFormProc, nullptr, row.msg};
  provider_->SavedFormProc = TWndMethod(&freeing, &TFreeingProcedure::Proc);
  TForm* form = HandOverForm();
  freeing.form = form;
  TFreeWatch watch(form);
  const HWND wnd = form->Handle();
  const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
  switch (row.msg) {
    case WM_CLOSE:
      SendMessageW(wnd, WM_CLOSE, 0, 0);
      break;
    case WM_SYSCOMMAND:
      SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case WM_ACTIVATE:
      SendMessageW(wnd, WM_ACTIVATE, WA_ACTIVE, 0);
      break;
    case WM_PARENTNOTIFY:
      SendMessageW(wnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 0), LPARAM(panel->Handle()));
      break;
    case CM_VISIBLECHANGED:
      form->Perform(CM_VISIBLECHANGED, 1, 0);
      break;
    case CM_CONTROLLISTCHANGE:
      form->Perform(CM_CONTROLLISTCHANGE, WPARAM(panel), 1);
      break;
    case WM_SETICON:
      SendMessageW(wnd, WM_SETICON, ICON_SMALL, LPARAM(icon));
      break;
  }
  EXPECT_TRUE(PumpUntilFreed(watch)) << "the handler under the provider freed the form";
}

INSTANTIATE_TEST_SUITE_P(FreedInHandlers, ASkinnedFormFreedUnderTheProvider, testing::ValuesIn(messageRows),
                         testsupport::RowName<TMessageRow>);

}  // namespace
}  // namespace tk
