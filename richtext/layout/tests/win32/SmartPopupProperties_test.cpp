// The smart popup button's settings: their defaults, what is stored, copying into a control's own
// settings, and references to components that go away.
#include "richtext/layout/win32/SmartPopupProperties.h"

#include <gtest/gtest.h>

#include "richtext/layout/win32/RichPane.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PopupMenu.h"
#include "toolkit/graphics/ImageList.h"
#include "toolkit/rtl/Exceptions.h"

namespace tk {
namespace {

TEST(SmartPopupProperties, DefaultsAndTheHintStoredOnlyWhenSet) {
  TRPSmartPopupProperties p;
  EXPECT_EQ(p.ImageIndex(), 0);
  EXPECT_EQ(p.Color(), clWindow);
  EXPECT_EQ(p.HoverColor(), clInfoBk);
  EXPECT_EQ(p.LineColor(), clHighlight);
  EXPECT_EQ(p.HoverLineColor(), clInfoText);
  EXPECT_EQ(p.ShortCut(), 24616);
  EXPECT_EQ(p.ButtonType(), rpsptDropDown);
  const TPropInfo* hint = GetPropInfo(&p, "Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(IsStoredProp(&p, hint));
  p.SetHint("More");
  EXPECT_TRUE(IsStoredProp(&p, hint));
}

TEST(SmartPopupProperties, TheControlCopiesOtherSettingsIntoItsOwn) {
  TOwned<TForm> form(Create<TForm>(nullptr, CreateNew));
  auto* pane = new TRichPane(form.get());
  auto* images = new TImageList(form.get());
  auto* menu = new TPopupMenu(form.get());

  TRPSmartPopupProperties other;
  other.SetColor(clRed);
  other.SetHint("Options");
  other.SetShortCut(0x4041);
  other.SetButtonType(rpsptSimple);
  other.SetImageList(images);
  other.SetMenu(menu);
  TRPSmartPopupProperties* own = pane->SmartPopupProperties();
  EXPECT_EQ(own->Owner(), pane);
  pane->SetSmartPopupProperties(&other);
  EXPECT_EQ(pane->SmartPopupProperties(), own);
  EXPECT_EQ(own->Color(), clRed);
  EXPECT_EQ(own->Hint(), "Options");
  EXPECT_EQ(own->ShortCut(), 0x4041);
  EXPECT_EQ(own->ButtonType(), rpsptSimple);
  pane->SetSmartPopupProperties(own);  // itself: nothing changes
  EXPECT_EQ(own->Menu(), menu);

  // Components that go away leave no reference behind.
  delete images;
  delete menu;
  EXPECT_EQ(own->ImageList(), nullptr);
  EXPECT_EQ(own->Menu(), nullptr);

  TPersistent unrelated;
  EXPECT_THROW(own->Assign(&unrelated), EConvertError);
  pane->SetSmartPopupProperties(nullptr);
  EXPECT_EQ(pane->SmartPopupProperties()->Color(), clWindow);  // freed, and made anew on the next read
}

}  // namespace
}  // namespace tk
