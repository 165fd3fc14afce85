// Style templates: unique names, the "Normal" template, parent links and applying templates to styles.
#include <gtest/gtest.h>

#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "richtext/model/tests/StreamText.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

TEST(StyleTemplates, UniqueNamesAndNormal) {
  // The sheet is created without an owner component, so the Own wrapper is what frees it when the
  // test ends.
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPStyleTemplateCollection& t = *sheet->StyleTemplates();
  TRPStyleTemplate* a = t.Add();
  TRPStyleTemplate* b = t.Add();
  EXPECT_EQ(a->Name(), "Style 1");
  EXPECT_EQ(b->Name(), "Style 2");
  b->SetName("Normal");
  // NormalTemplate follows the name: renaming a template to "Normal" makes it the one returned,
  // and renaming it away leaves null rather than the last match.
  EXPECT_EQ(t.NormalTemplate(), b);
  b->SetName("Other");
  EXPECT_EQ(t.NormalTemplate(), nullptr);
  t.Clear();
  EXPECT_EQ(t.Add()->Name(), "Style 1");  // alone again: the counter restarts
}

TEST(StyleTemplates, ParentLinks) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPStyleTemplateCollection& t = *sheet->StyleTemplates();
  TRPStyleTemplate* parent = t.Add();
  TRPStyleTemplate* child = t.Add();
  TRPStyleTemplate* child2 = t.Add();
  // Links are made with the parent's id, not its index or address, and Parent() resolves the id to
  // the template.
  child->SetParentId(parent->GetId());
  child2->SetParentId(parent->GetId());
  EXPECT_EQ(child->Parent(), parent);
  try {
    // The child already points to the parent, so this link would close a loop. It is refused with
    // an exception, and the parent id read afterwards is still -1, the value for no parent.
    parent->SetParentId(child->GetId());
    FAIL();
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Circular references are not allowed");
  }
  EXPECT_EQ(parent->ParentId(), -1);
  // Deleting a template resets the parent id of each of its children to -1, so neither is left
  // with an id that leads nowhere. Nothing is read through parent after this line.
  parent->Collection()->Delete(parent->Index());
  EXPECT_EQ(child->ParentId(), -1);
  EXPECT_EQ(child2->ParentId(), -1);
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST(StyleTemplates, ApplyKeepsModifiedProperties) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPStyleTemplate* tpl = sheet->StyleTemplates()->Add();
  tpl->TextStyle.Color = clRed;
  tpl->TextStyle.Size = 20;
  tpl->ValidTextProperties = {rpfiColor, rpfiSize};
  TFontInfo* style = sheet->TextStyles()->Add();
  style->Color = clBlue;
  // Marking the colour as modified protects it: the first apply changes only the size, from the
  // default 10 to 20, and leaves blue in place.
  style->ModifiedProperties = {rpfiColor};
  tpl->ApplyToTextStyle(style, nullptr, false);
  EXPECT_EQ(style->Color, clBlue);
  EXPECT_EQ(style->Size, 20);
  // With true as the last argument the template also overrides modified properties. The colour
  // turns red and loses its modified mark, so a later apply no longer treats it as the user's own.
  tpl->ApplyToTextStyle(style, nullptr, true);
  EXPECT_EQ(style->Color, clRed);
  EXPECT_FALSE(style->ModifiedProperties.Contains(rpfiColor));
  EXPECT_EQ(style->StyleTemplateId, tpl->GetId());
}

TEST(StyleTemplates, ParentSuppliesWhatChildLeavesOpen) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPStyleTemplate* parent = sheet->StyleTemplates()->Add();
  parent->ParaStyle.LeftIndent = 40;
  parent->ParaStyle.Alignment = rpaRight;
  // The valid set, not the stored value, decides what a template supplies. The child lists only
  // the alignment, so its centring beats the parent's right alignment, and the indent of 40 comes
  // from the parent.
  parent->ValidParaProperties = {rppiLeftIndent, rppiAlignment};
  TRPStyleTemplate* child = sheet->StyleTemplates()->Add();
  child->ParaStyle.Alignment = rpaCenter;
  child->ValidParaProperties = {rppiAlignment};
  child->SetParentId(parent->GetId());
  TParaInfo* para = sheet->ParaStyles()->Add();
  para->Tabs.Add()->SetPosition(30);
  // Without this mark the apply would be free to replace the tab list.
  para->ModifiedProperties = {rppiTabs};
  child->ApplyToParaStyle(para, false);
  EXPECT_EQ(para->Alignment, rpaCenter);
  EXPECT_EQ(para->LeftIndent, 40);
  EXPECT_EQ(para->Tabs.Count(), 1);  // modified: kept, though the rest comes from paragraph style 0
}

