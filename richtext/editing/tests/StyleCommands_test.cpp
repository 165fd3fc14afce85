// The style commands beyond one text or paragraph style: items that hold documents of their own receive
// the command, tabs convert their text style, rpoClearTagOnStyleApp drops the tags of restyled text, and
// the template conversion finds or appends the resulting styles.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "richtext/editing/StyleTemplateConversion.h"
#include "richtext/editing/tests/EditCases.h"
#include "richtext/model/StyleTemplates.h"
#include "richtext/model/TabItemInfo.h"

namespace tk {
namespace {

using test::EditCase;
using test::RunEditCases;
using test::Shape;
using test::TActionFixture;
using test::Text;

// An item holding documents (as a table holds its cells): it notes the commands that reach it.
class TNestingItem : public TRPRectItemInfo {
 public:
  explicit TNestingItem(TCustomRPData* d) : TRPRectItemInfo(d) { StyleNo = rpsnPicture; }
  std::vector<std::tuple<Longint, bool, int>> Calls;  // user data, selected only, mode
  void ApplyStyleConversionInside(TCustomRPData*, Longint userData, bool selectedOnly, Byte mode) override {
    Calls.emplace_back(userData, selectedOnly, mode);
  }
};

// "ab", the nesting item, "cd" on one line; returns the item.
TNestingItem* NestingDocument(TActionFixture& f) {
  f.Doc->AddText("ab", 0, 0);
  auto* item = Create<TNestingItem>(f.Doc.get());
  f.Doc->AddItem("", item);
  item->SetJoinsPrevious(true);
  f.Doc->AddText("cd", 0, -1);
  f.Format();
  return item;
}

using Calls = std::vector<std::tuple<Longint, bool, int>>;

TEST(StyleCommands, ItemsWhollySelectedApplyTheCommandInside) {
  struct Case {
    const char* Name;
    int SelStart;
    Longint SelStartOffs;
    bool Text;  // a text-style command, else a paragraph-style one
    Calls Expected;
  };
  const Case cases[] = {
      {"a paragraph style over the item", 0, 2, false, {{1, false, 0}}},
      {"a selection that only touches the item leaves it out", 1, 1, false, {}},
      {"a text style over the item", 0, 2, true, {{1, false, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TActionFixture f;
    TNestingItem* item = NestingDocument(f);
    f.Select(c.SelStart, c.SelStartOffs, 2, 2);
    if (c.Text) {
      f.Doc->ApplyTextStyleConversion(1, 1, false);
    } else {
      f.Doc->BeginUndoGroup(TRPUndoType::rputParaStyle, false);
      f.Doc->ApplyParaStyleConversion(1, 0);
    }
    EXPECT_EQ(item->Calls, c.Expected);
  }
}

TEST(StyleCommands, AnItemSelectedInsideTakesTheWholeCommand) {
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text style" : "paragraph style");
    TActionFixture f;
    TNestingItem* item = NestingDocument(f);
    f.Doc->PartialItemNo = 1;
    const std::string before = test::Dump(*f.Doc);
    if (text)
      f.Doc->ApplyTextStyleConversion(7, 5, false);
    else
      f.Doc->ApplyParaStyleConversion(7, 4);
    EXPECT_EQ(item->Calls, (Calls{{7, true, text ? 5 : 4}}));
    // The document around it is left alone.
    EXPECT_EQ(test::Dump(*f.Doc), before);
    EXPECT_EQ(f.Doc->UndoList->Count(), 0);
  }
}

TEST(StyleCommands, TabsAndTagsFollowTheTextStyle) {
  const std::vector<EditCase> cases = {
      {"a tab takes the text style",
       [](TActionFixture& f) {
         f.Doc->AddText("a", 0, 0);
         auto* tab = Create<TRPTabItemInfo>(f.Doc.get());
         f.Doc->AddItem("", tab);
         tab->SetJoinsPrevious(true);
         f.Doc->AddText("b", 0, -1);
         f.Format();
         f.Select(0, 1, 2, 2);
       },
       [](TRPEditRPData& d) {
         d.ApplyTextStyleConversion(1, 1, false);
         EXPECT_EQ(d.GetItem(1)->GetAssociatedTextStyleNo(), 1);
       },
       "a{1} <tab> b{1}"},
      {"restyled text loses its tag, the parts around keep theirs",
       [](TActionFixture& f) {
         f.Host.ClearTags = true;
         f.Doc->AddTextItem("abcdef", 0, 0, TRPTag(Longint{5}));
         f.Format();
         f.Select(0, 2, 0, 5);
       },
       [](TRPEditRPData& d) {
         d.ApplyTextStyleConversion(1, 1, false);
         EXPECT_EQ(TagInt(d.GetItem(0)->Tag), 5);
         EXPECT_EQ(TagInt(d.GetItem(1)->Tag), 0);
         EXPECT_EQ(TagInt(d.GetItem(2)->Tag), 5);
       },
       "a bcd{1} ef"},
      {"split heads and tails lose their tags",
       [](TActionFixture& f) {
         f.Host.ClearTags = true;
         f.Doc->AddTextItem("abc", 0, 0, TRPTag(Longint{5}));
         f.Doc->AddTextItem("def", 0, 0, TRPTag(Longint{6}));
         f.Format();
         f.Select(0, 2, 1, 2);
       },
       [](TRPEditRPData& d) {
         d.ApplyTextStyleConversion(1, 1, false);
         for (int i : {1, 2}) EXPECT_EQ(TagInt(d.GetItem(i)->Tag), 0) << i;
         EXPECT_EQ(TagInt(d.GetItem(0)->Tag), 5);
         EXPECT_EQ(TagInt(d.GetItem(3)->Tag), 6);
       },
       "a bc{1} | d{1} ef"},
      {"without the option the tags stay",
       [](TActionFixture& f) {
         f.Doc->AddTextItem("abc", 0, 0, TRPTag(Longint{5}));
         f.Format();
         f.Select(0, 1, 0, 4);
       },
       [](TRPEditRPData& d) {
         d.ApplyTextStyleConversion(1, 1, false);
         EXPECT_EQ(TagInt(d.GetItem(0)->Tag), 5);
       },
       "abc{1}"},
  };
  RunEditCases(cases, TRPUndoType::rputTextStyle, false);
}

// ------------------------------------------------------------------------------------ templates

struct TTemplateFixture {
  TOwned<TRPStyle> Sheet{Create<TRPStyle>(nullptr)};
  TRPStyleTemplate* Bold;
  TRPStyleTemplate* Indented;
  // The styles the sheet starts with; the next ones are appended.
  int Texts, Paras;
  TTemplateFixture() {
    while (Sheet->TextStyles()->Count() < 2) Sheet->TextStyles()->Add();
    Sheet->TextStyles()->GetItem(1)->Protection = {rpprStyleProtect};
    while (Sheet->ParaStyles()->Count() < 2) Sheet->ParaStyles()->Add();
    Sheet->ParaStyles()->GetItem(1)->Options = {rppaoStyleProtect};
    Texts = Sheet->TextStyles()->Count();
    Paras = Sheet->ParaStyles()->Count();
    Bold = static_cast<TRPStyleTemplate*>(Sheet->StyleTemplates()->Add());
    Bold->TextStyle.Style = {fsBold};
    Bold->ValidTextProperties = {rpfiBold};
    Indented = static_cast<TRPStyleTemplate*>(Sheet->StyleTemplates()->Add());
    Indented->ParaStyle.LeftIndent = 20;
    Indented->ValidParaProperties = {rppiLeftIndent};
  }
};

TEST(StyleTemplates, AppliedStylesAreFoundOrAppended) {
  TTemplateFixture f;
  TFontInfos* texts = f.Sheet->TextStyles();
  const Longint bold = TextStyleWithTemplate(f.Sheet.get(), 0, 0, 0);
  ASSERT_EQ(bold, f.Texts);
  EXPECT_TRUE(texts->GetItem(bold)->Style.Contains(fsBold));
  EXPECT_FALSE(texts->GetItem(bold)->Standard);
  EXPECT_EQ(texts->GetItem(bold)->StyleTemplateId, f.Bold->GetId());
  // The same again finds the appended style.
  EXPECT_EQ(TextStyleWithTemplate(f.Sheet.get(), 0, 0, 0), bold);
  EXPECT_EQ(texts->Count(), f.Texts + 1);
  // A protected style stays.
  EXPECT_EQ(TextStyleWithTemplate(f.Sheet.get(), 1, 0, 0), 1);

  TParaInfos* paras = f.Sheet->ParaStyles();
  const Longint indented = ParaStyleWithTemplate(f.Sheet.get(), 0, 1);
  ASSERT_EQ(indented, f.Paras);
  EXPECT_EQ(paras->GetItem(indented)->LeftIndent, 20);
  EXPECT_EQ(ParaStyleWithTemplate(f.Sheet.get(), 0, 1), indented);
  EXPECT_EQ(ParaStyleWithTemplate(f.Sheet.get(), 1, 1), 1);
  // No template: back to the plain values, which paragraph style 0 has.
  EXPECT_EQ(ParaStyleWithTemplate(f.Sheet.get(), indented, -1), 0);
}

TEST(StyleTemplates, ANegativeIndexTakesTheParagraphsOwnTemplate) {
  TTemplateFixture f;
  // A paragraph style whose template is the bold one: its text becomes bold.
  TParaInfo* para = f.Sheet->ParaStyles()->Add();
  para->StyleTemplateId = f.Bold->GetId();
  const Longint styleNo = TextStyleWithTemplate(f.Sheet.get(), 0, f.Paras, -1);
  EXPECT_TRUE(f.Sheet->TextStyles()->GetItem(styleNo)->Style.Contains(fsBold));
  // In a paragraph without a template the text takes the plain values of style 0.
  EXPECT_EQ(TextStyleWithTemplate(f.Sheet.get(), styleNo, 0, -1), 0);
}

}  // namespace
}  // namespace tk
