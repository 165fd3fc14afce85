// The context menu's place: below the line of the misspelled word the caret is in, also from a picture
// just before the word on its line; nowhere else.
#include <gtest/gtest.h>

#include <memory>

#include "richtext/editing/tests/EditCases.h"

namespace tk {
namespace {

using test::NewPicture;
using test::TActionFixture;

TEST(ContextMenu, ShowsBelowTheLineOfTheMisspelledWordAtTheCaret) {
  struct Case {
    const char* Name;
    bool PictureFirst;   // a picture before the text
    bool TextOnNewLine;  // the text after the picture starts a paragraph
    int CaretItem;
    Longint CaretOffs;
    bool Found;
  };
  const Case cases[] = {
      {"inside the word", false, false, 0, 27, true},
      {"at the word's end", false, false, 0, 30, true},
      {"before the word", false, false, 0, 22, false},
      {"on a picture before the word's line", true, false, 0, 1, true},
      {"on a picture with the text on the next line", true, true, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TActionFixture f;
    if (c.PictureFirst) {
      f.Doc->AddItem("", NewPicture(*f.Doc));
      f.Doc->AddText("wrld hello", 0, c.TextOnNewLine ? 0 : -1);
    } else {
      // Two lines: the misspelled word on the second line.
      f.Doc->AddText("first line of text hello wrld", 0, 0);
    }
    const int textItem = c.PictureFirst ? 1 : 0;
    const Longint wordStart = c.PictureFirst ? 1 : 26;
    f.Doc->GetItem(textItem)->WordPaintList.push_back(std::make_unique<TRPWordMisspellPainter>(wordStart, 4));
    f.Format();
    f.Caret(c.CaretItem, c.CaretOffs);
    Longint y = -1;
    EXPECT_EQ(f.Doc->GetMisspelledWordLineBottom(y), c.Found);
    if (!c.Found) continue;
    int drawItemNo;
    Longint drawOffs;
    f.Doc->ItemToDrawItem(textItem, wordStart, drawItemNo, drawOffs);
    EXPECT_EQ(y, f.Doc->DrawItems[drawItemNo]->Bottom());
    if (!c.PictureFirst) {
      EXPECT_GT(drawItemNo, 0);  // the word is on the second line
    }
  }
}

}  // namespace
}  // namespace tk
