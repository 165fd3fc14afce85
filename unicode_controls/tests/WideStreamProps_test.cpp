// Companion properties of wide text in definitions, the streamed string lists, and synchronised wide
// copies of 8-bit properties.
#include "unicode_controls/WideStreamProps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Table.h"
#include "toolkit/classes/Component.h"
#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "unicode_controls/UniStringList.h"
#include "unicode_controls/Utf7.h"
#include "unicode_controls/WideCodecs.h"

namespace tk {
namespace {

// A component with a wide caption, a wide character and a wide list, as the Unicode controls have them.
class TUniTestItem : public TComponent {
  TK_CLASS(TUniTestItem)
  TK_PUBLISHED_PROPERTIES

  explicit TUniTestItem(TComponent* owner) : TComponent(owner), FLines(Own(Create<TUniStringList>())) {}
  void DefineProperties(TFiler* filer) override {
    TComponent::DefineProperties(filer);
    DefineWideStreamProperties(filer, this);
  }
  TUniStringList* Lines() const { return FLines.get(); }

  WideString FCaption;
  WideChar FPasswordChar = 0;
  TOwned<TUniStringList> FLines;
};
TK_IMPLEMENT_CLASS(TUniTestItem, TComponent)
TK_PROPERTIES(TUniTestItem, TK_PROPERTY(Caption, FCaption, FCaption),
              TK_PROPERTY(PasswordChar, FPasswordChar, FPasswordChar, TK_DEFAULT(0)),
              TK_READONLY_PROPERTY(Lines, Lines))

// The root streams the items it owns.
class TUniTestRoot : public TComponent {
  TK_CLASS(TUniTestRoot)
  using TComponent::TComponent;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
};
TK_IMPLEMENT_CLASS(TUniTestRoot, TComponent)

class WideStreamPropsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterClass(&TUniTestItem::ClassInfo);
    RegisterClass(&TUniTestRoot::ClassInfo);
  }
  // Reads a definition given as text into a new root; returns its item.
  TUniTestItem* Load(const std::string& items) {
    const std::string text =
        "object Root: TUniTestRoot\n  object Item1: TUniTestItem\n" + items + "  end\nend\n";
    TMemoryStream in, bin;
    in.WriteBuffer(text.data(), static_cast<Longint>(text.size()));
    in.SetPosition(0);
    ObjectTextToBinary(&in, &bin);
    bin.SetPosition(0);
    root_ = Own(Create<TUniTestRoot>(nullptr));
    ReadComponent(&bin, root_.get());
    return As<TUniTestItem>(root_->FindComponent("Item1"));
  }
  TOwned<TUniTestRoot> root_;
};

// "CaptionW" holds UTF-8 as an 8-bit string; "Caption_UTF7" UTF-7.
TEST_F(WideStreamPropsTest, StringCompanionsLoadAndChangeNothingWhenOff) {
  ASSERT_FALSE(WideStreamPropsEnabled);
  TUniTestItem* item =
      Load("    Caption = 'Plain'\n    CaptionW = '\xE6\x97\xA5'\n    Caption_UTF7 = '+ZeU-'\n");
  EXPECT_EQ(item->FCaption, u"Plain");
}

TEST_F(WideStreamPropsTest, StringCompanionsApplyWhenOn) {
  TemporaryChange<bool> on(WideStreamPropsEnabled, true);
  EXPECT_EQ(Load("    Caption = 'Plain'\n    CaptionW = '\xE6\x97\xA5'\n")->FCaption, u"\u65E5");
  EXPECT_EQ(Load("    Caption = 'Plain'\n    Caption_UTF7 = '+ZeU-'\n")->FCaption, u"\u65E5");
}

TEST_F(WideStreamPropsTest, WideCharCompanion) {
  EXPECT_EQ(Load("    PasswordCharW = '*'\n")->FPasswordChar, u'*');
  EXPECT_EQ(Load("    PasswordCharW = #9679\n")->FPasswordChar, u'\u25CF');
  EXPECT_EQ(Load("    PasswordChar_UTF7 = '+Jc8-'\n")->FPasswordChar, u'\u25CF');
  for (const char* bad : {"    PasswordCharW = #9679#9679\n", "    PasswordCharW = 12\n"}) {
    SCOPED_TRACE(bad);
    try {
      Load(bad);
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message, "Invalid property value");
    }
  }
}

