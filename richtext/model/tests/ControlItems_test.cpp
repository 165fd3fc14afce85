// Hosted-control items without a window system: their extra properties, the RPF record of a component
// of an allowed class (the component survives the round trip), and documents that name classes which may
// not live in documents (nothing is created, the warning is set, the record fails unless the options let
// unknown controls through).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/model/ControlItemInfo.h"
#include "richtext/model/RPComponentStreams.h"
#include "richtext/model/RPFFormat.h"
#include "richtext/model/tests/RPTestData.h"
#include "toolkit/classes/Component.h"
#include "toolkit/classes/PropInfo.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/ScopeGuard.h"

namespace tk {

// Components that a document may or may not hold.
class TTestGadget : public TComponent {
  TK_CLASS(TTestGadget)
  TK_PUBLISHED_PROPERTIES

  explicit TTestGadget(TComponent* owner) : TComponent(owner) {}
  // Published as Caption, so it travels in the component stream; the tests compare it after
  // loading to show that the properties came back and not just an object of the right class.
  AnsiString FCaption;
  int FCount = 0;
};
TK_IMPLEMENT_CLASS(TTestGadget, TComponent)
TK_PROPERTIES(TTestGadget, TK_PROPERTY(Caption, FCaption, FCaption), TK_PROPERTY(Count, FCount, FCount))

// Registered for streaming, but not for documents.
class TForbiddenGadget : public TComponent {
  TK_CLASS(TForbiddenGadget)
  TK_PUBLISHED_PROPERTIES

