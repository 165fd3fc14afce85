// The shape of an editing test document in one line, for the expectations of the action tests: items in
// order, each text item as its text with {style} when not style 0, a non-text item by kind, and between
// items " " (continues the line), " / " (line break), " | " (new paragraph) or " |pb| " (page break).
#pragma once

#include <string>

#include "richtext/model/CustomRPData.h"
#include "richtext/model/UnicodeText.h"
#include "toolkit/platform/Utf8.h"

namespace tk::test {

inline std::string Shape(const TCustomRPData& d) {
  std::string s;
  for (int i = 0; i < d.GetItemCount(); ++i) {
    const TCustomRPItemInfo* item = d.GetItem(i);
    if (i > 0) {
      if (item->GetJoinsPrevious())
        s += " ";
      else if (item->GetLineBreakBefore())
        s += " / ";
      else if (item->GetPageBreakBefore())
        s += " |pb| ";
      else
        s += " | ";
    }
    switch (item->StyleNo) {
      case rpsnListMarker:
        s += "<marker>";
        continue;
      case rpsnTab:
        s += "<tab>";
        continue;
      case rpsnBreak:
        s += "<break>";
        continue;
      default:
        break;
    }
    if (item->StyleNo < 0) {
      s += "<item>";
      continue;
    }
    const AnsiString& text = d.GetItemText(i);
    std::string shown = item->IsUnicode() ? std::string(platform::UTF8Encode(RawUnicodeToWide(text))) : text;
    s += shown.empty() ? "''" : shown;
    if (item->StyleNo != 0) s += "{" + std::to_string(item->StyleNo) + "}";
  }
  return s;
}

}  // namespace tk::test
