// The scroll bars of a skinned provider's own form: a scroll handler serves them while the provider draws
// the form's frame, and goes when it stops.
#include <gtest/gtest.h>

#include "skins/controls/win32/ScrollHandlers.h"
#include "skins/controls/win32/ScrollWnd.h"
#include "skins/forms/tests/win32/SkinnedForms.h"

namespace tk::formtests {
namespace {

using FormScrollHandler = ComposedForms;

TEST_P(FormScrollHandler, AnAutoScrollFormsBarsAreTheSkinsWhileTheProviderDrawsItsFrame) {
  TsSkinProvider* provider = MakeForm({});
  ASSERT_TRUE(form_->AutoScroll());
  ASSERT_NE(provider->ScrollHandler.get(), nullptr);
  EXPECT_EQ(GetScrollHandler(form_->Handle()), provider->ScrollHandler.get());
  EXPECT_FALSE(provider->ScrollHandler->Detached);
  provider->SetDrawNonClientArea(false);
  EXPECT_EQ(provider->ScrollHandler.get(), nullptr);
  EXPECT_EQ(GetScrollHandler(form_->Handle()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Composition, FormScrollHandler, testing::Bool(), CompositionName);

}  // namespace
}  // namespace tk::formtests
