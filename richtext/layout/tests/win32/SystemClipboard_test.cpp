// A viewer document's copy read back from the system clipboard: the Unicode text as one block of the text
// and exactly one terminating zero, the 8-bit text the system derives from it, the RPF block with its
// length prefix, and nothing at all for a collapsed selection.
#include <gtest/gtest.h>

#include <cstring>

#include "richtext/layout/tests/FakeViewerHost.h"
#include "richtext/model/win32/RichPaneFormats.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/rtl/Stream.h"

namespace tk {
namespace {

using test::ViewerFixture;

// The block of a format exactly as the system holds it (GlobalSize bytes); empty when absent.
std::string RawBlock(UINT format) {
  Clipboard()->Open();
  std::string bytes;
  if (HGLOBAL block = GetClipboardData(format)) {
    const void* data = GlobalLock(block);
    if (data) bytes.assign(static_cast<const char*>(data), GlobalSize(block));
    GlobalUnlock(block);
  }
  Clipboard()->Close();
  return bytes;
}

class TRPFWritingData : public test::TFixedViewerData {
 public:
  using TFixedViewerData::TFixedViewerData;
  bool WriteSelectionRPF(TStream* stream, TColor, TRPBackground*) override {
    stream->Write("{rpf}", 5);
    return true;
  }
};

struct SystemCopyFixture : ViewerFixture {
  explicit SystemCopyFixture(bool writesRPF = false) {
    if (writesRPF) Doc.reset(Create<TRPFWritingData>(&Host));
    Style->TextStyles()->GetItem(1)->Unicode = true;
    Doc->AddText("hello", 0, 0);
    Doc->AddTextWTag(u"\u4e2d\u6587 \U0001F600", 1, 0, TRPTag());
    Format();
    Clipboard()->SetAsText("before");
  }
};

TEST(SystemClipboardCopy, UnicodeTextEndsWithExactlyOneZero) {
  SystemCopyFixture f;
  f.Host.Options = TRPOptions{rpoAllowSelection, rpoAutoCopyText, rpoAutoCopyUnicodeText};
  f.Doc->SetSelectionBounds(0, 4, 1, 6);
  ASSERT_TRUE(f.Doc->CopyToClipboard(clNone, nullptr));
  const std::u16string text = u"lo\r\n\u4e2d\u6587 \U0001F600";
  std::string expected(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  expected.append(2, '\0');
  EXPECT_EQ(RawBlock(CF_UNICODETEXT), expected);
  EXPECT_EQ(Clipboard()->AsWideText(), text);
  // The system derives the 8-bit text from the Unicode one.
  EXPECT_EQ(Clipboard()->AsText().substr(0, 4), "lo\r\n");
}

TEST(SystemClipboardCopy, RPFBlockCarriesItsLengthAndTextComesAlong) {
  SystemCopyFixture f(true);
  f.Host.Options = TRPOptions{rpoAllowSelection, rpoAutoCopyText, rpoAutoCopyRPF, rpoAutoCopyRTF};
  f.Doc->SetSelectionBounds(0, 1, 0, 6);
  RegisterRichPaneFormats();
  ASSERT_TRUE(f.Doc->CopyToClipboard(clNone, nullptr));
  EXPECT_EQ(RawBlock(CFRP_RPF), std::string("\x05\0\0\0{rpf}", 9));
  EXPECT_EQ(Clipboard()->AsText(), "hello");
  // The RTF block is the writer's text alone: no length before it, no zero after it.
  const std::string rtf = RawBlock(CFRP_RTF);
  ASSERT_FALSE(rtf.empty());
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(rtf.back(), '}');
}

TEST(SystemClipboardCopy, CollapsedSelectionLeavesTheClipboardAlone) {
  SystemCopyFixture f;
  f.Host.Options = TRPOptions{rpoAllowSelection, rpoAutoCopyText, rpoAutoCopyUnicodeText};
  f.Doc->SetSelectionBounds(0, 3, 0, 3);
  EXPECT_TRUE(f.Doc->CopyToClipboard(clNone, nullptr));
  EXPECT_EQ(Clipboard()->AsText(), "before");
}

}  // namespace
}  // namespace tk