  explicit TForbiddenGadget(TComponent* owner) : TComponent(owner) {}
  // Shares the property name Caption with TTestGadget, so a stream of this class can also be read
  // into a TTestGadget.
  AnsiString FCaption;
};
TK_IMPLEMENT_CLASS(TForbiddenGadget, TComponent)
TK_PROPERTIES(TForbiddenGadget, TK_PROPERTY(Caption, FCaption, FCaption))

namespace {

using test::TDocFixture;

// Records the control actions the document passes on.
class TActionDoc : public test::TTestRPData {
 public:
  std::vector<std::string> Actions;
  // Keeps the order of the calls as text. A call without a control gets a suffix, so an expected
  // plain name also proves that the control was passed.
  void DoControlAction(TRPControlAction action, int, TObject* control) override {
    // The action's value is the index, so the names must follow the order of TRPControlAction, and
    // a new action needs its name here.
    static const char* const names[] = {"remove",     "afterload", "destroy",    "destroyinundo",
                                        "beforesave", "aftersave", "toundolist", "fromundolist"};
    Actions.push_back(std::string(names[static_cast<int>(action)]) + (control ? "" : " without control"));
  }
};

// The lines of an RPF record written in text mode.
std::vector<std::string> Lines(TMemoryStream& data) {
  // The stream's memory is a block of bytes with a separate size, so the string is built from both
  // and does not depend on a terminating zero.
  const std::string s(static_cast<const char*>(static_cast<const TMemoryStream&>(data).Memory()),
                      static_cast<size_t>(data.Size()));
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < s.size();) {
    // Relies on each line being closed by CR LF. Skipping both characters leaves pos at the end
    // after the last line, so no empty line is added there.
    const size_t end = s.find("\r\n", pos);
    lines.push_back(s.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Feeds the data lines (after the header) to a new item; answers the reader's verdict.
bool ReadRecord(TRPControlItemInfo& item, TCustomRPData* doc, const std::vector<std::string>& lines,
                Longint readMode) {
  AnsiString name;
  TRPFLineMode lineMode = TRPFLineMode::Text;
  TRPFReaderState state = TRPFReaderState::Data;
  const int count = static_cast<int>(lines.size()) - 1;
  for (int i = 0; i < count && state != TRPFReaderState::Skip; ++i)
    if (!item.ReadRPFLine(lines[static_cast<size_t>(i) + 1], doc, readMode, i, count, name, lineMode, state))
      return false;
  return true;
}

// Two separate lists matter here: classes registered for streaming, which both gadgets join before
// each test, and classes allowed in documents, which a test has to extend itself.
class ControlItems : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClass(&TTestGadget::ClassInfo);
    RegisterClass(&TForbiddenGadget::ClassInfo);
  }
  // The list of allowed classes outlives a test, so the gadget is taken off again; otherwise the
  // next test would start with it allowed.
  void TearDown() override { UnregisterDocumentControlClass(&TTestGadget::ClassInfo); }
};

TEST_F(ControlItems, ExtraPropertiesAndCapabilities) {
  TDocFixture f;
  auto item = Own(Create<TRPControlItemInfo>(f.Doc.get()));
  EXPECT_EQ(item->StyleNo, rpsnComponent);
  EXPECT_TRUE(item->Visible);
  // Nothing is counted while the settings have their defaults; after the four lines below the
  // count is 4.
  EXPECT_EQ(item->GetExtraPropertyCount(), 0);
  item->ReadPropertyLine("resizable=1");
  item->ReadPropertyLine("visible=0");
  item->ReadPropertyLine("minheightonpage=5");
  // A negative spacing is raised to 0. That 0 is still written below, because it differs from the
  // default.
  item->ReadPropertyLine("spacing=-3");
  EXPECT_TRUE(item->Resizable);
  EXPECT_FALSE(item->Visible);
  EXPECT_EQ(item->MinHeightOnPage, 5);
  EXPECT_EQ(item->Spacing, 0);
  TMemoryStream data;
  item->SaveExtraProperties(&data);
  // The writer uses its own fixed order, not the order in which the lines were read: resizable was
  // set first but comes third.
  EXPECT_EQ(Lines(data),
            (std::vector<std::string>{"spacing=0", "minheightonpage=5", "resizable=1", "visible=0"}));
  EXPECT_EQ(item->GetExtraPropertyCount(), 4);
  EXPECT_FALSE(item->GetBoolProperty(TRPItemBoolProperty::ibpHasContent));
  EXPECT_TRUE(item->GetBoolProperty(TRPItemBoolProperty::ibpHostsControl));
  EXPECT_TRUE(item->GetBoolProperty(TRPItemBoolProperty::ibpResizable));
  EXPECT_TRUE(item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbPrintAsBitmap, nullptr));
  // A control that follows the document's width is not resized by hand.
  item->PercentWidth = 50;
  EXPECT_FALSE(item->GetBoolProperty(TRPItemBoolProperty::ibpResizable));
  EXPECT_TRUE(item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbWidthDependent, nullptr));
  EXPECT_EQ(item->GetMinWidth(nullptr, nullptr, f.Doc.get()), 20);
  // 50 makes the width depend on the document and 101 does not, yet the value is stored as given
  // and is copied below.
  item->PercentWidth = 101;
  EXPECT_FALSE(item->GetStyledBoolProperty(TRPItemStyledBoolProperty::isbWidthDependent, nullptr));
  // Copies take the settings, never the control.
  auto copy = Own(Create<TRPControlItemInfo>(f.Doc.get()));
  // The item owns its control through this pointer. The copy must end up with none, or two items
  // would free the same component.
  item->Control.reset(Create<TTestGadget>(nullptr));
  copy->AssignItem(item.get());
  EXPECT_EQ(copy->PercentWidth, 101);
  EXPECT_FALSE(copy->Visible);
  EXPECT_EQ(copy->Control, nullptr);
  EXPECT_TRUE(item->OwnsControl(item->Control.get()));
  EXPECT_FALSE(copy->OwnsControl(item->Control.get()));
}

