// ScanHtmlMetaHeaders: the header lines an HTML document declares in the meta tags of its head.
#include "net/http/HtmlMetaHeaders.h"

#include <string_view>

#include "net/core/Bytes.h"
#include "net/core/TextRoutines.h"
#include "toolkit/rtl/Stream.h"
#include "toolkit/rtl/Strings.h"

namespace tk {

namespace {

// Walks the markup once from tag to tag with FPos as its single cursor, which each helper moves
// forward and leaves at or before the end of FText. Scan picks the tags that matter and ReadMeta
// turns a meta tag into a header line. FText is a view, so the bytes behind it must outlive the
// scanner.
class THtmlScanner {
 public:
  explicit THtmlScanner(std::string_view text) : FText(text) {}

  void Scan(TStrings* lines) {
    enum { BeforeHtml, Document, Head } state = BeforeHtml;
    while (NextTag()) {
      // A closing tag yields an empty word, because "/" is no word character, so it matches none
      // of the names below.
      const AnsiString tag = (SkipWhite(), ReadWord());
      if (state == BeforeHtml) {
        if (SameTextNoCase(tag, "HTML")) state = Document;
        SkipToTagEnd();
      } else if (state == Document) {
        SkipToTagEnd();
        // A title outside the head, or the body, means there is no head to read.
        if (SameTextNoCase(tag, "TITLE") || SameTextNoCase(tag, "BODY")) return;
        if (SameTextNoCase(tag, "HEAD")) state = Head;
      } else if (SameTextNoCase(tag, "TITLE")) {
        // A title's text may hold markup, whose tags are passed whole. In a script a "<" is often
        // an operator: in "a<b</script>" skipping to ">" after the first "<" would swallow the
        // closing tag.
        SkipToClosingTag("TITLE", true);
      } else if (SameTextNoCase(tag, "SCRIPT")) {
        SkipToClosingTag("SCRIPT", false);
      } else if (SameTextNoCase(tag, "LINK")) {
        SkipToTagEnd();
      } else if (SameTextNoCase(tag, "META")) {
        ReadMeta(lines);
      }
    }
  }

 private:
  std::string_view FText;
  size_t FPos = 0;

  bool AtEnd() const { return FPos >= FText.size(); }
  // The cursor must stand inside the text, so callers test AtEnd first.
  char Current() const { return FText[FPos]; }
  static bool IsWhite(char c) { return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' '; }
  static bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  }

  void SkipWhite() {
    while (!AtEnd() && IsWhite(Current())) ++FPos;
  }
  AnsiString ReadWord() {
    const size_t start = FPos;
    while (!AtEnd() && IsWordChar(Current())) ++FPos;
    return AnsiString(FText.substr(start, FPos - start));
  }
  // Without the marker the cursor goes to the end of the text, which ends the loops built on this.
  void SkipPast(std::string_view marker) {
    const size_t at = FText.find(marker, FPos);
    FPos = at == std::string_view::npos ? FText.size() : at + marker.size();
  }
  void SkipToTagEnd() { SkipPast(">"); }

  // Moves past the next "<" and any "?" or "!" after it; comments are skipped whole.
  bool NextTag() {
    for (;;) {
      SkipPast("<");
      if (AtEnd()) return false;
      if (Current() == '?') {
        ++FPos;
      } else if (Current() == '!') {
        ++FPos;
        // The search below starts on the opening dashes, so "<!-->" counts as a complete comment.
        if (FText.substr(FPos, 2) == "--") {
          SkipPast("-->");
          continue;
        }
      }
      return true;
    }
  }

  // Up to and past "</name ...>"; with `skipInnerTags` other tags inside are passed whole.
  void SkipToClosingTag(std::string_view name, bool skipInnerTags) {
    while (!AtEnd()) {
      SkipPast("<");
      if (AtEnd()) return;
      if (Current() == '/' && StartsWithNoCase(FText.substr(FPos + 1), name)) {
        SkipToTagEnd();
        return;
      }
      if (skipInnerTags) SkipToTagEnd();
    }
  }

  // A quoted value runs to the same kind of quote, or to the end of the text when it is not
  // closed; an unquoted one ends at the first character ReadWord does not take.
  AnsiString ReadValue() {
    SkipWhite();
    if (AtEnd()) return {};
    const char quote = Current();
    if (quote != '"' && quote != '\'') return ReadWord();
    ++FPos;
    const size_t start = FPos;
    const size_t close = FText.find(quote, FPos);
    FPos = close == std::string_view::npos ? FText.size() : close + 1;
    return AnsiString(FText.substr(start, (close == std::string_view::npos ? FText.size() : close) - start));
  }

  // Consumes the "=" when it finds one; otherwise just the blanks are gone, and the caller can go
  // on from there.
  bool AtEquals() {
    SkipWhite();
    if (AtEnd() || Current() != '=') return false;
    ++FPos;
    return true;
  }

  // The first attribute decides the kind of tag. For http-equiv="Refresh" content="5" the line
  // starts as "Refresh:" and the content attribute makes it "Refresh: 5".
  void ReadMeta(TStrings* lines) {
    SkipWhite();
    const AnsiString attribute = ReadWord();
    if (SameTextNoCase(attribute, "HTTP-EQUIV") && AtEquals()) {
      AnsiString line = ReadValue() + ":";
      for (;;) {
        SkipWhite();
        if (AtEnd()) break;
        if (Current() == '>') {
          ++FPos;
          break;
        }
        if (Current() == '/') {
          ++FPos;
          continue;
        }
        const AnsiString name = ReadWord();
        if (AtEquals()) {
          const AnsiString value = ReadValue();
          if (SameTextNoCase(name, "CONTENT")) line += " " + value;
        } else if (name.empty()) {
          // Neither an attribute nor its end: step over the stray character so the scan goes on.
          ++FPos;
        }
      }
      lines->Add(line);
    } else if (SameTextNoCase(attribute, "charset") && AtEquals()) {
      lines->Add("Content-Type: text/html; charset=\"" + ReadValue() + "\"");
      SkipToTagEnd();
    } else {
      SkipToTagEnd();
    }
  }
};

}  // namespace

void ScanHtmlMetaHeaders(TStream* stream, TStrings* lines) {
  TNetBytes bytes;
  // Rewinds first, so the whole document is read wherever the stream stood.
  stream->SetPosition(0);
  TNetStreamHelperTk::StreamReadInto(stream, bytes);
  THtmlScanner(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).Scan(lines);
}

}  // namespace tk
