// What drags hand over and what drops read: the selection's blocks as a drag renders them, the drop
// caret's placement, and the reading of other programs' blocks (the component's own format behind its
// length, link titles, the source folder of "HTML Format"), which never reaches past a block.
#include "richtext/layout/DropData.h"

#include <gtest/gtest.h>

#include "richtext/layout/DropCaret.h"
#include "richtext/layout/tests/FakeViewerHost.h"
#include "toolkit/base/Endian.h"
#include "toolkit/rtl/ShellDropBlocks.h"

namespace tk {
namespace {

using namespace std::string_literals;

// The first four bytes hold the length, lowest byte first. An empty result stands for an empty
// document as well as for a bad block, so the result alone cannot tell them apart.
TEST(DropData, RPFBlockContentIsBoundedByTheBlock) {
  struct Case {
    const char* Name;
    // The s suffix keeps the zero bytes inside the literals. The 0x7f length is a literal of its
    // own because a hex escape would take the following "abc" as more digits.
    std::string Block;
    std::string Content;
  } cases[] = {
      {"shorter than the length field", "\x05\0\0"s, ""},
      {"exactly the announced bytes", "\x03\0\0\0abc"s, "abc"},
      {"bytes after the announced ones are not RPF", "\x02\0\0\0abcd"s, "ab"},
      {"a length past the block gives nothing", "\xff\xff\xff\x7f"s + "abc", ""},
      {"an empty document", "\0\0\0\0"s, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RPFBlockContent(c.Block), c.Content) << c.Name;
}

TEST(DropData, LinkTitleDropsTheShortcutExtension) {
  EXPECT_EQ(LinkTitleFromFileName("Example page.url"), "Example page");
  EXPECT_EQ(LinkTitleFromFileName("a.url"), "a");
  // A name that is nothing but the extension is kept, so the title does not become empty.
  EXPECT_EQ(LinkTitleFromFileName(".url"), ".url");
  EXPECT_EQ(LinkTitleFromFileName(""), "");
}

TEST(DropData, HtmlSourceFolderOnlyFromALocalDrive) {
  // The folder runs to the last separator, with slashes turned into backslashes. The drive check
  // has to see the decoded text: %5C%5C?%5CC: becomes \\?\C:, a device path that the escapes would
  // otherwise hide. A refused or malformed URL gives an empty folder, the same as a block without
  // a SourceURL.
  struct Case {
    const char* Name;
    std::string Block;
    const char* Folder;
  } cases[] = {
      {"file URL of a drive", "Version:0.9\r\nSourceURL:file:///C:/docs/page.html\r\n<html>", "C:\\docs\\"},
      {"two slashes and upper case", "SourceURL:FILE://d:/a/b/c.htm\r\n", "d:\\a\\b\\"},
      {"escapes decoded", "SourceURL:file:///C:/My%20Docs/x.html\n", "C:\\My Docs\\"},
      {"the drive's root", "SourceURL:file:///C:/page.html", "C:\\"},
      {"a UNC share is refused", "SourceURL:file://server/share/a.htm", ""},
      {"four slashes name a share too", "SourceURL:file:////server/share/a.htm", ""},
      {"a device path is refused", "SourceURL:file:///%5C%5C?%5CC:%5Cx%5Ca.htm", ""},
      {"a web address gives no folder", "SourceURL:http://example.org/dir/page.html\r\n", ""},
      {"a broken escape", "SourceURL:file:///C:/a%2", ""},
      {"an escaped control character", "SourceURL:file:///C:/a%0d/b.htm", ""},
      {"a SourceURL inside the page is text", "Version:0.9\r\n<p>SourceURL:file:///C:/evil/x.htm</p>", ""},
      {"no SourceURL", "Version:0.9\r\nStartHTML:1\r\n", ""},
      {"the URL ends at a NUL", "SourceURL:file:///C:/a/b.htm\0/c/d"s, "C:\\a\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(HTMLSourceFolder(c.Block), c.Folder) << c.Name;
}

// A view, not a copy: the temporary strings passed below live until the end of the full expression
// that parses them.
std::span<const Byte> Bytes(const std::string& s) {
  return {reinterpret_cast<const Byte*>(s.data()), s.size()};
}

// A DROPFILES header (offset, wide flag) followed by `tail`.
std::string DropFiles(Cardinal offset, bool wide, const std::string& tail) {
  std::string block(kDropFilesHeaderSize, '\0');
  // The offset is stored lowest byte first: 20 becomes 14 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<char>(offset >> (8 * i));
  block[kDropFilesWideFlagOffset] = wide ? 1 : 0;
  return block + tail;
}

TEST(DropData, ShellBlocksAreReadWithinTheirBytes) {
  // Offset 20 is the first byte after the header, and an empty name ends the list. A name without
  // its terminator is dropped while the complete ones before it stay: "one" is kept, "tw" is not.
  // Offset 0xFFFFFFF0 is close enough to the 32-bit limit that adding a small size to it would
  // wrap around.
  struct Case {
    const char* Name;
    std::string Block;
    std::vector<WideString> Files;
  } cases[] = {
      {"wide names", DropFiles(20, true, "a\0.\0t\0x\0t\0\0\0b\0\0\0\0\0"s), {u"a.txt", u"b"}},
      {"8-bit names", DropFiles(20, false, "one\0two\0\0"s), {u"one", u"two"}},
      {"offset into the header", DropFiles(8, false, "one\0\0"s), {}},
      {"offset past the block", DropFiles(0xFFFFFFF0u, false, "one\0\0"s), {}},
      {"a name running off the end", DropFiles(20, false, "one\0tw"s), {u"one"}},
      {"half a wide character at the end", DropFiles(20, true, "a\0\0\0b"s), {u"a"}},
      {"shorter than the header", "\x14\0\0"s, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDropFiles(Bytes(c.Block)), c.Files) << c.Name;

  // A descriptor count larger than the block holds, and a name without its NUL.
  std::string descriptors = "\x09\0\0\0"s + std::string(kFileDescriptorSize, 'n');
  // The count announces nine descriptors but the bytes hold one, so one name comes back. Its field
  // is filled with 'n' to the end, so the name stops at the field's size.
  EXPECT_EQ(ParseFileGroupDescriptor(Bytes(descriptors)),
            std::vector<AnsiString>{std::string(kFileDescriptorNameChars, 'n')});
  // Three bytes cannot hold the four-byte count.
  EXPECT_TRUE(ParseFileGroupDescriptor(Bytes("\x01\0\0"s)).empty());
  EXPECT_EQ(ParseNulTerminatedText(Bytes("http://x/\0junk"s)), "http://x/");
  // Unlike a file name in a drop list, a text without its terminator is returned whole.
  EXPECT_EQ(ParseNulTerminatedText(Bytes("no end")), "no end");
  EXPECT_EQ(ParseNulTerminatedWideText(Bytes("h\0i\0\0\0x\0"s)), u"hi");
  // The odd last byte is half a character and is left out.
  EXPECT_EQ(ParseNulTerminatedWideText(Bytes("h\0i"s)), u"h");
}

// ------------------------------------------------------------------------------ the dragged selection

// A document with a drop caret record of its own, as an editor's root keeps one.
class TCaretData : public test::TFixedViewerData {
 public:
  using TFixedViewerData::TFixedViewerData;
  TRPDragDropCaretInfo Caret;
  // The caret calls of the document write into this member, which lets the tests read the position
  // back.
  TRPDragDropCaretInfo* GetDragDropCaretInfo() override { return &Caret; }
};

struct DragFixture : test::ViewerFixture {
  DragFixture() {
    // The replacement has to come before the text is added, because reset destroys the fixture's
    // first document with its contents.
    Doc.reset(Create<TCaretData>(&Host));
    Doc->AddText("hello", 0, 0);
    Doc->AddText("world", 0, 0);
    Format();
  }
};

TEST(DragRendering, BlocksOfTheSelectionPerFormat) {
  DragFixture f;
  // Offsets are positions before a character, counted from 1: from before the "e" of "hello" to
  // before the "o" of "world", which selects "ello" and "w".
  f.Doc->SetSelectionBounds(0, 2, 1, 2);
  AnsiString block;
  ASSERT_TRUE(f.Doc->RenderDragFormat(TRPDragFormat::Text, block, clNone, nullptr));
  EXPECT_EQ(block, "ello\r\nw\0"s) << "one terminating NUL";
  ASSERT_TRUE(f.Doc->RenderDragFormat(TRPDragFormat::UnicodeText, block, clNone, nullptr));
  // Seven characters, line break included, plus the terminator make 16 bytes.
  EXPECT_EQ(block, "e\0l\0l\0o\0\r\0\n\0w\0\0\0"s) << "one terminating NUL character";
  ASSERT_TRUE(f.Doc->RenderDragFormat(TRPDragFormat::RPF, block, clNone, nullptr));
  // Fatal on failure, because the next read takes four bytes from the block.
  ASSERT_GE(block.size(), 4u);
  const size_t length = LoadU32LE(reinterpret_cast<const Byte*>(block.data()));
  EXPECT_EQ(length, block.size() - 4) << "the length field counts the RPF after it";
  // A round trip: what a drag renders is what the drop side reads back.
  EXPECT_EQ(RPFBlockContent(block), block.substr(4));
  ASSERT_TRUE(f.Doc->RenderDragFormat(TRPDragFormat::RTF, block, clNone, nullptr));
  EXPECT_EQ(block.rfind("{\\rtf", 0), 0u);
}

TEST(DragRendering, DropCaretFollowsThePoint) {
  DragFixture f;
  // The cast holds because DragFixture put a TCaretData into Doc. The reference shows the live
  // record, so a position needed later must be copied before the next move, as firstX and middle
  // are.
  TRPDragDropCaretInfo& caret = static_cast<TCaretData*>(f.Doc.get())->Caret;
  // Before the first character of the first line, then past the end of the second.
  f.Doc->MoveDropCaret(0, 0);
  EXPECT_EQ(caret.RPData, f.Doc.get());
  EXPECT_EQ(caret.ItemNo, 0);
  EXPECT_EQ(caret.ItemOffs, 1);
  EXPECT_GT(caret.Height, 0);
  const Longint firstX = caret.X;
  f.Doc->MoveDropCaret(10000, 10000);
  EXPECT_EQ(caret.ItemNo, 1);
  // "world" has five characters, so the position after the last one is 6.
  EXPECT_EQ(caret.ItemOffs, 6);
  EXPECT_GT(caret.Y, 0) << "the second line";
  EXPECT_GT(caret.X, firstX) << "after the last character";
  // Offset 3 lies between "he" and "llo", so going back to offset 1 must move the caret left on
  // the same line.
  f.Doc->SetDropCaret(0, 3);
  const Longint middle = caret.X;
  f.Doc->SetDropCaret(0, 1);
  EXPECT_LT(caret.X, middle);
}

}  // namespace
}  // namespace tk
