// A skinned form's lists and memos under the user's mouse: a click on a scroll bar's arrow, made with real
// (synthesized) input, then the pointer taken away. The bar must still show the skin once the system has
// had its say about the pointer leaving it, read from the screen.
#include <gtest/gtest.h>

#include <string>

#include "skins/controls/win32/EditWnd.h"
#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/ScrollBarRects.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/ThirdPartyLists.h"
#include "skins/core/tests/win32/TestSkinPixels.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "tests/support/Table.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/platform/win32/Win32.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "tools/samples/MouseInput.h"

namespace tk {
namespace {

class SkinnedBarClicks : public formtests::SkinnedForms {};

TEST_F(SkinnedBarClicks, AnArrowClickedAndLeftKeepsTheSkinsBar) {
  if (!SkinApplied()) GTEST_SKIP() << "no skin";
  MakeForm({});
  auto* list = new TListBox(form_.get());
  list->SetParent(form_.get());
  list->SetBounds(10, 10, 120, 90);
  for (int i = 1; i <= 30; ++i) list->Items()->Add("Entry " + std::to_string(i));
  auto* memo = new TMemo(form_.get());
  memo->SetParent(form_.get());
  memo->SetBounds(140, 10, 120, 90);
  memo->SetScrollBars(ssVertical);
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "Line " + std::to_string(i) + "\r\n";
  memo->Lines()->SetText(lines);
  HWND foreign = CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 270, 10,
                                 120, 90, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(foreign, nullptr);
  for (int i = 1; i <= 30; ++i) {
    const std::wstring item = L"Item " + std::to_wstring(i);
    SendMessageW(foreign, LB_ADDSTRING, 0, LPARAM(item.c_str()));
  }
  // The toolkit's list box and memo are among the classes the skin serves, as a program lists them.
  manager_->ThirdParty()->SetCategory(0, "TMemo\nTListBox");
  manager_->InitThirdPartyLists(false);
  provider_->AttachControlHandlers();
  TskMainWnd* foreignHandler = Create<TskEditWnd>(foreign, nullptr, manager_.get(), AnsiString("EDIT"), true);
  ScopeGuard giveBack(
      [&] { DetachWndHandler(foreign, /*freeIt=*/true, /*frameChanged=*/false, foreignHandler); });
  SetForegroundWindow(form_->Handle());
  RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  skintests::PumpMessagesFor(200);

  struct Row {
    const char* name;
    HWND wnd;
  };
  const Row rows[] = {{"a toolkit list box", list->Handle()},
                      {"a toolkit memo", memo->Handle()},
                      {"a foreign list box", foreign}};
  const Cardinal arrowColour = skintests::SectionPixel("SCROLLBTNBOTTOM", 0);
  const Cardinal trackColour = skintests::SectionPixel("SCROLLBAR2V", 0);
  testsupport::ForEachRow(rows, [&](const Row& row) {
    ASSERT_NE(GetWndHandler(row.wnd), nullptr) << "served";
    const TRect bar = GetVertBarRect(row.wnd);
    ASSERT_GT(bar.Bottom - bar.Top, 0) << "a vertical bar";
    const TPoint arrow{(bar.Left + bar.Right) / 2, bar.Bottom - 4};
    const TPoint arrowEdge{bar.Left + 1, bar.Bottom - 2};
    const TPoint track{(bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2 + 12};
    EXPECT_EQ(skintests::ScreenPixel(arrowEdge), arrowColour) << "the skin's arrow before the click";
    skintests::ClickAt(arrow);
    // Away from the bar, out of the form, and long enough for the system to notice the pointer left.
    skintests::MoveMouseTo(TPoint{5, 900});
    skintests::PumpMessagesFor(400);
    EXPECT_EQ(skintests::ScreenPixel(arrowEdge), arrowColour) << "the skin's arrow after the pointer left";
    EXPECT_EQ(skintests::ScreenPixel(track), trackColour) << "the skin's track after the pointer left";
  });
}

}  // namespace
}  // namespace tk
