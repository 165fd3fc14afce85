// The charset of a body: HTML and XML media types, and XML byte order marks and declarations.
#include "net/http/BodyCharset.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Table.h"
#include "toolkit/rtl/MemoryStream.h"

namespace tk {
namespace {

// Checks how a body's charset is found, first from the media type and then from the bytes of an
// XML document. The media type table runs both classifiers on the same text. For the documents,
// Utf16, Ucs4 and Ebcdic re-encode a plain ASCII declaration, and the result is written to a
// memory stream that SniffXmlCharset reads. Each of those rows fixes two results: the charset
// name, empty when there is none, and the position at which the stream is left.
TEST(NetBodyCharset, MediaTypes) {
  struct Row {
    const char* name;
    const char* contentType;
    bool html;
    bool xml;
  };
  // No row is both HTML and XML. Letter case and parameters after the semicolon do not matter, and
  // the text/ types here do not count as XML even when their subtype is xml or ends in +xml.
  const Row rows[] = {
      {"html", "text/html", true, false},
      {"html with charset, any case", "Text/HTML; charset=UTF-8", true, false},
      {"sandboxed html", "text/html-sandboxed", true, false},
      {"xhtml is xml", "application/xhtml+xml", false, true},
      {"application/xml", "application/xml", false, true},
      {"external parsed entity", "application/xml-external-parsed-entity", false, true},
      {"dtd", "APPLICATION/XML-DTD", false, true},
      {"text/xml is text", "text/xml", false, false},
      {"a text +xml type is text", "text/foo+xml", false, false},
      {"image/svg+xml", "image/svg+xml; charset=utf-8", false, true},
      {"plain text", "text/plain", false, false},
      {"empty", "", false, false},
      {"no slash", "xml", false, false},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    EXPECT_EQ(IsHtmlMediaType(r.contentType), r.html);
    EXPECT_EQ(IsXmlMediaType(r.contentType), r.xml);
  });
}

// Widens each ASCII character to two bytes by adding a zero: '<' becomes 00 3C in big-endian order
// and 3C 00 otherwise. No byte order mark is written, so rows that want one put it in front.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string out;
  for (char c : ascii) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

// Places each character in a four-byte unit of zeros at byte `index`, which must be 0 to 3. Index
// 3 is big-endian and 0 little-endian; 1 and 2 are the two mixed orders. With index 2, '<' becomes
// 00 00 3C 00.
std::string Ucs4(const std::string& ascii, int index) {
  std::string out;
  for (char c : ascii) {
    std::string unit(4, '\0');
    unit[static_cast<size_t>(index)] = c;
    out += unit;
  }
  return out;
}

// Translates just the characters that an XML declaration needs. Anything else turns into 0x01, so
// a new row with other punctuation needs a new case here.
std::string Ebcdic(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    switch (c) {
      case '<':
        out += '\x4C';
        break;
      case '?':
        out += '\x6F';
        break;
      case '>':
        out += '\x6E';
        break;
      case ' ':
        out += '\x40';
        break;
      case '=':
        out += '\x7E';
        break;
      case '"':
        out += '\x7F';
        break;
      case '.':
        out += '\x4B';
        break;
      case '-':
        out += '\x60';
        break;
      default:
        // EBCDIC letters are not contiguous: 'i' is 0x89 but 'j' is 0x91, and 'r' is 0x99 but 's'
        // is 0xA2. Each run therefore has its own base, as in 'x', which is 0xA2 + 5 = 0xA7.
        if (c >= 'a' && c <= 'i')
          out += static_cast<char>(0x81 + (c - 'a'));
        else if (c >= 'j' && c <= 'r')
          out += static_cast<char>(0x91 + (c - 'j'));
        else if (c >= 's' && c <= 'z')
          out += static_cast<char>(0xA2 + (c - 's'));
        else if (c >= 'A' && c <= 'I')
          out += static_cast<char>(0xC1 + (c - 'A'));
        else if (c >= 'J' && c <= 'R')
          out += static_cast<char>(0xD1 + (c - 'J'));
        else if (c >= 'S' && c <= 'Z')
          out += static_cast<char>(0xE2 + (c - 'S'));
        else if (c >= '0' && c <= '9')
          out += static_cast<char>(0xF0 + (c - '0'));
        else
          out += '\x01';
    }
  }
  return out;
}

