// Inherited definitions: a descendant's definition read over its ancestor's from the program's resources
// (converted from text at build time), Loaded once after the last level, the missing-definition error, and
// writing a descendant as only its differences from an ancestor.
#include "toolkit/classes/ComponentResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/classes/ObjectText.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/tests/StreamFixtures.h"

namespace tk {
namespace {

using namespace fixtures;

// Copies from Memory() for Size() bytes, so the stream's position plays no part and stays where it
// was. The vector outlives the stream.
std::vector<Byte> BytesOf(TMemoryStream& stream) {
  const auto* p = static_cast<const Byte*>(stream.Memory());
  return std::vector<Byte>(p, p + stream.Size());
}

// Rewinds first, because a stream that has just been written stands at its end and the conversion
// would find nothing to read. The position has moved again on return, so a caller that reads the
// binary afterwards must rewind it too.
std::string AsText(TMemoryStream& binary) {
  binary.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(&binary, &text);
  return std::string(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
}

class ComponentResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFixtures(); }
  // The log is a local vector of the test while the pointer to it is static. Left set, it would
  // let a widget of the next test write into a vector that no longer exists.
  void TearDown() override { TWidget::LoadedLog = nullptr; }
};

// The log is declared before the form, so it still exists while the form is being destroyed with
// LoadedLog set.
TEST_F(ComponentResourcesTest, ADescendantsDefinitionAppliesOverItsAncestors) {
  std::vector<std::string> log;
  TWidget::LoadedLog = &log;
  TDerivedForm form(nullptr);
  InitComponentFromResources(&form, &TWidget::ClassInfo);

  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.FCaption, "Derived");
  auto* timer = As<TTicker>(form.FindComponent("Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->FInterval, 250);
  // An event equals another only with the same instance and the same method, so this also shows
  // that the handler was bound to this form.
  EXPECT_EQ(timer->FOnTimer, TNotifyEvent(&form, &TTestForm::ButtonClick));
  auto* panel = As<TWidget>(form.FindComponent("Panel1"));
  auto* button = As<TWidget>(form.FindComponent("Button1"));
  auto* label = As<TWidget>(form.FindComponent("Label1"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(label, nullptr);
  // Timer1, Panel1 and Button1 come from the ancestor's level and Label1 from the descendant's. A
  // second level that created its inherited components anew, instead of finding them, would give a
  // higher count.
  EXPECT_EQ(form.ComponentCount(), 4);
  EXPECT_EQ(panel->FCaption, "Panel changed");
  EXPECT_EQ(panel->FOnClick, TNotifyEvent(&form, &TTestForm::ButtonClick));
  // The descendant's collection takes the place of the ancestor's. Items added to those already
  // there would make more than two.
  ASSERT_EQ(panel->Entries()->Count(), 2);
  EXPECT_EQ(static_cast<TEntry*>(panel->Entries()->Items(0))->FCaption, "replaced");
  EXPECT_EQ(button->FCount, 1);
  // ExtraClick is a method of TDerivedForm, so the name is looked up in the class of the instance
  // being read.
  EXPECT_EQ(button->FOnChange, TNotifyEvent(&form, &TDerivedForm::ExtraClick));
  EXPECT_EQ(button->Buddy(), panel);
  EXPECT_EQ(panel->Buddy(), button);
  EXPECT_EQ(label->ParentWidget(), panel);
  EXPECT_EQ(label->FCaption, "new");
  // Every component is told once, after both definitions, the root first.
  EXPECT_EQ(log, (std::vector<std::string>{"Form1>", "Panel1>Button1", "Button1>Panel1", "Label1>"}));
}

TEST_F(ComponentResourcesTest, AnAncestorReadsOnlyItsOwnDefinition) {
  TTestForm form(nullptr);
  // The result tells whether a definition was found: true here, false for TTicker in the next
  // test.
  EXPECT_TRUE(InitInheritedComponent(&form, &TWidget::ClassInfo));
  EXPECT_EQ(form.FCaption, "Base");
  EXPECT_EQ(form.ComponentCount(), 3);
}

TEST_F(ComponentResourcesTest, AClassWithoutADefinitionRaisesTheResourceError) {
  TTicker ticker(nullptr);
  // The two entry points differ only in how they report the lack: this one returns false, the one
  // below raises an error naming the class of the instance.
  EXPECT_FALSE(InitInheritedComponent(&ticker, &TComponent::ClassInfo));
  try {
    InitComponentFromResources(&ticker, &TComponent::ClassInfo);
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message, "Resource TTicker not found");
  }
}

TEST_F(ComponentResourcesTest, ADescendantIsWrittenAsItsDifferencesAndReadsBackOverItsAncestor) {
  TTestForm ancestor(nullptr);
  InitComponentFromResources(&ancestor, &TWidget::ClassInfo);
  TDerivedForm derived(nullptr);
  InitComponentFromResources(&derived, &TWidget::ClassInfo);

  TMemoryStream descendant;
  // Timer1 has no difference and still gets its inherited record. Entries is written whole
  // although only its first item changed. Label1, unknown to the ancestor, becomes a plain object.
  // Button1 has no Buddy line, though the two buddies are different objects, because they are the
  // matching Panel1 of either form.
  WriteDescendent(&descendant, &derived, &ancestor);
  EXPECT_EQ(AsText(descendant),
            "inherited Form1: TDerivedForm\r\n"
            "  Caption = 'Derived'\r\n"
            "  inherited Timer1: TTicker\r\n"
            "  end\r\n"
            "  inherited Panel1: TWidget\r\n"
            "    Caption = 'Panel changed'\r\n"
            "    Entries = <\r\n"
            "      item\r\n"
            "        Caption = 'replaced'\r\n"
            "      end\r\n"
            "      item\r\n"
            "        Caption = 'second'\r\n"
            "      end>\r\n"
            "    inherited Button1: TWidget\r\n"
            "      OnChange = ExtraClick\r\n"
            "    end\r\n"
            "    object Label1: TWidget\r\n"
            "      Caption = 'new'\r\n"
            "    end\r\n"
            "  end\r\n"
            "end\r\n");

  // The ancestor's whole stream, then the differences, rebuild the descendant.
  TMemoryStream base;
  WriteComponent(&base, &ancestor);
  TDerivedForm rebuilt(nullptr);
  {
    // Holds back Loaded across both reads, so that the two levels count as one load. Finish has to
    // be called before the scope ends, otherwise no component is told.
    TGlobalLoading loading;
    base.SetPosition(0);
    ReadComponent(&base, &rebuilt);
    // AsText has read this stream to its end.
    descendant.SetPosition(0);
    ReadComponent(&descendant, &rebuilt);
    loading.Finish();
  }
  TMemoryStream expected, actual;
  // Both forms are written whole, without an ancestor, so the comparison covers all that the
  // writer puts out and not just the properties a test would list.
  WriteComponent(&expected, &derived);
  WriteComponent(&actual, &rebuilt);
  EXPECT_EQ(BytesOf(actual), BytesOf(expected));
}

TEST_F(ComponentResourcesTest, AFailedLevelLeavesNoComponentLoadedOrHalfRead) {
  // A descendant level naming a component its ancestor does not have.
  TStreamBytes s;
  // The byte 0xF1 marks the record after it as inherited. Ghost is therefore looked up among what
  // the form already has, not created.
  s.Sig()
      .U8(0xF1)
      .Object("TDerivedForm", "Form1")
      .End()
      .U8(0xF1)
      .Object("TWidget", "Ghost")
      .End()
      .End()
      .End();
  std::vector<std::string> log;
  TWidget::LoadedLog = &log;
  TDerivedForm form(nullptr);
  TGlobalLoading loading;
  TMemoryStream base;
  {
    // The ancestor is needed only to produce its stream, and clearing the log afterwards drops
    // whatever its own load added.
    TTestForm ancestor(nullptr);
    InitComponentFromResources(&ancestor, &TWidget::ClassInfo);
    WriteComponent(&base, &ancestor);
  }
  log.clear();
  base.SetPosition(0);
  // This level succeeds, so its components are waiting for Loaded when the next one fails.
  ReadComponent(&base, &form);
  TMemoryStream bad;
  bad.WriteBuffer(s.Bytes().data(), static_cast<Longint>(s.Bytes().size()));
  bad.SetPosition(0);
  EXPECT_THROW(ReadComponent(&bad, &form), EReadError);
  // The scope ends without Finish: nobody was told Loaded.
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tk
