// An MDI parent form with two child forms under the generated test skin: the provider's companion puts one
// handler on the client window, keeps it through every later request, and takes it away with the skin.
#include "skins/forms/win32/MdiForm.h"

#include <gtest/gtest.h>

#include <vector>

#include "skins/controls/win32/HandlerWindowProc.h"
#include "skins/controls/win32/MdiClientWnd.h"
#include "skins/controls/win32/WndHandlers.h"
#include "skins/core/tests/win32/TestSkinManager.h"
#include "skins/core/win32/SkinCommandRoutines.h"
#include "skins/core/win32/SkinCommands.h"
#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinManager.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/tests/win32/ControlsFixtures.h"
#include "tools/samples/PrintedPixels.h"

namespace tk {

class TSkinnedMdiParent : public TForm {
  TK_CLASS(TSkinnedMdiParent)
  explicit TSkinnedMdiParent(TComponent* owner) : TForm(owner) {}
};
TK_IMPLEMENT_CLASS(TSkinnedMdiParent, TForm)

class TSkinnedMdiChild : public TForm {
  TK_CLASS(TSkinnedMdiChild)
  explicit TSkinnedMdiChild(TComponent* owner) : TForm(owner) {}
};
TK_IMPLEMENT_CLASS(TSkinnedMdiChild, TForm)

namespace {

// The MDI parent as the program's main form (children need one), with its provider, and two children.
class SkinnedMdiParent : public skintests::SkinnedTest {
 protected:
  void SetUp() override {
    if (Application->MainForm()) GTEST_SKIP() << "another form is the main form";
    SkinnedTest::SetUp();
    if (!SkinApplied()) return;
    // The forms get the providers made here, and no others.
    manager_->SetSkinningRules(TskSkinningRules{srStdDialogs, srThirdParty});
    // The client's handler takes the section of check boxes.
    ASSERT_GE(manager_->Model().GetSectionIndex("CHECKBOX"), 0);
    definitions_.Add("TSkinnedMdiParent", R"(object SkinnedMdiParent: TSkinnedMdiParent
  Left = 60
  Top = 60
  Width = 480
  Height = 360
  Caption = 'Parent'
  FormStyle = fsMDIForm
end
)");
    definitions_.Add("TSkinnedMdiChild", R"(object SkinnedMdiChild: TSkinnedMdiChild
  Left = 10
  Top = 10
  Width = 160
  Height = 110
  Caption = 'Child'
  FormStyle = fsMDIChild
end
)");
    Application->CreateForm(parent_);
    ASSERT_EQ(Application->MainForm(), parent_);
    parent_->HandleNeeded();
    provider_ = Create<TsSkinProvider>(parent_);
    parent_->Show();
    for (int i = 0; i < 2; ++i) {
      children_.push_back(Create<TSkinnedMdiChild>(nullptr));
      Create<TsSkinProvider>(children_.back());
    }
    Application->ProcessMessages();
  }
  void TearDown() override {
    for (TSkinnedMdiChild* child : children_) Free(child);
    Free(parent_);
    Application->ProcessMessages();
    SkinnedTest::TearDown();
  }

  HWND Client() const { return parent_->ClientHandle(); }
  TskMDIWnd* ClientHandlerNow() const { return dynamic_cast<TskMDIWnd*>(GetWndHandler(Client())); }

  controlstest::TDefinitions definitions_;
  TSkinnedMdiParent* parent_ = nullptr;
  TsSkinProvider* provider_ = nullptr;  // owned by the parent
  std::vector<TSkinnedMdiChild*> children_;
};

TEST_F(SkinnedMdiParent, TheClientWindowKeepsOneHandlerThroughEveryLaterRequest) {
  ASSERT_EQ(parent_->MDIChildCount(), 2);
  ASSERT_NE(provider_->MDIHelper, nullptr);
  EXPECT_EQ(MdiParentProvider, provider_);
  TskMDIWnd* handler = ClientHandlerNow();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(provider_->MDIHelper->ClientHandler.get(), handler);
  EXPECT_EQ(handler->OwnerForm, parent_);
  EXPECT_EQ(handler->FormSkinData, provider_->SkinData());
  EXPECT_EQ(handler->Provider, provider_);
  EXPECT_TRUE(QueryWindowSkinCommand(Client(), CmdIsHandled));
  // A mark on the handler's own skin data: a handler made again in its place would not carry it, even at
  // the same address.
  handler->CaptionText = u"marked";

  provider_->MDIHelper->Reattach();
  SendSkinCommand(parent_->Handle(), CmdRefresh, LPARAM(manager_.get()));
  provider_->SetMdiParentMode(true);
  provider_->InitRuntime();
  ASSERT_EQ(ClientHandlerNow(), handler);
  EXPECT_EQ(ClientHandlerNow()->CaptionText, u"marked");
  EXPECT_EQ(provider_->MDIHelper->ClientHandler.get(), handler);
}

// Around the children the client shows the skin's MDI area while the skin is active; with the skin gone the
// client window is the system's again, and a skin applied anew skins it anew.
TEST_F(SkinnedMdiParent, TheClientWindowFollowsTheSkin) {
  RECT r{};
  GetWindowRect(Client(), &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const skintests::TPixels printed = skintests::Printed(Client());
  const int area = manager_->Model().GetSectionIndex("MDIAREA");
  ASSERT_GE(area, 0);
  const TColor areaColor = ColorToRGB(TColor(manager_->Model().GeneralData()[size_t(area)].Props[0].Color));
  EXPECT_EQ(formtests::SwapRB(printed[size_t(h / 2 * w + w / 2)]), areaColor);
  EXPECT_EQ(formtests::SwapRB(printed[size_t(10 * w + 10)]), areaColor) << "under a child";

  manager_->SetActive(false);
  EXPECT_EQ(provider_->MDIHelper, nullptr);
  EXPECT_EQ(GetWndHandler(Client()), nullptr);
  EXPECT_FALSE(QueryWindowSkinCommand(Client(), CmdIsHandled));

  manager_->SetActive(true);
  ASSERT_NE(provider_->MDIHelper, nullptr);
  EXPECT_NE(ClientHandlerNow(), nullptr);
  EXPECT_TRUE(QueryWindowSkinCommand(Client(), CmdIsHandled));
}

}  // namespace
}  // namespace tk