TEST(StyleTemplates, AssignKeepsIdsOrRelinksByPosition) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  auto other = Own(Create<TRPStyle>(nullptr));
  TRPStyleTemplate* p = sheet->StyleTemplates()->Add();
  TRPStyleTemplate* c = sheet->StyleTemplates()->Add();
  c->SetParentId(p->GetId());
  // With true the copies keep the source ids, so the parent id copied with the second template
  // still fits.
  other->StyleTemplates()->AssignStyleTemplates(sheet->StyleTemplates(), true);
  EXPECT_EQ(other->StyleTemplates()->GetItem(0)->GetId(), p->GetId());
  EXPECT_EQ(other->StyleTemplates()->GetItem(1)->Parent(), other->StyleTemplates()->GetItem(0));
  auto third = Own(Create<TRPStyle>(nullptr));
  // With false only the relation is promised: the second copy's parent is the first copy in the
  // same collection, not a template of the source sheet.
  third->StyleTemplates()->AssignStyleTemplates(sheet->StyleTemplates(), false);
  EXPECT_EQ(third->StyleTemplates()->GetItem(1)->Parent(), third->StyleTemplates()->GetItem(0));
}

TEST(StyleTemplates, StreamedWithIdsAndRelinkedAfterLoading) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPStyleTemplateCollection& t = *sheet->StyleTemplates();
  TRPStyleTemplate* parent = t.Add();
  parent->SetName("Normal");
  parent->TextStyle.Size = 14;
  parent->ValidTextProperties = {rpfiSize};
  // Bit 1 lies in the first stored half of the set and bit 30 in the second, which starts at bit
  // 27, so a half lost in streaming would show in the comparison below.
  parent->ValidParaProperties = TRPParaInfoProperties::FromBits((1ull << 1) | (1ull << 30));
  TRPStyleTemplate* child = t.Add();
  child->SetParentId(parent->GetId());
  const AnsiString text = test::ComponentToText(sheet.get());
  // The id has to be in the text because the child names its parent by id alone.
  EXPECT_NE(text.find("IDProp = " + std::to_string(parent->GetId())), AnsiString::npos) << text;
  // The parts' sheet-bound properties are not streamed.
  EXPECT_EQ(text.find("TextStyle.StyleName"), AnsiString::npos) << text;

  auto copy = Own(Create<TRPStyle>(nullptr));
  test::ComponentFromText(text, copy.get());
  TRPStyleTemplateCollection& c = *copy->StyleTemplates();
  // An ASSERT, because the lines below read items 0 and 1 and make no sense with fewer.
  ASSERT_EQ(c.Count(), 2);
  EXPECT_EQ(c.GetItem(0)->GetId(), parent->GetId());
  EXPECT_EQ(c.GetItem(0)->Name(), "Normal");
  // The sheet finds its "Normal" template again from the name it read.
  EXPECT_EQ(c.NormalTemplate(), c.GetItem(0));
  EXPECT_EQ(c.GetItem(0)->TextStyle.Size, 14);
  EXPECT_EQ(c.GetItem(0)->ValidParaProperties, parent->ValidParaProperties);
  EXPECT_EQ(c.GetItem(1)->Parent(), c.GetItem(0));  // linked by the sheet's Loaded
  EXPECT_EQ(c.GetItem(1)->Name(), child->Name());

  // The three parts are of different classes, and a braced list in a for loop needs one element
  // type, hence the casts to the common base.
  for (TPersistent* part :
       {static_cast<TPersistent*>(&child->TextStyle), static_cast<TPersistent*>(&child->ParaStyle),
        static_cast<TPersistent*>(&child->ListStyle)}) {
    try {
      // The parts inherit StyleName from the full style classes, but setting it by name must
      // raise, as a part of a template is not a named style of a sheet.
      SetStrProp(part, "StyleName", "x");
      FAIL();
    } catch (const ERichPaneError& e) {
      EXPECT_EQ(e.Message, "This property is not valid here");
    }
  }
}

}  // namespace
}  // namespace tk
