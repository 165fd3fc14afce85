// Copying a selection: which formats go on the clipboard for which options, in which order, and the
// exact blocks (the Unicode text with one terminating zero, the RPF block with its length prefix).
#include <gtest/gtest.h>

#include "richtext/layout/RPClipboard.h"
#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/rtl/ScopeGuard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {
namespace {

using test::ViewerFixture;

// Records what a copy puts, in order; blocks as "unicode:", "rpf:" or "rtf:" followed by their bytes.
class TRecordingClipboard : public IRPClipboard {
 public:
  std::vector<std::string> Log;
  void Open() override { Log.push_back("open"); }
  void Close() override { Log.push_back("close"); }
  void Clear() override { Log.push_back("clear"); }
  void SetText(const AnsiString& text) override { Log.push_back("text:" + text); }
  void SetBlock(TRPClipFormat format, std::string_view bytes) override {
    const char* names[] = {"unicode:", "rpf:", "rtf:"};
    Log.push_back(names[static_cast<int>(format)] + std::string(bytes));
  }
  void SetPicture(TPicture*) override { Log.push_back("picture"); }
};

// A document with an RPF writer of its own: it writes a fixed record.
class TRPFWritingData : public test::TFixedViewerData {
 public:
  using TFixedViewerData::TFixedViewerData;
  bool WriteSelectionRPF(TStream* stream, TColor, TRPBackground*) override {
    stream->Write("RPF!", 4);
    return true;
  }
};

struct CopyFixture : ViewerFixture {
  TRecordingClipboard Clipboard;
  IRPClipboard* Previous = SetRPClipboard(&Clipboard);
  ~CopyFixture() { SetRPClipboard(Previous); }
  explicit CopyFixture(bool writesRPF = false) {
    if (writesRPF) Doc.reset(Create<TRPFWritingData>(&Host));
    Doc->AddText("hello", 0, 0);
    Doc->AddText("world", 0, 0);
    Format();
  }
};

// The viewer's initial options.
const TRPOptions kInitialOptions{rpoAllowSelection,  rpoScrollToEnd,      rpoShowPageBreaks,
                                 rpoAutoCopyText,    rpoAutoCopyRPF,      rpoAutoCopyImage,
                                 rpoAutoCopyRTF,     rpoFormatInvalidate, rpoDblClickSelectsWord,
                                 rpoRClickDeselects, rpoFastFormatting};

TEST(ClipboardCopy, FormatsFollowTheOptions) {
  const std::string unicode = std::string("unicode:") + std::string("e\0l\0l\0o\0\r\0\n\0w\0\0\0", 16);
  struct Case {
    const char* Name;
    TRPOptions Options;
    bool NT;
    bool WritesRPF;
    std::vector<std::string> Log;
  };
  const Case cases[] = {
      {"initial options: RPF (its length first), text and RTF",
       kInitialOptions,
       true,
       false,
       {"open", "clear",
        std::string("rpf:+\0\0\0", 8) + "-8 1 3\r\n0 1 0 0 0 0\r\nello\r\n0 1 0 0 0 0\r\nw\r\n",
        "text:ello\r\nw", "rtf", "close"}},
      {"with another RPF writer: the block starts with the length of what follows",
       kInitialOptions,
       true,
       true,
       {"open", "clear", std::string("rpf:\x04\0\0\0RPF!", 12), "text:ello\r\nw", "rtf", "close"}},
      {"Unicode text with one terminating zero; NT makes CF_TEXT from it",
       TRPOptions{rpoAutoCopyText, rpoAutoCopyUnicodeText},
       true,
       false,
       {"open", "clear", unicode, "close"}},
      {"before NT both texts",
       TRPOptions{rpoAutoCopyText, rpoAutoCopyUnicodeText},
       false,
       false,
       {"open", "clear", "text:ello\r\nw", unicode, "close"}},
      {"no copying option and no OnCopy: nothing", TRPOptions{rpoAllowSelection}, true, false, {}},
  };
  for (const Case& c : cases) {
    CopyFixture f(c.WritesRPF);
    f.Host.Options = c.Options;
    const bool nt = IsWinNT;
    IsWinNT = c.NT;
    ScopeGuard restore([&] { IsWinNT = nt; });
    f.Doc->SetSelectionBounds(0, 2, 1, 2);
    EXPECT_EQ(f.Doc->CopyToClipboard(clNone, nullptr), !c.Log.empty()) << c.Name;
    // The RTF writer's own tests check its text: here only that the block is RTF.
    std::vector<std::string> log = f.Clipboard.Log;
    for (std::string& entry : log)
      if (entry.rfind("rtf:{\\rtf1", 0) == 0) entry = "rtf";
    EXPECT_EQ(log, c.Log) << c.Name;
  }
}

TEST(ClipboardCopy, CollapsedSelectionWritesNothing) {
  CopyFixture f;
  f.Host.Options = kInitialOptions;
  f.Doc->SetSelectionBounds(0, 2, 0, 2);
  const int selects = f.Host.Selects;
  EXPECT_TRUE(f.Doc->CopyToClipboard(clNone, nullptr));
  EXPECT_TRUE(f.Clipboard.Log.empty());
  EXPECT_EQ(f.Doc->SelStartDrawItem, -1);  // dropped, with OnSelect
  EXPECT_EQ(f.Host.Selects, selects + 1);
  // OnCopy alone makes a copy happen, and it runs inside the open clipboard.
  f.Host.Options = TRPOptions{rpoAllowSelection};
  f.Host.OnCopy = true;
  f.Doc->SetSelectionBounds(0, 1, 0, 3);
  EXPECT_TRUE(f.Doc->CopyToClipboard(clNone, nullptr));
  EXPECT_EQ(f.Host.Copies, 1);
  EXPECT_EQ(f.Clipboard.Log, (std::vector<std::string>{"open", "clear", "close"}));
}

TEST(ClipboardCopy, SelectedTextInBothEncodings) {
  CopyFixture f;
  f.Style->TextStyles()->GetItem(1)->Unicode = true;
  f.Doc->AddTextWTag(u"\u4e2d\u6587 \U0001F600", 1, 0, TRPTag());  // CJK and a surrogate pair
  f.Format();
  f.Doc->SetSelectionBounds(1, 5, 2, 6);
  AnsiString wide, ansi;
  f.Doc->GetSelText(true, wide);
  EXPECT_EQ(RawUnicodeToWide(wide), u"d\r\n\u4e2d\u6587 \U0001F600");
  f.Doc->GetSelText(false, ansi);
  EXPECT_EQ(ansi.substr(0, 3), "d\r\n");
  f.Doc->Deselect(nullptr, false);
  f.Doc->GetSelText(true, wide);
  EXPECT_TRUE(wide.empty());
}

}  // namespace
}  // namespace tk