TEST(NetBodyCharset, XmlDocumentsNameTheirEncoding) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a/>";
  struct Row {
    const char* name;
    // A std::string and not a C string, because the wide encodings contain zero bytes that would
    // end it early. The literals with zeros pass their length for the same reason.
    std::string bytes;
    Int64 start;  // the stream's position before
    const char* charset;
    Int64 end;  // and after
  };
  // Detection looks at the start of the stream wherever the position is: the row that starts at 7
  // still finds its declaration. A mark adds its length to the old position, so 5 becomes 8 after
  // the three UTF-8 bytes; without a mark the position is restored. A mark also outranks the
  // declaration, as the first row is UTF-8 although its text says ISO-8859-2. FF FE 00 00 begins
  // like the UTF-16LE mark, so the longer mark has to be tried first.
  const Row rows[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" + decl, 0, "UTF-8", 3},
      {"a mark moves the remembered position", "\xEF\xBB\xBF" + decl, 5, "UTF-8", 8},
      {"UCS-4LE before UTF-16LE", std::string("\xFF\xFE\0\0", 4) + "x", 0, "UCS-4LE", 4},
      {"UCS-4BE", std::string("\0\0\xFE\xFF", 4), 0, "UCS-4BE", 4},
      {"unusual UCS-4 order names nothing", std::string("\0\0\xFF\xFE", 4), 0, "", 4},
      {"UTF-16BE mark", "\xFE\xFF" + Utf16("<a/>", true), 0, "UTF-16BE", 2},
      {"UTF-16LE mark", "\xFF\xFE" + Utf16("<a/>", false), 0, "UTF-16LE", 2},
      {"ASCII declaration", decl, 7, "ISO-8859-2", 7},
      {"spaces around = and apostrophes", "<?xml version='1.0' encoding = 'windows-1250' ?>", 0,
       "windows-1250", 0},
      {"no encoding", "<?xml version=\"1.0\"?><a/>", 0, "", 0},
      {"unquoted value", "<?xml version=\"1.0\" encoding=UTF-8?>", 0, "", 0},
      {"unterminated quote takes the rest", "<?xml encoding=\"KOI8-R>", 0, "KOI8-R>", 0},
      {"UTF-16BE declaration", Utf16(decl, true), 0, "ISO-8859-2", 0},
      {"UTF-16LE declaration", Utf16(decl, false), 0, "ISO-8859-2", 0},
      {"UCS-4 byte 3", Ucs4(decl, 3), 0, "ISO-8859-2", 0},
      {"UCS-4 byte 2", Ucs4(decl, 2), 0, "ISO-8859-2", 0},
      {"UCS-4 byte 0", Ucs4(decl, 0), 0, "ISO-8859-2", 0},
      {"UCS-4 byte 1", Ucs4(decl, 1), 0, "ISO-8859-2", 0},
      {"EBCDIC", Ebcdic("<?xml version=\"1.0\" encoding=\"IBM037\"?>"), 0, "IBM037", 0},
      {"declaration without its end", "<?xml version=\"1.0\" encoding=\"UTF-8\"", 0, "", 0},
      {"encoding is case-sensitive", "<?xml ENCODING=\"UTF-8\"?>", 0, "", 0},
      {"two bytes", "<?", 1, "", 1},
      {"three bytes, no mark", "<?x", 0, "", 0},
      {"not xml", "hello world", 0, "", 0},
      {"empty", "", 0, "", 0},
  };
  testsupport::ForEachRow(rows, [](const Row& r) {
    TMemoryStream s;
    if (!r.bytes.empty()) s.WriteBuffer(r.bytes.data(), static_cast<Longint>(r.bytes.size()));
    // Writing leaves the position behind the last byte, so each row sets its own starting point.
    s.SetPosition(r.start);
    EXPECT_EQ(SniffXmlCharset(&s), r.charset);
    EXPECT_EQ(s.Position(), r.end);
  });
}

}  // namespace
}  // namespace tk
