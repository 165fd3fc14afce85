// Documents written to RTF and read from it as the link tests want them: links' targets in string tags.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "richtext/formats/RPDataFormats.h"
#include "richtext/formats/RTFReaderProperties.h"
#include "richtext/formats/tests/RPFTestData.h"
#include "richtext/model/RPStyle.h"
#include "toolkit/platform/Utf8.h"

namespace tk::test {

// The document (or its selection) as RTF at 15 twips a pixel.
inline std::string RTFOf(TCustomRPData* d, bool selectionOnly = false) {
  TMemoryStream s;
  if (!WriteRTF(d, &s, WideString(), 15, nullptr, nullptr, nullptr, nullptr, nullptr, 0, clWindow,
                selectionOnly))
    return "<failed>";
  return Bytes(s);
}

// A document with string tags made of RTF: the read's result.
inline TRPRTFResult ReadLinkDocument(TRPFFixture& g, const std::string& rtf) {
  g.Doc->Options.Include(rpoTagsArePChars);
  TRPRTFReaderProperties props;
  TMemoryStream s;
  SetStream(s, rtf);
  int index = 0;
  return props.InsertRTFFromStream(&s, g.Doc.get(), index);
}

// ---- links read into style sheets of every kind

// A style sheet as a link's run finds it: with no link style, with one 8-bit or one Unicode link style, or
// with both.
struct TLinkSheet {
  const char* Name;
  bool EightBitLink, UnicodeLink;
};
inline constexpr TLinkSheet kLinkSheets[] = {{"no link style", false, false},
                                             {"an 8-bit link style", true, false},
                                             {"a Unicode link style", false, true},
                                             {"both link styles", true, true}};

// A link's text as RTF writes it and as it reads: ASCII, letters code page 1252 has (in its bytes and as
// Unicode), and letters beyond it.
struct TLinkText {
  const char* Name;
  const char* Rtf;
  const char* Utf8;
};
inline constexpr TLinkText kLinkTexts[] = {
    {"ASCII", "link", "link"},
    {"in code page 1252", "caf\\'e9 cr\\u232?me", "café crème"},
    {"beyond code page 1252", "\\u26085?\\u26412? \\u1055?", "日本 П"}};

inline constexpr const char* kLinkTarget = "http://example.test/a";

// The default sheet's link styles (4 and 5) made the sheet's: style 4 an 8-bit link style or plain text,
// style 5 a Unicode link style or plain text.
inline void MakeLinkSheet(TRPStyle* style, const TLinkSheet& sheet) {
  TFontInfo* eightBit = style->TextStyles()->GetItem(4);
  TFontInfo* unicode = style->TextStyles()->GetItem(5);
  eightBit->Jump = sheet.EightBitLink;
  unicode->Jump = sheet.UnicodeLink;
  unicode->Unicode = true;
}

// A paragraph with one link of `text` (RTF) in code page 1252, underlined and coloured as word processors
// write links; without a font table when asked.
inline std::string OneLinkRTF(std::string_view text, bool fontTable = true) {
  return std::string("{\\rtf1\\ansi\\ansicpg1252\\deff0") +
         (fontTable ? "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red5\\green99\\blue193;}"
                    : "") +
         "\\pard\\plain\\fs20 {\\field{\\*\\fldinst HYPERLINK \"" + kLinkTarget + "\"}{\\fldrslt{\\ul\\cf1 " +
         std::string(text) + "}}}\\par}";
}

// The RTF read into g's document, whose sheet is made `sheet`, with string tags.
inline TRPRTFResult ReadLinkInto(TRPFFixture& g, const TLinkSheet& sheet, const std::string& rtf,
                                 TRPReaderStyleMode textMode, TRPReaderUnicode unicodeMode) {
  MakeLinkSheet(g.Style.get(), sheet);
  g.Doc->Options.Include(rpoTagsArePChars);
  TRPRTFReaderProperties props;
  props.TextStyleMode = textMode;
  props.UnicodeMode = unicodeMode;
  TMemoryStream s;
  SetStream(s, rtf);
  int index = 0;
  return props.InsertRTFFromStream(&s, g.Doc.get(), index);
}

// The document's text a paragraph a line, each run of a link style as [text -> its tag] (neighbour runs of
// one link as one).
inline std::string LinkSummary(TCustomRPData* d) {
  std::string r;
  std::optional<std::string> link;  // the tag of the link the last run is in; none in plain text
  const auto close = [&] {
    if (link) r += " -> " + *std::exchange(link, std::nullopt) + "]";
  };
  for (int i = 0; i < d->GetItemCount(); ++i) {
    const TCustomRPItemInfo* it = d->GetItem(i);
    if (it->StyleNo < 0) continue;
    if (it->StartsParagraph() && !r.empty()) {
      close();
      r += "\n";
    }
    std::optional<std::string> tag;
    if (d->GetRPStyle()->TextStyles()->GetItem(it->StyleNo)->Jump) tag = TagString(it->Tag);
    if (tag != link) {
      close();
      if (tag) r += "[";
      link = tag;
    }
    r += platform::UTF8Encode(d->GetItemTextW(i));
  }
  close();
  return r;
}

}  // namespace tk::test
