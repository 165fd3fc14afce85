// The helper registry: one helper per component, found by component, gone with its component.
#include "unicode_controls/WideComponentHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/classes/ComponentList.h"
#include "toolkit/rtl/Owned.h"
#include "unicode_controls/UniExceptions.h"

namespace tk {
namespace {

// Helpers are created out of order for five of six components, then looked up by component. The
// list must stay sorted by component address through additions, and destroying a component must
// take its helper out. A second test checks that the ordinary constructor throws.
TEST(WideComponentHelper, RegistryFollowsItsComponents) {
  // Declared before the components so that it is destroyed after them: their helpers leave this
  // list as they go.
  TComponentList helpers;
  std::vector<TOwned<TComponent>> components;
  for (int i = 0; i < 6; ++i) components.push_back(Own(Create<TComponent>(nullptr)));
  for (int i : {3, 0, 5, 1, 4}) TWideComponentHelper::CreateFor(components[i].get(), &helpers);
  ASSERT_EQ(helpers.Count(), 5);
  // Compared as integers, since the order of unrelated pointers is not defined by the language.
  for (int i = 0; i + 1 < helpers.Count(); ++i)
    EXPECT_LT(
        reinterpret_cast<std::uintptr_t>(static_cast<TWideComponentHelper*>(helpers[i])->Component()),
        reinterpret_cast<std::uintptr_t>(static_cast<TWideComponentHelper*>(helpers[i + 1])->Component()));
  for (int i : {0, 1, 3, 4, 5}) {
    TWideComponentHelper* helper = FindWideComponentHelper(&helpers, components[i].get());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->Component(), components[i].get());
  }
  EXPECT_EQ(FindWideComponentHelper(&helpers, components[2].get()), nullptr);
  components[3].reset();  // its helper frees itself and leaves the list
  EXPECT_EQ(helpers.Count(), 4);
  EXPECT_NE(FindWideComponentHelper(&helpers, components[4].get()), nullptr);
}

TEST(WideComponentHelper, OrdinaryConstructorIsRefused) {
  try {
    // The cast gives the argument the type of an ordinary owner.
    Create<TWideComponentHelper>(static_cast<TComponent*>(nullptr));
    ADD_FAILURE() << "no exception";
  } catch (const EUniInternalError& e) {
    EXPECT_EQ(e.Message, "UNI Internal Error: TWideComponentHelper.Create should never be encountered.");
  }
}

}  // namespace
}  // namespace tk
