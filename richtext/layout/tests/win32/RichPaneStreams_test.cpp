// The viewer saving to streams under Wine: plain text in both encodings, RPF with the control's layout and
// colour, RTF with the application's extra code; and its RPF read settings and format events.
#include <gtest/gtest.h>

#include <string>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RPLayoutInfo.h"
#include "richtext/layout/ControlData.h"
#include "richtext/layout/win32/RichPane.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"
#include "toolkit/tests/win32/ControlsFixtures.h"

namespace tk {
namespace {

// Checks what the viewer writes to memory streams as plain text, RPF and RTF, and what an RPF load
// gives back. The fixture builds a formatted pane holding "ab" and "cd" as two paragraphs, and the
// tests save it and compare the raw bytes, which the helper below copies from the start of the
// stream whatever its position. Tests that load must rewind the stream first. The last test writes
// nothing: it checks that settings and events on the control reach its document data.
std::string Bytes(TMemoryStream& s) {
  return {static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size())};
}

class RichPaneStreamsTest : public controlstest::TFormTest {
 protected:
  RichPaneStreamsTest() : TFormTest({100, 100, 500, 400}) {}

  void SetUp() override {
    TFormTest::SetUp();
    style_.reset(Create<TRPStyle>(nullptr));
    pane_ = Add<TRichPane>({10, 10, 300, 200});
    pane_->SetStyle(style_.get());
    pane_->HandleNeeded();
    pane_->AddText("ab", 0, 0);
    pane_->AddText("cd", 0, 0);
    pane_->Format();
  }

  void TearDown() override {
    // The form goes first, taking the pane with it, because the pane still points to the style
    // sheet.
    form_.reset();
    style_.reset();
  }

  // Handlers of the pane's events (public: the tests take their addresses).
 public:
  // Fills in code for the document area only, so the text should turn up once the RTF is saved;
  // for other areas the argument stays as it was passed.
  void Extra(TCustomRichPane*, TRPRTFSaveArea area, TObject*, int, int, bool, AnsiString& code) {
    if (area == rp_rtfs_Doc) code = "{\\*\\zdoc}";
  }
  void Progress(TCustomRichPane*, TRPLongOperation, TRPProgressStage, Byte) { ++progressCalls_; }

