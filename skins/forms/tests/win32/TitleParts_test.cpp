// The user's title buttons, the title icon and the added title: what a change of each repaints at once,
// what waits for the frame's next repaint, what an assignment copies, and that a button's fade never
// outlives the glyph it shows.
#include <gtest/gtest.h>

#include <functional>

#include "skins/core/win32/SkinCommonData.h"
#include "skins/core/win32/SkinGraphics.h"
#include "skins/forms/tests/win32/SkinnedForms.h"
#include "skins/forms/win32/AddedTitle.h"
#include "skins/forms/win32/SBAnimation.h"
#include "skins/forms/win32/TitleButtons.h"
#include "skins/forms/win32/TitleIcon.h"
#include "tests/support/Table.h"
#include "toolkit/controls/Application.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace tk {
namespace {

using formtests::PatternAt;
using formtests::SkinnedForms;
using testsupport::ForEachRow;

class TitleParts : public SkinnedForms, public formtests::CompositionOnAndOff {
 protected:
  TsSkinProvider* MakeIconForm() {
    TsSkinProvider* provider = MakeForm({});
    Application->ProcessMessages();
    return provider;
  }
  bool ImagePatterned() {
    TBitmap* cache = provider_->SkinData()->CacheBitmap.get();
    const int x = cache->Width() / 2, y = provider_->TitleVCenter;
    return (ReadPixel32(cache, x, y) & 0xFFFFFF) == PatternAt(x, y);
  }
  TsTitleButton* AddButton() { return static_cast<TsTitleButton*>(provider_->TitleButtons()->Add()); }
  // A fade bound to `button` as the provider's caption animation makes one.
  TskSBAnimation* Fade(TsTitleButton* button) {
    auto* fade = new TskSBAnimation(provider_);
    fade->Bind(nullptr, provider_->SkinData(), form_->Handle(), &button->BtnData);
    return fade;
  }
};

TEST_P(TitleParts, ChangesThatShowAtOnceRepaintTheFrameAndOthersWaitForTheNextRepaint) {
  struct Row {
    const char* name;
    std::function<void(TsSkinProvider*)> change;
    bool repaintedAtOnce;
  };
  const Row rows[] = {
      {"the icon's width waits", [](TsSkinProvider* p) { p->TitleIcon()->SetWidth(24); }, false},
      {"the icon's height waits", [](TsSkinProvider* p) { p->TitleIcon()->SetHeight(24); }, false},
      {"hiding the icon shows at once", [](TsSkinProvider* p) { p->TitleIcon()->SetVisible(false); }, true},
      {"the same visibility again repaints nothing",
       [](TsSkinProvider* p) { p->TitleIcon()->SetVisible(true); }, false},
      {"a designed form's icon waits",
       [](TsSkinProvider* p) {
         p->SetDesigning(true, false);
         p->TitleIcon()->SetVisible(false);
         p->SetDesigning(false, false);
       },
       false},
      {"hiding a title button shows at once",
       [](TsSkinProvider* p) { p->TitleButtons()->Items(0)->SetVisible(false); }, true},
      {"an added text shows at once", [](TsSkinProvider* p) { p->AddedTitle()->SetText(u"- draft"); }, true},
      {"dropping the main caption shows at once",
       [](TsSkinProvider* p) { p->AddedTitle()->SetShowMainCaption(false); }, true},
      {"an added title's font shows at once",
       [](TsSkinProvider* p) { p->AddedTitle()->SetFont(p->AddedTitle()->Font()); }, true},
  };
  ForEachRow(rows, [&](const Row& row) {
    MakeIconForm();
    AddButton();
    Relayout();
    const TRect icon = provider_->IconRect;
    PatternedCache();
    row.change(provider_);
    EXPECT_EQ(!ImagePatterned(), row.repaintedAtOnce);
    if (!row.repaintedAtOnce) {
      EXPECT_EQ(provider_->IconRect, icon) << "the layout is the next repaint's";
    }
  });
}

TEST_P(TitleParts, TheIconsSizeTakesEffectAtTheNextFrameRepaint) {
  MakeIconForm();
  provider_->TitleIcon()->SetWidth(21);
  provider_->TitleIcon()->SetHeight(19);
  provider_->SkinData()->BackgroundChanged = true;
  provider_->RepaintNonClient();
  EXPECT_EQ(RectWidth(provider_->IconRect), 21);
  EXPECT_EQ(RectHeight(provider_->IconRect), 19);
}

TEST_P(TitleParts, AssigningATitleButtonCopiesEverythingButItsVisibility) {
  MakeIconForm();
  TsTitleButton* source = AddButton();
  TsTitleButton* target = AddButton();
  source->SetEnabled(false);
  source->Glyph()->SetSize(7, 5);
  source->SetHint(u"Pin");
  source->SetName("PinButton");
  source->SetUseSkinData(false);
  source->SetVisible(false);
  struct Clicks {
    TObject* down = nullptr;
    TObject* up = nullptr;
    void Down(TObject* sender, TMouseButton, TShiftState, int, int) { down = sender; }
    void Up(TObject* sender, TMouseButton, TShiftState, int, int) { up = sender; }
  } clicks;
  source->OnMouseDown = TMouseEvent(&clicks, &Clicks::Down);
  source->OnMouseUp = TMouseEvent(&clicks, &Clicks::Up);

  target->Assign(source);
  EXPECT_FALSE(target->Enabled());
  EXPECT_EQ(target->Glyph()->Width(), 7);
  EXPECT_EQ(target->Glyph()->Height(), 5);
  EXPECT_NE(target->Glyph(), source->Glyph()) << "a copy of the picture, not the same one";
  EXPECT_EQ(target->Hint(), u"Pin");
  EXPECT_EQ(target->Name(), "PinButton");
  EXPECT_FALSE(target->UseSkinData());
  EXPECT_TRUE(target->Visible());
  target->DoMouseDown(mbLeft, {}, 1, 2);
  target->DoMouseUp(mbLeft, {}, 1, 2);
  EXPECT_EQ(clicks.down, target) << "the button called is the sender";
  EXPECT_EQ(clicks.up, target);
}

TEST_P(TitleParts, ANewButtonIsNamedByItsClassUntilRenamed) {
  MakeIconForm();
  TsTitleButton* button = AddButton();
  EXPECT_EQ(button->Name(), "TsTitleButton");
  EXPECT_EQ(button->DisplayName(), "TsTitleButton");
  button->SetName("Pin");
  EXPECT_EQ(button->DisplayName(), "Pin");
}

TEST_P(TitleParts, AnyChangeOfAButtonsGlyphEndsItsFade) {
  struct Row {
    const char* name;
    std::function<void(TsTitleButton*)> change;
  };
  const Row rows[] = {
      {"a new glyph assigned",
       [](TsTitleButton* b) {
         TOwned<TBitmap> other = Own(Create<TBitmap>());
         other->SetSize(3, 3);
         b->SetGlyph(other.get());
       }},
      {"the glyph resized", [](TsTitleButton* b) { b->Glyph()->SetSize(9, 9); }},
      {"drawn on",
       [](TsTitleButton* b) {
         b->Glyph()->Canvas()->FillRect(TRect{0, 0, 2, 2});
       }},
  };
  ForEachRow(rows, [&](const Row& row) {
    MakeIconForm();
    TsTitleButton* button = AddButton();
    button->Glyph()->SetSize(4, 4);
    Fade(button);
    const int components = provider_->ComponentCount();
    row.change(button);
    EXPECT_EQ(button->BtnData.Animation, nullptr);
    EXPECT_EQ(provider_->ComponentCount(), components - 1) << "the fade is freed, not only forgotten";
  });
}

TEST_P(TitleParts, AButtonTakesItsFadeAlongWhenItGoes) {
  MakeIconForm();
  TsTitleButton* button = AddButton();
  Fade(button);
  const int components = provider_->ComponentCount();
  delete button;
  EXPECT_EQ(provider_->ComponentCount(), components - 1);
}

INSTANTIATE_TEST_SUITE_P(Composition, TitleParts, testing::Bool(), formtests::CompositionName);

}  // namespace
}  // namespace tk