TEST_F(WideStreamPropsTest, WritingKeepsWideTextAndTheCharCompanion) {
  TUniTestItem* item = Load(
      "    Caption = #26085#26412\n    PasswordChar = #9679\n    Lines.Strings = (\n      'one'\n"
      "      #9787)\n");
  EXPECT_EQ(item->FCaption, u"\u65E5\u672C");
  EXPECT_EQ(item->Lines()->Text(), u"one\r\n\u263B\r\n");
  TMemoryStream out;
  WriteComponent(&out, root_.get());
  out.SetPosition(0);
  auto copy = Own(Create<TUniTestRoot>(nullptr));
  ReadComponent(&out, copy.get());
  auto* again = As<TUniTestItem>(copy->FindComponent("Item1"));
  EXPECT_EQ(again->FCaption, item->FCaption);
  EXPECT_EQ(again->FPasswordChar, u'\u25CF');
  EXPECT_EQ(again->Lines()->Text(), item->Lines()->Text());
  // The wide character is also written as its companion: a wide string of one character.
  const std::string bytes(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
  EXPECT_NE(bytes.find(std::string("\x0DPasswordCharW\x12\x01\0\0\0\xCF\x25", 20)), std::string::npos);
}

TEST_F(WideStreamPropsTest, ListCompanions) {
  struct Row {
    const char* name;
    bool enabled;
    std::string text;
    WideString lines;
  };
  const Row rows[] = {
      {"WideStrings is read like Strings", false, "    Lines.WideStrings = (\n      'a'\n      #9787)\n",
       u"a\r\n\u263B\r\n"},
      {"one string value is a whole text", false, "    Lines.Strings = 'x'#13#10'y'\n", u"x\r\ny\r\n"},
      {"UTF-8 list applies to an empty list", false, "    Lines.WideStringsW = (\n      '\xE2\x98\xBB')\n",
       u"\u263B\r\n"},
      {"UTF-8 list is dropped over lines when off", false,
       "    Lines.Strings = (\n      'kept')\n    Lines.WideStringsW = (\n      'x')\n", u"kept\r\n"},
      {"UTF-7 list dropped when off", false, "    Lines.WideStrings_UTF7 = (\n      '+Jjs-')\n", u""},
      {"UTF-7 list applies when on", true, "    Lines.WideStrings_UTF7 = (\n      '+Jjs-')\n", u"\u263B\r\n"},
  };
  testsupport::ForEachRow(rows, [&](const Row& r) {
    TemporaryChange<bool> flag(WideStreamPropsEnabled, r.enabled);
    EXPECT_EQ(Load(r.text)->Lines()->Text(), r.lines);
  });
}

TEST(SyncedWideString, SetterCalls) {
  AnsiString current;  // the 8-bit property
  std::vector<AnsiString> calls;
  auto setter = [&](const AnsiString& s) {
    calls.push_back(s);
    current = s;
  };
  WideString stored;
  // A caption of another script has no 8-bit form: set twice, the setter runs the first time only.
  SetSyncedWideString(u"\u65E5\u672C", stored, current, setter);
  EXPECT_EQ(calls, (std::vector<AnsiString>{"??"}));
  SetSyncedWideString(u"\u65E5\u672C", stored, current, setter);
  EXPECT_EQ(calls.size(), 1u);
  // Another text with the same 8-bit form: the empty text first signals the change.
  SetSyncedWideString(u"\u4E2D\u6587", stored, current, setter);
  EXPECT_EQ(calls, (std::vector<AnsiString>{"??", "", "??"}));
  EXPECT_EQ(stored, u"\u4E2D\u6587");
  // The 8-bit property changed directly: the wide copy follows it.
  current = "direct";
  EXPECT_EQ(GetSyncedWideString(stored, current), u"direct");
}

}  // namespace
}  // namespace tk
