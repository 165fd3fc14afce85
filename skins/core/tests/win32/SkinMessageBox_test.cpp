// The skins' message box through a recording MessageBoxIndirect: styles for every button set, captions
// by message type, the position globals while the box is up, and the record's size.
#include "skins/core/win32/SkinMessageBox.h"

#include <gtest/gtest.h>

#include "skins/core/win32/SkinBindings.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/ThreadTimers.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {
namespace {

struct TShownBox {
  UINT size = 0;
  UINT style = 0;
  WideString caption, text;
  DWORD_PTR help = 0;
  int x = 0, y = 0;
};
TShownBox shown;

int WINAPI RecordMessageBox(const MSGBOXPARAMSW* params) {
  shown.size = params->cbSize;
  shown.style = params->dwStyle;
  shown.caption = reinterpret_cast<const char16_t*>(params->lpszCaption);
  shown.text = reinterpret_cast<const char16_t*>(params->lpszText);
  shown.help = params->dwContextHelpId;
  shown.x = MessageBoxPosX, shown.y = MessageBoxPosY;
  return IDRETRY;
}

TEST(SkinMessageBox, ButtonSetsAndTypesGiveStyles) {
  struct Row {
    const char* name;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    UINT style;
  };
  const Row rows[] = {
      {"yes, no and cancel", mtConfirmation, {mbYes, mbNo, mbCancel}, MB_ICONQUESTION | MB_YESNOCANCEL},
      {"yes and no", mtWarning, {mbYes, mbNo}, MB_ICONWARNING | MB_YESNO},
      {"no alone is yes and no", mtError, {mbNo}, MB_ICONERROR | MB_YESNO},
      {"OK and cancel", mtInformation, {mbOK, mbCancel}, MB_ICONINFORMATION | MB_OKCANCEL},
      {"OK wins over the rest", mtCustom, {mbOK, mbYes, mbAbort}, MB_OK},
      {"abort", mtCustom, {mbAbort}, MB_ABORTRETRYIGNORE},
      {"ignore before yes", mtCustom, {mbIgnore, mbYes}, MB_ABORTRETRYIGNORE},
      {"retry", mtCustom, {mbRetry, mbCancel}, MB_RETRYCANCEL},
      {"cancel alone is OK", mtCustom, {mbCancel}, MB_OK},
      {"no buttons is OK", mtCustom, {}, MB_OK},
      {"help adds its button", mtWarning, {mbOK, mbHelp}, MB_ICONWARNING | MB_OK | MB_HELP},
  };
  testsupport::ForEachRow(rows,
                          [](const Row& r) { EXPECT_EQ(SkinMessageBoxStyle(r.type, r.buttons), r.style); });
}

TEST(SkinMessageBox, ShowsThroughMessageBoxIndirect) {
  const TSkinBindings saved = SkinBindings();
  ScopeGuard restore([&] { SkinBindings() = saved; });
  SkinBindings().MessageBoxIndirectW = &RecordMessageBox;

  EXPECT_EQ(SkinMessageDlgPos(std::nullopt, u"Go on?", mtConfirmation, 40, 50, 7, mbYesNoCancel), IDRETRY);
  EXPECT_EQ(shown.caption, u"Confirm");
  EXPECT_EQ(shown.text, u"Go on?");
  EXPECT_EQ(shown.style, UINT(MB_ICONQUESTION | MB_YESNOCANCEL));
  EXPECT_EQ(shown.help, 7u);
  EXPECT_EQ(shown.x, 40);
  EXPECT_EQ(shown.y, 50);
  EXPECT_EQ(shown.size, sizeof(MSGBOXPARAMSW));
  EXPECT_EQ(MessageBoxPosX, -1);
  EXPECT_EQ(MessageBoxPosY, -1);

  SkinMessageDlgPos(WideString(u"Mine"), u"x", mtWarning, -1, -1, 0, {mbOK});
  EXPECT_EQ(shown.caption, u"Mine");
  SkinMessageDlgPos(WideString(), u"x", mtWarning, -1, -1, 0, {mbOK});
  EXPECT_EQ(shown.caption, u"");  // an empty caption given is not a caption missing
  ShowErrorMessage(u"Broken");
  EXPECT_EQ(shown.caption, u"Error");
  EXPECT_EQ(shown.style, UINT(MB_ICONERROR | MB_OK));
  SkinMessageDlg(u"x", mtCustom, {mbOK}, 0);
  EXPECT_EQ(shown.caption, u"");
  EXPECT_EQ(shown.x, -1);
}

// What the application's help handler was asked.
struct THelpAsked {
  int calls = 0;
  Word command = 0;
  std::intptr_t data = 0;
};
THelpAsked helpAsked;

bool RecordHelp(Word command, std::intptr_t data) {
  ++helpAsked.calls;
  helpAsked.command = command;
  helpAsked.data = data;
  return true;
}

// Once the box titled "Help test" is up: its Help button pressed, then OK. The button asks the box for
// help with WM_HELP, the message F1 sends too; the message is sent here as the button sends it, since
// Wine's box does not yet send it for its button.
void CALLBACK PressHelpThenOk(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowW(L"#32770", L"Help test");
  if (!box || !IsWindowVisible(box)) return;
  tk::KillThreadTimer(timer);
  HELPINFO help{sizeof help, HELPINFO_WINDOW, IDHELP, GetDlgItem(box, IDHELP), 0, {}};
  GetCursorPos(&help.MousePos);
  SendMessageW(box, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(SkinMessageBox, TheHelpButtonAsksTheApplicationForTheBoxsContext) {
  ASSERT_NE(Application, nullptr);
  ScopeGuard unhook([] { Application->OnHelp = nullptr; });
  Application->OnHelp = &RecordHelp;
  struct Row {
    const char* name;
    int context;
    int calls;
  };
  const Row rows[] = {
      {"a context number reaches the handler", 4711, 1},
      {"context 0 asks for nothing", 0, 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    helpAsked = {};
    tk::SetThreadTimer(20, &PressHelpThenOk);
    EXPECT_EQ(SkinMessageDlgPos(WideString(u"Help test"), u"Help?", mtInformation, -1, -1, r.context,
                                {mbOK, mbHelp}),
              IDOK);
    EXPECT_EQ(helpAsked.calls, r.calls);
    if (r.calls == 0) return;
    EXPECT_EQ(helpAsked.command, HELP_CONTEXT);
    EXPECT_EQ(helpAsked.data, r.context);
  });
}

}  // namespace
}  // namespace tk