TEST_F(ControlItems, AnAllowedControlSurvivesTheRPFRecord) {
  RegisterDocumentControlClass(&TTestGadget::ClassInfo);
  TActionDoc doc;
  // Without rpfoSaveBinary the component is written as a line of hex digits, which Lines() can
  // split off; raw bytes could contain a line end themselves.
  doc.SetRPFOptions(RPFDefaultOptions - TRPFOptions{rpfoSaveBinary});
  auto* gadget = Create<TTestGadget>(nullptr);
  gadget->FCaption = "hello";
  gadget->FCount = 7;
  // The item takes over the gadget, so the test does not free it, and the pointer stays usable
  // further down because the item lives to the end of the test.
  auto item = Own(TRPControlItemInfo::CreateWithControl(&doc, gadget, 1));
  item->Resizable = true;
  TMemoryStream data;
  item->SaveRPF(&data, &doc, 3, 0, "name", nullptr, false);
  const std::vector<std::string> lines = Lines(data);
  ASSERT_EQ(lines.size(), 5u);
  // The second number counts the lines after the header: name, class, one extra property and the
  // body make 4.
  EXPECT_EQ(lines[0], "-5 4 0 0 0 0 1");
  EXPECT_EQ(lines[1], "name");
  EXPECT_EQ(lines[2], "TTestGadget");
  EXPECT_EQ(lines[3], "resizable=1");
  // Checked before the record is read back, since reading uses the same document and could add
  // actions of its own.
  EXPECT_EQ(doc.Actions, (std::vector<std::string>{"beforesave", "aftersave"}));

  auto read = Own(Create<TRPControlItemInfo>(&doc));
  ASSERT_TRUE(ReadRecord(*read, &doc, lines, rpfReadModeText));
  auto* back = dynamic_cast<TTestGadget*>(read->Control.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->FCaption, "hello");
  EXPECT_EQ(back->FCount, 7);
  EXPECT_TRUE(read->Resizable);
  EXPECT_EQ(doc.GetRPFWarnings(), 0);

  // The binary block is the component stream behind its length.
  TMemoryStream block;
  WriteComponentBlock(&block, gadget);
  const AnsiString bytes = ComponentToString(gadget);
  // Four bytes of length come first, then exactly the bytes that ComponentToString gives.
  ASSERT_EQ(block.Size(), static_cast<Int64>(bytes.size()) + 4);
  TComponent* loaded = nullptr;
  ASSERT_TRUE(LoadComponentFromString(bytes, loaded, ""));
  auto own = Own(loaded);
  EXPECT_EQ(static_cast<TTestGadget*>(loaded)->FCaption, "hello");
}

TEST_F(ControlItems, DocumentsCreateOnlyAllowedClasses) {
  auto* gadget = Create<TTestGadget>(nullptr);
  gadget->FCaption = "x";
  auto forbidden = Own(Create<TForbiddenGadget>(nullptr));
  // Both streams are made before any class is allowed: the list restricts what a document creates,
  // not what can be written.
  const AnsiString allowedHex = ComponentToHex(gadget);
  const AnsiString forbiddenHex = ComponentToHex(forbidden.get());
  // No item has taken this gadget over, so it is freed by hand; only its hex text is needed from
  // here on.
  Free(gadget);
  RegisterDocumentControlClass(&TTestGadget::ClassInfo);
  struct Case {
    const char* name;
    std::string className, body;
    bool created;
  };
  // The class line decides what is created. An allowed name over the forbidden gadget's stream
  // still gives a TTestGadget, while an unknown name fails even over a good stream.
  const Case cases[] = {
      {"an allowed class", "TTestGadget", allowedHex, true},
      {"a class registered but not allowed", "TForbiddenGadget", forbiddenHex, false},
      {"an unknown class", "TNoSuchGadget", allowedHex, false},
      {"an allowed class line over a stream of another class", "TTestGadget", forbiddenHex, true},
      {"a body that is not a component stream", "TTestGadget", "41424344", false},
      {"a body that is not hex", "TTestGadget", "zz", false},
      {"an empty class line", "", allowedHex, false},
  };
  for (const Case& c : cases) {
    for (bool ignore : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ignore ? ", unknown controls ignored" : ""));
      TDocFixture f;
      f.Doc->SetRPFOptions(ignore ? RPFDefaultOptions + TRPFOptions{rpfoIgnoreUnknownCtrls}
                                  : RPFDefaultOptions);
      auto item = Own(Create<TRPControlItemInfo>(f.Doc.get()));
      const bool ok = ReadRecord(*item, f.Doc.get(), {"-5 3 0 0 0 0 0", "n", c.className, c.body}, 0);
      EXPECT_EQ(item->GetBoolProperty(TRPItemBoolProperty::ibpHasContent), c.created);
      // Ignoring unknown controls changes only the verdict: the item stays without a control and
      // the warning is set in both runs.
      EXPECT_EQ(ok, c.created || ignore);
      EXPECT_EQ(f.Doc->GetRPFWarnings(), c.created ? 0 : rpfwUnknownCtrls);
    }
  }
  // A stream read without a class line names its own class, which must be allowed too.
  TComponent* made = nullptr;
  EXPECT_FALSE(LoadComponentFromHex(forbiddenHex, made, ""));
  EXPECT_EQ(made, nullptr);
  UnregisterDocumentControlClass(&TTestGadget::ClassInfo);
  EXPECT_FALSE(LoadComponentFromHex(allowedHex, made, "")) << "the list starts empty";
}

}  // namespace
}  // namespace tk
