// Small RTF files of other writers' habits (data/) with the text each holds, one UTF-8 line per paragraph
// (a list marker's text first, then a blank): our import and the office suite run headless read them to
// these texts. The pasting tests of the program read the same files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/MarkerItemInfo.h"
#include "tests/support/TestData.h"
#include "toolkit/platform/Utf8.h"

namespace tk::test {

using testsupport::ReadFileBytes;

struct TRTFFixture {
  const char* name;  // the file is data/<name>.rtf
  std::vector<std::string> paragraphs;
  // The code page its text needs the system to know (0: none); the host build knows only 1252.
  Cardinal codePage = 0;
  // The office suite declines a file that ends inside its groups.
  bool officeReadsIt = true;
};

inline const std::vector<TRTFFixture>& RTFFixtures() {
  static const std::vector<TRTFFixture> fixtures = {
      // Each as \u and as \'xx, in a font whose charset names the code page.
      {"cyrillic", {"привет", "привет"}, 1251},
      {"greek", {"αβγ", "αβγ"}, 1253},
      {"japanese", {"日本", "日本"}, 932},
      // No \fcharset: the fonts' text is in the \ansicpg code page.
      {"ansicpg1251", {"У Х В А"}, 1251},
      // The Mac charsets 77 (Mac Roman) and 78 (Mac Japanese).
      {"mac", {"café", "日本"}, 10001},
      // \sect without \par ends the paragraph; after one it adds none.
      {"sect", {"section one", "First line", "second", "third"}},
      {"nbhyphen", {"e\u2011mail"}},
      // \levelnfc255: a level that shows no number.
      {"levelnfc255", {"unnumbered", "1. numbered"}},
      // 3,000 groups deep.
      {"deep", {"start deep end"}},
      {"unclosed", {"one", "two"}, 0, false},
  };
  return fixtures;
}

// The fixture's file from the test program's data folder, or through the source tree for other programs.
inline std::string RTFFixturePath(const TRTFFixture& fixture, bool fromSourceRoot = false) {
  const std::string name = std::string(fixture.name) + ".rtf";
  return testsupport::DataPath(fromSourceRoot ? "richtext/formats/tests/data/" + name : name, fromSourceRoot);
}

// The document's paragraphs as the table writes them.
inline std::vector<std::string> ParagraphTexts(TCustomRPData* d) {
  std::vector<std::string> r;
  for (int i = 0; i < d->GetItemCount(); ++i) {
    const TCustomRPItemInfo* it = d->GetItem(i);
    if (it->StartsParagraph() || r.empty()) r.emplace_back();
    if (it->StyleNo == rpsnListMarker) {
      const AnsiString& marker = static_cast<const TRPMarkerItemInfo*>(it)->DisplayString;
      if (!marker.empty()) r.back() += marker + " ";
    } else if (it->StyleNo >= 0) {
      r.back() += platform::UTF8Encode(d->GetItemTextW(i));
    }
  }
  return r;
}

}  // namespace tk::test
