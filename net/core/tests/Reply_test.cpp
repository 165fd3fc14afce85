// Reply codes: parsing and formatting the Internet protocol form, code validation and the reply error.
#include "net/core/Reply.h"

#include <gtest/gtest.h>

#include "net/core/Exceptions.h"
#include "tests/support/Table.h"

namespace tk {
namespace {

// Refills the caller's list and returns its address, so a reply can be written inside the
// ParseReply call. The list stays the caller's.
TStringList* Lines(TStringList& list, std::initializer_list<const char*> lines) {
  list.Clear();
  for (const char* l : lines) list.Add(l);
  return &list;
}

TEST(NetReplyRFC, ParsesAndFormatsMultiLineReplies) {
  TNetReplyRFC reply(nullptr);
  TStringList lines;
  // A hyphen after the code announces more lines and a blank marks the last. Parsing strips both
  // with the code, and formatting puts them back.
  reply.ParseReply(Lines(lines, {"250-first", "250-second", "250 last"}));
  EXPECT_EQ(reply.Code(), "250");
  EXPECT_EQ(reply.Text()->Text(), "first\r\nsecond\r\nlast\r\n");
  EXPECT_EQ(reply.FormatReply()->Text(), "250-first\r\n250-second\r\n250 last\r\n");

  reply.AssignReply("220", "");
  EXPECT_EQ(reply.FormatReply()->Text(), "220\r\n");
  // The texts are added after this call because clearing the code also clears the text. Lines
  // without a code are formatted bare, and they alone still count as a reply.
  reply.SetCode("");
  reply.Text()->Add("one");
  reply.Text()->Add("two");
  EXPECT_EQ(reply.FormatReply()->Text(), "one\r\ntwo\r\n");
  EXPECT_TRUE(reply.HasReply());
}

TEST(NetReplyRFC, CodesAndLastLines) {
  TNetReplyRFC reply(nullptr);
  // 99 and 1000 lie just outside the three-digit codes.
  for (const char* bad : {"99", "abc", "1000"}) {
    SCOPED_TRACE(bad);
    try {
      reply.SetCode(bad);
      FAIL() << "no exception";
    } catch (const ENetException& e) {
      EXPECT_EQ(e.Message, AnsiString("Reply Code is not valid: ") + bad);
    }
  }
  reply.AssignReply(250, "ok");
  reply.SetCode("");
  EXPECT_FALSE(reply.HasReply());
  EXPECT_EQ(reply.Text()->Count(), 0);
  EXPECT_TRUE(reply.IsLastLine("250 ok"));
  EXPECT_TRUE(reply.IsLastLine("250"));
  EXPECT_FALSE(reply.IsLastLine("250-more"));
}

TEST(NetReplyRFC, RaisesWithCodeAndText) {
  TNetReplyRFC reply(nullptr);
  reply.AssignReply(550, "No such file");
  try {
    reply.RaiseAsError();
  } catch (const ENetReplyRFCError& e) {
    EXPECT_EQ(e.ReplyCode, 550);
    // The message is the whole text list, which ends every line, hence the closing line break.
    EXPECT_EQ(e.Message, "No such file\r\n");
  }
}

TEST(NetReply, CodesAreUniqueInACollection) {
  TCollection replies(&TNetReplyRFC::ClassInfo);
  auto* a = static_cast<TNetReplyRFC*>(replies.Add());
  auto* b = static_cast<TNetReplyRFC*>(replies.Add());
  a->SetCode("200");
  try {
    b->SetCode("200");
    FAIL() << "no exception";
  } catch (const ENetException& e) {
    EXPECT_EQ(e.Message, "Reply Code already exists: 200");
  }
  // The duplicate is refused before it is stored, so b keeps its empty code.
  EXPECT_EQ(b->Code(), "");
  a->AssignReply(404, "Not Found\r\nreally");
  // The line break splits the text into two lines, and the display name takes only the first.
  EXPECT_EQ(a->DisplayName(), "404 Not Found");
  TNetReplyRFC copy(nullptr);
  copy.Assign(a);
  EXPECT_EQ(copy.Code(), "404");
  EXPECT_EQ(copy.Text()->Count(), 2);
}

}  // namespace
}  // namespace tk
