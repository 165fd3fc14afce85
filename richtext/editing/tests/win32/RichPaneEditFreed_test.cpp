// The editor control freed by its own handler of a key, the key message sent or posted: the editor's key
// handling, and the pane's and scroller's below it, read nothing of it after the handler (the program runs
// under the page heap, where such a read ends the run with its stack).
#include <gtest/gtest.h>

#include <utility>

#include "richtext/editing/win32/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"
#include "tests/support/Table.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "toolkit/tests/win32/FreeingFixtures.h"

namespace tk {
namespace {

using controlstest::PumpUntil;
using controlstest::TFreeWatch;

struct TEditorFreeing {
  TRichPaneEdit* edit = nullptr;
  void Go() { Free(std::exchange(edit, nullptr)); }
  void Key(TObject*, Word&, TShiftState) { Go(); }
  void Char(TObject*, WideChar&) { Go(); }
};

struct TKeyRow {
  const char* name;
  UINT msg;
  WPARAM key;
  bool posted;
};
const TKeyRow keyRows[] = {
    {"a letter's key down, sent", WM_KEYDOWN, 'A', false},
    {"a letter's key down, posted", WM_KEYDOWN, 'A', true},
    {"Page Down, which scrolls, sent", WM_KEYDOWN, VK_NEXT, false},
    {"Page Down, which scrolls, posted", WM_KEYDOWN, VK_NEXT, true},
    {"Ctrl's key up, sent", WM_KEYUP, VK_CONTROL, false},
    {"Ctrl's key up, posted", WM_KEYUP, VK_CONTROL, true},
    {"a typed letter, sent", WM_CHAR, 'a', false},
    {"a typed letter, posted", WM_CHAR, 'a', true},
};

class AnEditorFreedByItsOwnKeyHandler : public controlstest::TFormTest,
                                        public testing::WithParamInterface<TKeyRow> {
 protected:
  AnEditorFreedByItsOwnKeyHandler() : TFormTest({120, 120, 520, 420}) {}
};

TEST_P(AnEditorFreedByItsOwnKeyHandler, IsNotReadAfter) {
  const TKeyRow& row = GetParam();
  TOwned<TRPStyle> style(Create<TRPStyle>(nullptr));
  form_->Show();
  auto* edit = Add<TRichPaneEdit>({10, 10, 360, 260});
  edit->SetStyle(style.get());
  for (int i = 0; i < 60; ++i) edit->AddText("a line of the document", 0, 0);
  edit->Format();
  TEditorFreeing freeing{edit};
  TFreeWatch watch(edit);
  edit->OnKeyDown = TKeyEvent(&freeing, &TEditorFreeing::Key);
  edit->OnKeyUp = TKeyEvent(&freeing, &TEditorFreeing::Key);
  edit->OnKeyPress = TKeyPressEvent(&freeing, &TEditorFreeing::Char);
  const HWND wnd = edit->Handle();
  const LPARAM lParam = row.msg == WM_KEYUP ? LPARAM(0xC0000001) : 1;
  if (row.posted)
    PostMessageW(wnd, row.msg, row.key, lParam);
  else
    SendMessageW(wnd, row.msg, row.key, lParam);
  EXPECT_TRUE(PumpUntil([&] { return watch.Freed; })) << "the handler ran";
  EXPECT_FALSE(IsWindow(wnd));
  if (!watch.Freed) Free(edit);  // before its style
}

INSTANTIATE_TEST_SUITE_P(FreedInHandlers, AnEditorFreedByItsOwnKeyHandler, testing::ValuesIn(keyRows),
                         testsupport::RowName<TKeyRow>);

}  // namespace
}  // namespace tk