 protected:
  TOwned<TRPStyle> style_;
  TRichPane* pane_ = nullptr;
  int progressCalls_ = 0;
};

TEST_F(RichPaneStreamsTest, TextInBothEncodings) {
  TMemoryStream a, w;
  ASSERT_TRUE(pane_->SaveTextToStream(WideString(), &a, 80, false, false));
  EXPECT_EQ(Bytes(a), "ab\r\ncd");
  ASSERT_TRUE(pane_->SaveTextToStreamW(WideString(), &w, 80, false, false));
  // The explicit length of 12 (six characters of two bytes) is needed because the literal holds
  // zero bytes, and a plain C string would end after "a".
  EXPECT_EQ(Bytes(w), std::string("a\0b\0\r\0\n\0c\0d\0", 12));
  // Only the selection, when asked.
  pane_->SetSelectionBounds(1, 1, 1, 2);
  TMemoryStream sel;
  ASSERT_TRUE(pane_->SaveTextToStream(WideString(), &sel, 80, true, false));
  EXPECT_EQ(Bytes(sel), "c");
}

TEST_F(RichPaneStreamsTest, RPFCarriesTheLayoutAndColour) {
  pane_->SetLeftMargin(17);
  pane_->SetColor(clYellow);
  // Evaluated left to right: the layout and background options are added, then binary saving is
  // taken out, so the records can be searched for as text.
  pane_->SetRPFOptions(pane_->RPFOptions() + TRPFOptions{rpfoSaveLayout, rpfoSaveBack} -
                       TRPFOptions{rpfoSaveBinary});
  TMemoryStream s;
  ASSERT_TRUE(pane_->SaveRPFToStream(&s, false));
  const std::string rpf = Bytes(s);
  EXPECT_NE(rpf.find("-7 0 -1 0 0 0 0 " + std::to_string(clYellow) + "\r\n"), std::string::npos) << rpf;
  EXPECT_NE(rpf.find("-9 2 0 0 0 0 3\r\n"), std::string::npos);
  // The layout record loads back with the control's margin.
  TOwned<TRichPane> other(Create<TRichPane>(nullptr));
  TOwned<TRPLayoutInfo> layout(Create<TRPLayoutInfo>());
  // Starts as a value other than the saved one, so finding yellow later proves that the load wrote
  // it.
  TColor color = clNone;
  s.SetPosition(0);
  // Both panes share one style sheet. The second pane is local to the test, so it is destroyed
  // before TearDown frees the sheet.
  other->SetStyle(style_.get());
  other->SetRPFOptions(pane_->RPFOptions() + TRPFOptions{rpfoLoadLayout, rpfoLoadBack});
  ASSERT_TRUE(LoadRPFFromStream(other->RPData(), &s, color, nullptr, layout.get()));
  EXPECT_EQ(layout->LeftMargin, 17);
  EXPECT_EQ(color, clYellow);
  EXPECT_EQ(other->GetItemCount(), 2);
}

TEST_F(RichPaneStreamsTest, DocumentPropertiesSurviveWriteReadWrite) {
  pane_->DocProperties()->Add("Title=Notes");
  // A line break inside a property must not split it: it has to come back as one string, keeping
  // the count at 2.
  pane_->DocProperties()->Add("two\r\nlines");
  TMemoryStream first;
  ASSERT_TRUE(pane_->SaveRPFToStream(&first, false));
  TOwned<TRichPane> other(Create<TRichPane>(nullptr));
  other->SetStyle(style_.get());
  // Loading replaces the list rather than adding to it, so this entry must be gone afterwards.
  other->DocProperties()->Add("stale");
  TColor color = clNone;
  first.SetPosition(0);
  ASSERT_TRUE(LoadRPFFromStream(other->RPData(), &first, color, nullptr, nullptr));
  ASSERT_EQ(other->DocProperties()->Count(), 2);
  EXPECT_EQ(other->DocProperties()->Strings(0), "Title=Notes");
  EXPECT_EQ(other->DocProperties()->Strings(1), "two\r\nlines");
  TMemoryStream second;
  ASSERT_TRUE(other->SaveRPFToStream(&second, false));
  EXPECT_EQ(Bytes(second), Bytes(first));
  // Without the options they are neither written nor read; clearing the document empties them.
  pane_->SetRPFOptions(pane_->RPFOptions() - TRPFOptions{rpfoSaveDocProperties});
  TMemoryStream without;
  ASSERT_TRUE(pane_->SaveRPFToStream(&without, false));
  EXPECT_EQ(Bytes(without).find("Title=Notes"), std::string::npos);
  other->SetRPFOptions(other->RPFOptions() - TRPFOptions{rpfoLoadDocProperties});
  first.SetPosition(0);
  ASSERT_TRUE(LoadRPFFromStream(other->RPData(), &first, color, nullptr, nullptr));
  // The stream still holds both properties and the pane had two from the earlier load, so zero
  // shows that loading empties the old list even when it reads no new one.
  EXPECT_EQ(other->DocProperties()->Count(), 0);
  pane_->Clear();
  EXPECT_EQ(pane_->DocProperties()->Count(), 0);
}

TEST_F(RichPaneStreamsTest, RTFWithTheApplicationsExtraCode) {
  pane_->OnSaveRTFExtra = {this, &RichPaneStreamsTest::Extra};
  TMemoryStream s;
  ASSERT_TRUE(pane_->SaveRTFToStream(&s, false));
  const std::string rtf = Bytes(s);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // The handler supplies no line break; the writer adds it after the extra code.
  EXPECT_NE(rtf.find("{\\*\\zdoc}\r\n"), std::string::npos);
  EXPECT_NE(rtf.find("cd"), std::string::npos);
}

TEST_F(RichPaneStreamsTest, ReadSettingsAndProgress) {
  EXPECT_EQ(pane_->RPFTextStylesReadMode(), rpf_sInsertMerge);
  EXPECT_EQ(pane_->RPFParaStylesReadMode(), rpf_sInsertMerge);
  pane_->SetRPFTextStylesReadMode(rpf_sIgnore);
  pane_->SetRPFParaStylesReadMode(rpf_sInsertMap);
  EXPECT_EQ(pane_->RPData()->GetRPFTextStylesReadMode(), rpf_sIgnore);
  EXPECT_EQ(pane_->RPData()->GetRPFParaStylesReadMode(), rpf_sInsertMap);

  // Must be asked before the next line, since the first call of RTFReadProperties creates the
  // object and turns the answer to true.
  EXPECT_FALSE(pane_->HasRTFReadProperties());
  ASSERT_NE(pane_->RTFReadProperties(), nullptr);
  EXPECT_TRUE(pane_->HasRTFReadProperties());

  EXPECT_FALSE(pane_->RPData()->HasProgressHandler());
  pane_->OnProgress = {this, &RichPaneStreamsTest::Progress};
  EXPECT_TRUE(pane_->RPData()->HasProgressHandler());
  // Raised directly on the document data, without a real load, to show that one notification
  // reaches the control's handler exactly once.
  pane_->RPData()->DoProgress(rploLoading, rpstgStarting, 0);
  EXPECT_EQ(progressCalls_, 1);
}

}  // namespace
}  // namespace tk
