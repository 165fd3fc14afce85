// Header lines from the meta tags of an HTML head, and hostile documents that must still end.
#include "net/http/HtmlMetaHeaders.h"

#include <gtest/gtest.h>

#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"
#include "toolkit/rtl/Strings.h"

namespace tk {
namespace {

// Runs the scan over the text and joins the lines found with bars. The write leaves the stream at
// its end and nothing here rewinds it, so the scan can't rely on the position it is given. Empty
// text writes nothing, which leaves an empty stream.
AnsiString Scan(std::string_view html) {
  TMemoryStream stream;
  if (!html.empty()) stream.WriteBuffer(html.data(), static_cast<Longint>(html.size()));
  TStringList lines;
  ScanHtmlMetaHeaders(&stream, &lines);
  AnsiString joined;
  for (int i = 0; i < lines.Count(); ++i) joined += (i ? "|" : "") + lines[i];
  return joined;
}

TEST(NetHtmlMetaHeaders, ReadsHttpEquivAndCharsetTags) {
  struct Row {
    const char* name;
    const char* html;
    const char* lines;
  };
  // The content of an http-equiv tag is passed on as written, while a charset tag becomes a whole
  // Content-Type line with the charset in quotes. Each "no" or "early" is a decoy in a place that
  // must not be read, so its appearance in a result shows which part wasn't skipped.
  const Row rows[] = {
      {"http-equiv with content",
       "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
       "charset=koi8-r\"></head>",
       "Content-Type: text/html; charset=koi8-r"},
      {"charset tag", "<html><HEAD><META CHARSET=utf-8 /></HEAD><body>",
       "Content-Type: text/html; charset=\"utf-8\""},
      {"single quotes and other attributes", "<html><head><meta http-equiv='Refresh' id=x content='5' />",
       "Refresh: 5"},
      {"comment, title and script skipped",
       "<?xml?><html><!-- <meta charset=no> --><head><title><b>t</b> <meta charset=no></title>"
       "<script>if (a<b) {'<meta charset=no>'}</script><link rel=x><meta charset=yes>",
       "Content-Type: text/html; charset=\"yes\""},
      {"meta before html ignored", "<meta charset=early><html><head><meta charset=late>",
       "Content-Type: text/html; charset=\"late\""},
      {"body ends the scan", "<html><body><head><meta charset=x>", ""},
      {"title outside head ends the scan", "<html><title>x</title><head><meta charset=x>", ""},
      {"other first attribute", "<html><head><meta name=a content=b><meta charset=c>",
       "Content-Type: text/html; charset=\"c\""},
      {"no html", "plain text", ""},
      {"empty", "", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(Scan(r.html), r.lines); });
}

TEST(NetHtmlMetaHeaders, HostileDocumentsEnd) {
  struct Row {
    const char* name;
    const char* html;
    const char* lines;
  };
  // Returning at all is half of each check. Stray characters and a value without a name are
  // stepped over, and the content after them still counts. A tag cut off by the end of the text
  // still yields its header, but an open comment swallows the rest.
  const Row rows[] = {
      {"stray characters among attributes", "<html><head><meta http-equiv=X @@ ;; content=1 %>", "X: 1"},
      {"unterminated tag", "<html><head><meta http-equiv=X content=\"open", "X: open"},
      {"unterminated comment", "<html><!-- never closed", ""},
      {"equals without name", "<html><head><meta http-equiv=X =y content=z>", "X: z"},
      {"lone angle brackets", "<<<<html<<head<<meta<<", ""},
  };
  testsupport::ForEachRow(rows, [](const Row& r) { EXPECT_EQ(Scan(r.html), r.lines); });
}

}  // namespace
}  // namespace tk
