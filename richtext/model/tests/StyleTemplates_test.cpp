// Style templates: unique names, the "Normal" template, parent links and applying templates to styles.
#include <gtest/gtest.h>

#include "richtext/model/RPStyle.h"
#include "richtext/model/RichPaneError.h"
#include "toolkit/rtl/Owned.h"

namespace tk {
namespace {

TEST(StyleTemplates, UniqueNamesAndNormal) {
  auto sheet = Own(Create<TRPStyle>(nullptr));
  TRPStyleTemplateCollection& t = *sheet->StyleTemplates();
  TRPStyleTemplate* a = t.Add();
  TRPStyleTemplate* b = t.Add();
  EXPECT_EQ(a->Name(), "Style 1");
  EXPECT_EQ(b->Name(), "Style 2");
  b->SetName("Normal");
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
  child->SetParentId(parent->GetId());
  child2->SetParentId(parent->GetId());
  EXPECT_EQ(child->Parent(), parent);
  try {
    parent->SetParentId(child->GetId());
    FAIL();
  } catch (const ERichPaneError& e) {
    EXPECT_STREQ(e.what(), "Circular references are not allowed");
  }
  EXPECT_EQ(parent->ParentId(), -1);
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
  style->ModifiedProperties = {rpfiColor};
  tpl->ApplyToTextStyle(style, nullptr, false);
  EXPECT_EQ(style->Color, clBlue);
  EXPECT_EQ(style->Size, 20);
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
  parent->ValidParaProperties = {rppiLeftIndent, rppiAlignment};
  TRPStyleTemplate* child = sheet->StyleTemplates()->Add();
  child->ParaStyle.Alignment = rpaCenter;
  child->ValidParaProperties = {rppiAlignment};
  child->SetParentId(parent->GetId());
  TParaInfo* para = sheet->ParaStyles()->Add();
  para->Tabs.Add()->SetPosition(30);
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
  other->StyleTemplates()->AssignStyleTemplates(sheet->StyleTemplates(), true);
  EXPECT_EQ(other->StyleTemplates()->GetItem(0)->GetId(), p->GetId());
  EXPECT_EQ(other->StyleTemplates()->GetItem(1)->Parent(), other->StyleTemplates()->GetItem(0));
  auto third = Own(Create<TRPStyle>(nullptr));
  third->StyleTemplates()->AssignStyleTemplates(sheet->StyleTemplates(), false);
  EXPECT_EQ(third->StyleTemplates()->GetItem(1)->Parent(), third->StyleTemplates()->GetItem(0));
}

}  // namespace
}  // namespace tk
