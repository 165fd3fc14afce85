// Component streams: a tree with every property kind written and read back equal, the classic byte
// layout, value forms written by other programs, references and Loaded, a descendant clearing what its
// ancestor set, the methods events name inside an inline record, and the errors of malformed, truncated and
// hostile streams.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/CodePages.h"
#include "tests/support/Table.h"
#include "toolkit/classes/PropAccess.h"
#include "toolkit/classes/Reader.h"
#include "toolkit/classes/Writer.h"
#include "toolkit/rtl/Exceptions.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Owned.h"
#include "toolkit/rtl/WideConvert.h"
#include "toolkit/tests/StreamFixtures.h"

namespace tk {
namespace {

using namespace fixtures;

// Takes the whole buffer whatever the position, so it can be called straight after writing.
std::vector<Byte> Bytes(TMemoryStream& stream) {
  const auto* p = static_cast<const Byte*>(stream.Memory());
  return std::vector<Byte>(p, p + stream.Size());
}

// No ancestor is given, so the result is a complete definition that can be read into a new root.
std::vector<Byte> Write(TComponent* root) {
  TMemoryStream stream;
  WriteComponent(&stream, root);
  return Bytes(stream);
}

// Reads a whole stream into `root`, or into a new root when nil.
TComponent* Read(const std::vector<Byte>& bytes, TComponent* root = nullptr) {
  // The stream is local and gone on return, so nothing in the component returned may depend on it.
  // When no root was passed, the caller has to free the result.
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
  // Writing left the position at the end.
  stream.SetPosition(0);
  return ReadComponent(&stream, root);
}

class ComponentStreamTest : public ::testing::Test {
 protected:
  // Reading finds classes by the names in the stream, so the fixture classes must be registered
  // before a test reads.
  void SetUp() override { RegisterFixtures(); }
  // Tests point this static at a local vector, which dies with the test.
  void TearDown() override { TWidget::LoadedLog = nullptr; }
};

// The sample form holds values chosen at the limits of the stream's forms. They are checked one by
// one first, so that a failure names the property, and then all together through the bytes.
TEST_F(ComponentStreamTest, ATreeWithEveryPropertyKindReadsBackEqual) {
  auto form = BuildSampleForm();
  const std::vector<Byte> written = Write(form.get());

  TOwned<TComponent> copy(Read(written));
  ASSERT_TRUE(Is<TTestForm>(copy.get()));
  auto* read = static_cast<TTestForm*>(copy.get());
  EXPECT_EQ(read->Name(), "Form1");
  EXPECT_EQ(read->FCaption, "Main");
  ASSERT_EQ(read->ComponentCount(), 3);

  auto* timer = As<TTicker>(read->FindComponent("Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->FInterval, 250);
  // The stream holds only the method's name. Binding it to the copy, and not to the form that was
  // written, is the reader's work.
  EXPECT_EQ(timer->FOnTimer, TNotifyEvent(read, &TTestForm::ButtonClick));

  auto* panel = As<TWidget>(read->FindComponent("Panel1"));
  auto* button = As<TWidget>(read->FindComponent("Button1"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  // Panel1 sits in the form and Button1 in Panel1, yet both are found through the form: the parent
  // gives the nesting, the owner gives the name scope.
  EXPECT_EQ(panel->ParentWidget(), read);
  EXPECT_EQ(button->ParentWidget(), panel);
  // 300 is too large for one byte and -70000, read below for Button1, is too large for two, so the
  // integer forms of different widths are exercised.
  EXPECT_EQ(panel->FCount, 300);
  EXPECT_EQ(panel->FShape, shCircle);
  EXPECT_EQ(panel->FFeatures, (TFeatures{feBold, feShadow}));
  // With more than 255 characters this text cannot go into a string whose length is a single byte.
  // The line break and quotes have to come through unchanged.
  EXPECT_EQ(panel->FCaption, std::string(300, 'x') + "\r\n'end'");
  EXPECT_EQ(panel->FTitle, u"\u041F\u0440\u0438\u0432\u0435\u0442 \u20AC");
  // Compared exactly, without a tolerance: the value must keep the full precision of a double.
  EXPECT_EQ(panel->FRatio, 3.14159265358979);
  EXPECT_EQ(panel->FScale, 0.5f);
  // Bit 40 lies beyond a 32-bit integer, so a read that narrowed the value would give 0.
  EXPECT_EQ(panel->FBig, Int64{1} << 40);
  EXPECT_EQ(panel->FKey, 'x');
  EXPECT_EQ(panel->FWideKey, u'\u20AC');
  EXPECT_FALSE(panel->FVisible);
  EXPECT_EQ(panel->FShade, 0x0000FF);
  EXPECT_EQ(panel->Font()->FName, "Arial");
  EXPECT_EQ(panel->Font()->FSize, 12);
  EXPECT_EQ(panel->Font()->FStyle, TFeatures{feItalic});
  ASSERT_EQ(panel->Entries()->Count(), 2);
  EXPECT_EQ(static_cast<TEntry*>(panel->Entries()->Items(0))->FCaption, "first");
  EXPECT_EQ(static_cast<TEntry*>(panel->Entries()->Items(0))->FValue, 7);
  EXPECT_EQ(static_cast<TEntry*>(panel->Entries()->Items(1))->FData, (std::vector<Byte>{0, 1, 2, 0xFF}));
  EXPECT_EQ(panel->Lines()->Text(), "one\r\ntwo\r\n");
  EXPECT_EQ(panel->FBlob, (std::vector<Byte>{0xDE, 0xAD, 0xBE, 0xEF}));
  EXPECT_EQ(panel->FOnClick, TNotifyEvent(read, &TTestForm::ButtonClick));
  // This event type has its own signature, and its handler is looked up just as the simpler ones
  // are.
  EXPECT_EQ(panel->FOnClose, TCloseEvent(read, &TTestForm::FormClose));
  // The two widgets refer to each other, so whichever is read first names one that does not exist
  // yet.
  EXPECT_EQ(panel->Buddy(), button);
  EXPECT_EQ(button->Buddy(), panel);
  EXPECT_EQ(button->FCount, -70000);
  EXPECT_EQ(button->Tag(), -98);
  EXPECT_EQ(button->FOnChange, TNotifyEvent(read, &TTestForm::ListChange));
  // Calls through the event, which shows that the bound pair of instance and method really works
  // and does not merely compare equal.
  panel->FOnClick(nullptr);
  EXPECT_EQ(read->clicks, 1);

  // Writing the copy again catches differences in properties that have no check above.
  EXPECT_EQ(Write(read), written);
}

// Builds the expected bytes by hand next to a small form. Only values that differ from their
// defaults appear, so a changed default in the fixtures changes these bytes as well.
TEST_F(ComponentStreamTest, TheBytesFollowTheClassicLayout) {
  TTestForm form(nullptr);
  form.SetName("Form1");
  auto* timer = new TTicker(&form);
  timer->SetName("Timer1");
  timer->FInterval = 250;
  timer->FEnabled = false;
  auto* panel = new TWidget(&form);
  panel->SetName("Panel1");
  panel->SetParentWidget(&form);
  panel->FCount = 5;
  panel->FShape = shCircle;
  panel->FFeatures = {feBold, feShadow};
  panel->FCaption = "Hi";
  panel->FShade = 0x0000FF;
  panel->FBig = Int64{1} << 33;
  panel->FWideKey = u'A';
  panel->Font()->FSize = 10;
  static_cast<TEntry*>(panel->Entries()->Add())->FCaption = "a";
  panel->Lines()->Add("l");

  TStreamBytes expected;
  // A record is its class and name, then the property list closed by an End, then the child list
  // closed by another. The root sets no property, so its list closes at once, and the End of its
  // child list comes last of all.
  expected.Sig().Object("TTestForm", "Form1").End();
  // 250 is above 127, the largest signed byte, so it takes the two-byte form. The value false is a
  // single byte with no data after it.
  expected.Object("TTicker", "Timer1").Str("Interval").Int16(250).Str("Enabled").U8(8).End().End();
  // The order is that of the class, not of the assignments above: Shade was set before Big and
  // WideKey and is written after them. It goes out by name because 0x0000FF has one. The font's
  // size stands in the widget's own list under a dotted path. The three closing Ends are those of
  // the Lines list, the property list and the child list.
  expected.Object("TWidget", "Panel1")
      .Str("Count")
      .Int8(5)
      .Str("Shape")
      .Ident("shCircle")
      .Str("Features")
      .U8(11)
      .Str("feBold")
      .Str("feShadow")
      .Str("")
      .Str("Caption")
      .String("Hi")
      .Str("Big")
      .U8(19)
      .U64(Int64{1} << 33)
      .Str("WideKey")
      .WString(u"A")
      .Str("Shade")
      .Ident("shRed")
      .Str("Font.Size")
      .Int8(10)
      .Str("Entries")
      .U8(14)
      .U8(1)
      .Str("Caption")
      .String("a")
      .End()
      .End()
      .Str("Lines.Strings")
      .U8(1)
      .String("l")
      .End()
      .End()
      .End();
  // Closes the root's child list, which holds both records.
  expected.End();
  EXPECT_EQ(Write(&form), expected.Bytes());
}

TEST_F(ComponentStreamTest, ValueFormsOfOtherProgramsRead) {
  // Long and UTF-8 strings, a double, a single, a currency, 64-bit integers, strings of the other width,
  // a collection item with its order, a child position prefix and a legacy property name.
  // The strings of the other width convert through the ANSI code page.
  const testsupport::TCodePageText& word = testsupport::AnsiWord();
  // These are forms that the reader must accept although the writer here may choose others, so the
  // bytes are built by hand and nothing is compared after writing back.
  TStreamBytes s;
  s.Sig().Object("TTestForm", "Form1").Str("Caption").Utf8String(UTF8Encode(word.wide)).End();
  // The prefix carries a child position ahead of the record. Ratio holds the bits of the double
  // 1.5 and Scale those of the single 0.25. The item of Entries is preceded by its order, 3, yet
  // becomes the only item at index 0. Legacy comes after Count and sets the same field, so 42
  // replaces -2.
  s.U8(0xF2)
      .Int8(0)
      .Object("TWidget", "Panel1")
      .Str("Title")
      .String("plain")
      .Str("Caption")
      .WString(u"wide " + word.wide)
      .Str("Ratio")
      .U8(21)
      .U64(0x3FF8000000000000ULL)
      .Str("Scale")
      .U8(15)
      .U32(0x3E800000)
      .Str("Big")
      .U8(19)
      .U64(static_cast<std::uint64_t>(-5))
      .Str("Count")
      .Int32(-2)
      .Str("Entries")
      .U8(14)
      .Int8(3)
      .U8(1)
      .Str("Value")
      .Int16(-300)
      .End()
      .End()
      .Str("Legacy")
      .Int8(42)
      .Str("Font.Name")
      .LString("Courier")
      .End()
      .End();
  // A currency is a 64-bit integer counting ten-thousandths, so 25000 reads as 2.5. A colour may
  // also be given as a number instead of a name.
  s.Object("TWidget", "Panel2").Str("Ratio").U8(16).U64(25000).Str("Shade").Int32(0x123456).End().End();
  // The design position of a non-visual component.
  s.Object("TTicker", "Timer1").Str("Left").Int8(8).Str("Top").Int16(300).End().End();
  s.End();
  TOwned<TComponent> root(Read(s.Bytes()));
  auto* form = As<TTestForm>(root.get());
  // The UTF-8 text arrives in a property of ANSI strings, so it is converted on reading.
  EXPECT_EQ(form->FCaption, word.ansi);
  auto* panel = As<TWidget>(form->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->FTitle, u"plain");
  EXPECT_EQ(panel->FCaption, "wide " + word.ansi);
  EXPECT_EQ(panel->FRatio, 1.5);
  EXPECT_EQ(panel->FScale, 0.25f);
  EXPECT_EQ(panel->FBig, -5);
  EXPECT_EQ(panel->FCount, 42);  // the legacy name came later
  ASSERT_EQ(panel->Entries()->Count(), 1);
  EXPECT_EQ(static_cast<TEntry*>(panel->Entries()->Items(0))->FValue, -300);
  EXPECT_EQ(panel->Font()->FName, "Courier");
  auto* panel2 = As<TWidget>(form->FindComponent("Panel2"));
  EXPECT_EQ(panel2->FRatio, 2.5);
  EXPECT_EQ(panel2->FShade, 0x123456);
  // Left fills the low 16 bits and Top the high 16: 300 * 65536 + 8 = 19660808.
  EXPECT_EQ(form->FindComponent("Timer1")->DesignInfo(), (300 << 16) | 8);
}

TEST_F(ComponentStreamTest, ReferencesResolveBeforeLoadedWhichRunsRootFirstInReadingOrder) {
  auto form = BuildSampleForm();
  const auto written = Write(form.get());
  std::vector<std::string> log;
  // Set only after the sample form is built and written, so the log holds nothing but the read.
  TWidget::LoadedLog = &log;
  TOwned<TComponent> copy(Read(written));
  // An entry is the widget's name, '>' and its buddy's name. Button1 is read after Panel1, so
  // "Panel1>Button1" can appear only if references were resolved before the first Loaded. Timer1
  // is missing because the log belongs to TWidget.
  EXPECT_EQ(log, (std::vector<std::string>{"Form1>", "Panel1>Button1", "Button1>Panel1"}));
  auto* panel = As<TWidget>(copy->FindComponent("Panel1"));
  // The loading state must already be set when the constructor runs, so that code called from
  // there can tell a component being read from one made by the program.
  EXPECT_TRUE(panel->LoadingAtConstruction);
  EXPECT_FALSE(panel->ComponentState().Contains(csLoading));
  EXPECT_FALSE(panel->ComponentState().Contains(csReading));
  EXPECT_FALSE(copy->ComponentState().Contains(csLoading));
}

TEST_F(ComponentStreamTest, ReadingIntoAnExistingRootKeepsItsClassAndSetsItsValues) {
  auto form = BuildSampleForm();
  const auto written = Write(form.get());
  // The stream names TTestForm as the root's class, but an instance passed in is used as it is,
  // here one of a descendant.
  TDerivedForm target(nullptr);
  EXPECT_EQ(Read(written, &target), &target);
  EXPECT_EQ(target.Name(), "Form1");
  EXPECT_EQ(target.ComponentCount(), 3);
  // Handlers are bound to the instance passed in.
  EXPECT_EQ(As<TWidget>(target.FindComponent("Panel1"))->FOnClick,
            TNotifyEvent(&target, &TTestForm::ButtonClick));
}

TEST_F(ComponentStreamTest, ADescendantWritesNilWhereItClearedItsAncestorsHandlerOrReference) {
  // Two separate trees with the same contents, so that the only differences are those made below.
  auto ancestor = BuildSampleForm();
  auto descendant = BuildSampleForm();
  auto* panel = As<TWidget>(descendant->FindComponent("Panel1"));
  panel->FOnClick = TNotifyEvent();
  panel->SetBuddy(nullptr);
  // Cleared where the ancestor has none either: nothing to write.
  As<TWidget>(ancestor->FindComponent("Button1"))->SetBuddy(nullptr);
  As<TWidget>(descendant->FindComponent("Button1"))->SetBuddy(nullptr);
  TMemoryStream stream;
  // An omitted property means "as in the ancestor", so a value that was cleared must be written
  // out as nil, or reading would leave the ancestor's value in place. Button1 has no buddy on
  // either side and its record stays empty.
  WriteDescendent(&stream, descendant.get(), ancestor.get());
  const auto written = Bytes(stream);
  EXPECT_EQ(BinaryToText(written),
            "inherited Form1: TTestForm\r\n"
            "  inherited Timer1: TTicker\r\n"
            "  end\r\n"
            "  inherited Panel1: TWidget\r\n"
            "    Buddy = nil\r\n"
            "    OnClick = nil\r\n"
            "    inherited Button1: TWidget\r\n"
            "    end\r\n"
            "  end\r\n"
            "end\r\n");

  // A fresh sample form starts with the handler and the buddy set, so finding them empty
  // afterwards proves that the nil values were read and applied.
  auto rebuilt = BuildSampleForm();
  Read(written, rebuilt.get());
  auto* rebuiltPanel = As<TWidget>(rebuilt->FindComponent("Panel1"));
  EXPECT_FALSE(rebuiltPanel->FOnClick);
  EXPECT_EQ(rebuiltPanel->Buddy(), nullptr);
}

// ButtonClick exists in the frame and, by inheritance, in the root, and the frame's wins.
// ExtraClick exists only in TDerivedForm, so the search goes on to the root.
TEST_F(ComponentStreamTest, EventsInAnInlineRecordNameTheInlineComponentsMethodsBeforeTheRoots) {
  const std::string text =
      "object Form1: TDerivedForm\r\n"
      "  inline Frame1: TTestForm\r\n"
      "    OnClick = ButtonClick\r\n"
      "    OnChange = ExtraClick\r\n"
      "  end\r\n"
      "end\r\n";
  // As returns a plain pointer that the test must free. Free as the deleter destroys it through
  // the toolkit's own way of freeing objects.
  std::unique_ptr<TDerivedForm, void (*)(TObject*)> form(As<TDerivedForm>(Read(TextToBinary(text))), Free);
  auto* frame = As<TTestForm>(form->FindComponent("Frame1"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->FOnClick, TNotifyEvent(frame, &TTestForm::ButtonClick));
  EXPECT_EQ(frame->FOnChange, TNotifyEvent(form.get(), &TDerivedForm::ExtraClick));
  // The text must come back the same: the record stays inline and both handlers keep their bare
  // names, although they belong to different instances.
  EXPECT_EQ(BinaryToText(Write(form.get())), text);
}

// One malformed stream: what follows a sound beginning and the exact message it must raise.
struct BadStream {
  const char* name;
  std::function<void(TStreamBytes&)> body;  // after the signature and the root's head
  const char* message;
};

TEST_F(ComponentStreamTest, MalformedStreamsRaiseTheReadErrorsAndLeaveNothingBehind) {
  // A body starts inside the root's property list. Rows about child components therefore begin
  // with an End that closes that list. Most bodies stop where the error is expected, but an
  // unresolved reference shows only after reading is complete, so that row closes both lists. The
  // length 0xFFFFFFFF is -1 as a signed 32-bit number and must be refused, not used.
  const BadStream rows[] = {
      {"unknown property", [](TStreamBytes& s) { s.Str("Colour").Int8(1); },
       "Property Colour does not exist"},
      {"unknown nested property", [](TStreamBytes& s) { s.Str("Font.Weight").Int8(1); },
       "Property Weight does not exist"},
      {"path through a non-object", [](TStreamBytes& s) { s.Str("Count.Size").Int8(1); },
       "Property Count does not exist"},
      {"string for an integer", [](TStreamBytes& s) { s.Str("Count").String("12"); },
       "Invalid property value"},
      {"integer for an enumeration", [](TStreamBytes& s) { s.Str("Shape").Int8(1); },
       "Invalid property value"},
      {"unknown enumeration value", [](TStreamBytes& s) { s.Str("Shape").Ident("shOval"); },
       "Invalid property value"},
      {"unknown set element", [](TStreamBytes& s) { s.Str("Features").U8(11).Str("feBlink").Str(""); },
       "Invalid property value"},
      {"unknown colour name", [](TStreamBytes& s) { s.Str("Shade").Ident("shPink"); },
       "Invalid property value"},
      {"two characters for a wide char", [](TStreamBytes& s) { s.Str("WideKey").WString(u"ab"); },
       "Invalid property value"},
      {"empty string for a char", [](TStreamBytes& s) { s.Str("Key").String(""); }, "Invalid property value"},
      {"unpublished handler", [](TStreamBytes& s) { s.Str("OnClick").Ident("Nowhere"); },
       "Invalid property value"},
      {"handler of another signature", [](TStreamBytes& s) { s.Str("OnClick").Ident("FormClose"); },
       "Invalid property value"},
      {"identifier for a collection", [](TStreamBytes& s) { s.Str("Entries").Int8(0); },
       "Invalid property value"},
      {"write to a read-only object", [](TStreamBytes& s) { s.Str("Font").U8(13); }, "Property is read-only"},
      {"unresolved reference", [](TStreamBytes& s) { s.Str("Buddy").Ident("Nobody").End().End(); },
       "Unresolved reference to Nobody"},
      {"unknown class", [](TStreamBytes& s) { s.End().Object("TNope", "X").End().End().End(); },
       "Class TNope not found"},
      {"class that is no component",
       [](TStreamBytes& s) { s.End().Object("TObject", "X").End().End().End(); }, "Class TObject not found"},
      {"duplicate name",
       [](TStreamBytes& s) {
         // The names differ only in case, which still makes them duplicates.
         s.End().Object("TTicker", "T1").End().End().Object("TTicker", "t1").End().End().End();
       },
       "A component named t1 already exists"},
      {"invalid name", [](TStreamBytes& s) { s.End().Object("TTicker", "1st").End().End().End(); },
       "'1st' is not a valid component name"},
      {"inherited record without ancestor",
       [](TStreamBytes& s) { s.End().U8(0xF1).Object("TTicker", "T9").End().End().End(); },
       "Ancestor for 'T9' not found"},
      {"long string beyond the end",
       [](TStreamBytes& s) { s.Str("Caption").U8(12).U32(0x7FFFFFF0).Raw("abc"); }, "Stream read error"},
      {"negative length", [](TStreamBytes& s) { s.Str("Title").U8(18).U32(0xFFFFFFFF); },
       "Stream read error"},
      {"binary beyond the end", [](TStreamBytes& s) { s.Str("Blob").U8(10).U32(100).Raw("ab"); },
       "Stream read error"},
      {"short string cut short", [](TStreamBytes& s) { s.Str("Caption").U8(6).U8(50).Raw("abc"); },
       "Stream read error"},
      {"stream ends inside a value", [](TStreamBytes& s) { s.Str("Count").U8(4).U16(1); },
       "Stream read error"},
      {"stream ends before the end of the list", [](TStreamBytes& s) { s.Str("Count").Int8(1); },
       "Stream read error"},
      {"unknown value type", [](TStreamBytes& s) { s.Str("Legacy").U8(99); }, "Invalid property value"},
  };
  testsupport::ForEachRow(rows, [](const BadStream& r) {
    TStreamBytes s;
    s.Sig().Object("TTestForm", "Form1");
    r.body(s);
    // A new root is freed with everything made for it (the leak checker of the native build watches).
    try {
      // When Read throws, there is no pointer for TOwned to hold, so the reader itself must free
      // the root it made.
      TOwned<TComponent> root(Read(s.Bytes()));
      // ADD_FAILURE lets the lambda go on to the second half; FAIL would return from it.
      ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message, r.message);
    }
    // An existing root keeps only what it had, and leaves its loading state.
    TTestForm form(nullptr);
    // Owned by the form before the read. The count of 1 below means that this one stays and that
    // components made by the failed read are gone, such as T1 in the duplicate row.
    new TTicker(&form);
    // The same bytes are read a second time, now into a root the reader does not own and must not
    // free.
    EXPECT_THROW(Read(s.Bytes(), &form), EReadError);
    EXPECT_EQ(form.ComponentCount(), 1);
    // A component left in either state would go on behaving as if it were still being read.
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
    EXPECT_FALSE(form.ComponentState().Contains(csReading));
  });
}

TEST_F(ComponentStreamTest, BadSignaturesAndDisallowedClassesAreRefused) {
  // The signature is TPF0, so the last character is wrong.
  EXPECT_THROW(Read({'T', 'P', 'F', '1', 0}), EReadError);
  try {
    // With no bytes at all the read fails before there is a signature to compare, hence the
    // different message.
    Read({});
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream read error");
  }

  // A stream that may hold no components of its own: even a registered class is refused.
  TStreamBytes s;
  s.Sig().Object("TTestForm", "Form1").End().Object("TTicker", "T1").End().End().End();
  TMemoryStream stream;
  stream.WriteBuffer(s.Bytes().data(), static_cast<Longint>(s.Bytes().size()));
  stream.SetPosition(0);
  TTestForm form(nullptr);
  TReader reader(&stream);
  // TTicker is registered but not in this list, and the message is the one an unregistered class
  // gets. The root is not created from the stream, as the caller supplies it.
  reader.AllowedClasses = {&TWidget::ClassInfo};
  try {
    reader.ReadRootComponent(&form);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Class TTicker not found");
  }
}

TEST_F(ComponentStreamTest, NestingIsBounded) {
  // Lists inside lists, far deeper than any definition needs, skipped after a handled error.
  TStreamBytes s;
  // Colour is unknown, which raises an error the handler accepts. The reader then has to skip its
  // value, and that value is the endless nesting.
  s.Sig().Object("TTestForm", "Form1").Str("Colour");
  // The lists are opened and never closed. The message checked below tells that the depth limit
  // stopped the reader before it ran out of bytes.
  for (int i = 0; i < 10000; ++i) s.U8(1);
  TMemoryStream stream;
  stream.WriteBuffer(s.Bytes().data(), static_cast<Longint>(s.Bytes().size()));
  stream.SetPosition(0);
  struct Handler {
    // Accepts whatever it is told, and the nesting error must reach the caller all the same;
    // otherwise a lenient handler would switch the limit off.
    void OnError(TReader*, const AnsiString&, bool& handled) { handled = true; }
  } handler;
  TTestForm form(nullptr);
  TReader reader(&stream);
  reader.OnError = TReaderError(&handler, &Handler::OnError);
  try {
    reader.ReadRootComponent(&form);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream nesting too deep");
  }

  // Components inside components.
  TStreamBytes deep;
  // Child records opened inside one another and never closed. The limit has to act within 100
  // levels, as the end of the data would give "Stream read error" instead.
  deep.Sig().Object("TTestForm", "Form1").End();
  for (int i = 0; i < 100; ++i) deep.Object("TTestForm", "").End();
  try {
    Read(deep.Bytes());
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message, "Stream nesting too deep");
  }
}

TEST_F(ComponentStreamTest, AnErrorHandlerSkipsTheBadPropertyAndReadingGoesOn) {
  TStreamBytes s;
  // The bad value is a list of an integer and a string. Skipping must consume it up to its own
  // End, or the next bytes would be taken for the wrong thing and Count and Shape would not be
  // recognised.
  s.Sig()
      .Object("TTestForm", "Form1")
      .Str("Colour")
      .U8(1)
      .Int8(1)
      .String("x")
      .End()
      .Str("Count")
      .String("not a number")
      .Str("Shape")
      .Ident("shSquare")
      .End()
      .End();
  TMemoryStream stream;
  stream.WriteBuffer(s.Bytes().data(), static_cast<Longint>(s.Bytes().size()));
  stream.SetPosition(0);
  TTestForm form(nullptr);
  std::vector<std::string> messages;
  struct Handler {
    // A pointer, as the vector belongs to the test and is inspected after reading.
    std::vector<std::string>* messages;
    void OnError(TReader*, const AnsiString& message, bool& handled) {
      messages->push_back(message);
      // Without this the error would end the read.
      handled = true;
    }
  } handler{&messages};
  TReader reader(&stream);
  reader.OnError = TReaderError(&handler, &Handler::OnError);
  reader.ReadRootComponent(&form);
  EXPECT_EQ(messages, (std::vector<std::string>{"Property Colour does not exist", "Invalid property value"}));
  // Shape comes after both bad properties, so its value shows that the reader was in the right
  // place again after each skip.
  EXPECT_EQ(form.FShape, shSquare);
  // The rejected string left the field at its initial value.
  EXPECT_EQ(form.FCount, 0);
}

TEST_F(ComponentStreamTest, AComponentReadIntoAgainIsToldLoadedForEachRead) {
  // A carrier reads one helper component once per cell (its Loaded balances each read).
  TWidget helper(nullptr);
  helper.SetName("TD");
  TMemoryStream data;
  {
    // The block ends the writer's life before the data is rewound and read. It writes two bare
    // records of the same component one after the other, with different counts.
    TWriter writer(&data);
    writer.SetRoot(&helper);
    helper.FCount = 1;
    writer.WriteComponent(&helper);
    helper.FCount = 2;
    writer.WriteComponent(&helper);
  }
  // Cleared so that the 1 below can come only from the stream.
  helper.FCount = 0;
  data.SetPosition(0);
  std::vector<std::string> log;
  TWidget::LoadedLog = &log;
  TTestForm carrier(nullptr);
  TReader reader(&data);
  // The root is the carrier, not the helper: the helper is read as a component within someone
  // else's reading.
  reader.SetRoot(&carrier);
  // One call consumes exactly one record, which leaves the position at the next for the second
  // call.
  reader.ReadComponent(&helper);
  EXPECT_EQ(helper.FCount, 1);
  reader.ReadComponent(&helper);
  EXPECT_EQ(helper.FCount, 2);
  // Two reads give two entries. No buddy is set, so nothing follows the '>'.
  EXPECT_EQ(log, (std::vector<std::string>{"TD>", "TD>"}));
}

}  // namespace
}  // namespace tk
